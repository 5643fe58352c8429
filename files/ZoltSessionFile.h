#pragma once

#include <functional>
#include <set>
#include <vector>

#include "foundation/ParametersFile.h"
#include "platform/ui/Wnd.h"
#include "platform/win/String.h"

// One session file: a parameters file of its own sections ("General", "Images", "Preview",
// "Representation Settings") with the path it was made for. Names read from it are plain names
// in the session's folder; the reader refuses damaged text with code 3 and allocates nothing
// beyond a small multiple of the text's size.
class CZoltSessionFile : public CParametersFile
{
public:
    explicit CZoltSessionFile(const CString& strPath) : m_strPath(strPath) {}

    // Replaces the file at the path through a temporary file; FALSE, the old file whole, when it
    // could not be written.
    BOOL WriteToFile() const;
    // 0, or 3 for text that is no session: an "Images" key of another form, or a view number
    // beyond anything the text can hold.
    int ReadFromSessionText(const CString& strText);
    // The same for the file at the path; 3 as well for a file that cannot be read or is larger
    // than any session (MAX_SESSION_BYTES).
    int ReadFromSessionFile(const CString& strPath);
    static constexpr unsigned MAX_SESSION_BYTES = 64u << 20;

    // One document of "Images", in the order of their numbers.
    struct Entry_t
    {
        int iIndex;
        CString strName;
        // False for a placement missing or not of eleven numbers: the document is not opened.
        bool bPlacement;
        WINDOWPLACEMENT placement;
    };
    std::vector<Entry_t> GetEntries() const;
    // The plain names of "Images" (for deleting after a save).
    std::set<CString> GetPlainNames() const;

    CString m_strPath;

    static constexpr const char* SECTION_GENERAL = "General";
    static constexpr const char* SECTION_IMAGES = "Images";
    static constexpr const char* SECTION_PREVIEW = "Preview";
    static constexpr const char* KEY_DIRECTORY = "Directory for files";
    static constexpr const char* KEY_COMMENTS = "Comments";
    static constexpr const char* KEY_VERSION = "Version";
    static constexpr const char* VERSION = "1.0";
    static constexpr const char* KEY_PREVIEW_FORMAT = "Preview data format";
    static constexpr const char* KEY_PREVIEW_DATA = "Preview data";
    static constexpr const char* PREVIEW_FORMAT_JPEG = "base64/jpg";
    static constexpr const char* SESSION_EXTENSION = "zolt";
};

// The folder of a session's documents: the path without its extension followed by "_files", or
// only that folder's name; empty when the path has no '.' or does not end in "zolt" (exact case).
CString GetSessionFilesFolder(const CString& strSessionPath, bool bNameOnly);
// A name that stays inside the folder: not empty, no "/", "\" nor "..".
bool IsPlainSessionName(const CString& strName);
// The name a document gets in the folder: the base name with the extension, the characters
// \ / : * ? " < > | made '_', then numbered past the names taken ("scan.stp", "scan1.stp"...).
// bExists says whether a name is in use; empty when every number tried is.
CString MakeSessionDocumentName(const CString& strBaseName, const CString& strExtension,
                                const std::function<bool(const CString&)>& bExists);
// "Directory for files" as read: either separator, absolute or relative to the session's folder;
// empty for a drive path of the other platform.
CString ResolveSessionFolder(const CString& strStored, const CString& strSessionFolder);
