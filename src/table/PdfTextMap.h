#pragma once

#include <QByteArray>
#include <vector>

#include "table/VerticalText.h"

// Qt's PDF writer maps a glyph back to text only through the font's character map, which the
// vertical forms (ー running downward, small kana, turned brackets) are not in: a reader loses
// them. This gives the PDF, as an incremental update that leaves the pages as they are, a new
// text map (ToUnicode) for each font with the missing glyphs, learned from the columns as
// drawn: `runs` in drawing order, matched to the page's text blocks in order. A PDF it cannot
// read comes back unchanged.
QByteArray WithVerticalTextMapped(const QByteArray& pdf, const std::vector<VerticalRun>& runs);
