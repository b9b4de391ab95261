#pragma once

#include "editor/CartNaming.h"

#include <QFrame>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace halvex {

// The Filename Data panel `editpnl2`: the boxes a library cart's coded name is made from, the
// save format's label, the "Save File" button, the norm box with its "Normal", and its "Mix"
// (`Panel13`), which hides the panel. The category box takes text only while the type is "M".
class FilenameDataPanel final : public QFrame {
    Q_OBJECT
public:
    explicit FilenameDataPanel(QWidget* parent = nullptr);

    // The boxes as typed; the runtime is the editor's own box, filled in by the window.
    CartBoxes boxes() const;
    void setBoxes(const CartBoxes& boxes);
    // The cart box takes input in "Load File" mode only (a rename keeps the cart number).
    void setCartEnabled(bool enabled);
    void showSaveFormat(const QString& text);
    // "Normal" takes input only while the level tools may run on the open file.
    void setNormalizeEnabled(bool enabled);
    // The nudge copies, which work while a file is open.
    const std::vector<QPushButton*>& nudges() const { return nudges_; }
    // The twins of the editor's marker read-outs.
    void showMarkerTimes(const QString& left, const QString& right, const QString& length);
    // The intro and extro boxes filled from the open file's sound ("ss.t").
    void showIntro(const QString& text);
    void showExtro(const QString& text);

signals:
    void saveRequested();   // fcImageBtn12Click
    void formatRequested(); // extlblClick
    // "Normal" (`Button8Click`) and Enter in the norm box: the open file to the box's level.
    void normalizeRequested(const QString& normBox);
    // Every change of the norm box, which the mass conversion reads too.
    void normTextChanged(const QString& normBox);
    // The "Intro" and "Extro" captions clicked: the open file's intro or extro asked for.
    void introRequested();
    void extroRequested();
    // The captions' clicks: the stored save format shown, the stored save format taken again,
    // the mix folders' PCM format made the save format, the stored PCM format shown.
    void recordFormatAsked(); // Label44Click
    void formatResetAsked();  // Label46Click
    void mixFormatAsked();    // Label45Click
    void pcmFormatAsked();    // Label34Click
    // "Mix" (`Panel13`): the panel is put away for the mix panel's room.
    void hideRequested(); // Panel13Click
    // The nudge copies `BitBtn5`..`BitBtn8`: 1 <<|, 3 >>|, 4 |<<, 2 |>> as the editor's own.
    void nudgeRequested(int which);

private:
    void applyTypeRule(); // e6KeyUp

    QLineEdit* cart_ = nullptr;       // e1
    QLineEdit* title_ = nullptr;      // e2
    QLineEdit* text_ = nullptr;       // e3
    QLineEdit* intro_ = nullptr;      // e4
    QLineEdit* extro_ = nullptr;      // e5
    QLineEdit* type_ = nullptr;       // e6
    QLineEdit* startDate_ = nullptr;  // e7
    QLineEdit* killDate_ = nullptr;   // e8
    QLineEdit* categories_ = nullptr; // e11
    QLabel* left_ = nullptr;          // the marker read-outs' twins
    QLabel* right_ = nullptr;
    QLabel* length_ = nullptr;
    QLabel* format_ = nullptr;      // extlbl
    QPushButton* save_ = nullptr;   // fcImageBtn12
    QLineEdit* norm_ = nullptr;     // MaskEdit2
    QPushButton* normal_ = nullptr; // Button8
    std::vector<QPushButton*> nudges_;
};

} // namespace halvex
