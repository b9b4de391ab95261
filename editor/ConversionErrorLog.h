#pragma once

#include "editor/LevelTools.h"
#include "platform/Clock.h"

#include <filesystem>
#include <string>
#include <vector>

// The editor's conversion log: one line per failure of the file tools and per step of a mass
// conversion, held in memory until the operator saves it. A line is the date and time in the
// PC's short form ("12/8/2005 10:19:45 AM") padded to 25 characters, "... ", the message,
// "... " and the name of the file being converted.
namespace halvex {

class ConversionErrorLog final : public ConversionLog {
public:
    explicit ConversionErrorLog(const platform::Clock& clock) : clock_(clock) {}

    void logConversionError(const std::string& message) override; // LogConversionError
    // The file the next lines are about (the conversion's temp file).
    void setCurrentFile(const std::filesystem::path& file) { file_ = file; }
    const std::vector<std::string>& lines() const { return lines_; }
    // "Save to File": the lines, one a line; false with the reason when it cannot be written.
    bool saveTo(const std::filesystem::path& file, std::string* error = nullptr) const;

private:
    const platform::Clock& clock_;
    std::filesystem::path file_;
    std::vector<std::string> lines_;
};

} // namespace halvex
