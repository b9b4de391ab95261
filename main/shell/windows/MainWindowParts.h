#pragma once

// What the main window's source files share: the frame's colours and design geometry, a few
// small text helpers, and the batch that applies the window's style sheet once at its end. For
// MainWindow*.cpp only.

#include "main/shell/ColourText.h"
#include "main/shell/windows/MainWindow.h"

#include <QRect>
#include <QString>

#include <string>

namespace kestrane::shell::frame {

// Colours of the frame (Windows colour values 0x00BBGGRR).
inline constexpr ColourValue kWindowColour = 0x572D28;
inline constexpr ColourValue kDarkBlue = 0x6A0000; // the flat look's panels
inline constexpr ColourValue kInfoIdle = 0x400000;
inline constexpr ColourValue kButtonOff = 6044214; // colorButtonOff
inline constexpr ColourValue kToolColour = 0xFFFFFF;
inline constexpr ColourValue kShadowGrey = 4144959;
inline constexpr ColourValue kCartInk = 0xFFD9D9;
inline constexpr ColourValue kTitleInk = 0xFFC6C6;
inline constexpr ColourValue kTextInk = 0xFFB3B3;
inline constexpr ColourValue kIntroInk = 0xFF9F9F;
inline constexpr ColourValue kTimeInk = 0xFF8C8C;
inline constexpr ColourValue kStatusLed = 0xFF8000;
inline constexpr ColourValue kModeGrey = 0x979797;
inline constexpr ColourValue kListFileBlue = 16727614; // the play list's save and open buttons

// Design geometry of the left column (the player stack) and the right-hand list.
inline constexpr int kStackWidth = 409;
inline constexpr int kListLeft = 410;
inline constexpr int kListWidth = 390;
inline constexpr int kWorkHeight = 536;
inline constexpr int kRowTop = 70;
inline constexpr int kRowHeight = 14;
inline constexpr int kPlayerTop = 96;
inline constexpr int kPlayerStep = 62;
inline constexpr int kPlayerHeight = 60;
// The bottom strip's search controls start here (the strip's own units).
inline constexpr int kSearchLeft = 613;

// White text on dark colours, black on light ones.
inline ColourValue inkFor(ColourValue background) {
    const ColourValue c = colourToRgb(background);
    const int luma = 299 * redOf(c) + 587 * greenOf(c) + 114 * blueOf(c);
    return luma > 150000 ? kBlack : kWhite;
}

// The text a Windows-style message box line break ("\n\r") leaves on a label.
inline QString labelText(const std::string& text) {
    QString t = QString::fromStdString(text);
    t.replace("\n\r", "\n");
    return t;
}

// A text box or grid at its design place.
template <typename W> W* placed(W* w, const char* name, QRect design) {
    w->setObjectName(name);
    w->setProperty("design", design);
    w->setGeometry(design);
    return w;
}

} // namespace kestrane::shell::frame

namespace kestrane::shell {

// Steps that rescale or restyle many controls show the window's looks once, at their end.
class MainWindow::LookBatch {
public:
    explicit LookBatch(MainWindow& window) : window_(window) { ++window_.lookBatches_; }
    ~LookBatch() {
        if (--window_.lookBatches_ == 0)
            window_.applyLook();
    }
    LookBatch(const LookBatch&) = delete;
    LookBatch& operator=(const LookBatch&) = delete;

private:
    MainWindow& window_;
};

// The frame's look as the screens of other subsystems take it: the same tones, bevels and fonts.
class MainWindow::FrameLook final : public schedules::PanelLook {
public:
    explicit FrameLook(MainWindow& window) : w_(window) {}
    void paint(QWidget& widget, std::optional<std::uint32_t> background,
               std::optional<std::uint32_t> ink, schedules::Edge edge, int fontPx,
               bool bold) override {
        w_.look_.apply(widget, background, ink, bevel(edge), fontPx, "plain", bold);
    }
    void setBackground(QWidget& widget, std::uint32_t colour) override {
        w_.look_.setBackground(widget, colour);
    }
    void setInk(QWidget& widget, std::uint32_t colour) override { w_.look_.setInk(widget, colour); }
    void setEdge(QWidget& widget, schedules::Edge edge) override {
        w_.look_.setBevel(widget, bevel(edge));
    }

private:
    static Bevel bevel(schedules::Edge edge) {
        return edge == schedules::Edge::Raised    ? Bevel::Raised
               : edge == schedules::Edge::Lowered ? Bevel::Lowered
                                                  : Bevel::None;
    }
    MainWindow& w_;
};

} // namespace kestrane::shell
