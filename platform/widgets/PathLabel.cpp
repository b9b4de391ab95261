#include "platform/widgets/PathLabel.h"

#include <QFontMetrics>
#include <QResizeEvent>

namespace platform {

namespace {

// The path with a break allowed after each separator (a zero-width space, which lays out as
// nothing): a path has no blanks to break at.
QString breakable(const QString& path) {
    QString out;
    out.reserve(path.size() * 2);
    for (const QChar c : path) {
        out += c;
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            out += QChar(0x200B);
    }
    return out;
}

} // namespace

PathLabel::PathLabel(QWidget* parent) : QLabel(parent) {
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
}

void PathLabel::setPath(const QString& path) {
    path_ = path;
    setText(breakable(path));
    fit();
}

void PathLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fit();
}

void PathLabel::fit() {
    // The size the label has without a size of its own (its window's look gives it).
    if (fittedPixels_ != 0) {
        setStyleSheet({});
        fittedPixels_ = 0;
    }
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    if (text().isEmpty() || room.isEmpty())
        return;
    const int flags = static_cast<int>(alignment()) | Qt::TextWordWrap;
    auto fits = [&](const QFont& f) {
        const QRect needed = QFontMetrics(f).boundingRect(room, flags, text());
        return needed.width() <= room.width() && needed.height() <= room.height();
    };
    QFont f = font();
    if (fits(f))
        return;
    int px = f.pixelSize() > 0 ? f.pixelSize() : QFontMetrics(f).height();
    while (px > kMinimumPixels) {
        --px;
        f.setPixelSize(px);
        if (fits(f))
            break;
    }
    fittedPixels_ = px;
    setStyleSheet(QString("font-size: %1px;").arg(px));
}

} // namespace platform
