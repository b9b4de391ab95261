#include "common/windows/ScaledWindow.h"

#include "common/ScreenScale.h"
#include "platform/FontLibrary.h"

#include <QBoxLayout>
#include <QFont>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QSpacerItem>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace common {
namespace {

int scaled(int length, int permille) {
    return scaledLength(length, permille);
}

QFont scaledFont(QFont font, int permille) {
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, scaled(font.pixelSize(), permille)));
    else if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * permille / 1000.0);
    return font;
}

// True when `widget` is one of the items `layout` (or a layout inside it) places.
bool places(QLayout* layout, const QWidget* widget) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget)
            return true;
        if (QLayout* inner = item->layout(); inner && places(inner, widget))
            return true;
    }
    return false;
}

void scaleLayout(QLayout* layout, int permille) {
    const QMargins m = layout->contentsMargins();
    layout->setContentsMargins(scaled(m.left(), permille), scaled(m.top(), permille),
                               scaled(m.right(), permille), scaled(m.bottom(), permille));
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        if (grid->horizontalSpacing() >= 0)
            grid->setHorizontalSpacing(scaled(grid->horizontalSpacing(), permille));
        if (grid->verticalSpacing() >= 0)
            grid->setVerticalSpacing(scaled(grid->verticalSpacing(), permille));
    } else if (layout->spacing() >= 0) {
        layout->setSpacing(scaled(layout->spacing(), permille));
    }
    // Fixed gaps (addSpacing) grow too; stretches stay stretches.
    for (int i = 0; i < layout->count(); ++i)
        if (QSpacerItem* gap = layout->itemAt(i)->spacerItem()) {
            const QSize hint = gap->sizeHint();
            const QSizePolicy policy = gap->sizePolicy();
            gap->changeSize(scaled(hint.width(), permille), scaled(hint.height(), permille),
                            policy.horizontalPolicy(), policy.verticalPolicy());
        }
    layout->invalidate();
}

void scaleLimits(QWidget* w, int permille) {
    const QSize least = w->minimumSize();
    const QSize most = w->maximumSize();
    const auto grow = [permille](int length) {
        return length > 0 && length < QWIDGETSIZE_MAX ? scaled(length, permille) : length;
    };
    w->setMinimumSize(grow(least.width()), grow(least.height()));
    w->setMaximumSize(grow(most.width()), grow(most.height()));
}

} // namespace

int companionPermille(const QScreen* screen) {
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1000;
    const QSize size = screen->geometry().size();
    return common::companionPermille(size.width(), size.height());
}

int screenTextPixels(QSize screen) {
    const int permille = screen.isEmpty()
                             ? companionPermille(static_cast<const QScreen*>(nullptr))
                             : common::companionPermille(screen.width(), screen.height());
    return scaledLength(platform::kProgramFontPixels, permille);
}

void useScreenFont() {
    platform::useProgramFont(screenTextPixels());
}

void scaleWindow(QWidget& window, int permille) {
    if (permille == 1000 || permille <= 0)
        return;
    // Every control's font as it is now, before any is changed, then each scaled from that:
    // a control's own font from the size it was given, not from its window's scaled one, and
    // a styled control's (whose style sheet fixed its font when it was styled) as well.
    std::vector<std::pair<QWidget*, QFont>> fonts;
    const QList<QWidget*> controls = window.findChildren<QWidget*>();
    for (QWidget* w : controls)
        if (w->window() == &window)
            fonts.emplace_back(w, w->font());
    window.setFont(scaledFont(window.font(), permille));
    for (auto& [w, font] : fonts)
        w->setFont(scaledFont(font, permille));

    for (QWidget* w : controls) {
        if (w->window() != &window) // a window of its own scales itself
            continue;
        scaleLimits(w, permille);
        // A panel no layout places (a floating panel, a control at a fixed place) is moved
        // and sized by its edges, so that neighbours stay neighbours.
        QWidget* parent = w->parentWidget();
        if (!parent->layout() || !places(parent->layout(), w)) {
            const QRect g = w->geometry();
            const int left = scaled(g.left(), permille);
            const int top = scaled(g.top(), permille);
            w->setGeometry(left, top, scaled(g.left() + g.width(), permille) - left,
                           scaled(g.top() + g.height(), permille) - top);
        }
    }
    for (QLayout* layout : window.findChildren<QLayout*>())
        if (layout->parentWidget() && layout->parentWidget()->window() == &window)
            scaleLayout(layout, permille);

    const QSize size = window.size();
    scaleLimits(&window, permille);
    window.resize(scaled(size.width(), permille), scaled(size.height(), permille));
}

QPoint centredOn(const QRect& screen, const QSize& size) {
    return {screen.left() + std::max(0, (screen.width() - size.width()) / 2),
            screen.top() + std::max(0, (screen.height() - size.height()) / 2)};
}

} // namespace common
