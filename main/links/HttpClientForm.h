#pragma once

#include "main/links/SongService.h"
#include "platform/HttpClient.h"

#include <cstdint>
#include <string>
#include <vector>

// The HTTP client window's state and rules (`THTTPclientform`): a request made by hand (HEAD,
// GET or POST, HTTP 1.0 or 1.1, with authentication, a proxy and post data or a post file), its
// progress and answer, "Stop", and the song service's test request. The window shows the state
// through the view and forwards its controls' changes here.
namespace kestrane::links {

struct HttpFormState {
    using Method = platform::HttpRequest::Method;
    std::vector<std::string> urls; // cbURL's list
    std::string url;
    std::string protocol = "1.0"; // cbProtocol
    bool useSsl = true;           // cbSSL
    Method method = Method::Get;  // cbMethod
    std::string user;             // edUsername
    std::string password;         // edPassword (masked)
    std::string proxyServer;      // edProxyServer
    std::string proxyPort;        // edProxyPort
    std::string postData;         // mePostData
    std::string postFile;         // edPostFile
    std::string contentType;      // edContentType
    std::string memo;             // memoHTML
    std::string status;           // the first status panel: transfer progress
    std::string connection;       // the second status panel: the connection's status
    std::int64_t progress = 0;
    std::int64_t progressMax = 0;
    bool goEnabled = true;
    bool stopEnabled = false;
    bool busy = false; // the hourglass
};

class HttpClientFormView {
public:
    virtual ~HttpClientFormView() = default;
    virtual void showState(const HttpFormState& /*state*/) {}
    // The song service's test answer, for the operator who asked for it.
    virtual void showAnswer(const std::string& /*text*/) {}
};

class HttpClientForm final : private platform::HttpListener {
public:
    // `account` gives the first URL and authentication; `songService` words the test request
    // and shows its answer in its status panel.
    HttpClientForm(platform::HttpClient& http, SongService& songService,
                   const SongServiceAccount& account);
    ~HttpClientForm() override;
    HttpClientForm(const HttpClientForm&) = delete;
    HttpClientForm& operator=(const HttpClientForm&) = delete;

    void attachView(HttpClientFormView& view);
    void detachView() { view_ = &defaultView_; }
    const HttpFormState& state() const { return state_; }

    // --- the controls ---------------------------------------------------------------------------
    void urlChanged(const std::string& url);          // cbURLChange
    void sslClicked(bool checked);                    // cbSSLClick
    void protocolChanged(const std::string& text);    // cbProtocolChange
    void methodChanged(HttpFormState::Method method); // cbMethod
    void authenticationChanged(const std::string& user, const std::string& password);
    void proxyChanged(const std::string& server, const std::string& port);
    void contentTypeChanged(const std::string& type);
    void postFileLeft(const std::string& file); // edPostFileExit, SpeedButton1Click
    void postDataLeft(const std::string& data); // mePostDataExit
    void go();                                  // btnGoClick
    void stop();                                // btnStopClick, FormClose
    void sendSongServiceTest();                 // Label1Click: "Protocol"

    // The request "Go!" makes of the form's fields.
    platform::HttpRequest request() const;

private:
    enum class Running { None, Form, SongTest };
    void httpStatus(const std::string& text) override;
    void workBegin(std::int64_t expectedBytes) override;
    void work(std::int64_t bytesSoFar) override;
    void workEnd() override;
    void finished(const platform::HttpResponse& response) override;
    void show() { view_->showState(state_); }
    void restore();

    platform::HttpClient& http_;
    SongService& songService_;
    HttpFormState state_;
    HttpClientFormView defaultView_;
    HttpClientFormView* view_ = &defaultView_;
    Running running_ = Running::None;
    HttpFormState::Method runningMethod_ = HttpFormState::Method::Get;
    std::int64_t expected_ = 0;
};

// "Use SSL" clicked: checked and no "HTTPS" in the URL gives "https://" + the URL (or + the part
// after "://"); unchecked with "HTTPS" in it gives "http://" + the part after "://".
std::string urlForSsl(const std::string& url, bool checked);

} // namespace kestrane::links
