/*
 * Rewrites a local path into the spelling shared by the station's PCs and measures that spelling.
 * Both functions work on the text alone and never look at the disk, so the path need not exist.
 */
#include "common/StationPath.h"

#include "platform/Text.h"

#include <algorithm>

namespace common {

std::string stationPath(const std::filesystem::path& path, const std::filesystem::path& dataRoot) {
    const std::string whole = path.lexically_normal().string();
    if (dataRoot.empty())
        return whole;
    std::string root = dataRoot.lexically_normal().string();
    // Normalising keeps a trailing slash, which would break the whole-folder test below; a root of
    // "/" alone must stay.
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    std::string below;
    // With root "/" the general test would look for a slash at index 1 and refuse "/a".
    if (root == "/" && !whole.empty() && whole.front() == '/') {
        below = whole;
    } else {
        // Compared by whole folder names: "/srv/o" is not a root of "/srv/other".
        if (whole.compare(0, root.size(), root) != 0 ||
            (whole.size() > root.size() && whole[root.size()] != '/'))
            return whole;
        // Root "/srv/o" and path "/srv/o/a/b.wav" leave "/a/b.wav", which becomes
        // "C:\Velmora\Ombrix\a\b.wav".
        below = whole.substr(root.size());
    }
    while (below.size() > 1 && below.back() == '/')
        below.pop_back();
    if (below == "/")
        below.clear();
    std::replace(below.begin(), below.end(), '/', '\\');
    return std::string(kStationDataRoot) + below;
}

std::size_t stationPathChars(const std::filesystem::path& path,
                             const std::filesystem::path& dataRoot) {
    return platform::utf8Length(stationPath(path, dataRoot));
}

} // namespace common
