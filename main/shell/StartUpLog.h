#pragma once

#include "main/shell/ShellPorts.h"
#include "platform/Clock.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane::shell {

// Where each start-up log line is shown, in the order it is shown there. The windows attach
// it; until then the lines are only kept.
class StartUpLogView {
public:
    virtual ~StartUpLogView() = default;
    // pgmsndlbl2, the status label of the interface unit's status panel.
    virtual void showInterfaceUnitStatus(const std::string& line) = 0;
    virtual void showAboutProgress(const std::string& /*line*/) {}   // flashlbl of TfrmAbout
    virtual void showOpeningProgress(const std::string& /*line*/) {} // flashlbl of TfrmKestrane
};

// The start-up log's view before a window attaches: the lines are only kept.
class UnseenStartUpLog final : public StartUpLogView {
public:
    void showInterfaceUnitStatus(const std::string&) override {}
};

// The start-up log: one progress line per step of the start that may take time or fail. Each
// line is shown at once (interface-unit status label, about window, opening panel) and kept in
// memory; about a minute after the start (the main clock counts it), and again at shutdown,
// the lines are written to
// "Kestrane Startup Log.txt" in the setup folder together with the interface unit's serial
// traffic of the same period, for the support technician.
class StartUpLog {
public:
    // `serial`: the interface unit's line, whose port and traffic the saved file reports.
    StartUpLog(const platform::Clock& clock, std::filesystem::path file, const SerialLink& serial);

    void attachView(StartUpLogView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }

    // `StartUpLog`: the message without blanks and control characters at either end, shown and
    // appended (an empty message as an empty line).
    void add(std::string_view message);
    // `SaveStartUpLog`: rewrites the file whole; a failure leaves the previous file and is not
    // reported.
    void SaveStartUpLog();
    // The lines the file would hold now.
    std::vector<std::string> composeLines() const;

    // The capture period is over (the main clock ends it about a minute after the start):
    // from then on the serial link fills its traffic lists only while its test screen shows.
    void endCapture() { capture_ = false; }
    bool captureOn() const { return capture_; }

    const std::vector<std::string>& lines() const { return lines_; }
    const std::filesystem::path& file() const { return file_; }
    void setFile(std::filesystem::path file) { file_ = std::move(file); }

private:
    const platform::Clock& clock_;
    std::filesystem::path file_;
    const SerialLink& serial_;
    UnseenStartUpLog noView_;
    StartUpLogView* view_ = &noView_;
    std::vector<std::string> lines_;
    bool capture_ = true;
};

// Blanks and control characters removed from both ends.
std::string trimControls(std::string_view text);

} // namespace kestrane::shell
