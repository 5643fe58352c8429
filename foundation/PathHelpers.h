#pragma once

#include <climits>

#include "foundation/CommonStreamInterface.h"
#include "platform/ui/GdiTypes.h"
#include "platform/win/String.h"

// Names, folders and whole-file reads. Paths use "/" between folders; the splitting helpers also
// take "\", so that paths stored on the other platform ("C:\Data\x.lut") split as they were meant.

// The name with each of \ / : * ? " < > | replaced by '_'.
CString MakeValidFileName(const CString& name);
// The name for a file that comes from outside (a file's contents, a peer): every "/", "\" and ".."
// removed (and a lone "." emptied), so that joined to a folder it can only name an entry in it.
CString StripPathEscapes(const CString& name);

// The path with every "\" turned into "/": paths stored on the other platform carry backslashes.
CString WithSlashes(CString path);
// The last component of the path (after the last separator and after a drive "X:").
CString GetFileNameWithExtension(const CString& path);
// The drive and folder of the path, with the separator that ends the folder; empty without one.
CString GetFolderOfPath(const CString& path);
// The folder of the path as an absolute path with links, "." and ".." resolved: the path's own
// folder, or the current folder for a bare name; empty when that folder does not exist.
CString GetAbsoluteFolderOfPath(const CString& path);
// The user's private temporary folder, ending with its separator; empty when the system gives none.
CString TempFolder();
// folder + name, with a "/" between them unless the folder ends with a separator.
CString AppendPathName(const CString& folder, const CString& name);
// Splits at the first '.'; without one the base is the whole name and the extension empty.
void SplitAtFirstDot(const CString& name, CString* base, CString* extension);
// The base name of a document title ("image.stp (2)", "image.stp : plane") or file name.
CString GetDocumentBaseName(const CString& title, bool bNoBracketHandling, bool bKeepExtension);
// The name a save proposes for a document of the title: its base name without extension, and
// without the folder that the title of a graph read from a file holds, made a valid file name.
CString GetProposedFileName(const CString& title);

// True when the path names an existing file or folder; one trailing "/" is ignored.
bool FileExists(const CString& path);
// True when the path names exactly one entry and it is a folder; a trailing "/" finds nothing.
bool IsFolder(const CString& path);
// True when the file exists and its name ends, ignoring ASCII case, with "." + extension.
bool IsExistingFileWithExtension(const CString& path, const char* extension);
// Creates every missing folder of the path; true when the whole path is a folder afterwards.
// The folders made before a failure stay.
bool CreateFolderPath(const CString& path);
// Makes the folder, or, when it exists, deletes every file directly in it (sub-folders stay with
// their contents). True when the folder is there afterwards and every file in it could be deleted.
bool PrepareHiddenFolder(const CString& path);

// The whole file as bytes; false when it cannot be opened or read whole, or holds more than
// maxBytes (at most 2 GiB less one byte), logged.
bool ReadFileToString(const CString& path, CString* text, ULONGLONG maxBytes = INT_MAX);
// The whole stream from its beginning; false when nothing could be read.
bool ReadStreamToString(CCommonStreamInterface* stream, CString* text);
// From the current position: "BM", the file size, three skipped words, width and height (32-bit
// little-endian each). True when the stream is open, the signature matches and every read succeeded.
bool ReadBmpHeader(CCommonStreamInterface* stream, int* width, int* height, int* fileSize);
// The BMP file (uncompressed, 8 or 24 bits) as a 24-bit DIB section, stretched to width x height
// when both are given (0 keeps the file's size); null, with a log line, when it cannot be loaded.
HBITMAP LoadBitmapFile(const char* path, int width, int height);
