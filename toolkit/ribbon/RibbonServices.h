// RibbonServices.h: how the ribbon gives the command bars below it what
// only the ribbon can make: the ribbon's look (theme id 6), the drawing of a
// group's control by a ribbon paint manager, and the skin's gallery,
// zoom-slider and progress-bar painters of every resource theme.
#pragma once

#include "platform/core/Object.h"

// Hands those over (SetRibbonThemeFactory, SetRibbonGroupControlPainter,
// SetResourceThemePartsFactory); until then theme 6 makes the default look
// and a resource theme keeps the plain painters. Every program that links the
// toolkit calls it at its start, before any theme is made, with
// InstallCommandBarServices and InstallMarkupToolTips.
void AFXAPI InstallRibbonServices();

// What every program that links the toolkit calls at its start: each layer's
// hand-over to the one below it (InstallCommandBarServices,
// InstallMarkupToolTips, InstallRibbonServices), in that order.
void AFXAPI InstallToolkitServices();
