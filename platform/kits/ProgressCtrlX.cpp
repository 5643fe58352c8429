#include "platform/kits/ProgressCtrlX.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

#include "platform/ui/PaintDC.h"
#include "platform/ui/SystemColors.h"

namespace
{
int Blend(int iFrom, int iTo, double lfFraction)
{
    return static_cast<int>(std::lround(iFrom + (iTo - iFrom) * lfFraction));
}
} // namespace

BEGIN_MESSAGE_MAP(CProgressCtrlX, CProgressCtrl)
ON_WM_PAINT()
END_MESSAGE_MAP()

// Until the owner chooses, a plain bar in the caption colour on the button face.
CProgressCtrlX::CProgressCtrlX()
    : m_clrBackground(GetSysColor(COLOR_BTNFACE)), m_arrColors{GetSysColor(COLOR_ACTIVECAPTION),
                                                               GetSysColor(COLOR_ACTIVECAPTION)}
{
}

QWidget* CProgressCtrlX::CreateWidget(QWidget* pParentWidget, DWORD)
{
    return new QWidget(pParentWidget);
}

void CProgressCtrlX::Show()
{
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CProgressCtrlX::SetBkColor(COLORREF clrBackground)
{
    m_clrBackground = clrBackground;
    Show();
}

void CProgressCtrlX::SetGradientColors(COLORREF clrStart, COLORREF clrEnd)
{
    m_arrColors = {clrStart, clrEnd};
    Show();
}

COLORREF CProgressCtrlX::GetGradientColorAt(int x, int nLength) const
{
    const int nSegments = static_cast<int>(m_arrColors.size()) - 1;
    const double lfAt =
        nLength > 1 ? std::clamp(x, 0, nLength - 1) * static_cast<double>(nSegments) / (nLength - 1) : 0.0;
    const int iSegment = std::min(static_cast<int>(lfAt), nSegments - 1);
    const double lfFraction = lfAt - iSegment;
    const COLORREF clrFrom = m_arrColors[static_cast<std::size_t>(iSegment)];
    const COLORREF clrTo = m_arrColors[static_cast<std::size_t>(iSegment + 1)];
    return RGB(Blend(GetRValue(clrFrom), GetRValue(clrTo), lfFraction),
               Blend(GetGValue(clrFrom), GetGValue(clrTo), lfFraction),
               Blend(GetBValue(clrFrom), GetBValue(clrTo), lfFraction));
}

int CProgressCtrlX::GetFilledLength(int nLength) const
{
    int nLower = 0;
    int nUpper = 0;
    GetRange(nLower, nUpper);
    const long long llSpan = static_cast<long long>(nUpper) - nLower;
    if (llSpan <= 0 || nLength <= 0)
        return 0;
    return static_cast<int>(std::clamp((static_cast<long long>(GetPos()) - nLower) * nLength / llSpan, 0LL,
                                       static_cast<long long>(nLength)));
}

void CProgressCtrlX::OnPaint()
{
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    const int nLength = rcClient.Width();
    const int nFilled = GetFilledLength(nLength);
    for (int x = 0; x < nFilled; ++x)
        dc.FillSolidRect(rcClient.left + x, rcClient.top, 1, rcClient.Height(),
                         GetGradientColorAt(x, nLength));
    dc.FillSolidRect(rcClient.left + nFilled, rcClient.top, nLength - nFilled, rcClient.Height(),
                     m_clrBackground);
}
