/*
 * Turns the form's fields into an HTTP request, runs it and shows its progress and answer. The
 * control methods write into one state struct; go() builds a request from it, while the song test
 * takes its request from the song service. Both share one HTTP client, and running_ tells which of
 * them is under way, so a second start is refused and finished() knows where the answer belongs.
 * After a start the client reports through the listener methods, and finished() clears running_
 * before restore() sets the buttons.
 */
#include "main/links/HttpClientForm.h"

#include "platform/Text.h"

#include <algorithm>

namespace kestrane::links {
namespace {

bool hasHttps(const std::string& url) {
    return platform::toUpperAscii(url).find("HTTPS") != std::string::npos;
}

std::string afterScheme(const std::string& url) {
    const auto at = url.find("://");
    return at == std::string::npos ? url : url.substr(at + 3);
}

} // namespace

std::string urlForSsl(const std::string& url, bool checked) {
    if (checked && !hasHttps(url))
        return "https://" + afterScheme(url);
    if (!checked && hasHttps(url))
        return "http://" + afterScheme(url);
    return url;
}

HttpClientForm::HttpClientForm(platform::HttpClient& http, SongService& songService,
                               const SongServiceAccount& account)
    : http_(http), songService_(songService) {
    state_.url = account.windowUrl;
    // With no configured URL the box starts checked, and "Go!" stays off until a URL is entered.
    state_.useSsl = hasHttps(account.windowUrl) || account.windowUrl.empty();
    state_.goEnabled = !state_.url.empty();
    state_.user = account.windowUser;
    state_.password = account.windowPassword;
}

HttpClientForm::~HttpClientForm() {
    // A running request holds this form as its listener, so it is cancelled before the form goes
    // away.
    http_.cancel();
}

void HttpClientForm::attachView(HttpClientFormView& view) {
    view_ = &view;
    show();
}

void HttpClientForm::urlChanged(const std::string& url) {
    state_.url = url;
    state_.goEnabled = !url.empty() && running_ == Running::None;
    // Works one way only: an HTTPS URL checks the box, but another URL leaves it alone, since a
    // half-typed address says nothing yet.
    if (hasHttps(url))
        state_.useSsl = true;
    show();
}

void HttpClientForm::sslClicked(bool checked) {
    state_.useSsl = checked;
    state_.url = urlForSsl(state_.url, checked);
    show();
}

void HttpClientForm::protocolChanged(const std::string& text) {
    // Other text is ignored, and show() puts the last valid choice back in the window.
    if (text == "1.0" || text == "1.1")
        state_.protocol = text;
    show();
}

void HttpClientForm::methodChanged(HttpFormState::Method method) {
    state_.method = method;
}

void HttpClientForm::authenticationChanged(const std::string& user, const std::string& password) {
    state_.user = user;
    state_.password = password;
}

void HttpClientForm::proxyChanged(const std::string& server, const std::string& port) {
    state_.proxyServer = server;
    state_.proxyPort = port;
}

void HttpClientForm::contentTypeChanged(const std::string& type) {
    state_.contentType = type;
}

void HttpClientForm::postFileLeft(const std::string& file) {
    state_.postFile = file;
    // Post file and post data exclude each other: the last one left with content clears the other,
    // and leaving an empty field clears nothing.
    if (!file.empty())
        state_.postData.clear();
    show();
}

void HttpClientForm::postDataLeft(const std::string& data) {
    state_.postData = data;
    if (!data.empty())
        state_.postFile.clear();
    show();
}

platform::HttpRequest HttpClientForm::request() const {
    platform::HttpRequest r;
    r.method = state_.method;
    r.url = state_.url;
    r.http11 = state_.protocol == "1.1";
    r.user = state_.user;
    r.password = state_.password;
    r.proxyHost = platform::trim(state_.proxyServer);
    // A port that is not a number becomes 80; "8080" is used as given.
    r.proxyPort = platform::parseWholeNumber(state_.proxyPort).value_or(80);
    r.contentType = state_.contentType;
    if (!state_.postFile.empty())
        r.postFile = state_.postFile;
    else
        r.postData = state_.postData;
    r.headers = {"Accept: text/html, */*", "User-Agent: Mozilla/3.0 (compatible; Indy Library)"};
    return r;
}

void HttpClientForm::go() {
    if (running_ != Running::None || state_.url.empty())
        return;
    if (std::find(state_.urls.begin(), state_.urls.end(), state_.url) == state_.urls.end())
        state_.urls.push_back(state_.url);
    state_.busy = true;
    state_.stopEnabled = true;
    state_.goEnabled = false;
    state_.memo.clear();
    // Set before start() so that the listener methods find them ready. The method is kept apart
    // because the operator may pick another while the request runs, and finished() needs the one
    // that was sent.
    running_ = Running::Form;
    runningMethod_ = state_.method;
    show();
    if (!http_.start(request(), *this)) {
        running_ = Running::None;
        state_.memo = "A request is still running.";
        restore();
    }
}

void HttpClientForm::stop() {
    http_.cancel();
    // "Go!" stays off here: running_ is cleared only in finished(), and until then go() would
    // refuse anyway.
    state_.stopEnabled = false;
    state_.busy = false;
    show();
}

void HttpClientForm::sendSongServiceTest() {
    if (running_ != Running::None)
        return;
    const SongRequest song = songService_.buildRequest(
        "", "", "", "", "test song name 2", "test artist name 2", "300", /*forceTest=*/true);
    state_.memo = song.url;
    songService_.showStatus("Start");
    running_ = Running::SongTest;
    state_.stopEnabled = true;
    show();
    if (!http_.start(songService_.httpRequest(song), *this)) {
        running_ = Running::None;
        restore();
    }
}

void HttpClientForm::httpStatus(const std::string& text) {
    state_.connection = text;
    show();
}

void HttpClientForm::workBegin(std::int64_t expectedBytes) {
    expected_ = expectedBytes;
    state_.progress = 0;
    state_.progressMax = expectedBytes;
    if (expectedBytes > 0)
        state_.status = "Transfering: " + std::to_string(expectedBytes);
    show();
}

void HttpClientForm::work(std::int64_t bytesSoFar) {
    // Without a known size only a count is shown, "500 bytes."; with 2000 expected it is "500
    // bytes of 2000 bytes." and the bar moves.
    if (expected_ <= 0) {
        state_.status = std::to_string(bytesSoFar) + " bytes.";
    } else {
        state_.status =
            std::to_string(bytesSoFar) + " bytes of " + std::to_string(expected_) + " bytes.";
        state_.progress = bytesSoFar;
    }
    show();
}

void HttpClientForm::workEnd() {
    state_.status = "Done";
    state_.progress = 0;
    show();
}

void HttpClientForm::finished(const platform::HttpResponse& response) {
    const Running was = running_;
    running_ = Running::None;
    if (was == Running::SongTest) {
        // The answer on success and on failure alike.
        const std::string answer =
            response.body.empty() && !response.ok ? response.error : response.body;
        songService_.showStatus(answer);
        view_->showAnswer(answer);
        restore();
        return;
    }
    // The order matters: a cancelled request shows "Stopped." whatever else it carries, and the
    // error text is used only without a body, so a failed request that brought a page still shows
    // that page.
    if (response.cancelled) {
        state_.memo = "Stopped.";
    } else if (!response.ok && response.body.empty()) {
        state_.memo = "Error: " + response.error;
    } else if (runningMethod_ == HttpFormState::Method::Head) {
        state_.memo = "This is an example of some of the headers returned: \r\n" +
                      std::string(51, '-') + "\r\nContent-Type: " + response.contentType +
                      "\r\nDate: " + response.date +
                      "\r\n\r\nYou can view all the headers by examining HTTP.Response";
    } else {
        state_.memo = response.body;
    }
    restore();
}

void HttpClientForm::restore() {
    state_.busy = false;
    state_.stopEnabled = false;
    // Depends on the URL alone, so callers must have set running_ to None first.
    state_.goEnabled = !state_.url.empty();
    show();
}

} // namespace kestrane::links
