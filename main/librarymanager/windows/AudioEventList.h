#pragma once

#include "main/librarymanager/LibraryPicker.h"

#include <QFrame>

#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace kestrane::librarymanager {

// The event manager's audio-event list on the scheduler screen: the search box `searchbox`
// (upper-case input), the sort buttons `SpeedButton2` ("Cart #") to `SpeedButton5` ("Run
// time") and the list `existingsongslistbox` in a fixed-pitch font. It lists the library
// picker's lines (the picker window lists the same ones); a click or a search that finds a
// line takes that line's cart into the event manager's boxes.
class AudioEventList final : public QFrame {
public:
    // `scale`: the main window's screen scale (the list is made after the frame was scaled).
    AudioEventList(LibraryPicker& picker, double scale, QWidget* parent);

    // The picker's view, as the station's library picker shows through both lists.
    void showLines(const std::vector<std::string>& lines);
    void showFoundLine(std::size_t row);
    // PlaceSearchpnl: sorted by cart number, only "Cart #" down.
    void PlaceSearchpnl();
    // The list hung in another panel at `place` (the scheduler's directory area, the
    // new-event panel's room), shown or hidden as it was.
    void hangIn(QWidget& parent, QRect place);
    // A double click on a line (existingsongslistboxDblClick).
    std::function<void()> lineDoubleClicked;

private:
    void sortBy(PickerSort sort); // SpeedButton2Click .. SpeedButton5Click
    void layOut();
    int s(int units) const;

    LibraryPicker& picker_;
    double scale_;
    QLineEdit* searchbox_ = nullptr;
    QListWidget* list_ = nullptr;
    std::vector<QPushButton*> sortButtons_;
};

} // namespace kestrane::librarymanager
