#pragma once

// Whether the texts of a window fit where they are drawn: each label's and button's text laid
// out with the control's own font metrics as the control draws it (its alignment, margins,
// frame, word wrap; a button's contents rectangle from its style), against the part of the
// control that shows (inside every panel holding it and inside its window). A text that runs
// past that part, or that would have to be cut short to stay in it, does not fit.

#include <QRect>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace testsupport {

struct Misfit {
    QString control; // the control's name, with the panels holding it: "pnlcenter/Panel30/lbl"
    QString text;
    QRect drawn;   // where the text is drawn, in the window
    QRect showing; // the part of the control the text may use, in the window
};

// The labels and buttons of `window` and of its panels, shown to the operator (not hidden, not
// lying under another control), whose text does not fit. `purposefullyCut` tells the controls
// whose text is cut on purpose (left out).
std::vector<Misfit> textsThatDoNotFit(
    QWidget& window, const std::function<bool(const QWidget&)>& purposefullyCut =
                         [](const QWidget&) { return false; });

// The misfit in one line: the control, its text, the room it needs and the room it has.
std::string describe(const Misfit& misfit);

// The misfits found on the screens a test walked, each told once with the screens it showed on.
class MisfitReport {
public:
    void add(const std::string& screen, const std::vector<Misfit>& misfits);
    // One line per misfit ("" when every text fits).
    std::string text() const;

private:
    std::vector<std::pair<std::string, std::vector<std::string>>> lines_;
};

// The name of `control` with those of the panels holding it, up to its window.
QString pathOf(const QWidget& control);

} // namespace testsupport
