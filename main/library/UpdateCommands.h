#pragma once

#include "main/library/AudioFileNaming.h"
#include "main/library/DirectoryInfo.h"
#include "main/library/LibraryChanges.h"
#include "main/library/LibraryView.h"
#include "main/links/EventLog.h"
#include "platform/Files.h"

#include <filesystem>
#include <string>
#include <string_view>

// Library update commands: other programs (the editor, the recorders) announce a new, changed
// or deleted library file by an empty file in "UpdateCommands" named "NEW-", "REN-" or "DEL-"
// (any case) followed by the file's name. Also the single-file updates other parts ask for.
namespace kestrane::library {

class UpdateCommands {
public:
    // `folder`: the library folder the commands name files in, and the scan's list of it;
    // `managerLists`: the Library Manager's lists, listed again after a command.
    UpdateCommands(LibraryChanges& changes, AudioFileNaming& naming, const Directory& directory,
                   LibraryFolder& folder, LibraryManagerLists& managerLists, links::EventLog& log,
                   std::filesystem::path dataRoot);

    std::filesystem::path folder() const { return guard_.folder(); }

    // Reads and carries out every pending command, in name order (letter case ignored), and
    // deletes each command file whatever it did. A command folder that is a symbolic link (or
    // lies outside the data root) is refused, logged once. A command names one regular file
    // directly in the library folder: a name with a separator, ".", ".." or a control character, or
    // one that names a symbolic link, is refused and logged, and so is a command file that is
    // itself a link. "NEW-" and "REN-" of a file that is not there do nothing; "DEL-" of a
    // file already gone takes the cart from the name alone.
    void CheckLibraryUpdateCommands();

    // Queues a library file as new, with the displays refreshed. False when the file gives no
    // entry (unreadable, damaged or no cart number left).
    bool DirectoryUpdateFromFilepath(const std::filesystem::path& path);

    // Deletes the audio file of the first library cart with this number (both trimmed, letter
    // case kept) and queues the cart as deleted. True only when the file was deleted.
    bool DeleteAudiofileAndUpdateDirandSearches(std::string_view cartNumber);

    // Carries out one command given by its command file's name; the file is left alone.
    void runCommand(const std::string& commandName);

private:
    LibraryChanges& changes_;
    AudioFileNaming& naming_;
    const Directory& directory_;
    LibraryFolder& folder_;
    LibraryManagerLists& managerLists_;
    links::EventLog& log_;
    std::filesystem::path dataRoot_;
    platform::WatchedFolder guard_;
};

} // namespace kestrane::library
