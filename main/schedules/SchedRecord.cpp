/*
 * Converts schedule records to and from their fixed 239-byte form and does the slot arithmetic of
 * the week. Writing, reading and the damage check all walk the fields through forEachSchedField,
 * so they cannot disagree about offsets or widths.
 */
#include "main/schedules/SchedRecord.h"

#include "platform/Text.h"

#include <algorithm>
#include <cstring>

namespace kestrane::schedules {

namespace {

// Control characters count as blank too, and so does an empty text. The unsigned cast keeps UTF-8
// bytes above 127 from turning negative and passing as blanks.
bool blankText(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

} // namespace

bool SchedRecord::isFree() const {
    return blankText(cartNo.str());
}

void writeSchedRecord(const SchedRecord& record, std::span<char, SchedRecord::kSize> out) {
    // Cleared first because the fields below write only their length byte and the text itself.
    std::memset(out.data(), 0, out.size());
    forEachSchedField(record, [&](std::size_t offset, const auto& field) {
        constexpr std::size_t width = std::remove_cvref_t<decltype(field)>::capacity;
        // Stored in Windows-1252, as older installations and the week and template files they
        // share read it: one byte a character, so the field's characters fit its width.
        const std::string bytes = platform::utf8ToCp1252(field.str()).substr(0, width);
        out[offset] = static_cast<char>(bytes.size());
        std::memcpy(out.data() + offset + 1, bytes.data(), bytes.size());
    });
}

SchedRecord readSchedRecord(std::span<const char, SchedRecord::kSize> in) {
    SchedRecord record;
    forEachSchedField(record, [&](std::size_t offset, auto& field) {
        constexpr std::size_t width = std::remove_cvref_t<decltype(field)>::capacity;
        // Read as unsigned, or a damaged length such as 200 could turn negative instead of being
        // cut to the width.
        const std::size_t length =
            std::min<std::size_t>(static_cast<unsigned char>(in[offset]), width);
        field = platform::toUtf8Lenient(std::string_view(in.data() + offset + 1, length));
    });
    return record;
}

bool schedRecordIntact(std::span<const char, SchedRecord::kSize> in) {
    bool intact = true;
    // Only supplies the fields' widths; its contents are not compared.
    const SchedRecord layout;
    forEachSchedField(layout, [&](std::size_t offset, const auto& field) {
        constexpr std::size_t width = std::remove_cvref_t<decltype(field)>::capacity;
        intact = intact && static_cast<unsigned char>(in[offset]) <= width;
    });
    return intact;
}

std::optional<SlotPosition> slotPosition(int slot) {
    if (slot < 1 || slot > kWeekEventSlots)
        return std::nullopt;
    // Counting from 0 makes the divisions work: slot 2501 gives k = 2500, so day 2, hour 100 / 100
    // = 1 and position 1, the reverse of schedSlot(2, 1, 1).
    const int k = slot - 1;
    return SlotPosition{k / kDaySlots + 1, (k % kDaySlots) / kHourEvents, k % kHourEvents + 1};
}

void WeekSchedule::blankAll() {
    std::fill(slots_.begin(), slots_.end(), SchedRecord{});
}

int WeekSchedule::eventCount() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(),
                                          [](const SchedRecord& r) { return !r.isFree(); }));
}

} // namespace kestrane::schedules
