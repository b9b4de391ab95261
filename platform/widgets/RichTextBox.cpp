#include "platform/widgets/RichTextBox.h"

#include <QTextEdit>

namespace platform {

QString richTextHtml(const RichDocument& document) {
    QString html = "<html><body>";
    for (const RichParagraph& paragraph : document.paragraphs) {
        html += "<p style=\"margin:0\">";
        if (paragraph.runs.empty())
            html += "&nbsp;";
        for (const RichRun& run : paragraph.runs) {
            QString style = QString("font-size:%1pt;").arg(run.halfPoints / 2.0);
            if (run.bold)
                style += "font-weight:bold;";
            if (run.italic)
                style += "font-style:italic;";
            if (run.underline)
                style += "text-decoration:underline;";
            if (run.colour) {
                const std::uint32_t c = *run.colour; // 0x00BBGGRR
                style += QString("color:#%1%2%3;")
                             .arg(c & 0xFF, 2, 16, QChar('0'))
                             .arg((c >> 8) & 0xFF, 2, 16, QChar('0'))
                             .arg((c >> 16) & 0xFF, 2, 16, QChar('0'));
            }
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

void showRichText(QTextEdit& box, std::string_view bytes) {
    box.setHtml(richTextHtml(readRichText(bytes)));
}

} // namespace platform
