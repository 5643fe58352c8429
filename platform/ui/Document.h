#pragma once

#include <vector>

#include "platform/ui/CmdTarget.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CDocTemplate;
class CFile;
class CFrameWnd;
class CView;

// A document: the data behind one or more views, with a title, the path it was read from or
// saved to, and a modified flag. Its template makes it and its frames; it goes when its last view
// goes (m_bAutoDelete) or when OnCloseDocument closes its frames. Commands routed to a view reach
// its document next, then the document's template. GUI thread only.
class CDocument : public CCmdTarget
{
public:
    CDocument();
    ~CDocument() override;

    // The title shown by the frames of the document's views.
    virtual void SetTitle(LPCTSTR lpszTitle);
    const CString& GetTitle() const { return m_strTitle; }
    // Stores the path and takes the file's name as title; with bAddToMRU the path goes to the
    // application's recent-file list.
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
    const CString& GetPathName() const { return m_strPathName; }

    virtual BOOL IsModified();
    virtual void SetModifiedFlag(BOOL bModified = TRUE);

    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    // The views, oldest first.
    const std::vector<CView*>& GetViews() const { return m_arrViews; }
    CView* GetFirstView() const { return m_arrViews.empty() ? nullptr : m_arrViews.front(); }
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    // OnUpdate of every view but the sender.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, void* pHint = nullptr);

    // A new empty document; FALSE refuses it.
    virtual BOOL OnNewDocument();
    // Reads the file through Serialize; FALSE (logged) when it cannot be read.
    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
    // Writes the file through Serialize into a temporary file beside it that replaces it when
    // complete; FALSE, the box shown and the document still modified, when it was not saved.
    virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
    // Closes every frame of the document's views and deletes the document (m_bAutoDelete).
    virtual void OnCloseDocument();
    virtual void DeleteContents();
    // Reads (bStoring FALSE) or writes the document's data; FALSE on failure. Nothing here.
    virtual BOOL Serialize(CFile* pFile, BOOL bStoring);

    // Asks whether to save a modified document: Yes saves (choosing a path when there is none),
    // No drops the changes; FALSE for Cancel or a failed save.
    virtual BOOL SaveModified();
    // Saves under the path; a document without one, or whose file is read-only, asks for a name
    // in the save dialog first. FALSE, the document still modified, when the dialog was cancelled
    // or the save failed.
    virtual BOOL DoFileSave();
    // Whether the frame may close: a frame other than the document's last one always may.
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    BOOL m_bAutoDelete = TRUE;
    // Set by the template that holds the document.
    CDocTemplate* m_pDocTemplate = nullptr;

protected:
    // The views changed; the last view gone closes the document.
    virtual void OnChangedViewList();
    void OnFileSave();
    // Serialize into a temporary file beside strPath that then replaces it; false, with the
    // previous file left as it was, when any step fails.
    bool SerializeThroughTemporaryFile(const CString& strPath);

    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified = FALSE;

    DECLARE_MESSAGE_MAP()

private:
    std::vector<CView*> m_arrViews;
};
