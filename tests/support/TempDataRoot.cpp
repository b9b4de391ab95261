/*
 * Makes a uniquely named folder under the system's temporary directory, points
 * KESTRANE_SYSTEM_DRIVE into it, and undoes both on destruction. The variable belongs to the whole
 * process, so objects whose lives overlap must be destroyed in reverse order for each to put back
 * the value it found.
 */
#include "tests/support/TempDataRoot.h"

#include "platform/Files.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace testsupport {

TempDataRoot::TempDataRoot() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kestrane-test-XXXXXX").string();
    if (!::mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
    std::filesystem::create_directories(systemDrive());
    // Copied before setenv, which may invalidate the pointer getenv returned. The flag tells a
    // variable set to an empty value from one that was not set.
    if (const char* d = std::getenv("KESTRANE_SYSTEM_DRIVE")) {
        oldDrive_ = d;
        hadOldDrive_ = true;
    }
    ::setenv("KESTRANE_SYSTEM_DRIVE", systemDrive().c_str(), 1);
}

TempDataRoot::~TempDataRoot() {
    if (hadOldDrive_)
        ::setenv("KESTRANE_SYSTEM_DRIVE", oldDrive_.c_str(), 1);
    else
        ::unsetenv("KESTRANE_SYSTEM_DRIVE");
    // The error_code overloads keep a failed clean-up from throwing out of the destructor. Owner
    // rights come back first, because entries cannot be deleted from a folder without write
    // permission.
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

void TempDataRoot::writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void TempDataRoot::waitUntilSettled(const std::filesystem::path& folder) {
    using namespace std::chrono;
    // A folder that cannot be read counts as infinitely old, which ends the wait at once.
    auto age = [&] {
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0)
            return nanoseconds::max();
        const auto changed = system_clock::time_point(duration_cast<system_clock::duration>(
            seconds(st.st_ctim.tv_sec) + nanoseconds(st.st_ctim.tv_nsec)));
        return duration_cast<nanoseconds>(system_clock::now() - changed);
    };
    const auto settled = nanoseconds(platform::FolderWatch::kSettleNs) + milliseconds(200);
    const auto deadline = steady_clock::now() + seconds(20);
    while (age() < settled && steady_clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(50));
}

} // namespace testsupport
