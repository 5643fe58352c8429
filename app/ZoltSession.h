#pragma once

#include "platform/ui/Document.h"
#include "platform/win/String.h"

#include <vector>

class CCommonStreamInterface;
class CSTMDoc;
class CxImage;

// The representation face's session: every open data document stored as a file in the session's
// "_files" folder beside the session file, with its window's placement and the user's comments.
// Saving writes each document atomically over its name (names chosen as if the old session's files
// were gone), then the session file atomically, and only then deletes the old files not reused:
// a save that fails midway leaves the previous session openable. Names read from a session file
// are plain names in its folder; others are neither opened nor deleted. GUI thread only.
class CZoltSession : public CDocument
{
public:
    // TRUE once the session file is written. FALSE when no folder can be derived (the path must
    // end in "zolt"), the folder cannot be made, there is no document list or the session file
    // could not be written. The names of documents not saved are appended to arrFailedFiles.
    BOOL OnSaveDocument(const CString& strPath, double lfPreviewQuality,
                        std::vector<CString>& arrFailedFiles);
    // Reopens the documents of a session file; FALSE when it does not exist, its name does not end
    // in ".zolt" (any case) or it is damaged (logged). A file cut short opens what it holds and
    // says so.
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;

    void SetComments(const CString& strComments) { m_strComments = strComments; }
    CString GetComments() const { return m_strComments; }
    void SetKeepOpenDocuments(int iKeep) { m_iKeepOpenDocuments = iKeep; }
    // The preview picture of the session file a stream holds (the caller deletes it), for the
    // browser's thumbnails; null without one. Pictures named by the file are looked for in its
    // document folder, so a file stream says where that is.
    static CxImage* LoadPreview(CCommonStreamInterface* pStream);

    static constexpr const char* MESSAGE_NOT_SAVED = "The following files could not be saved:";
    static constexpr const char* MESSAGE_SESSION_NOT_SAVED = "Cannot save ";
    static constexpr const char* MESSAGE_MISSING = "Couldn't find the following files:\n";
    static constexpr const char* MESSAGE_CANNOT_OPEN = "Can not open the file ";
    static constexpr const char* MESSAGE_CUT_SHORT =
        "The session file ends in the middle of a line: it is incomplete, and only what it held up to "
        "there was opened.\n";

private:
    CString m_strComments;
    int m_iKeepOpenDocuments = 0;
};
