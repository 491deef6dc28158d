// program_services_toolkit.cpp: the start of a program that links the
// toolkit (program_services.h): its layers' hand-overs, as Orvanta.exe's
// start installs them.
#include "tests/support/program_services.h"

#include "toolkit/ribbon/RibbonServices.h"

namespace testsupport {

void InstallProgramServices()
{
    InstallToolkitServices();
}

} // namespace testsupport
