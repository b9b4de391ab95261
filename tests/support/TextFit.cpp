/*
 * Predicts where each label, button and group box title of a window is drawn and reports those
 * that run past the room they have. A control is first laid out in its own coordinates; the result
 * is then moved to window coordinates, clipped to what its panels let through, tested for being
 * covered, and compared. The window must be shown and laid out beforehand, since widgets that are
 * not visible are skipped and an unshown window yields no misfits. Nothing is kept between checks
 * except in the report, which merges equal findings from several screens.
 */
#include "tests/support/TextFit.h"

#include "platform/widgets/FittedLabel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionToolButton>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

namespace testsupport {

namespace {

// The text as a button shows it: "&&" is an ampersand, a single "&" marks the shortcut letter.
QString withoutMnemonic(const QString& text) {
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        // The character after an "&" is taken as it is, so "Save && Exit" gives "Save & Exit" and
        // "&Open" gives "Open". A lone "&" at the very end has nothing to mark and is dropped.
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            out += text[i];
        } else if (text[i] != '&') {
            out += text[i];
        }
    }
    return out;
}

QRect inWindow(const QWidget& w, const QRect& r) {
    return QRect(w.mapTo(w.window(), r.topLeft()), r.size());
}

// The part of `w` that shows on its window: inside each panel that holds it and the window.
QRect showingPart(const QWidget& w) {
    // Starts from the whole control and intersects with one ancestor after another, so the result
    // is empty when the control lies wholly outside one of them. Every rectangle is in window
    // coordinates, without which they could not be intersected.
    QRect part = inWindow(w, w.rect());
    for (const QWidget* up = w.parentWidget(); up; up = up->parentWidget()) {
        part &= inWindow(*up, up->rect());
        if (up->isWindow())
            break;
    }
    return part;
}

// The widget drawn topmost at `at` (window coordinates) under `w`: as the window's childAt,
// but also over controls that let the mouse through, which still cover what lies under them.
QWidget* drawnAt(QWidget* w, QPoint at) {
    const QList<QObject*>& children = w->children();
    // Later siblings are drawn over earlier ones, hence the reverse order: the first child
    // containing the point is the topmost. The point is shifted into that child's coordinates
    // before looking further down.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (!(*it)->isWidgetType())
            continue;
        auto* child = static_cast<QWidget*>(*it);
        if (child->isWindow() || child->isHidden() || !child->geometry().contains(at))
            continue;
        return drawnAt(child, at - child->pos());
    }
    return w;
}

// True when some of `text` of `w` (the rectangle, window coordinates) is seen: at one of a few
// points of it, nothing else is drawn over `w`.
bool seen(QWidget& w, const QRect& text) {
    if (!w.isVisible() || text.isEmpty())
        return false;
    QWidget* window = w.window();
    const int y = text.center().y();
    // Samples at a quarter, the middle and three quarters of the width, at mid height: a text from
    // x = 0 to 99 is probed at 25, 49 and 74. A hit on a child of the control counts as the
    // control itself, and one free point is enough.
    for (const int x :
         {text.left() + text.width() / 4, text.center().x(), text.right() - text.width() / 4}) {
        QWidget* top = drawnAt(window, QPoint(x, y));
        if (top == &w || w.isAncestorOf(top))
            return true;
    }
    return false;
}

// One control's text as laid out, before any clipping by panels. The drawn rectangle may be larger
// than the room; that excess is what the check looks for.
struct Layout {
    QString text;
    QRect drawn; // in the control
    QRect room;  // the control's rectangle for its text, in the control
};

std::optional<Layout> labelLayout(const QLabel& label) {
    const QString text = label.text();
    if (text.trimmed().isEmpty())
        return std::nullopt;
    // A fitted label draws in the size with which its text fits, not in its own.
    const auto* fitted = dynamic_cast<const platform::FittedLabel*>(&label);
    const QFont font = fitted ? fitted->drawnFont() : label.font();
    const QFontMetrics fm(font);
    QRect cr = label.contentsRect();
    const int m = label.margin();
    cr.adjust(m, m, -m, -m);
    const Qt::Alignment align = label.alignment();
    // A negative indent means automatic: a framed label then gets half the width of an "x" less
    // the margin, so an "x" of 8 px and a margin of 1 give 3. The indent moves just the edges the
    // text is aligned to, so centred text keeps the full rectangle.
    int indent = label.indent();
    if (indent < 0 && label.frameWidth() > 0)
        indent = fm.horizontalAdvance(QLatin1Char('x')) / 2 - m;
    if (indent > 0) {
        if (align & Qt::AlignLeft)
            cr.setLeft(cr.left() + indent);
        if (align & Qt::AlignRight)
            cr.setRight(cr.right() - indent);
        if (align & Qt::AlignTop)
            cr.setTop(cr.top() + indent);
        if (align & Qt::AlignBottom)
            cr.setBottom(cr.bottom() - indent);
    }
    const bool rich = label.textFormat() == Qt::RichText ||
                      (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
        // Rich text is measured by a document of its own, as font metrics would count the tags as
        // text. The document's margin is set to 0 because its default would enlarge the measured
        // size.
        QTextDocument doc;
        doc.setDocumentMargin(0);
        doc.setDefaultFont(font);
        doc.setHtml(text);
        if (label.wordWrap())
            doc.setTextWidth(cr.width());
        // Without word wrap the ideal width is the room the longest line wants. Fractions are
        // rounded up so that a part of a pixel is not lost.
        const QSize size(
            static_cast<int>(std::ceil(label.wordWrap() ? doc.size().width() : doc.idealWidth())),
            static_cast<int>(std::ceil(doc.size().height())));
        return Layout{doc.toPlainText(),
                      QStyle::alignedRect(label.layoutDirection(), align, size, cr), cr};
    }
    int flags = static_cast<int>(align) | Qt::TextExpandTabs;
    if (label.wordWrap())
        flags |= Qt::TextWordWrap;
    // The bounding rectangle is not cut to the label's: a text too long for it comes back wider or
    // taller, which shows up as a misfit.
    return Layout{text, fm.boundingRect(cr, flags, text), cr};
}

std::optional<Layout> buttonLayout(const QAbstractButton& button) {
    const QString text = withoutMnemonic(button.text());
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const QFontMetrics fm = button.fontMetrics();
    const QStyle* style = button.style();
    // An icon adds its width and a gap of 4 px: a text of 50 px beside a 16 px icon needs 70. The
    // height stays that of one line of text.
    int width = fm.horizontalAdvance(text);
    if (!button.icon().isNull())
        width += button.iconSize().width() + 4;
    const QSize size(width, fm.height());
    if (const auto* tool = qobject_cast<const QToolButton*>(&button)) {
        // With an icon in this style the tool button shows no text, so there is nothing to
        // measure. Without an icon the text is still checked.
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            return std::nullopt;
        const int fw = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tool);
        const QRect room = tool->rect().adjusted(fw, fw, -fw, -fw);
        return Layout{
            text, QStyle::alignedRect(tool->layoutDirection(), Qt::AlignCenter, size, room), room};
    }
    QStyleOptionButton opt;
    opt.initFrom(&button);
    opt.text = button.text();
    opt.icon = button.icon();
    opt.iconSize = button.iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    Qt::Alignment align = Qt::AlignCenter;
    if (qobject_cast<const QCheckBox*>(&button)) {
        contents = QStyle::SE_CheckBoxContents;
        align = Qt::AlignLeft | Qt::AlignVCenter;
    } else if (qobject_cast<const QRadioButton*>(&button)) {
        contents = QStyle::SE_RadioButtonContents;
        align = Qt::AlignLeft | Qt::AlignVCenter;
    } else if (const auto* push = qobject_cast<const QPushButton*>(&button)) {
        // Flat and default buttons are passed on to the style, whose contents rectangle can depend
        // on them.
        if (push->isFlat())
            opt.features |= QStyleOptionButton::Flat;
        if (push->isDefault())
            opt.features |= QStyleOptionButton::DefaultButton;
    }
    const QRect room = style->subElementRect(contents, &opt, &button);
    // The size is placed by alignment even when it exceeds the room: a centred text of 100 px in a
    // room of 80 sticks out 10 px on both sides, while a check box's text sticks out at its far
    // end.
    return Layout{text, QStyle::alignedRect(button.layoutDirection(), align, size, room), room};
}

std::optional<Layout> groupBoxLayout(const QGroupBox& box) {
    if (box.title().trimmed().isEmpty())
        return std::nullopt;
    QStyleOptionGroupBox opt;
    opt.initFrom(&box);
    opt.text = box.title();
    opt.lineWidth = 1;
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box.isCheckable())
        opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    // The style supplies just the title's position. Its extent is measured from the title itself,
    // so that the full text is compared with the box.
    const QRect label =
        box.style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, &box);
    const QFontMetrics fm = box.fontMetrics();
    const QRect drawn(label.topLeft(),
                      QSize(fm.horizontalAdvance(withoutMnemonic(box.title())), fm.height()));
    return Layout{withoutMnemonic(box.title()), drawn, box.rect()};
}

} // namespace

// Walks up from the control and puts each name in front, so the window comes first. A widget
// without an object name appears under its class name: "Main/QFrame/lbl".
QString pathOf(const QWidget& control) {
    QStringList names;
    for (const QWidget* w = &control; w; w = w->parentWidget()) {
        names.prepend(w->objectName().isEmpty() ? QString(w->metaObject()->className())
                                                : w->objectName());
        if (w->isWindow())
            break;
    }
    return names.join('/');
}

std::vector<Misfit> textsThatDoNotFit(QWidget& window,
                                      const std::function<bool(const QWidget&)>& purposefullyCut) {
    std::vector<Misfit> misfits;
    // The search covers descendants at any depth but not the window itself, which can be a label
    // or button too and is therefore added.
    QList<QWidget*> all = window.findChildren<QWidget*>();
    all.prepend(&window);
    for (QWidget* w : all) {
        // Dialogs owned by this window are found as descendants as well, but their coordinates
        // refer to a window of their own.
        if (w->window() != &window || !w->isVisible() || w->width() <= 0 || w->height() <= 0)
            continue;
        std::optional<Layout> layout;
        if (const auto* label = qobject_cast<const QLabel*>(w))
            layout = labelLayout(*label);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            layout = buttonLayout(*button);
        else if (const auto* box = qobject_cast<const QGroupBox*>(w))
            layout = groupBoxLayout(*box);
        if (!layout)
            continue;
        // The room is clipped to the showing part while the drawn rectangle stays whole, so text
        // cut off by a panel counts as a misfit too. Only its visible portion is probed for cover;
        // text lying fully out of view is left out.
        const QRect showing = showingPart(*w);
        const QRect room = inWindow(*w, layout->room) & showing;
        const QRect drawn = inWindow(*w, layout->drawn);
        if (!seen(*w, drawn & showing))
            continue;
        if (room.contains(drawn) || purposefullyCut(*w))
            continue;
        misfits.push_back({pathOf(*w), layout->text, drawn, room});
    }
    return misfits;
}

std::string describe(const Misfit& m) {
    std::ostringstream out;
    out << m.control.toStdString() << " | \"" << m.text.toStdString() << "\" | ";
    // Takes the larger overrun of the two sides, not their sum, and 0 when neither is passed. Text
    // from x = 10 to 89 in a room from 10 to 69 is 20 px out.
    const int across =
        std::max({0, m.showing.left() - m.drawn.left(), m.drawn.right() - m.showing.right()});
    const int upDown =
        std::max({0, m.showing.top() - m.drawn.top(), m.drawn.bottom() - m.showing.bottom()});
    out << "needs " << m.drawn.width() << "x" << m.drawn.height() << ", has " << m.showing.width()
        << "x" << m.showing.height() << " (" << across << " px out across, " << upDown
        << " px up or down)";
    return out.str();
}

// The whole described line is the key, so the same control with another text or size gets an entry
// of its own. A screen is noted once per line, even when added again.
void MisfitReport::add(const std::string& screen, const std::vector<Misfit>& misfits) {
    for (const Misfit& m : misfits) {
        const std::string line = describe(m);
        auto it = std::find_if(lines_.begin(), lines_.end(),
                               [&line](const auto& l) { return l.first == line; });
        if (it == lines_.end())
            lines_.push_back({line, {screen}});
        else if (std::find(it->second.begin(), it->second.end(), screen) == it->second.end())
            it->second.push_back(screen);
    }
}

// Lines keep the order in which they were first found, each ending with its screens, as in "| on
// A; B".
std::string MisfitReport::text() const {
    std::string out;
    for (const auto& [line, screens] : lines_) {
        out += line + " | on ";
        for (std::size_t i = 0; i < screens.size(); ++i)
            out += (i ? "; " : "") + screens[i];
        out += "\n";
    }
    return out;
}

} // namespace testsupport
