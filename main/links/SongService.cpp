#include "main/links/SongService.h"

#include "common/TimeText.h"
#include "main/links/NowPlayingText.h"
#include "platform/Text.h"

#include <cstdio>

namespace kestrane::links {
namespace {

using platform::twoFigures;

} // namespace

std::string songTimestamp(const platform::CivilTime& t) {
    char year[8];
    std::snprintf(year, sizeof year, "%04d", t.year);
    return std::string(year) + "-" + twoFigures(t.month) + "-" + twoFigures(t.day) + "%3A" +
           twoFigures(t.hour) + "%3A" + twoFigures(t.minute) + "%3A" + twoFigures(t.second);
}

SongService::SongService(platform::HttpClient& http, const platform::Clock& clock,
                         SongServiceAccount account)
    : http_(http), clock_(clock), account_(std::move(account)) {}

SongService::~SongService() {
    http_.cancel();
}

void SongService::TuneGenieOut(const std::string& /*type*/, const std::string& /*code*/,
                               const std::string& title, const std::string& artist,
                               const std::string& runtime) {
    // 1. Only with a station, a user and a password, or in test mode; silently otherwise.
    const auto& s = settings_.setup;
    const bool complete = !platform::trim(s[0]).empty() && !platform::trim(s[1]).empty() &&
                          !platform::trim(s[2]).empty();
    if (!complete && !settings_.testMode)
        return;
    // 2. The length in whole seconds, truncated.
    const std::int32_t tenths = common::RunTimeToTenths("00:" + runtime);
    const int length = tenths < 0 ? kUnreadableLength : tenths / 10;
    // 3.
    SendGETtoTuneGenie(false, s[1], s[2], s[0], s[3], title, artist, std::to_string(length));
}

SongRequest SongService::buildRequest(const std::string& user, const std::string& password,
                                      const std::string& station, const std::string& source,
                                      const std::string& title, const std::string& artist,
                                      const std::string& length, bool forceTest) const {
    // 1., 3. Test mode's values replace the setup's.
    const bool test = forceTest || settings_.testMode;
    SongRequest r;
    r.user = test ? account_.testUser : user;
    r.password = test ? account_.testPassword : password;
    const std::string stationId =
        platform::toUpperAscii(platform::trim(test ? account_.testStation : station));
    const std::string sourceCode = platform::trim(test ? account_.testSource : source);
    std::string host = test ? account_.testHost : account_.host;
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    // 2. Every value is encoded, so no text of a tag or a setup file can add a key of its own.
    r.url = host + kPath + "stationId=" + platform::urlEncode(stationId) +
            "&songName=" + platform::urlEncode(platform::trim(title)) +
            "&artistName=" + platform::urlEncode(nowplaying::artistOf(artist)) +
            "&timestamp=" + songTimestamp(clock_.localTime()) +
            "&length=" + platform::urlEncode(platform::trim(length)) +
            "&source=" + platform::urlEncode(sourceCode);
    return r;
}

std::string SongService::SendGETtoTuneGenie(bool showAnswer, const std::string& user,
                                            const std::string& password, const std::string& station,
                                            const std::string& source, const std::string& title,
                                            const std::string& artist, const std::string& length) {
    // 4. The request waits for the main clock, replacing one that still waits.
    waiting_ = buildRequest(user, password, station, source, title, artist, length);
    if (showAnswer)
        view_->showAnswer(lastAnswer_);
    return lastAnswer_;
}

platform::HttpRequest SongService::httpRequest(const SongRequest& request) const {
    platform::HttpRequest h;
    h.method = platform::HttpRequest::Method::Get;
    h.url = request.url;
    h.http11 = false;
    h.user = request.user;
    h.password = request.password;
    h.headers = {"Accept: text/html, */*", "User-Agent: Mozilla/3.0 (compatible; Indy Library)"};
    h.caFile = account_.caFile;
    // A service that never answers does not hold the next song's report for ever.
    h.timeoutSeconds = 60;
    return h;
}

void SongService::attachView(SongServiceView& view) {
    view_ = &view;
    view_->showStatusPanel(settings_.statusPanelShown);
    view_->showStatus(status_);
}

void SongService::applySettings(const SongServiceSettings& settings) {
    settings_ = settings;
    view_->showStatusPanel(settings_.statusPanelShown);
}

void SongService::showStatus(const std::string& text) {
    status_ = text;
    view_->showStatus(status_);
}

void SongService::sendWaitingRequest() {
    if (waiting_.url.empty())
        return;
    showStatus("Looking for data...");
    if (++ticks_ < kSendTicks)
        return;
    ticks_ = 0;
    // One GET at a time: a request queued while one runs waits for the next round.
    if (http_.busy())
        return;
    const SongRequest request = std::move(waiting_);
    waiting_ = {};
    http_.start(httpRequest(request), *this);
}

void SongService::finished(const platform::HttpResponse& response) {
    // The service answers in a word or a line; an answer of megabytes (a wrong address, a proxy's
    // page) is kept and shown only as far as it can be read on the panel.
    lastAnswer_ = platform::shortened(response.body, kMaxAnswerChars);
    if (response.ok) {
        lastFailure_.clear();
        showStatus("Accepted = " + lastAnswer_);
        return;
    }
    lastFailure_ = response.error;
    // The panel shows the service's own words when it sent any.
    showStatus(lastAnswer_.empty() ? "Error = no internet connection" : "Error = " + lastAnswer_);
}

} // namespace kestrane::links
