#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// A fresh folder for one test, removed afterwards. It also serves as the system drive
// (KESTRANE_SYSTEM_DRIVE points into it while the object lives), so nothing a test does can
// reach the developer's home folder.
class TempDataRoot {
public:
    TempDataRoot();
    ~TempDataRoot();
    TempDataRoot(const TempDataRoot&) = delete;
    TempDataRoot& operator=(const TempDataRoot&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The system drive inside the temporary folder.
    std::filesystem::path systemDrive() const { return path_ / "drive"; }
    // <system drive>/Velmora/Ombrix, created on demand by the caller.
    std::filesystem::path dataRoot() const { return systemDrive() / "Velmora" / "Ombrix"; }

    // Writes a file (creating its folders) with the given bytes.
    static void writeFile(const std::filesystem::path& file, const std::string& bytes);
    // Waits (real time, up to 20 s) until the folder's last change of entries is older than a
    // folder watch's settling time, so that the watch trusts its next looks.
    static void waitUntilSettled(const std::filesystem::path& folder);

private:
    std::filesystem::path path_;
    std::string oldDrive_;
    bool hadOldDrive_ = false;
};

} // namespace testsupport
