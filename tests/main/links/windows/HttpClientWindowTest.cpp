#include "main/links/windows/HttpClientWindow.h"

#include "platform/CurlHttpClient.h"
#include "platform/SimulatedClock.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/Screens.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>

namespace {

using kestrane::links::HttpClientForm;
using kestrane::links::HttpClientWindow;
using kestrane::links::SongService;
using kestrane::links::SongServiceAccount;
using testsupport::LoopbackHttpServer;

template <typename T> T* child(QWidget& parent, const char* name) {
    T* w = parent.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

class HttpClientWindowTest : public ::testing::Test {
protected:
    explicit HttpClientWindowTest(LoopbackHttpServer::Options options = {false, 200, "hello body"})
        : server(options), service(serviceHttp, clock, account()),
          form(http, service, service.account()), window(form) {
        window.show();
    }
    SongServiceAccount account() const {
        SongServiceAccount a;
        a.testHost = server.base();
        a.windowUrl = server.base() + "/page";
        return a;
    }
    // Lets the event loop deliver the client's reports until `done` or a generous deadline.
    template <typename Done> bool deliverUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return true;
    }
    std::string memo() {
        return child<QPlainTextEdit>(window, "memoHTML")->toPlainText().toStdString();
    }

    testsupport::OwnApplication app_;
    LoopbackHttpServer server;
    platform::SimulatedClock clock{platform::SimulatedClock::localDateTime(2014, 3, 5, 10, 19, 45)};
    platform::CurlHttpClient serviceHttp;
    platform::CurlHttpClient http;
    SongService service;
    HttpClientForm form;
    HttpClientWindow window;
};

TEST_F(HttpClientWindowTest, GoSendsTheRequestAndShowsTheAnswer) {
    auto* password = child<QLineEdit>(window, "edPassword");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(child<QLineEdit>(window, "edUsername")->text(), "dar84");
    child<QComboBox>(window, "cbProtocol")->setCurrentText("1.1");
    auto* go = child<QPushButton>(window, "btnGo");
    ASSERT_TRUE(go->isEnabled());
    // The answer waits while the button is looked at: the click handles events, and on a busy
    // machine a quick answer could otherwise come within it.
    server.hold();
    testsupport::click(go);
    EXPECT_FALSE(go->isEnabled());
    server.release();
    ASSERT_TRUE(deliverUntil([&] { return memo() == "hello body"; })) << memo();
    EXPECT_TRUE(go->isEnabled());
    const auto request = server.requests().at(0);
    EXPECT_EQ(request.target, "/page");
    EXPECT_EQ(request.version, "HTTP/1.1");
    EXPECT_EQ(request.header("Authorization"), "Basic ZGFyODQ6cmFzcDYwODM=");
    EXPECT_EQ(child<QComboBox>(window, "cbURL")->count(), 1) << "the URL joins the list";
    EXPECT_EQ(memo().find("rasp6083"), std::string::npos);
    testsupport::saveScreen(window, "THTTPclientform");
}

TEST_F(HttpClientWindowTest, HeadShowsTheHeaderExample) {
    child<QComboBox>(window, "cbMethod")->setCurrentText("Head");
    testsupport::click(child<QPushButton>(window, "btnGo"));
    ASSERT_TRUE(deliverUntil([&] { return !memo().empty(); }));
    EXPECT_EQ(server.requests().at(0).method, "HEAD");
    EXPECT_EQ(memo().rfind("This is an example of some of the headers returned: \n" +
                               std::string(51, '-') + "\nContent-Type: text/plain\nDate: ",
                           0),
              0u)
        << memo();
}

TEST_F(HttpClientWindowTest, UseSslRewritesTheUrl) {
    struct Case {
        const char* url;
        bool checked;
        const char* result;
    };
    const Case cases[] = {
        {"example.org/a", true, "https://example.org/a"},
        {"http://example.org/a", true, "https://example.org/a"},
        {"https://example.org/a", false, "http://example.org/a"},
        {"http://example.org/a", false, "http://example.org/a"},
    };
    auto* url = child<QComboBox>(window, "cbURL");
    auto* ssl = child<QCheckBox>(window, "cbSSL");
    for (const auto& c : cases) {
        testsupport::typeInto(url->lineEdit(), c.url);
        if (ssl->isChecked() == c.checked)
            testsupport::click(ssl);
        testsupport::click(ssl);
        EXPECT_EQ(ssl->isChecked(), c.checked);
        EXPECT_EQ(url->currentText().toStdString(), c.result) << c.url;
    }
    // A URL typed with "https" checks the box.
    if (ssl->isChecked())
        testsupport::click(ssl);
    testsupport::typeInto(url->lineEdit(), "HTTPS://example.org");
    EXPECT_TRUE(ssl->isChecked());
    testsupport::typeInto(url->lineEdit(), "");
    EXPECT_FALSE(child<QPushButton>(window, "btnGo")->isEnabled());
}

TEST_F(HttpClientWindowTest, TheProtocolLabelSendsTheSongServiceTest) {
    // The answer waits while the request's start is looked at (see the test of Go).
    server.hold();
    testsupport::click(child<QLabel>(window, "Label1"));
    EXPECT_EQ(service.status(), "Start");
    EXPECT_EQ(memo().rfind(server.base() + "/m2g-web/ws/InsertSong?stationId=VLMR&songName=test%20"
                                           "song%20name%202&artistName=test%20artist%20name%202",
                           0),
              0u)
        << memo();
    server.release();
    ASSERT_TRUE(deliverUntil([&] { return service.status() == "hello body"; })) << service.status();
    EXPECT_EQ(server.requests().at(0).header("Authorization"), "Basic dmVsbW9yYTpxN3ZlbnQyeA==");
    EXPECT_NE(server.requests().at(0).target.find("&length=300&source=R"), std::string::npos);
}

TEST_F(HttpClientWindowTest, StopEndsARequestTheServerHolds) {
    server.hold();
    testsupport::click(child<QPushButton>(window, "btnGo"));
    ASSERT_TRUE(server.waitForRequests(1));
    auto* stop = child<QPushButton>(window, "btnStop");
    ASSERT_TRUE(stop->isEnabled());
    testsupport::click(stop);
    ASSERT_TRUE(deliverUntil([&] { return memo() == "Stopped."; })) << memo();
    EXPECT_TRUE(child<QPushButton>(window, "btnGo")->isEnabled());
    server.release();
}

} // namespace
