/*
 * Shows a cart's rich-text note in a separate window that stays on top while the keyboard remains
 * with the main window. The constructor sizes the window from the screen and lays out its controls
 * once; open() then loads a file and toggles the visibility, and placeUnder() moves the window
 * beneath a given panel. The focus owner is held by a QPointer, so it is tested before each use.
 */
#include "main/shell/windows/TaggedTextWindow.h"

#include "platform/Files.h"
#include "platform/widgets/RichTextBox.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

#include <algorithm>
#include <filesystem>

namespace kestrane::shell {

namespace {
constexpr int kTaggedWidth = 420;
constexpr int kTaggedHeight = 360;
} // namespace

TaggedTextWindow::TaggedTextWindow(QWidget* focusOwner, QSize screen, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), focusOwner_(focusOwner) {
    setObjectName("TfrmTaggedText");
    setWindowTitle("  Kestrane-Ombrix");
    // A default QSize counts as empty, so leaving out the argument selects the primary screen, or
    // 1024 by 768 when there is none.
    if (screen.isEmpty()) {
        const QScreen* primary = QGuiApplication::primaryScreen();
        screen = primary ? primary->size() : QSize(1024, 768);
    }
    // Scaled by the screen's width against 1024 (in whole percent), over the right half.
    const int percent = screen.width() * 100 / 1024;
    // On a 1920 by 1080 screen percent is 187, which gives 785 by 673. The window then starts at x
    // 1048 and y 203, leaving 88 pixels to the screen's middle and 87 to its right edge.
    const int w = kTaggedWidth * percent / 100;
    const int h = kTaggedHeight * percent / 100;
    resize(w, h);
    move(screen.width() - w - (screen.width() / 2 - w) / 2, (screen.height() - h) / 2);

    lblTagTextCartNum_ = new QLabel(this);
    lblTagTextCartNum_->setObjectName("lblTagTextCartNum");
    lblTagTextCartNum_->setGeometry(8, 6, w - 16, 20);
    lblTagTextCartNum_->setStyleSheet("font-weight: bold;");
    lblTagTextTitle_ = new QLabel(this);
    lblTagTextTitle_->setObjectName("lblTagTextTitle");
    lblTagTextTitle_->setGeometry(8, 28, w - 16, 20);
    lblTagTextTitle_->setStyleSheet("font-weight: bold; color: #000080;");
    rchTaggedText_ = new QTextEdit(this);
    rchTaggedText_->setObjectName("rchTaggedText");
    // "OK" below the text puts the window away: with no window manager it has no other close.
    const int okHeight = std::max(24, h / 14);
    // The 68 is the 52 above the text plus 8 between text and button and 8 below the button.
    rchTaggedText_->setGeometry(8, 52, w - 16, h - 68 - okHeight);
    rchTaggedText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    rchTaggedText_->setReadOnly(true);
    // Loading a note changes the text too, so this also runs from open().
    connect(rchTaggedText_, &QTextEdit::textChanged, this, [this] {
        if (focusOwner_)
            focusOwner_->setFocus();
    });
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("okbtn");
    const int okWidth = std::max(80, w / 5);
    ok->setGeometry(w - 8 - okWidth, h - 8 - okHeight, okWidth, okHeight);
    connect(ok, &QPushButton::clicked, this, [this] {
        hide();
        if (focusOwner_)
            focusOwner_->activateWindow();
    });
}

// Works in screen coordinates, since this is a window of its own. A panel at y 100 with height 40
// ends at 140, and the window's top goes to 180.
void TaggedTextWindow::placeUnder(const QWidget& panel) {
    const QPoint corner = panel.mapToGlobal(QPoint(0, 0));
    const QPoint at(corner.x() + (panel.width() - width()) / 2, corner.y() + 2 * panel.height());
    if (pos() != at)
        move(at);
}

bool TaggedTextWindow::open(const std::string& cart, const std::string& title,
                            const std::string& file) {
    // With the error code a failed check yields false instead of an exception; a directory is
    // refused as well.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return false;
    const auto bytes = platform::readFile(file);
    if (bytes) {
        file_ = file;
        platform::showRichText(*rchTaggedText_, *bytes);
        lblTagTextCartNum_->setText(QString::fromStdString("Tagged Text: " + cart));
        lblTagTextTitle_->setText(QString::fromStdString(title));
    }
    // The toggle looks at visibility alone, not at which cart is shown.
    setVisible(!isVisible());
    if (focusOwner_)
        focusOwner_->setFocus();
    return true;
}

} // namespace kestrane::shell
