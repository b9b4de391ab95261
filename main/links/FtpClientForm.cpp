/*
 * Runs one FTP session from the operator's clicks and keeps everything the window shows in one
 * state struct, which show() hands to the view. A click that needs the server starts a session
 * command and returns; the result callback goes on to the next step or ends in failed().
 * Connecting chains logIn, enterFolder and relist, and a successful upload, delete or new folder
 * also ends in relist. The listener methods write status and progress into the same state.
 * Callbacks capture this, so the form must outlive pending commands.
 */
#include "main/links/FtpClientForm.h"

#include "common/SupportAccount.h"

#include "platform/Text.h"

namespace kestrane::links {
namespace {

// "host" or "host:port" (a name with more than one ":" is an IPv6 address, port 21).
platform::FtpLogin loginFor(const std::string& field, const std::string& user,
                            const std::string& password) {
    // The whole field is the host until a valid port is split off: "ftp1:2121" gives host "ftp1"
    // and port 2121, while "ftp1:0" stays whole as the host, with port 21.
    platform::FtpLogin login{field, 21, user, password};
    const auto colon = field.find(':');
    if (colon != std::string::npos && field.find(':', colon + 1) == std::string::npos) {
        const auto port = platform::parseWholeNumber(field.substr(colon + 1));
        if (port && *port >= 1 && *port <= 65535) {
            login.host = field.substr(0, colon);
            login.port = *port;
        }
    }
    return login;
}

} // namespace

FtpClientForm::FtpClientForm(platform::FtpSession& session, platform::Clock& clock,
                             platform::Dialogs& dialogs, Places places)
    : session_(session), dialogs_(dialogs), places_(std::move(places)), meter_(clock) {
    // Created: function buttons off, the trace on, the host from "FtpHost.ini".
    const common::FtpWindowLogin login = common::loadFtpWindowLogin(places_.accountFile);
    state_.user = login.user;
    state_.password = login.password;
    state_.host = readFtpHost(places_.hostFile);
    // From here the session may call this form; its trace and passive settings are then set to the
    // state's defaults so that both agree.
    session_.attachListener(*this);
    session_.setTrace(state_.trace);
    session_.setPassive(state_.passive);
}

void FtpClientForm::attachView(FtpClientFormView& view) {
    // Held but not owned, so the view must live as long as show() can be called. Until then view_
    // points at quiet_, whose methods do nothing, and needs no null check.
    view_ = &view;
    show();
}

void FtpClientForm::show() {
    view_->showState(state_);
}

void FtpClientForm::debug(const std::string& line) {
    view_->addDebugLine(line);
}

// Changes the state without showing it; callers do that. With the folder back at "/", the next
// connect asks for the root unless the operator types another.
void FtpClientForm::resetAfterQuit() {
    state_.currentDir = "/";
    state_.listing.clear();
    state_.selected = -1;
    state_.functionsEnabled = false;
    state_.connected = false;
    state_.connectEnabled = true;
    state_.abortShown = false;
}

void FtpClientForm::failed(const platform::FtpResult& result) {
    state_.status = "Failed: " + result.error;
    debug(state_.status);
    // A notice, not a box: the result arrives from the worker, outside the click.
    dialogs_.notify(state_.status);
    // A failed command need not end the connection, so the session is asked: after a refused
    // delete the buttons can come back on, after a lost connection they stay off.
    state_.functionsEnabled = session_.connected();
    state_.connectEnabled = true;
    state_.connected = session_.connected();
    show();
}

void FtpClientForm::logIn(const std::string& folder, std::function<void()> then) {
    // Makes connectOnRequest ignore further clicks until the result arrives; success and failed()
    // both turn it on again.
    state_.connectEnabled = false;
    show();
    const platform::FtpLogin login = loginFor(state_.host, state_.user, state_.password);
    session_.connect(login, folder, [this, then](const platform::FtpResult& result) {
        if (!result.ok) {
            failed(result);
            return;
        }
        state_.functionsEnabled = true;
        state_.connected = true;
        state_.connectEnabled = true;
        state_.currentDir = session_.currentFolder();
        std::string error;
        // Stored only after a successful log-in, so a host that failed does not replace the one in
        // the file. A write error is logged and the session goes on.
        if (!storeFtpHost(places_.hostFile, state_.host, &error))
            debug("The host could not be stored: " + error);
        show();
        then();
    });
}

void FtpClientForm::connectOnRequest() {
    if (!state_.connectEnabled)
        return;
    if (session_.connected() || session_.working()) {
        if (session_.transferring())
            session_.abort();
        session_.quit();
        resetAfterQuit();
        show();
        return;
    }
    // The lambda reads currentDir when it runs; by then logIn has replaced it with the folder the
    // session reports, and that one is entered and listed.
    logIn(state_.currentDir, [this] { enterFolder(state_.currentDir); });
}

void FtpClientForm::enterFolder(const std::string& folder) {
    state_.functionsEnabled = false;
    show();
    session_.changeFolder(folder, [this](const platform::FtpResult& result) {
        if (!result.ok) {
            failed(result);
            return;
        }
        // Taken from the session because the argument may be relative, such as ".." or a bare
        // folder name.
        state_.currentDir = session_.currentFolder();
        relist();
    });
}

void FtpClientForm::relist() {
    state_.functionsEnabled = false;
    show();
    session_.list([this](const platform::FtpResult& result) {
        if (!result.ok) {
            failed(result);
            return;
        }
        state_.listing = result.lines;
        // The old index pointed into the replaced listing, so the selection and the caption
        // derived from it are dropped together.
        state_.selected = -1;
        state_.downloadCaption = "Download";
        state_.functionsEnabled = true;
        show();
    });
}

void FtpClientForm::changeDirOnRequest() {
    if (session_.connected())
        enterFolder(state_.currentDir);
}

void FtpClientForm::makeDirOnRequest(const std::string& name) {
    if (!session_.connected() || name.empty())
        return;
    session_.makeFolder(name, [this](const platform::FtpResult& result) {
        if (result.ok)
            relist();
        else
            failed(result);
    });
}

void FtpClientForm::uploadOnRequest(const fs::path& localFile) {
    if (!session_.connected() || localFile.empty())
        return;
    session_.put(localFile, localFile.filename().string(), [this](const platform::FtpResult& r) {
        if (r.ok)
            relist();
        else
            failed(r);
    });
}

// False for no selection (-1), an index past the listing or a line without a parsed name; use
// entry only after true.
bool FtpClientForm::selectedLine(FtpListingEntry& entry) const {
    if (state_.selected < 0 || state_.selected >= static_cast<int>(state_.listing.size()))
        return false;
    entry = parseListingLine(state_.listing[static_cast<std::size_t>(state_.selected)]);
    return !entry.name.empty();
}

void FtpClientForm::downloadOnRequest(
    const std::function<fs::path(const std::string& name)>& askLocalFile) {
    FtpListingEntry entry;
    if (!session_.connected() || !selectedLine(entry))
        return;
    if (entry.folder) {
        enterFolder(entry.name);
        return;
    }
    const fs::path local = askLocalFile(entry.name);
    if (local.empty())
        return;
    session_.get(entry.name, local, [this](const platform::FtpResult& r) {
        if (!r.ok)
            failed(r);
    });
}

void FtpClientForm::deleteOnRequest() {
    FtpListingEntry entry;
    if (!session_.connected() || !selectedLine(entry))
        return;
    auto after = [this](const platform::FtpResult& r) {
        if (r.ok)
            relist();
        else
            failed(r);
    };
    if (entry.folder)
        session_.removeFolder(entry.name, after);
    else
        session_.deleteFile(entry.name, after);
}

void FtpClientForm::backOnRequest() {
    if (session_.connected())
        enterFolder("..");
}

void FtpClientForm::select(int line) {
    state_.selected = line;
    FtpListingEntry entry;
    // selectedLine fills entry, so it must run before the folder test; with no valid line the
    // caption is "Download".
    state_.downloadCaption = selectedLine(entry) && entry.folder ? "Change dir" : "Download";
    show();
}

void FtpClientForm::abortOnRequest() {
    session_.abort();
}

void FtpClientForm::setTrace(bool on) {
    state_.trace = on;
    session_.setTrace(on);
    show();
}

void FtpClientForm::setPassive(bool on) {
    state_.passive = on;
    session_.setPassive(on);
    show();
}

void FtpClientForm::uploadTestOnRequest() {
    UploadToFTLUploadDir(places_.uploadTestFile, "test.exe");
}

// True means only that the log-in was started; the outcome of the upload comes later, through the
// callbacks.
bool FtpClientForm::UploadToFTLUploadDir(const fs::path& localFile, const std::string& remoteName) {
    if (session_.connected() || session_.working()) {
        session_.quit();
        resetAfterQuit();
        show();
        return false;
    }
    // Path and name are captured by value because the lambda runs after the log-in result, when
    // the caller's arguments may be gone.
    logIn("/web/uploads", [this, localFile, remoteName] {
        session_.put(localFile, remoteName, [this](const platform::FtpResult& r) {
            if (r.ok)
                relist();
            else
                failed(r);
        });
    });
    return true;
}

void FtpClientForm::ftpStatus(const std::string& text) {
    state_.status = text;
    debug(text);
    show();
}

void FtpClientForm::ftpTrace(const std::string& line) {
    debug(line);
}

void FtpClientForm::ftpWorkBegin(platform::FtpDirection, std::int64_t expectedBytes) {
    meter_.begin(expectedBytes);
    state_.abortShown = true;
    state_.progress = 0;
    state_.progressMax = meter_.expected();
    show();
}

void FtpClientForm::ftpWork(platform::FtpDirection direction, std::int64_t bytesSoFar) {
    state_.status = meter_.progress(direction, bytesSoFar);
    state_.progress = bytesSoFar;
    show();
}

void FtpClientForm::ftpWorkEnd(platform::FtpDirection) {
    meter_.end();
    state_.status = ftpTexts::kTransferComplete;
    state_.abortShown = false;
    state_.progress = 0;
    state_.progressMax = 0;
    show();
}

// Also ends a transfer cut off by the drop: the meter is stopped and resetAfterQuit hides "Abort".
void FtpClientForm::ftpDisconnected() {
    meter_.end();
    resetAfterQuit();
    state_.status = ftpTexts::kDisconnected;
    show();
}

} // namespace kestrane::links
