#pragma once

#include <vector>

#include "platform/win/String.h"

// The installed family that stands for a face: "Times New Roman" Liberation Serif, "Arial"
// Liberation Sans, "Verdana" DejaVu Sans, "Courier New" Liberation Mono, the dialog and system
// faces Liberation Sans, "Symbol" DejaVu Sans; any other face is asked for by its own name.
CString MapFontFace(const char* pszFace);
bool IsSymbolFace(const char* pszFace);

// Logs each family the faces map to that is not among the installed ones, with a face it stands
// for: that face's texts come out in another font, with other metrics. Answers how many are
// missing. The form without a list asks the GUI application's font database (none without it).
int LogMissingFontFamilies(const std::vector<CString>& arrInstalled);
int LogMissingFontFamilies();
