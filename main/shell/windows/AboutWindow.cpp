/*
 * Builds the frameless start-up and version window and keeps its progress bar moving; the bar
 * shows that time passes, not how much work is done. The constructor creates the labels and the
 * timer, showEvent() switches the timer on, and tick() moves the bar and switches the timer off
 * again once the window is hidden. The other show methods, apart from showSplash(), only change
 * labels that already exist, so they can be called before the window is visible.
 */
#include "main/shell/windows/AboutWindow.h"

#include "main/shell/PowerUp.h"
#include "main/shell/windows/MainLook.h"
#include "platform/Clock.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <algorithm>

namespace kestrane::shell {

namespace {
// The bar grows by 2 pixels a tick, so its 297 pixels take 149 ticks, just under 30 seconds.
constexpr int kTickMs = 200;
constexpr int kWidth = 420;
constexpr int kHeight = 240;
constexpr const char* kAffinityGrey = "color: #A0A0A0;";
constexpr const char* kAffinityWhite = "color: #FFFFFF;";
} // namespace

// Qt::Window makes this a window of its own although it has a parent. The labels are children of
// the window or of one another, so Qt deletes them and the raw pointers need no clean-up.
AboutWindow::AboutWindow(platform::TimerService& timers, QWidget* loadScreen, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), loadScreen_(loadScreen) {
    setObjectName("TfrmAbout");
    setFixedSize(kWidth, kHeight);
    setStyleSheet("QWidget#TfrmAbout { background-color: #282D57; } QLabel { color: white; }");

    auto* logo = logo_ = new QLabel("Kestrane-Ombrix", this);
    logo->setObjectName("Label1");
    logo->setGeometry(16, 16, 388, 44);
    logo->setStyleSheet("font-size: 28px; font-style: italic; font-weight: bold; color: #9FD9FF;");
    auto* product = product_ = new QLabel(this);
    product->setObjectName("Label2");
    product->setGeometry(16, 62, 388, 20);
    auto* version = version_ = new QLabel(kVersionText, this);
    version->setObjectName("fclabel2");
    version->setGeometry(16, 86, 190, 20);
    auto* date = date_ = new QLabel(kVersionDate, this);
    date->setObjectName("fclabel4");
    date->setGeometry(214, 86, 190, 20);
    auto* console = console_ = new QLabel("2016 Radio Automation", this);
    console->setObjectName("arcconsolelbl");
    console->setGeometry(16, 108, 388, 20);
    auto* affinity = new QLabel(this);
    // No member keeps this label: showAffinity() finds it by this name, so the two must be changed
    // together.
    affinity->setObjectName("Label6");
    affinity->setGeometry(16, 130, 388, 18);
    affinity->setStyleSheet(kAffinityGrey);
    // The small picture beside the version's name, shown for the versions that have one.
    picture_ = new QLabel(this);
    picture_->setObjectName("Panel3");
    // Lies on the left end of the product label; showVersionName() moves that label aside when the
    // picture is shown.
    picture_->setGeometry(16, 62, 20, 20);
    picture_->setPixmap(MainLook::texture(Texture::Grey));
    picture_->setScaledContents(true);
    picture_->hide();
    Panel1_ = new QLabel(this);
    Panel1_->setObjectName("Panel1");
    // A child hidden explicitly stays hidden when its window shows, so this panel and the next
    // only carry text.
    Panel1_->hide();
    Panel2_ = new QLabel(this);
    Panel2_->setObjectName("Panel2");
    Panel2_->hide();

    auto* flash = new QLabel(this);
    flash->setObjectName("flashprogresspnl");
    flash->setGeometry(16, 156, 388, 68);
    flash->setStyleSheet("background-color: #000040;");
    flashlbl_ = new QLabel(flash);
    flashlbl_->setObjectName("flashlbl");
    flashlbl_->setGeometry(8, 6, 372, 22);
    flashlbl_->setStyleSheet("color: #00FFFF;");
    auto* container = new QLabel(flash);
    container->setObjectName("progresscontainer");
    // Centred in the 388 pixels of the flash panel: (388 - 297) / 2 gives 45. The bar is a child
    // of this container and is clipped to it.
    container->setGeometry((388 - kProgressWidth) / 2, 36, kProgressWidth, 18);
    container->setStyleSheet("background-color: black;");
    progresspnl_ = new QLabel(container);
    progresspnl_->setObjectName("progresspnl");
    progresspnl_->setGeometry(0, 0, 0, 18);
    progresspnl_->setPixmap(MainLook::texture(Texture::Red));
    progresspnl_->setScaledContents(true);

    // Centred on the screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen a size of 1024 by 768 is assumed, which puts the window at 302, 264.
    const QSize s = screen ? screen->size() : QSize(1024, 768);
    move((s.width() - kWidth) / 2, (s.height() - kHeight) / 2);

    // Created hidden: the timer starts when the window first shows.
    timer_ = timers.createTimer("TfrmAbout.Timer1", kTickMs, [this] { tick(); });
}

void AboutWindow::showSplash() {
    show();
    // Over the main window, which was shown first: without a window manager the window shown
    // last lies on top, and raise() puts it there where one keeps the order.
    raise();
}

// Defined here because the header only declares platform::Timer, and the unique_ptr needs the
// complete type to delete it.
AboutWindow::~AboutWindow() = default;

void AboutWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    timer_->setEnabled(true); // a running timer keeps its phase
}

void AboutWindow::tick() {
    // Comes before the visibility test, so while the load screen shows, the count is kept and the
    // timer stays on. The pointer turns null by itself if that window is deleted.
    if (loadScreen_ && loadScreen_->isVisible())
        return;
    if (!isVisible()) {
        // Hidden, the bar waits at the left; nothing moves it until the window shows again.
        counter_ = 0;
        timer_->setEnabled(false);
        return;
    }
    // Tick 148 draws 296 pixels. Tick 149 counts 298, is drawn as 297 and sets the count back to
    // 0, so the full bar stays for one tick and the next one draws 2.
    counter_ += 2;
    progresspnl_->resize(std::min(counter_, kProgressWidth), progresspnl_->height());
    if (counter_ >= kProgressWidth)
        counter_ = 0;
}

// The width as drawn, not the count: on a full bar it gives 297 while the count is already 0.
int AboutWindow::progressWidth() const {
    return progresspnl_->width();
}

void AboutWindow::showAffinity(const std::string& text, bool white) {
    auto* label = findChild<QLabel*>("Label6");
    label->setText(QString::fromStdString(text));
    label->setStyleSheet(white ? kAffinityWhite : kAffinityGrey);
}

void AboutWindow::showVersionName(const std::string& name, bool withPicture) {
    product_->setText(QString::fromStdString(name));
    picture_->setVisible(withPicture);
    // With the picture the text starts at 16 + 20 + 6 = 42 and is 362 wide; without it, at 16 and
    // 388 wide. The right edge stays at 404 either way.
    const int left = withPicture ? picture_->x() + picture_->width() + 6 : 16;
    product_->setGeometry(left, 62, 404 - left, 20);
}

void AboutWindow::showConsoleSetUp(const std::string& consoleText) {
    version_->setStyleSheet("color: #606060;");
    date_->setStyleSheet("color: #606060;");
    // Puts the logo beneath the other labels, so any that overlap it are drawn on top.
    logo_->lower();
    console_->setText(QString::fromStdString(consoleText));
}

void AboutWindow::showProgressLine(const std::string& line) {
    flashlbl_->setText(QString::fromStdString(line));
}

void AboutWindow::showPowerupPosition(const std::string& text) {
    Panel1_->setText(QString::fromStdString(text));
}

void AboutWindow::showInitFilesPosition(const std::string& text) {
    Panel2_->setText(QString::fromStdString(text));
}

} // namespace kestrane::shell
