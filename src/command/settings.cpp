// The one instance of the command settings.
#include "command/settings.h"

namespace zam {

Settings settings;

}  // namespace zam
