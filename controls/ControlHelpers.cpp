#include "controls/ControlHelpers.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "controls/CollapsiblePanel.h"
#include "foundation/Logger.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DC.h"
#include "platform/ui/Font.h"
#include "platform/ui/Icon.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/win/Rect.h"
#include "platform/win/Resources.h"
#include "resources/Resource.h"
#include "shell/DialogMessages.h"

namespace
{
constexpr double CHECK_BUTTON_ICON_FRACTION = 0.7;
constexpr DWORD ANIMATED_CURSOR_VERSION = 0x00030000;
constexpr LPCSTR RT_ANICURSORS = "ANICURSORS";
// The new list box window carries this id while it passes to the old list box object, so that no
// other window of the parent with the same id is taken instead.
constexpr int RECREATE_PASSING_ID = -2;

// The state lamp of an on/off button without pictures of its own.
int DefaultLamp(bool bOn, bool bAvailable)
{
    return !bAvailable ? IDI_ICON_GRAY : bOn ? IDI_ICON_GREEN : IDI_ICON_RED;
}
} // namespace

int EnableGroupBoxControls(CWnd* pGroupBox, BOOL bEnable, bool bPostToParent)
{
    if (!pGroupBox || !dynamic_cast<CButton*>(pGroupBox) ||
        (pGroupBox->GetStyle() & BS_TYPEMASK) != BS_GROUPBOX)
        return 0;
    CWnd* pParent = pGroupBox->GetParent();
    if (!pParent)
        return 0;
    const RECT rectGroup = GetRectInParent(pGroupBox);
    int nCount = 0;
    CWnd* pFirst = pParent->GetWindow(GW_CHILD);
    for (CWnd* pChild = pFirst; pChild;)
    {
        const RECT rect = GetRectInParent(pChild);
        if (rect.left >= rectGroup.left && rect.right <= rectGroup.right && rect.top >= rectGroup.top &&
            rect.bottom <= rectGroup.bottom)
        {
            ++nCount;
            if (bPostToParent)
                pParent->PostMessage(WM_ENABLE_DLG_ITEM, static_cast<WPARAM>(pChild->GetDlgCtrlID()),
                                     bEnable);
            else
                pChild->EnableWindow(bEnable);
        }
        pChild = pChild->GetWindow(GW_HWNDNEXT);
        if (pChild == pFirst)
            break;
    }
    if (nCount > 0)
        pParent->Invalidate(FALSE);
    return nCount;
}

int FillComboBox(CComboBox* pComboBox, const CArray<CString>& arrTexts)
{
    if (!pComboBox)
        return 0;
    pComboBox->ResetContent();
    for (int i = 0; i < arrTexts.GetSize(); ++i)
        pComboBox->AddString(arrTexts[i]);
    return arrTexts.GetSize();
}

int SelectComboStringExact(CComboBox* pComboBox, int iStart, const CString& strText)
{
    if (!pComboBox)
        return -1;
    if (strText.IsEmpty())
        return iStart;
    const int iBefore = pComboBox->GetCurSel();
    // The box's own search ignores case: its matches are tried in turn until one is exact or the
    // search comes round again.
    for (int iAfter = iStart;;)
    {
        const int iFound = pComboBox->SelectString(iAfter, strText);
        if (iFound == CB_ERR || iFound <= iAfter)
            break;
        CString strItem;
        pComboBox->GetLBText(iFound, strItem);
        if (strItem == strText)
            return iFound;
        iAfter = iFound;
    }
    pComboBox->SetCurSel(iBefore);
    return -1;
}

CFont* SetControlFont(CWnd* pControl, int iHeight, int iWeight, const char* pszFaceName)
{
    if (!pControl || !pControl->GetSafeHwnd())
        return nullptr;
    std::unique_ptr<CFont> pFont(new (std::nothrow) CFont);
    LOGFONT font{};
    font.lfHeight = iHeight;
    font.lfWeight = iWeight;
    if (pszFaceName)
        std::strncpy(font.lfFaceName, pszFaceName, LF_FACESIZE - 1);
    if (!pFont || !pFont->CreateFontIndirect(&font))
    {
        LogMessage("[SetControlFont] The font \"%s\" of height %d cannot be made",
                   pszFaceName ? pszFaceName : "", iHeight);
        return nullptr;
    }
    pControl->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont->m_hObject), TRUE);
    return pFont.release();
}

void SetComboDroppedWidth(CComboBox* pComboBox, int iExtraWidth)
{
    if (!pComboBox || !pComboBox->GetSafeHwnd())
        return;
    CDC* pDC = pComboBox->GetDC();
    if (!pDC)
        return;
    CFont* pFont = CFont::FromHandle(reinterpret_cast<HFONT>(pComboBox->SendMessage(WM_GETFONT)));
    CFont* pPreviousFont = pFont ? pDC->SelectObject(pFont) : nullptr;
    int iWidest = 0;
    CString strText;
    for (int i = 0; i < pComboBox->GetCount(); ++i)
    {
        pComboBox->GetLBText(i, strText);
        iWidest = std::max(iWidest, static_cast<int>(pDC->GetTextExtent(strText).cx));
    }
    if (pComboBox->GetCount() > 0)
        iWidest += GetSystemMetrics(SM_CXVSCROLL);
    const int iWidth = iWidest + static_cast<int>(pDC->GetTextExtent("0").cx) + iExtraWidth;
    if (pPreviousFont)
        pDC->SelectObject(pPreviousFont);
    pComboBox->ReleaseDC(pDC);
    pComboBox->SetDroppedWidth(static_cast<UINT>(std::max(iWidth, 0)));
}

void SetButtonIcon(UINT nIconId, CButton* pButton, double lfFraction)
{
    if (!pButton)
        return;
    CRect rect;
    pButton->GetClientRect(&rect);
    SetButtonIconSized(nIconId, pButton, static_cast<int>(rect.Width() * lfFraction),
                       static_cast<int>(rect.Height() * lfFraction));
}

void SetButtonIconSized(UINT nIconId, CButton* pButton, int nWidth, int nHeight)
{
    if (!pButton || !pButton->GetSafeHwnd())
        return;
    const auto hIcon =
        static_cast<HICON>(LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCEA(static_cast<int>(nIconId)),
                                     IMAGE_ICON, nWidth, nHeight, LR_DEFAULTCOLOR));
    const auto hPrevious = reinterpret_cast<HICON>(
        pButton->SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(hIcon)));
    if (hPrevious)
        DestroyIcon(hPrevious);
}

void SetButtonIcons(CWnd* pDialog, const int* piIconIds, const int* piControlIds, double lfFraction)
{
    if (!pDialog || !piIconIds || !piControlIds)
        return;
    for (int i = 0; piIconIds[i] != -1 && piControlIds[i] != 0; ++i)
        SetButtonIcon(static_cast<UINT>(piIconIds[i]),
                      dynamic_cast<CButton*>(pDialog->GetDlgItem(piControlIds[i])), lfFraction);
}

void DestroyButtonIcon(CButton* pButton)
{
    if (pButton && pButton->GetSafeHwnd())
        DestroyIcon(reinterpret_cast<HICON>(pButton->SendMessage(BM_GETIMAGE, IMAGE_ICON)));
}

int SetCheckButtonIcon(CButton* pButton, bool bOn, bool bAvailable, int iIconOn, int iIconOff,
                       double lfFraction)
{
    if (!pButton)
        return 0;
    int iIcon = bOn ? iIconOn : iIconOff;
    if (iIconOn == -1 && iIconOff == -1)
        iIcon = DefaultLamp(bOn, bAvailable);
    if (lfFraction == CHECK_BUTTON_ICON_DEFAULT_FRACTION)
        lfFraction = CHECK_BUTTON_ICON_FRACTION;
    SetButtonIcon(static_cast<UINT>(iIcon), pButton, lfFraction);
    return iIcon;
}

void SetSwitch(CButton* pButton, bool bOn, bool bAvailable, int* piShown)
{
    if (!pButton || !pButton->GetSafeHwnd() || !piShown)
        return;
    if (DefaultLamp(bOn, bAvailable) != *piShown)
        *piShown = SetCheckButtonIcon(pButton, bOn, bAvailable, -1, -1, CHECK_BUTTON_ICON_DEFAULT_FRACTION);
    pButton->SetCheck(bOn ? BST_CHECKED : BST_UNCHECKED);
}

int SetListBoxHorizontalExtent(CListBox* pListBox)
{
    if (!pListBox || !pListBox->GetSafeHwnd())
        return 0;
    CDC* pDC = pListBox->GetDC();
    if (!pDC)
        return 0;
    CFont* pFont = pListBox->GetFont();
    CFont* pPreviousFont = pFont ? pDC->SelectObject(pFont) : nullptr;
    TEXTMETRIC metrics{};
    pDC->GetTextMetrics(&metrics);
    int nExtent = 0;
    CString strText;
    for (int i = 0; i < pListBox->GetCount(); ++i)
    {
        pListBox->GetText(i, strText);
        nExtent =
            std::max(nExtent, static_cast<int>(pDC->GetTextExtent(strText).cx + metrics.tmAveCharWidth));
    }
    if (pPreviousFont)
        pDC->SelectObject(pPreviousFont);
    pListBox->ReleaseDC(pDC);
    pListBox->SetHorizontalExtent(nExtent);
    return nExtent;
}

BOOL RecreateListBox(CListBox* pListBox, LPVOID lpParam)
{
    CWnd* pParent = pListBox && pListBox->GetSafeHwnd() ? pListBox->GetParent() : nullptr;
    if (!pParent)
        return FALSE;
    const DWORD dwStyle = pListBox->GetStyle();
    const DWORD dwExStyle = pListBox->GetExStyle();
    CRect rect;
    pListBox->GetWindowRect(&rect);
    pParent->ScreenToClient(&rect);
    const int nID = pListBox->GetDlgCtrlID();
    CFont* pFont = pListBox->GetFont();
    const CWnd* pPrevious = pListBox->GetWindow(GW_HWNDPREV);

    CListBox listNew;
    if (!listNew.CreateEx(dwExStyle, dwStyle, rect, pParent, static_cast<UINT>(nID), lpParam))
        return FALSE;
    listNew.SetFont(pFont, TRUE);
    const bool bMultipleSelection = (dwStyle & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
    CString strText;
    for (int i = 0; i < pListBox->GetCount(); ++i)
    {
        pListBox->GetText(i, strText);
        const int nNew = listNew.AddString(strText);
        if (nNew < 0)
        {
            LogMessage("[RecreateListBox] The list box %d could not take its texts again", nID);
            listNew.DestroyWindow();
            return FALSE;
        }
        listNew.SetItemData(nNew, pListBox->GetItemData(i));
        if (bMultipleSelection && pListBox->GetSel(i) > 0)
            listNew.SetSel(nNew, TRUE);
    }
    if (!bMultipleSelection)
    {
        const int nCurrent = pListBox->GetCurSel();
        if (nCurrent != LB_ERR)
        {
            pListBox->GetText(nCurrent, strText);
            listNew.SetCurSel(listNew.FindStringExact(-1, strText));
        }
    }

    pListBox->DestroyWindow();
    listNew.SetDlgCtrlID(RECREATE_PASSING_ID);
    const BOOL bTaken = pListBox->SubclassDlgItem(static_cast<UINT>(RECREATE_PASSING_ID), pParent);
    if (!bTaken)
    {
        LogMessage("[RecreateListBox] The list box %d could not take its new window", nID);
        listNew.DestroyWindow();
        return FALSE;
    }
    pListBox->SetDlgCtrlID(nID);
    // Where the old window stood: after its previous sibling, or first.
    pListBox->SetWindowPos(pPrevious ? pPrevious : &CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return TRUE;
}

HCURSOR LoadAnimatedCursor(UINT nResourceId)
{
    const HINSTANCE hInstance = AfxGetInstanceHandle();
    const HRSRC hResource =
        FindResourceA(hInstance, MAKEINTRESOURCEA(static_cast<int>(nResourceId)), RT_ANICURSORS);
    const auto* pBytes = static_cast<const BYTE*>(LockResource(LoadResource(hInstance, hResource)));
    if (!pBytes)
    {
        LogMessage("[LoadAnimatedCursor] No animated cursor %u", nResourceId);
        return nullptr;
    }
    return CreateIconFromResource(pBytes, SizeofResource(hInstance, hResource), FALSE,
                                  ANIMATED_CURSOR_VERSION);
}
