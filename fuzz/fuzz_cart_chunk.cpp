// Both cart chunk searches over the 8192-byte head, and the chunk date conversions.
#include "common/CartChunk.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const common::ByteView head(data, size);
    common::cartchunkrecord a;
    // The message is built only from a record that this search accepted.
    if (common::readCartChunkByReference(head, a))
        (void)common::cartChunkMessage(a);
    // A fresh record, so the walk's result holds nothing left over from the first search.
    common::cartchunkrecord b;
    std::vector<std::string> list;
    common::readCartChunkByWalk(head, b, &list);
    // The date text is the first 40 bytes of the same input, or all of a shorter one.
    const std::string_view text(reinterpret_cast<const char*>(data),
                                std::min<std::size_t>(size, 40));
    for (auto order : {common::ShortDateOrder::MonthDayYear, common::ShortDateOrder::DayMonthYear,
                       common::ShortDateOrder::YearMonthDay})
        (void)common::GetVelmoraStartDatefromChunkDate(text, order);
    return 0;
}
