#pragma once

#include "main/librarymanager/LibraryPicker.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;

namespace kestrane::librarymanager {

// The library picker's window `Taudiolistform` ("  Audio Library"): a search box, the four sort
// buttons, the audio-event list and the library's size. A click on a line picks its cart into
// the open event manager or play-log display; a double-click loads it into the play list.
class LibraryPickerWindow final : public QWidget, public LibraryPickerView {
public:
    explicit LibraryPickerWindow(LibraryPicker& picker, QWidget* parent = nullptr);
    ~LibraryPickerWindow() override;

    // Shown in front with the lines listed again in the current sort.
    void open();
    // The panel the picker opens beside when the event manager opens it (none: where it was).
    void placeBeside(QWidget* panel) { beside_ = panel; }

    void showLines(const std::vector<std::string>& lines) override;
    void showFoundLine(std::size_t row) override;
    void showSizeLabel(const std::string& text) override;
    void showPicker() override;
    void hidePicker() override;

private:
    LibraryPicker& picker_;
    QLineEdit* search_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* size_ = nullptr;
    QPointer<QWidget> beside_;
};

} // namespace kestrane::librarymanager
