/*
 * Checks the song service and the loading of its account file with no network and no running
 * timer. A fixture gives the service a fake HTTP client, a simulated clock and an account. Songs
 * go in through TuneGenieOut, which leaves one waiting request, and repeated calls of
 * sendWaitingRequest stand for clock ticks until the twentieth hands the request to the client.
 * The client then stays busy until a test calls finish, whose response comes back as the service's
 * status and last answer. The account test works on a real file in a temporary folder.
 */
#include "main/links/SongService.h"

#include "platform/SimulatedClock.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using kestrane::links::SongService;
using kestrane::links::SongServiceAccount;
using kestrane::links::SongServiceSettings;

// An HTTP client that keeps each request and finishes it when the test says so.
class FakeHttp final : public platform::HttpClient {
public:
    bool busy() const override { return listener_ != nullptr; }
    bool start(const platform::HttpRequest& request, platform::HttpListener& listener) override {
        if (listener_)
            return false;
        requests.push_back(request);
        listener_ = &listener;
        return true;
    }
    void cancel() override {}
    // Call this only after a successful start, which sets the listener. The listener is cleared
    // before it is called, so the client already reads as idle when the service gets the answer.
    void finish(bool ok, const std::string& body) {
        platform::HttpResponse r;
        r.ok = ok;
        // A failure without a body stands for no connection, status 0; one with a body stands for
        // a server's refusal, status 500.
        r.status = ok ? 200 : (body.empty() ? 0 : 500);
        r.body = body;
        r.error = ok ? "" : "Couldn't connect to server";
        auto* l = listener_;
        listener_ = nullptr;
        l->finished(r);
    }
    std::vector<platform::HttpRequest> requests;

private:
    // Not owned. Null means idle, so the pointer doubles as the busy flag.
    platform::HttpListener* listener_ = nullptr;
};

struct Service {
    platform::SimulatedClock clock{platform::SimulatedClock::localDateTime(2014, 3, 5, 10, 19, 45)};
    FakeHttp http;
    SongServiceAccount account = [] {
        SongServiceAccount a;
        // This host ends in a slash and the test host does not; the URLs expected below have a
        // single slash after either.
        a.host = "https://songs.example/";
        a.testHost = "https://staging.example";
        return a;
    }();
    SongService service{http, clock, account};

    explicit Service(SongServiceSettings settings = {{"abcd", "user2", "secret3", "R"}, false}) {
        service.applySettings(settings);
    }
    void blueSky(const std::string& runtime = "03:25.5") {
        // Cart and title come padded with spaces and the artist with a bracketed number, all of
        // which the query has to lose.
        service.TuneGenieOut("M", "10003   ", "Blue Sky                ", "The Band [12]", runtime);
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            service.sendWaitingRequest();
    }
};

TEST(SongService, ASongIsSentOnTheTwentiethTickWithItsQueryAndAccount) {
    Service s;
    s.blueSky();
    s.ticks(19);
    EXPECT_TRUE(s.http.requests.empty());
    EXPECT_EQ(s.service.status(), "Looking for data...");
    s.ticks(1);
    ASSERT_EQ(s.http.requests.size(), 1u);
    const auto& r = s.http.requests[0];
    EXPECT_EQ(r.url,
              "https://songs.example/m2g-web/ws/InsertSong?stationId=ABCD&songName=Blue%20Sky"
              "&artistName=The%20Band&timestamp=2014-03-05%3A10%3A19%3A45&length=205"
              "&source=R");
    EXPECT_EQ(r.user, "user2");
    EXPECT_EQ(r.password, "secret3");
    EXPECT_FALSE(r.http11);
    EXPECT_EQ(r.method, platform::HttpRequest::Method::Get);
    EXPECT_TRUE(s.service.waitingRequest().empty());
    s.ticks(40);
    EXPECT_EQ(s.http.requests.size(), 1u) << "the request is not repeated";
}

TEST(SongService, OnlyTheLastOfSongsLoggedWithinTwoSecondsIsSent) {
    Service s;
    s.blueSky();
    s.ticks(10);
    s.service.TuneGenieOut("M", "10004", "Red Rain", "Other Band", "02:00.0");
    // The second song does not restart the count: 10 + 10 ticks send it, where a fresh count would
    // need 30.
    s.ticks(10);
    ASSERT_EQ(s.http.requests.size(), 1u);
    EXPECT_NE(s.http.requests[0].url.find("songName=Red%20Rain"), std::string::npos);
}

TEST(SongService, LengthIsTruncatedAndAnUnreadableRuntimeIs240) {
    // Seconds are cut, not rounded: 03:25.9 gives 3 * 60 + 25 = 205. A readable zero stays 0,
    // while "3:25" lacks the expected form and falls back to 240. The trailing & stops a longer
    // number from matching.
    const std::pair<const char*, const char*> cases[] = {
        {"03:25.5", "length=205&"}, {"03:25.9", "length=205&"}, {"00:00.0", "length=0&"},
        {"3:25", "length=240&"},    {"ab:cd.e", "length=240&"},
    };
    for (const auto& [runtime, expected] : cases) {
        Service s;
        s.blueSky(runtime);
        EXPECT_NE(s.service.waitingRequest().find(expected), std::string::npos) << runtime;
    }
}

TEST(SongService, IncompleteSetupSendsNothingAndTestModeUsesTheTestValues) {
    // The setups lack in turn a password, a station, and both a source and a user that is more
    // than a space.
    for (const auto& setup : std::vector<std::array<std::string, 4>>{
             {"ABCD", "user2", "", "R"}, {"", "user2", "secret3", "R"}, {"ABCD", " ", "x", ""}}) {
        Service s({setup, false});
        s.blueSky();
        s.ticks(40);
        EXPECT_TRUE(s.http.requests.empty()) << setup[0] << "/" << setup[1] << "/" << setup[2];
    }
    // All four settings are blank, so what is sent comes from the account's test fields, which
    // keep their own defaults except for the host set by the fixture.
    Service test({{"", "", "", ""}, true});
    test.blueSky();
    test.ticks(20);
    ASSERT_EQ(test.http.requests.size(), 1u);
    const auto& r = test.http.requests[0];
    EXPECT_EQ(r.url.rfind("https://staging.example/m2g-web/ws/InsertSong?stationId=VLMR&", 0), 0u)
        << r.url;
    EXPECT_NE(r.url.find("&source=R"), std::string::npos);
    EXPECT_EQ(r.user, "velmora");
    EXPECT_EQ(r.password, "q7vent2x");
}

TEST(SongService, EveryValueIsEncodedSoNoTextAddsAKey) {
    Service s({{"AB&x=1", "u", "p", "R&y"}, false});
    s.service.TuneGenieOut("M", "1", "Rock & Roll?=", "A/B [1]", "01:00.0");
    // The station is put in upper case, so its x becomes X, while the source keeps its small y. An
    // unencoded & would start a new key in the query.
    EXPECT_NE(
        s.service.waitingRequest().find("stationId=AB%26X%3D1&songName=Rock%20%26%20Roll%3F%3D"
                                        "&artistName=A%2FB&"),
        std::string::npos)
        << s.service.waitingRequest();
    EXPECT_NE(s.service.waitingRequest().find("&source=R%26y"), std::string::npos);
}

TEST(SongService, TheAnswerIsShownAsAcceptedOrAsAnError) {
    struct Case {
        bool ok;
        const char* body;
        const char* shown;
    };
    const Case cases[] = {
        {true, "OK 1", "Accepted = OK 1"},
        {false, "", "Error = no internet connection"},
        {false, "bad station", "Error = bad station"},
    };
    for (const auto& c : cases) {
        Service s;
        s.blueSky();
        s.ticks(20);
        s.http.finish(c.ok, c.body);
        EXPECT_EQ(s.service.status(), c.shown);
        EXPECT_EQ(s.service.lastAnswer(), c.body);
    }
}

// An answer of megabytes (a wrong address, a proxy's error page) is kept and shown cut to what a
// panel can show, saying how long it was.
TEST(SongService, AHugeAnswerIsKeptAndShownCut) {
    for (const bool ok : {true, false}) {
        Service s;
        s.blueSky();
        s.ticks(20);
        // 16 * 1024 * 1024 is the 16777216 in the expected text. The limit applies to the answer's
        // own characters; the note about the full length is added after them.
        s.http.finish(ok, std::string(16 * 1024 * 1024, 'x'));
        const std::string kept =
            std::string(SongService::kMaxAnswerChars, 'x') + "... (16777216 characters in all)";
        EXPECT_EQ(s.service.lastAnswer(), kept);
        EXPECT_EQ(s.service.status(), (ok ? "Accepted = " : "Error = ") + kept);
    }
}

TEST(SongService, ARequestQueuedDuringAGetWaitsForTheNextRound) {
    Service s;
    s.blueSky();
    s.ticks(20);
    ASSERT_EQ(s.http.requests.size(), 1u);
    s.service.TuneGenieOut("M", "10004", "Red Rain", "Other Band", "02:00.0");
    // Twenty calls would be enough to send, but the client is busy, so the request is kept instead
    // of dropped.
    s.ticks(20); // the first GET still runs
    EXPECT_EQ(s.http.requests.size(), 1u);
    EXPECT_FALSE(s.service.waitingRequest().empty());
    s.http.finish(true, "OK");
    s.ticks(20);
    ASSERT_EQ(s.http.requests.size(), 2u);
    EXPECT_NE(s.http.requests[1].url.find("Red%20Rain"), std::string::npos);
}

TEST(SongServiceAccount, AMissingFileIsWrittenOwnerOnlyWithTheDefaults) {
    testsupport::TempDataRoot temp;
    const auto file = temp.path() / "Velmora" / "songservice.ini";
    const auto first = kestrane::links::loadSongServiceAccount(file);
    EXPECT_EQ(first.account.testUser, "velmora");
    EXPECT_EQ(first.account.testPassword, "q7vent2x");
    EXPECT_EQ(first.account.windowUser, "dar84");
    EXPECT_EQ(first.account.windowPassword, "rasp6083");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask 0777 keeps the permission bits; 0600 is read and write for the owner alone, as the
    // file holds passwords.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    for (const auto& note : first.notes)
        EXPECT_EQ(note.find("q7vent2x"), std::string::npos);

    // Edited values are read; a file opened to others is closed again.
    testsupport::TempDataRoot::writeFile(file,
                                         "[SongService]\r\nHost=http://127.0.0.1:8\r\n"
                                         "TestPassword=pw-Zq81\r\n[HttpWindow]\r\nUser=me\r\n");
    ::chmod(file.c_str(), 0644);
    const auto second = kestrane::links::loadSongServiceAccount(file);
    EXPECT_EQ(second.account.host, "http://127.0.0.1:8");
    EXPECT_EQ(second.account.testPassword, "pw-Zq81");
    EXPECT_EQ(second.account.windowUser, "me");
    // The edited file has no key for this value, so the default stands even though its neighbour
    // in the same section was changed.
    EXPECT_EQ(second.account.windowPassword, "rasp6083");
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(second.notes.size(), 1u);
    EXPECT_EQ(second.notes[0].find("pw-Zq81"), std::string::npos);
}

} // namespace
