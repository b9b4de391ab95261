#include "main/library/AudioFileNaming.h"

#include "common/CartFileName.h"
#include "common/TimeText.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace kestrane::library {

namespace fs = std::filesystem;

namespace {

bool isFigure(char c) {
    return c >= '0' && c <= '9';
}

// "ss.t": exactly four characters, a figure, a figure, a separator that is no figure, a figure.
std::string checkedIntroExtro(const std::string& piece) {
    if (piece.size() == 4 && isFigure(piece[0]) && isFigure(piece[1]) && !isFigure(piece[2]) &&
        isFigure(piece[3]))
        return piece;
    return "00.0";
}

// A name's date piece ("_" read as "/") kept as written when it is a date, else the default.
std::string checkedDate(const std::string& piece, std::string_view fallback) {
    if (piece.empty())
        return std::string(fallback);
    std::string date = piece;
    for (char& c : date)
        if (c == '_')
            c = '/';
    return common::DayNumberFromDate(date) ? date : std::string(fallback);
}

// A runtime piece as MM_SS_T: ":" and "." read as "_", hours of "hh_mm_ss_t" dropped;
// "00_00_0" when it is no runtime.
std::string normalisedRuntime(std::string piece) {
    for (char& c : piece)
        if (c == ':' || c == '.')
            c = '_';
    if (piece.size() == 10)
        piece.erase(0, 3);
    if (piece.size() >= 7 && isFigure(piece[0]) && isFigure(piece[1]) && piece[2] == '_' &&
        isFigure(piece[3]) && isFigure(piece[4]) && piece[5] == '_' && isFigure(piece[6]))
        return piece.substr(0, 7);
    return "00_00_0";
}

std::string upperExtension(const fs::path& path) {
    return platform::toUpperAscii(path.extension().string());
}

} // namespace

bool isLibraryAudioExtension(const fs::path& path) {
    const std::string ext = upperExtension(path);
    return ext == ".WAV" || ext == ".MP2" || ext == ".MP3";
}

AudioFileNaming::AudioFileNaming(const Directory& directory, AutoCartNumberTable& numbers,
                                 UsedCartNumbers& usedCartNumbers, DeletedFilesMover& mover,
                                 AudioFileProbe& inspector, const platform::Clock& clock,
                                 links::EventLog& log)
    : directory_(directory), numbers_(numbers), usedCartNumbers_(usedCartNumbers), clock_(clock),
      mover_(mover), inspector_(inspector), log_(log) {}

DirectoryInfo AudioFileNaming::ProcessAudioFileForDirectory(const fs::path& path) {
    DirectoryInfo entry;
    const std::string fileName = path.filename().string();

    // 1. Only WAV and MPEG audio belongs in the library.
    if (!isLibraryAudioExtension(path)) {
        mover_.moveReasonText = "Bad ext2= " + upperExtension(path) + ": ";
        mover_.MoveFileToDeletedFolder(path);
        entry.Path = path.string();
        return entry;
    }

    // 2. The name without its extension, split at "+" into at most eleven trimmed pieces.
    const std::string extension = path.extension().string();
    const std::string stem = fileName.substr(0, fileName.size() - extension.size());
    std::array<std::string, 12> piece; // piece[1..11]
    {
        std::size_t start = 0;
        for (std::size_t n = 1; n <= 11; ++n) {
            const std::size_t plus = stem.find('+', start);
            piece[n] = platform::trim(std::string_view(stem).substr(
                start, plus == std::string::npos ? std::string::npos : plus - start));
            if (plus == std::string::npos)
                break;
            start = plus + 1;
        }
    }
    const bool formatted = common::IsFormattedName(stem);

    // 3. Tags, for an uncoded name only. Their texts become parts of a file name, so they
    // are cleaned of what may not stand in one (and of the field separator).
    std::string tagTitle, tagArtist;
    if (!formatted) {
        auto clean = [](const std::string& s) {
            return platform::trim(common::CleanTagTextForFileName(platform::trim(s)));
        };
        if (const auto id3 = inspector_.id3v1(path)) {
            tagTitle = clean(id3->title);
            tagArtist = clean(id3->artist);
        }
        if (tagTitle.empty()) {
            if (const auto b = inspector_.bsi(path)) {
                tagTitle = clean(b->title);
                tagArtist = clean(b->artist);
                piece[4] = platform::trim(b->intro);
                piece[5] = platform::trim(b->extro);
                piece[7] = platform::trim(b->startDate);
                piece[8] = platform::trim(b->killDate);
            }
            if (const auto c = inspector_.cartChunk(path)) {
                tagTitle = clean(c->title);
                tagArtist = clean(c->artist);
                if (c->category == "MUS")
                    piece[6] = "M";
                piece[7] = platform::trim(c->startDate);
                piece[8] = platform::trim(c->endDate);
            }
            if (const auto v = inspector_.audioVault(path)) {
                tagTitle = clean(v->title);
                tagArtist = clean(v->artist);
            }
        }
    }

    // 4. Cart number; a file without a usable one gets the next automatic number.
    std::string cart = piece[1];
    if (cart.empty() || platform::utf8Length(cart) > 8) {
        const auto number = numbers_.Get90000CartNo(directory_, directoryLoadRunning());
        if (!number) {
            log_.UpdateEventLog("F", "", "No cart number: " + fileName, "",
                                "No automatic cart number from 90000 to 99999 is free; the "
                                "file was left out of the directory: " +
                                    fileName);
            return DirectoryInfo{};
        }
        cart = *number;
    }

    // 5.-8. Title, text, intro, extro and type; a one-character title, text or intro piece
    // is a type letter standing in the wrong place.
    std::string typeCandidate;
    auto textField = [&](const std::string& p, std::size_t width, const std::string& fromTag,
                         const char* fallback) {
        if (!p.empty()) {
            std::string v = platform::cutChars(p, width);
            if (platform::utf8Length(v) != 1)
                return v;
            typeCandidate = v;
        }
        return platform::cutChars(fromTag.empty() ? std::string(fallback) : fromTag, width);
    };
    const std::string title = textField(piece[2], 26, tagTitle, "title");
    const std::string text = textField(piece[3], 35, tagArtist, "text");
    std::string intro = "00.0";
    if (!piece[4].empty()) {
        if (platform::utf8Length(piece[4]) == 1)
            typeCandidate = piece[4];
        intro = checkedIntroExtro(piece[4]);
    }
    std::string extro = piece[5].empty() ? "00.0" : checkedIntroExtro(piece[5]);
    std::string type = piece[6];
    if (type.empty())
        type = typeCandidate.empty() ? "X" : typeCandidate;
    else
        type = platform::cutChars(type, 1);

    // 9.-10. Dates and flag.
    const std::string startDate = checkedDate(piece[7], common::kDefaultStartDate);
    const std::string killDate = checkedDate(piece[8], common::kDefaultKillDate);
    const std::string flag = piece[9].empty() ? "0" : piece[9];

    // 11. Runtime: measured only when the name does not carry one.
    std::string runtimeName = piece[10].empty() ? "00_00_0" : normalisedRuntime(piece[10]);
    bool measurable = true;
    if (runtimeName == "00_00_0") {
        const auto measured = common::MeasureRuntime(
            path, [this](const fs::path& p) { return inspector_.lengthMs(p); });
        if (measured) {
            runtimeName = *measured;
            runtimeName[2] = '_';
            runtimeName[5] = '_';
        } else {
            measurable = false;
        }
    }
    std::string runtime = runtimeName;
    runtime[2] = ':';
    runtime[5] = '.';

    // 12. Spots run exactly 30 or 60 seconds on air when they are within a second or two.
    const std::int32_t tenths = common::RunTimeToTenthsLenient("00:" + runtime);
    if (type == "S") {
        intro = "00.0";
        extro = "00.0";
        if (tenths >= 289 && tenths <= 311)
            runtime = "00:30.0";
        if (tenths >= 577 && tenths <= 623)
            runtime = "01:00.0";
        runtimeName = runtime.substr(0, 2) + "_" + runtime.substr(3, 2) + "_" + runtime.substr(6);
    }

    // 13. Long untyped audio with a tag title is music.
    if (type == "X" && !tagTitle.empty() && tenths > 1200)
        type = "M";

    // 14. Audio that cannot be measured is no audio the station can play.
    if (!measurable) {
        mover_.moveReasonText = "Bad file: ";
        mover_.MoveFileToDeletedFolder(path);
        return DirectoryInfo{};
    }

    // 15. The entry, and the file renamed to its coded name. Control characters of the old
    // name do not survive into the new one either.
    auto field = [](const std::string& v) {
        return common::CleanTagTextForFileName(platform::trim(v));
    };
    const std::string vCart = field(cart), vTitle = field(title), vText = field(text),
                      vIntro = field(intro), vExtro = field(extro), vType = field(type),
                      vFlag = field(flag);
    entry.Path = path.string();
    entry.Cart = vCart;
    entry.Title = vTitle;
    entry.Text = vText;
    entry.Intro = vIntro;
    entry.Extro = vExtro;
    entry.Type = vType;
    entry.StartDate = std::to_string(*common::DayNumberFromDate(startDate));
    entry.KillDate = std::to_string(*common::DayNumberFromDate(killDate));
    entry.Flag = vFlag;
    entry.Runtime = runtime;

    const std::string codedName =
        common::RemoveIllegalFileChars(vCart + "+" + vTitle + "+" + vText + "+" + vIntro + "+" +
                                       vExtro + "+" + vType + "+" + startDate + "+" + killDate +
                                       "+" + vFlag + "+" + runtimeName) +
        "+" + extension;
    const fs::path newPath = path.parent_path() / codedName;
    if (codedName != fileName) {
        platform::clearReadOnly(path);
        std::string error;
        if (platform::isSafeFileName(codedName) &&
            platform::renameNoReplace(path, newPath, &error)) {
            entry.Path = newPath.string();
        } else {
            log_.UpdateEventLog("F", vCart, "Could not rename: " + fileName, "",
                                "Cart number: " + vCart + " keeps its file name; " + codedName +
                                    " could not be given to it");
        }
    }
    return entry;
}

} // namespace kestrane::library

namespace kestrane::library {

namespace {

std::string dropLastFourIfPoint(std::string text) {
    if (text.find('.') == std::string::npos)
        return text;
    const std::size_t len = platform::utf8Length(text);
    return len <= 4 ? std::string() : platform::cutChars(text, len - 4);
}

std::string dateTimeText(const platform::CivilTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year, t.hour,
                  t.minute, t.second);
    return buf;
}

std::string tenthsAsNameRuntime(std::int32_t tenths) {
    std::string t = common::TenthsToRunTime(tenths).substr(3, 7);
    t[2] = '_';
    t[5] = '_';
    return t;
}

} // namespace

DirectoryInfo AudioFileNaming::AutoNameNewAudioFile(const fs::path& path) {
    using F = common::VelmoraField;
    const std::string fileName = path.filename().string();

    // 1. Defaults of the entry.
    DirectoryInfo entry;
    entry.Title = "title";
    entry.Text = "text";
    entry.Runtime = common::kUnmeasuredRuntime;
    entry.Intro = "00.0";
    entry.Extro = "00.0";
    entry.Type = "X";
    entry.StartDate = std::to_string(common::kDefaultStartDay);
    entry.KillDate = std::to_string(common::kDefaultKillDay);

    // 2. Only library audio is renamed.
    if (!isLibraryAudioExtension(path)) {
        entry.Title = platform::cutChars(fileName, 20) + ">" + path.extension().string();
        return entry;
    }

    // 3. Whatever the file's tags say.
    const bool hasId3v1 = inspector_.hasId3v1Tag(path);
    common::VelmoraAudioRecord record = inspector_.rawFileRecord(path);
    std::string title = record.get(F::Title);
    std::string artist = record.get(F::Artist);

    // 4. A new automatic number.
    const auto number = numbers_.Get90000CartNo(directory_, false);
    if (!number) {
        log_.UpdateEventLog("F", "", "No cart number: " + fileName, "",
                            "No automatic cart number from 90000 to 99999 is free; the file "
                            "was not renamed: " +
                                fileName);
        return entry;
    }
    std::string cart = *number;
    usedCartNumbers_.add(cart);

    // 5. Runtime; spots of nearly 30 or 60 seconds run exactly that long.
    std::string runtimeName = "00_00_1";
    std::int32_t seconds = 0;
    if (const auto ms = inspector_.lengthMs(path); ms && *ms >= 0) {
        std::int32_t tenths =
            static_cast<std::int32_t>(std::min<std::int64_t>(*ms / 100, common::kMaxRuntimeTenths));
        if (tenths >= 291 && tenths <= 309)
            tenths = 300;
        if (tenths >= 581 && tenths <= 619)
            tenths = 600;
        runtimeName = tenthsAsNameRuntime(tenths);
        seconds = tenths / 10;
    }

    // 6. Type: tagged audio of more than two minutes is music.
    std::string type = hasId3v1 && seconds > 120 ? "M" : "X";

    // 7. A short name: [type letter] cart + title [+ artist], up to the first ".".
    const std::string upper = platform::toUpperAscii(fileName);
    const int plusCount = common::PlusCount(upper);
    if (plusCount == 1 || plusCount == 2) {
        std::string_view rest(upper);
        const char first = rest.empty() ? '\0' : rest[0];
        if (std::string_view("SMNWROPLJBEAX").find(first) != std::string_view::npos) {
            type = std::string(1, first);
            rest.remove_prefix(1);
        } else if (!isFigure(first)) {
            type = "X";
        }
        rest = rest.substr(0, rest.find('.'));
        std::array<std::string, 3> part;
        for (std::size_t n = 0; n < part.size(); ++n) {
            const std::size_t plus = rest.find('+');
            part[n] = platform::trim(rest.substr(0, plus));
            if (plus == std::string_view::npos) {
                rest = {};
                break;
            }
            rest.remove_prefix(plus + 1);
        }
        // A short name without a usable cart number keeps the automatic one: an empty or
        // over-long cart would only be renumbered at the next scan.
        if (!part[0].empty() && platform::utf8Length(part[0]) <= 8)
            cart = part[0];
        title = part[1];
        artist = part[2];
    }

    // 8. Missing title and artist.
    if (platform::trim(title).empty())
        title = platform::cutChars(upper, 26);
    title = dropLastFourIfPoint(title);
    if (platform::trim(artist).empty())
        artist = dateTimeText(clock_.localTime());
    artist = dropLastFourIfPoint(artist);

    // 9. Intro and extro.
    std::string intro = seconds > 3 ? "00.5" : "00.0";
    if (seconds == 30 || seconds == 60)
        intro = "00.0";
    std::string extro = intro;
    if (type == "M") {
        intro = "02.0";
        extro = "05.0";
    }
    if (type == "S")
        intro = extro = "00.0";

    // 10.-11. The coded name, with the default dates; tag texts cannot add fields to it.
    auto field = [](const std::string& v) {
        return platform::trim(common::CleanTagTextForFileName(platform::trim(v)));
    };
    record.set(F::CartNo, field(cart));
    record.set(F::Title, platform::cutChars(field(title), 26));
    record.set(F::Artist, platform::cutChars(field(artist), 35));
    record.set(F::IntroVoice, intro);
    record.set(F::Eom, extro);
    record.set(F::Type, type);
    record.set(F::StartDate, common::kDefaultStartDate);
    record.set(F::StopDate, common::kDefaultKillDate);
    record.set(F::PlayLength, runtimeName);

    const std::string codedName =
        common::RemoveIllegalFileChars(
            record.get(F::CartNo) + "+" + record.get(F::Title) + "+" + record.get(F::Artist) + "+" +
            intro + "+" + extro + "+" + type + "+" + std::string(common::kDefaultStartDate) + "+" +
            std::string(common::kDefaultKillDate) + "+0+" + runtimeName) +
        "+" + path.extension().string();
    fs::path result = path;
    if (codedName != fileName) {
        const fs::path newPath = path.parent_path() / codedName;
        platform::clearReadOnly(path);
        if (platform::isSafeFileName(codedName) && platform::renameNoReplace(path, newPath))
            result = newPath;
        else
            log_.UpdateEventLog("F", record.get(F::CartNo), "Could not rename: " + fileName, "",
                                "Cart number: " + record.get(F::CartNo) + " keeps its file name; " +
                                    codedName + " could not be given to it");
    }
    return VelmoraaudiorecordToDirInfo(result, record);
}

DirectoryInfo VelmoraaudiorecordToDirInfo(const fs::path& path,
                                          const common::VelmoraAudioRecord& record) {
    using F = common::VelmoraField;
    DirectoryInfo e;
    e.Title = "title";
    e.Text = "text";
    e.Runtime = "00:00.0";
    e.Intro = "00.0";
    e.Extro = "00.0";
    e.Type = "O";
    e.StartDate = std::to_string(common::kDefaultStartDay);
    e.KillDate = std::to_string(common::kDefaultKillDay);

    e.Path = path.string();
    e.Cart = platform::trim(record.get(F::CartNo));
    e.Title = platform::cutChars(platform::trim(record.get(F::Title)), 26);
    e.Text = platform::cutChars(platform::trim(record.get(F::Artist)), 35);
    std::string runtime = platform::trim(record.get(F::PlayLength));
    if (runtime.size() == 7) {
        if (runtime[2] == '_')
            runtime[2] = ':';
        if (runtime[5] == '_')
            runtime[5] = '.';
        e.Runtime = runtime;
    }
    e.Intro = platform::trim(record.get(F::IntroVoice));
    e.Extro = platform::trim(record.get(F::Eom));
    e.Type = platform::cutChars(platform::trim(record.get(F::Type)), 1);
    auto day = [](std::string date) -> std::optional<int> {
        date = platform::trim(date);
        for (char& c : date)
            if (c == '_')
                c = '/';
        return common::DayNumberFromDate(date);
    };
    if (const auto d = day(record.get(F::StartDate)))
        e.StartDate = std::to_string(*d);
    if (const auto d = day(record.get(F::StopDate)))
        e.KillDate = std::to_string(*d);
    return e;
}

} // namespace kestrane::library
