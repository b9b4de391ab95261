#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QLabel>
#include <QPixmap>

namespace platform {

// A label whose one line of plain text changes every second or so (a clock, a count-down), or
// is painted again and again under a changing colour (the automation button, which the
// automation's animation recolours ten times a second). It draws its text from a picture of
// each character, made once for its font, ink and screen, instead of laying the text out and
// drawing every glyph again at each paint. Anything else a label can show (rich text, several
// lines, a picture, a frame, disabled text) is drawn as a plain label draws it.
class ReadoutLabel final : public QLabel {
    Q_OBJECT
public:
    explicit ReadoutLabel(const QString& text = {}, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // A character's picture: its glyph drawn a few pixels in from each side (a glyph may reach
    // past its advance), at the screen's pixel ratio.
    struct Character {
        QPixmap picture;
        qreal advance = 0;
    };
    // The pictures of the characters shown so far in one font, ink and pixel ratio, and the
    // font's line height and ascent.
    // With them the picture of the last text shown, the characters set into one line from
    // `kPad` pixels in, the first at `fraction` of a pixel (where it stands in the label): a
    // text painted again and again under a new background (the automation button's, ten times a
    // second) is then one picture to draw rather than one per character.
    struct Look {
        QFont font;
        QColor ink;
        qreal dpr = 0;
        qreal height = 0;
        qreal ascent = 0;
        QHash<char16_t, Character> characters;
        QString lineText;
        qreal lineFraction = 0;
        QPixmap line;
    };
    bool drawsItself() const;
    // The look in use takes the label's font, ink and pixel ratio.
    void takeLook(const QFont& font, const QColor& ink, qreal dpr);
    const Character& character(QChar c);
    const QPixmap& line(const QString& text, qreal fraction);

    // The look in use, and the one before it: a label whose ink goes back and forth (the
    // automation button's follows the animation's colours) keeps the pictures of both.
    Look looks_[2];
};

} // namespace platform
