/*
 * Builds a window for composing an HTTP request by hand and keeps it in step with an
 * `HttpClientForm`. Edits and clicks go from the controls' signals to operations of the form, and
 * the form's state comes back through `showState`, which writes it into the controls. `showing_`
 * separates the two directions: while it is set, change signals caused by the write-back are
 * dropped instead of returning to the form as edits. The form is held by reference and knows this
 * window as its view from the end of the constructor until the destructor, so it must outlive the
 * window.
 */
#include "main/links/windows/HttpClientWindow.h"

#include "main/links/windows/FormText.h"
#include "platform/widgets/OwnWindows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrane::links {
namespace {

using namespace formtext;

using Method = HttpFormState::Method;

} // namespace

HttpClientWindow::HttpClientWindow(HttpClientForm& form, QWidget* parent)
    : QWidget(parent, Qt::Window), form_(form) {
    setObjectName("THTTPclientform");
    setWindowTitle("Velmora HTTP Client ");
    resize(640, 520);
    // No close box of its own: with no window manager, Escape closes it (FormClose: as "Stop").
    platform::closeOnEscape(*this, [this] { close(); });

    // The controls below are created without a parent. Adding them to a layout that hangs under
    // `top`, or to the layout of a group box, hands them to Qt's parent ownership, so nothing here
    // deletes them.
    auto* top = new QVBoxLayout(this);
    auto* urlRow = new QHBoxLayout;
    urlRow->addWidget(new QLabel("URL:"));
    cbURL_ = named(new QComboBox, "cbURL");
    cbURL_->setEditable(true);
    cbURL_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    urlRow->addWidget(cbURL_, 1);
    btnGo_ = named(new QPushButton("Go!"), "btnGo");
    btnStop_ = named(new QPushButton("Stop"), "btnStop");
    urlRow->addWidget(btnGo_);
    urlRow->addWidget(btnStop_);
    top->addLayout(urlRow);

    auto* optionsRow = new QHBoxLayout;
    Label1_ = named(new QLabel("<u>Protocol</u>"), "Label1");
    Label1_->setToolTip("Send a test request to the song service");
    Label1_->setCursor(Qt::PointingHandCursor);
    optionsRow->addWidget(Label1_);
    cbProtocol_ = named(new QComboBox, "cbProtocol");
    // Adding items to an empty combo box selects the first one and emits change signals. The boxes
    // are filled before the connections are made further down, so these initial choices do not
    // reach the form as edits.
    cbProtocol_->addItems({"1.0", "1.1"});
    optionsRow->addWidget(cbProtocol_);
    optionsRow->addWidget(new QLabel("Method"));
    cbMethod_ = named(new QComboBox, "cbMethod");
    cbMethod_->addItems({"Head", "Get", "Post"});
    optionsRow->addWidget(cbMethod_);
    cbSSL_ = named(new QCheckBox("Use SSL"), "cbSSL");
    optionsRow->addWidget(cbSSL_);
    optionsRow->addStretch(1);
    top->addLayout(optionsRow);

    auto* boxes = new QHBoxLayout;
    auto* auth = new QGroupBox("Authentication");
    auto* authForm = new QFormLayout(auth);
    edUsername_ = named(new QLineEdit, "edUsername");
    edPassword_ = named(new QLineEdit, "edPassword");
    edPassword_->setEchoMode(QLineEdit::Password);
    authForm->addRow("User name", edUsername_);
    authForm->addRow("Password", edPassword_);
    boxes->addWidget(auth);
    auto* proxy = new QGroupBox("Proxy");
    auto* proxyForm = new QFormLayout(proxy);
    edProxyServer_ = named(new QLineEdit, "edProxyServer");
    edProxyPort_ = named(new QLineEdit, "edProxyPort");
    proxyForm->addRow("Server", edProxyServer_);
    proxyForm->addRow("Port", edProxyPort_);
    boxes->addWidget(proxy);
    top->addLayout(boxes);

    auto* post = new QGroupBox("Post data");
    auto* postLayout = new QVBoxLayout(post);
    mePostData_ = named(new QPlainTextEdit, "mePostData");
    mePostData_->setMaximumHeight(60);
    postLayout->addWidget(mePostData_);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel("Post file"));
    edPostFile_ = named(new QLineEdit, "edPostFile");
    fileRow->addWidget(edPostFile_, 1);
    SpeedButton1_ = named(new QToolButton, "SpeedButton1");
    SpeedButton1_->setText("...");
    fileRow->addWidget(SpeedButton1_);
    fileRow->addWidget(new QLabel("Content type"));
    edContentType_ = named(new QLineEdit, "edContentType");
    fileRow->addWidget(edContentType_);
    postLayout->addLayout(fileRow);
    top->addWidget(post);

    memoHTML_ = named(new QPlainTextEdit, "memoHTML");
    memoHTML_->setReadOnly(true);
    top->addWidget(memoHTML_, 1);

    statusBar_ = named(new QStatusBar, "StatusBar1");
    statusBar_->setSizeGripEnabled(false);
    progress_ = named(new QProgressBar, "ProgressBar1");
    progress_->setMaximumWidth(160);
    progress_->setTextVisible(false);
    statusText_ = named(new QLabel, "StatusPanel1");
    connectionText_ = named(new QLabel, "StatusPanel2");
    statusBar_->addWidget(progress_);
    statusBar_->addWidget(statusText_, 1);
    statusBar_->addWidget(connectionText_, 1);
    top->addWidget(statusBar_);

    // The controls' edits go to the form; what it decides comes back through showState.
    connect(cbURL_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!showing_)
            form_.urlChanged(s(t));
    });
    // `clicked` is emitted for the user's clicks only, not for `setChecked`, so no `showing_` test
    // is needed. The same holds for `textEdited` on the line edits, which `setText` does not emit.
    connect(cbSSL_, &QCheckBox::clicked, this, [this](bool on) { form_.sslClicked(on); });
    connect(cbProtocol_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!showing_)
            form_.protocolChanged(s(t));
    });
    connect(cbMethod_, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The index follows the order in which `cbMethod_` was filled: 0 is Head, 2 is Post, and 1
        // or no selection (-1) counts as Get. `showState` holds the reverse mapping, so a change
        // to the item order must be made in all three places.
        if (!showing_)
            form_.methodChanged(i == 0 ? Method::Head : i == 2 ? Method::Post : Method::Get);
    });
    const auto auth2 = [this] {
        if (!showing_)
            form_.authenticationChanged(s(edUsername_->text()), s(edPassword_->text()));
    };
    connect(edUsername_, &QLineEdit::textEdited, this, auth2);
    connect(edPassword_, &QLineEdit::textEdited, this, auth2);
    const auto proxy2 = [this] {
        if (!showing_)
            form_.proxyChanged(s(edProxyServer_->text()), s(edProxyPort_->text()));
    };
    connect(edProxyServer_, &QLineEdit::textEdited, this, proxy2);
    connect(edProxyPort_, &QLineEdit::textEdited, this, proxy2);
    connect(edContentType_, &QLineEdit::textEdited, this,
            [this](const QString& t) { form_.contentTypeChanged(s(t)); });
    // `editingFinished` comes on Return or when the box loses focus, so the form gets a whole path
    // and not one call for each typed letter.
    connect(edPostFile_, &QLineEdit::editingFinished, this,
            [this] { form_.postFileLeft(s(edPostFile_->text())); });
    connect(mePostData_, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_ && !mePostData_->toPlainText().isEmpty())
            form_.postDataLeft(s(mePostData_->toPlainText()));
    });
    connect(SpeedButton1_, &QToolButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, "Post file");
        // A cancelled dialog returns an empty name, which leaves the current post file as it is.
        if (!file.isEmpty())
            form_.postFileLeft(s(file));
    });
    connect(btnGo_, &QPushButton::clicked, this, [this] { form_.go(); });
    connect(btnStop_, &QPushButton::clicked, this, [this] { form_.stop(); });
    // A QLabel has no click signal, so `eventFilter` watches its mouse events instead.
    Label1_->installEventFilter(this);

    // This comes last because `showState` uses nearly every control created above, and from here
    // on the form can call it.
    form_.attachView(*this);
}

HttpClientWindow::~HttpClientWindow() {
    // Runs before the QWidget base destroys the child controls, so the form can no longer call
    // `showState` on a window that is being taken down.
    form_.detachView();
}

void HttpClientWindow::showState(const HttpFormState& st) {
    showing_ = true;
    // The drop-down list is refilled only when its number of entries differs from the form's.
    // `clear` also empties the edit field and the first added item takes its place, so the current
    // address is put back afterwards.
    if (cbURL_->count() != static_cast<int>(st.urls.size())) {
        const QString current = q(st.url);
        cbURL_->clear();
        for (const auto& u : st.urls)
            cbURL_->addItem(q(u));
        cbURL_->setEditText(current);
    }
    // Setting the text moves the cursor to the end. Skipping it when nothing differs lets the user
    // go on typing in the middle of an address while the form reports back.
    if (cbURL_->currentText() != q(st.url))
        cbURL_->setEditText(q(st.url));
    cbProtocol_->setCurrentText(q(st.protocol));
    cbSSL_->setChecked(st.useSsl);
    cbMethod_->setCurrentIndex(st.method == Method::Head ? 0 : st.method == Method::Post ? 2 : 1);
    setText(edUsername_, st.user);
    setText(edPassword_, st.password);
    setText(edProxyServer_, st.proxyServer);
    setText(edProxyPort_, st.proxyPort);
    setText(edPostFile_, st.postFile);
    setText(edContentType_, st.contentType);
    // `setPlainText` resets the cursor, the scroll position and the undo history, so both text
    // boxes are written only when their content really changed.
    if (mePostData_->toPlainText() != q(st.postData))
        mePostData_->setPlainText(q(st.postData));
    if (memoHTML_->toPlainText() != q(st.memo))
        memoHTML_->setPlainText(q(st.memo));
    statusText_->setText(q(st.status));
    connectionText_->setText(q(st.connection));
    // The maximum goes first because QProgressBar ignores a value outside its range: with the
    // maximum still at 100, a progress of 3000 out of 5000 would be dropped. An unknown total
    // becomes 100, since a maximum of 0 would turn the bar into a moving busy indicator.
    progress_->setMaximum(st.progressMax > 0 ? static_cast<int>(st.progressMax) : 100);
    progress_->setValue(static_cast<int>(st.progress));
    btnGo_->setEnabled(st.goEnabled);
    btnStop_->setEnabled(st.stopEnabled);
    if (st.busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
    showing_ = false;
}

void HttpClientWindow::showAnswer(const std::string& text) {
    // `open` returns at once, so the form's call is not held up until the user answers. The box
    // deletes itself when closed, or goes with this window as its child.
    auto* box =
        new QMessageBox(QMessageBox::Information, windowTitle(), q(text), QMessageBox::Ok, this);
    box->setObjectName("songServiceAnswer");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

bool HttpClientWindow::eventFilter(QObject* watched, QEvent* event) {
    // Acts on the release of a mouse button over the label and consumes that event; everything
    // else takes the normal route.
    if (watched == Label1_ && event->type() == QEvent::MouseButtonRelease) {
        form_.sendSongServiceTest(); // Label1Click
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void HttpClientWindow::closeEvent(QCloseEvent* event) {
    // Called for each close, by Escape as well, and whether or not a request is running.
    form_.stop();
    QWidget::closeEvent(event);
}

} // namespace kestrane::links
