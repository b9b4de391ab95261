#pragma once

#include "main/shell/ColourText.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

#include <optional>

class QWidget;

namespace kestrane::shell {

// The textures the windows lay under their panels (drawn here, small, tiled or stretched).
enum class Texture { Background, Grey, Blue, Red, Orange, Purple, Teal };

// How a panel's edge is drawn: flat, raised (a button at rest) or lowered (pressed).
enum class Bevel { None, Raised, Lowered };

// The looks of the main window from one place. A control takes its look by its properties
// ("tone", "ink", "bevel", "fontpx", "face", "bold"); the look gives it the matching palette
// colours, font (scaled with the window) and frame. A control without a look of its own shows
// the window's: the base font, black text, no fill. Palettes and fonts, unlike a style sheet,
// cost nothing per control beyond the colours it really takes, and a new colour repaints the
// control without matching any rule against it.
class MainLook {
public:
    explicit MainLook(int permille = 1000);

    // The window's scale: fonts follow it at the next `restyleAll`.
    void setPermille(int permille) { permille_ = permille; }
    int permille() const { return permille_; }

    static QColor qcolour(ColourValue colour);

    // The name of a colour's tone, as the "tone" and "ink" properties hold it.
    static QString toneName(ColourValue colour);

    // Gives `window` the base font and every control under it the look its properties name,
    // unless that was done at the present scale. Until the first call, looks are only recorded
    // (the window is still being built and not yet scaled); from then on each change of a look
    // shows at once.
    void restyleAll(QWidget& window);
    // Panels with style sheets of their own, made elsewhere and laid into `window`, take the
    // window's font.
    void fontSheetPanels(QWidget& window) const;
    // Shows a control's look again after its properties were set directly.
    void restyle(QWidget& widget);

    // A widget takes a look: background tone, text colour, bevel, font size (design pixels)
    // and face ("plain" Arial, "lucida", "script").
    void apply(QWidget& widget, std::optional<ColourValue> background,
               std::optional<ColourValue> ink, Bevel bevel, int fontPx = 0,
               const char* face = nullptr, bool bold = false);
    void setBackground(QWidget& widget, ColourValue colour);
    // The background a control was given, as RGB, from the looks kept beside the controls
    // (no property read): none when it shows what lies under it.
    static std::optional<ColourValue> backgroundOf(QWidget& widget);
    // The control shows what lies under it again.
    void clearBackground(QWidget& widget);
    void setInk(QWidget& widget, ColourValue colour);
    void setBevel(QWidget& widget, Bevel bevel);
    static Bevel bevelOf(const QWidget& widget);

    static QPixmap texture(Texture texture);

private:
    QFont baseFont() const;
    QFont fontOf(const QWidget& widget) const;
    // The control's own colours, font and frame from its properties.
    void showOwnLook(QWidget& widget, bool withFont) const;
    // The same for a change of colour or edge alone.
    void recolour(QWidget& widget);
    // The controls under `widget` without a look of their own keep the window's colours and
    // font rather than taking `widget`'s.
    void keepWindowLookUnder(QWidget& widget) const;
    int permille_;
    bool live_ = false;
    int shownPermille_ = 0;
};

} // namespace kestrane::shell
