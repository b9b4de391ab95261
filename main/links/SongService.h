#pragma once

#include "main/links/EventLogService.h"
#include "main/links/SongServiceAccount.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"

#include <array>
#include <string>

// The song-tracking service: every song that starts on the air is reported by one HTTP GET
// whose query carries the station, the song, the artist, the time and the length. The event
// log's entry leaves the request waiting; the main clock sends it on its 20th tick, so of songs
// logged within two seconds only the last is reported. The GET runs away from the GUI thread:
// the clock never waits for the network, and the answer is shown when it comes.
namespace kestrane::links {

// The four lines of "Tune Genie.txt", read at power-up: the station, the user name, the
// password and the source code; a first line "TEST" switches test mode on instead.
struct SongServiceSettings {
    std::array<std::string, 4> setup;
    bool testMode = false;
    // The status panel is shown (test mode, or a fifth line "TEST").
    bool statusPanelShown = false;
};

// What the song service shows: the status panel `Panel192` and, when asked, an answer.
// Nothing until a window attaches.
class SongServiceView {
public:
    virtual ~SongServiceView() = default;
    virtual void showStatus(const std::string& /*text*/) {} // Panel192
    virtual void showStatusPanel(bool /*shown*/) {}         // Panel192 visible
    virtual void showAnswer(const std::string& /*text*/) {}
};

// One request to the service: the URL and its basic authentication.
struct SongRequest {
    std::string url;
    std::string user;
    std::string password;
};

class SongService final : public EventLogOutputs, private platform::HttpListener {
public:
    // The most of an answer that is kept and shown (characters).
    static constexpr std::size_t kMaxAnswerChars = 1000;

    // The main clock's ticks between a request being queued and sent.
    static constexpr int kSendTicks = 20;
    // A runtime that cannot be read is reported as this many seconds.
    static constexpr int kUnreadableLength = 240;
    static constexpr const char* kPath = "/m2g-web/ws/InsertSong?";

    SongService(platform::HttpClient& http, const platform::Clock& clock,
                SongServiceAccount account);
    ~SongService() override;
    SongService(const SongService&) = delete;
    SongService& operator=(const SongService&) = delete;

    // The view shows the panel and its last text at once.
    void attachView(SongServiceView& view);
    void detachView() { view_ = &defaultView_; }
    void applySettings(const SongServiceSettings& settings);
    const SongServiceSettings& settings() const { return settings_; }
    const SongServiceAccount& account() const { return account_; }

    // --- the event log's output ---------------------------------------------------------------
    // A song on the air: its request left waiting, when the setup names a station, user and
    // password (or test mode is on).
    void TuneGenieOut(const std::string& type, const std::string& code, const std::string& title,
                      const std::string& artist, const std::string& runtime) override;

    // `SendGETtoTuneGenie`: builds the request and leaves it waiting (a request still waiting is
    // replaced). Returns the answer of the last request that completed, also shown when
    // `showAnswer`.
    std::string SendGETtoTuneGenie(bool showAnswer, const std::string& user,
                                   const std::string& password, const std::string& station,
                                   const std::string& source, const std::string& title,
                                   const std::string& artist, const std::string& length);
    // The request for a song as sent now: test mode's station, source, account and host in
    // place of the given ones when it is on (or when `forceTest`).
    SongRequest buildRequest(const std::string& user, const std::string& password,
                             const std::string& station, const std::string& source,
                             const std::string& title, const std::string& artist,
                             const std::string& length, bool forceTest = false) const;

    // The main clock's duty, every tick while a request waits: the 20th tick sends it. A GET
    // still running then keeps it waiting for the next round.
    void sendWaitingRequest();

    // `Panel192`, as the HTTP window's own requests set it.
    void showStatus(const std::string& text);

    const std::string& waitingRequest() const { return waiting_.url; }
    const std::string& status() const { return status_; }
    // The response text of the last request that completed, cut to kMaxAnswerChars.
    const std::string& lastAnswer() const { return lastAnswer_; }
    // Why the last request failed ("" when it did not): the transport's reason, for a reader of
    // the program's state; the panel says what the station always said.
    const std::string& lastFailure() const { return lastFailure_; }

    // The HTTP request a song request is sent as: protocol 1.0, basic authentication, no proxy,
    // the service's headers, peers verified against the account's CA file or the system's.
    platform::HttpRequest httpRequest(const SongRequest& request) const;

private:
    void finished(const platform::HttpResponse& response) override;

    platform::HttpClient& http_;
    const platform::Clock& clock_;
    SongServiceAccount account_;
    SongServiceSettings settings_;
    SongServiceView defaultView_;
    SongServiceView* view_ = &defaultView_;
    SongRequest waiting_;
    int ticks_ = 0;
    std::string status_;
    std::string lastAnswer_;
    std::string lastFailure_;
};

// "2014-03-05%3A10%3A19%3A45": the date, then hour, minute and second, joined by an encoded ":".
std::string songTimestamp(const platform::CivilTime& t);

} // namespace kestrane::links
