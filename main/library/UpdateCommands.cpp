/*
 * Turns outside requests about single library files into directory changes.
 * CheckLibraryUpdateCommands collects the command files, has runCommand carry out each one,
 * deletes it, and lists the library again once at the end. DirectoryUpdateFromFilepath and
 * DeleteAudiofileAndUpdateDirandSearches are direct calls that do not touch the command folder.
 * All these paths end in the same step: a DirectoryInfo record with a cart number is handed to
 * ZarviksUpdateDirectory, and requests that yield no such record change nothing in the directory.
 */
#include "main/library/UpdateCommands.h"

#include "common/CartFileName.h"
#include "main/library/LibraryFiles.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace kestrane::library {

namespace fs = std::filesystem;

namespace {

// What one prefix stands for: `kind` goes to the directory change, `code` into the second field of
// the log entry and `word` into its sentence. The pointers refer to string literals, so nothing
// has to be freed.
struct CommandText {
    ChangeKind kind;
    const char* code;
    const char* word;
};

// A name from outside shown in a log line: control characters become "?".
std::string printable(std::string_view name) {
    // The cast to unsigned char matters where char is signed: bytes from 0x80 up would be negative
    // there, count as below 0x20 and turn accented letters into "?".
    std::string out(name);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return out;
}

} // namespace

// guard_ is built from the member dataRoot_, because the parameter has been moved from by then.
// This relies on dataRoot_ being declared before guard_ in the class. The referenced objects are
// not owned and must outlive this one.
UpdateCommands::UpdateCommands(LibraryChanges& changes, AudioFileNaming& naming,
                               const Directory& directory, LibraryFolder& folder,
                               LibraryManagerLists& managerLists, links::EventLog& log,
                               fs::path dataRoot)
    : changes_(changes), naming_(naming), directory_(directory), folder_(folder),
      managerLists_(managerLists), log_(log), dataRoot_(std::move(dataRoot)),
      guard_(dataRoot_ / "UpdateCommands", dataRoot_) {}

void UpdateCommands::CheckLibraryUpdateCommands() {
    // The command files are deleted once read: never those of a folder the link points to.
    if (!guard_.usable([this](const std::string& problem) {
            log_.UpdateEventLog("F", "UPDCMD", "Command folder refused", "",
                                "The library update command folder is not used: " + problem +
                                    "; its files are neither read nor deleted");
        }))
        return;
    // Links are gathered apart from the regular names, so they can never reach runCommand.
    std::vector<std::string> names;
    std::vector<std::string> links;
    for (std::string& name : GetFilenamesInDirectoryAsStringList(folder(), &links)) {
        // Hidden files (a command still being written under a temporary name) are not
        // commands yet.
        if (!name.empty() && name.front() != '.')
            names.push_back(std::move(name));
    }
    // Commands come as files written into the folder; a link there is none, and is removed
    // (the link only, never what it points to) so it is not met again.
    for (const std::string& link : links) {
        log_.UpdateEventLog("F", "UPDCMD", "Refused update command", "",
                            "The library update command file " + printable(link) +
                                " is a symbolic link, which is no command; it was deleted unread");
        // The error_code form does not throw, so a link that cannot be removed does not keep the
        // commands below from running.
        std::error_code ec;
        fs::remove(folder() / link, ec);
    }
    // Removing links alone changes nothing in the library, so the relisting is skipped too.
    if (names.empty())
        return;

    // The command runs before its file is deleted: if the program stops in between, the file is
    // still there and the command is carried out again at the next reading rather than lost.
    // Refused commands are deleted as well, so they are not logged over and over.
    for (const std::string& name : names) {
        runCommand(name);
        std::error_code ec;
        fs::remove(folder() / name, ec); // a failure is retried at the next reading
    }

    // Done once after the whole batch rather than per command, and even when every command in it
    // was refused.
    managerLists_.reloadLibraryFileList();
    folder_.relistLibraryFolder();
}

void UpdateCommands::runCommand(const std::string& commandName) {
    // A name shorter than four characters yields a shorter prefix, which matches none of the three
    // and ends in the "Unknown command file" entry.
    const std::string prefix = platform::toUpperAscii(commandName.substr(0, 4));
    CommandText command{};
    if (prefix == "NEW-")
        command = {ChangeKind::New, "New-X", "NEW"};
    else if (prefix == "REN-")
        command = {ChangeKind::Changed, "Rename-X", "RENAME"};
    else if (prefix == "DEL-")
        command = {ChangeKind::Deleted, "Delete-X", "DELETED"};
    else {
        log_.UpdateEventLog("F", "UPDCMD", "Unknown command file", "",
                            "The library update command file " + printable(commandName) +
                                " names no command (NEW-, REN- or DEL-); it was deleted");
        return;
    }

    // A matched prefix guarantees at least four characters, so substr cannot throw here.
    // "new-12.wav" gives "12.wav"; only the prefix was upper-cased, the file name keeps its letter
    // case.
    const std::string name = commandName.substr(4);
    if (!platform::isSafeFileName(name)) {
        // Only a file directly in the library folder may be named: anything else could reach
        // outside it.
        log_.UpdateEventLog("F", command.code, "Refused update command", "",
                            "The library update command " + printable(commandName) +
                                " was refused: it names no file of the library folder; the "
                                "command file was deleted");
        return;
    }

    const fs::path path = folder_.libraryDir() / name;
    std::error_code ec;
    // symlink_status looks at the entry itself, where status would follow the link and report its
    // target. A file that does not exist is not a symlink either, so a "DEL-" for a file already
    // gone gets past this test. The test stands before the file is first read.
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        // A link would take a file from anywhere into the library; only files stored in the
        // library folder itself are carts.
        log_.UpdateEventLog("F", command.code, "Refused update command", "",
                            "The library update command " + printable(commandName) +
                                " was refused: " + printable(name) +
                                " is a symbolic link, not a file of the library folder; the "
                                "command file was deleted");
        return;
    }
    const bool exists = platform::isPlainFile(path);
    if (!exists && command.kind != ChangeKind::Deleted)
        return; // announced file not there: nothing to update

    // A file still present is read even for "DEL-"; only when it is gone does the record come from
    // the path alone, which for want of a file can only happen with "DEL-" here.
    const DirectoryInfo record =
        exists ? naming_.ProcessAudioFileForDirectory(path) : common::GetFilenameData(path, {});
    const std::string cart = record.Cart.str();
    // The cart number is what identifies the entry, so a blank one ends the command before any
    // directory change is made.
    if (platform::trim(cart).empty()) {
        log_.UpdateEventLog("F", command.code, "Not updated: " + name, "",
                            std::string("An external program forced a ") + command.word +
                                " cart directory update for the file " + name +
                                ", but it gave no cart (unreadable or damaged)");
        return;
    }
    // Shortened for the log lines only; the record passed on keeps its full title.
    const std::string shortTitle = platform::cutChars(record.Title.str(), 14);
    changes_.ZarviksUpdateDirectory(command.kind, false, record);
    log_.UpdateEventLog("F", command.code, cart + ": " + shortTitle, "",
                        std::string("An external program forced a ") + command.word +
                            " cart directory update for: " + cart + ": " + shortTitle);
}

bool UpdateCommands::DirectoryUpdateFromFilepath(const fs::path& path) {
    const DirectoryInfo record = naming_.ProcessAudioFileForDirectory(path);
    const std::string cart = record.Cart.str();
    // Nothing is queued for a blank cart; the caller learns of it from the false result, and the
    // log holds the full path.
    if (platform::trim(cart).empty()) {
        log_.UpdateEventLog("F", "New cart", "Not updated: " + path.filename().string(), "",
                            "The directory was not updated from the filepath " + path.string() +
                                ": the file gave no cart (unreadable or damaged)");
        return false;
    }
    log_.UpdateEventLog("F", cart, "New cart", "",
                        "The directory was updated for cart number: " + cart +
                            " from the filepath (New cart)");
    changes_.ZarviksUpdateDirectory(ChangeKind::New, true, record);
    return true;
}

bool UpdateCommands::DeleteAudiofileAndUpdateDirandSearches(std::string_view cartNumber) {
    const std::string wanted = platform::trim(cartNumber);
    // A blank number would otherwise match the first row whose cart is blank.
    if (wanted.empty())
        return false;
    // Rows count from 1. The smaller of the two figures keeps the loop within the directory's size
    // even if DirectoryCount were larger.
    const int count = std::min(directory_.DirectoryCount, directory_.LibrarySize());
    for (int k = 1; k <= count; ++k) {
        const DirectoryInfo& e = directory_[k];
        // Compared as text, not as numbers: " 12 " finds "12", but "012" does not.
        if (platform::trim(e.Cart.str()) != wanted)
            continue;
        // The first matching row decides: without a path the search ends here, and later rows with
        // the same number are not tried.
        if (e.Path.empty())
            return false;
        const DirectoryInfo entry = e; // the run below moves row 1
        std::error_code ec;
        // remove also returns false, without an error, when the file does not exist, so a file
        // already gone is logged as not deleted and its cart stays in the directory.
        if (!fs::remove(entry.Path.str(), ec)) {
            log_.UpdateEventLog("F", wanted, "Could not delete: " + wanted, "",
                                "The audio file of cart number: " + wanted +
                                    " could not be deleted: " + entry.Path.str());
            return false;
        }
        // Queued only once the file is really gone, so a failed deletion never takes a cart out of
        // the directory while its audio remains.
        changes_.ZarviksUpdateDirectory(ChangeKind::Deleted, true, entry);
        return true;
    }
    return false;
}

} // namespace kestrane::library
