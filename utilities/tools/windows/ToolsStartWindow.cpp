#include "utilities/tools/windows/ToolsStartWindow.h"

#include "common/ScreenScale.h"
#include "common/windows/PcInfoWindow.h"
#include "common/windows/ScaledWindow.h"
#include "platform/widgets/OwnWindows.h"
#include "utilities/tools/windows/PcSetupWindow.h"
#include "utilities/tools/windows/SigGenWindow.h"
#include "utilities/tools/windows/SoundWindow.h"
#include "utilities/tools/windows/TermWindow.h"

#include <QBitmap>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include <algorithm>

namespace kestrane::tools {

namespace {

struct ToolButton {
    const char* name;
    const char* caption;
    Tool tool;
};
constexpr ToolButton kButtons[kToolCount] = {
    {"button1", "PC Info", Tool::PcInfo}, {"button2", "PC Setup", Tool::PcSetup},
    {"button3", "Sound", Tool::Sound},    {"button4", "Sig Gen", Tool::SigGen},
    {"button5", "Com", Tool::Com},
};

// Dark blue RGB 37, 43, 114; the button under the mouse turns red. Bold, a little larger than
// the program's face (the font is set, not styled, so that it grows with the screen).
const char* const kButtonStyle = "QPushButton { color: rgb(37, 43, 114); background: transparent;"
                                 " border: none; }"
                                 "QPushButton:hover { color: red; }";
constexpr int kButtonFontPixels = 15;

} // namespace

QImage ToolsStartWindow::backgroundPicture(int permille) {
    QImage image(common::scaledLength(kWidth, permille), common::scaledLength(kHeight, permille),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.scale(image.width() / double(kWidth), image.height() / double(kHeight));
    // A tall plate with rounded ends and a notch for the title: the shape the mask follows.
    QPainterPath plate;
    plate.addRoundedRect(QRectF(0, 20, kWidth, kHeight - 20), 40, 40);
    QPainterPath tab;
    tab.addRoundedRect(QRectF(30, 0, kWidth - 60, 60), 20, 20);
    const QPainterPath shape = plate.united(tab);
    QLinearGradient fill(0, 0, kWidth, kHeight);
    fill.setColorAt(0, QColor(214, 222, 240));
    fill.setColorAt(1, QColor(150, 166, 204));
    p.fillPath(shape, fill);
    p.setPen(QPen(QColor(37, 43, 114), 3));
    p.drawPath(shape);
    p.setPen(QColor(37, 43, 114));
    QFont title = p.font();
    title.setBold(true);
    title.setPixelSize(14);
    p.setFont(title);
    p.drawText(QRect(30, 8, kWidth - 60, 44), Qt::AlignCenter, "Velmora\nTools");
    return image;
}

ToolsStartWindow::ToolsStartWindow(ToolsProgram& program, platform::Dialogs& dialogs,
                                   platform::TimerService& timers, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), program_(program),
      permille_(common::companionPermille(nullptr)), picture_(backgroundPicture(permille_)) {
    setObjectName("Ttoolsstartform");
    setWindowTitle("Velmora Tools");
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(kWidth, kHeight);

    for (int i = 0; i < kToolCount; ++i) {
        auto* b = new QPushButton(kButtons[i].caption, this);
        b->setObjectName(kButtons[i].name);
        b->setStyleSheet(kButtonStyle);
        QFont bold = b->font();
        bold.setBold(true);
        bold.setPixelSize(kButtonFontPixels);
        b->setFont(bold);
        b->setCursor(Qt::PointingHandCursor);
        b->setGeometry(20, 90 + i * 56, kWidth - 40, 40);
        const Tool tool = kButtons[i].tool;
        connect(b, &QPushButton::clicked, this, [this, tool] { program_.tools().toggle(tool); });
    }
    auto* close = new QToolButton(this);
    close->setObjectName("Image1");
    close->setText("x");
    close->setToolTip("Close Velmora Tools");
    close->setStyleSheet("QToolButton { color: white; background: rgb(37, 43, 114);"
                         " border-radius: 9px; font-weight: bold; }"
                         "QToolButton:hover { background: red; }");
    close->setGeometry(kWidth / 2 - 9, kHeight - 40, 18, 18);
    connect(close, &QToolButton::clicked, this, &ToolsStartWindow::closeRequested);
    common::scaleWindow(*this, permille_);
    setMask(QBitmap::fromImage(picture_.createAlphaMask()));
    move(common::scaledLength(kLeft, permille_), common::scaledLength(kTop, permille_));

    // The tool windows, in the order the program creates them; all hidden.
    pcInfo_ = std::make_unique<common::PcInfoWindow>(program.pcInformation());
    pcSetup_ = std::make_unique<PcSetupWindow>(program.pcSetup());
    sigGen_ = std::make_unique<SigGenWindow>(program.signalGenerator(), timers);
    sound_ = std::make_unique<SoundWindow>(program);
    term_ = std::make_unique<TermWindow>(program.terminal(), dialogs);
    windows_ = {pcInfo_.get(), pcSetup_.get(), sound_.get(), sigGen_.get(), term_.get()};
    for (QWidget* w : windows_) {
        common::scaleWindow(*w, permille_);
        w->installEventFilter(this);
        // No close box of their own with no window manager: Escape closes them as one would
        // (the PC information window sees to its own).
        if (w != pcInfo_.get())
            platform::closeOnEscape(*w, [w] { w->close(); });
    }
    program.tools().attachView(*this);
}

ToolsStartWindow::~ToolsStartWindow() {
    program_.tools().detachView();
    for (QWidget* w : windows_)
        w->removeEventFilter(this);
}

QWidget* ToolsStartWindow::toolWindow(Tool tool) const {
    return windows_[static_cast<std::size_t>(tool)];
}

void ToolsStartWindow::showTool(Tool tool, bool visible) {
    QWidget* w = toolWindow(tool);
    if (!visible) {
        w->hide();
        return;
    }
    // Beside the start window, whose buttons stay clear of it: they open and close the tools.
    // On a small screen the window gives up width rather than lie over them.
    const int gap = common::scaledLength(kGap, permille_);
    if (const QScreen* s = screen()) {
        const QRect room = s->geometry();
        const int left = x() + width() + gap;
        const QSize fits(
            std::max(w->minimumWidth(), std::min(w->width(), room.right() + 1 - left)),
            std::max(w->minimumHeight(), std::min(w->height(), room.bottom() + 1 - y())));
        if (fits != w->size())
            w->resize(fits);
    }
    platform::showOver(*w, *this, QPoint(width() + gap, 0));
}

bool ToolsStartWindow::eventFilter(QObject* watched, QEvent* event) {
    // A tool window closed by its own close button is only hidden; the switch notes it.
    if (event->type() == QEvent::Close) {
        for (int i = 0; i < kToolCount; ++i)
            if (watched == windows_[static_cast<std::size_t>(i)])
                program_.tools().closed(static_cast<Tool>(i));
    }
    return QWidget::eventFilter(watched, event);
}

void ToolsStartWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, picture_);
}

} // namespace kestrane::tools
