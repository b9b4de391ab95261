// The main window's right-hand list: the view buttons, the cart display with its paging, the 30
// rows and the cart wall's paging buttons below them.

#include "main/shell/windows/MainWindowParts.h"

#include <QLabel>

namespace kestrane::shell {

using namespace frame;

// =============================================================================================
// The list's controls at their design places.
// =============================================================================================

void MainWindow::buildList() {
    pnlList_ = make(pnlcenter_, "pnlList", {kListLeft, 0, kListWidth, kWorkHeight});
    Panel30_ = make(pnlList_, "Panel30", {0, 0, kListWidth, kWorkHeight});
    look_.apply(*pnlList_, kBlack, std::nullopt, Bevel::None);
    look_.apply(*Panel30_, kBlack, std::nullopt, Bevel::None);
    picture(Panel30_, "rightBGimage", Texture::Background);

    auto* buttons = make(Panel30_, "optionbtnpnl", {0, 0, kListWidth, 26});
    look_.apply(*buttons, kBlack, std::nullopt, Bevel::None);
    // The view buttons in the order of their views: Games, Directory, Jingles, Phoners, Logs.
    const std::pair<const char*, const char*> selectors[] = {{"eventsbtnpnl", "GAMES"},
                                                             {"D1PNLBTN", "DIRECTORY"},
                                                             {"D2PNLBTN", "JINGLES"},
                                                             {"d5pnlbtn", "PHONERS"},
                                                             {"d6pnlbtn", "LOGS"}};
    for (int i = 0; i < 5; ++i) {
        auto* b = make(buttons, selectors[i].first, {2 + 78 * i, 0, 76, 25}, selectors[i].second);
        look_.apply(*b, kButtonOff, kWhite, Bevel::Raised, 10, "plain", true);
    }

    auto* dir = make(Panel30_, "pnlDirectoryPanel", {0, 27, kListWidth, 42});
    look_.apply(*dir, kBlack, std::nullopt, Bevel::None);
    picture(dir, "imgDirectory", Texture::Blue);
    auto* play = make(dir, "pnlPlayDirectory", {2, 3, 56, 36}, "PLAY");
    look_.apply(*play, kButtonOff, kWhite, Bevel::Raised, 12, "plain", true);
    auto* display = make(dir, "pnlDirectory", {60, 3, 268, 36});
    look_.apply(*display, kWhite, std::nullopt, Bevel::Lowered);
    const std::pair<const char*, ScreenRect> fields[] = {{"lblCartDirectory", {4, 1, 70, 17}},
                                                         {"lblTitleDirectory", {78, 1, 186, 17}},
                                                         {"lblTimeDirectory", {4, 18, 70, 17}},
                                                         {"lblTextDirectory", {78, 18, 186, 17}}};
    for (const auto& [name, d] : fields) {
        auto* l = make(display, name, d);
        look_.apply(*l, std::nullopt, kBlack, Bevel::None, 11, "plain", name[3] == 'T');
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    auto* mark = make(display, "lblDirectoryStartKillDate", {140, 18, 124, 17});
    look_.apply(*mark, kRed, kWhite, Bevel::None, 9, "plain", true);
    mark->hide();
    // Back and Forward page the cart display through the library (and repeat while held); the
    // step label below them shows how far one page goes and a press takes the next step. The
    // step's own panel stays hidden under its label.
    const struct {
        const char* name;
        ScreenRect d;
        const char* caption;
    } pagers[] = {{"pnlBackDirectory", {330, 3, 28, 17}, "<"},
                  {"pnlForwardDirectory", {360, 3, 28, 17}, ">"}};
    for (const auto& [name, d, caption] : pagers) {
        auto* b = make(dir, name, d, caption);
        look_.apply(*b, kButtonOff, kWhite, Bevel::Raised, 10, "plain", true);
    }
    auto* shiftPanel = make(dir, "pnlDirectoryShift", {330, 22, 58, 17});
    look_.apply(*shiftPanel, kButtonOff, kWhite, Bevel::Lowered);
    shiftPanel->hide();
    auto* shift = make(dir, "lblDirectoryShift", {330, 22, 58, 17}, "1");
    look_.apply(*shift, kButtonOff, kWhite, Bevel::Raised, 9, "plain", true);

    for (int r = 1; r <= 30; ++r) {
        const int top = kRowTop + (r - 1) * kRowHeight;
        auto* row = make(Panel30_, ("pnl" + std::to_string(r) + "List").c_str(),
                         {0, top, kListWidth, kRowHeight});
        listRowPanels_[r] = row;
        look_.apply(*row, kWhite, std::nullopt, Bevel::None);
        // Columns: cart number, title, runtime, text, and the date mark, which lies over the
        // title's right end and leaves the runtime and the text in view.
        const struct {
            int first; // the label number of row 1
            ScreenRect d;
        } columns[] = {{1, {2, 0, 60, kRowHeight}},
                       {61, {64, 0, 170, kRowHeight}},
                       {31, {236, 0, 48, kRowHeight}},
                       {91, {286, 0, 102, kRowHeight}},
                       {262, {134, 0, 100, kRowHeight}}};
        for (int c = 0; c < 5; ++c) {
            auto* l = make(row, ("Label" + std::to_string(columns[c].first + r - 1)).c_str(),
                           columns[c].d);
            look_.apply(*l, std::nullopt, kBlack, Bevel::None, c == 4 ? 7 : 10, "plain",
                        c == 1 || c == 4);
            l->setAlignment(c == 4 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
            listColumnLabels_[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = l;
        }
        listColumnLabels_[4][static_cast<std::size_t>(r)]->hide();
    }
    const int below = kRowTop + 30 * kRowHeight + 2;
    auto* back = make(Panel30_, "pnlBackJingles", {0, below, 120, 24});
    auto* bank = make(Panel30_, "pnlJinglesInd", {122, below, 146, 24}, "JINGLES   1");
    auto* forward = make(Panel30_, "pnlForwardJingles", {270, below, 120, 24});
    look_.apply(*bank, kButtonOff, kWhite, Bevel::Raised, 11, "plain", true);
    for (auto* b : {back, forward}) {
        look_.apply(*b, kButtonOff, kWhite, Bevel::Raised, 11, "plain", true);
        picture(b, b == back ? "imgBackJinglesBlue" : "imgForwardJinglesBlue", Texture::Blue);
    }
    auto* lblBack = make(back, "lblBack", {0, 0, 120, 24}, "BACK");
    auto* lblForward = make(forward, "lblForward", {0, 0, 120, 24}, "FORWARD");
    for (auto* l : {lblBack, lblForward})
        look_.apply(*l, std::nullopt, kWhite, Bevel::None, 11, "plain", true);
    auto* error = make(Panel30_, "lblerror", {0, below + 26, kListWidth - 34, 10});
    look_.apply(*error, std::nullopt, kRed, Bevel::None, 8);
    // The signal generator's image (`OpenGenPnl`).
    auto* generator = make(Panel30_, "siggenimage", {kListWidth - 32, below + 26, 32, 10}, "GEN");
    look_.apply(*generator, kButtonOff, kWhite, Bevel::Raised, 7, "plain", true);
}

} // namespace kestrane::shell
