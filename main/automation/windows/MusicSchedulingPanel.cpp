#include "main/automation/windows/MusicSchedulingPanel.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace kestrane::automation {

namespace {

std::vector<std::string> memoLines(const QPlainTextEdit& memo) {
    std::vector<std::string> lines;
    const QString text = memo.toPlainText();
    if (text.isEmpty())
        return lines;
    for (const QString& line : text.split('\n'))
        lines.push_back(line.toStdString());
    return lines;
}

void fillMemo(QPlainTextEdit& memo, const std::vector<std::string>& lines) {
    QStringList text;
    for (const auto& line : lines)
        text << QString::fromStdString(line);
    memo.setPlainText(text.join('\n'));
}

} // namespace

MusicSchedulingPanel::MusicSchedulingPanel(MusicScheduling& music, double scale, QWidget* parent)
    : FloatingPanel(parent, scale, {330, 300},
                    {"musicschedpnl", "musicschedtitle", "musicschedclose"}, "Music Scheduling"),
      music_(music) {
    closeButton_->setToolTip("Close: the category names are saved");

    place(new QLabel("Category names", this), "musicnameslbl", {8, 28, 180, 18});
    names_ = place(new QPlainTextEdit(this), "musicmemo", {8, 48, 180, 208});
    names_->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* songList =
        place(new QPushButton("Save Song List", this), "savesonglistbtn", {8, 264, 180, 28});
    songList->setToolTip("Save the music carts listed by category to a file");
    connect(songList, &QPushButton::clicked, this,
            [this] { music_.saveSongList(memoLines(*names_)); });

    place(new QLabel("Back to Back", this), "backtobacklbl", {198, 28, 126, 18});
    backToBack_ = place(new QPlainTextEdit(this), "Memo9", {198, 48, 50, 116});
    backToBack_->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* meaning = place(new QLabel("Titles\nArtists\nGender\nTexture\nMood\nSound", this),
                          "backtobackmeaninglbl", {252, 50, 72, 112});
    meaning->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(backToBack_, &QPlainTextEdit::textChanged, this, [this] { backToBackChanged(); });
    auto* save = place(new QPushButton("Save ", this), "Button121", {198, 170, 126, 28});
    save->setToolTip("Save the six Back to Back numbers");
    connect(save, &QPushButton::clicked, this, [this] {
        music_.saveBackToBack();
        // A refused Titles figure comes back as the largest allowed.
        const QSignalBlocker quiet(backToBack_);
        fillMemo(*backToBack_, music_.backToBackLines());
    });
    save_ = save;
}

void MusicSchedulingPanel::open() {
    {
        const QSignalBlocker quiet(backToBack_);
        fillMemo(*names_, music_.names());
        fillMemo(*backToBack_, music_.backToBackLines());
    }
    showCentred();
    backToBack_->setFocus();
}

void MusicSchedulingPanel::closePanel() {
    music_.closePanel(memoLines(*names_));
    hide();
}

void MusicSchedulingPanel::backToBackChanged() {
    if (!music_.backToBackEdited(memoLines(*backToBack_)))
        return;
    // A seventh line was typed: the memo keeps six and "Save " takes the focus.
    const QSignalBlocker quiet(backToBack_);
    fillMemo(*backToBack_, music_.backToBackLines());
    save_->setFocus();
}

} // namespace kestrane::automation
