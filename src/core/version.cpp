// The version designation, handed in by the build from the CMake project.
#include "core/version.h"

#ifndef ZAM_VERSION
#error "ZAM_VERSION is set by the build from the CMake project's version"
#endif

namespace zam {

const char* const zamversion = ZAM_VERSION;

}  // namespace zam
