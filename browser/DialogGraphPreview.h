#pragma once

#include "controls/DialogResizing.h"
#include "data/ButtonPreview.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CGraph;
class CSTMDoc;

// A graph before it is opened, or while its name is edited: the graph in a preview button, the
// file's number of graphs and the graph's name. In mode 0 (a file's preview) OK opens the file; in
// mode 1 (name editing) OK gives the owning document's graph the edited name. The dialogs of the
// kinds derive from it with their own content; it shows images and curves as it is.
class CDialogGraphPreview : public CDialogResizing
{
public:
    static constexpr int MODE_PREVIEW = 0;
    static constexpr int MODE_EDIT_NAME = 1;

    // The graph stays the caller's.
    CDialogGraphPreview(CGraph* pGraph, int iGraphCount, UINT nIDTemplate = 0, int iMode = MODE_PREVIEW,
                        CWnd* pParent = nullptr, CSTMDoc* pDocument = nullptr);

    const char* GetRuntimeClassName() const override { return "CDialogGraphPreview"; }
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void SetFileName(const CString& strPath) { m_strFileName = strPath; }
    const CString& GetFileName() const { return m_strFileName; }
    const CString& GetGraphName() const { return m_strGraphName; }
    CGraph* GetGraph() const { return m_pGraph; }
    CString GetGraphTitle() const;
    int GetGraphCount() const { return m_iGraphCount; }
    int GetMode() const { return m_iMode; }
    // The browser's thumbnail view, for dialogs that work with the thumbnails; null without one.
    static CWnd* GetBrowserDrawingView();

protected:
    void OnOK() override;
    // "Extract to folder...": the previewed file's graphs, each as a file of its own, in a folder
    // the user chooses; nothing for a graph without a file.
    void OnExtract();

    DECLARE_MESSAGE_MAP()

    CButtonPreview m_preview;

private:
    CString m_strFileName;
    CString m_strGraphName;
    int m_iMode;
    CGraph* m_pGraph;
    int m_iGraphCount;
    CSTMDoc* m_pDocument;
};

// The preview dialog of the graph's kind, on the copy (which the caller keeps and deletes after
// the dialog), its file's number of graphs and its path; null for a kind without one, whose file
// then opens as the dialog's OK would open it.
CDialogGraphPreview* CreateGraphPreviewDialog(CGraph* pCopy, int nGraphs, const CString& strPath,
                                              CWnd* pParent);
