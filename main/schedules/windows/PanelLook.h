#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QEvent;
class QLabel;
class QLineEdit;
class QWidget;

namespace kestrane::schedules {

// How a panel's edge is drawn.
enum class Edge { Flat, Raised, Lowered };

// The looks of the frame the schedule screens hang in: the main window gives every control its
// colours (Windows colour values 0x00BBGGRR), edge and font from its one style sheet, so the
// screens look like the rest of the window and scale with it.
class PanelLook {
public:
    virtual ~PanelLook() = default;
    // `fontPx` in design pixels (0: the window's own size).
    virtual void paint(QWidget& widget, std::optional<std::uint32_t> background,
                       std::optional<std::uint32_t> ink, Edge edge, int fontPx = 0,
                       bool bold = false) = 0;
    virtual void setBackground(QWidget& widget, std::uint32_t colour) = 0;
    virtual void setInk(QWidget& widget, std::uint32_t colour) = 0;
    virtual void setEdge(QWidget& widget, Edge edge) = 0;
};

// Colours the screens use (0x00BBGGRR).
namespace screencolour {
inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kSilver = 0xC0C0C0;
inline constexpr std::uint32_t kGray = 0x808080;
inline constexpr std::uint32_t kRed = 0x0000FF;
inline constexpr std::uint32_t kMaroon = 0x000080;
inline constexpr std::uint32_t kYellow = 0x00FFFF;
inline constexpr std::uint32_t kAqua = 0xFFFF00;
inline constexpr std::uint32_t kNavy = 0x800000;
inline constexpr std::uint32_t kPurple = 0x800080;
inline constexpr std::uint32_t kButton = 6044214; // colorButtonOff
inline constexpr std::uint32_t kPanel = 0x6A0000; // the flat look's dark blue
// The four cart-type colours (typeColorA .. typeColorD).
inline constexpr std::uint32_t kTypeA = 0xFFD9D9;
inline constexpr std::uint32_t kTypeB = 0xFF8888;
inline constexpr std::uint32_t kTypeC = 0x88FF88;
inline constexpr std::uint32_t kTypeD = 0x8888FF;
} // namespace screencolour

QColor qcolourOf(std::uint32_t bgr);

// The text an operator typed into a box.
std::string boxText(const QLineEdit& box);

// A control at its design place (800 x 600 units of the frame): the frame scales every control
// that carries its design rectangle, once, with the whole window.
template <class W> W* designed(W* widget, const char* name, QRect design) {
    widget->setObjectName(name);
    widget->setProperty("design", design);
    widget->setGeometry(design);
    return widget;
}

// Escape closes a panel wherever the keyboard is in the panel's window: the keys are watched
// while `watch(true)` (the panel shows).
class EscapeWatch final : public QObject {
public:
    EscapeWatch(QWidget& panel, std::function<void()> close);
    ~EscapeWatch() override;
    void watch(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> panel_;
    std::function<void()> close_;
    bool watching_ = false;
};

// The base of the schedule screens: labels that act as buttons, drawn raised and lowered
// while pressed, and the click that follows a release on them.
class ScreenControls : public QObject {
public:
    ScreenControls(QWidget& owner, PanelLook& look);

protected:
    QLabel* label(QWidget* parent, const char* name, QRect design, const QString& caption,
                  std::optional<std::uint32_t> ink = screencolour::kBlack, int fontPx = 9,
                  bool bold = false);
    QLabel* button(QWidget* parent, const char* name, QRect design, const QString& caption,
                   int fontPx = 9);
    // A button of a part built elsewhere: placed by its name, shown disabled until its part
    // connects it.
    QLabel* placedButton(QWidget* parent, const char* name, QRect design, const QString& caption);
    // The click of a mouse button released on an enabled control.
    virtual void clicked(QWidget& control, Qt::MouseButton button) = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;

    PanelLook& look_;
};

} // namespace kestrane::schedules
