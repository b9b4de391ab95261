#pragma once

#include <QLabel>

namespace platform {

// A one-line label whose text is drawn whole: when the text is wider than the label at the
// label's font, it is drawn in a smaller size of that font (down to 5 pixels) rather than cut.
// For read-outs whose length is fixed by their wording and whose room is fixed by the layout.
class FittedLabel final : public QLabel {
public:
    using QLabel::QLabel;
    // The font the text is drawn in now.
    QFont drawnFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform
