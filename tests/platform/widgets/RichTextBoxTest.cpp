#include "platform/widgets/RichTextBox.h"
#include "tests/support/TestApplication.h"

#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// A box of a window scaled to a larger screen shows the document's texts grown; what is read
// back from it is the document again, at the sizes it gives, so that saving the box keeps them.
TEST(RichTextBox, TextsShownGrownAreReadBackAtTheDocumentsSizes) {
    testsupport::testApplication();
    const char* rtf = "{\\rtf1\\ansi{\\fs24 Twelve points}\\par{\\b\\fs16 Eight}\\par}";
    for (const int permille : {1000, 1406, 1875}) {
        SCOPED_TRACE(permille);
        QTextEdit box;
        platform::showRichText(box, rtf, permille);
        QTextCursor first(box.document());
        first.movePosition(QTextCursor::NextCharacter);
        EXPECT_NEAR(first.charFormat().fontPointSize(), 12.0 * permille / 1000, 0.01);
        const platform::RichDocument read = platform::richTextOf(box);
        ASSERT_EQ(read.paragraphs.size(), 2u);
        EXPECT_EQ(read.paragraphs[0].runs.at(0).halfPoints, 24);
        EXPECT_EQ(read.paragraphs[1].runs.at(0).halfPoints, 16);
        EXPECT_TRUE(read.paragraphs[1].runs.at(0).bold);
    }
}

} // namespace
