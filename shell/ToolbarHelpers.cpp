#include "shell/ToolbarHelpers.h"

#include <cctype>
#include <cstring>

#include "foundation/IniFile.h"
#include "foundation/MenuHelpers.h"
#include "foundation/NumberTexts.h"
#include "shell/CommonApp.h"
#include "shell/ToolbarNames.h"
#include "shell/ZoltMainFrame.h"
#include "shell/ZoltToolBar.h"

namespace
{
constexpr const char* HIDE_SHOW_SECTION = TOOLBAR_HIDE_SHOW_SECTION;
constexpr const char* SEPARATOR_WORD = "Separator";

CZoltMainFrame* ShownMainFrame()
{
    const CCommonApp* pApp = GetCommonApp();
    return pApp ? pApp->GetCurrentMainFrame() : nullptr;
}

bool IsDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Each "Separator<n>" of the list, in order, deletes the separator at which n, counted down by
// one per separator from the first, is no longer above the number deleted before.
void DeleteListedSeparators(CZoltToolBar* pToolBar, const CString& strList)
{
    const int nWord = static_cast<int>(std::strlen(SEPARATOR_WORD));
    int nRemoved = 0;
    for (int nPos = strList.Find(SEPARATOR_WORD); nPos >= 0;
         nPos = strList.Find(SEPARATOR_WORD, nPos + nWord))
    {
        const double lfNumber = StringToDouble(strList.Mid(nPos));
        int n = lfNumber > -1e6 && lfNumber < 1e6 ? static_cast<int>(lfNumber) : 0;
        for (int i = 0; i < pToolBar->GetCount(); ++i)
        {
            if (!(pToolBar->GetButtonStyle(i) & TBBS_SEPARATOR))
                continue;
            --n;
            if (n > nRemoved)
                continue;
            if (DeleteToolbarButton(pToolBar, i))
                ++nRemoved;
            break;
        }
    }
}
} // namespace

bool ListNamesCommand(const CString& strList, UINT nID)
{
    CString strID;
    strID.Format("%u", nID);
    for (int nPos = strList.Find(strID); nPos >= 0; nPos = strList.Find(strID, nPos + 1))
    {
        const int nEnd = nPos + strID.GetLength();
        const char cBefore = nPos > 0 ? strList[nPos - 1] : ' ';
        const char cAfter = nEnd < strList.GetLength() ? strList[nEnd] : ' ';
        if (!IsDigit(cBefore) && !std::isalpha(static_cast<unsigned char>(cBefore)) && !IsDigit(cAfter))
            return true;
    }
    return false;
}

BOOL SetToolbarButtonImage(CZoltToolBar* pToolBar, int nButton, UINT nImageKey)
{
    if (!pToolBar)
        return FALSE;
    const int iImage = pToolBar->GetImageIndex(nImageKey);
    if (iImage != -1)
    {
        UINT nID = 0;
        UINT nStyle = 0;
        int iOldImage = 0;
        pToolBar->GetButtonInfo(nButton, nID, nStyle, iOldImage);
        pToolBar->SetButtonInfo(nButton, nID, nStyle, iImage);
        pToolBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    return TRUE;
}

BOOL InsertToolbarSeparator(CZoltToolBar* pToolBar, int nIndex)
{
    if (!pToolBar)
        return FALSE;
    TBBUTTON separator{};
    separator.fsStyle = TBSTYLE_SEP;
    if (!pToolBar->SendMessage(TB_INSERTBUTTON, static_cast<WPARAM>(nIndex),
                               reinterpret_cast<LPARAM>(&separator)))
        return FALSE;
    pToolBar->InsertButtonFlags(nIndex, false, false, false);
    if (CZoltMainFrame* pFrame = ShownMainFrame())
        pFrame->ShowControlBar(pToolBar, TRUE, FALSE);
    return TRUE;
}

BOOL DeleteToolbarButton(CZoltToolBar* pToolBar, int nIndex)
{
    if (!pToolBar || !pToolBar->SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(nIndex)))
        return FALSE;
    pToolBar->RemoveButtonFlags(nIndex);
    return TRUE;
}

CZoltToolBar* FindToolbarWithCommand(const CArray<CZoltToolBar*>* pToolBars, UINT nCommandID)
{
    if (!pToolBars)
        return nullptr;
    for (CZoltToolBar* pToolBar : *pToolBars)
        if (pToolBar && pToolBar->CommandToIndex(nCommandID) != -1)
            return pToolBar;
    return nullptr;
}

void ShowToolbarDropDownMenu(UINT nCommandID, CZoltToolBar* pViewToolBar, UINT nIconToolBarID)
{
    const CCommonApp* pApp = GetCommonApp();
    if (!pApp)
        return;
    CZoltMainFrame* pFrame = pApp->GetCurrentMainFrame();
    CZoltToolBar* pToolBar = pFrame ? FindToolbarWithCommand(&pFrame->GetToolBars(), nCommandID) : nullptr;
    if (!pToolBar && pApp->IsAcquisitionMode() && pViewToolBar &&
        pViewToolBar->CommandToIndex(nCommandID) != -1)
        pToolBar = pViewToolBar;
    if (pToolBar)
        pToolBar->ShowGroupMenu(nCommandID, nIconToolBarID);
}

void ApplyToolbarHideShowSettings(CZoltToolBar* pToolBar, UINT nIDResource)
{
    if (!pToolBar || !pToolBar->LoadToolBar(nIDResource))
        return;
    const CCommonApp* pApp = GetCommonApp();
    CIniFile* pSettings = pApp ? pApp->GetToolbarIniFile() : nullptr;
    if (!pSettings)
        return;
    const CString strName = GetToolbarName(nIDResource);
    const CString strHideKey = strName + " Hide";
    const CString strShowKey = strName + " Show";
    const CString strUserHide = pSettings->GetString(HIDE_SHOW_SECTION, strHideKey, "String", false);
    const CString strUserShow = pSettings->GetString(HIDE_SHOW_SECTION, strShowKey, "String", false);
    const CString strDefaultHide =
        pSettings->GetDefaultValue(HIDE_SHOW_SECTION, strHideKey, "String", false, false);
    const CString strDefaultShow =
        pSettings->GetDefaultValue(HIDE_SHOW_SECTION, strShowKey, "String", false, false);
    // The first list that names the button decides, hiding or showing.
    const struct
    {
        const CString& strList;
        BOOL bHide;
    } arrLists[] = {
        {strUserHide, TRUE}, {strUserShow, FALSE}, {strDefaultHide, TRUE}, {strDefaultShow, FALSE}};
    for (int i = 0; i < pToolBar->GetCount(); ++i)
    {
        const UINT nID = pToolBar->GetItemID(i);
        if (nID == 0)
            continue;
        for (const auto& list : arrLists)
            if (ListNamesCommand(list.strList, nID))
            {
                pToolBar->SetButtonHidden(i, list.bHide);
                break;
            }
    }
    DeleteListedSeparators(pToolBar, strUserHide);
}

CString GetCommandMenuText(UINT nCommandID)
{
    const CZoltMainFrame* pFrame = ShownMainFrame();
    return FindMenuItemText(pFrame ? pFrame->GetMenu() : nullptr, nCommandID);
}
