#include "controls/ButtonVertical.h"

#include "platform/ui/DC.h"
#include "platform/ui/Font.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/Pen.h"

BEGIN_MESSAGE_MAP(CButtonVertical, CButton)
ON_WM_PAINT()
END_MESSAGE_MAP()

void CButtonVertical::SetText(const CString& strCaption, int iAlignment)
{
    m_strCaption = strCaption;
    m_iAlignment = iAlignment;
    if (GetSafeHwnd())
        Invalidate();
}

void CButtonVertical::DrawItem(CDC* pDC, const CRect& rcClient) const
{
    if (!pDC)
        return;
    // The pen draws nothing; it is selected as the caption's drawing always was.
    CPen pen(PS_SOLID, 0, RGB(0, 255, 0));
    CPen* pOldPen = pDC->SelectObject(&pen);
    const int iOldMode = pDC->SetBkMode(TRANSPARENT);

    const int iHeight = static_cast<int>(rcClient.Width() * 0.9);
    const int iLength = static_cast<int>(iHeight * m_strCaption.GetLength() / 2.3f);
    CFont font;
    font.CreateFont(iHeight, 0, 900, 900, 0, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Times New Roman");
    CFont* pOldFont = pDC->SelectObject(&font);

    int y = 0;
    if (m_iAlignment == 2)
        y = rcClient.bottom / 2 + iLength / 2;
    else if (m_iAlignment == 1)
        y = rcClient.bottom;
    else if (m_iAlignment == 3)
        y = iLength;
    const int x = rcClient.left - static_cast<int>(iHeight * 0.005);

    const COLORREF crOldText = pDC->SetTextColor(RGB(0, 0, 0));
    pDC->TextOut(x, y, m_strCaption);

    pDC->SetTextColor(crOldText);
    pDC->SelectObject(pOldFont);
    pDC->SelectObject(pOldPen);
    pDC->SetBkMode(iOldMode);
}

void CButtonVertical::OnPaint()
{
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    DrawItem(&dc, rcClient);
}
