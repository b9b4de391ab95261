#pragma once

#include "editor/MassConversion.h"

#include <QFrame>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTreeView;

namespace halvex {

// The mass-conversion panel `massencodepnl` ("Mass Copy and Convert to"): the format line, the
// source and destination lists, the time read-outs and step lamps, the "Name"/"ID3" choice and
// the commands; the destination chooser (a drive box over a folder tree) and the log panel
// open inside it. It shows the conversion through its view and forwards clicks.
class MassConvertPanel final : public QFrame, public MassConvertView {
    Q_OBJECT
public:
    MassConvertPanel(MassConversion& mass, ConversionErrorLog& log, QWidget* parent = nullptr);
    ~MassConvertPanel() override;

    // The format line, filled when the panel opens and after a format choice.
    void showFormat();

signals:
    // "Select Format": the save format's question and chooser, which belong to the window.
    void formatRequested();
    // The panel's close image was clicked.
    void closeRequested();

public:
    // MassConvertView
    void showProgress(const MassProgress& progress) override;
    void showSource(const fs::path& folder, const std::vector<std::string>& files,
                    const std::string& count) override;
    void showDestination(const fs::path& folder, const std::vector<std::string>& files) override;
    void showCurrentEntry(int index) override;
    void showLogLine(const std::string& line) override;
    void showBusyCursor(bool busy) override;

private:
    // A click on the log's title or the about text: a line to show how the log's lines look.
    void addSampleLogLine();
    void openChooser(); // "Change Directory"
    void chooseDrive(int index);
    void createFolder();
    void saveLog();

    MassConversion& mass_;
    ConversionErrorLog& log_;
    QLabel* format_ = nullptr;      // Label23
    QLabel* formatAgain_ = nullptr; // Label60
    QWidget* createBox_ = nullptr;  // "Create new Folder:" with its box
    QLabel* sourceFolder_ = nullptr;
    QLabel* sourceCount_ = nullptr;
    QListWidget* sources_ = nullptr; // massencodelistbox
    QLabel* destFolder_ = nullptr;
    QListWidget* dests_ = nullptr; // destdirbox
    QLabel* elapsed_ = nullptr;    // elapsedtimepnl
    QLabel* average_ = nullptr;    // label48
    QLabel* total_ = nullptr;      // label57
    QLabel* files_ = nullptr;      // Panel15
    QLabel* remaining_ = nullptr;  // Panel14
    QLabel* lamps_[5] = {}; // copyled, label58, normalizingLED, silenceLED, mpegencodetimerpnl
    QRadioButton* byName_ = nullptr;
    QRadioButton* byTag_ = nullptr;
    // The destination chooser savetopnl.
    QWidget* chooser_ = nullptr;
    QComboBox* drives_ = nullptr;
    QTreeView* tree_ = nullptr;
    QFileSystemModel* folders_ = nullptr;
    QLineEdit* newFolder_ = nullptr;
    // The log panel.
    QWidget* logPanel_ = nullptr;
    QListWidget* logList_ = nullptr; // errorlistbox
};

} // namespace halvex
