#include "browser/BrowserTreeView.h"

#include <algorithm>

#include "browser/BrowserFilterView.h"
#include "browser/BrowserFolderView.h"
#include "browser/BrowserFrame.h"
#include "browser/FileName.h"
#include "browser/ShellTree.h"
#include "foundation/IniFile.h"
#include "foundation/PathHelpers.h"
#include "resources/Resource.h"
#include "shell/ZoltDoc.h"

IMPLEMENT_DYNCREATE(CBrowserTreeView)

BEGIN_MESSAGE_MAP(CBrowserTreeView, CScrollView)
ON_WM_SIZE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace
{
constexpr char SECTION_BROWSER[] = "Browser settings";
constexpr char KEY_DEFAULT_PATH[] = "Default path";
} // namespace

CBrowserTreeView::CBrowserTreeView() : m_pShellTree(std::make_unique<CShellTree>()) {}

CBrowserTreeView::~CBrowserTreeView() = default;

CZoltDoc* CBrowserTreeView::GetBrowserDocument() const
{
    return dynamic_cast<CZoltDoc*>(GetDocument());
}

void CBrowserTreeView::OnDraw(CDC*) {}

void CBrowserTreeView::OnInitialUpdate()
{
    CScrollView::OnInitialUpdate();
    CRect client;
    GetClientRect(&client);
    SetScrollSizes(MM_TEXT, CSize(client.Width(), client.Height()));
    if (!m_pShellTree->GetSafeHwnd() &&
        !m_pShellTree->Create(WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, client, this,
                              IDC_BROWSER_TREE))
        return;
    m_pShellTree->PopulateTree();
    m_pShellTree->EnableSystemImages();
    CIniFile* pIni = GetIniFile();
    const CString strPath =
        pIni ? pIni->GetString(SECTION_BROWSER, KEY_DEFAULT_PATH, "String", true) : CString();
    // A stored folder that no longer exists leaves the tree without a selection, and unasked.
    if (CFileName(strPath).Exists())
        m_pShellTree->TunnelTree(strPath);
}

BOOL CBrowserTreeView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* pHeader = reinterpret_cast<NMHDR*>(lParam);
    if (!pHeader || pHeader->idFrom != IDC_BROWSER_TREE || !m_pShellTree->GetSafeHwnd())
        return CScrollView::OnNotify(wParam, lParam, pResult);
    auto* pNotification = reinterpret_cast<NMTREEVIEW*>(lParam);
    if (pHeader->code == TVN_SELCHANGED)
        OnTreeSelChanged(pNotification);
    else if (pHeader->code == TVN_ITEMEXPANDING)
        m_pShellTree->OnItemExpanding(pNotification);
    else if (pHeader->code == TVN_DELETEITEM)
        m_pShellTree->OnDeleteItem(pNotification);
    else
        return CScrollView::OnNotify(wParam, lParam, pResult);
    if (pResult)
        *pResult = 0;
    return TRUE;
}

void CBrowserTreeView::OnTreeSelChanged(NMTREEVIEW* pNotification)
{
    CString strPath;
    CZoltDoc* pDoc = GetBrowserDocument();
    // A folder that cannot be listed changes nothing.
    if (!pDoc || !m_pShellTree->OnSelectionChanged(pNotification, &strPath) || !IsFolder(strPath))
        return;
    pDoc->m_strFolder = strPath;
    pDoc->SetTitle(strPath);
    const auto* pFrame = dynamic_cast<const CBrowserFrame*>(GetParentFrame());
    CBrowserFilterView* pFilter = pFrame ? pFrame->GetFilterView() : nullptr;
    if (pFilter)
    {
        pFilter->EnableShowAndStop(false);
        if (!m_bTunnelling)
        {
            const CString strMask = pFilter->GetFileMask();
            const int iSeparator = std::max(strMask.ReverseFind('/'), strMask.ReverseFind('\\'));
            if (iSeparator >= 0 && iSeparator < strMask.GetLength() - 1)
                pFilter->SetFileMask(strMask.Mid(iSeparator + 1));
        }
    }
    for (CView* pView : pDoc->GetViews())
        if (auto* pFolderView = dynamic_cast<CBrowserFolderView*>(pView))
            pFolderView->FillFileList();
}

void CBrowserTreeView::OnSize(UINT nType, int cx, int cy)
{
    CScrollView::OnSize(nType, cx, cy);
    if (m_pShellTree->GetSafeHwnd())
    {
        m_pShellTree->MoveWindow(0, 0, cx, cy);
        SetScrollSizes(MM_TEXT, CSize(cx, cy));
    }
}

void CBrowserTreeView::OnDestroy()
{
    // The records of the items go with them.
    if (m_pShellTree->GetSafeHwnd())
        m_pShellTree->DeleteAllItems();
    CScrollView::OnDestroy();
}
