/*
 * Turns a rich-text document into HTML for a QTextEdit and reads the box's contents back into a
 * document. The growth used for showing is stored as a property on the box, so richTextOf can
 * divide it out again without being told. The two directions must stay matched: a change to how
 * sizes, line breaks, colours or empty paragraphs are written needs its counterpart in the
 * reading.
 */
#include "platform/widgets/RichTextBox.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <cmath>

namespace platform {

namespace {

// The growth a box's texts were shown with, kept on the box for reading them back.
constexpr const char* kTextPermille = "richTextPermille";

} // namespace

QString richTextHtml(const RichDocument& document, int permille) {
    // Zero or a negative growth counts as none, which also covers a box that showRichText never
    // filled: its missing property reads as 0.
    const double growth = permille > 0 ? permille / 1000.0 : 1.0;
    QString html = "<html><body>";
    for (const RichParagraph& paragraph : document.paragraphs) {
        html += "<p style=\"margin:0\">";
        if (paragraph.runs.empty())
            html += "&nbsp;";
        for (const RichRun& run : paragraph.runs) {
            // 24 half-points at 1500 permille become 12 * 1.5 = 18pt; richTextOf gets back 18 * 2
            // / 1.5 = 24.
            QString style = QString("font-size:%1pt;").arg(run.halfPoints / 2.0 * growth);
            if (run.bold)
                style += "font-weight:bold;";
            if (run.italic)
                style += "font-style:italic;";
            if (run.underline)
                style += "text-decoration:underline;";
            if (run.colour) {
                // Red is the lowest byte but comes first in HTML: 0x00102030 becomes #302010.
                const std::uint32_t c = *run.colour; // 0x00BBGGRR
                style += QString("color:#%1%2%3;")
                             .arg(c & 0xFF, 2, 16, QChar('0'))
                             .arg((c >> 8) & 0xFF, 2, 16, QChar('0'))
                             .arg((c >> 16) & 0xFF, 2, 16, QChar('0'));
            }
            // Escaping comes first; done after the replacements it would turn their tags and
            // entities into visible text.
            QString text = QString::fromStdString(run.text).toHtmlEscaped();
            text.replace('\n', "<br/>");
            text.replace('\t', "&nbsp;&nbsp;&nbsp;&nbsp;");
            html += "<span style=\"" + style + "\">" + text + "</span>";
        }
        html += "</p>";
    }
    html += "</body></html>";
    return html;
}

void showRichText(QTextEdit& box, std::string_view bytes, int permille) {
    box.setProperty(kTextPermille, permille);
    box.setHtml(richTextHtml(readRichText(bytes), permille));
}

RichDocument richTextOf(const QTextEdit& box) {
    const int permille = box.property(kTextPermille).toInt();
    const double growth = permille > 0 ? permille / 1000.0 : 1.0;
    RichDocument document;
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
        RichParagraph paragraph;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            QString text = fragment.text();
            // Qt holds a <br/> inside a paragraph as a line separator character.
            text.replace(QChar::LineSeparator, '\n');
            const QTextCharFormat look = fragment.charFormat();
            RichRun run;
            run.text = text.toStdString();
            run.bold = look.fontWeight() >= QFont::Bold;
            run.italic = look.fontItalic();
            run.underline = look.fontUnderline();
            // A fragment with no point size of its own reports 0, and the run then keeps its
            // default size.
            if (look.fontPointSize() > 0)
                run.halfPoints = static_cast<int>(std::lround(look.fontPointSize() * 2 / growth));
            // Only a colour set on the text itself is recorded; text in the box's default colour
            // leaves the run without one.
            if (look.hasProperty(QTextFormat::ForegroundBrush)) {
                const QColor c = look.foreground().color();
                run.colour = static_cast<std::uint32_t>(c.red()) |
                             static_cast<std::uint32_t>(c.green()) << 8 |
                             static_cast<std::uint32_t>(c.blue()) << 16;
            }
            // Neighbouring fragments with the same look are joined into one run.
            if (!paragraph.runs.empty() && paragraph.runs.back().sameLook(run))
                paragraph.runs.back().text += run.text;
            else
                paragraph.runs.push_back(std::move(run));
        }
        // An empty paragraph is shown holding a no-break space.
        if (paragraph.text() == "\u00A0")
            paragraph.runs.clear();
        document.paragraphs.push_back(std::move(paragraph));
    }
    return document;
}

} // namespace platform
