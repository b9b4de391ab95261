#pragma once

#include "main/links/EventLog.h"
#include "main/links/EventLogService.h"
#include "main/links/InterfaceUnitLink.h"
#include "platform/Clock.h"
#include "platform/FileReplacer.h"
#include "platform/Registry.h"
#include "platform/SerialPort.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>

// The now-playing outputs of the event log: the RDS text on the RDS encoder's serial port
// (port 3) and in four files, the three streaming lines in files and on the streaming port
// (port 4), and the now-playing files of the streaming services (two XML formats and a
// "~"-separated line). Which receivers are served is switched by marker files in "Streaming
// Services" under the data root, read afresh on every entry.
//
// Every file is replaced atomically (a temporary file beside it, renamed over it), so a
// streaming service that reads it never sees half a line, and a write that fails leaves the
// old file. Every text that reaches a port is stripped of control characters first, so a
// title can neither end an encoder's command line early nor add a command of its own.
//
// Encoders, streaming services and the station's older programs read the RDS files, the RDS
// port, the streaming lines (files and port) and the "~"-separated line in Windows-1252: they
// are written in it, one byte a character (a character it lacks becomes "?"), so the widths
// are counted in those bytes. The XML files are UTF-8, as their first line declares.
namespace kestrane::links {

// The interface unit's serial port, which the RDS and streaming ports must never take.
class UnitPortNumber {
public:
    virtual ~UnitPortNumber() = default;
    // The COM number the unit's link uses; nullopt while it has none.
    virtual std::optional<int> unitComNumber() const = 0;
};

// What the outputs show: the RDS port's status label (`rbdslbl`) and the streaming port's
// (`port4lbl`). Nothing until a window attaches.
class NowPlayingView {
public:
    virtual ~NowPlayingView() = default;
    virtual void showRdsStatus(const std::string& /*text*/) {}       // rbdslbl
    virtual void showStreamingStatus(const std::string& /*text*/) {} // port4lbl
};

// Options the outputs read, set at power-up and when the setup is saved.
struct NowPlayingSettings {
    std::string callLetters; // the trimmed, upper-cased text of `callletterbox`
};

class NowPlayingOutputs final : public EventLogOutputs, public NowPlayingPorts {
public:
    // Lengths of the RDS texts of the "64" and "128" files and sends.
    static constexpr std::size_t kRdsShort = 63;
    static constexpr std::size_t kRdsLong = 127;

    struct Ports {
        EventLog& log;
        UnitPortNumber& unit;
        // The outputs after these in the event log's chain (the song service); they get every
        // call as it came.
        EventLogOutputs& next;
        // What writes the RDS text and streaming files.
        platform::FileReplacer& files;
    };
    struct Places {
        std::filesystem::path rootDir; // the data root
    };

    NowPlayingOutputs(Ports ports, Places places, platform::TimerService& timers,
                      const platform::Registry& registry);

    // The view shows both status labels at once.
    void attachView(NowPlayingView& view) {
        view_ = &view;
        view_->showRdsStatus(rdsStatus_);
        view_->showStreamingStatus(streamingStatus_);
    }
    void detachView() { view_ = &defaultView_; }
    void applySettings(const NowPlayingSettings& settings) { settings_ = settings; }
    const NowPlayingSettings& settings() const { return settings_; }

    // --- the event log's outputs --------------------------------------------------------------
    // The RDS text and the streaming lines; `mode` "callletters" shows the call letters.
    void RBDSOut(const std::string& mode, const std::string& type, const std::string& code,
                 const std::string& title, const std::string& artist,
                 const std::string& runtime) override;
    // The XML files for the eight on-air types and the Format 6 line for every entry.
    void writeStreamingFiles(const NowPlayingEntry& entry) override;
    void TuneGenieOut(const std::string& type, const std::string& code, const std::string& title,
                      const std::string& artist, const std::string& runtime) override {
        ports_.next.TuneGenieOut(type, code, title, artist, runtime);
    }
    void WriteToMusicLog(const std::string& cart) override { ports_.next.WriteToMusicLog(cart); }

    // --- the ports ----------------------------------------------------------------------------
    // `SetupRBDSComport`: port 3 from "RDS Encoder Comport Setup.txt" (or the older
    // "KestraneSetup/RBDS.txt").
    void SetupRBDSComport();
    // `SetupStreamingComport`: port 4 from "Streaming Comport Setup.txt".
    void SetupStreamingComport();
    // "Port Three RBDS output" and "Port Setup" labels: the RDS port set up again from its file.
    void reloadRdsPortOnRequest() { SetupRBDSComport(); } // Label334Click
    // The interface unit was found: both ports set up. At shutdown both are closed.
    void openPorts() override;
    void closePorts() override;

    bool rdsPortReady() const { return rdsReady_; }
    bool streamingPortReady() const { return streamingReady_; }
    const std::string& rdsStatus() const { return rdsStatus_; }
    const std::string& streamingStatus() const { return streamingStatus_; }

    std::filesystem::path servicesFolder() const { return places_.rootDir / kServicesFolder; }

    static constexpr const char* kServicesFolder = "Streaming Services";
    static constexpr const char* kTaggedTextFolder = "RBDS Tagged Text";
    // The service the older Format 6 files were made for: its name stands for "Format 6" in
    // their names ("Wavecast Categories.txt", "Wavecast Path.txt", "Wavecast Test.txt").
    static constexpr const char* kFormat6Twin = "Wavecast";

private:
    std::string rdsText(const std::string& mode, const std::string& type, const std::string& code,
                        const std::string& title, const std::string& artist) const;
    std::optional<std::string> taggedText(const std::string& code) const;
    void sendRds(const std::string& text);
    void sendStreaming(int format, const std::string& line);
    bool marker(const char* name) const;
    bool eitherMarker(const char* a, const char* b) const;
    std::optional<std::string> firstLineOf(const std::filesystem::path& file) const;
    // Writes `bytes` atomically through the file replacer; a failed write is skipped (the old
    // file stays) and made again at the next call. A file this
    // output wrote last with exactly these bytes, still there at their size, is left alone:
    // most log lines are no plays and give the same lines again, and a burst of them (a backlog
    // of remote commands) must not rewrite and flush the same files for every line.
    void writeFile(const std::filesystem::path& file, const std::string& bytes);
    void setRdsStatus(std::string text);
    void setStreamingStatus(std::string text);
    bool isUnitPort(int comNumber) const;

    Ports ports_;
    Places places_;
    const platform::Registry& registry_;
    NowPlayingSettings settings_;
    NowPlayingView defaultView_;
    NowPlayingView* view_ = &defaultView_;
    platform::SerialPort rdsPort_;       // ApdComPort3
    platform::SerialPort streamingPort_; // ApdComPort4
    bool rdsReady_ = false;
    bool streamingReady_ = false;
    std::string rdsStatus_;
    std::string streamingStatus_;
    std::map<std::filesystem::path, std::string> written_; // what each file got last
};

} // namespace kestrane::links
