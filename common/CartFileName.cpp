/*
 * Turns a "+"-separated audio file name into a DirectoryInfo and back, with date, text and lookup
 * helpers around that format. GetFilenameData splits the name and settles each field with its
 * fallback, keeping dates as day numbers in text form; it turns to MeasureRuntime when the name's
 * runtime is unusable or zero. ParseFilename and DirinfoToFilename start from such an entry and
 * turn the day numbers back into dates through DateFromDayNumber. The functions share no mutable
 * state.
 */
#include "common/CartFileName.h"

#include "common/TimeText.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <chrono>
#include <cstdio>

namespace common {

namespace fs = std::filesystem;

namespace {

// Day 0 of the count, so 1 January 1900 is day 2. The default day numbers in the header rest on
// the same origin and must move with it.
constexpr std::chrono::sys_days kDayZero{std::chrono::year{1899} / 12 / 30};

bool isFigure(std::string_view c) {
    return c.size() == 1 && c[0] >= '0' && c[0] <= '9';
}
bool isFigure(char c) {
    return c >= '0' && c <= '9';
}

// The characters (code points) of UTF-8 text; a stray byte counts as one character.
std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t n = 1;
        // UTF-8 continuation bytes have the form 10xxxxxx and are joined to the byte before them.
        // Starting n at 1 moves the loop on even when the first byte is itself a continuation
        // byte.
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
            ++n;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

std::string dropLastChars(std::string_view text, std::size_t count) {
    // The lengths are compared first because len - count is unsigned and would wrap for a shorter
    // text.
    const std::size_t len = platform::utf8Length(text);
    return len <= count ? std::string() : platform::cutChars(text, len - count);
}

// Splits at every "+", keeping at most the first eleven pieces (what follows an eleventh
// "+" is not part of the format).
std::vector<std::string> splitPieces(std::string_view name, bool* endingPieceKept) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t plus = name.find('+', start);
        if (plus == std::string_view::npos) {
            // The rest after the last "+" is always added, so even an empty name gives one piece
            // and pieces.size() - 1 in GetFilenameData cannot wrap.
            pieces.emplace_back(name.substr(start));
            break;
        }
        pieces.emplace_back(name.substr(start, plus - start));
        start = plus + 1;
    }
    *endingPieceKept = pieces.size() <= 11;
    if (pieces.size() > 11)
        pieces.resize(11);
    return pieces;
}

// The length limit also guards against overflow: callers pass at most 9, and 999999999 fits a
// 32-bit int. Signs and blanks are rejected like any other non-figure.
std::optional<int> parseDecimal(std::string_view text, std::size_t maxFigures) {
    if (text.empty() || text.size() > maxFigures)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (!isFigure(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Reads back the day numbers dateDay writes as text. A lone "-" leaves nothing to parse and gives
// nullopt.
std::optional<int> parseDayNumber(std::string_view text) {
    const std::string t = platform::trim(text);
    std::string_view v(t);
    const bool negative = !v.empty() && v[0] == '-';
    if (negative)
        v.remove_prefix(1);
    const auto n = parseDecimal(v, 9);
    if (!n)
        return std::nullopt;
    return negative ? -*n : *n;
}

// Piece of a name decoded into a text field: the default when empty; a piece longer than its
// field is trimmed and cut; the piece that ends the name loses the file's extension.
std::string textPiece(const std::string& piece, std::size_t width, std::string_view fallback,
                      bool endsName) {
    if (piece.empty())
        return std::string(fallback);
    std::string v = piece;
    if (platform::utf8Length(v) > width)
        v = platform::cutChars(platform::trim(v), width);
    if (endsName && v.find('.') != std::string::npos)
        v = dropLastChars(v, 4);
    return v;
}

// "ss.t": two figures, a separator that is no figure, a figure; what follows is not read.
std::string checkedIntroExtro(const std::string& trimmed) {
    // Counts characters, not bytes, so a multi-byte separator still fills one place. "05.2 s"
    // gives "05.2"; "5.2" is too short and gives "00.0".
    const auto c = characters(trimmed);
    if (c.size() >= 4 && isFigure(c[0]) && isFigure(c[1]) && !isFigure(c[2]) && isFigure(c[3]))
        return platform::cutChars(trimmed, 4);
    return "00.0";
}

// Names carry "_" in dates because "/" cannot stand in a file name: "01_15_2024" becomes
// "01/15/2024" and then "45306". An empty or unreadable date gives the fallback day.
std::string dateDay(const std::string& piece, int fallbackDay) {
    std::string t = platform::trim(piece);
    for (char& ch : t)
        if (ch == '_')
            ch = '/';
    const auto day = DayNumberFromDate(t);
    return std::to_string(day ? *day : fallbackDay);
}

} // namespace

// --- dates -------------------------------------------------------------------------------

std::optional<int> DayNumberFromDate(std::string_view monthDayYear) {
    const std::size_t a = monthDayYear.find('/');
    if (a == std::string_view::npos)
        return std::nullopt;
    const std::size_t b = monthDayYear.find('/', a + 1);
    if (b == std::string_view::npos)
        return std::nullopt;
    const auto month = parseDecimal(monthDayYear.substr(0, a), 2);
    const auto day = parseDecimal(monthDayYear.substr(a + 1, b - a - 1), 2);
    const std::string_view yearText = monthDayYear.substr(b + 1);
    if (yearText.size() != 4)
        return std::nullopt;
    const auto year = parseDecimal(yearText, 4);
    if (!month || !day || !year || *year < 1900)
        return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year{*year},
                                          std::chrono::month{static_cast<unsigned>(*month)},
                                          std::chrono::day{static_cast<unsigned>(*day)}};
    // Checks the day against month and leap year: 2/29/2024 passes, 2/29/2023 does not. It must
    // precede the conversion to sys_days, which would roll such a day over into March.
    if (!ymd.ok())
        return std::nullopt;
    return static_cast<int>((std::chrono::sys_days{ymd} - kDayZero).count());
}

std::optional<std::string> DateFromDayNumber(int dayNumber, char separator) {
    // 1 January of the year 1 and 31 December 9999.
    if (dayNumber < -693593 || dayNumber > 2958465)
        return std::nullopt;
    const std::chrono::year_month_day ymd{kDayZero + std::chrono::days{dayNumber}};
    const int year = static_cast<int>(ymd.year());
    // The range check above limits the year to four figures, so the text is ten characters long
    // and fits with its terminator.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02u%c%02u%c%04d", static_cast<unsigned>(ymd.month()),
                  separator, static_cast<unsigned>(ymd.day()), separator, year);
    return std::string(buf);
}

// --- name codec --------------------------------------------------------------------------

int PlusCount(std::string_view name) {
    int n = 0;
    for (char c : name)
        if (c == '+')
            ++n;
    return n;
}

bool IsFormattedName(std::string_view name) {
    return PlusCount(name) >= kFormattedPlusCount;
}

std::optional<std::string> MeasureRuntime(const fs::path& path, const AudioLengthReader& measure) {
    // Calling an empty std::function throws, so it is tested first.
    if (!measure)
        return std::nullopt;
    const auto ms = measure(path);
    if (!ms || *ms < 0)
        return std::nullopt;
    // Rounds down to whole tenths: 205470 ms gives 2054, or "03:25.4". The cap is applied while
    // the value is still 64 bits wide, so the cast below cannot overflow.
    std::int64_t tenths = *ms / 100;
    if (tenths > kMaxRuntimeTenths)
        tenths = kMaxRuntimeTenths;
    // Cuts the hours and their colon from "hh:mm:ss.t"; the cap keeps them at zero.
    return TenthsToRunTime(static_cast<std::int32_t>(tenths)).substr(3, 7);
}

// Pieces are numbered from 1. Piece 9, the flag, and piece 11, the extension, are not read. The
// type has three sources, and the last that applies wins: piece 6, a one-character text, then a
// one-character intro that is no figure.
DirectoryInfo GetFilenameData(const fs::path& path, const AudioLengthReader& measure) {
    DirectoryInfo entry;
    bool endingPieceKept = false;
    const std::vector<std::string> pieces = splitPieces(path.filename().string(), &endingPieceKept);
    // When pieces were cut away, last lies one past the list, so endsName matches no piece and no
    // field loses a supposed extension.
    const std::size_t last = endingPieceKept ? pieces.size() - 1 : pieces.size();
    auto piece = [&](std::size_t n) -> std::string {
        return n - 1 < pieces.size() ? pieces[n - 1] : std::string();
    };
    // Only the piece that ends the name carries the file's extension: a title such as
    // "Dr. Dre" inside a coded name keeps its point.
    auto endsName = [&](std::size_t n) { return n - 1 == last; };

    std::string cart = piece(1);
    // A name without "+" is all cart piece. The extension goes before the width is measured;
    // otherwise "12345.wav", nine characters long, would be cut to "12345.wa" instead of giving
    // "12345".
    if (endsName(1) && cart.find('.') != std::string::npos)
        cart = dropLastChars(cart, 4);
    if (platform::utf8Length(cart) > 8)
        cart = platform::cutChars(platform::trim(cart), 8);

    const std::string title = textPiece(piece(2), 26, "title", endsName(2));
    const std::string text = textPiece(piece(3), 35, "text", endsName(3));

    std::string type = piece(6);
    if (type.empty())
        type = "X";
    else if (platform::utf8Length(type) > 1)
        type = platform::cutChars(platform::trim(type), 1);
    // A one-character text replaces the type from piece 6 and still stays in the text field.
    if (platform::utf8Length(text) == 1)
        type = text;

    std::string intro = platform::trim(piece(4));
    if (intro.empty()) {
        intro = "00.0";
    } else {
        // A lone "M" as intro sets the type. This must run before the next step, where
        // checkedIntroExtro turns that intro into "00.0".
        if (platform::utf8Length(intro) == 1 && !isFigure(intro[0]))
            type = intro;
        intro = checkedIntroExtro(intro);
    }
    std::string extro = platform::trim(piece(5));
    extro = extro.empty() ? "00.0" : checkedIntroExtro(extro);

    const std::string startDay = dateDay(piece(7), kDefaultStartDay);
    const std::string killDay = dateDay(piece(8), kDefaultKillDay);

    std::string runtime = platform::trim(piece(10));
    const auto rc = characters(runtime);
    // Positions 2 and 5 hold separators and are not checked. The loop below changes "_" there, so
    // "03_25_4" becomes "03:25.4", and drops whatever follows the seventh character.
    const bool runtimeValid = rc.size() >= 7 && isFigure(rc[0]) && isFigure(rc[1]) &&
                              isFigure(rc[3]) && isFigure(rc[4]) && isFigure(rc[6]);
    if (runtimeValid) {
        std::string fixed;
        for (std::size_t i = 0; i < 7; ++i) {
            if (i == 2 && rc[i] == "_")
                fixed += ':';
            else if (i == 5 && rc[i] == "_")
                fixed += '.';
            else
                fixed += rc[i];
        }
        runtime = fixed;
    }
    // Zero counts as unknown and is measured. The fallback is not zero, so a name later built with
    // it passes as valid and causes no new measurement.
    if (!runtimeValid || runtime == "00:00.0") {
        const auto measured = MeasureRuntime(path, measure);
        runtime = measured ? *measured : std::string(kUnmeasuredRuntime);
    }

    entry.Path = path.string();
    entry.Cart = cart;
    entry.Title = title;
    entry.Text = text;
    entry.Intro = intro;
    entry.Extro = extro;
    entry.Type = type;
    entry.StartDate = startDay;
    entry.KillDate = killDay;
    entry.Runtime = runtime;
    return entry;
}

// The flag is a constant, not piece 9 of the name, and the extension comes from the path rather
// than from the pieces.
filenamedatarecord ParseFilename(const fs::path& path, const AudioLengthReader& measure) {
    const DirectoryInfo entry = GetFilenameData(path, measure);
    filenamedatarecord r;
    r.cart = entry.Cart.str();
    r.title = entry.Title.str();
    r.text = entry.Text.str();
    r.intro = entry.Intro.str();
    r.extro = entry.Extro.str();
    r.type = entry.Type.str();
    r.runtime = entry.Runtime.str();
    const auto start = parseDayNumber(entry.StartDate.str());
    const auto kill = parseDayNumber(entry.KillDate.str());
    r.startDate = start ? DateFromDayNumber(*start).value_or("") : "";
    r.killDate = kill ? DateFromDayNumber(*kill).value_or("") : "";
    r.flag = "0";
    r.extension = path.extension().string();
    return r;
}

// Writes ten "+", which make eleven pieces with the extension alone in the last, so decoding
// strips nothing from the text fields. A "+" inside a field would shift every piece after it and
// has to be replaced beforehand.
std::string DirinfoToFilename(const DirectoryInfo& entry) {
    const auto startDay = parseDayNumber(entry.StartDate.str());
    const auto killDay = parseDayNumber(entry.KillDate.str());
    if (!startDay || !killDay)
        return {};
    const auto start = DateFromDayNumber(*startDay);
    const auto kill = DateFromDayNumber(*killDay);
    if (!start || !kill)
        return {};

    const auto rt = characters(entry.Runtime.str());
    auto rtChars = [&](std::size_t from, std::size_t count) {
        std::string s;
        for (std::size_t i = from; i < from + count && i < rt.size(); ++i)
            s += rt[i];
        return s;
    };

    std::string name;
    name += platform::cutChars(entry.Cart.str(), 8) + "+";
    name += platform::cutChars(entry.Title.str(), 26) + "+";
    name += platform::cutChars(entry.Text.str(), 35) + "+";
    name += platform::cutChars(entry.Intro.str(), 4) + "+";
    name += platform::cutChars(entry.Extro.str(), 4) + "+";
    name += platform::cutChars(entry.Type.str(), 1) + "+";
    name += *start + "+" + *kill + "+0+";
    // Leaves out positions 2 and 5, since ":" may not stand in a file name: "03:25.4" becomes
    // "03_25_4". A short runtime gives fewer figures but keeps both underscores.
    name += rtChars(0, 2) + "_" + rtChars(3, 2) + "_" + rtChars(6, 1) + "+";
    name += fs::path(entry.Path.str()).extension().string();
    return name;
}

// --- text helpers ------------------------------------------------------------------------

std::string GetTextFromFilename(std::string_view name) {
    // Cuts from the raw name, so neither the width limit nor the "text" fallback of
    // GetFilenameData applies.
    const std::size_t first = name.find('+');
    if (first == std::string_view::npos)
        return {};
    const std::size_t second = name.find('+', first + 1);
    if (second == std::string_view::npos)
        return {};
    const std::size_t third = name.find('+', second + 1);
    return std::string(name.substr(
        second + 1, third == std::string_view::npos ? std::string_view::npos : third - second - 1));
}

std::string GetMusicCategoriesFromText(std::string_view text) {
    const std::size_t open = text.find('[');
    if (open == std::string_view::npos)
        return {};
    const std::size_t close = text.find(']', open + 1);
    return std::string(text.substr(
        open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1));
}

std::string GetTextWithoutMusicCategories(std::string_view text) {
    // Without "[", find gives npos and substr returns the whole text.
    return std::string(text.substr(0, text.find('[')));
}

std::string RemoveIllegalFileChars(std::string_view text, char replacement) {
    std::string out(text);
    for (char& c : out)
        if (kIllegalFileChars.find(c) != std::string_view::npos)
            c = replacement;
    return out;
}

bool ContainsIllegalFileChars(std::string_view text) {
    return text.find_first_of(kIllegalFileChars) != std::string_view::npos;
}

std::string CleanTagTextForFileName(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // As signed chars, the bytes of non-ASCII UTF-8 letters would be negative and count as
        // below 0x20; the cast keeps them from becoming "_".
        const auto b = static_cast<unsigned char>(c);
        if (kIllegalFileChars.find(c) != std::string_view::npos || c == '+' || b < 0x20 ||
            b == 0x7F)
            c = '_';
    }
    return out;
}

std::string GetCartNo(std::string_view fileName) {
    const std::size_t plus = fileName.find('+');
    if (plus == std::string_view::npos)
        return {};
    const std::string_view part = fileName.substr(0, plus);
    // Measured before trimming, so outer blanks count towards the eight characters.
    if (platform::utf8Length(part) > 8)
        return {};
    return platform::toUpperAscii(platform::trim(part));
}

fs::path GetFilePathByCartno(const fs::path& libraryFolder,
                             const std::vector<std::string>& fileNames,
                             std::string_view cartNumber) {
    const std::string wanted = platform::trim(cartNumber);
    if (wanted.empty())
        return {};
    for (const std::string& name : fileNames) {
        // Without "+", find gives npos and the whole name is compared, extension included.
        const std::string_view part = std::string_view(name).substr(0, name.find('+'));
        if (platform::utf8Length(part) > 8)
            continue;
        // Case matters here, whereas GetCartNo returns upper case: "AB12" does not match a name
        // starting with "ab12+".
        if (platform::trim(part) == wanted)
            return libraryFolder / name;
    }
    return {};
}

// Each position has a fixed weight in tenths: "00:03:25.4" gives 3*600 + 2*100 + 5*10 + 4 = 2054.
// The hours must be present, as "03:25.4" would count as 3 hours, 25 minutes and 40 seconds.
std::int32_t RunTimeToTenthsLenient(std::string_view text) {
    static constexpr std::size_t kPositions[7] = {0, 1, 3, 4, 6, 7, 9};
    static constexpr std::int32_t kWeights[7] = {360000, 36000, 6000, 600, 100, 10, 1};
    std::int32_t total = 0;
    for (int i = 0; i < 7; ++i) {
        const std::size_t pos = kPositions[i];
        if (pos < text.size() && isFigure(text[pos]))
            total += kWeights[i] * (text[pos] - '0');
    }
    return total;
}

// --- the file-name test panel -----------------------------------------------------------

std::string TestConvert(std::string_view boxText) {
    // GetFilenameData takes path.filename(), so only what follows the last path separator is
    // decoded.
    return DirinfoToFilename(GetFilenameData(fs::path(std::string(boxText)), AudioLengthReader{}));
}

std::optional<std::filesystem::path> taggedTextFile(const std::filesystem::path& dataRoot,
                                                    std::string_view cart) {
    const std::string name = platform::trim(cart);
    // Tested before joining, because operator/ discards the left side when the right one is an
    // absolute path.
    if (!platform::isSafeFileName(name))
        return std::nullopt;
    return dataRoot / "KestraneTagText" / (name + ".rtf");
}

} // namespace common
