#include "controls/ControlPos.h"

#include <algorithm>
#include <limits>

#include "controls/ButtonPreviewShape.h"
#include "controls/CollapsiblePanel.h"
#include "controls/FontManager.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Font.h"
#include "platform/ui/Wnd.h"
#include "platform/win/String.h"
#include "shell/CommonApp.h"
#include "shell/ZoltDialog.h"

namespace
{
// Longer class names are cut and match none of the names below.
constexpr int CLASS_NAME_LENGTH = 100;
constexpr int MINIMUM_FONT_HEIGHT = 5;

CString ClassNameOf(const CWnd* pWnd)
{
    char szClass[CLASS_NAME_LENGTH] = {};
    GetClassName(pWnd->m_hWnd, szClass, CLASS_NAME_LENGTH);
    return szClass;
}

// nPixels * nNew / nReference truncated toward zero, exactly; what lies beyond an int is cut to it.
int Scale(int nPixels, int nNew, int nReference)
{
    const long long llScaled = static_cast<long long>(nPixels) * nNew / nReference;
    return static_cast<int>(
        std::clamp<long long>(llScaled, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

CCollapsiblePanel* PanelOf(const CWnd* pParent, const CWnd* pControl)
{
    const auto* pDialog = dynamic_cast<const CZoltDialog*>(pParent);
    return pDialog && pControl ? pDialog->FindPanel(pControl->GetDlgCtrlID()) : nullptr;
}
} // namespace

CControlPos::CControlPos(CWnd* pParent, int nIndex) : m_pParent(pParent), m_nIndex(nIndex)
{
    Capture();
}

CControlPos::CControlPos(CWnd* pParent, int nIndex, CWnd* pControl) : m_pParent(pParent), m_nIndex(nIndex)
{
    CaptureControl(pControl);
}

std::vector<CWnd*> CControlPos::GetChildrenInOrder(const CWnd* pParent)
{
    std::vector<CWnd*> arrChildren;
    CWnd* pFirst = pParent && pParent->GetSafeHwnd() ? pParent->GetWindow(GW_CHILD) : nullptr;
    for (CWnd* pChild = pFirst; pChild && pChild->GetSafeHwnd();)
    {
        arrChildren.push_back(pChild);
        pChild = pChild->GetWindow(GW_HWNDNEXT);
        if (pChild == pFirst)
            break;
    }
    return arrChildren;
}

CWnd* CControlPos::GetControl() const
{
    CWnd* pFirst = m_pParent && m_pParent->GetSafeHwnd() ? m_pParent->GetWindow(GW_CHILD) : nullptr;
    CWnd* pChild = pFirst;
    for (int i = 0; pChild && i < m_nIndex; ++i)
    {
        pChild = pChild->GetWindow(GW_HWNDNEXT);
        if (!pChild || !pChild->GetSafeHwnd() || pChild == pFirst)
            return nullptr;
    }
    return pChild;
}

int CControlPos::GetControlID() const
{
    const CWnd* pControl = GetControl();
    return pControl ? pControl->GetDlgCtrlID() : 0;
}

void CControlPos::Capture()
{
    CaptureControl(GetControl());
}

void CControlPos::CaptureControl(CWnd* pControl)
{
    if (!pControl)
        return;
    RECT rectParent;
    m_pParent->GetClientRect(&rectParent);
    m_pParent->ClientToScreen(&rectParent);
    RECT rect;
    pControl->GetWindowRect(&rect);
    if (ClassNameOf(pControl) == "ComboBox")
    {
        const auto nItemHeight = static_cast<int>(pControl->SendMessage(CB_GETITEMHEIGHT, 0, 0));
        m_nItemHeight = nItemHeight > 0 ? nItemHeight : 0;
    }
    const int nParentWidth = rectParent.right - rectParent.left;
    const int nParentHeight = rectParent.bottom - rectParent.top;
    // Without client area there is nothing to be in proportion to.
    m_nReferenceHeight = nParentWidth > 0 ? nParentHeight : 0;
    m_nReferenceWidth = nParentWidth;
    m_nTop = rect.top - rectParent.top;
    m_nHeight = rect.bottom - rect.top;
    m_bKeepFont = false;
    m_nLeft = rect.left - rectParent.left;
    m_nWidth = rect.right - rect.left;
    LOGFONT font{};
    const CFont* pFont = m_pParent->GetFont();
    m_nFontHeight = pFont && pFont->GetLogFont(&font) ? -font.lfHeight : 0;
}

void CControlPos::Reposition(int nWidth, int nHeight) const
{
    if (nWidth > 0 && nHeight > 0 && m_nReferenceHeight > 0)
        RepositionControl(GetControl(), nWidth, nHeight);
}

void CControlPos::RepositionControl(CWnd* pControl, int nWidth, int nHeight) const
{
    if (!pControl || nWidth <= 0 || nHeight <= 0 || m_nReferenceHeight <= 0)
        return;
    const HWND hControl = pControl->m_hWnd;
    const CString strClass = ClassNameOf(pControl);
    const int x = Scale(m_nLeft, nWidth, m_nReferenceWidth);
    const int cx = Scale(m_nWidth, nWidth, m_nReferenceWidth);
    const int y = Scale(m_nTop, nHeight, m_nReferenceHeight);
    if (strClass == "ComboBox")
    {
        const int nItemHeight = Scale(m_nItemHeight, nHeight, m_nReferenceHeight);
        const auto lItemHeight = static_cast<LPARAM>(static_cast<WORD>(nItemHeight));
        pControl->SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), lItemHeight);
        pControl->SendMessage(CB_SETITEMHEIGHT, 0, lItemHeight);
        pControl->MoveWindow(x, y, cx, nItemHeight, TRUE);
    }
    else
    {
        const int cy = Scale(m_nHeight, nHeight, m_nReferenceHeight);
        if (strClass == "Button")
            if (CCollapsiblePanel* pPanel = PanelOf(m_pParent, pControl))
                pPanel->SetGroupRect(
                    {x, y, x + cx, y + Scale(pPanel->GetGroupHeight(), nHeight, m_nReferenceHeight)});
        pControl->MoveWindow(x, y, cx, cy, TRUE);
    }
    if (CWnd::FromHandle(hControl) != pControl)
        return;
    if (auto* pPreview = dynamic_cast<CButtonPreviewShape*>(pControl))
    {
        if (pPreview->IsSquare())
        {
            SIZE removed;
            pPreview->MakeSquare(&removed);
        }
    }
    else if (!m_bKeepFont)
        SetControlFont(pControl, nHeight);
}

void CControlPos::RescaleFont(int nHeight) const
{
    if (nHeight <= 0 || m_nReferenceHeight <= 0)
        return;
    if (CWnd* pControl = GetControl())
        SetControlFont(pControl, nHeight);
}

void CControlPos::SetControlFont(CWnd* pControl, int nHeight) const
{
    const int nFontHeight = std::max(MINIMUM_FONT_HEIGHT, Scale(m_nFontHeight, nHeight, m_nReferenceHeight));
    const CCommonApp* pApp = GetCommonApp();
    CFontManager* pFonts = pApp ? pApp->GetFontManager() : nullptr;
    const CFont* pFont = pFonts ? pFonts->GetFont(nFontHeight) : nullptr;
    if (!pFont)
        return;
    const HWND hControl = pControl->m_hWnd;
    pControl->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont->m_hObject), TRUE);
    if (CWnd::FromHandle(hControl) == pControl)
        pControl->Invalidate(TRUE);
}

void CControlPos::AdjustReferenceHeight(int nDelta)
{
    AdjustReferenceHeight(GetControl(), nDelta);
}

void CControlPos::AdjustReferenceHeight(CWnd* pControl, int nDelta)
{
    m_nReferenceHeight += nDelta;
    if (const CCollapsiblePanel* pPanel = PanelOf(m_pParent, pControl))
        m_nHeight = pPanel->IsExpanded() ? pPanel->GetGroupHeight() - pPanel->GetCollapsedSubHeight()
                                         : pPanel->GetHeaderHeight();
}
