// program_services.h: what a test or benchmark program installs at its
// start, as Orvanta.exe's start does: the toolkit's hand-overs between its
// layers (InstallCommandBarServices, InstallMarkupToolTips,
// InstallRibbonServices) in a program that links the toolkit, nothing in one
// that does not. The build gives each program the matching definition
// (orvanta_program_services, cmake/OrvantaTargets.cmake).
#pragma once

namespace testsupport {

void InstallProgramServices();

} // namespace testsupport
