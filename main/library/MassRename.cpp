/*
 * Gives many audio files new coded names from one set of operator values, one file per timer step.
 * renameList and renameFolder check the boxes and ask the operator, then hand a folder and its
 * names to startRun, which resets the run state and enables the timer. step takes one name at a
 * time to AutoRenameFile, which merges the boxes into the file's own data, renames the file and,
 * for library files, tells the directory. When the names run out or a stop is requested, step
 * calls finish, which clears the run and reports the result. The index, counter and flags of the
 * run are shared by these methods, and a new run is refused while running_ is set.
 */
#include "main/library/MassRename.h"

#include "common/CartFileName.h"
#include "common/VelmoraAudioRecord.h"
#include "main/library/AudioFileNaming.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace kestrane::library {
namespace fs = std::filesystem;

namespace massrenameTexts {
std::string listQuestion(std::size_t count) {
    return "IMPORTANT. \n\r\n\r  " + std::to_string(count) +
           " audio files are selected to name.\n\r\n\r  ALL files in the list will be "
           "autoassigned to the autoassign values.\n\r  Are you sure that you want to do this?";
}
std::string aborted(int filesDone) {
    return "Aborted List rename process with " + std::to_string(filesDone) + " files renamed";
}
std::string help() {
    const char* lines[] = {
        "MASS RENAMING AUDIO FILES",
        "",
        "Add files from the list above to be automatically renamed",
        "based upon the data in the edit boxes below. ",
        "",
        "Boxes that are empty will be ignored. Boxes with data will",
        "replace the data in the renamed audio files.",
        "",
        "Files that are un-named are automatically assigned cart numbers",
        "between 90000-99999. Mass renaming can be used to reassign cart",
        "numbers for a large group of audio files. The Start box is the ",
        "first number in the cart number and the Width box sets the size of",
        "the number (such as Start= 7, Width= 4 creates a cartnumber of ",
        "7000-7999).",
        "",
        "This feature is also useful for assigning several music files to",
        "music categories at the same time. Music category data ",
        "will only be added to audio files that are type \"M\". ",
        "Music category data will be added to the categories already",
        "in the file. To remove an assigned category from an audio file,",
        "use the edit data window for each individual file.",
        "",
    };
    std::string text;
    for (const char* l : lines)
        text += std::string(l) + "\n\r";
    return text;
}
} // namespace massrenameTexts

namespace {

// These are the untouched boxes after trimming: "  . " becomes "." and "  _  _    " becomes "_
// _". If the default box texts change, these must change with them, or untouched boxes will be
// taken as filled.
constexpr const char* kBlankTime = ".";
constexpr const char* kBlankDate = "_  _";

// The bounds check turns a box that is too short into a failed figure instead of a read past its
// end. The cast matters because isdigit is undefined for negative char values.
bool figureAt(const std::string& s, std::size_t i) {
    return i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) != 0;
}

// An SS.T box: nullopt when left blank, else whether it is well formed (a fault in one of the
// figures is shown, a wrong separator is refused quietly).
std::optional<bool> timeBoxValid(const std::string& box, const char* fault,
                                 platform::Dialogs& dialogs) {
    // Positions are checked on the untrimmed box: "12.5" has figures at 0, 1 and 3 and the point
    // at 2, while " 5.0" fails at position 0. A wholly empty string is not the blank text, so it
    // is reported as a fault.
    if (platform::trim(box) == kBlankTime)
        return std::nullopt;
    if (!figureAt(box, 0) || !figureAt(box, 1) || !figureAt(box, 3)) {
        dialogs.message(fault);
        return false;
    }
    return box.size() > 2 && box[2] == '.';
}

// The day number of a MM_DD_YYYY box; nullopt when it is no valid date.
std::optional<int> dayOfDateBox(const std::string& box) {
    // Underscores become slashes before parsing, so "12_31_2024" is read as "12/31/2024".
    std::string date = platform::trim(box);
    std::replace(date.begin(), date.end(), '_', '/');
    return common::DayNumberFromDate(date);
}

bool dateBoxFilled(const std::string& box) {
    return platform::trim(box) != kBlankDate;
}

// The text field split as the category rules see it: the artist before "[", the codes of the
// brackets before "-", and the attribute part from "-" to the end of the brackets.
struct CategoryText {
    // For "Artist[25-3B]" the parts are artist "Artist", content "25-3B", codes "25" and
    // attributes "-3B".
    std::string artist;
    std::string content; // the whole bracket content
    std::string codes;
    std::string attributes;
};

CategoryText splitCategories(const std::string& text) {
    CategoryText t;
    t.artist = common::GetTextWithoutMusicCategories(text);
    t.content = common::GetMusicCategoriesFromText(text);
    const auto dash = t.content.find('-');
    // Without a dash, find returns npos and substr takes the whole content as codes; attributes
    // then stays empty.
    t.codes = t.content.substr(0, dash);
    if (dash != std::string::npos)
        t.attributes = t.content.substr(dash);
    return t;
}

// Rebuilds the text field from its parts. "Artist[25-3B]" with 1 and 7 added has the codes "2517",
// sorted to "1257", and becomes "Artist[1257-3B]".
std::string joinCategories(const CategoryText& t, const std::string& artist) {
    std::string codes = t.codes;
    std::sort(codes.begin(), codes.end());
    // The attribute part has priority within the 8 characters: "-3B" leaves room for 5 codes, so
    // "125789" is cut to "12578". Sorting comes first, so the codes dropped are those that sort
    // last. The size test keeps the unsigned subtraction from wrapping when the attributes are 8
    // or longer.
    const std::size_t room = t.attributes.size() >= 8 ? 0 : 8 - t.attributes.size();
    if (codes.size() > room)
        codes.resize(room);
    const std::string name = artist.empty() ? t.artist : artist;
    // A 24-character name, two brackets and 8 characters between them make 34, which fits the 35
    // of the field; the outer cut matters only when the attributes alone exceed 8.
    return platform::cutChars(
        platform::cutChars(name, 24) + "[" + platform::trim(codes) + t.attributes + "]", 35);
}

// Resolves symbolic links and relative parts first, so two spellings of the same folder compare
// equal. weakly_canonical also accepts a path whose last parts do not exist.
bool sameFolder(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    const fs::path ca = fs::weakly_canonical(a, ec);
    const fs::path cb = fs::weakly_canonical(b, ec);
    return ca.lexically_normal() == cb.lexically_normal();
}

// A name of the list that would leave the library folder is no file of it.
bool plainFileName(const std::string& name) {
    // The slash test matters because joining a folder with an absolute name discards the folder,
    // and a NUL would end the name early in system calls.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace

std::string addMusicCategories(const std::string& text, const std::string& codes,
                               const std::string& artist) {
    CategoryText t = splitCategories(text);
    // The search of content covers the attribute part as well: adding "36" to "25-3B" adds just
    // the 6. The search of codes catches a character given twice in the same box.
    for (char c : codes)
        if (t.content.find(c) == std::string::npos && t.codes.find(c) == std::string::npos)
            t.codes.push_back(c);
    return joinCategories(t, artist);
}

std::string removeMusicCategories(const std::string& text, const std::string& codes,
                                  const std::string& artist) {
    CategoryText t = splitCategories(text);
    std::string kept;
    // Goes through the codes before the dash, so the attributes survive whatever is removed. Case
    // is ignored: removing "a" also drops "A".
    for (char c : t.codes) {
        const bool removed = std::any_of(codes.begin(), codes.end(), [c](char r) {
            return std::toupper(static_cast<unsigned char>(r)) ==
                   std::toupper(static_cast<unsigned char>(c));
        });
        if (!removed)
            kept.push_back(c);
    }
    t.codes = kept;
    return joinCategories(t, artist);
}

MassRename::MassRename(RenameLibrary& library, UsedCartNumbers& usedNumbers, links::EventLog& log,
                       platform::Dialogs& dialogs, platform::TimerService& timers)
    : library_(library), usedNumbers_(usedNumbers), log_(log), dialogs_(dialogs) {
    // The callback captures this, so the object must stay at its address for as long as the timer
    // can fire.
    stepTimer_ = timers.createTimer("massRename", 1, [this] { step(); });
}

MassRename::~MassRename() = default;

// A blank time box yields nullopt and passes; the test stops at an engaged optional that holds
// false, which is why the value is dereferenced as well as the optional tested.
bool MassRename::TestForAutoRename() {
    using namespace massrenameTexts;
    if (auto ok = timeBoxValid(boxes.intro, kIntroBad, dialogs_); ok && !*ok)
        return false;
    if (auto ok = timeBoxValid(boxes.extro, kExtroBad, dialogs_); ok && !*ok)
        return false;
    if (dateBoxFilled(boxes.startDate) && !dayOfDateBox(boxes.startDate)) {
        dialogs_.message(kStartDateBad);
        return false;
    }
    if (dateBoxFilled(boxes.stopDate) && !dayOfDateBox(boxes.stopDate)) {
        dialogs_.message(kStopDateBad);
        return false;
    }
    return true;
}

void MassRename::showHelp() {
    dialogs_.message(massrenameTexts::help());
}

void MassRename::skip(const fs::path& path, const std::string& why) {
    log_.UpdateEventLog("F", "Rename", "Rename skipped", "",
                        "Mass rename skipped " + path.filename().string() + ": " + why);
}

// Expects boxes that have passed TestForAutoRename, which it does not call itself. The boxes are
// read afresh for each file, so a value edited during a run applies to the files still to come.
std::optional<fs::path> MassRename::AutoRenameFile(const fs::path& path) {
    const bool inLibrary = sameFolder(path.parent_path(), library_.libraryDir());
    // Outside the library a file that is no audio is none of its business: it stays where it
    // is rather than go into the library's "Deleted Files".
    if (!inLibrary && !isLibraryAudioExtension(path)) {
        skip(path, "no audio file");
        return std::nullopt;
    }
    // This call may itself rename the file into the coded format, so from here on the path comes
    // from the returned entry and not from the argument.
    const DirectoryInfo old = library_.ProcessAudioFileForDirectory(path);
    if (platform::trim(old.Cart.str()).empty() || old.Path.empty()) {
        skip(path, "not in the cart name format");
        return std::nullopt;
    }
    const fs::path current = old.Path.str();
    // Starting from a copy lets blank boxes keep the file's own values, while old stays untouched
    // for the Deleted announcement at the end.
    DirectoryInfo changed = old;

    if (!platform::trim(boxes.cartNumber.start).empty()) {
        // An empty result means that the range is used up. The boxes are shown before that is
        // tested, so the operator sees the range as it was read even when the file is skipped.
        const std::string cart =
            platform::cutChars(usedNumbers_.autoassigncartno(boxes.cartNumber), 8);
        view_->showNumberingBoxes(boxes.cartNumber);
        if (cart.empty()) {
            skip(current, "no cart number left in the range");
            return std::nullopt;
        }
        changed.Cart = cart;
    }
    if (const std::string type = platform::trim(boxes.type); !type.empty())
        changed.Type = type.substr(0, 1);
    if (platform::trim(boxes.intro) != kBlankTime)
        changed.Intro = boxes.intro.substr(0, 4);
    if (platform::trim(boxes.extro) != kBlankTime)
        changed.Extro = boxes.extro.substr(0, 4);
    // The entry holds dates as day numbers, not as the typed text. A box that does not parse
    // leaves the file's date as it is.
    if (dateBoxFilled(boxes.startDate))
        if (const auto day = dayOfDateBox(boxes.startDate))
            changed.StartDate = std::to_string(*day);
    if (dateBoxFilled(boxes.stopDate))
        if (const auto day = dayOfDateBox(boxes.stopDate))
            changed.KillDate = std::to_string(*day);
    const std::string artist = platform::trim(boxes.text).empty() ? std::string() : boxes.text;
    if (!artist.empty())
        changed.Text = platform::cutChars(artist, 35);
    // The type is tested after the Type box was applied, so typing "M" makes the category boxes
    // count for a file that was not music before.
    const bool music = platform::trim(changed.Type.str()) == "M";
    // Categories are worked out from the name on disk, because changed.Text may already hold the
    // typed artist without any brackets. Passing the artist along puts it in front of the kept
    // codes.
    const std::string nameText = common::GetTextFromFilename(current.filename().string());
    if (music && !boxes.addCategories.empty())
        changed.Text = addMusicCategories(nameText, boxes.addCategories, artist);
    // When both boxes are filled the removal, made from the file's name, stands.
    if (music && !boxes.removeCategories.empty())
        changed.Text = removeMusicCategories(nameText, boxes.removeCategories, artist);

    const std::string newName = common::DirinfoToFilename(changed);
    if (newName.empty()) {
        skip(current, "no coded name");
        return std::nullopt;
    }
    const fs::path target = current.parent_path() / newName;
    // An unchanged name needs neither a trailer update nor a rename, but a library file is still
    // announced below.
    if (target != current) {
        std::string error;
        // A trailer tag the file carries takes the new name's data first, so that readers
        // preferring the trailer never find the old cart, title or categories.
        if (!common::refreshVelmoraFooterFromName(current, newName, &error)) {
            skip(current, "its trailer tag cannot be written (" + error + ")");
            return std::nullopt;
        }
        // Another file under the new name is never replaced: the file keeps its name.
        if (!platform::renameNoReplace(current, target, &error)) {
            skip(current, "cannot rename to " + newName + " (" + error + ")");
            return std::nullopt;
        }
    }
    // The path has to be set before the New announcement, so that the directory gets the entry
    // with the name the file now has.
    changed.Path = target.string();
    if (inLibrary) {
        library_.ZarviksUpdateDirectory(ChangeKind::Deleted, old);
        library_.ZarviksUpdateDirectory(ChangeKind::New, changed);
    }
    return target;
}

bool MassRename::renameList(std::vector<std::string> fileNames) {
    if (running_)
        return false;
    if (!TestForAutoRename()) {
        dialogs_.message(massrenameTexts::kCannotStart);
        return false;
    }
    if (!dialogs_.ask(massrenameTexts::listQuestion(fileNames.size()))) {
        view_->refreshLibraryLists();
        return false;
    }
    // Built before the names are moved into startRun, which leaves the vector without its
    // contents. The log entry is written before the first file is handled, so it counts the names
    // selected.
    const std::string count = std::to_string(fileNames.size());
    log_.UpdateEventLog("F", "Rename", "mass renamed: " + count, "",
                        count + " audio files were mass renamed in the LIBRARY screen");
    startRun(RunKind::List, library_.libraryDir(), std::move(fileNames));
    return true;
}

bool MassRename::renameFolder() {
    if (running_)
        return false;
    if (!TestForAutoRename()) {
        dialogs_.message(massrenameTexts::kCannotStart);
        return false;
    }
    const auto chosen = dialogs_.chooseFile("Find Files", library_.libraryDir().string());
    if (!chosen)
        return false;
    if (!dialogs_.ask(massrenameTexts::kFolderQuestion))
        return false;
    // The picked file serves just to point out its folder.
    const fs::path folder = fs::path(*chosen).parent_path();
    std::vector<std::string> names;
    std::error_code ec;
    // All names are gathered before the first rename, so a file that gets a new name during the
    // run is not met a second time. The error_code forms report trouble without throwing, and
    // names read before an error are still run.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec))
            names.push_back(it->path().filename().string());
    if (ec)
        log_.UpdateEventLog("F", "Rename", "Folder unreadable", "",
                            "Mass rename could not list " + folder.string());
    // directory_iterator gives no defined order; sorting makes the files take their new numbers in
    // name order.
    std::sort(names.begin(), names.end());
    startRun(RunKind::Folder, folder, std::move(names));
    return true;
}

// Resets the whole run state before the timer is enabled, including a stop requested while nothing
// ran, which would otherwise end this run at its first step. The numbers in use are read from the
// library even for a run over another folder.
void MassRename::startRun(RunKind kind, fs::path folder, std::vector<std::string> names) {
    kind_ = kind;
    folder_ = std::move(folder);
    names_ = std::move(names);
    next_ = 0;
    done_ = 0;
    stopRequested_ = false;
    running_ = true;
    usedNumbers_.SetUpCartnosForAutoassign(library_.libraryFileNames());
    view_->showRunning(true);
    view_->showProgress(kind_ == RunKind::List ? "Renamed 0 files" : "0");
    stepTimer_->setEnabled(true);
}

// Handles at most one name per tick and checks for a stop before taking it. Three names need four
// ticks, the last one calling finish; an empty list finishes on its first tick.
void MassRename::step() {
    if (!running_) {
        stepTimer_->setEnabled(false);
        return;
    }
    if (stopRequested_ || next_ >= names_.size()) {
        finish();
        return;
    }
    const std::string& name = names_[next_++];
    if (plainFileName(name))
        AutoRenameFile(folder_ / name);
    else
        skip(fs::path(name), "no file name of the folder");
    // Skipped names are counted too, so the progress shows how far the run has come through its
    // list.
    ++done_;
    view_->showProgress(kind_ == RunKind::List ? "Renamed " + std::to_string(done_) + " files"
                                               : std::to_string(done_));
}

void MassRename::finish() {
    stepTimer_->setEnabled(false);
    running_ = false;
    // Must be worked out before names_ is cleared. A stop requested after the last name was taken,
    // with next_ at 3 of 3, counts as a complete run. done_ is left alone, so filesDone still
    // answers until the next run starts.
    const bool aborted = stopRequested_ && next_ < names_.size();
    stopRequested_ = false;
    names_.clear();
    view_->showRunning(false);
    view_->runEnded();
    view_->refreshLibraryLists();
    if (aborted)
        dialogs_.notify(massrenameTexts::aborted(done_));
    else
        dialogs_.notify(massrenameTexts::kComplete);
}

} // namespace kestrane::library
