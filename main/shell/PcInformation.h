#pragma once

#include "common/PcReport.h"
#include "main/links/EventLog.h"
#include "main/shell/PowerUp.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kestrane::shell {

// What the PC information window Tpcinfoform shows. Nothing until the window attaches.
class PcInformationView {
public:
    virtual ~PcInformationView() = default;
    // The report list ListBox1, one line an item.
    virtual void showReport(const std::vector<std::string>& /*lines*/) {}
    // The hourglass while a report is built.
    virtual void showBusy(bool /*busy*/) {}
};

// The PC information report of the running station: built on the window's request
// (`Button1Click`) and once at power-up, when it is saved as "PC Profile Report.txt" in the data
// root's "Reports" folder for the support archive (`GetPCInfo`).
class PcInformationReport final : public PcInformation {
public:
    PcInformationReport(common::PcFacts& facts, std::filesystem::path reportsFolder,
                        links::EventLog& log);

    void attachView(PcInformationView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }

    // `GetComputerAssets`: the full report into the window's list.
    void GetComputerAssets();
    // `GetPCInfo`: the full report, saved; a report that cannot be written is logged.
    void GetPCInfo() override;
    // The configuration report as one message text (`Button169Click` of the PC tools).
    std::string configurationMessage();

    const std::vector<std::string>& lines() const { return lines_; }
    std::filesystem::path reportFile() const { return reportsFolder_ / "PC Profile Report.txt"; }

private:
    common::PcFacts& facts_;
    std::filesystem::path reportsFolder_;
    links::EventLog& log_;
    std::vector<std::string> lines_;
    PcInformationView noView_;
    PcInformationView* view_ = &noView_;
};

// Power-up's way to the report. Power-up is built before the audio layer the report lists
// the sound cards of, so the report is connected here once it is built.
class PcInformationLink final : public PcInformation {
public:
    void connect(PcInformationReport* report) { report_ = report; }
    void GetPCInfo() override {
        if (report_)
            report_->GetPCInfo();
    }

private:
    PcInformationReport* report_ = nullptr;
};

} // namespace kestrane::shell
