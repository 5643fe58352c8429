#include "platform/ui/Document.h"

#include <algorithm>
#include <new>

#include "platform/ui/DocTemplate.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StandardCommands.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"
#include "platform/win/File.h"
#include "platform/win/Files.h"
#include "platform/win/LogSink.h"
#include "platform/win/SafeSave.h"

namespace
{
bool IsReadOnlyFile(const CString& strPath)
{
    const DWORD dwAttributes = GetFileAttributesA(strPath);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_READONLY) != 0;
}
} // namespace

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
ON_COMMAND(ID_FILE_SAVE, &CDocument::OnFileSave)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
    // Views that outlive their document no longer point at it.
    for (CView* pView : m_arrViews)
        pView->m_pDocument = nullptr;
}

void CDocument::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle ? lpszTitle : "";
    for (CView* pView : m_arrViews)
        if (CFrameWnd* pFrame = pView->GetParentFrame())
        {
            pFrame->SetTitle(m_strTitle);
            pFrame->OnUpdateFrameTitle(TRUE);
        }
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU)
{
    m_strPathName = lpszPathName ? lpszPathName : "";
    const int iSlash = m_strPathName.ReverseFind('/');
    SetTitle(iSlash >= 0 ? m_strPathName.Mid(iSlash + 1) : m_strPathName);
    if (bAddToMRU && !m_strPathName.IsEmpty())
        if (CWinApp* pApp = AfxGetApp())
            pApp->AddToRecentFileList(m_strPathName);
}

BOOL CDocument::IsModified()
{
    return m_bModified;
}

void CDocument::SetModifiedFlag(BOOL bModified)
{
    m_bModified = bModified;
}

void CDocument::AddView(CView* pView)
{
    if (!pView || std::find(m_arrViews.begin(), m_arrViews.end(), pView) != m_arrViews.end())
        return;
    try
    {
        m_arrViews.push_back(pView);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CDocument::AddView] Out of memory: the view is not the document's");
        return;
    }
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView)
{
    const auto it = std::find(m_arrViews.begin(), m_arrViews.end(), pView);
    if (it == m_arrViews.end())
        return;
    m_arrViews.erase(it);
    pView->m_pDocument = nullptr;
    OnChangedViewList();
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, void* pHint)
{
    const std::vector<CView*> arrViews = m_arrViews;
    for (CView* pView : arrViews)
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
}

void CDocument::OnChangedViewList()
{
    if (m_arrViews.empty() && m_bAutoDelete)
        OnCloseDocument();
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    CFile file;
    if (!lpszPathName || !file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite))
    {
        LogMessage("[CDocument::OnOpenDocument] %s cannot be opened", lpszPathName ? lpszPathName : "");
        return FALSE;
    }
    DeleteContents();
    const BOOL bRead = Serialize(&file, FALSE);
    file.Close();
    if (!bRead)
    {
        LogMessage("[CDocument::OnOpenDocument] %s could not be read", lpszPathName);
        DeleteContents();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

bool CDocument::SerializeThroughTemporaryFile(const CString& strPath)
{
    return SaveThroughTemporaryFile(strPath,
                                    [this](const CString& strTemporary)
                                    {
                                        CFile file;
                                        if (!file.Open(strTemporary, CFile::modeCreate | CFile::modeWrite))
                                            return false;
                                        const BOOL bWritten = Serialize(&file, TRUE);
                                        file.Close();
                                        return bWritten != FALSE;
                                    });
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName)
{
    const CString strPath = lpszPathName ? lpszPathName : "";
    // Serialize may have cleared the flag before a later step of the save failed.
    const BOOL bWasModified = m_bModified;
    const bool bSaved = !strPath.IsEmpty() && SerializeThroughTemporaryFile(strPath);
    if (!bSaved)
    {
        SetModifiedFlag(bWasModified);
        MessageBoxParams_t params;
        params.strText = "The document could not be saved to " + strPath;
        params.uType = MB_OK | MB_ICONEXCLAMATION;
        MessageBoxIndirect(params, nullptr, nullptr);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    // The frames go first; their views leave the list without closing the document again.
    const BOOL bAutoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    while (!m_arrViews.empty())
    {
        CView* pView = m_arrViews.front();
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame)
            pFrame->DestroyWindow();
        else
            pView->DestroyWindow();
        if (!m_arrViews.empty() && m_arrViews.front() == pView)
            RemoveView(pView);
    }
    m_bAutoDelete = bAutoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

void CDocument::DeleteContents() {}

BOOL CDocument::Serialize(CFile*, BOOL)
{
    return TRUE;
}

BOOL CDocument::DoFileSave()
{
    CString strPath = m_strPathName;
    if (strPath.IsEmpty() || IsReadOnlyFile(strPath))
    {
        CFileDialog dialog(FALSE, nullptr, m_strTitle);
        if (dialog.DoModal() != IDOK)
            return FALSE;
        strPath = dialog.GetPathName();
    }
    if (!OnSaveDocument(strPath))
        return FALSE;
    SetPathName(strPath);
    return TRUE;
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    MessageBoxParams_t params;
    params.strText = "Save changes to " + (m_strPathName.IsEmpty() ? m_strTitle : m_strPathName) + "?";
    params.uType = MB_YESNOCANCEL | MB_ICONEXCLAMATION;
    switch (MessageBoxIndirect(params, nullptr, nullptr))
    {
    case IDYES:
        return DoFileSave();
    case IDNO:
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame)
{
    for (CView* pView : m_arrViews)
        if (pView->GetParentFrame() != pFrame)
            return TRUE;
    return SaveModified();
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) ? TRUE : FALSE;
}
