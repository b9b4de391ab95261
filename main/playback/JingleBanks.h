#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The jingle banks of the cart wall: ten banks of 30 carts, kept in "KestraneJingles.kst", a
// text file of 300 lines (bank 1 slots 1..30, then bank 2, ...), each of four fixed-width
// fields without separators: cart (8 characters), title (26), runtime (7), text (35). The file
// is written in Windows-1252, one byte a character (a character it lacks is written "?", a
// control character as a blank), as older installations write and read it; a line that is
// valid UTF-8 (written by an earlier version of this program) is read as UTF-8.
namespace kestrane::playback {

// One cart of a bank, as read (trailing blanks kept) or as saved from a row.
struct JingleSlot {
    std::string cart, title, runtime, text;
    // The slot's cart without the blanks around it, as it is compared with library carts.
    std::string trimmedCart() const;
    bool empty() const { return cart.empty() && title.empty() && runtime.empty() && text.empty(); }
    friend bool operator==(const JingleSlot&, const JingleSlot&) = default;
};

class JingleBanks {
public:
    static constexpr int kBanks = 10;
    static constexpr int kSlots = 30;
    static constexpr std::size_t kCartWidth = 8;
    static constexpr std::size_t kTitleWidth = 26;
    static constexpr std::size_t kRuntimeWidth = 7;
    static constexpr std::size_t kTextWidth = 35;
    static constexpr std::size_t kLineWidth = 76;

    // Bank 1..10, slot 1..30; anything else throws std::out_of_range.
    JingleSlot& slot(int bank, int row);
    const JingleSlot& slot(int bank, int row) const;
    // A slot takes these values, each cut to its field's width (`JingleSave`).
    void save(int bank, int row, const JingleSlot& values);

    // The lines of a jingles file fill the slots in their order; a short line leaves its later
    // fields empty, characters past column 76 are skipped, and the slots after the file's end
    // keep their contents. Returns how many slots were filled.
    int fill(const std::vector<std::string>& lines);
    // The file's 300 lines, each padded to 76 characters and ended by CR LF (UTF-8; `write`
    // stores them in Windows-1252).
    std::string fileText() const;

    // What a reading found that is no jingles line: a line with control characters or a
    // runtime column that holds no time (a damaged or foreign file), or a line past the 300th.
    // A damaged line's slot is left empty rather than filled with its bytes.
    struct Damage {
        int lines = 0;      // lines of the file
        int unreadable = 0; // of them, lines that are no jingles line
        int kept = 0;       // slots filled from good lines
    };
    // `LoadButtonInfo`'s reading: nullopt when the file is missing or unreadable (the banks are
    // left as they are), else the number of slots filled (damaged lines' slots included, as
    // empty slots). What was damaged goes to `damage` when given.
    std::optional<int> read(const std::filesystem::path& file, Damage* damage = nullptr);
    // A line that a jingles file never holds (see Damage).
    static bool lineIsDamaged(std::string_view line);
    // `SaveButtonInfo`'s writing, through a temporary file renamed over the old one: a failed
    // write leaves the old file whole. False with `error` set when it failed.
    bool write(const std::filesystem::path& file, std::string* error = nullptr) const;

    // One line's slot, and a slot's line (76 characters, no line end).
    static JingleSlot slotOfLine(std::string_view line);
    static std::string lineOfSlot(const JingleSlot& slot);

private:
    std::array<std::array<JingleSlot, kSlots>, kBanks> banks_{};
};

} // namespace kestrane::playback
