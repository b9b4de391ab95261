#include "platform/widgets/FixedPitchFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace platform {

QFont fixedPitchFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (QFontInfo(font).fixedPitch())
        return font;
    QStringList families;
    for (const char* preferred :
         {"Courier New", "Liberation Mono", "DejaVu Sans Mono", "Noto Mono", "Nimbus Mono PS"})
        families << preferred;
    families << QFontDatabase::families();
    for (const QString& family : families) {
        if (!QFontDatabase::hasFamily(family) || !QFontDatabase::isFixedPitch(family))
            continue;
        QFont candidate = font;
        candidate.setFamilies({family});
        if (QFontInfo(candidate).fixedPitch())
            return candidate;
    }
    return font;
}

} // namespace platform
