#include "browser/GraphGroupDoc.h"

#include "browser/BrowserFilters.h"
#include "browser/GraphGroup.h"
#include "browser/GraphGroupView.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "process/GraphProcessPlane.h"
#include "process/GraphProcessReverseImage.h"

IMPLEMENT_DYNCREATE(CGraphGroupDoc)

namespace
{
// New groups of the run are numbered 1, 2, 3 ...
int g_iGroupCounter = 0;
} // namespace

CGraphGroupDoc::CGraphGroupDoc() : m_pGroup(std::make_unique<CGraphGroup>()) {}

CGraphGroupDoc::~CGraphGroupDoc() = default;

BOOL CGraphGroupDoc::OnNewDocument()
{
    if (!CZoltDoc::OnNewDocument())
        return FALSE;
    m_iNumber = ++g_iGroupCounter;
    UpdateTitle(CString());
    return TRUE;
}

BOOL CGraphGroupDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    auto pGroup = std::make_unique<CGraphGroup>();
    if (pGroup->ReadFromFile(lpszPathName ? CString(lpszPathName) : CString()))
        m_pGroup = std::move(pGroup);
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CGraphGroupDoc::OnSaveDocument(LPCTSTR lpszPathName)
{
    const CString strPath = lpszPathName ? lpszPathName : "";
    if (strPath.IsEmpty() || !m_pGroup || !m_pGroup->SaveToFile(strPath))
    {
        CString strText;
        strText.Format("Cannot save %s", strPath.GetString());
        ShowMessageBoxCaption(strText, MB_ICONHAND, "Error");
        return FALSE;
    }
    SetPathName(strPath, FALSE);
    UpdateTitle(strPath);
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CGraphGroupDoc::DoFileSave()
{
    // A group without a file is named in the group's own dialog.
    if (GetPathName().IsEmpty())
    {
        CGraphGroupView* pView = GetGroupView();
        return pView && pView->AskSaveGroupAs() ? TRUE : FALSE;
    }
    return OnSaveDocument(GetPathName());
}

BOOL CGraphGroupDoc::VetoClose()
{
    const CGraphGroupView* pView = GetGroupView();
    if (!pView || !pView->HasProcesses())
        return FALSE;
    return ShowMessageBox(CLOSE_QUESTION, MB_YESNO | MB_ICONQUESTION) == IDNO ? TRUE : FALSE;
}

void CGraphGroupDoc::SetGroup(CGraphGroup* pGroup)
{
    if (!pGroup || pGroup == m_pGroup.get())
        return;
    m_pGroup.reset(pGroup);
    m_pGroup->LoadFirstGraph();
}

void CGraphGroupDoc::UpdateTitle(const CString& strPath)
{
    CString strName = strPath.IsEmpty() ? CString() : GetFileNameWithExtension(strPath);
    if (strName.IsEmpty())
    {
        if (m_iNumber < 0)
            strName = "Group";
        else
            strName.Format("Group %d", m_iNumber);
    }
    CString strTitle = strName;
    if (m_pGroup)
        strTitle.Format("%s (%d files)", strName.GetString(), m_pGroup->GetNumberOfFiles());
    SetTitle(strTitle);
}

void CGraphGroupDoc::ApplyBrowserFilters()
{
    CGraphGroupView* pView = GetGroupView();
    const CBrowserFilters* pFilters = GetBrowserFilters();
    if (!pView || !pFilters)
        return;
    if (pFilters->GetPlane())
        pView->AddProcess(new CGraphProcessPlane);
    if (pFilters->GetReverse())
        pView->AddProcess(new CGraphProcessReverseImage);
}

CGraphGroupView* CGraphGroupDoc::GetGroupView() const
{
    return dynamic_cast<CGraphGroupView*>(GetFirstView());
}

int CGraphGroupDoc::GetNumberOfGraphs() const
{
    return m_pGroup ? m_pGroup->GetNumberOfFiles() : 0;
}

void CGraphGroupDoc::AddFiles(const CArray<CString>& arrFiles)
{
    std::vector<CString> files;
    for (int i = 0; i < arrFiles.GetSize(); ++i)
        files.push_back(arrFiles[i]);
    m_pGroup->AddFiles(files);
}

void CGraphGroupDoc::ShowFirstGraph()
{
    if (CGraphGroupView* pView = GetGroupView())
        pView->ResetShownGraph();
}
