#pragma once

#include "common/PcReport.h"

#include <string>
#include <vector>

// The PC information window's list (Tpcinfoform, "  PC Power Test"): the full report of the PC,
// built when asked. The main program and the station PC tools show the same window.
namespace common {

// What the PC information window shows. Nothing until the window attaches.
class PcInformationView {
public:
    virtual ~PcInformationView() = default;
    // The report list ListBox1, one line an item.
    virtual void showReport(const std::vector<std::string>& /*lines*/) = 0;
    // The hourglass while a report is built.
    virtual void showBusy(bool /*busy*/) = 0;
};

// Shows nothing: the view until a window attaches.
class NoPcInformationView : public PcInformationView {
public:
    void showReport(const std::vector<std::string>& /*lines*/) override {}
    void showBusy(bool /*busy*/) override {}
};

class PcInformationList {
public:
    explicit PcInformationList(PcFacts& facts) : facts_(facts) {}
    virtual ~PcInformationList() = default;
    PcInformationList(const PcInformationList&) = delete;
    PcInformationList& operator=(const PcInformationList&) = delete;

    void attachView(PcInformationView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }

    // `GetComputerAssets` ("Get All PC Information"): the full report into the window's list.
    void GetComputerAssets();
    // The shorter configuration report, shown in the list and returned.
    std::vector<std::string> DisplayComputerAssets();

    const std::vector<std::string>& lines() const { return lines_; }

private:
    PcFacts& facts_;
    std::vector<std::string> lines_;
    NoPcInformationView noView_;
    PcInformationView* view_ = &noView_;
};

} // namespace common
