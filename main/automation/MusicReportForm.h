#pragma once

#include "main/automation/MusicLogReport.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kestrane::automation {

// What the music log report window shows; it reads the form's state when told.
class MusicReportView {
public:
    virtual ~MusicReportView() = default;
    // The dates, the list and the song count changed.
    virtual void showReport() {}
};

// The music log report window `TBMIform` ("Create BMI Report" on the log screen): a date range,
// the songs of the music artist log played in it, newest first, and the list's save.
class MusicReportForm {
public:
    struct Settings {
        std::filesystem::path rootDir;
    };

    MusicReportForm(const platform::Clock& clock, platform::Dialogs& dialogs);

    Settings settings;

    void attachView(MusicReportView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }

    // FormCreate and each opening: the end date today, the start date a week before.
    void resetDates();
    void setStartDate(std::string text) { startDate_ = std::move(text); }
    void setEndDate(std::string text) { endDate_ = std::move(text); }
    void createReport();       // Button2Click: the live music artist log, or a message
    void findMusicArtistLog(); // FindMusicArtistLog1Click: asks for a rolled-over log
    void report(const std::filesystem::path& file); // GetBMIReport into the list
    void saveReport();                              // Button3Click: asks for the file
    bool saveReport(const std::string& chosen);

    const std::string& startDate() const { return startDate_; }
    const std::string& endDate() const { return endDate_; }
    const std::vector<std::string>& lines() const { return lines_; }
    std::string countText() const { return songCountText(lines_.size()); }

    // The live music artist log: "KestraneSetup/MusicArtistLog" under the data root.
    std::filesystem::path liveLog() const;

private:
    const platform::Clock& clock_;
    platform::Dialogs& dialogs_;
    MusicReportView noView_;
    MusicReportView* view_ = &noView_;
    std::string startDate_ = "00/00/00";
    std::string endDate_ = "00/00/00";
    std::vector<std::string> lines_;
};

} // namespace kestrane::automation
