#pragma once

#include "platform/RichText.h"

#include <QString>

#include <string_view>

class QTextEdit;

namespace platform {

// The HTML a Qt text box shows for a rich-text document: its paragraphs with their looks, the
// sizes of its texts grown by `permille` thousandths.
QString richTextHtml(const RichDocument& document, int permille = 1000);
// Reads `bytes` (RTF, or plain text) and shows them in `box`, replacing what it showed, the sizes
// of its texts grown by `permille` thousandths (a box in a window scaled to a larger screen).
void showRichText(QTextEdit& box, std::string_view bytes, int permille = 1000);
// What `box` holds, as a document: its paragraphs and the looks of their runs, at the sizes the
// document gives them (what `showRichText` grew shrunk back).
RichDocument richTextOf(const QTextEdit& box);

} // namespace platform
