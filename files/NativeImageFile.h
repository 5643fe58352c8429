#pragma once

#include "foundation/Mx.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CFile;
class CGraph;
class CImageHeader;

// The native image file: the image header with the owner and kind lines as its title lines, then
// rows x columns values (row 0 first, column 0 first within a row) in the machine's byte order,
// of the element type named by "Image Data Type".

// Every native file starts with these bytes; the program writes its own owner line after them.
inline constexpr const char* NATIVE_FILE_SIGNATURE = "Zolt file";
inline constexpr const char* NATIVE_FILE_OWNER_LINE = "Zolt file copyright ZQK";
inline constexpr const char* NATIVE_IMAGE_KIND_LINE = "Zlt Image file";

inline constexpr const char* KEY_IMAGE_DATA_TYPE = "Image Data Type";
inline constexpr const char* IMAGE_DATA_TYPE_DOUBLE = "double";
inline constexpr const char* IMAGE_DATA_TYPE_FLOAT = "float";
inline constexpr const char* IMAGE_DATA_TYPE_SHORT = "short";

// The owner and kind lines as the only title lines, and the element type of the data block.
void PrepareNativeImageHeader(CImageHeader* pHeader, const char* pDataType);

// Writes the values row by row, each converted to TStored (a double becomes the nearest float);
// FALSE when the file refused bytes.
template <class TStored, class T> BOOL WriteNativeImageValues(CFile* pFile, const CMx<T>& matrix);

// Writes the graph's native file (its Serialize) into a temporary file beside the path, which
// replaces the file at the path only when complete; FALSE, with a log line and the previous file
// untouched, when it could not be saved.
BOOL SaveNativeFileThroughTemporaryFile(CGraph* pGraph, const CString& path);
