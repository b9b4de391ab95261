#pragma once

#include "main/shell/ColourText.h"

#include <QColor>
#include <QPixmap>
#include <QString>

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>

class QObject;
class QWidget;

namespace kestrane::shell {

// The textures the windows lay under their panels (drawn here, small, tiled or stretched).
enum class Texture { Background, Grey, Blue, Red, Orange, Purple, Teal };

// How a panel's edge is drawn: flat, raised (a button at rest) or lowered (pressed).
enum class Bevel { None, Raised, Lowered };

// The looks of the main window from one place: every colour a panel, label or button can take
// is a tone of this palette, and the window's one style sheet is built from the palette, the
// bevels, the fonts (scaled with the window) and the colour settings. A widget takes a look by
// its properties ("tone", "ink", "bevel", "fontpx", "face"), never by painting itself.
class MainLook {
public:
    explicit MainLook(int permille = 1000);
    ~MainLook();
    MainLook(const MainLook&) = delete;
    MainLook& operator=(const MainLook&) = delete;

    void setPermille(int permille) { permille_ = permille; }
    int permille() const { return permille_; }

    static QColor qcolour(ColourValue colour);

    // The name a colour's tone has in the style sheet.
    static QString toneName(ColourValue colour);
    // Whether a tone name is that of one of the colours (read without making their names).
    static bool isToneOf(const QString& name, std::initializer_list<ColourValue> colours);
    // The tone name of a colour (registered on first use; the style sheet then needs to be
    // applied again, which `changed()` tells).
    QString tone(ColourValue colour);
    bool changed() const { return changed_; }
    QString styleSheet();

    // A widget takes a look: background tone, text colour, bevel, font size (design pixels)
    // and face ("plain" Arial, "lucida", "script").
    void apply(QWidget& widget, std::optional<ColourValue> background,
               std::optional<ColourValue> ink, Bevel bevel, int fontPx = 0,
               const char* face = nullptr, bool bold = false);
    void setBackground(QWidget& widget, ColourValue colour);
    void setInk(QWidget& widget, ColourValue colour);
    void setBevel(QWidget& widget, Bevel bevel);
    // A control whose background changes many times a second (the automation animation)
    // paints its tone itself over the sheet's: a new background repaints it without restyling
    // it, which would match the whole sheet against it again. Its "tone" stays what it shows.
    // Being solid, it also spares what lies under it a repaint; its ink changes through its
    // palette, again without a restyle.
    void paintOwnBackground(QWidget& widget);
    static Bevel bevelOf(const QWidget& widget);

    static QPixmap texture(Texture texture);

private:
    static void repolish(QWidget& widget);
    int permille_;
    std::unique_ptr<QObject> backgroundPainter_;
    std::map<ColourValue, QString> tones_;
    bool changed_ = true;
};

} // namespace kestrane::shell
