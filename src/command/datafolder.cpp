// The data folders of the program: where the build installs its data relative to the
// program's folder, and the source tree's data folder for a program run from its build.
#include "command/datafolder.h"

#include "platform/progdir.h"

// Set by the build: the data folder relative to the installed program's folder, the
// build folder, and the source tree's data folder.
#ifndef ZAM_DATA_FROM_BIN
#define ZAM_DATA_FROM_BIN "../share/zam"
#endif
#ifndef ZAM_BUILD_DIR
#define ZAM_BUILD_DIR ""
#endif
#ifndef ZAM_SOURCE_DATA
#define ZAM_SOURCE_DATA ""
#endif

namespace zam {

std::vector<std::string> datafolders(const std::string& dir) {
    std::vector<std::string> folders;
    if (dir.empty()) return folders;
    folders.push_back(dir + "/" + ZAM_DATA_FROM_BIN);
    // A program run from the build folder finds the data beside its sources, so the
    // files work before anything is installed.
    std::string build = ZAM_BUILD_DIR;
    if (!build.empty() && *ZAM_SOURCE_DATA != '\0' && realname(dir) == realname(build)) {
        folders.push_back(ZAM_SOURCE_DATA);
    }
    return folders;
}

std::vector<std::string> datafolders() {
    static const std::vector<std::string> folders = datafolders(progdir());
    return folders;
}

}  // namespace zam
