#include "main/shell/windows/MainLook.h"

#include "main/shell/ScreenLayout.h"

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <random>

namespace kestrane::shell {

namespace {

// The largest design font size the window uses.
constexpr int kMaxFontPx = 40;

// A small texture: a base colour with a deterministic grain and a soft diagonal sheen.
QPixmap grain(QColor base, unsigned seed, int strength) {
    constexpr int kSize = 64;
    QImage img(kSize, kSize, QImage::Format_RGB32);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-strength, strength);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const int sheen = ((x + y) % kSize) / 8 - 4;
            const int n = noise(random) + sheen;
            img.setPixel(x, y,
                         qRgb(std::clamp(base.red() + n, 0, 255),
                              std::clamp(base.green() + n, 0, 255),
                              std::clamp(base.blue() + n, 0, 255)));
        }
    }
    return QPixmap::fromImage(img);
}

// The property that holds the colour a control paints under its contents itself.
constexpr const char* kOwnBackground = "ownBackground";

// Fills a control with its own background colour before the control paints its contents and
// edge over it.
class BackgroundPainter final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            const QColor fill = widget->property(kOwnBackground).value<QColor>();
            if (fill.isValid()) {
                QPainter painter(widget);
                painter.fillRect(widget->rect(), fill);
            }
        }
        return false;
    }
};

// A control that fills itself with a solid colour covers every pixel it owns: what lies under
// it (the window's textures and panels) is not painted again each time the control changes.
void setOwnFill(QWidget& widget, const QColor& fill) {
    widget.setProperty(kOwnBackground, fill);
    widget.setAttribute(Qt::WA_OpaquePaintEvent, fill.isValid() && fill.alpha() == 255);
}

} // namespace

MainLook::MainLook(int permille) : permille_(permille) {}
MainLook::~MainLook() = default;

QString MainLook::toneName(ColourValue colour) {
    return QString("c%1").arg(colourToRgb(colour), 6, 16, QChar('0'));
}

bool MainLook::isToneOf(const QString& name, std::initializer_list<ColourValue> colours) {
    bool ok = false;
    const ColourValue rgb = name.startsWith('c') ? name.mid(1).toUInt(&ok, 16) : 0;
    return ok && std::any_of(colours.begin(), colours.end(),
                             [rgb](ColourValue c) { return colourToRgb(c) == rgb; });
}

QColor MainLook::qcolour(ColourValue colour) {
    const ColourValue c = colourToRgb(colour);
    return QColor(redOf(c), greenOf(c), blueOf(c));
}

QString MainLook::tone(ColourValue colour) {
    const ColourValue rgb = colourToRgb(colour);
    auto it = tones_.find(rgb);
    if (it == tones_.end()) {
        it = tones_.emplace(rgb, toneName(rgb)).first;
        changed_ = true;
    }
    return it->second;
}

QString MainLook::styleSheet() {
    changed_ = false;
    auto px = [this](int design) { return std::max(1, scaledLength(design, permille_)); };
    QString s;
    s += QString("QWidget { font-family: Arial, \"Liberation Sans\", \"DejaVu Sans\"; "
                 "font-size: %1px; }\n")
             .arg(px(11));
    s += "QLabel { border: none; }\n";
    // Bevels: a raised edge is light above and left, dark below and right; lowered the reverse.
    s += "QLabel[bevel=\"raised\"] { border: 1px solid; border-color: rgba(255,255,255,190) "
         "rgba(0,0,0,200) rgba(0,0,0,200) rgba(255,255,255,190); }\n";
    s += "QLabel[bevel=\"lowered\"] { border: 1px solid; border-color: rgba(0,0,0,200) "
         "rgba(255,255,255,190) rgba(255,255,255,190) rgba(0,0,0,200); }\n";
    s += "QLabel[bevel=\"none\"] { border: none; }\n";
    s += "QLabel[disabled=\"true\"], QLabel:disabled { color: #808080; }\n";
    s += "*[face=\"plain\"] { font-family: Arial, \"Liberation Sans\", \"DejaVu Sans\"; }\n";
    s += "*[face=\"lucida\"] { font-family: \"Lucida Sans Unicode\", \"DejaVu Sans\"; }\n";
    s += "*[face=\"script\"] { font-family: \"Lucida Handwriting\", \"URW Chancery L\", "
         "\"DejaVu Serif\"; font-style: italic; }\n";
    s += "*[bold=\"true\"] { font-weight: bold; }\n";
    for (int f = 6; f <= kMaxFontPx; ++f)
        s += QString("*[fontpx=\"%1\"] { font-size: %2px; }\n").arg(f).arg(px(f));
    for (const auto& [rgb, name] : tones_) {
        const QString hex = QString("#%1%2%3")
                                .arg(redOf(rgb), 2, 16, QChar('0'))
                                .arg(greenOf(rgb), 2, 16, QChar('0'))
                                .arg(blueOf(rgb), 2, 16, QChar('0'));
        s += QString("*[tone=\"%1\"] { background-color: %2; }\n").arg(name, hex);
        s += QString("*[ink=\"%1\"] { color: %2; }\n").arg(name, hex);
    }
    // Text boxes and the week grid read on white.
    s += "QTextEdit, QTableWidget, QListWidget { background-color: white; color: black; }\n";
    return s;
}

void MainLook::apply(QWidget& widget, std::optional<ColourValue> background,
                     std::optional<ColourValue> ink, Bevel bevel, int fontPx, const char* face,
                     bool bold) {
    if (background) {
        widget.setProperty("tone", tone(*background));
        if (widget.property(kOwnBackground).isValid())
            setOwnFill(widget, qcolour(*background));
    }
    if (ink)
        widget.setProperty("ink", tone(*ink));
    widget.setProperty("bevel", bevel == Bevel::Raised    ? "raised"
                                : bevel == Bevel::Lowered ? "lowered"
                                                          : "none");
    if (fontPx > 0)
        widget.setProperty("fontpx", QString::number(std::min(fontPx, kMaxFontPx)));
    if (face)
        widget.setProperty("face", face);
    if (bold)
        widget.setProperty("bold", "true");
}

void MainLook::setBackground(QWidget& widget, ColourValue colour) {
    const QString t = tone(colour);
    if (widget.property("tone").toString() == t)
        return;
    widget.setProperty("tone", t);
    if (widget.property(kOwnBackground).isValid()) {
        setOwnFill(widget, qcolour(colour));
        widget.update();
        return;
    }
    repolish(widget);
}

void MainLook::paintOwnBackground(QWidget& widget) {
    if (!backgroundPainter_)
        backgroundPainter_ = std::make_unique<BackgroundPainter>();
    const QString t = widget.property("tone").toString();
    QColor fill;
    for (const auto& [rgb, name] : tones_)
        if (name == t)
            fill = qcolour(rgb);
    setOwnFill(widget, fill);
    widget.installEventFilter(backgroundPainter_.get());
    widget.update();
}

void MainLook::setInk(QWidget& widget, ColourValue colour) {
    const QString t = tone(colour);
    if (widget.property("ink").toString() == t)
        return;
    widget.setProperty("ink", t);
    if (!widget.property(kOwnBackground).isValid()) {
        repolish(widget);
        return;
    }
    // A control that paints its own background changes its text colour as often: the new ink
    // goes straight into its palette, with no restyle. "ink" still names it, so a later restyle
    // of the control takes the same colour from the sheet; a disabled control keeps the sheet's
    // grey.
    QPalette palette = widget.palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, qcolour(colour));
    widget.setPalette(palette);
}

void MainLook::setBevel(QWidget& widget, Bevel bevel) {
    const char* name = bevel == Bevel::Raised    ? "raised"
                       : bevel == Bevel::Lowered ? "lowered"
                                                 : "none";
    if (widget.property("bevel").toString() != name) {
        widget.setProperty("bevel", name);
        repolish(widget);
    }
}

Bevel MainLook::bevelOf(const QWidget& widget) {
    const QString b = widget.property("bevel").toString();
    return b == "raised" ? Bevel::Raised : b == "lowered" ? Bevel::Lowered : Bevel::None;
}

void MainLook::repolish(QWidget& widget) {
    widget.style()->unpolish(&widget);
    widget.style()->polish(&widget);
    widget.update();
}

QPixmap MainLook::texture(Texture texture) {
    switch (texture) {
    case Texture::Background:
        return grain(QColor(0x28, 0x2D, 0x57), 11, 10);
    case Texture::Grey:
        return grain(QColor(0xB8, 0xB8, 0xB8), 12, 12);
    case Texture::Blue:
        return grain(QColor(0x2A, 0x4E, 0xB0), 13, 16);
    case Texture::Red:
        return grain(QColor(0xA8, 0x1E, 0x1E), 14, 16);
    case Texture::Orange:
        return grain(QColor(0xD8, 0x80, 0x20), 15, 16);
    case Texture::Purple:
        return grain(QColor(0x70, 0x30, 0x90), 16, 16);
    case Texture::Teal:
        return grain(QColor(0x20, 0x80, 0x80), 17, 16);
    }
    return {};
}

} // namespace kestrane::shell
