// KitMarkupToolTip.h: how the controls give the markup below them its
// tooltip contexts (MarkupPlatform.h): the tips of a markup context show
// through a CKitToolTipContext whose tools come from the markup tree.
#pragma once

// Hands the markup how to make, feed and release a context's tooltip
// context; until then a markup context has none. Every program that links
// the toolkit calls it at its start, before any markup context is made, with
// InstallCommandBarServices and InstallRibbonServices.
void InstallMarkupToolTips();
