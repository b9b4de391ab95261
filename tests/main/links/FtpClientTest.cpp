// The FTP clients: the listing and read-out rules, the stored host, and the session and the
// support upload against a real FTP server (pyftpdlib on 127.0.0.1) through libcurl.

#include "main/links/FtpClient.h"
#include "main/links/FtpClientForm.h"

#include "platform/CurlFtpUpload.h"
#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "tests/support/FtpServer.h"
#include "tests/support/TempDataRoot.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace kestrane::links;
namespace fs = std::filesystem;
using platform::FtpDirection;
using platform::FtpResult;

namespace {

// Covers both listing styles. The name is everything after the fixed columns, inner spaces
// included, so "my file.zip" stays whole and a link keeps its " -> target" tail without counting
// as a folder. A line that describes no entry, such as "total 12", gives an empty name.
TEST(FtpListingLineTest, FolderAndNameFollowTheLineStyle) {
    struct Case {
        const char* line;
        bool folder;
        const char* name;
    };
    const Case cases[] = {
        {"drwxr-xr-x   2 owner group      4096 Jan 05 10:12 uploads", true, "uploads"},
        {"-rw-r--r--   1 owner group     12345 Jan 05 10:12 Send To Velmora.exe", false,
         "Send To Velmora.exe"},
        // A numeric owner and group: the third field is a number, the line is still Unix style.
        {"-rw-r--r--   1 1000     1000      2048 Jan 05 10:12 my file.zip", false, "my file.zip"},
        {"drwxrwxr-x   3 1000     1000      4096 Feb 11  2024 web", true, "web"},
        {"lrwxrwxrwx   1 0 0 7 Mar 01 09:00 link -> target", false, "link -> target"},
        {"01-05-24  10:12AM       <DIR>          uploads", true, "uploads"},
        {"01-05-24  10:12AM                12345 backup 1.exe", false, "backup 1.exe"},
        {"01-05-24  10:12AM                  0   spaced", false, "spaced"},
        {"total 12", false, ""},
    };
    for (const Case& c : cases) {
        const FtpListingEntry e = parseListingLine(c.line);
        EXPECT_EQ(e.folder, c.folder) << c.line;
        EXPECT_EQ(e.name, c.name) << c.line;
    }
}

// The rate is bytes / 1024 divided by elapsed seconds, with two decimals: 1536000 bytes are 1500
// KB, and over 1.5 s that gives 1000.00. An elapsed time of 0 must yield 0.00 instead of dividing
// by zero.
TEST(FtpSpeedTextTest, KilobytesPerElapsedSecond) {
    struct Case {
        std::int64_t bytes;
        std::int64_t elapsedMs;
        const char* text;
    };
    const Case cases[] = {
        {2048, 0, "0.00 KB/s"},   // under a millisecond
        {2048, 500, "4.00 KB/s"}, // 2 KB in half a second
        {1024, 1000, "1.00 KB/s"}, {1536000, 1500, "1000.00 KB/s"}, {0, 250, "0.00 KB/s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ftpSpeedText(c.bytes, c.elapsedMs), c.text) << c.bytes << " " << c.elapsedMs;
}

TEST(FtpHostFileTest, StoredHostOrTheWordFtphost) {
    testsupport::TempDataRoot temp;
    const fs::path file = temp.path() / "Velmora" / "FtpHost.ini";
    EXPECT_EQ(readFtpHost(file), "FTPHOST"); // no file

    // The right section without the key falls back just as a missing file does. The next case has
    // the key in a foreign section, so a reader that searched for the key alone would return
    // "wrong".
    testsupport::TempDataRoot::writeFile(file, "[Server]\r\nOTHER=x\r\n");
    EXPECT_EQ(readFtpHost(file), "FTPHOST"); // no key

    testsupport::TempDataRoot::writeFile(file, "[Other]\r\nFTPHOST=wrong\r\n");
    EXPECT_EQ(readFtpHost(file), "FTPHOST"); // key of another section

    // Storing over the file from the previous step leaves exactly one section and one key. The
    // [Other] section is gone afterwards, so the store rewrites the file and does not merge into
    // it.
    ASSERT_TRUE(storeFtpHost(file, "ftp.station.example"));
    EXPECT_EQ(readFtpHost(file), "ftp.station.example");
    EXPECT_EQ(platform::readFile(file).value_or(""), "[Server]\r\nFTPHOST=ftp.station.example\r\n");

    std::string error;
    // A line break in the host would write a second FTPHOST line into the file. The store refuses
    // it, fills in the error text and leaves the earlier host readable.
    EXPECT_FALSE(storeFtpHost(file, "evil\r\nFTPHOST=other", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readFtpHost(file), "ftp.station.example");
}

TEST(FtpNamesTest, NamesThatCannotReachTheServer) {
    // ftpNameProblem returns the reason a name is refused, and an empty string for a usable one.
    // Refused are the empty name, the two folder references, a path separator and control
    // characters, since a CR LF would end the FTP command and start another.
    for (const char* bad : {"", ".", "..", "a/b", "x\r\nDELE y", "tab\tname", "bell\x07"})
        EXPECT_FALSE(platform::ftpNameProblem(bad).empty()) << bad;
    // Only the whole names "." and ".." are special, so "..." passes. A percent sign is ordinary
    // text here, and "a%2Fb" must not be taken for "a/b". Bytes above 0x7F are no control
    // characters, even where char is signed and they compare below 0x20.
    for (const char* good : {"test.exe", "my file.zip", "ümlaut", "a%2Fb", "..."})
        EXPECT_TRUE(platform::ftpNameProblem(good).empty()) << good;
}

TEST(FtpNamesTest, FoldersResolveAgainstTheCurrentOne) {
    struct Case {
        const char* from;
        const char* to;
        const char* result;
    };
    // Paths are resolved as text, with no server involved. "/web" with "./a/../b" drops the dot,
    // enters a, leaves it again and ends in "/web/b". Going up from the root stays at the root, a
    // leading slash replaces the current folder, a trailing slash is dropped and an empty target
    // changes nothing.
    const Case cases[] = {
        {"/web/uploads", "..", "/web"},      {"/", "..", "/"},
        {"/web", "uploads", "/web/uploads"}, {"/web", "/other/", "/other"},
        {"/web", "./a/../b", "/web/b"},      {"/", "", "/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::resolveFtpFolder(c.from, c.to), c.result) << c.from << " " << c.to;
}

// What a session reports, in order.
class RecordingListener : public platform::FtpSessionListener {
public:
    void ftpStatus(const std::string& t) override { events.push_back("status " + t); }
    void ftpTrace(const std::string& l) override { trace.push_back(l); }
    // The expected size becomes part of the event text, so a test can look for an exact byte
    // count, for example "begin 204803". The direction is not recorded.
    void ftpWorkBegin(FtpDirection, std::int64_t expected) override {
        events.push_back("begin " + std::to_string(expected));
    }
    // Progress reports are only counted. How many arrive depends on timing and block sizes, so
    // they stay out of the ordered events.
    void ftpWork(FtpDirection, std::int64_t) override { ++works; }
    void ftpWorkEnd(FtpDirection) override { events.push_back("end"); }
    void ftpDisconnected() override { events.push_back("disconnected"); }
    // Searches the whole history for an exact text, not just the latest event. A match therefore
    // says that something happened at some point since the listener was created.
    bool saw(const std::string& e) const {
        return std::find(events.begin(), events.end(), e) != events.end();
    }
    std::vector<std::string> events;
    std::vector<std::string> trace;
    int works = 0;
};

// Gives each test its own folder tree, event loop and clock. The server serves only the ftproot
// subfolder, while the local files lie beside it, so a file that turns up on the other side must
// have been transferred.
class FtpSessionTest : public ::testing::Test {
protected:
    FtpSessionTest() {
        fs::create_directories(root() / "web" / "uploads");
        fs::create_directories(temp.path() / "Velmora");
    }

    fs::path root() const { return temp.path() / "ftproot"; }

    // Builds repeatable content in which damage shows. The first 251 bytes already hold NUL, CR
    // and LF, so a text-mode transfer or a cut at a NUL would alter the file. The i / 251 term
    // keeps the pattern from repeating every 256 bytes: byte 0 is 0, byte 256 is 1, so a lost or
    // doubled block is noticed.
    static std::string bytesOf(std::size_t size) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
        return bytes;
    }

    // Runs the event loop (the worker's reports arrive through it) until `done` or 60 s.
    template <class Done>
    bool pumpUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
        // The limit is measured on the real clock, because the server and the worker run in real
        // time while the fixture's simulated clock does not follow them. A condition that already
        // holds returns true without running the loop at all.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            QEventLoop loop;
            // Without this timer exec() would block until some event called quit. Ending the loop
            // after 10 ms lets the condition and the limit be checked again. The timer is bound to
            // the loop object, so it cannot fire on a destroyed one.
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return true;
    }

    fs::path accountFile() const { return temp.path() / "Velmora" / "support.ini"; }
    // Must return void, because ASSERT_TRUE leaves a function with a plain return. It ends only
    // this helper, not the test that called it.
    void writeAccount(int port, const std::string& password) {
        ASSERT_TRUE(platform::atomicWriteOwnerOnly(
            accountFile(), "[SupportFtp]\r\nHost=127.0.0.1\r\nPort=" + std::to_string(port) +
                               "\r\nUser=velmora\r\nPassword=" + password + "\r\n"));
    }

    // Runs one command and waits for its result.
    template <class Command> FtpResult run(Command command) {
        // The command gets a callback that stores its result here, and the event loop runs until
        // the value is present. A command that finishes at once and one that finishes later thus
        // look the same to the caller.
        std::optional<FtpResult> result;
        command([&result](const FtpResult& r) { result = r; });
        EXPECT_TRUE(pumpUntil([&] { return result.has_value(); })) << "no result";
        // After a time-out the caller gets a default FtpResult. The failure is already recorded by
        // the EXPECT above, which is used because an ASSERT cannot stand in a function that
        // returns a value.
        return result.value_or(FtpResult{});
    }

    // QCoreApplication keeps references to argc and argv, so both must live as long as it does.
    // The order of these members matters: the arguments are built before app_ and destroyed after
    // it. Sessions are locals of the test bodies and end before the application.
    int argc_ = 1;
    char name_[16] = "test";
    char* argv_[2] = {name_, nullptr};
    QCoreApplication app_{argc_, argv_};
    testsupport::TempDataRoot temp;
    platform::SimulatedClock clock{platform::SimulatedClock::localDateTime(2026, 12, 14, 9, 0)};
};

TEST_F(FtpSessionTest, BrowsesMakesPutsGetsAndDeletesInBothDataConnectionModes) {
    START_SERVER(server, root(), "station", "s3cret-Pw");
    // Both passes share one server, but each has a new session and listener, so the events and the
    // trace checked at the end belong to a single mode.
    for (const bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        platform::CurlFtpSession session;
        RecordingListener listener;
        session.attachListener(listener);
        session.setPassive(passive);
        session.setTrace(true);
        const platform::FtpLogin login{"127.0.0.1", server.port(), "station", "s3cret-Pw"};

        ASSERT_TRUE(run([&](auto d) { session.connect(login, "/web/uploads", d); }).ok);
        EXPECT_TRUE(session.connected());
        EXPECT_EQ(session.currentFolder(), "/web/uploads");

        // A different name in each pass keeps a folder left behind by the first from satisfying
        // the checks of the second.
        const std::string dirName = passive ? "new folder" : "active dir";
        ASSERT_TRUE(run([&](auto d) { session.makeFolder(dirName, d); }).ok);
        EXPECT_TRUE(fs::is_directory(root() / "web" / "uploads" / dirName));

        // 200 * 1024 + 3 is 204803 bytes: many blocks with an odd remainder, so a mistake in the
        // last, partly filled block changes the file.
        const std::string bytes = bytesOf(200 * 1024 + 3);
        const fs::path local = temp.path() / "local.bin";
        testsupport::TempDataRoot::writeFile(local, bytes);
        ASSERT_TRUE(run([&](auto d) { session.put(local, "up load.bin", d); }).ok);
        EXPECT_EQ(platform::readFile(root() / "web" / "uploads" / "up load.bin").value_or(""),
                  bytes);
        EXPECT_TRUE(listener.saw("begin " + std::to_string(bytes.size())));
        EXPECT_TRUE(listener.saw("end"));

        const FtpResult listing = run([&](auto d) { session.list(d); });
        ASSERT_TRUE(listing.ok);
        std::vector<std::string> names;
        for (const auto& line : listing.lines) {
            const FtpListingEntry e = parseListingLine(line);
            names.push_back((e.folder ? "dir " : "file ") + e.name);
        }
        EXPECT_NE(std::find(names.begin(), names.end(), "dir " + dirName), names.end());
        EXPECT_NE(std::find(names.begin(), names.end(), "file up load.bin"), names.end());

        const fs::path back = temp.path() / "back.bin";
        // The target already exists with other contents. Comparing the whole file afterwards
        // proves that the download replaces it and does not append to it.
        testsupport::TempDataRoot::writeFile(back, "older contents");
        ASSERT_TRUE(run([&](auto d) { session.get("up load.bin", back, d); }).ok);
        EXPECT_EQ(platform::readFile(back).value_or(""), bytes);

        ASSERT_TRUE(run([&](auto d) { session.deleteFile("up load.bin", d); }).ok);
        EXPECT_FALSE(fs::exists(root() / "web" / "uploads" / "up load.bin"));
        ASSERT_TRUE(run([&](auto d) { session.removeFolder(dirName, d); }).ok);
        EXPECT_FALSE(fs::exists(root() / "web" / "uploads" / dirName));

        ASSERT_TRUE(run([&](auto d) { session.changeFolder("..", d); }).ok);
        EXPECT_EQ(session.currentFolder(), "/web");

        // quit() takes no callback. Its end is seen only through the listener, whose reports need
        // the event loop, hence the wait before the connection state is checked.
        session.quit();
        ASSERT_TRUE(pumpUntil([&] { return listener.saw("disconnected"); }));
        EXPECT_FALSE(session.connected());
        EXPECT_TRUE(listener.saw("status Disconnected."));

        // The trace shows the log-in, never the password.
        const auto pass = std::find(listener.trace.begin(), listener.trace.end(), "PASS ****");
        EXPECT_NE(pass, listener.trace.end());
        for (const auto& line : listener.trace)
            EXPECT_EQ(line.find("s3cret-Pw"), std::string::npos) << line;
        for (const auto& e : listener.events)
            EXPECT_EQ(e.find("s3cret-Pw"), std::string::npos) << e;
    }
}

// A server that takes a file's data and then never answers (neither the store nor QUIT): the
// FTP window's Abort, the quit at the station's close and the session's end all finish within
// moments, not after the minutes the server could keep them waiting.
TEST_F(FtpSessionTest, AbortQuitAndTheEndDoNotWaitForAServerThatKeepsQuiet) {
    START_SERVER(server, root(), "station", "Pw-9", "elradfmw", 0, /*muteAfterStore=*/true);
    const platform::FtpLogin login{"127.0.0.1", server.port(), "station", "Pw-9"};
    const fs::path local = temp.path() / "local.bin";
    testsupport::TempDataRoot::writeFile(local, bytesOf(100 * 1024));
    using Clock = std::chrono::steady_clock;
    constexpr auto kPrompt = std::chrono::seconds(10); // a second's grace, and room for a slow PC

    // The values are also used as numbers: they count the rounds already finished. The order of
    // the loop below must match the order of the enumerators.
    enum class End { Abort, Quit, Destroy };
    for (const End end : {End::Abort, End::Quit, End::Destroy}) {
        SCOPED_TRACE(static_cast<int>(end));
        auto session = std::make_unique<platform::CurlFtpSession>();
        ASSERT_TRUE(run([&](auto d) { session->connect(login, "/web/uploads", d); }).ok);
        std::optional<FtpResult> put;
        session->put(local, "stalled.bin", [&put](const FtpResult& r) { put = r; });
        // The server's event list grows over all rounds, so this counts every stalled store so
        // far. Each comparison adds 0 or 1.
        const auto mutes = [&server] {
            int n = 0;
            for (const auto& e : server.events())
                n += e == "MUTE web/uploads/stalled.bin";
            return n;
        };
        // Waits for this round's own stall, not an earlier one: Abort is 0 and needs one MUTE
        // event, Quit is 1 and needs two, Destroy is 2 and needs three.
        ASSERT_TRUE(pumpUntil([&] { return mutes() > static_cast<int>(end); }));
        // The data is in and the server keeps quiet: the store waits for its reply.
        EXPECT_FALSE(pumpUntil([&] { return put.has_value(); }, std::chrono::milliseconds(500)));
        const auto start = Clock::now();
        // An abort still delivers the put's callback, with ok false and the error "aborted". The
        // Quit round waits for the worker to fall idle instead, and the Destroy round does nothing
        // here, so that the reset below meets a store still in progress.
        if (end == End::Abort) {
            session->abort();
            ASSERT_TRUE(pumpUntil([&] { return put.has_value(); }));
            EXPECT_FALSE(put->ok);
            EXPECT_EQ(put->error, "aborted");
        } else if (end == End::Quit) {
            session->quit();
            ASSERT_TRUE(pumpUntil([&] { return !session->working(); }));
            EXPECT_FALSE(session->connected());
        }
        // Destroying the session belongs to the measured time in all three rounds. It also has to
        // happen while `put` exists: the callback writes to that local, which is declared after
        // the session and would otherwise be destroyed first.
        session.reset();
        const auto took = Clock::now() - start;
        EXPECT_LT(took, kPrompt) << std::chrono::duration<double>(took).count() << " s";
        // Removes what the stalled store left on the server, so the next round starts from the
        // same empty folder.
        fs::remove(root() / "web" / "uploads" / "stalled.bin");
    }
}

TEST_F(FtpSessionTest, AFailureSaysSoAndClosesTheConnection) {
    START_SERVER(server, root(), "station", "right");
    platform::CurlFtpSession session;
    RecordingListener listener;
    session.attachListener(listener);
    const platform::FtpLogin wrong{"127.0.0.1", server.port(), "station", "wrong"};

    const FtpResult refused = run([&](auto d) { session.connect(wrong, "/web", d); });
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.error.empty());
    EXPECT_FALSE(session.connected());
    EXPECT_TRUE(listener.saw("disconnected"));
    // The server's own record shows that the log-in was tried and refused there, and did not fail
    // earlier on the client's side.
    EXPECT_TRUE(server.waitFor("LOGIN-FAILED station").has_value());

    // A missing folder and a missing file end the connection, each with its reason.
    const platform::FtpLogin right{"127.0.0.1", server.port(), "station", "right"};
    ASSERT_TRUE(run([&](auto d) { session.connect(right, "/web", d); }).ok);
    EXPECT_FALSE(run([&](auto d) { session.changeFolder("nowhere", d); }).ok);
    EXPECT_FALSE(session.connected());
    // With the connection gone the remembered folder falls back to the root. The same session
    // object can then connect again, as the next step does.
    EXPECT_EQ(session.currentFolder(), "/");

    ASSERT_TRUE(run([&](auto d) { session.connect(right, "/web", d); }).ok);
    const fs::path local = temp.path() / "kept.txt";
    testsupport::TempDataRoot::writeFile(local, "kept");
    EXPECT_FALSE(run([&](auto d) { session.get("missing.bin", local, d); }).ok);
    // A refused download must not truncate or remove the existing target. No transfer in this test
    // succeeds, so the listener's whole history may not contain an "end".
    EXPECT_EQ(platform::readFile(local).value_or(""), "kept"); // the local file stays
    EXPECT_FALSE(listener.saw("end"));
}

TEST_F(FtpSessionTest, ANameWithAControlCharacterNeverReachesTheServer) {
    START_SERVER(server, root(), "station", "pw");
    platform::CurlFtpSession session;
    const platform::FtpLogin login{"127.0.0.1", server.port(), "station", "pw"};
    ASSERT_TRUE(run([&](auto d) { session.connect(login, "/web/uploads", d); }).ok);
    // The file lies outside the session's current folder but within reach of its log-in, so an
    // injected DELE with the full path would really remove it.
    testsupport::TempDataRoot::writeFile(root() / "web" / "victim.txt", "stay");
    const fs::path local = temp.path() / "x.txt";
    testsupport::TempDataRoot::writeFile(local, "x");

    // Sent as it stands, this name would end the store command at the CR LF and issue DELE as a
    // command of its own. The delete and the make-folder below try the same, the latter with a
    // bare LF.
    EXPECT_FALSE(run([&](auto d) { session.put(local, "x.txt\r\nDELE /web/victim.txt", d); }).ok);
    EXPECT_FALSE(run([&](auto d) { session.deleteFile("a\r\nDELE /web/victim.txt", d); }).ok);
    EXPECT_FALSE(run([&](auto d) { session.makeFolder("m\nRMD /web", d); }).ok);
    EXPECT_TRUE(fs::exists(root() / "web" / "victim.txt"));
    // A name with characters a URL cannot hold goes encoded and arrives as it was.
    ASSERT_TRUE(run([&](auto d) { session.put(local, "100% #1?.txt", d); }).ok);
    // In a URL a raw % starts an escape, # a fragment and ? a query, so the file gets this exact
    // name only if all three were encoded. The store needed no new log-in: a refused name leaves
    // the connection open, unlike an error from the server.
    EXPECT_TRUE(fs::exists(root() / "web" / "uploads" / "100% #1?.txt"));
}

// Keeps every status text but only the latest panel state and position. The position starts at -1,
// so a final 0 proves that a report arrived. The maximum keeps the largest value seen, so a later
// report with a smaller one does not hide the file size.
class RecordingStatus final : public UploadStatusView {
public:
    void showUploadPanel(bool shown) override { panel = shown; }
    void showUploadStatus(const std::string& t) override { statuses.push_back(t); }
    void showUploadProgress(std::int64_t p, std::int64_t m) override {
        position = p;
        maximum = std::max(maximum, m);
    }
    bool saw(const std::string& s) const {
        return std::find(statuses.begin(), statuses.end(), s) != statuses.end();
    }
    bool panel = false;
    std::vector<std::string> statuses;
    std::int64_t position = -1;
    std::int64_t maximum = 0;
};

TEST_F(FtpSessionTest, SupportUploadStoresTheFileInWebAndASecondCallDisconnects) {
    START_SERVER(server, root(), "velmora", "rasp6083");
    platform::CurlFtpSession session;
    writeAccount(server.port(), "rasp6083");
    SupportFtpClient client(session, clock, accountFile());
    RecordingStatus view;
    client.attachView(view);

    const std::string bytes = bytesOf(64 * 1024 + 9);
    const fs::path local = temp.path() / "SendToVelmoraZip.exe";
    testsupport::TempDataRoot::writeFile(local, bytes);
    std::optional<bool> stored;
    // The return value says only that the upload was started. Whether the file was stored comes
    // later through the callback, which needs the event loop.
    ASSERT_TRUE(client.UploadToFTPUploadDir(local, "test.exe", [&](bool ok) { stored = ok; }));
    EXPECT_TRUE(view.panel);
    ASSERT_TRUE(pumpUntil([&] { return stored.has_value(); }));
    EXPECT_TRUE(*stored);
    EXPECT_EQ(platform::readFile(root() / "web" / "test.exe").value_or(""), bytes);
    EXPECT_EQ(client.status(), "Transfer complete.");
    EXPECT_EQ(view.maximum, static_cast<std::int64_t>(bytes.size()));
    // After the transfer the progress position is back at 0, while the recorded maximum still
    // holds the full 65545 bytes.
    EXPECT_EQ(view.position, 0);
    EXPECT_TRUE(session.connected()); // the client stays logged in

    // Called again while connected: no upload, the connection closes, the panel toggles.
    EXPECT_FALSE(client.UploadToFTPUploadDir(local, "again.exe"));
    EXPECT_FALSE(view.panel);
    // Waits for both conditions, because the disconnect runs in the worker and the call above
    // returns before it is finished.
    ASSERT_TRUE(pumpUntil([&] { return !session.connected() && !session.working(); }));
    EXPECT_EQ(client.status(), "Disconnected.");
    EXPECT_FALSE(fs::exists(root() / "web" / "again.exe"));
}

TEST_F(FtpSessionTest, SupportUploadWithAWrongPasswordFailsWithoutTransferComplete) {
    START_SERVER(server, root(), "velmora", "the-right-one");
    platform::CurlFtpSession session;
    writeAccount(server.port(), "not-it");
    SupportFtpClient client(session, clock, accountFile());
    RecordingStatus view;
    client.attachView(view);
    const fs::path local = temp.path() / "a.exe";
    testsupport::TempDataRoot::writeFile(local, "zip");

    std::optional<bool> stored;
    // Even with a wrong password the call returns true, since the log-in is tried only after it
    // has returned. The refusal arrives as false in the callback.
    ASSERT_TRUE(client.UploadToFTPUploadDir(local, "test.exe", [&](bool ok) { stored = ok; }));
    ASSERT_TRUE(pumpUntil([&] { return stored.has_value(); }));
    EXPECT_FALSE(*stored);
    EXPECT_FALSE(view.saw("Transfer complete."));
    EXPECT_TRUE(view.saw("Disconnected."));
    // rfind with position 0 tests for a prefix. "Disconnected." was shown at some point too, but
    // the reason for the failure must be the status that remains.
    EXPECT_EQ(client.status().rfind("Upload failed: ", 0), 0u) << client.status();
    EXPECT_FALSE(session.connected());
    for (const auto& s : view.statuses)
        EXPECT_EQ(s.find("not-it"), std::string::npos) << s;
    EXPECT_FALSE(fs::exists(root() / "web" / "test.exe"));
}

class RecordingForm final : public FtpClientFormView {
public:
    // Stores a copy of every state, so a test can check that a status was not shown even for a
    // moment, and not just that it is absent at the end.
    void showState(const FtpFormState& s) override { states.push_back(s); }
    void addDebugLine(const std::string& line) override { debug.push_back(line); }
    const FtpFormState& last() const { return states.back(); }
    std::vector<FtpFormState> states;
    std::vector<std::string> debug;
};

class FtpClientFormTest : public FtpSessionTest {
protected:
    FtpClientForm::Places places() const {
        return {temp.path() / "Velmora" / "FtpHost.ini", accountFile(),
                temp.path() / "SendToVelmoraZip.exe"};
    }
    // One click can run several commands, such as making a folder and listing again, and the tests
    // read the listing straight after this wait. It relies on working() staying true until the
    // last of them is done. With nothing running it returns true at once.
    bool idle(platform::FtpSession& s) {
        return pumpUntil([&] { return !s.working(); });
    }
    platform::ScriptedDialogs dialogs;
};

TEST_F(FtpClientFormTest, OpensWithTheStoredHostOrFtphostAndTheLogInOfTheSecretsFile) {
    platform::CurlFtpSession session;
    {
        FtpClientForm form(session, clock, dialogs, places());
        EXPECT_EQ(form.state().host, "FTPHOST");
        EXPECT_EQ(form.state().user, "dar84");
        EXPECT_EQ(form.state().password, "rasp6083");
        EXPECT_EQ(form.state().currentDir, "/web/uploads");
        EXPECT_FALSE(form.state().functionsEnabled);
        EXPECT_TRUE(form.state().trace);
    }
    // Both files are written between the two forms, and the second form shows their values from
    // the start. The block above ends the first form before the session is handed to the second.
    ASSERT_TRUE(storeFtpHost(places().hostFile, "ftp.example.org"));
    testsupport::TempDataRoot::writeFile(accountFile(),
                                         "[FtpWindow]\r\nUser=ops\r\nPassword=p2\r\n");
    FtpClientForm form(session, clock, dialogs, places());
    EXPECT_EQ(form.state().host, "ftp.example.org");
    EXPECT_EQ(form.state().user, "ops");
    EXPECT_EQ(form.state().password, "p2");
}

TEST_F(FtpClientFormTest, EveryButtonAgainstARealServer) {
    START_SERVER(server, root(), "dar84", "rasp6083");
    fs::create_directories(root() / "web" / "uploads" / "sub");
    const std::string bytes = bytesOf(50 * 1024 + 1);
    testsupport::TempDataRoot::writeFile(root() / "web" / "uploads" / "remote.bin", bytes);
    platform::CurlFtpSession session;
    FtpClientForm form(session, clock, dialogs, places());
    RecordingForm view;
    form.attachView(view);
    // The form has no separate port here: the port is part of the host text, and the text is
    // stored in that form.
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    form.editHost(host);

    form.connectOnRequest(); // Connect: logs in, lists /web/uploads, stores the host
    ASSERT_TRUE(idle(session));
    ASSERT_TRUE(form.state().connected) << form.state().status;
    EXPECT_TRUE(form.state().functionsEnabled);
    EXPECT_EQ(form.state().currentDir, "/web/uploads");
    EXPECT_EQ(readFtpHost(places().hostFile), host);
    // Looks a name up in the listing as it is now and returns its index, or -1. Selections go by
    // index and the listing is read again after each change, so an index from before a command may
    // point to another line.
    auto lineOf = [&](const std::string& name) {
        for (std::size_t i = 0; i < form.state().listing.size(); ++i)
            if (parseListingLine(form.state().listing[i]).name == name)
                return static_cast<int>(i);
        return -1;
    };
    ASSERT_GE(lineOf("sub"), 0);
    ASSERT_GE(lineOf("remote.bin"), 0);

    // The selected line decides what the button does: a folder gives "Change dir", a file gives
    // "Download".
    form.select(lineOf("sub"));
    EXPECT_EQ(form.state().downloadCaption, "Change dir");
    form.select(lineOf("remote.bin"));
    EXPECT_EQ(form.state().downloadCaption, "Download");

    const fs::path local = temp.path() / "got.bin";
    std::string asked;
    // The form passes the selected remote name and receives the local path to write to. `asked`
    // records the name, to show that it was taken from the selected line.
    form.downloadOnRequest([&](const std::string& name) {
        asked = name;
        return local;
    });
    ASSERT_TRUE(idle(session));
    EXPECT_EQ(asked, "remote.bin");
    EXPECT_EQ(platform::readFile(local).value_or(""), bytes);
    EXPECT_EQ(form.state().status, "Transfer complete.");

    form.makeDirOnRequest("made here"); // Make Dir, then the folder listed again
    ASSERT_TRUE(idle(session));
    EXPECT_TRUE(fs::is_directory(root() / "web" / "uploads" / "made here"));
    ASSERT_GE(lineOf("made here"), 0);

    const fs::path toSend = temp.path() / "sent.txt";
    testsupport::TempDataRoot::writeFile(toSend, "sent");
    form.uploadOnRequest(toSend); // Upload under the file's own name
    ASSERT_TRUE(idle(session));
    EXPECT_EQ(platform::readFile(root() / "web" / "uploads" / "sent.txt").value_or(""), "sent");
    ASSERT_GE(lineOf("sent.txt"), 0);

    form.select(lineOf("sent.txt")); // Delete a file, then a folder
    form.deleteOnRequest();
    ASSERT_TRUE(idle(session));
    EXPECT_FALSE(fs::exists(root() / "web" / "uploads" / "sent.txt"));
    form.select(lineOf("made here"));
    form.deleteOnRequest();
    ASSERT_TRUE(idle(session));
    EXPECT_FALSE(fs::exists(root() / "web" / "uploads" / "made here"));

    form.select(lineOf("sub")); // Download on a folder line enters it; Back leaves it
    // The empty path does not matter on a folder line, because the button changes the folder and
    // saves no file.
    form.downloadOnRequest([](const std::string&) { return fs::path(); });
    ASSERT_TRUE(idle(session));
    EXPECT_EQ(form.state().currentDir, "/web/uploads/sub");
    form.backOnRequest();
    ASSERT_TRUE(idle(session));
    EXPECT_EQ(form.state().currentDir, "/web/uploads");
    // Editing the text alone does not move the session; the request after it does. That "uploads"
    // is then listed shows that the form is in the parent folder.
    form.editCurrentDir("/web");
    form.changeDirOnRequest();
    ASSERT_TRUE(idle(session));
    EXPECT_GE(lineOf("uploads"), 0);

    // The same button disconnects when a connection exists. The form then drops its listing,
    // disables the functions and shows the root, so nothing from the old connection can still be
    // selected.
    form.connectOnRequest(); // Disconnect
    ASSERT_TRUE(pumpUntil([&] { return !session.connected() && !session.working(); }));
    EXPECT_FALSE(form.state().connected);
    EXPECT_FALSE(form.state().functionsEnabled);
    EXPECT_TRUE(form.state().listing.empty());
    EXPECT_EQ(form.state().currentDir, "/");

    // The trace went to the list, the password masked.
    EXPECT_NE(std::find(view.debug.begin(), view.debug.end(), "PASS ****"), view.debug.end());
    for (const auto& line : view.debug)
        EXPECT_EQ(line.find("rasp6083"), std::string::npos) << line;
}

TEST_F(FtpClientFormTest, UploadTestSendsToWebUploadsAndAWrongPasswordFails) {
    START_SERVER(server, root(), "dar84", "other");
    const std::string bytes = bytesOf(9000);
    testsupport::TempDataRoot::writeFile(places().uploadTestFile, bytes);
    platform::CurlFtpSession session;
    FtpClientForm form(session, clock, dialogs, places());
    RecordingForm view;
    form.attachView(view);
    form.editHost("127.0.0.1:" + std::to_string(server.port()));

    form.uploadTestOnRequest(); // the default password is not this server's
    ASSERT_TRUE(idle(session));
    EXPECT_FALSE(form.state().connected);
    EXPECT_TRUE(form.state().connectEnabled);
    // Goes through every state the form has shown, since a success message that was later
    // overwritten would be missed by a look at the last one.
    for (const auto& s : view.states)
        EXPECT_NE(s.status, "Transfer complete.");
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().text.rfind("Failed: ", 0), 0u);
    EXPECT_FALSE(fs::exists(root() / "web" / "uploads" / "test.exe"));

    // Correcting the password in the form is enough to try again with the same form and session;
    // the failed log-in leaves neither of them unusable.
    form.editPassword("other");
    EXPECT_TRUE(form.UploadToFTLUploadDir(places().uploadTestFile, "test.exe"));
    ASSERT_TRUE(idle(session));
    EXPECT_EQ(platform::readFile(root() / "web" / "uploads" / "test.exe").value_or(""), bytes);
    EXPECT_TRUE(form.state().functionsEnabled);
    // While connected, a further call starts no upload: it returns false and closes the
    // connection, which the wait below follows to its end.
    EXPECT_EQ(form.UploadToFTLUploadDir(places().uploadTestFile, "again.exe"), false);
    ASSERT_TRUE(pumpUntil([&] { return !session.connected() && !session.working(); }));
    EXPECT_FALSE(fs::exists(root() / "web" / "uploads" / "again.exe"));
}

} // namespace
