/*
 * Shows the sender's state in a fixed-size window and passes the operator's clicks on to it. The
 * constructor makes each control by name, takes its rectangle from one table, wires the buttons
 * and scales the result last. Calls run both ways: the buttons call the sender with the name as
 * typed at that moment, and the show methods put the sender's texts and numbers into the controls.
 * Closing the window hands the name back to be kept.
 */
#include "utilities/ftpsend/windows/FtpSendWindow.h"

#include "common/windows/ScaledWindow.h"
#include "platform/FontLibrary.h"
#include "platform/widgets/OwnWindows.h"

#include <QCloseEvent>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <limits>

namespace kestrane::ftpsend {
namespace {

// The lamp's colours: aqua, the archive is there; red, it is missing (its design colour).
constexpr const char* kLampPresent = "background-color: #00FFFF; border: 1px solid #404040;";
constexpr const char* kLampMissing = "background-color: #FF0000; border: 1px solid #404040;";

// Design rectangles of the controls, in the window's pixels.
struct Place {
    const char* name;
    int x, y, w, h;
};
// The names here must match those given to make, letter for letter: place finds the rectangle by
// object name, and a control without an entry gets no geometry from it.
constexpr Place kPlaces[] = {
    {"Label1", 20, 12, 400, 26},        {"Label2", 20, 50, 400, 18},
    {"nameeditbox", 20, 70, 400, 24},   {"Label5", 20, 106, 400, 18},
    {"ledpnl", 20, 129, 14, 14},        {"existslbl", 44, 126, 376, 20},
    {"Label4", 20, 158, 300, 18},       {"Button2", 330, 154, 90, 26},
    {"ProgressBar1", 20, 192, 400, 18}, {"statusbarlbl", 20, 218, 300, 36},
    {"Button1", 330, 218, 90, 26},      {"Label3", 20, 262, 100, 18},
    {"Memo1", 20, 282, 400, 172},
};

void place(QWidget* w) {
    for (const Place& p : kPlaces)
        if (w->objectName() == p.name)
            w->setGeometry(p.x, p.y, p.w, p.h);
}

// The parent is passed as the last constructor argument, after the caller's own, so W needs a
// constructor of that shape; the parent then owns the control. The object name has to be set
// before place, which looks the control up by it.
template <class W, class... Args> W* make(QWidget* parent, const char* name, Args&&... args) {
    auto* w = new W(std::forward<Args>(args)..., parent);
    w->setObjectName(name);
    place(w);
    return w;
}

} // namespace

// The window does not attach itself to the sender here. That has to happen before the sender's
// open, which gives out the kept name only once; the lamp, too, is reported only when it changes,
// so a view attached late could miss both.
FtpSendWindow::FtpSendWindow(FtpSender& sender, QWidget* parent)
    : QWidget(parent), sender_(sender) {
    setObjectName("TFTPsendform");
    setWindowTitle("  Ombrix FTP transmitter");
    setFixedSize(kWidth, kHeight);

    auto* title = make<QLabel>(this, "Label1", "VELMORA OMBRIX FTP SUPPORT");
    // The program's face, a third larger and bold: the window's heading.
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(platform::kProgramFontPixels + 4);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    make<QLabel>(this, "Label2", "Enter Name and Call sign");
    nameeditbox_ = make<QLineEdit>(this, "nameeditbox");
    make<QLabel>(this, "Label5", "Status of File to Send");
    ledpnl_ = make<QFrame>(this, "ledpnl");
    // Red agrees with the sender's own starting state, archive absent, until the first lamp tick
    // reports.
    ledpnl_->setStyleSheet(kLampMissing);
    existslbl_ = make<QLabel>(this, "existslbl", "--------------------");
    make<QLabel>(this, "Label4", "Send Customer Service File to Velmora");
    button2_ = make<QPushButton>(this, "Button2", "Send");
    progressBar1_ = make<QProgressBar>(this, "ProgressBar1");
    progressBar1_->setRange(0, 100);
    progressBar1_->setValue(0);
    progressBar1_->setTextVisible(false);
    statusbarlbl_ = make<QLabel>(this, "statusbarlbl", "------------------");
    // A failed upload puts its whole reason into this label, so the text may need more than one
    // line.
    statusbarlbl_->setWordWrap(true);
    statusbarlbl_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    button1_ = make<QPushButton>(this, "Button1", "Abort");
    make<QLabel>(this, "Label3", "Help");
    memo1_ = make<QPlainTextEdit>(this, "Memo1");
    memo1_->setReadOnly(true);
    memo1_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo1_->setPlainText(helpText());

    // The name is read at the click, not when the connection is made, so later edits in the box
    // count.
    connect(button2_, &QPushButton::clicked, this, [this] { sender_.send(typedName()); });
    connect(button1_, &QPushButton::clicked, this, [this] { sender_.abortTransfer(); });
    // The window's only close is its frame's, which a station without a window manager does
    // not draw: Escape closes it (and so ends the program, its name kept).
    platform::closeOnEscape(*this, [this] { close(); });
    // Drawn for a 1024 x 768 screen; larger with a larger screen.
    common::scaleWindow(*this, common::companionPermille(nullptr));
}

QString FtpSendWindow::helpText() {
    return QStringLiteral(
        "This program sends a customer service file made by Kestrane-Ombrix to Velmora's FTP "
        "site. The file, SendToVelmoraZip.exe, is made by Kestrane-Ombrix and kept in its "
        "KestraneBackUps folder; it holds a copy of the station's schedule, logs and setup "
        "files.\n\n"
        "This program belongs in the same folder as Kestrane-Ombrix.\n\n"
        "To make a current file, go to MENU, SETUP in Kestrane-Ombrix and click the CREATE "
        "VELMORA ZIP FILE button at the bottom of the setup window. This program tells you when "
        "the file is missing.\n\n"
        "A broadband connection is needed: the file is about 1 MB.\n\n"
        "The first time, the PC's firewall may ask whether to let the transfer through (the "
        "server connects back to this PC for the file). Answer yes and send again.\n\n"
        "If the FTP transfer fails, rename the file with the extension .KST (upper case) and "
        "send it as an e-mail attachment to support@velmora.example.");
}

std::string FtpSendWindow::typedName() const {
    // Gives UTF-8, which showName reads back, so a name with accents survives being kept and shown
    // again.
    return nameeditbox_->text().toStdString();
}

void FtpSendWindow::showName(const std::string& name) {
    nameeditbox_->setText(QString::fromStdString(name));
}

void FtpSendWindow::showArchive(bool present, const std::string& text) {
    ledpnl_->setStyleSheet(present ? kLampPresent : kLampMissing);
    existslbl_->setText(QString::fromStdString(text));
}

void FtpSendWindow::showStatus(const std::string& text) {
    statusbarlbl_->setText(QString::fromStdString(text));
}

void FtpSendWindow::showProgress(std::int64_t position, std::int64_t maximum) {
    // A bar counts in int: a file beyond its range is shown in proportion. No known size
    // shows an empty bar (a range of 0 to 0 would make Qt's busy bar).
    if (maximum <= 0) {
        progressBar1_->setRange(0, 100);
        progressBar1_->setValue(0);
        return;
    }
    constexpr std::int64_t kLimit = std::numeric_limits<int>::max();
    // Rounding the divisor up keeps the range within int. For 5,000,000,000 bytes the quotient is
    // 2, the divisor 3 and the range 1,666,666,666; half the file, 2,500,000,000, then stands at
    // 833,333,333. Sizes that fit use 1 and stay exact.
    const std::int64_t divisor = maximum > kLimit ? maximum / kLimit + 1 : 1;
    progressBar1_->setRange(0, static_cast<int>(maximum / divisor));
    // The clamp comes before the division and the cast, so a position beyond the maximum shows a
    // full bar and a negative one an empty bar.
    progressBar1_->setValue(
        static_cast<int>(std::clamp<std::int64_t>(position, 0, maximum) / divisor));
}

void FtpSendWindow::centreOnScreen() {
    // Uses the window's size after scaling, and the screen area left free by panels and task bars.
    // Without a screen the window stays where it is.
    if (const QScreen* s = screen())
        move(common::centredOn(s->availableGeometry(), size()));
}

void FtpSendWindow::closeEvent(QCloseEvent* event) {
    // Runs for Escape as well as for the frame's close, since both go through close(). The name is
    // read while the box still exists, before the base class handles the event.
    sender_.close(typedName());
    QWidget::closeEvent(event);
}

} // namespace kestrane::ftpsend
