#include "controls/PropertySheetResizing.h"

#include "controls/PropertyPageResizing.h"
#include "foundation/Logger.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/PropertyPage.h"

namespace
{
// The id of the page's place in the layout.
constexpr UINT PAGE_CALLBACK_ID = 1;
// The buttons a sheet may have: OK, Cancel, Apply, Help, Back, Next, Finish.
constexpr UINT SHEET_BUTTONS[] = {1, 2, 12321, 9, 12323, 12324, 12325};

CPropertyPageResizing* ResizingPage(CPropertyPage* pPage)
{
    return dynamic_cast<CPropertyPageResizing*>(pPage);
}
} // namespace

BEGIN_MESSAGE_MAP(CPropertySheetResizing, CZoltPropertySheet)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

CPropertySheetResizing::CPropertySheetResizing(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CZoltPropertySheet(pszCaption, pParentWnd, iSelectPage)
{
}

int CPropertySheetResizing::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CZoltPropertySheet::OnCreate(lpCreateStruct) == -1)
        return -1;
    RECT rectClient;
    GetClientRect(&rectClient);
    ModifyStyle(DS_MODALFRAME, WS_POPUP | WS_THICKFRAME | WS_MAXIMIZEBOX);
    // The desktop draws the frame outside the window: the same client rectangle is the same size.
    SetWindowPos(nullptr, 0, 0, rectClient.right - rectClient.left, rectClient.bottom - rectClient.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (!CreateSizeGrip())
    {
        LogMessage("[CPropertySheetResizing::OnCreate] The size grip could not be made");
        return -1;
    }
    return 0;
}

BOOL CPropertySheetResizing::OnInitDialog()
{
    const BOOL bResult = CZoltPropertySheet::OnInitDialog();
    RECT rectWindow;
    GetWindowRect(&rectWindow);
    SetMinTrackSize(CSize(rectWindow.right - rectWindow.left, rectWindow.bottom - rectWindow.top));
    UpdateSizeGrip();
    PresetLayout();
    GetTabControl()->ModifyStyle(0, WS_CLIPSIBLINGS);
    m_bInitialized = true;
    return bResult;
}

void CPropertySheetResizing::PresetLayout()
{
    AddAnchor(AFX_IDC_TAB_CONTROL, TOP_LEFT, BOTTOM_RIGHT);
    AddAnchorCallback(PAGE_CALLBACK_ID);
    for (const UINT nID : SHEET_BUTTONS)
        AddAnchor(nID, BOTTOM_RIGHT);
}

BOOL CPropertySheetResizing::ArrangeLayoutCallback(LAYOUTINFO& layout) const
{
    const CPropertyPage* pPage = GetActivePage();
    const CTabCtrl* pTabs = GetTabControl();
    if (layout.nCallbackID != PAGE_CALLBACK_ID || !pPage || !pPage->GetSafeHwnd() || !pTabs->GetSafeHwnd())
        return FALSE;
    RECT rectPage;
    pTabs->GetWindowRect(&rectPage);
    pTabs->AdjustRect(FALSE, &rectPage);
    ScreenToClient(&rectPage);
    RECT rectClient;
    GetClientRect(&rectClient);
    layout.hWnd = pPage->m_hWnd;
    layout.sizeTypeTL = TOP_LEFT;
    layout.sizeMarginTL = {rectPage.left - rectClient.left, rectPage.top - rectClient.top};
    layout.sizeTypeBR = BOTTOM_RIGHT;
    layout.sizeMarginBR = {rectPage.right - rectClient.right, rectPage.bottom - rectClient.bottom};
    return TRUE;
}

void CPropertySheetResizing::OnSize(UINT nType, int, int)
{
    Default();
    if (!m_bInitialized)
        return;
    UpdateSizeGrip();
    ArrangeLayout();
    RelayoutPages(nType);
}

void CPropertySheetResizing::RelayoutPages(UINT nType)
{
    if (CPropertyPageResizing* pActive = ResizingPage(GetActivePage()))
        pActive->RelayoutNow(nType);
    for (int i = 0; i < GetPageCount(); ++i)
        if (CPropertyPageResizing* pPage = ResizingPage(GetPage(i)))
            pPage->RelayoutNow(nType);
}

BOOL CPropertySheetResizing::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    if (pHeader && pHeader->code == PSN_SETACTIVE)
    {
        PostMessage(WM_SIZE, SIZE_RESTORED, 0);
        if (m_bInitialized)
            if (CPropertyPageResizing* pActive = ResizingPage(GetActivePage()))
                pActive->RelayoutNow(SIZE_RESTORED);
    }
    return CZoltPropertySheet::OnNotify(wParam, lParam, pResult);
}

void CPropertySheetResizing::OnDestroy()
{
    RemoveAllAnchors();
    CZoltPropertySheet::OnDestroy();
}

void CPropertySheetResizing::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    if (m_bInitialized)
        MinMaxInfo(lpMMI);
}
