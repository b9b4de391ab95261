#include "main/library/LibrarySize.h"

#include "platform/Files.h"
#include "platform/SystemPaths.h"
#include "platform/Text.h"

#include <string>

namespace kestrane::library {
namespace fs = std::filesystem;

namespace {

bool isWindowsDrivePath(std::string_view text) {
    return text.size() >= 2 && text[1] == ':' &&
           ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
}

void note(std::vector<std::string>* notes, std::string line) {
    if (notes)
        notes->push_back(std::move(line));
}

// Line 1 of "LibrarySize.txt" as the smallest library size it asks for, held to the upper
// limit. Blank: no minimum, nothing to tell.
int storedMinimumOf(const std::string& line, std::vector<std::string>* notes) {
    if (line.empty())
        return 0;
    // Shown as written, but only so much of it and no control characters.
    std::string shown = platform::cutChars(line, 20);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    const auto value = platform::parseWholeNumber(line);
    // A run of figures too long for a number asks for more than any limit.
    const bool figures = line.find_first_not_of("+0123456789") == std::string::npos &&
                         line.find_first_of("0123456789") != std::string::npos;
    if (!value && !figures) {
        note(notes, "\"LibrarySize.txt\" holds \"" + shown +
                        "\", which is no whole number: no smallest library size was taken from it");
        return 0;
    }
    if (!value || *value > kMaximumLibrarySize) {
        note(notes, "\"LibrarySize.txt\" asks for a library size of " + shown +
                        "; it was held to the upper limit of " +
                        std::to_string(kMaximumLibrarySize) + " entries");
        return kMaximumLibrarySize;
    }
    return *value;
}

} // namespace

bool namesDefaultLibrary(std::string_view text) {
    const std::string_view t = platform::trimmed(text);
    return t.empty() || platform::equalsIgnoreCase(t, kDefaultLibraryText);
}

bool isNetworkPath(std::string_view text) {
    return text.size() >= 2 &&
           ((text[0] == '\\' && text[1] == '\\') || (text[0] == '/' && text[1] == '/'));
}

fs::path storedPathToNative(std::string_view text, const fs::path& systemDrive) {
    if (isNetworkPath(text)) {
        std::string native(text);
        for (char& c : native)
            if (c == '\\')
                c = '/';
        return fs::path(native);
    }
    if (isWindowsDrivePath(text) || (!text.empty() && text[0] == '\\'))
        return platform::fromWindowsPath(text, systemDrive);
    return fs::path(std::string(text));
}

std::optional<int> countFilesInFolder(const fs::path& folder) {
    if (folder.empty())
        return std::nullopt;
    return platform::countRegularFiles(folder);
}

int GetDefaultLibrarySize(const LibraryPlaces& places, std::vector<std::string>* notes) {
    const fs::path setup = places.setupFolder();

    int storedMinimum = 0;
    if (auto line = platform::readFirstLine(setup / "LibrarySize.txt"))
        storedMinimum = storedMinimumOf(platform::trim(*line), notes);

    std::optional<int> fileCount;
    std::error_code ec;
    if (auto line = platform::readFirstLine(setup / "Path to Library.txt");
        line && !namesDefaultLibrary(*line)) {
        const std::string stored = platform::trim(*line);
        fs::path folder = storedPathToNative(stored, places.systemDrive);
        // A scheduling PC counts the air PC's library: a folder on a drive of its own names
        // this PC's disk, so the library under the (remote) data root is counted instead.
        const bool schedulingPc = fs::exists(places.fixedRoot() / "KestraneSetup" / "Tavrin", ec);
        if (schedulingPc && !isNetworkPath(stored))
            folder = places.dataRoot / "Library";
        fileCount = countFilesInFolder(folder);
    } else if (fs::is_directory(places.dataRoot / "Library", ec)) {
        // The default library, the setup's own choice too: the data root's.
        fileCount = countFilesInFolder(places.dataRoot / "Library");
    }

    int size = kMinimumLibrarySize;
    if (fileCount && *fileCount >= 3000)
        size = *fileCount + 1000;
    if (storedMinimum > size)
        size = storedMinimum;
    return size;
}

int GetNumberOfFilesInLibrary(const LibraryPlaces& places) {
    const auto line = platform::readFirstLine(places.setupFolder() / "Path to Library.txt");
    if (!line)
        return -1;
    const auto count = countFilesInFolder(
        namesDefaultLibrary(*line) ? places.dataRoot / "Library"
                                   : storedPathToNative(platform::trim(*line), places.systemDrive));
    return count.value_or(-1);
}

} // namespace kestrane::library
