#pragma once

#include "main/schedules/ScheduleImport.h"

#include <QWidget>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

class QLabel;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace platform {
class DemoKeyReleases;
class Timer;
class TimerService;
} // namespace platform

namespace kestrane::schedules {

// The import window `Timportform` (" Import a Play Schedule"): the opened log line by line, its
// type, the details of the selected line, and the buttons of the assign and merge operations.
// Created hidden with the main window; the schedule screen's "Import" button shows and hides
// it. It shows the import through its view and forwards every click to an import operation.
// Its tools for testing (the song-separation test and the list's save, the category buttons,
// the songs per category, the work lists and the help) are hidden until a click on its title
// shows them in the program's test mode. Every key released in it reaches the screen demo.
class ImportWindow final : public QWidget, public ImportView {
    Q_OBJECT
public:
    // Design size of the window before scaling (`pnlLogDisplay`).
    static constexpr int kDesignWidth = 600;
    static constexpr int kDesignHeight = 460;

    // `scale`: the main window's screen factor; the window is scaled by it x 0.78125.
    ImportWindow(platform::TimerService& timers, double scale, platform::DemoKeyReleases& demoKeys,
                 QWidget* parent = nullptr);
    ~ImportWindow() override;

    void attach(ScheduleImport& import);
    void detach();

    // The schedule screen's "Import" (`Label592Click`, after the week's changes were offered).
    void toggle(const QWidget& over);
    // The hint line the window's timer copies into `Label3`.
    const std::string& hint() const { return hint_; }

    // --- the import's view --------------------------------------------------------------------
    void showLines(const std::vector<std::string>& lines) override;
    void showFileType(const std::string& type) override;
    void showRecordDetails(const std::string& when, const std::string& what) override;
    void showMergeLog(const std::vector<std::string>& lines) override;
    void showTimeOverTop(const std::string& text) override;
    void showTemplateLines(const std::vector<std::string>& lines) override;
    void showTemplateFiles(const std::vector<std::string>& names) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* label(QWidget* parent, const char* name, QRect design, const QString& caption,
                  int fontPx = 11, bool bold = false);
    QPushButton* button(QWidget* parent, const char* name, QRect design, const QString& caption);
    QRect scaled(QRect design) const;
    void buildPicker();
    void buildHelp();
    void buildTools();
    void showTestTools(); // Label1Click in the test mode
    void openPicker();    // findfilebtnClick
    void showFolder(const std::filesystem::path& folder);
    void openChosenFile(); // Button3Click
    void toggleHelp();     // helpbtnClick, Image3Click
    // Timer1Timer. The hint changes only while the window shows: the timer runs then, and
    // once more after the window hides, and stops until it shows again.
    void tick();

    double scale_;
    ScheduleImport* import_ = nullptr;
    std::unique_ptr<platform::Timer> timer_;
    std::string hint_;
    std::map<QObject*, std::string> hints_;
    std::filesystem::path folder_;

    QWidget* pnlLogDisplay_ = nullptr;
    QLabel* Importedfiletypepnl_ = nullptr;
    QLabel* Label3_ = nullptr;
    QLabel* Label6_ = nullptr;
    QLabel* commentpnl_ = nullptr;
    QLabel* commentpnl2_ = nullptr;
    QListWidget* ImportTrafficMemobox_ = nullptr;
    QWidget* myfindfilepnl_ = nullptr;
    QListWidget* DirectoryListBox1_ = nullptr;
    QListWidget* FileListBox1_ = nullptr;
    QLabel* Panel5_ = nullptr;
    QWidget* panelschadow_ = nullptr;
    QWidget* helppnl_ = nullptr;
    QTextEdit* RichEdit1_ = nullptr;
    QListWidget* ListBox1_ = nullptr;
    QListWidget* ListBox2_ = nullptr;
    QListWidget* ListBox3_ = nullptr;
    QListWidget* templatelistbox_ = nullptr;
    QListWidget* FileListBox2_ = nullptr;
    QLabel* Label1_ = nullptr;
    QWidget* helpbtn_ = nullptr;
    QWidget* Panel1_ = nullptr;
    QWidget* musiccatpnl_ = nullptr;
    QLabel* MUSICCATLBL_ = nullptr;
    QWidget* Panel3_ = nullptr;
};

// The help text of the window (RTF): importing schedule files, how to import, and the line
// format.
extern const char* const kImportHelpRtf;

} // namespace kestrane::schedules
