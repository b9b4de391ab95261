// Lines of the timed-record list as the file holds them: parse, write back, parse again.
#include "main/recording/TimedRecordList.h"
#include "platform/Text.h"
#include "tests/support/TimedRecordLine.h"

#include <cstdlib>
#include <string>

using namespace kestrane::recording;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    // As the list's reader hands lines on: valid UTF-8 (other bytes taken as Windows-1252),
    // without line ends.
    std::string line =
        platform::toUtf8Lenient(std::string_view(reinterpret_cast<const char*>(data), size));
    for (char& c : line)
        if (c == '\r' || c == '\n')
            c = ' ';
    std::string why;
    const auto record = LineToTRrecord(line, &why);
    (void)lengthBoxSeconds(line);
    if (!record) {
        // A line that is refused says why.
        if (why.empty())
            std::abort();
        return 0;
    }
    // Every number of a record is in its range: the recorder indexes its tables with them.
    if (record->day < 1 || record->day > 7 || record->hour < 0 || record->hour > 23 ||
        record->minute < 0 || record->minute > 59 || record->second < 0 || record->second > 59 ||
        record->source < 0 || record->source > 16 || record->trigger < 0 || record->trigger > 3 ||
        record->length < 1 || record->length > 99 * 60 + 59)
        std::abort();
    // The line written for a record reads back as the same record.
    const std::string written = testsupport::lineOfRecord(*record);
    const auto again = LineToTRrecord(written, &why);
    if (!again || !(*again == *record))
        std::abort();
    return 0;
}
