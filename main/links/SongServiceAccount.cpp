/*
 * Loads the song service's account from a small INI-style file, starting from the values built
 * into the account struct and replacing those the file names. When the file isn't there, a default
 * text is written in its place and the built-in values are returned. Otherwise its access is
 * narrowed first, then its lines are matched by section and key. Failures don't stop the caller:
 * the result holds a usable account, and its notes tell what happened.
 */
#include "main/links/SongServiceAccount.h"

#include "platform/Files.h"
#include "platform/SystemPaths.h"
#include "platform/Text.h"

#include <system_error>

namespace kestrane::links {
namespace {

namespace fs = std::filesystem;

std::string defaultsText() {
    // Taken from a default-constructed account, so the written file and the built-in values can't
    // drift apart. The key names must match the table in the loader, which compares them in lower
    // case.
    const SongServiceAccount d;
    return "[SongService]\r\nHost=" + d.host + "\r\nTestHost=" + d.testHost +
           "\r\nTestStation=" + d.testStation + "\r\nTestUser=" + d.testUser +
           "\r\nTestPassword=" + d.testPassword + "\r\nTestSource=" + d.testSource +
           "\r\nCaFile=\r\n[HttpWindow]\r\nURL=" + d.windowUrl + "\r\nUser=" + d.windowUser +
           "\r\nPassword=" + d.windowPassword + "\r\n";
}

} // namespace

fs::path defaultSongServiceAccountFile() {
    return platform::systemDrive() / "Velmora" / "songservice.ini";
}

SongServiceAccountLoad loadSongServiceAccount(const fs::path& file) {
    SongServiceAccountLoad out;
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        // The result isn't checked here: if the folder can't be made, the write below fails and
        // its note reports the reason.
        fs::create_directories(file.parent_path(), ec);
        std::string error;
        if (platform::atomicWriteOwnerOnly(file, defaultsText(), &error))
            out.notes.push_back("the song service file " + file.string() +
                                " was missing; it was written with the defaults");
        else
            out.notes.push_back("the song service file " + file.string() +
                                " could not be written (" + error + "); the defaults are used");
        return out;
    }
    out.notes = platform::keepOwnerOnly(file);

    const auto lines = platform::readTextLines(file);
    if (!lines) {
        out.notes.push_back("the song service file " + file.string() +
                            " could not be read; the defaults are used");
        return out;
    }
    SongServiceAccount& a = out.account;
    std::string section;
    for (const std::string& raw : *lines) {
        const std::string line = platform::trim(raw);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            // The section holds for the lines that follow, up to the next header.
            section = platform::toLowerAscii(line.substr(1, line.size() - 2));
            continue;
        }
        // Split at the first "=", so a value may contain more of them: "Password=a=b" gives "a=b".
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = platform::toLowerAscii(platform::trim(line.substr(0, eq)));
        const std::string value = platform::trim(line.substr(eq + 1));
        struct Field {
            const char* section;
            const char* key;
            std::string* value;
        };
        // The table needs string targets but this field is a path, so it goes through a string and
        // is stored back after the loop.
        std::string caFile = a.caFile.string();
        const Field fields[] = {
            {"songservice", "host", &a.host},
            {"songservice", "testhost", &a.testHost},
            {"songservice", "teststation", &a.testStation},
            {"songservice", "testuser", &a.testUser},
            {"songservice", "testpassword", &a.testPassword},
            {"songservice", "testsource", &a.testSource},
            {"songservice", "cafile", &caFile},
            {"httpwindow", "url", &a.windowUrl},
            {"httpwindow", "user", &a.windowUser},
            {"httpwindow", "password", &a.windowPassword},
        };
        // Unknown keys match nothing and are skipped; a repeated key takes its last value.
        for (const auto& f : fields)
            if (section == f.section && key == f.key)
                *f.value = value;
        a.caFile = caFile;
    }
    return out;
}

} // namespace kestrane::links
