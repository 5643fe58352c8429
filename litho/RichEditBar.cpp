#include "litho/RichEditBar.h"

#include "platform/ui/FrameWnd.h"
#include "platform/ui/GdiObject.h"

BEGIN_MESSAGE_MAP(CRichEditBar, CControlBar)
ON_WM_CREATE()
ON_WM_SIZE()
END_MESSAGE_MAP()

namespace
{
constexpr UINT EDIT_CONTROL_ID = 1;
constexpr int FALLBACK_FONT_POINTS = 80;
} // namespace

CRichEditBar::~CRichEditBar() = default;

int CRichEditBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndEdit.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE,
                          CRect(0, 0, m_sizeBar.cx, m_sizeBar.cy), this, EDIT_CONTROL_ID))
        return -1;
    if (auto* pStock = CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))))
        m_wndEdit.SetFont(pStock);
    else if (m_font.CreatePointFont(FALLBACK_FONT_POINTS, "MS Sans Serif"))
        m_wndEdit.SetFont(&m_font);
    else
        return -1;
    return 0;
}

void CRichEditBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    if (m_wndEdit.GetSafeHwnd() && cx > 0 && cy > 0)
        m_wndEdit.MoveWindow(0, 0, cx, cy);
}

CSize CRichEditBar::CalcDynamicLayout(int /*nLength*/, DWORD /*dwMode*/)
{
    return m_sizeBar;
}

void CRichEditBar::SetOutputFont(CFont* pFont)
{
    if (m_wndEdit.GetSafeHwnd())
        m_wndEdit.SetFont(pFont ? pFont : CFont::FromHandle(static_cast<HFONT>(GetStockObject(SYSTEM_FONT))));
}

void CRichEditBar::SetText(const CString& strText)
{
    m_wndEdit.SetWindowText(strText);
}

void CRichEditBar::ApplyFormats(const std::vector<CRichEditFormat>* pFormats)
{
    if (!pFormats || !m_wndEdit.GetSafeHwnd())
        return;
    for (const CRichEditFormat& format : *pFormats)
    {
        m_wndEdit.SetSel(format.m_iStart, format.m_iEnd);
        CHARFORMAT2 cf;
        cf.dwMask = CFM_COLOR | CFM_BOLD | CFM_ITALIC;
        cf.dwEffects = (format.m_bBold ? CFE_BOLD : 0) | (format.m_bItalic ? CFE_ITALIC : 0);
        cf.crTextColor = format.m_crColor;
        m_wndEdit.SetSelectionCharFormat(cf);
    }
    m_wndEdit.SetSel(0, 0);
}

void CRichEditBar::ScrollToStart()
{
    m_wndEdit.SetSel(0, 0);
}

void CRichEditBar::ShowBar(int nCmdShow)
{
    if (CFrameWnd* pFrame = GetDockingFrame())
        pFrame->ShowControlBar(this, nCmdShow == SW_SHOW ? TRUE : FALSE, FALSE);
    else
        ShowWindow(nCmdShow == SW_SHOW ? SW_SHOW : SW_HIDE);
}
