/*
 * Builds the station's folders from a system drive that is looked up in the environment at each
 * call, so nothing is cached here.
 */
#include "platform/SystemPaths.h"

#include <cstdlib>
#include <string>

namespace platform {

// A variable that is set but empty counts as unset.
std::filesystem::path systemDrive() {
    if (const char* d = std::getenv("KESTRANE_SYSTEM_DRIVE"); d && *d)
        return d;
    if (const char* h = std::getenv("HOME"); h && *h)
        return h;
    return "/";
}

std::filesystem::path fromWindowsPath(std::string_view windowsPath) {
    return fromWindowsPath(windowsPath, systemDrive());
}

std::filesystem::path fromWindowsPath(std::string_view windowsPath,
                                      const std::filesystem::path& drive) {
    // The drive letter is dropped whatever it is: with drive /home/u, "C:\Velmora\Ombrix" gives
    // /home/u/Velmora/Ombrix.
    std::string_view rest = windowsPath;
    if (rest.size() >= 2 && rest[1] == ':')
        rest.remove_prefix(2);
    std::filesystem::path out = drive;
    std::string part;
    for (char c : rest) {
        if (c == '\\' || c == '/') {
            // Empty parts, from a leading or doubled separator, are skipped, since appending one
            // would add a trailing slash. No part holds a slash, so none can replace `out` as an
            // absolute path would.
            if (!part.empty())
                out /= part;
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    if (!part.empty())
        out /= part;
    return out;
}

std::filesystem::path defaultDataRoot() {
    return systemDrive() / "Velmora" / "Ombrix";
}

std::filesystem::path dataRootFor(const std::filesystem::path& startDir) {
    // The error code overload makes a missing folder count as false instead of throwing.
    std::error_code ec;
    if (!startDir.empty() && std::filesystem::is_directory(startDir / "Ombrix", ec))
        return startDir / "Ombrix";
    return defaultDataRoot();
}

std::filesystem::path ownExecutableFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return exe.parent_path();
}

} // namespace platform
