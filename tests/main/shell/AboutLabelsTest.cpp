#include "main/shell/AboutLabels.h"

#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrane::shell;

namespace {

TEST(AboutLabels, TheVersionsTheAboutWindowNames) {
    struct Case {
        int major, minor;
        const char* name; // nullptr: not named
        bool picture;
    };
    for (const Case& c :
         {Case{5, 1, "Windows XP", false}, Case{5, 2, "Windows XP 64 ", false},
          Case{6, 0, "Windows Vista", true}, Case{6, 1, "Windows Seven", true},
          Case{6, 2, nullptr, false}, Case{5, 0, nullptr, false}, Case{10, 0, nullptr, false}}) {
        const auto label = versionLabelFor(osInfoFor(c.major, c.minor));
        ASSERT_EQ(label.has_value(), c.name != nullptr) << c.major << "." << c.minor;
        if (label) {
            EXPECT_EQ(label->name, c.name);
            EXPECT_EQ(label->withPicture, c.picture) << c.name;
        }
    }
}

struct Recording final : AboutLabelsView {
    bool aboutShowing() const override { return showing; }
    void showVersionName(const std::string& name, bool withPicture) override {
        shown.push_back(name + (withPicture ? " +picture" : ""));
    }
    void showConsoleSetUp(const std::string& text) override { shown.push_back(text); }
    bool showing = false;
    std::vector<std::string> shown;
};

// Nothing reaches a hidden about window; a shown one gets each label once, the console's when
// its port file turns up, and a view attached anew gets them again.
TEST(AboutLabels, LabelsReachTheShownWindowOncePerView) {
    testsupport::TempDataRoot temp;
    const auto setup = temp.dataRoot() / "KestraneSetup";
    AboutLabels labels(osInfoFor(6, 1), setup);
    Recording first;
    labels.attachView(first);
    labels.versionAndConsoleLabels();
    EXPECT_TRUE(first.shown.empty());

    first.showing = true;
    labels.versionAndConsoleLabels();
    labels.versionAndConsoleLabels();
    EXPECT_EQ(first.shown, std::vector<std::string>{"Windows Seven +picture"});

    testsupport::TempDataRoot::writeFile(setup / "Zevra Comport.txt", "0\r\n9600\r\n");
    labels.versionAndConsoleLabels();
    labels.versionAndConsoleLabels();
    EXPECT_EQ(first.shown,
              (std::vector<std::string>{"Windows Seven +picture", "the Zevra console"}));

    Recording second;
    second.showing = true;
    labels.attachView(second);
    labels.versionAndConsoleLabels();
    EXPECT_EQ(second.shown,
              (std::vector<std::string>{"Windows Seven +picture", "the Zevra console"}));
}

// The version the program sees on this system is not named: the label keeps its text, and
// without the console's port file nothing is shown at all.
TEST(AboutLabels, AnUnnamedVersionWithoutConsoleShowsNothing) {
    testsupport::TempDataRoot temp;
    AboutLabels labels(osInfoFor(6, 2), temp.dataRoot() / "KestraneSetup");
    Recording view;
    view.showing = true;
    labels.attachView(view);
    labels.versionAndConsoleLabels();
    EXPECT_TRUE(view.shown.empty());
}

} // namespace
