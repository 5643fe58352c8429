#include "shell/EditToolBarPage.h"

#include <algorithm>
#include <vector>

#include "foundation/IniFile.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/StringResources.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/ToolBarTypes.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ToolbarHelpers.h"
#include "shell/ToolbarNames.h"
#include "shell/ZoltMainFrame.h"
#include "shell/ZoltToolBar.h"

namespace
{
constexpr int TEMPLATE_WIDTH = 420;
constexpr int TEMPLATE_HEIGHT = 330;
const CRect EXPLANATION_RECT(10, 8, 410, 24);
const CRect LIST_LABEL_RECT(10, 30, 200, 46);
const CRect LIST_RECT(10, 48, 200, 280);
const CRect INFO_GROUP_RECT(210, 30, 410, 240);
const CRect NAME_LABEL_RECT(220, 50, 300, 66);
const CRect NAME_RECT(220, 68, 370, 84);
const CRect ICON_RECT(375, 66, 395, 86);
const CRect STATE_RECT(220, 90, 400, 106);
const CRect ADD_REMOVE_RECT(220, 110, 400, 133);
const CRect DESCRIPTION_LABEL_RECT(220, 142, 320, 158);
const CRect DESCRIPTION_RECT(220, 160, 400, 232);
const CRect DEFAULT_RECT(10, 290, 150, 313);
const CRect SHOW_ALL_RECT(160, 290, 300, 313);
constexpr int COMMAND_TEXT_LENGTH = 100;
const char SEPARATOR[] = "Separator";
const char SEPARATOR_DESCRIPTION[] = "Separator provides a small gap between button groups.";

bool IsSeparatorText(const CString& strText)
{
    return strText.Left(static_cast<int>(sizeof(SEPARATOR) - 1)) == SEPARATOR;
}

bool IsSeparator(const CZoltToolBar* pToolBar, int nButton)
{
    return (pToolBar->GetButtonStyle(nButton) & TBBS_SEPARATOR) != 0;
}

CIniFile* ToolbarSettings()
{
    const CCommonApp* pApp = GetCommonApp();
    return pApp ? pApp->GetToolbarIniFile() : nullptr;
}
} // namespace

CEditToolBarPage::CEditToolBarPage() : CEditToolBarPage(static_cast<UINT>(-1), nullptr) {}

CEditToolBarPage::CEditToolBarPage(UINT nToolBarID, CZoltToolBar* pToolBar)
    : CZoltPropertyPage(IDD_PROPPAGE_EDIT_TOOLBAR), m_nToolBarID(nToolBarID), m_nAcquisitionSetID(nToolBarID),
      m_pToolBar(pToolBar)
{
    SetTemplateSize(TEMPLATE_WIDTH, TEMPLATE_HEIGHT);
    AddItem("Static", "This dialog allows you to add and remove buttons from the current toolbar.", SS_LEFT,
            EXPLANATION_RECT, IDC_STATIC);
    AddItem("Static", "List of buttons", SS_LEFT, LIST_LABEL_RECT, IDC_STATIC);
    AddItem("ListBox", "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, LIST_RECT,
            IDC_ICONLISTBOX_DRAWING_SETTINGS);
    AddItem("Button", "Button Info", BS_GROUPBOX, INFO_GROUP_RECT, IDC_STATIC);
    AddItem("Static", "Name:", SS_LEFT, NAME_LABEL_RECT, IDC_STATIC);
    AddItem("Static", "", SS_LEFT, NAME_RECT, IDC_STATIC_BUTTON_NAME);
    AddItem("Static", "", SS_LEFT, ICON_RECT, IDC_STATIC_BUTTON_ICON);
    AddItem("Static", "", SS_LEFT, STATE_RECT, IDC_STATIC_BUTTON_STATE);
    AddItem("Button", "Remove button from toolbar", BS_PUSHBUTTON | WS_TABSTOP, ADD_REMOVE_RECT,
            IDC_BUTTON_ADD_REMOVE_BUTTON);
    AddItem("Static", "Description:", SS_LEFT, DESCRIPTION_LABEL_RECT, IDC_STATIC);
    AddItem("Static", "", SS_LEFT, DESCRIPTION_RECT, IDC_STATIC_BUTTON_DESCRIPTION);
    AddItem("Button", "Default Toolbar", BS_PUSHBUTTON | WS_TABSTOP, DEFAULT_RECT,
            IDC_BUTTON_DEFAULT_TOOLBAR);
    AddItem("Button", "Show All Buttons", BS_PUSHBUTTON | WS_TABSTOP, SHOW_ALL_RECT, IDC_BUTTON_SHOW_ALL);
}

BOOL CEditToolBarPage::OnInitDialog()
{
    const BOOL bResult = CZoltPropertyPage::OnInitDialog();
    m_listButtons.SubclassDlgItem(IDC_ICONLISTBOX_DRAWING_SETTINGS, this);
    FillList();
    MapItems();
    SelectItem(m_listButtons.GetCount() > 0 ? 0 : -1);
    // Changes apply at once: there is nothing to cancel.
    if (CWnd* pSheet = GetParent())
        if (CWnd* pCancel = pSheet->GetDlgItem(IDCANCEL))
            pCancel->ShowWindow(SW_HIDE);
    return bResult;
}

void CEditToolBarPage::FillList()
{
    m_listButtons.ResetContent();
    m_arrItemMap.clear();
    if (!m_pToolBar)
        return;
    m_listButtons.SetImageList(m_pToolBar->GetImageListHandle());
    // The toolbar as designed: a separator that the settings took out still has its line.
    std::vector<UINT> arrDesigned;
    if (!GetToolBarResource(m_nToolBarID, &arrDesigned))
        for (int b = 0; b < m_pToolBar->GetCount(); ++b)
            arrDesigned.push_back(IsSeparator(m_pToolBar, b) ? ID_TOOLBAR_SEPARATOR
                                                             : m_pToolBar->GetItemID(b));
    int nSeparators = 0;
    int nButtons = 0;
    for (const UINT nID : arrDesigned)
    {
        if (nID == ID_TOOLBAR_SEPARATOR)
        {
            CString strText;
            strText.Format("%s %d", SEPARATOR, ++nSeparators);
            m_listButtons.AddString(strText, -1);
            continue;
        }
        const int nButton = m_pToolBar->CommandToIndex(nID);
        // Buttons left out of the customisation keep their image but have no line.
        const int iImage = nButtons++;
        if (nButton >= 0 && m_pToolBar->IsButtonNotListed(nButton))
            continue;
        m_listButtons.AddString(m_pToolBar->GetButtonText(nID), iImage);
    }
}

void CEditToolBarPage::MapItems()
{
    m_arrItemMap.assign(static_cast<std::size_t>(std::max(0, m_listButtons.GetCount())), -1);
    if (!m_pToolBar)
        return;
    int b = 0;
    const int nButtons = m_pToolBar->GetCount();
    for (int i = 0; i < m_listButtons.GetCount(); ++i)
    {
        while (b < nButtons && m_pToolBar->IsButtonNotListed(b))
            ++b;
        CString strText;
        m_listButtons.GetText(i, strText);
        const bool bSeparatorItem = IsSeparatorText(strText);
        if (b >= nButtons || (bSeparatorItem && !IsSeparator(m_pToolBar, b)))
        {
            // A separator of the design that the toolbar no longer has.
            SetItemMissing(i, true);
            continue;
        }
        m_arrItemMap[static_cast<std::size_t>(i)] = b;
        SetItemMissing(i, !bSeparatorItem && m_pToolBar->IsButtonHidden(b));
        ++b;
    }
}

bool CEditToolBarPage::IsItemMissing(int iItem) const
{
    return m_listButtons.GetItemColor(iItem) == ICON_LIST_BOX_RED;
}

int CEditToolBarPage::GetMappedButton(int iItem) const
{
    return iItem >= 0 && iItem < static_cast<int>(m_arrItemMap.size())
               ? m_arrItemMap[static_cast<std::size_t>(iItem)]
               : -1;
}

void CEditToolBarPage::SetItemMissing(int iItem, bool bMissing)
{
    m_listButtons.SetItemColor(iItem, bMissing ? ICON_LIST_BOX_RED : GetSysColor(COLOR_WINDOWTEXT));
}

void CEditToolBarPage::GetCommandTexts(UINT nID, CString* pName, CString* pDescription)
{
    char szText[COMMAND_TEXT_LENGTH + 1] = {};
    AfxLoadString(nID, szText, sizeof(szText));
    const CString strText = szText;
    const int iBreak = strText.Find('\n');
    *pName = iBreak >= 0 ? strText.Mid(iBreak + 1) : strText;
    *pDescription = iBreak >= 0 ? strText.Left(iBreak) : CString();
}

void CEditToolBarPage::SelectItem(int iItem)
{
    m_iSelected = iItem >= 0 && iItem < m_listButtons.GetCount() ? iItem : -1;
    if (m_iSelected >= 0 && m_listButtons.GetCurSel() != m_iSelected)
        m_listButtons.SetCurSel(m_iSelected);
    ShowDetails();
}

void CEditToolBarPage::ShowDetails()
{
    CString strName;
    CString strDescription;
    if (m_iSelected >= 0 && m_pToolBar)
    {
        const int b = GetMappedButton(m_iSelected);
        if (b != -1 && !IsSeparator(m_pToolBar, b))
            GetCommandTexts(m_pToolBar->GetItemID(b), &strName, &strDescription);
        else
        {
            m_listButtons.GetText(m_iSelected, strName);
            strDescription = SEPARATOR_DESCRIPTION;
        }
    }
    SetDlgItemText(IDC_STATIC_BUTTON_NAME, strName);
    SetDlgItemText(IDC_STATIC_BUTTON_DESCRIPTION, strDescription);
    const bool bMissing = m_iSelected >= 0 && IsItemMissing(m_iSelected);
    CString strState;
    if (m_iSelected >= 0)
        strState.Format("%s %s", strName.GetString(),
                        bMissing ? "button is not in the toolbar" : "button is in the toolbar");
    SetDlgItemText(IDC_STATIC_BUTTON_STATE, strState);
    SetDlgItemText(IDC_BUTTON_ADD_REMOVE_BUTTON,
                   bMissing ? "Add button to toolbar" : "Remove button from toolbar");
    // Separators come and go only all together.
    if (CWnd* pButton = GetDlgItem(IDC_BUTTON_ADD_REMOVE_BUTTON))
        pButton->EnableWindow(m_iSelected >= 0 && !IsSeparatorText(strName) ? TRUE : FALSE);
}

void CEditToolBarPage::Toggle(bool bFlip)
{
    if (m_iSelected < 0 || !m_pToolBar)
        return;
    if (bFlip)
    {
        SetItemMissing(m_iSelected, !IsItemMissing(m_iSelected));
        ShowDetails();
    }
    const int b = GetMappedButton(m_iSelected);
    if (b != -1)
    {
        const UINT nID = m_pToolBar->GetItemID(b);
        const int nButton = nID != 0 ? m_pToolBar->CommandToIndex(nID) : b;
        m_pToolBar->SetButtonHidden(nButton, IsItemMissing(m_iSelected) ? TRUE : FALSE);
    }
    else
    {
        // A missing separator goes back in front of the next item the toolbar has; without one
        // the toolbar stays as it is.
        int j = m_iSelected + 1;
        while (j < static_cast<int>(m_arrItemMap.size()) && m_arrItemMap[static_cast<std::size_t>(j)] == -1)
            ++j;
        if (j >= static_cast<int>(m_arrItemMap.size()))
            return;
        const int nBefore = m_arrItemMap[static_cast<std::size_t>(j)];
        if (!InsertToolbarSeparator(m_pToolBar, nBefore))
            return;
        m_arrItemMap[static_cast<std::size_t>(m_iSelected)] = nBefore;
        for (std::size_t k = static_cast<std::size_t>(j); k < m_arrItemMap.size(); ++k)
            if (m_arrItemMap[k] != -1)
                ++m_arrItemMap[k];
    }
    Save();
    Apply();
}

void CEditToolBarPage::ShowAllButtons()
{
    const int iSelected = m_iSelected;
    for (int i = 0; i < m_listButtons.GetCount(); ++i)
    {
        SetItemMissing(i, false);
        m_iSelected = i;
        Toggle(false);
    }
    SelectItem(iSelected);
}

void CEditToolBarPage::DefaultToolbar()
{
    ShowAllButtons();
    CIniFile* pSettings = ToolbarSettings();
    if (!pSettings || !m_pToolBar)
        return;
    const CString strDefaultHide = pSettings->GetDefaultValue(
        TOOLBAR_HIDE_SHOW_SECTION, GetToolbarName(m_nToolBarID) + " Hide", "String", false, false);
    if (strDefaultHide.IsEmpty())
        return;
    for (int i = 0; i < m_listButtons.GetCount(); ++i)
    {
        const int b = GetMappedButton(i);
        if (b == -1 || IsSeparator(m_pToolBar, b))
            continue;
        // An id counts only as a whole number of the list.
        const bool bHide = ListNamesCommand(strDefaultHide, m_pToolBar->GetItemID(b));
        m_pToolBar->SetButtonHidden(b, bHide ? TRUE : FALSE);
        SetItemMissing(i, bHide);
    }
    Save();
    Apply();
    ShowDetails();
}

void CEditToolBarPage::Save()
{
    CIniFile* pSettings = ToolbarSettings();
    if (!pSettings || !m_pToolBar)
        return;
    CString strHide;
    CString strShow;
    int j = 0;
    for (int b = 0; b < m_pToolBar->GetCount() && j < m_listButtons.GetCount(); ++b)
    {
        const UINT nID = IsSeparator(m_pToolBar, b) ? 0 : m_pToolBar->GetItemID(b);
        CString strName;
        CString strDescription;
        if (nID != 0)
            GetCommandTexts(nID, &strName, &strDescription);
        CString strItem;
        m_listButtons.GetText(j, strItem);
        if (strItem != strName && !(strName.IsEmpty() && IsSeparatorText(strItem)))
            continue;
        if (nID != 0)
        {
            CString& strList = IsItemMissing(j) ? strHide : strShow;
            strList.Format("%s %i,", strList.GetString(), static_cast<int>(nID));
        }
        ++j;
    }
    // " 32771, 32772": each id after a space, a comma between them.
    for (CString* pList : {&strHide, &strShow})
        *pList = pList->IsEmpty() ? CString() : pList->Left(pList->GetLength() - 1);
    const CString strName = GetToolbarName(m_nToolBarID);
    pSettings->SetString(TOOLBAR_HIDE_SHOW_SECTION, strName + " Hide", strHide);
    pSettings->SetString(TOOLBAR_HIDE_SHOW_SECTION, strName + " Show", strShow);
}

void CEditToolBarPage::Apply()
{
    if (!m_pToolBar)
        return;
    ApplyToolbarHideShowSettings(m_pToolBar, m_nToolBarID);
    m_pToolBar->InitGroups();
    const CCommonApp* pApp = GetCommonApp();
    if (CZoltMainFrame* pFrame = pApp ? pApp->GetCurrentMainFrame() : nullptr)
    {
        pFrame->ShowControlBar(m_pToolBar, TRUE, FALSE);
        pFrame->RecalcToolBarLayout(m_pToolBar);
    }
}

BOOL CEditToolBarPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam))
    {
    case IDC_ICONLISTBOX_DRAWING_SETTINGS:
        if (HIWORD(wParam) == LBN_SELCHANGE)
            SelectItem(m_listButtons.GetCurSel());
        break;
    case IDC_BUTTON_ADD_REMOVE_BUTTON:
        Toggle(true);
        break;
    case IDC_BUTTON_SHOW_ALL:
        ShowAllButtons();
        break;
    case IDC_BUTTON_DEFAULT_TOOLBAR:
        DefaultToolbar();
        break;
    default:
        break;
    }
    return CZoltPropertyPage::OnCommand(wParam, lParam);
}
