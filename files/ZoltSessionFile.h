#pragma once

#include <functional>
#include <set>
#include <vector>

#include "foundation/ParametersFile.h"
#include "platform/ui/Wnd.h"
#include "platform/win/String.h"

class CCommonStreamInterface;
class CGraphicLayerProfiles;
class CxImage;

// One member of a group of linked profiles: the plain name of the image's file in the session's
// folder, the index of the profile layer in that image's view and, once opened, that layer.
struct _SimpleProfileInfo
{
    CString strFileName;
    int iLayer = 0;
    CGraphicLayerProfiles* pLayer = nullptr;
};

struct _MultipleProfileInfo
{
    std::vector<_SimpleProfileInfo> arrMembers;
};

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
    // The same for the file at the path or what a stream holds from its start; 3 as well for a
    // file that cannot be read or is larger than any session (MAX_SESSION_BYTES).
    int ReadFromSessionFile(const CString& strPath);
    int ReadFromSessionStream(CCommonStreamInterface* pStream);
    static constexpr unsigned MAX_SESSION_BYTES = 64u << 20;
    // After a read: the text holds sections but stops inside a line, where every line a session
    // is written with ends with a line end. What came before was read; what followed is lost.
    bool IsCutShort() const { return m_bCutShort; }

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
    // The folder of the documents: "Directory for files" resolved against the session file's
    // folder, or without it the files folder of the path; empty when there is none.
    CString GetDocumentFolder();
    // "Multiple profiles": the groups in order as "Group 0", "Group 1"...; the section goes when
    // there is none. Reading, a member without a file name or layer number ends its group, and
    // a group without members is left out.
    void SetProfileGroups(const std::vector<_MultipleProfileInfo>& arrGroups);
    std::vector<_MultipleProfileInfo> GetProfileGroups();

    // The preview picture (the caller deletes it): an older session's picture file ("Preview
    // image", a BMP file named plainly in the document folder), else "Preview data" in Base64 of
    // the form "Preview data format" names (JPEG or BMP); null without one, for another form, or
    // for a picture that does not decode (logged).
    CxImage* CreatePreview();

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
    static constexpr const char* KEY_PREVIEW_IMAGE = "Preview image";
    static constexpr const char* PREVIEW_FORMAT_JPEG = "base64/jpg";
    static constexpr const char* PREVIEW_FORMAT_BMP = "base64/bmp";
    static constexpr const char* SESSION_EXTENSION = "zolt";
    static constexpr const char* SECTION_PROFILES = "Multiple profiles";
    static constexpr const char* KEY_NUMBER_OF_GROUPS = "Number of groups";

private:
    bool m_bCutShort = false;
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
