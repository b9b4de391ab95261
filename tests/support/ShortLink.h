#pragma once

#include <stdlib.h>

#include <filesystem>

namespace testsupport {

// A short path to a folder: a link in a fresh folder of /tmp, removed with the object. Paths
// outside the data root are limited on their own length (common/StationPath.h); a test whose
// folders lie outside the data root on purpose reaches its (possibly deep) temporary folder
// through this link, so the length it means is the length the program counts.
class ShortLink {
public:
    explicit ShortLink(const std::filesystem::path& target) {
        char pattern[] = "/tmp/hxXXXXXX";
        if (!::mkdtemp(pattern))
            return;
        folder_ = pattern;
        std::error_code ec;
        std::filesystem::create_directory_symlink(target, folder_ / "r", ec);
        if (!ec)
            path_ = folder_ / "r";
    }
    ~ShortLink() {
        std::error_code ec;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, ec); // the link, not what it points to
    }
    ShortLink(const ShortLink&) = delete;
    ShortLink& operator=(const ShortLink&) = delete;
    // Empty when the link could not be made.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path path_;
};

} // namespace testsupport
