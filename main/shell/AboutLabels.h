#pragma once

#include "main/shell/MainWindowCreation.h"

#include <filesystem>
#include <optional>
#include <string>

// The about window's labels the main clock keeps while the window shows: the name of the
// Windows version the program sees, and the console line's label when the console port is
// set up ("Zevra Comport.txt" in the setup folder).
namespace kestrane::shell {

class AboutLabelsView {
public:
    virtual ~AboutLabelsView() = default;
    virtual bool aboutShowing() const { return false; }
    // The version's name; `withPicture`: the small picture shows, the name moved beside it.
    virtual void showVersionName(const std::string& /*name*/, bool /*withPicture*/) {}
    // The console port is set up: the version and date labels darkened, the picture sent back
    // and the console label naming the console.
    virtual void showConsoleSetUp(const std::string& /*consoleText*/) {}
};

// The label of one Windows version, or nothing for a version the about window does not name.
struct VersionLabel {
    std::string name;
    bool withPicture = false;
};
std::optional<VersionLabel> versionLabelFor(const OsInfo& os);

class AboutLabels {
public:
    static constexpr const char* kConsoleText = "the Zevra console";

    AboutLabels(const OsInfo& os, std::filesystem::path setupDir);

    // A view attached anew is given the labels at the next tick the window shows.
    void attachView(AboutLabelsView& view);
    void detachView();

    // Every tick of the main clock (`versionAndConsoleLabels`): while the about window shows,
    // the labels that changed are shown.
    void versionAndConsoleLabels();

private:
    std::optional<VersionLabel> version_;
    std::filesystem::path consoleFile_;
    AboutLabelsView noView_;
    AboutLabelsView* view_ = &noView_;
    bool versionShown_ = false;
    bool consoleShown_ = false;
};

} // namespace kestrane::shell
