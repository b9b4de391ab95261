/*
 * Picks a fixed-pitch font by asking for known families in turn and checking what the font system
 * really gave, with the system's own fixed font as the last resort. The style-sheet functions do
 * no such check: they list the names and leave the choice to the style sheet.
 */
#include "platform/widgets/FixedPitchFont.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace platform {

namespace {

// fixedPitchFamilies() spells out the same names separately: change both together, in the same
// order.
constexpr const char* kFamilies[] = {"DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono",
                                     "Noto Mono",        "FreeMono",        "Nimbus Mono PS"};

} // namespace

QFont fixedPitchFont(int pointSize) {
    for (const char* family : kFamilies) {
        QFont font(family);
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
        if (pointSize > 0)
            font.setPointSize(pointSize);
        const QFontInfo info(font);
        // Qt substitutes another font for a missing family, and the substitute may be fixed-pitch
        // too, so the name must match as well.
        if (info.fixedPitch() && info.family() == font.family())
            return font;
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    return font;
}

QFont withFixedPitch(QFont font) {
    font.setFamily(fixedPitchFont().family());
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

QString fixedPitchFamilyRule() {
    return QString("font-family: %1;").arg(fixedPitchFamilies());
}

const char* fixedPitchFamilies() {
    return "\"DejaVu Sans Mono\", \"Liberation Mono\", \"Noto Sans Mono\", \"Noto Mono\", "
           "\"FreeMono\", \"Nimbus Mono PS\", monospace";
}

} // namespace platform
