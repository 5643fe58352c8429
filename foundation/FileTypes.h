#pragma once

#include "platform/win/String.h"

// The program's file types by index, as the browser stores its default type ("Group File Type"
// is 19), and the filters of the open dialog for several image or curve files.

inline constexpr int FILE_TYPE_COUNT = 21;

// The text of the type; empty for an index outside the table.
CString GetFileTypeName(int index);
// The text of the type as the browser's list shows it, with its patterns between brackets
// ("CITS Files(*.cit; *.cits)"); empty for an index outside the table.
CString GetFileTypeFilter(int index);
// The index of the text in the table (exact comparison); 0 for a text that is not in it.
int GetFileTypeIndex(const CString& typeName);

inline constexpr const char* IMAGE_FILES_PATTERNS =
    "*.to?; *.ch?; *.ch??; *.2ndfeed; *.adh; *.pa?; *.c2?; *.st?; *.dt?; *.auxfeed; *.phase; *.phase2";
inline constexpr const char* CURVE_FILES_PATTERNS =
    "*.iv?; *.div; *.din; *.iv.cur; *.iz?; *.liz; *.iz.cur; *.zv?; "
    "*.dzv; *.zv.cur; *.fz?; *.fz.cur; *.curve; *.cur";
inline constexpr const char* ALL_FILES_PATTERNS = "*.*";

// The open dialog's filter: "SPM Images (...)|...|" with images, "Curve Files (...)|...|" with
// curves, always "All Files (*.*)|*.*|", in this order, and a closing "|".
CString GetOpenFilesFilter(bool bImages, bool bCurves);
