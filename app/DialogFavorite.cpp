#include "app/DialogFavorite.h"

#include <vector>

#include "app/ZoltApp.h"
#include "controls/ControlHelpers.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/DataExchange.h"
#include "resources/Resource.h"
#include "shell/RecentFavoriteList.h"

namespace
{
constexpr char ASK_DELETE_ONE[] = "Are you sure that you would like to delete this favorite?";
constexpr char ASK_DELETE_MANY[] = "Are you sure that you would like to delete all these favorites?";

void ShowItem(CWnd* pDialog, int nID, BOOL bShow)
{
    if (CWnd* pItem = pDialog->GetDlgItem(nID))
        pItem->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void EnableItem(CWnd* pDialog, int nID, BOOL bEnable)
{
    if (CWnd* pItem = pDialog->GetDlgItem(nID))
        pItem->EnableWindow(bEnable);
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogFavorite, CDialogResizing)
ON_CONTROL(LBN_SELCHANGE, IDC_LIST_ADD_FAVORITES, &CDialogFavorite::OnSelChangeList)
ON_CONTROL(LBN_DBLCLK, IDC_LIST_ADD_FAVORITES, &CDialogFavorite::OnDblClkList)
ON_COMMAND(IDC_SELECT_ALL, &CDialogFavorite::OnSelectAll)
ON_COMMAND(IDC_SELECT, &CDialogFavorite::OnSelect)
ON_COMMAND(IDC_DELETE, &CDialogFavorite::OnDelete)
END_MESSAGE_MAP()

CDialogFavorite::CDialogFavorite(int iMode, CWnd* pParentWnd)
    : CDialogResizing(IDD_DIALOG_FAVORITES, pParentWnd), m_iMode(iMode)
{
    if (CZoltApp* pApp = GetZoltApp())
        pApp->m_strFavoritePathSelected.Empty();
    // The delete mode's list takes several items; the style decides when the list is made.
    const DWORD dwSelection = m_iMode == FAVORITE_DIALOG_DELETE ? LBS_MULTIPLESEL : 0;
    SetTemplateInDialogUnits(
        280, 170,
        {{"ListBox", "", LBS_SORT | LBS_NOTIFY | dwSelection | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP, 7, 7,
          266, 132, IDC_LIST_ADD_FAVORITES},
         {"Button", "Select", BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 148, 50, 14, IDC_SELECT},
         {"Button", "Delete", WS_TABSTOP, 62, 148, 50, 14, IDC_DELETE},
         {"Button", "Select All", WS_TABSTOP, 117, 148, 50, 14, IDC_SELECT_ALL},
         {"Button", "Add", WS_TABSTOP, 172, 148, 46, 14, IDOK},
         {"Button", "Close", WS_TABSTOP, 223, 148, 50, 14, IDCANCEL}});
}

void CDialogFavorite::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST_ADD_FAVORITES, m_listFavorites);
}

BOOL CDialogFavorite::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText("Zolt Favorites");
    FillList();
    SetListBoxHorizontalExtent(&m_listFavorites);
    const bool bSelectMode = m_iMode == FAVORITE_DIALOG_SELECT;
    ShowItem(this, IDOK, FALSE);
    ShowItem(this, IDC_DELETE, bSelectMode ? FALSE : TRUE);
    ShowItem(this, IDC_SELECT_ALL, bSelectMode ? FALSE : TRUE);
    ShowItem(this, IDC_SELECT, bSelectMode ? TRUE : FALSE);
    EnableItem(this, bSelectMode ? IDC_SELECT : IDC_DELETE, FALSE);
    return TRUE;
}

CRecentFavoriteList* CDialogFavorite::Favorites() const
{
    const CZoltApp* pApp = GetZoltApp();
    return pApp ? pApp->m_prflFavorites : nullptr;
}

void CDialogFavorite::FillList()
{
    m_listFavorites.ResetContent();
    const CRecentFavoriteList* pFavorites = Favorites();
    if (!pFavorites)
        return;
    std::vector<CString> arrNames(static_cast<size_t>(pFavorites->GetSize()));
    CopyFavoriteNames(arrNames.data(), *pFavorites, pFavorites->GetSize());
    SortFavoriteNames(arrNames.data(), pFavorites->GetSize());
    for (const CString& strName : arrNames)
        if (!strName.IsEmpty())
            m_listFavorites.AddString(strName);
}

void CDialogFavorite::OnSelChangeList()
{
    m_bClicked = true;
    if (m_iMode == FAVORITE_DIALOG_DELETE)
        EnableItem(this, IDC_DELETE, m_listFavorites.GetSelCount() > 0 ? TRUE : FALSE);
    else
        EnableItem(this, IDC_SELECT, TRUE);
}

void CDialogFavorite::OnDblClkList()
{
    m_bClicked = true;
    if (m_iMode == FAVORITE_DIALOG_DELETE)
        OnDelete();
    else
        OnSelect();
}

void CDialogFavorite::OnSelectAll()
{
    if (m_listFavorites.GetCount() > 0)
        m_listFavorites.SelItemRange(TRUE, 0, m_listFavorites.GetCount() - 1);
    EnableItem(this, IDC_DELETE, TRUE);
}

void CDialogFavorite::OnSelect()
{
    CZoltApp* pApp = GetZoltApp();
    const int nCurrent = m_listFavorites.GetCurSel();
    if (m_bClicked && pApp && nCurrent != LB_ERR)
        m_listFavorites.GetText(nCurrent, pApp->m_strFavoritePathSelected);
    EndDialog(IDOK);
}

void CDialogFavorite::OnDelete()
{
    const int nSelected = m_listFavorites.GetSelCount();
    if (nSelected < 1)
        return;
    if (ShowMessageBox(nSelected == 1 ? ASK_DELETE_ONE : ASK_DELETE_MANY, MB_YESNO) != IDYES)
        return;
    std::vector<int> arrIndexes(static_cast<size_t>(nSelected));
    const int nRead = m_listFavorites.GetSelItems(nSelected, arrIndexes.data());
    CRecentFavoriteList* pFavorites = Favorites();
    for (int i = 0; i < nRead && pFavorites; ++i)
    {
        CString strPath;
        m_listFavorites.GetText(arrIndexes[static_cast<size_t>(i)], strPath);
        pFavorites->RemoveFavorite(strPath);
    }
    FillList();
}
