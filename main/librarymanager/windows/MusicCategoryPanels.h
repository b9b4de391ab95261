#pragma once

#include "main/librarymanager/CategoryReports.h"
#include "main/librarymanager/FormatClocks.h"
#include "main/librarymanager/LibraryManager.h"
#include "main/librarymanager/SongCardPanel.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The Library Manager's music category panels: the song card panel `songcardpnl`, the category
// reports panel `musiccatpnl` and the format clock panel `clockpnl`. Each shows its core object
// through that object's view and forwards every click to an operation of it; geometry is in the
// window's 800 x 600 design units.
namespace kestrane::librarymanager {

class SongCardWidget final : public QWidget, public SongCardView {
public:
    SongCardWidget(SongCardPanel& panel, LibraryManager& manager, QWidget* parent = nullptr);
    ~SongCardWidget() override;

    void showSongCardPanel(bool open) override;
    void showCategoryBox(const std::string& codes) override;
    void showEnabledLists(int count) override;
    void showListItems(library::SongCardList list, const std::vector<std::string>& items) override;
    void showSelection(const library::SongCardSelection& selection) override;
    void showCategoryNames(const std::vector<std::string>& figures,
                           const std::vector<std::string>& letters) override;
    void showRenamePanel(bool open, const std::string& name) override;
    void showComment(const std::string& text) override;
    void showHelpPanel(bool open, const std::string& text) override;
    // Escape: its help or rename panel closed first, else the panel itself.
    void closeFront();

protected:
    // The category box, "Assign" and the renamable lists' labels say what they do in the
    // panel's comment label; the attribute lists empty it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SongCardPanel& panel_;
    QLabel* comment_ = nullptr;
    QWidget* helpPanel_ = nullptr;
    class QTextEdit* helpText_ = nullptr;
    LibraryManager& manager_;
    QLineEdit* catbox_ = nullptr;
    QListWidget* figureNames_ = nullptr;
    QListWidget* letterNames_ = nullptr;
    std::array<QLabel*, library::kSongCardLists> labels_{};
    std::array<QListWidget*, library::kSongCardLists> lists_{};
    QPushButton* assign_ = nullptr;
    QWidget* renamePanel_ = nullptr;
    QLineEdit* renameBox_ = nullptr;
    bool filling_ = false;
};

class CategoryReportsWidget final : public QWidget, public CategoryReportsView {
public:
    CategoryReportsWidget(MusicCategoryReports& reports, QWidget* parent = nullptr);
    ~CategoryReportsWidget() override;

    void showReportsPanel(bool open) override;
    void showCategoryReport(const std::string& heading,
                            const std::vector<std::string>& lines) override;

private:
    MusicCategoryReports& reports_;
    QLabel* heading_ = nullptr;
    QListWidget* list_ = nullptr;
};

class FormatClocksWidget final : public QWidget, public FormatClocksView {
public:
    FormatClocksWidget(FormatClocks& clocks, LibraryManager& manager, QWidget* parent = nullptr);
    ~FormatClocksWidget() override;

    void showClockBoxes(const ClockBoxes& boxes) override;
    void showMusicSchedulingControls(bool shown) override;

    // The letter selected in the clock list ("A" at first).
    char letter() const;
    // Escape: its "About Clocks and Categories" text closed first, else the panel itself.
    void closeFront();
    // Category 1 and clock A chosen, as "Music Clocks" opens the panel.
    void chooseFirst();
    // The category picker filled again with the names as they stand.
    void refreshCategoryNames();

private:
    FormatClocks& clocks_;
    LibraryManager& manager_;
    QListWidget* clockList_ = nullptr;
    std::array<QLineEdit*, 7> rules_{};
    QListWidget* categories_ = nullptr;
    QListWidget* picker_ = nullptr;
    QLineEdit* categoryName_ = nullptr; // catnamebox
    QWidget* about_ = nullptr;          // "About Clocks and Categories"
    bool filling_ = false;
};

} // namespace kestrane::librarymanager
