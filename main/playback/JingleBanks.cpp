/*
 * Turns the jingle banks into fixed-column text and back. Loading runs from `read` through
 * `lineIsDamaged` to `fill`, which cuts each line into a slot with `slotOfLine`; saving runs from
 * `write` through `fileText` to `lineOfSlot`. A slot's place in the file is its line's position
 * alone, so both directions must walk the banks in the same order. Widths count characters, not
 * bytes, until `write` converts the text.
 */
#include "main/playback/JingleBanks.h"

#include "platform/Files.h"
#include "platform/Text.h"

#include <stdexcept>

namespace kestrane::playback {

namespace {

// Characters [from, from + count) of UTF-8 text, as many as there are.
std::string charSlice(std::string_view text, std::size_t from, std::size_t count) {
    // The byte length of the first `from` characters is where the slice starts. In "éab" with
    // `from` 1 the head is 2 bytes long, so the slice starts at "a".
    const std::string head = platform::cutChars(text, from);
    return platform::cutChars(text.substr(head.size()), count);
}

} // namespace

std::string JingleSlot::trimmedCart() const {
    return platform::trim(cart);
}

JingleSlot& JingleBanks::slot(int bank, int row) {
    if (bank < 1 || bank > kBanks || row < 1 || row > kSlots)
        throw std::out_of_range("jingle slot " + std::to_string(bank) + "/" + std::to_string(row));
    return banks_[static_cast<std::size_t>(bank - 1)][static_cast<std::size_t>(row - 1)];
}

const JingleSlot& JingleBanks::slot(int bank, int row) const {
    return const_cast<JingleBanks*>(this)->slot(bank, row);
}

void JingleBanks::save(int bank, int row, const JingleSlot& values) {
    // A bad bank or row throws here, before any field has changed.
    JingleSlot& s = slot(bank, row);
    s.cart = platform::cutChars(values.cart, kCartWidth);
    s.title = platform::cutChars(values.title, kTitleWidth);
    s.runtime = platform::cutChars(values.runtime, kRuntimeWidth);
    s.text = platform::cutChars(values.text, kTextWidth);
}

JingleSlot JingleBanks::slotOfLine(std::string_view line) {
    JingleSlot s;
    s.cart = charSlice(line, 0, kCartWidth);
    // The fields start at characters 0, 8, 34 and 41. Blanks are kept, so a line of 76 blanks
    // gives a slot for which `empty()` is false.
    s.title = charSlice(line, kCartWidth, kTitleWidth);
    s.runtime = charSlice(line, kCartWidth + kTitleWidth, kRuntimeWidth);
    s.text = charSlice(line, kCartWidth + kTitleWidth + kRuntimeWidth, kTextWidth);
    return s;
}

std::string JingleBanks::lineOfSlot(const JingleSlot& s) {
    // Each field held to one line and to the characters of Windows-1252, so the line is 76
    // bytes in the file.
    const auto field = [](const std::string& text, std::size_t width) {
        return platform::fitChars(platform::lineFieldText(text), width);
    };
    return field(s.cart, kCartWidth) + field(s.title, kTitleWidth) +
           field(s.runtime, kRuntimeWidth) + field(s.text, kTextWidth);
}

int JingleBanks::fill(const std::vector<std::string>& lines) {
    int filled = 0;
    for (const std::string& line : lines) {
        // Stops before `slot` would be asked for bank 11 and throw.
        if (filled >= kBanks * kSlots)
            break;
        // Line index 29 gives bank 1 row 30, index 30 gives bank 2 row 1.
        const int bank = filled / kSlots + 1;
        const int row = filled % kSlots + 1;
        slot(bank, row) = slotOfLine(line);
        ++filled;
    }
    return filled;
}

std::string JingleBanks::fileText() const {
    std::string out;
    out.reserve(static_cast<std::size_t>(kBanks * kSlots) * (kLineWidth + 2));
    for (const auto& bank : banks_)
        for (const auto& s : bank) {
            out += lineOfSlot(s);
            out += "\r\n";
        }
    return out;
}

bool JingleBanks::lineIsDamaged(std::string_view line) {
    for (const char c : line) {
        const auto u = static_cast<unsigned char>(c);
        // Tested unsigned: as a signed char, a byte from 0x80 up would be negative and every
        // accented letter would count as a control character.
        if (u < 0x20 || u == 0x7F)
            return true;
    }
    // "12:30.5" passes; a line that ends before this column gives an empty slice and passes too.
    for (const char c : charSlice(line, kCartWidth + kTitleWidth, kRuntimeWidth))
        if (c != ' ' && c != ':' && c != '.' && (c < '0' || c > '9'))
            return true;
    return false;
}

std::optional<int> JingleBanks::read(const std::filesystem::path& file, Damage* damage) {
    platform::clearReadOnly(file);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    auto lines = platform::readTextLines(file);
    if (!lines)
        return std::nullopt;
    Damage found;
    found.lines = static_cast<int>(lines->size());
    for (std::size_t i = 0; i < lines->size(); ++i)
        if (i >= static_cast<std::size_t>(kBanks * kSlots)) {
            ++found.unreadable;
        } else if (lineIsDamaged((*lines)[i])) {
            // The line is emptied, not removed, so that later lines keep their slots. With 302
            // lines and the fifth damaged, `unreadable` is 3, `kept` 299 and the result 300.
            ++found.unreadable;
            (*lines)[i].clear();
        } else {
            ++found.kept;
        }
    // Reached only once the lines were read; the early returns leave the caller's `damage`
    // untouched.
    if (damage)
        *damage = found;
    return fill(*lines);
}

bool JingleBanks::write(const std::filesystem::path& file, std::string* error) const {
    platform::clearReadOnly(file);
    // Older installations share this file and read it in Windows-1252: a file they wrote
    // comes back byte for byte.
    return platform::atomicWrite(file, platform::utf8ToCp1252(fileText()), error);
}

} // namespace kestrane::playback
