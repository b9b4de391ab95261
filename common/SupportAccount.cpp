/*
 * Reads two log-ins from one small INI file, each from its own section, starting from built-in
 * defaults and replacing them with what the file gives. The account loader also looks after the
 * file: it creates it when missing, tightens its access before reading, and tells the caller what
 * happened through notes. The window loader only reads and reports nothing, so it depends on the
 * account loader to create the file. When a key is repeated in its section, the last usable value
 * wins.
 */
#include "common/SupportAccount.h"

#include "platform/Files.h"
#include "platform/SystemPaths.h"
#include "platform/Text.h"

#include <optional>
#include <system_error>

namespace common {
namespace {

namespace fs = std::filesystem;

// Shared by the writer of the defaults and the reader, so a freshly written file is always
// recognised.
constexpr const char* kSection = "SupportFtp";

// Writes both sections, so that a file created for the support account also holds the FTP window's
// log-in. The values come from the same constants the structs start with, so file and fallback
// agree.
std::string defaultsText() {
    const SupportAccount d;
    return std::string("[") + kSection + "]\r\nHost=" + d.host +
           "\r\nPort=" + std::to_string(d.port) + "\r\nUser=" + d.user +
           "\r\nPassword=" + d.password +
           "\r\n[FtpWindow]\r\nUser=" + FtpWindowLogin::kDefaultUser +
           "\r\nPassword=" + FtpWindowLogin::kDefaultPassword + "\r\n";
}

// The result of creating the folder is not looked at: without a folder the write itself fails, and
// that failure fills `error`.
bool writeDefaults(const fs::path& file, std::string& error) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    return platform::atomicWriteOwnerOnly(file, defaultsText(), &error);
}

} // namespace

fs::path defaultSupportAccountFile() {
    return platform::systemDrive() / "Velmora" / "support.ini";
}

SupportAccountLoad loadSupportAccount(const fs::path& file) {
    SupportAccountLoad out;
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        std::string error;
        if (writeDefaults(file, error))
            out.notes.push_back("the support account file " + file.string() +
                                " was missing; it was written with the default account");
        else
            out.notes.push_back("the support account file " + file.string() +
                                " could not be written (" + error +
                                "); the default account is used");
        return out;
    }

    // Comes before the passwords are read. The assignment loses nothing, since no note has been
    // added on this path yet.
    out.notes = platform::keepOwnerOnly(file);

    const auto lines = platform::readTextLines(file);
    if (!lines) {
        out.notes.push_back("the support account file " + file.string() +
                            " could not be read; the default account is used");
        return out;
    }
    bool inSection = false;
    for (const std::string& raw : *lines) {
        const std::string line = platform::trim(raw);
        // Also guards the `front` and `back` calls below, which need a line that is not empty.
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            inSection = platform::equalsIgnoreCase(line.substr(1, line.size() - 2), kSection);
            continue;
        }
        // Only the first "=" splits the line, so "Password=a=b" gives the password "a=b".
        const auto eq = line.find('=');
        if (!inSection || eq == std::string::npos)
            continue;
        const std::string key = platform::trim(std::string_view(line).substr(0, eq));
        const std::string value = platform::trim(std::string_view(line).substr(eq + 1));
        if (platform::equalsIgnoreCase(key, "Host") || platform::equalsIgnoreCase(key, "User")) {
            // Host and User share one rule: an empty value keeps the default and adds a note.
            std::string& field =
                platform::equalsIgnoreCase(key, "Host") ? out.account.host : out.account.user;
            if (!value.empty())
                field = value;
            else
                out.notes.push_back("the support account file " + file.string() + " has an empty " +
                                    key + "; the default is used");
        } else if (platform::equalsIgnoreCase(key, "Password")) {
            // Unlike Host and User, an empty password is taken as it stands and replaces the
            // default.
            out.account.password = value;
        } else if (platform::equalsIgnoreCase(key, "Port")) {
            // Values such as 0 or 70000, or text that does not parse, leave the port untouched and
            // add a note.
            const std::optional<int> port = platform::parseWholeNumber(value);
            if (port && *port >= 1 && *port <= 65535)
                out.account.port = *port;
            else
                out.notes.push_back("the support account file " + file.string() +
                                    " has a Port that is not a port number; " +
                                    std::to_string(SupportAccount::kDefaultPort) + " is used");
        }
    }
    return out;
}

// Needs no test for comment lines: ";User=x" gives the key ";User", which matches nothing.
FtpWindowLogin loadFtpWindowLogin(const fs::path& file) {
    FtpWindowLogin login;
    const auto lines = platform::readTextLines(file);
    if (!lines)
        return login;
    bool inSection = false;
    for (const std::string& raw : *lines) {
        const std::string line = platform::trim(raw);
        if (!line.empty() && line.front() == '[' && line.back() == ']') {
            inSection = platform::equalsIgnoreCase(line.substr(1, line.size() - 2), "FtpWindow");
            continue;
        }
        const auto eq = line.find('=');
        if (!inSection || eq == std::string::npos)
            continue;
        const std::string key = platform::trim(line.substr(0, eq));
        const std::string value = platform::trim(line.substr(eq + 1));
        // An empty User matches neither branch and so keeps the default, while an empty Password
        // is stored.
        if (platform::equalsIgnoreCase(key, "User") && !value.empty())
            login.user = value;
        else if (platform::equalsIgnoreCase(key, "Password"))
            login.password = value;
    }
    return login;
}

} // namespace common
