// program_services_none.cpp: the start of a program without the toolkit
// (program_services.h): nothing to install.
#include "tests/support/program_services.h"

namespace testsupport {

void InstallProgramServices() {}

} // namespace testsupport
