#include "main/library/AudioFileNaming.h"

#include "common/CartFileName.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <array>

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
                                 DeletedFilesMover& mover, AudioFileInspector& inspector,
                                 links::EventLog& log)
    : directory_(directory), numbers_(numbers), mover_(mover), inspector_(inspector), log_(log) {}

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
