/*
 * Finds a "cart" chunk in the head of a WAV file, cuts it into a record and turns that record into
 * text lines or library dates. Two searches share cutFields: one takes the first "cart" it meets
 * and reorders the dates, the other looks for "cart" directly behind a known chunk and leaves the
 * dates alone. The file and buffer functions at the end just supply the head bytes to one of them.
 * The date conversion stands apart and takes a chunk date as text, in either order.
 */
#include "common/CartChunk.h"

#include "platform/Text.h"

#include <array>
#include <cstdio>

namespace common {
namespace {

// Limits where a search may match, not how far the data may reach: a chunk found below this offset
// is read up to the end of the head.
constexpr std::size_t kSearchPositions = 5000;
constexpr std::size_t kWalkTagTextMax = 1000;

std::string field(ByteView data, std::size_t offset, std::size_t length, bool multiLine = false) {
    return tagText(sliceClipped(data, offset, length), multiLine);
}

// The fields lie back to back, each offset being the one before plus its length (748 + 276 = 1024,
// 1024 + 1024 = 2048). All fields are assigned, so nothing of an earlier chunk survives, and a
// short chunk leaves its later fields empty.
void cutFields(ByteView data, cartchunkrecord& r, std::size_t tagTextMax) {
    r.Version = field(data, 0, 4);
    r.Title = field(data, 4, 64);
    r.Artist = field(data, 68, 64);
    r.CutID = field(data, 132, 64);
    r.ClientID = field(data, 196, 64);
    r.Category = field(data, 260, 64);
    r.Classification = field(data, 324, 64);
    r.OutCue = field(data, 388, 64);
    r.StartDate = field(data, 452, 10);
    r.StartTime = field(data, 462, 8);
    r.EndDate = field(data, 470, 10);
    r.EndTime = field(data, 480, 8);
    r.ProducerAppID = field(data, 488, 64);
    r.ProducerAppVersion = field(data, 552, 64);
    r.UserDef = field(data, 616, 64);
    r.LevelReference = field(data, 680, 4);
    r.PostTimer = field(data, 684, 64);
    r.Reserved = field(data, 748, 276);
    r.URL = field(data, 1024, 1024);
    // The tag text has no fixed length: data.size() is more than can remain after offset 2048, so
    // the clipped slice runs to the end of the chunk data.
    r.TagText = platform::cutChars(field(data, 2048, data.size(), true), tagTextMax);
}

// Characters 6 to 10, "/", characters 1 to 4 (1-based, clipped to the text).
std::string monthDayYear(std::string_view date) {
    // "2004/05/12" gives the tail "05/12" and the result "05/12/2004". The size check matters
    // because substr throws when its start lies past the end of the text.
    const std::string_view tail = date.size() > 5 ? date.substr(5, 5) : std::string_view();
    return std::string(tail) + "/" + std::string(date.substr(0, 4));
}

// The chunk data that starts at `dataAt` with the length at `dataAt - 4`, cut to the view.
ByteView chunkData(ByteView head, std::size_t lengthAt) {
    const auto length = le32At(head, lengthAt);
    // With no length to read, the view is empty and cutFields makes every field blank.
    if (!length)
        return {};
    return sliceClipped(head, lengthAt + 4, *length);
}

// One to four figures and nothing else, which also keeps std::stoi in isShortDate from throwing on
// an empty, non-numeric or oversized part.
bool digits(std::string_view s) {
    if (s.empty() || s.size() > 4)
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool isShortDate(std::string_view text, ShortDateOrder order) {
    std::array<std::string_view, 3> part;
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t slash = text.find('/', start);
        // The first two parts must end at a slash and the third must not, so exactly two slashes
        // pass.
        if ((i < 2) == (slash == std::string_view::npos))
            return false;
        part[i] = text.substr(start, i < 2 ? slash - start : std::string_view::npos);
        // On the last pass `slash` is npos and this wraps to 0, which does no harm because `start`
        // is not used again.
        start = slash + 1;
    }
    for (const auto& p : part)
        if (!digits(p))
            return false;
    const auto num = [](std::string_view s) { return std::stoi(std::string(s)); };
    int d = 0, m = 0, y = 0;
    switch (order) {
    case ShortDateOrder::MonthDayYear:
        m = num(part[0]), d = num(part[1]), y = num(part[2]);
        break;
    case ShortDateOrder::DayMonthYear:
        d = num(part[0]), m = num(part[1]), y = num(part[2]);
        break;
    case ShortDateOrder::YearMonthDay:
        y = num(part[0]), m = num(part[1]), d = num(part[2]);
        break;
    }
    // This is what tells the orders apart: read as month/day/year, "2004/05/12" has month 2004 and
    // is refused.
    if (y < 1 || m < 1 || m > 12 || d < 1)
        return false;
    static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The table gives February 29 days and this lowers it to 28 outside leap years: 02/29/2004
    // passes, 02/29/2003 does not.
    return d <= (m == 2 && !leap ? 28 : kDays[m - 1]);
}

std::string slashesToUnderscores(std::string s) {
    for (char& c : s)
        if (c == '/')
            c = '_';
    return s;
}

std::string chunkDateToVelmora(std::string_view date, ShortDateOrder order) {
    // The date test must come first, or "05/12/2004", already in month/day/year order, would be
    // cut apart by the reordering below. Under YearMonthDay "2004/05/12" is itself a date and so
    // becomes "2004_05_12", without reordering.
    if (isShortDate(date, order))
        return slashesToUnderscores(std::string(date));
    const std::string_view rest = date.size() > 5 ? date.substr(5) : std::string_view();
    return slashesToUnderscores(std::string(rest) + "/" + std::string(date.substr(0, 4)));
}

} // namespace

bool readCartChunkByReference(ByteView head, cartchunkrecord& out) {
    head = sliceClipped(head, 0, kTagBufferSize);
    // Cleared ahead of the "RIFF" check, since an empty title is the sign for no chunk. The other
    // fields keep their old values when nothing is found.
    out.Title.clear();
    if (!matchAt(head, 0, "RIFF"))
        return false;
    for (std::size_t p = 0; p < kSearchPositions; ++p) {
        if (p >= head.size() || head[p] != 'c' || !matchAt(head, p, "cart"))
            continue;
        // p + 4 is where the chunk's length stands, right after the identifier; npos leaves the
        // tag text uncut.
        cutFields(chunkData(head, p + 4), out, std::string::npos);
        // Must follow cutFields, which stores the dates as they stand in the chunk. The result has
        // at most 5 + 1 + 4 characters and so fits the ten of the field.
        out.StartDate = monthDayYear(out.StartDate.str());
        out.EndDate = monthDayYear(out.EndDate.str());
        return true;
    }
    return false;
}

// `out` is not cleared here, so it keeps what the caller put in when nothing matches. The scan
// does not stop at a match: a later chunk overwrites the record, while `list` collects the lines
// of each one.
void readCartChunkByWalk(ByteView head, cartchunkrecord& out, std::vector<std::string>* list) {
    head = sliceClipped(head, 0, kTagBufferSize);
    static constexpr std::array<std::string_view, 7> kChunks = {"RIFF", "fmt ", "fact", "mext",
                                                                "bext", "data", "cart"};
    for (std::size_t p = 0; p < kSearchPositions; ++p) {
        // Most bytes start no chunk identifier: the first letter decides cheaply.
        const unsigned char first = p < head.size() ? head[p] : 0;
        if (first != 'R' && first != 'f' && first != 'm' && first != 'b' && first != 'd' &&
            first != 'c')
            continue;
        bool known = false;
        for (const auto id : kChunks)
            known = known || matchAt(head, p, id);
        if (!known)
            continue;
        const auto length = le32At(head, p + 4);
        if (!length)
            continue;
        // The following chunk starts after the 8 header bytes and the data: "fmt " at 12 with
        // length 16 leads to 12 + 8 + 16 = 36. The sum is made in 64 bits so that a length near 4
        // GiB cannot wrap to a small offset.
        const std::uint64_t next = std::uint64_t(p) + 8 + *length;
        // The bounds test comes before the cast, so the narrowing to size_t sees only offsets
        // inside the head.
        if (next + 4 > head.size() || !matchAt(head, static_cast<std::size_t>(next), "cart"))
            continue;
        cutFields(chunkData(head, static_cast<std::size_t>(next) + 4), out, kWalkTagTextMax);
        if (list) {
            // An empty line sets this chunk apart from whatever the list already holds, the
            // caller's own lines included.
            if (!list->empty())
                list->emplace_back();
            for (auto& line : cartChunkLines(out, true))
                list->push_back(std::move(line));
        }
    }
}

std::vector<std::string> cartChunkLines(const cartchunkrecord& r, bool walkLabel) {
    const std::array<std::pair<const char*, std::string>, 20> rows = {{
        {"Version: ", r.Version},
        {"Title: ", r.Title},
        {"Artist: ", r.Artist},
        {"CutID: ", r.CutID},
        {"ClientID: ", r.ClientID},
        {"Category: ", r.Category},
        {"Classifctn: ", r.Classification},
        {"Outcue: ", r.OutCue},
        {"Startdate: ", r.StartDate},
        {"Starttime: ", r.StartTime},
        {"Enddate: ", r.EndDate},
        {"Endtime: ", r.EndTime},
        {"ProducerID: ", r.ProducerAppID},
        {"Producerver: ", r.ProducerAppVersion},
        {"Userdef: ", r.UserDef},
        {walkLabel ? "dwlevelref: " : "Dwlevelref: ", r.LevelReference},
        {"Posttimer: ", r.PostTimer},
        {"Reserved: ", r.Reserved},
        {"Url: ", r.URL},
        {"Tagtext: ", r.TagText},
    }};
    std::vector<std::string> lines{"CART CHUNK DATA"};
    for (const auto& [label, value] : rows) {
        char head[32];
        // The buffer holds just the padded label, at most 14 characters. The value is appended
        // outside it, so a long URL or tag text is not cut.
        std::snprintf(head, sizeof head, "%-14s", label);
        lines.push_back(head + value);
    }
    return lines;
}

std::string cartChunkMessage(const cartchunkrecord& r) {
    std::string message;
    for (const auto& line : cartChunkLines(r, false))
        message += line + "\n\r";
    return message;
}

std::string GetVelmoraStartDatefromChunkDate(std::string_view date, ShortDateOrder order) {
    return chunkDateToVelmora(date, order);
}

std::string GetVelmoraStopDatefromChunkDate(std::string_view date, ShortDateOrder order) {
    return chunkDateToVelmora(date, order);
}

bool GetCartChunkByReference(const std::filesystem::path& file, cartchunkrecord& out) {
    // Cleared before the read, so a file that cannot be read looks the same as one without a
    // chunk.
    out.Title.clear();
    const auto head = readFileWindow(platform::trim(file.string()), 0, kTagBufferSize);
    if (!head)
        return false;
    return readCartChunkByReference(bytesOf(*head), out);
}

bool GetCartChunkByReference(const HeadAndTail& buffers, cartchunkrecord& out) {
    return readCartChunkByReference(buffers.headView(), out);
}

void GetCartChunk(const std::filesystem::path& file, std::vector<std::string>* list,
                  cartchunkrecord& out) {
    const auto head = readFileWindow(platform::trim(file.string()), 0, kTagBufferSize);
    // On a failed read both `out` and `list` stay untouched and nothing is returned to tell of it,
    // so the caller should pass in a record whose title is empty.
    if (head)
        readCartChunkByWalk(bytesOf(*head), out, list);
}

void GetCartChunk(const HeadAndTail& buffers, std::vector<std::string>* list,
                  cartchunkrecord& out) {
    readCartChunkByWalk(buffers.headView(), out, list);
}

} // namespace common
