/*
 * Tries a plain rename and copies only when the two paths lie on different file systems.
 */
#include "platform/FileMove.h"

namespace platform {

namespace fs = std::filesystem;

bool moveReplacing(const fs::path& from, const fs::path& to, std::string* error) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec)
        return true;
    auto fail = [&](const std::error_code& why) {
        if (error)
            *error = why.message();
        return false;
    };
    if (ec != std::errc::cross_device_link)
        return fail(ec);
    // "/b/x.wav" is copied to "/b/.moving-x.wav": in the target's own folder, so that the second
    // rename stays within one file system.
    const fs::path temp = to.parent_path() / (".moving-" + to.filename().string());
    if (!fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec)) {
        // remove() overwrites ec, so the first reason is kept.
        const auto why = ec;
        fs::remove(temp, ec);
        return fail(why);
    }
    fs::rename(temp, to, ec);
    if (ec) {
        const auto why = ec;
        fs::remove(temp, ec);
        return fail(why);
    }
    if (!fs::remove(from, ec)) {
        const auto why = ec;
        fs::remove(to, ec);
        return fail(why);
    }
    return true;
}

} // namespace platform
