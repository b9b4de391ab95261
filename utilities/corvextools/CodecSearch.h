#pragma once

#include "platform/Dialogs.h"
#include "utilities/corvextools/TestTone.h"

#include <string>
#include <vector>

// The search for the interface unit's USB codecs: a one-second test tone on each play card in
// turn until the unit's silence sensor hears it. That card is the Program codec; the Cue codec
// is the unit's other USB codec, and the Record codec the record card of the Program card's
// short name. The result report, and the warnings when the PC's default devices are codecs.
namespace kestrane::corvextools {

// What the search needs of the unit's link.
class CodecUnit {
public:
    virtual ~CodecUnit() = default;
    virtual bool linkUp() const = 0;
    // The silence sensor's last report was audio ("SL=A").
    virtual bool hearsAudio() const = 0;
    virtual int testToneHz() const = 0;
    // The start-up panel's text.
    virtual void showStartUpText(const std::string& text) = 0;
    virtual void closeStartUpPanel() = 0;
    // `SetWindows7MixerVolume` on the system versions that set it: the unit's codecs' record
    // level, once the cards are assigned.
    virtual void setCodecRecordLevels() = 0;
};

// The devices of the test window's players and inputs.
class CodecDevices {
public:
    virtual ~CodecDevices() = default;
    virtual std::vector<std::string> playCards() const = 0;
    // Record devices 0 to 9.
    virtual std::vector<std::string> recordCards() const = 0;
    // The PC's default play and record devices (-1: none).
    virtual int defaultPlayCard() const = 0;
    virtual int defaultRecordCard() const = 0;
    // Both players and both inputs stopped and closed.
    virtual void stopAll() = 0;
    // Both inputs (the recorder and the input monitor) stopped and closed.
    virtual void stopInputs() = 0;
    // A player is stopped and closed before it takes its card.
    virtual bool setProgramCard(int card) = 0;
    virtual bool setCueCard(int card) = 0;
    // The recorder input and the input monitor, each on its own.
    virtual bool setRecorderCard(int card) = 0;
    virtual bool setMonitorCard(int card) = 0;
    virtual bool startMonitor() = 0;
    virtual void stopMonitor() = 0;
};

// What the codec labels and the search show. Nothing until the window attaches.
class CodecSearchView {
public:
    virtual ~CodecSearchView() = default;
    // `soundcardslistbox` and `ListBox2`.
    virtual void showCardLists(const std::vector<std::string>& /*play*/,
                               const std::vector<std::string>& /*record*/) = 0;
    // `primarycodeclbl`, `cuecodeclbl`, `reccodeclbl`.
    virtual void showCodecLabels(const std::string& /*program*/, const std::string& /*cue*/,
                                 const std::string& /*record*/) = 0;
    // The retest button and the close picture of the start-up panel.
    virtual void showRetestButton(bool /*shown*/) = 0;
};

// Shows nothing: the view until a window attaches.
class NoCodecSearchView : public CodecSearchView {
public:
    void showCardLists(const std::vector<std::string>& /*play*/,
                       const std::vector<std::string>& /*record*/) override {}
    void showCodecLabels(const std::string& /*program*/, const std::string& /*cue*/,
                         const std::string& /*record*/) override {}
    void showRetestButton(bool /*shown*/) override {}
};

class CodecSearch {
public:
    // 100 ms steps on one card before the next is tried (3 s).
    static constexpr int kWaitSteps = 30;

    CodecSearch(CodecUnit& unit, CodecDevices& devices, TestTone& tone, platform::Dialogs& dialogs);

    void attachView(CodecSearchView& view) { view_ = &view; }

    // `FindandSetupSoundCards2` "Start".
    void start();
    // `FindandSetupSoundCards2`, every 100 ms.
    void step();
    // `TestForVelmoraSoundCards`: true when a play card is a USB codec.
    bool TestForVelmoraSoundCards();
    // `TestForDefaultSoundCardConflicts`, every 100 ms: once, after setup is complete.
    void TestForDefaultSoundCardConflicts();

    // The operator's own choices on the test window.
    // The "Sound Cards" caption: both lists read again from the devices.
    void reloadCardLists();
    // A click on the Program or Cue codec label: that player takes the play card selected in
    // the list; "No card chosen" when it cannot.
    void assignProgramCard(int selected);
    void assignCueCard(int selected);
    // A click on the Record codec label: both inputs take the record card selected in the
    // list and the monitor starts again; a message says which of the two failed.
    void assignRecordCard(int selected);

    bool testing() const { return testing_; }
    bool codecsPresent() const { return codecsPresent_; }
    bool setupComplete() const { return setupComplete_; }
    int cardUnderTest() const { return card_; }
    const std::string& programLabel() const { return programLabel_; }
    const std::string& cueLabel() const { return cueLabel_; }
    const std::string& recordLabel() const { return recordLabel_; }
    int programCard() const { return programCard_; }
    int cueCard() const { return cueCard_; }
    int recordCard() const { return recordCard_; }

private:
    void fillLists();
    void testCard(int card);
    void assign();
    void DisplayTestResults();
    void showLabels();
    std::string failureText(const char* code) const;

    CodecUnit& unit_;
    CodecDevices& devices_;
    TestTone& tone_;
    platform::Dialogs& dialogs_;
    std::vector<std::string> play_;
    std::vector<std::string> record_;
    bool testing_ = false;
    bool codecsPresent_ = false;
    bool setupComplete_ = false;
    bool warned_ = false;
    int wait_ = 0;
    int card_ = -1;
    int programCard_ = -1, cueCard_ = -1, recordCard_ = -1;
    std::string programLabel_, cueLabel_, recordLabel_;
    NoCodecSearchView noView_;
    CodecSearchView* view_ = &noView_;
};

} // namespace kestrane::corvextools
