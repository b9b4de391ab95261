#pragma once

#include "editor/LibraryList.h"

#include <QFrame>
#include <QPointer>

class QLabel;
class QLineEdit;
namespace platform {
class PathLabel;
}
class QListWidget;
class QPushButton;

namespace halvex {

class EditorFrame;

// The "Audio Library" panel `viewtempfilespnl` over the editor: the library's files with the
// folder and count, the search box, the "Load File" and "Rename" modes with their instruction
// and the category legend, "Delete" and the close button. It shows the library list's core
// through its view; the boxes it is told to fill go to `boxesShown`.
class LibraryPanel final : public QFrame, public LibraryListView {
    Q_OBJECT
public:
    LibraryPanel(LibraryList& list, EditorFrame& frame, QWidget* parent = nullptr);
    ~LibraryPanel() override;

    // The runtime box's text, kept when a name carries none.
    void setRuntimeSource(std::function<std::string()> runtime) { runtime_ = std::move(runtime); }
    // The boxes a rename is typed into while the panel is open: the panel ends above them.
    void keepClearOf(QWidget* boxes) { boxes_ = boxes; }

    // LibraryListView
    void showPanel(bool shown) override;
    void showFiles(const std::vector<std::string>& files, const std::string& folderText,
                   const std::string& countText) override;
    void showMode(bool rename, const std::string& instruction) override;
    void showBoxes(const CartBoxes& boxes, bool cartEnabled) override;
    void showTopEntry(int index) override;
    void showSelected(int index) override;

signals:
    void boxesShown(const halvex::CartBoxes& boxes, bool cartEnabled);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    std::string runtime() const { return runtime_ ? runtime_() : std::string(); }

    LibraryList& list_;
    std::function<std::string()> runtime_;
    QListWidget* files_ = nullptr;          // FileListBox1
    platform::PathLabel* folder_ = nullptr; // "Directory path: ", whole however deep
    QLabel* count_ = nullptr;               // "No of Files: "
    QLineEdit* search_ = nullptr;           // Edit2
    QPushButton* load_ = nullptr;           // "Load File"
    QPushButton* rename_ = nullptr;         // "Rename"
    QLabel* instruction_ = nullptr;
    QLabel* legend_ = nullptr;
    QPointer<QWidget> boxes_;
};

} // namespace halvex
