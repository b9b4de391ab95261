#pragma once

#include "editor/SpliceBlocks.h"

#include <QWidget>

#include <array>

class QLabel;
class QListWidget;
class QPushButton;

namespace halvex {

// The Splice mode's list panel `listpnl`: the ten block buttons, the list with its numbers and
// running length, and the list's commands. It shows the block list through its view and
// forwards clicks; a right-button release on a block or a command saves the selection into
// the selected block, as the classic panel did.
class SplicePanel final : public QWidget, public SpliceView {
    Q_OBJECT
public:
    SplicePanel(SpliceBlocks& blocks, QWidget* parent = nullptr);
    ~SplicePanel() override;

    // SpliceView
    void showList(const SpliceListLines& list) override;
    void showColours(const SpliceColours& colours) override;
    void showAuditionCaption(const std::string& caption) override;
    void showGlueProgress(bool shown, const std::string& fileText) override;

signals:
    // The "List Controls" caption was clicked: a file's layout is asked for.
    void fileLayoutAsked(); // Label38Click
    // The panel's play and stop, mirrors of the editor's: the edit view's file is auditioned.
    void playRequested(); // fcImageBtn15
    void stopRequested(); // fcImageBtn13

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    SpliceBlocks& blocks_;
    std::array<QPushButton*, kSpliceBlocks> buttons_{};
    QListWidget* list_ = nullptr;     // ListBox3
    QLabel* length_ = nullptr;        // Panel11
    QPushButton* move_ = nullptr;     // Panel32
    QPushButton* audition_ = nullptr; // Panel25
    QWidget* progress_ = nullptr;     // savemixpnl
    QLabel* progressText_ = nullptr;  // Label37
    QLabel* hint_ = nullptr;
    std::vector<QPushButton*> commands_;
    SpliceColours shown_{};
    bool coloured_ = false;
};

} // namespace halvex
