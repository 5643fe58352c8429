#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Document.h"
#include "platform/ui/RuntimeClass.h"
#include "platform/win/String.h"

class CFileItem;

// The base of the documents that hold no graph of their own (graph groups, manipulation,
// position, zoom preview, camera) and the document of the file browser, which keeps in it the
// folder it shows, its file-type pattern and mask, and the files it lists. The process's current
// directory is never changed: a document starts at the root folder, and the browser goes on from
// there with full paths.
class CZoltDoc : public CDocument
{
    DECLARE_DYNCREATE(CZoltDoc)

public:
    CZoltDoc();

    // TRUE keeps an unmodified document's window open when it is asked to close.
    virtual BOOL VetoClose() { return FALSE; }

    CString m_strFolder;
    CString m_strFileType;
    CString m_strFileMask;
    // Shared, so that the document lets the browser's items go without knowing their class.
    std::vector<std::shared_ptr<CFileItem>> m_arrFileItems;
    // A further text of the browser's.
    CString m_strExtra;
};

// Where every document of the program starts: the root of the file system.
inline constexpr char ZOLT_DOC_START_FOLDER[] = "/";
