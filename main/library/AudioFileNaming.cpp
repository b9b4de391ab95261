#include "main/library/AudioFileNaming.h"

#include "common/CartFileName.h"
#include "common/TimeText.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

namespace kestrane::library {

const AudioFileNaming::NoLoad AudioFileNaming::kNoLoad;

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

namespace {

// A piece the naming keeps as it is: not empty, nothing to trim at its ends, nothing the
// cleaning for a file name would replace.
// The bytes the cleaning for a file name would replace: control characters and the
// characters no file name may hold, looked up in a table rather than searched for.
constexpr std::array<bool, 256> kUncleanByte = [] {
    std::array<bool, 256> unclean{};
    for (int b = 0; b < 0x20; ++b)
        unclean[static_cast<std::size_t>(b)] = true;
    unclean[0x7F] = true;
    for (const char c : common::kIllegalFileChars)
        unclean[static_cast<unsigned char>(c)] = true;
    return unclean;
}();

bool cleanPiece(std::string_view piece) {
    if (piece.empty() || static_cast<unsigned char>(piece.front()) <= ' ' ||
        static_cast<unsigned char>(piece.back()) <= ' ')
        return false;
    for (const char c : piece)
        if (kUncleanByte[static_cast<unsigned char>(c)])
            return false;
    return true;
}

bool checkedIntroExtroForm(std::string_view p) {
    return p.size() == 4 && isFigure(p[0]) && isFigure(p[1]) && !isFigure(p[2]) && isFigure(p[3]);
}

// The day number of a name's date piece ("_" read as "/").
std::optional<int> dayOfDatePiece(std::string_view piece) {
    char date[16];
    if (piece.size() >= sizeof date)
        return std::nullopt;
    for (std::size_t i = 0; i < piece.size(); ++i)
        date[i] = piece[i] == '_' ? '/' : piece[i];
    return common::DayNumberFromDate(std::string_view(date, piece.size()));
}

bool equalsUpper(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 32) : text[i];
        if (c != upper[i])
            return false;
    }
    return true;
}

} // namespace

namespace {

// The ten pieces of a coded name and the day numbers of its dates.
struct CodedName {
    std::array<std::string_view, 10> piece;
    int startDay = 0;
    int killDay = 0;
};

std::optional<CodedName> parseCodedName(std::string_view fileName) {
    // The extension as a path gives it: from the last ".", not a leading one.
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return std::nullopt;
    const std::string_view extension = fileName.substr(dot);
    if (!equalsUpper(extension, ".WAV") && !equalsUpper(extension, ".MP2") &&
        !equalsUpper(extension, ".MP3"))
        return std::nullopt;
    // Ten pieces, each closed by "+": the coded name ends "+" before its extension.
    CodedName coded;
    std::string_view rest = fileName.substr(0, dot);
    for (std::string_view& p : coded.piece) {
        const std::size_t plus = rest.find('+');
        if (plus == std::string_view::npos)
            return std::nullopt;
        p = rest.substr(0, plus);
        if (!cleanPiece(p))
            return std::nullopt;
        rest.remove_prefix(plus + 1);
    }
    if (!rest.empty())
        return std::nullopt;
    const auto& [cart, title, text, intro, extro, type, start, kill, flag, runtime] = coded.piece;
    // A one-character title or text stands for a type letter; longer ones would be cut.
    const std::size_t titleChars = platform::utf8Length(title);
    const std::size_t textChars = platform::utf8Length(text);
    if (platform::utf8Length(cart) > 8 || titleChars < 2 || titleChars > 26 || textChars < 2 ||
        textChars > 35 || platform::utf8Length(type) != 1 || !checkedIntroExtroForm(intro) ||
        !checkedIntroExtroForm(extro))
        return std::nullopt;
    // MM_SS_T; none ("00_00_0") is measured.
    if (runtime.size() != 7 || !isFigure(runtime[0]) || !isFigure(runtime[1]) ||
        runtime[2] != '_' || !isFigure(runtime[3]) || !isFigure(runtime[4]) || runtime[5] != '_' ||
        !isFigure(runtime[6]) || runtime == "00_00_0")
        return std::nullopt;
    // Spots run without intro or extro, and exactly 30 or 60 seconds when within a second or two.
    if (type == "S") {
        const int tenths = (runtime[0] - '0') * 6000 + (runtime[1] - '0') * 600 +
                           (runtime[3] - '0') * 100 + (runtime[4] - '0') * 10 + (runtime[6] - '0');
        if (intro != "00.0" || extro != "00.0" ||
            (tenths >= 289 && tenths <= 311 && runtime != "00_30_0") ||
            (tenths >= 577 && tenths <= 623 && runtime != "01_00_0"))
            return std::nullopt;
    }
    const auto startDay = dayOfDatePiece(start);
    const auto killDay = dayOfDatePiece(kill);
    if (!startDay || !killDay)
        return std::nullopt;
    coded.startDay = *startDay;
    coded.killDay = *killDay;
    return coded;
}

} // namespace

std::optional<CodedNameMarks> codedNameMarks(std::string_view fileName) {
    // Piece ends are kept in 16 bits: a longer text is no file name.
    if (fileName.size() > 0xFFFF)
        return std::nullopt;
    const std::optional<CodedName> coded = parseCodedName(fileName);
    if (!coded)
        return std::nullopt;
    CodedNameMarks marks;
    for (std::size_t i = 0; i < marks.pieceEnd.size(); ++i)
        marks.pieceEnd[i] = static_cast<std::uint16_t>(coded->piece[i].data() - fileName.data() +
                                                       coded->piece[i].size());
    marks.startDay = coded->startDay;
    marks.killDay = coded->killDay;
    return marks;
}

void entryFromCodedName(std::string_view folder, std::string_view fileName,
                        const CodedNameMarks& marks, DirectoryInfo& entry) {
    std::array<std::string_view, 10> piece;
    std::size_t from = 0;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        piece[i] = fileName.substr(from, marks.pieceEnd[i] - from);
        from = marks.pieceEnd[i] + 1u;
    }
    const auto& [cart, title, text, intro, extro, type, start, kill, flag, runtime] = piece;
    // Every field is written into the storage the entry has, and only where it differs: a
    // rescan refills the directory without allocating, and an unchanged entry is only read.
    const auto set = [](auto& field, std::string_view value) {
        if (!(field == value))
            field = value;
    };
    const bool slash = !folder.empty() && folder.back() != '/';
    const std::string_view path = entry.Path.str();
    if (path.size() != folder.size() + (slash ? 1 : 0) + fileName.size() ||
        !path.starts_with(folder) || (slash && path[folder.size()] != '/') ||
        !path.ends_with(fileName)) {
        entry.Path.reserve(folder.size() + 1 + fileName.size());
        entry.Path = folder;
        if (slash)
            entry.Path.append("/");
        entry.Path.append(fileName);
    }
    set(entry.Cart, cart);
    set(entry.Title, title);
    set(entry.Text, text);
    char runtimeText[7] = {runtime[0], runtime[1], ':', runtime[3], runtime[4], '.', runtime[6]};
    set(entry.Runtime, std::string_view(runtimeText, sizeof runtimeText));
    set(entry.Intro, intro);
    set(entry.Extro, extro);
    set(entry.Type, type);
    char day[12];
    set(entry.StartDate,
        std::string_view(day, std::to_chars(day, day + sizeof day, marks.startDay).ptr - day));
    set(entry.KillDate,
        std::string_view(day, std::to_chars(day, day + sizeof day, marks.killDay).ptr - day));
    set(entry.Flag, flag);
}

bool entryFromCodedName(std::string_view folder, std::string_view fileName, DirectoryInfo& entry) {
    const std::optional<CodedNameMarks> marks = codedNameMarks(fileName);
    if (!marks)
        return false;
    entryFromCodedName(folder, fileName, *marks, entry);
    return true;
}

bool isLibraryAudioExtension(const fs::path& path) {
    const std::string ext = upperExtension(path);
    return ext == ".WAV" || ext == ".MP2" || ext == ".MP3";
}

AudioFileNaming::AudioFileNaming(const Directory& directory, AutoCartNumberTable& numbers,
                                 UsedCartNumbers& usedCartNumbers, DeletedFilesMover& mover,
                                 AudioFileProbe& inspector, const platform::Clock& clock,
                                 links::EventLog& log)
    : directory_(directory), numbers_(numbers), usedCartNumbers_(usedCartNumbers), clock_(clock),
      mover_(mover), ownProbe_(inspector), log_(log) {}

struct AudioFileNaming::NameAndTags {
    std::string fileName;
    std::string extension;             // as written
    std::array<std::string, 12> piece; // piece[1..11]
    bool formatted = false;            // a coded name: its pieces say everything
    std::string tagTitle, tagArtist;   // cleaned for a file name
};

struct AudioFileNaming::CodedFields {
    std::string cart, title, text, intro, extro, type;
    // As the name or a tag wrote them ("_" read as "/") when they are dates, else the defaults.
    std::string startDate, killDate;
    std::string flag;
    std::string runtimeName; // "MM_SS_T", for the name
    std::string runtime;     // "MM:SS.T", for the entry
};

DirectoryInfo AudioFileNaming::ProcessAudioFileForDirectory(const fs::path& path) {
    // Only WAV and MPEG audio belongs in the library.
    if (!isLibraryAudioExtension(path)) {
        moveToDeletedFiles(path, "Bad ext2= " + upperExtension(path) + ": ");
        DirectoryInfo entry;
        entry.Path = path.string();
        return entry;
    }

    NameAndTags name = readName(path);
    if (!name.formatted)
        readTags(path, name, *probe_);
    const std::optional<std::string> cart = assignCartNumber(name);
    if (!cart)
        return DirectoryInfo{};
    CodedFields fields = fieldsFromName(name, *cart);
    // Audio that cannot be measured is no audio the station can play.
    if (!takeRuntime(path, fields)) {
        moveToDeletedFiles(path, "Bad file: ");
        return DirectoryInfo{};
    }
    applyLengthRules(fields, name);
    cleanForFileName(fields);

    // The entry, and the file renamed to its coded name so the next scan reads everything from
    // the name.
    DirectoryInfo entry = entryOf(path, fields);
    entry.Path = renameToCodedName(path, codedNameOf(fields, name), fields.cart).string();
    return entry;
}

AudioFileNaming::NameAndTags AudioFileNaming::readName(const fs::path& path) {
    NameAndTags name;
    name.fileName = path.filename().string();
    name.extension = path.extension().string();
    const std::string stem = name.fileName.substr(0, name.fileName.size() - name.extension.size());
    std::size_t start = 0;
    for (std::size_t n = 1; n <= 11; ++n) {
        const std::size_t plus = stem.find('+', start);
        name.piece[n] = platform::trim(std::string_view(stem).substr(
            start, plus == std::string::npos ? std::string::npos : plus - start));
        if (plus == std::string::npos)
            break;
        start = plus + 1;
    }
    name.formatted = common::IsFormattedName(stem);
    return name;
}

void AudioFileNaming::readAhead(const fs::path& path, AudioFileProbe& probe) {
    if (!isLibraryAudioExtension(path))
        return;
    NameAndTags name = readName(path);
    if (!name.formatted)
        readTags(path, name, probe);
    if (fieldsFromName(name, name.piece[1]).runtimeName == "00_00_0")
        probe.lengthMs(path);
}

void AudioFileNaming::readTags(const fs::path& path, NameAndTags& name, AudioFileProbe& probe) {
    // Tag texts become parts of a file name, so they are cleaned of what may not stand in one
    // (and of the field separator).
    auto clean = [](const std::string& s) {
        return platform::trim(common::CleanTagTextForFileName(platform::trim(s)));
    };
    if (const auto id3 = probe.id3v1(path)) {
        name.tagTitle = clean(id3->title);
        name.tagArtist = clean(id3->artist);
    }
    // An ID3 title ends the search; else the other systems' tags are read in turn and the
    // last one found wins.
    if (!name.tagTitle.empty())
        return;
    if (const auto b = probe.bsi(path)) {
        name.tagTitle = clean(b->title);
        name.tagArtist = clean(b->artist);
        name.piece[4] = platform::trim(b->intro);
        name.piece[5] = platform::trim(b->extro);
        name.piece[7] = platform::trim(b->startDate);
        name.piece[8] = platform::trim(b->killDate);
    }
    if (const auto c = probe.cartChunk(path)) {
        name.tagTitle = clean(c->title);
        name.tagArtist = clean(c->artist);
        if (c->category == "MUS")
            name.piece[6] = "M";
        name.piece[7] = platform::trim(c->startDate);
        name.piece[8] = platform::trim(c->endDate);
    }
    if (const auto v = probe.audioVault(path)) {
        name.tagTitle = clean(v->title);
        name.tagArtist = clean(v->artist);
    }
}

std::optional<std::string> AudioFileNaming::assignCartNumber(const NameAndTags& name) {
    const std::string& cart = name.piece[1];
    if (!cart.empty() && platform::utf8Length(cart) <= 8)
        return cart;
    const auto number = numbers_.Get90000CartNo(directory_, loadState_->directoryLoadRunning());
    if (!number)
        log_.UpdateEventLog("F", "", "No cart number: " + name.fileName, "",
                            "No automatic cart number from 90000 to 99999 is free; the "
                            "file was left out of the directory: " +
                                name.fileName);
    return number;
}

AudioFileNaming::CodedFields AudioFileNaming::fieldsFromName(const NameAndTags& name,
                                                             std::string cart) {
    const auto& piece = name.piece;
    CodedFields f;
    f.cart = std::move(cart);

    // A one-character title, text or intro piece is a type letter standing in the wrong place.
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
    f.title = textField(piece[2], 26, name.tagTitle, "title");
    f.text = textField(piece[3], 35, name.tagArtist, "text");
    f.intro = "00.0";
    if (!piece[4].empty()) {
        if (platform::utf8Length(piece[4]) == 1)
            typeCandidate = piece[4];
        f.intro = checkedIntroExtro(piece[4]);
    }
    f.extro = piece[5].empty() ? "00.0" : checkedIntroExtro(piece[5]);
    f.type = piece[6];
    if (f.type.empty())
        f.type = typeCandidate.empty() ? "X" : typeCandidate;
    else
        f.type = platform::cutChars(f.type, 1);

    f.startDate = checkedDate(piece[7], common::kDefaultStartDate);
    f.killDate = checkedDate(piece[8], common::kDefaultKillDate);
    f.flag = piece[9].empty() ? "0" : piece[9];
    f.runtimeName = piece[10].empty() ? "00_00_0" : normalisedRuntime(piece[10]);
    return f;
}

bool AudioFileNaming::takeRuntime(const fs::path& path, CodedFields& fields) {
    // Measured only when the name does not carry a runtime.
    if (fields.runtimeName == "00_00_0") {
        const auto measured =
            common::MeasureRuntime(path, [this](const fs::path& p) { return probe_->lengthMs(p); });
        if (!measured)
            return false;
        fields.runtimeName = *measured;
        fields.runtimeName[2] = '_';
        fields.runtimeName[5] = '_';
    }
    fields.runtime = fields.runtimeName;
    fields.runtime[2] = ':';
    fields.runtime[5] = '.';
    return true;
}

void AudioFileNaming::applyLengthRules(CodedFields& fields, const NameAndTags& name) {
    const std::int32_t tenths = common::RunTimeToTenthsLenient("00:" + fields.runtime);
    // Spots run exactly 30 or 60 seconds on air when they are within a second or two.
    if (fields.type == "S") {
        fields.intro = "00.0";
        fields.extro = "00.0";
        if (tenths >= 289 && tenths <= 311)
            fields.runtime = "00:30.0";
        if (tenths >= 577 && tenths <= 623)
            fields.runtime = "01:00.0";
        const std::string& r = fields.runtime;
        fields.runtimeName = r.substr(0, 2) + "_" + r.substr(3, 2) + "_" + r.substr(6);
    }
    // Long untyped audio with a tag title is music.
    if (fields.type == "X" && !name.tagTitle.empty() && tenths > 1200)
        fields.type = "M";
}

void AudioFileNaming::moveToDeletedFiles(const fs::path& path, std::string reason) {
    mover_.moveReasonText = std::move(reason);
    mover_.MoveFileToDeletedFolder(path);
}

void AudioFileNaming::cleanForFileName(CodedFields& fields) {
    for (std::string* v : {&fields.cart, &fields.title, &fields.text, &fields.intro, &fields.extro,
                           &fields.type, &fields.flag})
        *v = common::CleanTagTextForFileName(platform::trim(*v));
}

DirectoryInfo AudioFileNaming::entryOf(const fs::path& path, const CodedFields& fields) {
    DirectoryInfo entry;
    entry.Path = path.string();
    entry.Cart = fields.cart;
    entry.Title = fields.title;
    entry.Text = fields.text;
    entry.Intro = fields.intro;
    entry.Extro = fields.extro;
    entry.Type = fields.type;
    entry.StartDate = std::to_string(*common::DayNumberFromDate(fields.startDate));
    entry.KillDate = std::to_string(*common::DayNumberFromDate(fields.killDate));
    entry.Flag = fields.flag;
    entry.Runtime = fields.runtime;
    return entry;
}

std::string AudioFileNaming::codedNameOf(const CodedFields& f, const NameAndTags& name) {
    return common::RemoveIllegalFileChars(f.cart + "+" + f.title + "+" + f.text + "+" + f.intro +
                                          "+" + f.extro + "+" + f.type + "+" + f.startDate + "+" +
                                          f.killDate + "+" + f.flag + "+" + f.runtimeName) +
           "+" + name.extension;
}

fs::path AudioFileNaming::renameToCodedName(const fs::path& path, const std::string& codedName,
                                            const std::string& cart) {
    const std::string fileName = path.filename().string();
    if (codedName == fileName)
        return path;
    platform::clearReadOnly(path);
    const fs::path newPath = path.parent_path() / codedName;
    std::string error;
    if (platform::isSafeFileName(codedName) && platform::renameNoReplace(path, newPath, &error))
        return newPath;
    // The next scan tries again.
    log_.UpdateEventLog("F", cart, "Could not rename: " + fileName, "",
                        "Cart number: " + cart + " keeps its file name; " + codedName +
                            " could not be given to it");
    return path;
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
    const bool hasId3v1 = probe_->hasId3v1Tag(path);
    common::VelmoraAudioRecord record = probe_->rawFileRecord(path);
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
    if (const auto ms = probe_->lengthMs(path); ms && *ms >= 0) {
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
