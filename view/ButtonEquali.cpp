#include "view/ButtonEquali.h"

#include <algorithm>

#include "data/ZoltImage.h"
#include "foundation/BrushManager.h"
#include "foundation/Measure.h"
#include "foundation/Rounding.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/Brush.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Pen.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"

namespace
{
constexpr COLORREF BAR_COLOR = RGB(0, 128, 0);
constexpr COLORREF BAR_FRAME_COLOR = RGB(0, 192, 0);
constexpr int STATUS_PANE_LIMITS = 1;

// The positions of the lines last drawn, for every chart of the program.
int s_iDrawnLowerX = -1;
int s_iDrawnUpperX = -1;
} // namespace

BEGIN_MESSAGE_MAP(CButtonEquali, CButton)
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_SIZE()
END_MESSAGE_MAP()

void CButtonEquali::SetHistogram(const int* pCounts, int nBins)
{
    m_pCounts = pCounts;
    m_nBins = nBins;
}

void CButtonEquali::SetLimits(double lfUpper, double lfLower)
{
    m_lfUpper = lfUpper;
    m_lfLower = lfLower;
}

void CButtonEquali::GetLimits(double* pUpper, double* pLower) const
{
    if (pUpper)
        *pUpper = m_lfUpper;
    if (pLower)
        *pLower = m_lfLower;
}

int CButtonEquali::GetDrawnLowerX()
{
    return s_iDrawnLowerX;
}

int CButtonEquali::GetDrawnUpperX()
{
    return s_iDrawnUpperX;
}

CString CButtonEquali::LimitsText(const CZoltImage* pImage, double lfLower, double lfUpper)
{
    if (!pImage)
        return CString();
    const double minimum = pImage->GetMinimum();
    const double range = pImage->GetMaximum() - minimum;
    const CString unit = pImage->GetZUnit();
    const CMeasure lower = CMeasure(minimum + lfLower * range, unit).GetNormalized();
    const CMeasure upper = CMeasure(minimum + lfUpper * range, unit).GetNormalized();
    CString text;
    text.Format("(%.2lf %s,%.2lf %s)", lower.GetValue(lower.GetUnit().GetString()),
                lower.GetUnit().GetString(), upper.GetValue(upper.GetUnit().GetString()),
                upper.GetUnit().GetString());
    return text;
}

void CButtonEquali::DrawHistogram(CDC* pDC, const RECT& client) const
{
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    pDC->FillSolidRect(&client, RGB(255, 255, 255));
    if (!m_pCounts || m_nBins <= 0 || width <= 0)
        return;
    const int* pEnd = m_pCounts + m_nBins;
    const int largest = *std::max_element(m_pCounts, pEnd);
    const int smallest = *std::min_element(m_pCounts, pEnd);
    CBrush bar;
    bar.CreateSolidBrush(BAR_COLOR);
    CBrushManager* pBrushes = GetBrushManager();
    CBrush* pFrame = pBrushes ? pBrushes->GetBrush(BAR_FRAME_COLOR) : nullptr;
    const double step = static_cast<double>(width) / m_nBins;
    double x0 = client.left;
    for (int i = 0; i < m_nBins; ++i, x0 += step)
    {
        // Equal counts draw full bars, or none when every count is 0.
        int barHeight = 0;
        if (largest > smallest)
            barHeight = static_cast<int>(static_cast<double>(m_pCounts[i] - smallest) / (largest - smallest) *
                                         height);
        else if (largest > 0)
            barHeight = height;
        const int left = RoundToNearestInt(x0);
        const int right = RoundToNearestInt(left + step);
        const RECT rect = {left, client.bottom - barHeight, right, client.bottom};
        if (barHeight <= 0)
            continue;
        pDC->FillRect(&rect, &bar);
        if (pFrame)
            pDC->FrameRect(&rect, pFrame);
    }
}

void CButtonEquali::DrawLimits(CDC* pDC, const RECT& client, bool bErase)
{
    const int width = client.right - client.left;
    const int lowerX = client.left + static_cast<int>(width * m_lfLower);
    const int upperX = client.left + static_cast<int>(width * m_lfUpper);
    if (s_iDrawnLowerX < 0)
    {
        s_iDrawnLowerX = client.left;
        s_iDrawnUpperX = client.right;
    }
    if (!(bErase && lowerX == s_iDrawnLowerX && upperX == s_iDrawnUpperX))
    {
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
        CPen* pOldPen = pDC->SelectObject(&pen);
        const int oldMode = pDC->SetROP2(R2_NOT);
        auto line = [&](int x)
        {
            pDC->MoveTo(x, client.top);
            pDC->LineTo(x, client.bottom);
        };
        if (bErase)
        {
            line(s_iDrawnLowerX);
            line(s_iDrawnUpperX);
        }
        line(lowerX);
        line(upperX);
        s_iDrawnLowerX = lowerX;
        s_iDrawnUpperX = upperX;
        pDC->SetROP2(oldMode);
        pDC->SelectObject(pOldPen);
    }
    if (!m_pImage)
        return;
    CCommonApp* pApp = GetCommonApp();
    if (CZoltMainFrame* pFrame = pApp ? pApp->GetRepresentationFrame() : nullptr)
        pFrame->SetStatusText(LimitsText(m_pImage, m_lfLower, m_lfUpper), STATUS_PANE_LIMITS, FALSE);
}

void CButtonEquali::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = lpDrawItemStruct ? CDC::FromHandle(lpDrawItemStruct->hDC) : nullptr;
    if (!pDC)
        return;
    const RECT client = lpDrawItemStruct->rcItem;
    pDC->IntersectClipRect(&client);
    DrawHistogram(pDC, client);
    DrawLimits(pDC, client, false);
}

void CButtonEquali::RedrawLimits()
{
    if (!GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    CClientDC dc(this);
    DrawLimits(&dc, client, true);
}

int CButtonEquali::CursorX() const
{
    POINT cursor = {};
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    return cursor.x;
}

void CButtonEquali::NotifyParent()
{
    if (CWnd* pParent = GetParent())
        pParent->PostMessage(WM_PROGRESS_IN_STATUS, 0, 0);
}

void CButtonEquali::OnLButtonDown(UINT, CPoint)
{
    CRect client;
    GetClientRect(&client);
    const int width = client.Width();
    const int x = CursorX();
    if (width > 0 && x < static_cast<int>(width * m_lfUpper))
        m_lfLower = std::max(0, x) / static_cast<double>(width);
    RedrawLimits();
    NotifyParent();
}

void CButtonEquali::OnRButtonDown(UINT, CPoint)
{
    CRect client;
    GetClientRect(&client);
    const int width = client.Width();
    const int x = CursorX();
    if (width > 0 && static_cast<int>(width * m_lfLower) < x)
        m_lfUpper = static_cast<double>(x) / width;
    RedrawLimits();
    Default();
    NotifyParent();
}

void CButtonEquali::OnSize(UINT, int, int)
{
    Default();
    Invalidate(TRUE);
}
