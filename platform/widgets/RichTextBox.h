#pragma once

#include "platform/RichText.h"

#include <QString>

#include <string_view>

class QTextEdit;

namespace platform {

// The HTML a Qt text box shows for a rich-text document: its paragraphs with their looks.
QString richTextHtml(const RichDocument& document);
// Reads `bytes` (RTF, or plain text) and shows them in `box`, replacing what it showed.
void showRichText(QTextEdit& box, std::string_view bytes);
// What `box` holds, as a document: its paragraphs and the looks of their runs.
RichDocument richTextOf(const QTextEdit& box);

} // namespace platform
