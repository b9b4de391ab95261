/*
 * While the attached view reports itself showing, each tick offers it two labels: a version name
 * settled at construction, and a console text that waits for a file to appear on disk.
 */
#include "main/shell/AboutLabels.h"

#include <system_error>

namespace kestrane::shell {

std::optional<VersionLabel> versionLabelFor(const OsInfo& os) {
    struct Row {
        int major;
        int minor;
        VersionLabel label;
    };
    static const Row kRows[] = {
        {5, 1, {"Windows XP", false}},
        {5, 2, {"Windows XP 64 ", false}},
        {6, 0, {"Windows Vista", true}},
        {6, 1, {"Windows Seven", true}},
    };
    for (const Row& r : kRows)
        if (r.major == os.osMajor && r.minor == os.osMinor)
            return r.label;
    // Major and minor must both match a row, so 6.2 yields nothing and no name is then shown.
    return std::nullopt;
}

AboutLabels::AboutLabels(const OsInfo& os, std::filesystem::path setupDir)
    : version_(versionLabelFor(os)), consoleFile_(std::move(setupDir) / "Zevra Comport.txt") {}

void AboutLabels::attachView(AboutLabelsView& view) {
    view_ = &view;
    versionShown_ = false;
    consoleShown_ = false;
}

void AboutLabels::detachView() {
    attachView(noView_);
}

void AboutLabels::versionAndConsoleLabels() {
    if (!view_->aboutShowing())
        return;
    if (version_ && !versionShown_) {
        view_->showVersionName(version_->name, version_->withPicture);
        versionShown_ = true;
    }
    if (consoleShown_)
        return;
    // Once found, the file is not looked for again until a view is attached; a lookup that fails
    // counts as absent.
    std::error_code ec;
    if (std::filesystem::exists(consoleFile_, ec)) {
        view_->showConsoleSetUp(kConsoleText);
        consoleShown_ = true;
    }
}

} // namespace kestrane::shell
