#pragma once

#include "platform/win/String.h"

class CListBox;

// Fills the list with the palette files of the folder, those whose extension is exactly ".lut",
// ".pal", ".LUT" or ".PAL", and fits its horizontal extent to the widest name.
void FillListWithPaletteFiles(CListBox* pList, const CString& folder);
