#include "main/shell/StartUpLog.h"

#include "platform/Files.h"

#include <cstdio>

namespace kestrane::shell {

std::string trimControls(std::string_view text) {
    auto blankOrControl = [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && blankOrControl(text[first]))
        ++first;
    while (last > first && blankOrControl(text[last - 1]))
        --last;
    return std::string(text.substr(first, last - first));
}

StartUpLog::StartUpLog(const platform::Clock& clock, std::filesystem::path file,
                       const SerialLink& serial)
    : clock_(clock), file_(std::move(file)), serial_(serial) {}

void StartUpLog::add(std::string_view message) {
    const std::string line = trimControls(message);
    view_->showInterfaceUnitStatus(line);
    view_->showAboutProgress(line);
    lines_.push_back(line);
    view_->showOpeningProgress(line);
}

std::vector<std::string> StartUpLog::composeLines() const {
    std::vector<std::string> out;
    // A fixed date and time to the second, whatever the PC's regional settings.
    const platform::CivilTime t = clock_.localTime();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year,
                  t.hour, t.minute, t.second);
    out.emplace_back(stamp);
    out.emplace_back();
    // A link that fails to answer skips only the port line: what was composed is still saved.
    try {
        const std::optional<int> port = serial_.interfaceUnitPort();
        out.push_back(port ? "COMPORT OPEN: and talking to Corvex on port " + std::to_string(*port)
                           : std::string("COMPORT CLOSED"));
        out.emplace_back();
    } catch (const std::exception&) {
    }
    auto section = [&out](const char* heading, const std::vector<std::string>& lines) {
        out.emplace_back(heading);
        for (const auto& l : lines)
            out.push_back("   " + l);
    };
    try {
        section("START UP EVENT LOG", lines_);
        out.emplace_back();
        section("COMPORT I/O TRAFFIC LOG", serial_.trafficLines());
        out.emplace_back();
        section("LOG OF DECODED COMPORT INPUT", serial_.decodedLines());
    } catch (const std::exception&) {
    }
    return out;
}

void StartUpLog::SaveStartUpLog() {
    // Silent by design: a missing setup folder or a write error keeps the previous file.
    platform::writeTextLines(file_, composeLines());
}

} // namespace kestrane::shell
