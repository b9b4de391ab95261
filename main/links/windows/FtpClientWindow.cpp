/*
 * Builds the FTP client window and the upload status panel, both views on objects that do the
 * transfers. Typing and clicks go straight to the form object, which answers with a whole
 * FtpFormState that showState copies into the widgets. While it does so, the flag showing_ stops
 * the check boxes and the directory list from reporting these changes back as the user's. The
 * upload panel works the same way with smaller updates and no such flag, as it has no input to
 * echo. Each view attaches at the end of its constructor and is replaced by an idle one in its
 * destructor.
 */
#include "main/links/windows/FtpClientWindow.h"

#include "main/links/windows/FormText.h"
#include "platform/widgets/FixedPitchFont.h"
#include "platform/widgets/OwnWindows.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrane::links {
namespace {

using namespace formtext;

// A bar of `maximum` 0 would show Qt's busy animation: no transfer shows an empty bar.
void showProgress(QProgressBar* bar, std::int64_t position, std::int64_t maximum) {
    // The maximum goes first because QProgressBar ignores a value outside its present range: going
    // from 100 to 1000 with position 500, the reverse order would drop the 500. With a maximum of
    // 0 the range becomes 0 to 1 and position 0 shows as empty. The clamps also keep both numbers
    // within the bar's int.
    bar->setMaximum(static_cast<int>(std::clamp<std::int64_t>(maximum, 1, INT32_MAX)));
    bar->setValue(static_cast<int>(std::clamp<std::int64_t>(position, 0, INT32_MAX)));
}

} // namespace

// Widgets are created without a parent; adding their row to the window's layout, or adding them to
// the splitter or status bar, gives them one, and with it an owner. A widget left out of these
// would be neither shown in the window nor deleted with it.
FtpClientWindow::FtpClientWindow(FtpClientForm& form, QWidget* parent)
    : QWidget(parent, Qt::Window), form_(form) {
    setObjectName("TFTPform");
    setWindowTitle("Velmora FTP client");
    resize(780, 560);
    // No close box of its own: with no window manager, Escape closes it.
    platform::closeOnEscape(*this, [this] { close(); });

    auto* top = new QVBoxLayout(this);
    auto* fields = new QHBoxLayout;
    Label1_ = named(new QLabel("<u>FTP host name</u>"), "Label1");
    Label1_->setToolTip("Upload test: the support archive as \"test.exe\"");
    Label1_->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so the click is caught in eventFilter.
    Label1_->installEventFilter(this);
    fields->addWidget(Label1_);
    FtpServerEdit_ = named(new QLineEdit, "FtpServerEdit");
    fields->addWidget(FtpServerEdit_, 2);
    fields->addWidget(new QLabel("User ID"));
    UserIDEdit_ = named(new QLineEdit, "UserIDEdit");
    fields->addWidget(UserIDEdit_, 1);
    fields->addWidget(new QLabel("Password"));
    PasswordEdit_ = named(new QLineEdit, "PasswordEdit");
    // Masks only the display; text() and textEdited still carry the real password, which is what
    // editPassword receives.
    PasswordEdit_->setEchoMode(QLineEdit::Password);
    fields->addWidget(PasswordEdit_, 1);
    top->addLayout(fields);

    auto* dirRow = new QHBoxLayout;
    dirRow->addWidget(new QLabel("Current directory"));
    CurrentDirEdit_ = named(new QLineEdit, "CurrentDirEdit");
    dirRow->addWidget(CurrentDirEdit_, 1);
    TraceCheckBox_ = named(new QCheckBox("Connection trace"), "TraceCheckBox");
    UsePassive_ = named(new QCheckBox("Use passive transffer"), "UsePassive");
    top->addLayout(dirRow);
    auto* checks = new QHBoxLayout;
    checks->addWidget(TraceCheckBox_);
    checks->addWidget(UsePassive_);
    checks->addStretch(1);
    top->addLayout(checks);

    auto* commands = new QHBoxLayout;
    commands->setObjectName("CommandPanel");
    ConnectButton_ = named(new QPushButton("Connect"), "ConnectButton");
    CDButton_ = named(new QPushButton("Change directory"), "CDButton");
    MkdirButton_ = named(new QPushButton("Make Dir"), "MkdirButton");
    UploadButton_ = named(new QPushButton("Upload"), "UploadButton");
    DownloadButton_ = named(new QPushButton("Download"), "DownloadButton");
    DeleteButton_ = named(new QPushButton("Delete"), "DeleteButton");
    BackButton_ = named(new QPushButton("Back"), "BackButton");
    AbortButton_ = named(new QPushButton("Abort"), "AbortButton");
    for (auto* b : {ConnectButton_, CDButton_, MkdirButton_, UploadButton_, DownloadButton_,
                    DeleteButton_, BackButton_, AbortButton_})
        commands->addWidget(b, 1);
    top->addLayout(commands);

    auto* splitter = named(new QSplitter(Qt::Vertical), "Splitter1");
    DirectoryListBox_ = named(new QListWidget, "DirectoryListBox");
    DirectoryListBox_->setFont(platform::fixedPitchFont(9));
    // Makes the list emit customContextMenuRequested, which the menu below depends on.
    DirectoryListBox_->setContextMenuPolicy(Qt::CustomContextMenu);
    DebugListBox_ = named(new QListWidget, "DebugListBox");
    splitter->addWidget(DirectoryListBox_);
    splitter->addWidget(DebugListBox_);
    top->addWidget(splitter, 1);

    StatusBar1_ = named(new QStatusBar, "StatusBar1");
    ProgressBar1_ = named(new QProgressBar, "ProgressBar1");
    ProgressBar1_->setTextVisible(false);
    ProgressBar1_->setMaximumWidth(160);
    statusText_ = named(new QLabel, "StatusText");
    StatusBar1_->addWidget(ProgressBar1_);
    StatusBar1_->addWidget(statusText_, 1);
    top->addWidget(StatusBar1_);

    // The four text boxes need no showing_ check, because textEdited is not emitted when showState
    // sets their text.
    connect(FtpServerEdit_, &QLineEdit::textEdited, this,
            [this](const QString& t) { form_.editHost(s(t)); });
    connect(UserIDEdit_, &QLineEdit::textEdited, this,
            [this](const QString& t) { form_.editUser(s(t)); });
    connect(PasswordEdit_, &QLineEdit::textEdited, this,
            [this](const QString& t) { form_.editPassword(s(t)); });
    connect(CurrentDirEdit_, &QLineEdit::textEdited, this,
            [this](const QString& t) { form_.editCurrentDir(s(t)); });
    // toggled is also emitted when showState calls setChecked, hence the check of showing_ here
    // and for the passive box.
    connect(TraceCheckBox_, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_)
            form_.setTrace(on);
    });
    connect(UsePassive_, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_)
            form_.setPassive(on);
    });
    connect(ConnectButton_, &QPushButton::clicked, this, [this] { form_.connectOnRequest(); });
    connect(CDButton_, &QPushButton::clicked, this, [this] { form_.changeDirOnRequest(); });
    connect(MkdirButton_, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QString name =
            QInputDialog::getText(this, "Make new directory", "Name", QLineEdit::Normal, {}, &ok);
        // ok tells a cancelled box from an accepted one; a name accepted while empty still goes to
        // the form.
        if (ok)
            form_.makeDirOnRequest(s(name));
    });
    // Shared by the button and the context menu. A cancelled file box returns an empty string, and
    // then nothing is requested.
    auto upload = [this] {
        const QString file =
            QFileDialog::getOpenFileName(this, "Upload file....", {}, "All files(*.*) (*)");
        if (!file.isEmpty())
            form_.uploadOnRequest(s(file));
    };
    connect(UploadButton_, &QPushButton::clicked, this, upload);
    connect(DownloadButton_, &QPushButton::clicked, this, [this] { download(); });
    connect(DeleteButton_, &QPushButton::clicked, this, [this] { form_.deleteOnRequest(); });
    connect(BackButton_, &QPushButton::clicked, this, [this] { form_.backOnRequest(); });
    connect(AbortButton_, &QPushButton::clicked, this, [this] { form_.abortOnRequest(); });
    // Fires for keyboard moves as well as clicks, and also for the setCurrentRow in showState,
    // which showing_ filters out.
    connect(DirectoryListBox_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!showing_)
            form_.select(row);
    });
    connect(DirectoryListBox_, &QListWidget::itemDoubleClicked, this, [this] { download(); });
    connect(DirectoryListBox_, &QWidget::customContextMenuRequested, this,
            [this, upload](const QPoint& at) {
                QMenu menu(this);
                menu.setObjectName("PopupMenu1");
                // Read once as the menu opens, so its entries are enabled under the same condition
                // as the matching buttons.
                const bool on = form_.state().functionsEnabled;
                menu.addAction("Download", this, [this] { download(); })->setEnabled(on);
                menu.addAction("Upload", this, upload)->setEnabled(on);
                menu.addAction("Delete", this, [this] { form_.deleteOnRequest(); })->setEnabled(on);
                menu.addSeparator();
                menu.addAction("Back", this, [this] { form_.backOnRequest(); })->setEnabled(on);
                // Blocks until the menu is closed, so the menu can live on the stack.
                menu.exec(DirectoryListBox_->mapToGlobal(at));
            });

    // Must stay last: the form may call showState from here on, and that touches nearly every
    // widget made above.
    form_.attachView(*this);
}

// The form outlives the window and still needs a view to call, so it is given an idle one. That
// object is static because the form goes on using it after this destructor has ended.
FtpClientWindow::~FtpClientWindow() {
    static FtpClientFormView none;
    form_.attachView(none);
}

void FtpClientWindow::download() {
    // The form gets a function rather than a path, so it supplies the suggested name and the save
    // box opens only when it asks for one. A cancelled box yields an empty path.
    form_.downloadOnRequest([this](const std::string& name) {
        // The save box asks before it overwrites an existing file.
        const QString file = QFileDialog::getSaveFileName(this, "Download file....", q(name));
        return std::filesystem::path(s(file));
    });
}

// The event is handed on after the request, so the label still gets its normal handling.
bool FtpClientWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label1_ && event->type() == QEvent::MouseButtonRelease)
        form_.uploadTestOnRequest();
    return QWidget::eventFilter(watched, event);
}

// Can be called at any time with a complete state; each widget is set from it, so no earlier call
// matters. showing_ is true from the first line to the last, and an early return added between
// them would leave the window deaf to its check boxes and list.
void FtpClientWindow::showState(const FtpFormState& st) {
    showing_ = true;
    setText(FtpServerEdit_, st.host);
    setText(UserIDEdit_, st.user);
    setText(PasswordEdit_, st.password);
    setText(CurrentDirEdit_, st.currentDir);
    TraceCheckBox_->setChecked(st.trace);
    UsePassive_->setChecked(st.passive);
    // Only the visibility follows the trace setting; addDebugLine adds lines to the hidden list
    // too.
    DebugListBox_->setVisible(st.trace);
    ConnectButton_->setText(st.connected ? "Disconnect" : "Connect");
    ConnectButton_->setDefault(!st.connected);
    ConnectButton_->setEnabled(st.connectEnabled);
    // ConnectButton_ and AbortButton_ are left out because they follow their own fields of the
    // state.
    for (auto* b :
         {CDButton_, MkdirButton_, UploadButton_, DownloadButton_, DeleteButton_, BackButton_})
        b->setEnabled(st.functionsEnabled);
    AbortButton_->setVisible(st.abortShown);
    DownloadButton_->setText(q(st.downloadCaption));
    QStringList lines;
    for (const auto& l : st.listing)
        lines << q(l);
    QStringList shown;
    for (int i = 0; i < DirectoryListBox_->count(); ++i)
        shown << DirectoryListBox_->item(i)->text();
    // The rows are rebuilt only when the listing differs, so a mere progress or status update does
    // not throw away the scroll position.
    if (shown != lines) {
        DirectoryListBox_->clear();
        DirectoryListBox_->addItems(lines);
    }
    // Comes after the rebuild, which loses the current row. With rows "a" and "b" and selected 1,
    // the new list is brought back to "b", and showing_ keeps that from reaching form_.select.
    if (DirectoryListBox_->currentRow() != st.selected)
        DirectoryListBox_->setCurrentRow(st.selected);
    statusText_->setText(q(st.status));
    showProgress(ProgressBar1_, st.progress, st.progressMax);
    showing_ = false;
}

void FtpClientWindow::addDebugLine(const std::string& line) {
    DebugListBox_->addItem(q(line));
    // Making the newest line current also scrolls the list to it.
    DebugListBox_->setCurrentRow(DebugListBox_->count() - 1);
}

UploadStatusPanel::UploadStatusPanel(SupportFtpClient& client, QWidget* parent)
    : QWidget(parent), client_(client) {
    setObjectName("uploadstatuspnl");
    // A child widget does not paint its own background by default, so the main window would show
    // through.
    setAutoFillBackground(true);
    setFixedSize(320, 96);
    auto* top = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    auto* caption = named(new QLabel("Upload Status"), "uploadstatuscaption");
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    head->addWidget(caption, 1);
    Image133_ = named(new QLabel(QString::fromUtf8("\u2715")), "Image133");
    Image133_->setToolTip("Close");
    Image133_->setCursor(Qt::PointingHandCursor);
    // As with the FTP window's label, the picture is a QLabel without a clicked signal, so
    // eventFilter catches the click.
    Image133_->installEventFilter(this);
    head->addWidget(Image133_);
    top->addLayout(head);
    statusbarlbl_ = named(new QLabel, "statusbarlbl");
    top->addWidget(statusbarlbl_);
    auto* row = new QHBoxLayout;
    ProgressBar1_ = named(new QProgressBar, "ProgressBar1");
    ProgressBar1_->setTextVisible(false);
    row->addWidget(ProgressBar1_, 1);
    auto* abort = named(new QPushButton("Abort"), "Button123");
    row->addWidget(abort);
    top->addLayout(row);
    connect(abort, &QPushButton::clicked, this, [this] { client_.abortTransfer(); });
    // Before attachView on purpose: if the client shows the panel on attaching, a later hide()
    // would undo it.
    hide();
    client_.attachView(*this);
}

// Leaves the client a static idle view, so status and progress calls made after the panel is gone
// still have a target.
UploadStatusPanel::~UploadStatusPanel() {
    static UploadStatusView none;
    client_.attachView(none);
}

// The picture asks the client to hide the panel and does not call abortTransfer; only the button
// does that.
bool UploadStatusPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image133_ && event->type() == QEvent::MouseButtonRelease)
        client_.hidePanel();
    return QWidget::eventFilter(watched, event);
}

// Raised on every show, because sibling widgets of the main window may have come to lie above it.
void UploadStatusPanel::showUploadPanel(bool shown) {
    setVisible(shown);
    if (shown)
        raise();
}

void UploadStatusPanel::showUploadStatus(const std::string& text) {
    statusbarlbl_->setText(q(text));
}

// Uses the same clamping as the FTP window, so a maximum of 0 gives an empty bar here too.
void UploadStatusPanel::showUploadProgress(std::int64_t position, std::int64_t maximum) {
    showProgress(ProgressBar1_, position, maximum);
}

} // namespace kestrane::links
