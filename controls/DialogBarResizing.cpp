#include "controls/DialogBarResizing.h"

#include "controls/CollapsibleInterface.h"
#include "platform/ui/FrameWnd.h"

namespace
{
// The length of a bar stretched along its dock.
constexpr LONG STRETCHED_LENGTH = 32767;
} // namespace

BEGIN_MESSAGE_MAP(CDialogBarResizing, CZoltDialogBar)
ON_MESSAGE(WM_RESIZE_FOR_PANELS, &CDialogBarResizing::OnResizeForPanels)
END_MESSAGE_MAP()

BOOL CDialogBarResizing::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID)
{
    return Create(pParentWnd, nIDTemplate, nStyle, nID, TRUE);
}

BOOL CDialogBarResizing::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID,
                                BOOL bChangeDockedSize)
{
    if (!CZoltDialogBar::Create(pParentWnd, nIDTemplate, nStyle, nID))
        return FALSE;
    RECT rect;
    GetWindowRect(&rect);
    m_sizeDocked = CSize(rect.right - rect.left, rect.bottom - rect.top);
    m_sizeFloating = m_sizeDocked;
    m_bChangeDockedSize = bChangeDockedSize;
    return TRUE;
}

CSize CDialogBarResizing::CalcDynamicLayout(int nLength, DWORD dwMode)
{
    if (dwMode & (LM_VERTDOCK | LM_HORZDOCK))
    {
        if (!(dwMode & LM_STRETCH))
            return m_sizeDocked;
        const bool bHorizontal = (dwMode & LM_HORZ) != 0;
        return CSize(bHorizontal ? STRETCHED_LENGTH : m_sizeDocked.cx,
                     bHorizontal ? m_sizeDocked.cy : STRETCHED_LENGTH);
    }
    if (dwMode & LM_MRUWIDTH)
        return m_sizeFloating;
    if (dwMode & LM_LENGTHY)
    {
        m_sizeFloating.cy = nLength;
        if (m_bChangeDockedSize)
            m_sizeDocked.cy = nLength;
        return CSize(m_sizeFloating.cx, nLength);
    }
    m_sizeFloating.cx = nLength;
    if (m_bChangeDockedSize)
        m_sizeDocked.cx = nLength;
    return CSize(nLength, m_sizeFloating.cy);
}

LRESULT CDialogBarResizing::OnResizeForPanels(WPARAM wParam, LPARAM)
{
    const int nChange = PanelDelta(wParam);
    if (GetPanelCount() == 0 || nChange == 0)
        return 0;
    m_sizeFloating.cy += nChange;
    m_sizeDocked = m_sizeFloating;
    CFrameWnd* pFrame = m_pDockSite ? m_pDockSite : CFrameWnd::GetParentFrameOf(this);
    if (pFrame)
        pFrame->RecalcLayout(TRUE);
    return 0;
}
