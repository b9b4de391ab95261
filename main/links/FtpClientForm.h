#pragma once

#include "main/links/FtpClient.h"
#include "platform/Dialogs.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The general FTP client window `TFTPform` ("Velmora FTP client"): browse, upload, download,
// make and delete on any FTP server over its own session. The core keeps the window's state;
// the window shows it through FtpClientFormView and forwards its clicks here.
namespace kestrane::links {

struct FtpFormState {
    std::string host; // "name" or "name:port"
    std::string user;
    std::string password;
    std::string currentDir = "/web/uploads";
    bool trace = true;
    bool passive = false;
    bool connected = false;        // the connect button reads "Disconnect"
    bool connectEnabled = true;    // off while a connect or quit is on its way
    bool functionsEnabled = false; // the command panel (but "Abort"), the menu, CD, Make Dir
    bool abortShown = false;       // from work begin to work end
    std::vector<std::string> listing;
    int selected = -1;
    std::string downloadCaption = "Download"; // "Change dir" for a folder line
    std::string status;
    std::int64_t progress = 0;
    std::int64_t progressMax = 0;
};

class FtpClientFormView {
public:
    virtual ~FtpClientFormView() = default;
    virtual void showState(const FtpFormState& /*state*/) {}
    // A status or trace line for `DebugListBox` (added and selected).
    virtual void addDebugLine(const std::string& /*line*/) {}
};

class FtpClientForm final : public platform::FtpSessionListener {
public:
    struct Places {
        fs::path hostFile;       // "FtpHost.ini"
        fs::path accountFile;    // the owner-only file with the window's log-in
        fs::path uploadTestFile; // what the host label's upload test sends
    };
    FtpClientForm(platform::FtpSession& session, platform::Clock& clock, platform::Dialogs& dialogs,
                  Places places);
    void attachView(FtpClientFormView& view);
    const FtpFormState& state() const { return state_; }

    // What the operator typed.
    void editHost(const std::string& host) { state_.host = host; }
    void editUser(const std::string& user) { state_.user = user; }
    void editPassword(const std::string& password) { state_.password = password; }
    void editCurrentDir(const std::string& dir) { state_.currentDir = dir; }

    void connectOnRequest();                         // ConnectButtonClick
    void changeDirOnRequest();                       // CDButtonClick
    void makeDirOnRequest(const std::string& name);  // MkdirButtonClick, after the input box
    void uploadOnRequest(const fs::path& localFile); // UploadButtonClick, after the open box
    // DownloadButtonClick: a folder line is entered; for a file line `askLocalFile` gives the
    // local name (empty: cancelled).
    void downloadOnRequest(const std::function<fs::path(const std::string& name)>& askLocalFile);
    void deleteOnRequest();     // DeleteButtonClick
    void backOnRequest();       // BackButtonClick
    void select(int line);      // DirectoryListBoxClick
    void abortOnRequest();      // AbortButtonClick
    void setTrace(bool on);     // TraceCheckBoxClick
    void setPassive(bool on);   // UsePassiveClick
    void uploadTestOnRequest(); // Label1Click
    // `UploadToFTLUploadDir`: connected, it disconnects and returns false; otherwise it logs
    // in with the fields, goes to "/web/uploads", puts the file and lists the folder.
    bool UploadToFTLUploadDir(const fs::path& localFile, const std::string& remoteName);
    // The session's state (the shutdown's question).
    platform::FtpSession& session() { return session_; }

    void ftpStatus(const std::string& text) override;
    void ftpTrace(const std::string& line) override;
    void ftpWorkBegin(platform::FtpDirection direction, std::int64_t expectedBytes) override;
    void ftpWork(platform::FtpDirection direction, std::int64_t bytesSoFar) override;
    void ftpWorkEnd(platform::FtpDirection direction) override;
    void ftpDisconnected() override;

private:
    void show();
    void debug(const std::string& line);
    void resetAfterQuit();
    void failed(const platform::FtpResult& result);
    // Logs in with the fields and goes to `folder`; `then` runs when that worked.
    void logIn(const std::string& folder, std::function<void()> then);
    // Change folder (internal): buttons off, change, show the folder, list it, buttons on.
    void enterFolder(const std::string& folder);
    void relist();
    bool selectedLine(FtpListingEntry& entry) const;

    platform::FtpSession& session_;
    platform::Dialogs& dialogs_;
    Places places_;
    FtpTransferMeter meter_;
    FtpFormState state_;
    FtpClientFormView quiet_;
    FtpClientFormView* view_ = &quiet_;
};

} // namespace kestrane::links
