#pragma once

#include "common/DirectoryInfo.h"
#include "main/library/AudioFileProbe.h"
#include "main/library/AutoCartNumbers.h"
#include "main/library/DirectoryInfo.h"
#include "main/library/LibraryFiles.h"
#include "main/links/EventLog.h"
#include "platform/Clock.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Every audio file that reaches the library (scan, import, update command, recording) becomes
// a directory entry here. A coded name gives the entry directly; an uncoded one takes what it
// lacks from the file's tags and measurements and the file is renamed to its coded name, so
// the next scan reads everything from the name.
namespace kestrane::library {

// Whether the library scan is loading the whole directory.
class DirectoryLoadState {
public:
    virtual ~DirectoryLoadState() = default;
    virtual bool directoryLoadRunning() const = 0;
};

class AudioFileNaming {
public:
    AudioFileNaming(const Directory& directory, AutoCartNumberTable& numbers,
                    UsedCartNumbers& usedCartNumbers, DeletedFilesMover& mover,
                    AudioFileProbe& inspector, const platform::Clock& clock, links::EventLog& log);

    // Whether a full library load is running: the automatic numbers then come from the table
    // built for that load. The library scan attaches itself; without a scan no load runs.
    void attachLoadState(const DirectoryLoadState& state) { loadState_ = &state; }

    // ProcessAudioFileForDirectory. A file that is no .WAV, .MP2 or .MP3 is moved to
    // "Deleted Files" and gives an entry holding only its path; one whose length cannot be
    // measured (when its name does not carry it) is moved there too and gives an empty entry;
    // so does a file for which no automatic cart number is left (it stays where it is). The
    // rename to the coded name never replaces another file: on a clash the file keeps its
    // name, the entry its path, and the next scan tries again.
    DirectoryInfo ProcessAudioFileForDirectory(const std::filesystem::path& path);
    // Asks `probe` what ProcessAudioFileForDirectory asks about the file's contents, and does
    // nothing else: no number taken, nothing renamed, moved or logged. Safe on a worker thread
    // while the naming is in use on the window thread.
    static void readAhead(const std::filesystem::path& path, AudioFileProbe& probe);
    // The probe the naming was built with.
    AudioFileProbe& ownProbe() { return ownProbe_; }
    // The naming reads the files' contents through `probe` (answers read ahead) until
    // readFromOwnProbe.
    void readFrom(AudioFileProbe& probe) { probe_ = &probe; }
    void readFromOwnProbe() { probe_ = &ownProbe_; }

    // AutoNameNewAudioFile, the library manager's "Auto-rename" of one file the operator
    // chose: the name is built from the file's tags, its length and a short name such as
    // "M1234+LOVE SONG+ARTIST.WAV", with a new automatic number (also added to the "Used
    // Cart Nos" list). A file that is no library audio is left alone; the entry then holds
    // the defaults and a title made of its name and ">" and its extension. A clash with an
    // existing file leaves the file under its name.
    DirectoryInfo AutoNameNewAudioFile(const std::filesystem::path& path);

private:
    struct NoLoad final : DirectoryLoadState {
        bool directoryLoadRunning() const override { return false; }
    };
    static const NoLoad kNoLoad;
    const DirectoryLoadState* loadState_ = &kNoLoad;
    // What a file's name says, split at "+", and what its tags add when it is uncoded.
    struct NameAndTags;
    // The fields of a coded name, as the entry and the new name take them.
    struct CodedFields;

    // Splits the name without its extension into at most eleven trimmed pieces.
    static NameAndTags readName(const std::filesystem::path& path);
    // Titles, artists, intro, extro, category and dates from the file's tags.
    static void readTags(const std::filesystem::path& path, NameAndTags& name,
                         AudioFileProbe& probe);
    // The name's cart number, else the next automatic one; nullopt (logged) when none is left.
    std::optional<std::string> assignCartNumber(const NameAndTags& name);
    // Title, text, intro, extro, type, dates, flag and runtime piece checked or defaulted.
    static CodedFields fieldsFromName(const NameAndTags& name, std::string cart);
    // The runtime the name carries, else the measured one; false when it cannot be measured.
    bool takeRuntime(const std::filesystem::path& path, CodedFields& fields);
    // Spot lengths rounded, long tagged untyped audio made music.
    static void applyLengthRules(CodedFields& fields, const NameAndTags& name);
    void moveToDeletedFiles(const std::filesystem::path& path, std::string reason);
    // Control characters and what may not stand in a file name become "_".
    static void cleanForFileName(CodedFields& fields);
    static DirectoryInfo entryOf(const std::filesystem::path& path, const CodedFields& fields);
    static std::string codedNameOf(const CodedFields& fields, const NameAndTags& name);
    // The file's path after renaming it to `codedName`: never over another file; on a clash
    // the old path, and a log line.
    std::filesystem::path renameToCodedName(const std::filesystem::path& path,
                                            const std::string& codedName, const std::string& cart);

    const Directory& directory_;
    AutoCartNumberTable& numbers_;
    UsedCartNumbers& usedCartNumbers_;
    const platform::Clock& clock_;
    DeletedFilesMover& mover_;
    AudioFileProbe& ownProbe_;
    AudioFileProbe* probe_ = &ownProbe_;
    links::EventLog& log_;
};

// The entry of a file from the library manager's cart data record; fields the record lacks
// or holds malformed keep the defaults (title "title", text "text", runtime "00:00.0", intro
// and extro "00.0", type "O", dates 12/31/2000 and 12/31/2099).
DirectoryInfo VelmoraaudiorecordToDirInfo(const std::filesystem::path& path,
                                          const common::VelmoraAudioRecord& record);

// The file-type endings of library audio, matched without regard to case.
bool isLibraryAudioExtension(const std::filesystem::path& path);

// The entry of the library file `fileName` in `folder` when the name is already the coded name
// ProcessAudioFileForDirectory would give it (every piece present, trimmed, clean, within its
// width and in its checked form), so that call would neither open nor rename the file. Read in
// one pass over the name without temporary texts; false, `entry` untouched, for any other
// name: the full naming handles it.
bool entryFromCodedName(std::string_view folder, std::string_view fileName, DirectoryInfo& entry);
// Where the pieces of a coded name end (at their closing "+") and the day numbers of its dates:
// what entryFromCodedName reads from the name, kept for writing the entry later.
struct CodedNameMarks {
    std::array<std::uint16_t, 10> pieceEnd{};
    int startDay = 0;
    int killDay = 0;
};
// The marks of `fileName` when entryFromCodedName takes it; nullopt otherwise.
std::optional<CodedNameMarks> codedNameMarks(std::string_view fileName);
// The entry of a coded name from the marks codedNameMarks gave for that same name.
void entryFromCodedName(std::string_view folder, std::string_view fileName,
                        const CodedNameMarks& marks, DirectoryInfo& entry);

} // namespace kestrane::library
