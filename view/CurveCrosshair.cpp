#include "view/CurveCrosshair.h"

#include "data/Curve.h"
#include "data/SizeAlignment.h"
#include "foundation/DrawingHelpers.h"
#include "foundation/NumberTexts.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/Wnd.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"

namespace
{
constexpr int LINEAR = CCurve::SCALE_LINEAR;

void SetStatusPane(const CString& strText, int nPane)
{
    const CCommonApp* pApp = GetCommonApp();
    if (CZoltMainFrame* pFrame = pApp ? pApp->GetRepresentationFrame() : nullptr)
        pFrame->SetStatusText(strText, nPane, FALSE);
}

// Edges of the clip rectangle count as inside, as the cross lines reach them.
bool Inside(const CRect& rect, const CPoint& point)
{
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}
} // namespace

void CCurveCrosshair::TrackMessage(const MSG* pMsg, CWnd* pPreview, const CCurve* pCurve)
{
    if (pMsg && pMsg->message == WM_MOUSEMOVE && pPreview && pPreview->GetSafeHwnd() &&
        pMsg->hwnd == pPreview->GetSafeHwnd())
        Track(pPreview, pCurve,
              CPoint(static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam))));
}

void CCurveCrosshair::Track(CWnd* pPreview, const CCurve* pCurve, CPoint point)
{
    if (!pCurve || !pPreview || !pPreview->GetSafeHwnd())
        return;
    CRect rcClient;
    pPreview->GetClientRect(&rcClient);
    int iWidth = rcClient.Width();
    int iHeight = rcClient.Height();
    AlignSizeToFour(&iWidth, &iHeight);
    const CRect rcPlot(pCurve->GetLeftMargin(iWidth, iHeight), pCurve->GetTopMargin(iWidth, iHeight),
                       iWidth - pCurve->GetRightMargin(iWidth, iHeight),
                       iHeight - pCurve->GetBottomMargin(iWidth, iHeight));
    if (rcPlot.Width() <= 0 || rcPlot.Height() <= 0)
        return;
    const CRect rcClip(rcPlot.left + 1, rcPlot.top + 1, rcPlot.right - 1, rcPlot.bottom - 1);
    CClientDC dc(pPreview);
    dc.IntersectClipRect(&rcClip);
    const int iOldMode = dc.SetROP2(R2_NOT);
    if (Inside(rcClip, m_ptCrosshair))
        DrawCrossLines(&dc, m_ptCrosshair.x, m_ptCrosshair.y, rcClip);
    if (Inside(rcClip, point))
    {
        DrawCrossLines(&dc, point.x, point.y, rcClip);
        const double x0 = pCurve->GetMinX(LINEAR, LINEAR);
        const double x1 = pCurve->GetMaxX(LINEAR, LINEAR);
        const double y0 = pCurve->GetMinY(LINEAR, LINEAR);
        const double y1 = pCurve->GetMaxY(LINEAR, LINEAR);
        const double x = x0 + (point.x - rcPlot.left) * (x1 - x0) / rcPlot.Width();
        const double y = y0 + (rcPlot.bottom - point.y) * (y1 - y0) / rcPlot.Height();
        CString strText;
        strText.Format("\tPoint: (%s%s, %s%s)", FormatNumberDecimals(x, READOUT_DECIMALS).GetString(),
                       pCurve->GetXUnit().GetString(), FormatNumberDecimals(y, READOUT_DECIMALS).GetString(),
                       pCurve->GetYUnit().GetString());
        SetStatusPane(strText, 1);
        SetStatusPane(MESSAGE_MEASURING, 0);
    }
    dc.SetROP2(iOldMode);
    m_ptCrosshair = point;
}
