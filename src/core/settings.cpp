// The one instance of the command settings.
#include "core/settings.h"

namespace zam {

Settings settings;

}  // namespace zam
