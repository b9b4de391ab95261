#include "main/shell/windows/MainLook.h"

#include "main/shell/ScreenLayout.h"
#include "platform/FontLibrary.h"
#include "platform/widgets/PanelPaint.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <QPalette>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <unordered_map>

namespace kestrane::shell {

namespace {

constexpr int kMaxFontPx = 40;

// A raised edge is light above and left, dark below and right; a lowered edge the reverse.
const QColor kEdgeLight(255, 255, 255, 190);
const QColor kEdgeDark(0, 0, 0, 200);
const QColor kDisabledInk(0x80, 0x80, 0x80);
// Marks a control whose background and edge the look paints.
constexpr const char* kPainted = "lookPainted";

// Controls whose background is their text area: their tone is that area's colour, white
// unless they take one.
bool isTextArea(const QWidget& widget) {
    return qobject_cast<const QLineEdit*>(&widget) ||
           qobject_cast<const QAbstractScrollArea*>(&widget);
}

bool hasOwnLook(const QWidget& widget) {
    for (const char* name : {"tone", "ink", "bevel", "fontpx", "face", "bold"})
        if (widget.property(name).isValid())
            return true;
    return false;
}

bool hasOwnFont(const QWidget& widget) {
    return widget.property("fontpx").isValid() || widget.property("face").isValid() ||
           widget.property("bold").isValid();
}

std::optional<QColor> colourOfTone(const QVariant& tone) {
    const QString name = tone.toString();
    bool ok = false;
    const ColourValue rgb = name.startsWith('c') ? name.mid(1).toUInt(&ok, 16) : 0;
    if (!ok)
        return std::nullopt;
    return QColor(redOf(rgb), greenOf(rgb), blueOf(rgb));
}

QColor windowInk(const QWidget& widget) {
    return QApplication::palette(&widget).color(QPalette::Active, QPalette::WindowText);
}

// Text in `ink`, disabled or not; a control that takes no ink shows the window's, grey while
// disabled.
void setTextColours(QPalette& palette, const QColor& ink, const QColor& disabled) {
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Active, role, ink);
        palette.setColor(QPalette::Inactive, role, ink);
        palette.setColor(QPalette::Disabled, role, disabled);
    }
}

// What the look setters last gave a control. Its "tone", "ink" and "bevel" properties say the
// same, but a property read by name first searches the control's whole class for a declared
// property of that name: the setters are called for every row of a screen at each refresh,
// nearly always with what the row has already, so they compare here. A control met for the
// first time is read from its properties; the entry goes with the control.
struct GivenLook {
    std::optional<ColourValue> tone; // as RGB; none while the control has no tone
    std::optional<ColourValue> ink;
    std::optional<Bevel> bevel; // none while no bevel was ever given
    bool painted = false;       // the look paints its background and edge (kPainted)
};

// The RGB a tone name ("c" and six hex figures) stands for.
std::optional<ColourValue> rgbOfToneName(const QString& name) {
    bool ok = false;
    const ColourValue rgb = name.startsWith('c') ? name.mid(1).toUInt(&ok, 16) : 0;
    return ok ? std::optional<ColourValue>(rgb) : std::nullopt;
}

std::optional<ColourValue> toneOfProperty(const QVariant& value) {
    return value.isValid() ? rgbOfToneName(value.toString()) : std::nullopt;
}

// Never destroyed: a control may outlive the program's static objects.
std::unordered_map<const QObject*, GivenLook>& givenLooks() {
    static auto* looks = new std::unordered_map<const QObject*, GivenLook>;
    return *looks;
}

GivenLook readGivenLook(const QWidget& widget) {
    GivenLook given;
    given.tone = toneOfProperty(widget.property("tone"));
    given.ink = toneOfProperty(widget.property("ink"));
    if (widget.property("bevel").isValid())
        given.bevel = MainLook::bevelOf(widget);
    given.painted = widget.property(kPainted).toBool();
    return given;
}

GivenLook& givenLookOf(QWidget& widget) {
    auto& looks = givenLooks();
    if (const auto it = looks.find(&widget); it != looks.end())
        return it->second;
    QObject::connect(&widget, &QObject::destroyed,
                     [key = static_cast<const QObject*>(&widget)] { givenLooks().erase(key); });
    return looks.emplace(&widget, readGivenLook(widget)).first->second;
}

// The control's properties were set all at once: what it was given is read from them again.
void refreshGivenLook(const QWidget& widget) {
    if (const auto it = givenLooks().find(&widget); it != givenLooks().end())
        it->second = readGivenLook(widget);
}

} // namespace

MainLook::MainLook(int permille) : permille_(permille) {}

QString MainLook::toneName(ColourValue colour) {
    // "c" and six lower-case hex figures, written out: the animation names two tones a tick.
    static constexpr char16_t kFigures[] = u"0123456789abcdef";
    const ColourValue rgb = colourToRgb(colour);
    char16_t name[7] = {u'c'};
    for (int i = 0; i < 6; ++i)
        name[6 - i] = kFigures[(rgb >> (4 * i)) & 0xF];
    return QString(reinterpret_cast<const QChar*>(name), 7);
}

QColor MainLook::qcolour(ColourValue colour) {
    const ColourValue c = colourToRgb(colour);
    return QColor(redOf(c), greenOf(c), blueOf(c));
}

QFont MainLook::baseFont() const {
    QFont font;
    QStringList families;
    for (const auto& family : platform::programFontFamilies())
        families << QString::fromStdString(family);
    font.setFamilies(families);
    font.setPixelSize(std::max(1, scaledLength(11, permille_)));
    // Set, not left to the control underneath: a bold or italic panel passes neither on.
    font.setBold(false);
    font.setItalic(false);
    return font;
}

QFont MainLook::fontOf(const QWidget& widget) const {
    QFont font = baseFont();
    const int px = widget.property("fontpx").toInt();
    if (px > 0)
        font.setPixelSize(std::max(1, scaledLength(std::min(px, kMaxFontPx), permille_)));
    const QString face = widget.property("face").toString();
    if (face == "lucida") {
        font.setFamilies({"Lucida Sans Unicode", "DejaVu Sans"});
    } else if (face == "script") {
        font.setFamilies({"Lucida Handwriting", "URW Chancery L", "DejaVu Serif"});
        font.setItalic(true);
    }
    if (widget.property("bold").toBool())
        font.setBold(true);
    return font;
}

void MainLook::showOwnLook(QWidget& widget, bool withFont) const {
    const std::optional<QColor> tone = colourOfTone(widget.property("tone"));
    const std::optional<QColor> ink = colourOfTone(widget.property("ink"));
    const bool textArea = isTextArea(widget);
    // Colours: the text's through the palette; the background painted under the contents, or
    // for an edit or a list its text area's colour. A control without an ink of its own keeps
    // the window's, whatever the control it lies on shows.
    QPalette palette;
    if (ink || textArea) {
        const QColor text = ink ? *ink : QColor(Qt::black);
        setTextColours(palette, text, text);
    } else if (const QWidget* parent = widget.parentWidget();
               parent && parent->palette().color(QPalette::Active, QPalette::WindowText) !=
                             windowInk(widget)) {
        setTextColours(palette, windowInk(widget), kDisabledInk);
    }
    if (textArea)
        palette.setColor(QPalette::Base, tone ? *tone : QColor(Qt::white));
    widget.setPalette(palette);
    // A list's lines lie on its viewport, which under a style sheet of the list's own does not
    // take the list's colours by itself.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(&widget); area && area->viewport())
        area->viewport()->setPalette(palette);
    // The background and the edge are painted under the contents; the edge lies one pixel
    // inside the label's rectangle, which its text keeps clear of.
    // A control whose look names neither a background nor an edge (a font alone) keeps what
    // its own code paints.
    const bool hasEdge = widget.property("bevel").isValid();
    auto* label = qobject_cast<QLabel*>(&widget);
    const Bevel bevel = label ? bevelOf(widget) : Bevel::None;
    const int edge = bevel == Bevel::None ? 0 : 1;
    const bool raised = bevel == Bevel::Raised;
    if (tone || hasEdge || widget.property(kPainted).toBool()) {
        platform::setPanelPaint(widget,
                                {textArea || !tone ? QColor() : *tone,
                                 edge ? (raised ? kEdgeLight : kEdgeDark) : QColor(),
                                 edge ? (raised ? kEdgeDark : kEdgeLight) : QColor(), edge});
        widget.setProperty(kPainted, true);
        givenLookOf(widget).painted = true;
    }
    if (label && hasEdge) {
        label->setFrameStyle(QFrame::NoFrame);
        if (label->contentsMargins() != QMargins(edge, edge, edge, edge))
            label->setContentsMargins(edge, edge, edge, edge);
    }
    if (withFont && hasOwnFont(widget))
        widget.setFont(fontOf(widget));
}

void MainLook::keepWindowLookUnder(QWidget& widget) const {
    // The controls given the window's look here are marked, so that a new scale or a new ink
    // of the control they lie on reaches them as well; a palette or font set on a control by
    // its own code is left alone.
    static constexpr const char* kKept = "windowLook";
    if (widget.children().isEmpty())
        return;
    const QFont base = baseFont();
    for (QObject* child : widget.children()) {
        if (!child->isWidgetType())
            continue;
        auto* w = static_cast<QWidget*>(child);
        if (w->isWindow())
            continue;
        // A control with a look of its own, or with its own style sheet, keeps its colours.
        if (!hasOwnLook(*w) && w->styleSheet().isEmpty()) {
            const bool kept = w->property(kKept).toBool();
            if ((kept || !w->testAttribute(Qt::WA_SetPalette)) &&
                w->palette().color(QPalette::Active, QPalette::WindowText) != windowInk(*w)) {
                QPalette palette;
                setTextColours(palette, windowInk(*w), kDisabledInk);
                w->setPalette(palette);
                w->setProperty(kKept, true);
            }
            if ((kept || !w->testAttribute(Qt::WA_SetFont)) && w->font() != base) {
                w->setFont(base);
                w->setProperty(kKept, true);
            }
        }
        keepWindowLookUnder(*w);
    }
}

void MainLook::restyleAll(QWidget& window) {
    if (live_ && shownPermille_ == permille_)
        return;
    live_ = true;
    shownPermille_ = permille_;
    window.setFont(baseFont());
    QPalette palette = window.palette();
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, kDisabledInk);
    window.setPalette(palette);
    const QList<QWidget*> all = window.findChildren<QWidget*>();
    for (QWidget* w : all)
        if (hasOwnLook(*w))
            showOwnLook(*w, true);
    keepWindowLookUnder(window);
    fontSheetPanels(window);
}

void MainLook::fontSheetPanels(QWidget& window) const {
    // Under a style sheet a control does not take the font of the control it lies on: a panel
    // with a sheet of its own (made with its own code, often elsewhere, and laid into the
    // window) says the window's font in its sheet, ahead of its own rules, which still win.
    // A control whose look names its font is given it directly.
    static constexpr const char* kOwnSheet = "ownStyleSheet";
    const QString rule = QString("QWidget { font-family: %1; font-size: %2px; }\n")
                             .arg(QString::fromStdString(platform::programFontFamilyRule()))
                             .arg(baseFont().pixelSize());
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->styleSheet().isEmpty() || w->isWindow() || hasOwnFont(*w))
            continue;
        bool outermost = true;
        for (QWidget* up = w->parentWidget(); up && up != &window; up = up->parentWidget())
            outermost = outermost && up->styleSheet().isEmpty();
        if (!outermost)
            continue;
        // The panel's own sheet, kept apart the first time; a sheet its code set since then
        // replaces it.
        const QString current = w->styleSheet();
        QString own = w->property(kOwnSheet).toString();
        if (own.isNull() || !current.endsWith(own) ||
            !current.startsWith(rule.left(rule.indexOf(';'))))
            own = current;
        w->setProperty(kOwnSheet, own);
        if (current != rule + own)
            w->setStyleSheet(rule + own);
    }
}

void MainLook::restyle(QWidget& widget) {
    if (!live_)
        return;
    showOwnLook(widget, true);
    keepWindowLookUnder(widget);
}

void MainLook::recolour(QWidget& widget) {
    if (!live_)
        return;
    showOwnLook(widget, false);
    keepWindowLookUnder(widget);
}

void MainLook::apply(QWidget& widget, std::optional<ColourValue> background,
                     std::optional<ColourValue> ink, Bevel bevel, int fontPx, const char* face,
                     bool bold) {
    if (background)
        widget.setProperty("tone", toneName(*background));
    if (ink)
        widget.setProperty("ink", toneName(*ink));
    widget.setProperty("bevel", bevel == Bevel::Raised    ? "raised"
                                : bevel == Bevel::Lowered ? "lowered"
                                                          : "none");
    if (fontPx > 0)
        widget.setProperty("fontpx", QString::number(std::min(fontPx, kMaxFontPx)));
    if (face)
        widget.setProperty("face", face);
    if (bold)
        widget.setProperty("bold", "true");
    refreshGivenLook(widget);
    restyle(widget);
}

void MainLook::setBackground(QWidget& widget, ColourValue colour) {
    GivenLook& given = givenLookOf(widget);
    const ColourValue rgb = colourToRgb(colour);
    if (given.tone == rgb)
        return;
    const bool hadTone = given.tone.has_value();
    given.tone = rgb;
    widget.setProperty("tone", toneName(colour));
    // A control already painted with a tone takes the new one as a new fill alone: nothing
    // else of its look, nor of the controls inside, depends on its tone. The automation's
    // animation recolours two controls ten times a second this way.
    if (live_ && hadTone && given.painted && !isTextArea(widget)) {
        platform::setPanelFillColour(widget, qcolour(colour));
        return;
    }
    recolour(widget);
}

std::optional<ColourValue> MainLook::backgroundOf(QWidget& widget) {
    return givenLookOf(widget).tone;
}

void MainLook::clearBackground(QWidget& widget) {
    GivenLook& given = givenLookOf(widget);
    if (!given.tone)
        return;
    given.tone.reset();
    widget.setProperty("tone", QVariant());
    recolour(widget);
}

void MainLook::setInk(QWidget& widget, ColourValue colour) {
    GivenLook& given = givenLookOf(widget);
    const ColourValue rgb = colourToRgb(colour);
    if (given.ink == rgb)
        return;
    given.ink = rgb;
    widget.setProperty("ink", toneName(colour));
    recolour(widget);
}

void MainLook::setBevel(QWidget& widget, Bevel bevel) {
    GivenLook& given = givenLookOf(widget);
    if (given.bevel == bevel)
        return;
    given.bevel = bevel;
    widget.setProperty("bevel", bevel == Bevel::Raised    ? "raised"
                                : bevel == Bevel::Lowered ? "lowered"
                                                          : "none");
    recolour(widget);
    widget.update();
}

Bevel MainLook::bevelOf(const QWidget& widget) {
    const QString b = widget.property("bevel").toString();
    return b == "raised" ? Bevel::Raised : b == "lowered" ? Bevel::Lowered : Bevel::None;
}

QPixmap MainLook::texture(Texture texture) {
    switch (texture) {
    case Texture::Background:
        return platform::grainPicture(QColor(0x28, 0x2D, 0x57), 11, 10);
    case Texture::Grey:
        return platform::grainPicture(QColor(0xB8, 0xB8, 0xB8), 12, 12);
    case Texture::Blue:
        return platform::grainPicture(QColor(0x2A, 0x4E, 0xB0), 13, 16);
    case Texture::Red:
        return platform::grainPicture(QColor(0xA8, 0x1E, 0x1E), 14, 16);
    case Texture::Orange:
        return platform::grainPicture(QColor(0xD8, 0x80, 0x20), 15, 16);
    case Texture::Purple:
        return platform::grainPicture(QColor(0x70, 0x30, 0x90), 16, 16);
    case Texture::Teal:
        return platform::grainPicture(QColor(0x20, 0x80, 0x80), 17, 16);
    }
    return {};
}

} // namespace kestrane::shell
