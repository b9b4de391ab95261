/*
 * Carries the data of an audio file between its record, the texts of the edit boxes and the
 * "+"-separated file name. displayRecord() and displayEntry() fill an EditBoxes, and
 * typeBoxChanged() and TestRuntimeInEditWindow() adjust it in place. recordFromBoxes() turns it
 * back into a record by way of packVelmoraFields(), which puts a default where a checked value is
 * malformed, and codedNameOfRecord() makes a file name of a record. All of these are free
 * functions without shared state, so data travels only through arguments and results.
 */
#include "main/librarymanager/EditPanel.h"

#include "main/librarymanager/FormatClocks.h"

#include "common/CartFileName.h"
#include "common/TimeText.h"
#include "main/library/AudioFileNaming.h"
#include "platform/Text.h"

#include <cctype>

namespace kestrane::librarymanager {
namespace {

using common::VelmoraField;
using F = common::VelmoraField;

// A position past the end counts as no figure, so callers can test fixed places in a text of any
// length. The cast is needed because isdigit() is undefined for negative char values.
bool figure(std::string_view t, std::size_t pos) {
    return pos < t.size() && std::isdigit(static_cast<unsigned char>(t[pos]));
}
bool charIs(std::string_view t, std::size_t pos, char c) {
    return pos < t.size() && t[pos] == c;
}

std::string replaceChars(std::string_view text, std::string_view from, char to) {
    std::string out(text);
    for (char& c : out)
        if (from.find(c) != std::string_view::npos)
            c = to;
    return out;
}

// The result carries slashes whichever separator came in: "12_31_2024" is tested and returned as
// "12/31/2024". The fallback is returned just as it was passed.
std::string checkedDate(std::string_view text, std::string_view fallback) {
    const std::string t = replaceChars(platform::trim(text), "_", '/');
    return common::DayNumberFromDate(t) ? t : std::string(fallback);
}

int figureCount(std::string_view text) {
    int n = 0;
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c)))
            ++n;
    return n;
}

// "+" separates the fields of a file name; control characters have no place in one.
std::string withoutNameBreakers(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '+' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '_';
    return out;
}

// Cuts to whole tenths and does not round: 183456 ms become 1834 tenths, "00:03:03.4", and lose
// the hours to give "03:03.4".
std::string lengthLabel(std::int64_t fileLengthMs) {
    return common::TenthsToRunTime(static_cast<std::int32_t>(fileLengthMs / 100)).substr(3);
}

// Clearing the card keeps recordFromBoxes() from writing it for another type. Going back to "M"
// enables the box again but does not bring the card back.
void followType(EditBoxes& b) {
    const bool music = platform::trim(b[F::Type]) == "M";
    b.songCardEnabled = music;
    if (!music)
        b.songCard.clear();
}

} // namespace

std::string editTexts::taggedTextRenameFailed(const std::string& oldPath,
                                              const std::string& newPath) {
    return "Rename Tagged text failed\n\r  Old name: " + oldPath + "\n\r  New name: " + newPath;
}

std::string ConvertStringToUnderscores(std::string_view text) {
    return replaceChars(text, "-./:", '_');
}

// Position 3 must hold a figure and the size may not pass 4, so exactly four characters are
// accepted: "12.5" is kept, while "5.0" becomes "00.0". Any character but a figure may stand at
// position 2.
std::string TestIntroExtro(std::string_view text) {
    const std::string t = platform::trim(text);
    if (t.size() > 4 || !figure(t, 0) || !figure(t, 1) || !figure(t, 3) || t.size() < 3 ||
        figure(t, 2))
        return "00.0";
    return t;
}

std::string TestRuntime(std::string_view text) {
    // Ten characters mean that hours are in front: "00:03:25.4" becomes "00_03_25_4" and then
    // "03_25_4". The text is not trimmed, so a leading blank leads to the zero value.
    std::string t = replaceChars(text, ":.", '_');
    if (t.size() == 10)
        t = t.substr(3, 7);
    if (!figure(t, 0) || !figure(t, 1) || !figure(t, 3) || !figure(t, 4) || !figure(t, 6) ||
        !charIs(t, 2, '_') || !charIs(t, 5, '_'))
        return "00_00_0";
    return t;
}

std::string TestStartDate(std::string_view text) {
    return checkedDate(text, common::kDefaultStartDate);
}
std::string TestKillDate(std::string_view text) {
    return checkedDate(text, common::kDefaultKillDate);
}

// One wrong place resets the whole time. The text is not trimmed, so a leading blank shifts the
// figures and gives midnight.
std::string TestTime(std::string_view text) {
    for (std::size_t pos : {0, 1, 3, 4, 6, 7})
        if (!figure(text, pos))
            return "00:00:00";
    if (!charIs(text, 2, ':') || !charIs(text, 5, ':'))
        return "00:00:00";
    return std::string(text);
}

// Builds a new record field by field and leaves the one passed in alone. A field without a case of
// its own is kept as text, less the characters that would break a file name.
common::VelmoraAudioRecord packVelmoraFields(const common::VelmoraAudioRecord& fields) {
    common::VelmoraAudioRecord r;
    for (std::size_t n = 1; n <= common::kVelmoraFieldCount; ++n) {
        const std::string& t = fields.get(n);
        switch (static_cast<F>(n)) {
        case F::IntroVoice:
        case F::Eom:
        case F::IntroMusic:
        case F::IntroAudio:
            r.set(n, TestIntroExtro(t));
            break;
        case F::PlayLength:
            r.set(n, TestRuntime(t));
            break;
        case F::StartDate:
            r.set(n, TestStartDate(t));
            break;
        case F::StopDate:
            r.set(n, TestKillDate(t));
            break;
        case F::StartTime:
        case F::StopTime:
            r.set(n, TestTime(t));
            break;
        case F::Data:
            // The numbered categories are bytes no name breaker can be: they stay as they are.
            r.set(n, fieldWithDaypart(withoutNameBreakers(songCardOfField(t)), daypartOfField(t)));
            break;
        default:
            r.set(n, withoutNameBreakers(t));
        }
    }
    return r;
}

// Negative lengths count as zero; 1898 tenths give "03:09.8" and so "03_09_8".
std::string tenthsAsUnderscoreRunTime(std::int32_t tenths) {
    if (tenths < 0)
        tenths = 0;
    std::string s = common::TenthsToRunTime(tenths).substr(3); // mm:ss.t
    return ConvertStringToUnderscores(s);
}

// displayEntry() starts from these values because it fills neither the two times nor the music and
// audio intros from the library entry.
EditBoxes clearedEditBoxes() {
    EditBoxes b;
    b[F::IntroMusic] = "00.0";
    b[F::IntroAudio] = "00.0";
    b[F::StartTime] = "00:00:00";
    b[F::StopTime] = "00:00:00";
    return b;
}

EditBoxes displayRecord(const common::VelmoraAudioRecord& record, std::int64_t fileLengthMs) {
    EditBoxes b;
    for (std::size_t n = 1; n <= common::kVelmoraFieldCount; ++n) {
        const auto f = static_cast<F>(n);
        // These three go into their boxes with underscores, the form in which the play length is
        // compared with "00_00_0" below.
        if (f == F::PlayLength || f == F::StartDate || f == F::StopDate)
            b.box[n] = ConvertStringToUnderscores(platform::trim(record.get(n)));
        else if (f == F::Data)
            b.box[n] = record.get(n);
        else
            b.box[n] = platform::trim(record.get(n));
    }
    b.fileLengthLabel = lengthLabel(fileLengthMs);
    // A record without a play length takes the file's own length, so the box starts from a usable
    // value.
    if (b[F::PlayLength] == "00_00_0")
        b[F::PlayLength] = ConvertStringToUnderscores(b.fileLengthLabel);
    // Read before followType(), which clears the card again unless the type is "M".
    b.songCard = songCardOfField(record.get(F::Data));
    followType(b);
    b.id3GroupVisible = b.songCardEnabled;
    return b;
}

EditBoxes displayEntry(const library::DirectoryInfo& e, std::int64_t fileLengthMs) {
    EditBoxes b = clearedEditBoxes();
    b[F::CartNo] = e.Cart.str();
    b[F::Type] = e.Type.str();
    b[F::Title] = e.Title.str();
    // The entry's Text holds the artist and the music categories together: this takes the part
    // without the categories, and the song card further down takes the categories.
    b[F::Artist] = common::GetTextWithoutMusicCategories(e.Text.str());
    b[F::IntroVoice] = e.Intro.str();
    b[F::Eom] = e.Extro.str();
    const std::string flag = platform::trim(e.Flag.str());
    if (flag != "0" && !flag.empty())
        b.rotationMark = flag;
    // The entry keeps dates as day numbers. One that cannot be read or converted leaves the box
    // empty, and recordFromBoxes() then puts in its default date.
    auto date = [](const std::string& day) {
        const auto n = platform::parseWholeNumber(platform::trim(day));
        return n ? common::DateFromDayNumber(*n, '_').value_or("") : std::string();
    };
    b[F::StartDate] = date(e.StartDate.str());
    b[F::StopDate] = date(e.KillDate.str());
    b[F::PlayLength] = ConvertStringToUnderscores(e.Runtime.str());
    b.fileLengthLabel = lengthLabel(fileLengthMs);
    if (b[F::PlayLength] == "00_00_0")
        b[F::PlayLength] = ConvertStringToUnderscores(b.fileLengthLabel);
    b.songCard = common::GetMusicCategoriesFromText(e.Text.str());
    followType(b);
    b.id3GroupVisible = b.songCardEnabled;
    return b;
}

void typeBoxChanged(EditBoxes& boxes) {
    followType(boxes);
    boxes.id3GroupVisible = boxes.songCardEnabled;
}

// Takes the boxes by value, so the corrections made here do not show in the caller's boxes.
common::VelmoraAudioRecord recordFromBoxes(EditBoxes b) {
    if (platform::trim(b[F::Type]) == "S") {
        b[F::IntroVoice] = "00.0";
        b[F::Eom] = "00.0";
    }
    // After this a play length typed as "03-25-4" also has the underscores that TestRuntime()
    // looks for.
    b[F::PlayLength] = ConvertStringToUnderscores(b[F::PlayLength]);
    b[F::StartDate] = ConvertStringToUnderscores(b[F::StartDate]);
    b[F::StopDate] = ConvertStringToUnderscores(b[F::StopDate]);
    // Only figures are counted: "1_5_2024" has six and is replaced, so day and month need their
    // leading zeros.
    if (figureCount(b[F::StartDate]) != 8)
        b[F::StartDate] = "12_31_2000";
    if (figureCount(b[F::StopDate]) != 8)
        b[F::StopDate] = "12_31_2099";
    common::VelmoraAudioRecord fields;
    // The loop copies the Data box as well, so the line that joins the song card and the daypart
    // has to come after it; the other way round the old card would win.
    for (std::size_t n = 1; n <= common::kVelmoraFieldCount; ++n)
        fields.set(n, b.box[n]);
    // The daypart string of the song-data panel rides behind the song card.
    fields.set(F::Data, b.songCard + daypartOfField(b.box[static_cast<std::size_t>(F::Data)]));
    return packVelmoraFields(fields);
}

// Compares the play length with the file's length and pulls it back when it is more than 4 % off.
// The first member of the result is false only when one of the two is zero; a corrected length
// still gives true, with a message. When both are zero, the message is the one about the file.
RuntimeCheck TestRuntimeInEditWindow(EditBoxes& b) {
    const bool haveFile = b.fileLengthLabel != "00:00.0";
    const bool havePlay = b[F::PlayLength] != "00_00_0";
    if (!haveFile || !havePlay)
        return {false, !haveFile ? editTexts::kFileLengthZero : editTexts::kPlayLengthZero};
    const std::int64_t a = common::RunTimeToTenthsLenient("00:" + b.fileLengthLabel);
    const std::int64_t p = common::RunTimeToTenthsLenient("00:" + b[F::PlayLength]);
    RuntimeCheck result{true, {}};
    // Whole-number arithmetic with strict limits: for a file of 2000 tenths, 2080 is left alone
    // and 2081 becomes 2070, "03_27_0". At the lower end 1920 is left alone and 1919 becomes 1950,
    // "03_15_0".
    if (p * 100 > a * 104) {
        b[F::PlayLength] = tenthsAsUnderscoreRunTime(static_cast<std::int32_t>(a * 1035 / 1000));
        result.message = editTexts::kOver104;
    } else if (p * 100 < a * 96) {
        b[F::PlayLength] = tenthsAsUnderscoreRunTime(static_cast<std::int32_t>(a * 975 / 1000));
        result.message = editTexts::kUnder96;
    }
    return result;
}

// Joins the fields in a fixed order: cart 1234, title "Song", artist "Band" and card "AB" begin
// the name "1234+Song+Band[AB]+". The artist is cut before the card is added, so a long artist
// cannot push the card out. The extension is added after the illegal characters are removed.
std::string codedNameOfRecord(const common::VelmoraAudioRecord& r, const std::string& extension) {
    auto t = [&](F f) { return platform::trim(r.get(f)); };
    // A blank date ("  _  _    ") stays empty: its reader then takes the default date.
    auto date = [&](F f) {
        const std::string d = t(f);
        return figureCount(d) == 0 ? std::string() : d;
    };
    auto time = [&](F f) {
        // A value without any figure, such as a blank mask, is written as "00.0" and not left
        // empty.
        const std::string v = t(f);
        return figureCount(v) == 0 ? std::string("00.0") : v;
    };
    // The name carries the song card only: the numbered categories stay in the record.
    const std::string name = t(F::CartNo) + "+" + t(F::Title) + "+" +
                             platform::cutChars(t(F::Artist), 25) + "[" +
                             songCardOfField(r.get(F::Data)) + "]" + "+" + time(F::IntroVoice) +
                             "+" + time(F::Eom) + "+" + t(F::Type) + "+" + date(F::StartDate) +
                             "+" + date(F::StopDate) + "+0+" + t(F::PlayLength) + "+";
    return common::RemoveIllegalFileChars(name) + extension;
}

// Pads to fixed columns: with values that fit their widths, the title starts at character 10, the
// text at 38 and the type at 73, counted from 0.
std::string libraryListLine(const library::DirectoryInfo& e) {
    return platform::padChars(e.Cart.str(), 10) + platform::padChars(e.Title.str(), 28) +
           platform::padChars(e.Text.str(), 35) + platform::padChars(e.Type.str(), 2);
}

// Works on its own copy of the record. The defaults go in before the conversion, so the lines show
// the entry as it would be made from the completed record.
std::vector<std::string> directoryDataLines(const std::filesystem::path& file,
                                            common::VelmoraAudioRecord record,
                                            const std::string& automaticCart) {
    using F = common::VelmoraField;
    // A field of blanks counts as empty; a field with text is left as it is.
    const auto orDefault = [&record](F field, const std::string& value) {
        if (platform::trim(record.get(field)).empty())
            record.set(field, value);
    };
    orDefault(F::CartNo, automaticCart);
    orDefault(F::Title, "cart title");
    orDefault(F::Artist, "cart text");
    orDefault(F::IntroVoice, "00.5");
    orDefault(F::Eom, "00.5");
    orDefault(F::Type, "T");
    orDefault(F::StartDate, "01/01/2000");
    orDefault(F::StopDate, "01/01/2099");
    const library::DirectoryInfo e = library::VelmoraaudiorecordToDirInfo(file, record);
    return {"Path: " + e.Path.str(),    "Cart: " + e.Cart.str(),    "Titl: " + e.Title.str(),
            "Text: " + e.Text.str(),    "Time: " + e.Runtime.str(), "Intr: " + e.Intro.str(),
            "Extr: " + e.Extro.str(),   "Type: " + e.Type.str(),    "Strt: " + e.StartDate.str(),
            "Stop: " + e.KillDate.str()};
}

} // namespace kestrane::librarymanager
