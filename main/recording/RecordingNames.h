#pragma once

#include "main/library/DirectoryInfo.h"
#include "main/recording/TimedRecord.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The names a recording is filed under: the coded cart file name of a timed or manual
// recording and the directory entry queued for it once it is made.
namespace kestrane::recording {

// Default cart data of a recording.
inline constexpr std::string_view kRecordingText = "text";
inline constexpr std::string_view kRecordingIntro = "00.0";
inline constexpr std::string_view kRecordingExtro = "00.0";
inline constexpr std::string_view kRecordingStart = "12_31_2000";
inline constexpr std::string_view kRecordingKill = "12_31_2099";

// A blank title reads "title", a blank type "X".
std::string titleOrDefault(std::string_view title);
std::string typeOrDefault(std::string_view type);

// The run time of a file name, "mm_ss_t", from tenths. The name holds minutes only: an hour or
// more is 59_59_9 (a 75-minute feed named 15_00_0 would be cut to 15 minutes when it plays);
// "00_00_0" for a negative count.
std::string recordRuntimeText(std::int64_t tenths);
// The same as a directory entry's run time, "mm:ss.t".
std::string recordRuntimeEntry(std::int64_t tenths);

// `DatetimeintToNolvoDate`: a day number (days since 30 December 1899) as "MM_DD_YYYY";
// "12_31_2000" when it is no date.
std::string DatetimeintToNolvoDate(std::int64_t dayNumber);

// A field of a cart's file name must neither shift the name's fields ("+") nor leave its folder
// or hide control characters.
bool unsafeNameField(std::string_view field);
// "A filename cannot contain any of the following characters" with the nine characters, "+" and
// "_", then `consequence` ("This event can not be added ...").
std::string illegalCharactersMessage(std::string_view consequence);

// `MakeNolvoFilename`: cart, title, the default text, intro, extro, type, dates and flag, and
// `runtimeText` (mm_ss_t), ending "+.wav"; cart, title and type trimmed.
std::string MakeNolvoFilename(std::string_view cart, std::string_view title, std::string_view type,
                              std::string_view runtimeText);

// `ConvertTRRecordToNolvofilename`: the file name of a recording of `record` that runs
// `tenths`. A cart already in the library (compared trimmed, without regard to case) keeps its
// text, intro, extro and dates, read from its file name.
std::string ConvertTRRecordToNolvofilename(const trrecord& record, std::int64_t tenths,
                                           const library::Directory& directory);

// The directory entry of a finished recording: the file written (`path`), with the data its
// name carries and the run time recorded (`tenths`, capped as in the name).
library::DirectoryInfo recordedEntry(const std::filesystem::path& path, std::int64_t tenths);

} // namespace kestrane::recording
