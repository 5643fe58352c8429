#pragma once

class CImageHeader;

// A count of "General Info" ("Number of rows", "Number of columns", "Number of Frames", ...)
// truncated to an integer; 0 when missing, not a number, not positive or beyond the int range.
int ReadNativeHeaderCount(CImageHeader* pHeader, const char* pKey);
