#pragma once

#include "platform/ui/GdiTypes.h"
#include "platform/ui/RichEditCtrl.h"

// Fills a rich-edit character format from a font: the size in twips from the font height on the
// display's resolution (when the height is not 0), bold and italic (when the weight is not 0 or
// the font is italic), underline and strike-out (when either is set), and always the colour and
// character-set flags with the automatic colour cleared, the character set and no vertical
// offset; the face when it has a name.
void LogFontToCharFormat(CHARFORMAT2& cf, const LOGFONT& lf);
