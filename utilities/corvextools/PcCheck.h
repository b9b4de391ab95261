#pragma once

#include "common/SaltedSecret.h"
#include "platform/PcProfile.h"

#include <string>
#include <vector>

// The check that the PC meets the tool's minimum requirements: an accepted operating system
// and at least 1000 MHz. A PC that fails blocks the serial tests until one of the override
// codes is typed into the error panel's box. A speed the machine does not report (no "cpu MHz"
// line, no frequency in sysfs) is unknown, not slow: it lets the PC through. The heading and
// the report name the machine's own system (os-release) with its kernel's version; the check
// compares the Windows version Linux counts as (6.2, accepted).
namespace kestrane::corvextools {

// What the check shows. Nothing until the window attaches.
class PcCheckView {
public:
    virtual ~PcCheckView() = default;
    // `Label49`: the main panel's heading.
    virtual void showHeading(const std::string& /*text*/) = 0;
    // `errorlistbox`, whole.
    virtual void showErrors(const std::vector<std::string>& /*lines*/) = 0;
    // `errorpnl`: the red panel that says the PC falls short of the minimum it needs, in front.
    virtual void showErrorPanel(bool /*shown*/) = 0;
};

// Shows nothing: the view until a window attaches.
class NoPcCheckView : public PcCheckView {
public:
    void showHeading(const std::string& /*text*/) override {}
    void showErrors(const std::vector<std::string>& /*lines*/) override {}
    void showErrorPanel(bool /*shown*/) override {}
};

class PcCheck {
public:
    static constexpr int kMinimumMhz = 1000;

    // `overrideCodes`: the salted hashes of the codes that let a failed PC through.
    PcCheck(const platform::PcProfile& profile, std::vector<common::SaltedSecret> overrideCodes);

    void attachView(PcCheckView& view) { view_ = &view; }

    // `GetBasicPC`: the report; sets or clears the error flag. A check that an override code
    // let through stays let through when it is made again ("Get PC data").
    std::string GetBasicPC();
    // The error flag: set at start so that nothing runs before the check.
    bool blocked() const { return blocked_; }
    // The panel's box `Edit4` as typed. The entry is trimmed and upper-cased before it is
    // compared, never kept or logged; a match clears the flag and hides the panel.
    void enterOverride(const std::string& typed);
    const std::vector<std::string>& errors() const { return errors_; }

private:
    const platform::PcProfile& profile_;
    std::vector<common::SaltedSecret> codes_;
    bool blocked_ = true;
    bool overridden_ = false;
    std::vector<std::string> errors_;
    NoPcCheckView noView_;
    PcCheckView* view_ = &noView_;
};

} // namespace kestrane::corvextools
