#include "view/ButtonInfoCurveProfile.h"

#include <algorithm>
#include <cmath>

#include "data/Curve.h"
#include "data/CurveProfile.h"
#include "data/LineFourierTransform.h"
#include "foundation/Rounding.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/DC.h"
#include "platform/ui/Pen.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"

namespace
{
constexpr COLORREF SPECTRUM_COLOR = RGB(0, 128, 0);

void SetPane(int iPane, const CString& text)
{
    const CCommonApp* pApp = GetCommonApp();
    if (CZoltMainFrame* pFrame = pApp ? pApp->GetRepresentationFrame() : nullptr)
        pFrame->SetStatusText(text, iPane, FALSE);
}
} // namespace

BEGIN_MESSAGE_MAP(CButtonInfoCurveProfile, CButton)
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CButtonInfoCurveProfile::CButtonInfoCurveProfile() = default;

CButtonInfoCurveProfile::~CButtonInfoCurveProfile() = default;

void CButtonInfoCurveProfile::SetCurve(const CCurve* pCurve, double lfAverage)
{
    m_pCurve.reset();
    m_arrReal.clear();
    m_arrImaginary.clear();
    m_arrAmplitude.clear();
    m_lfLargest = m_lfSmallest = m_lfExtent = 0.0;
    if (!pCurve)
        return;
    m_pCurve = std::make_unique<CCurveProfile>(pCurve);
    const int n = m_pCurve->GetNumberOfLines() > 0 ? m_pCurve->GetNumberOfPoints(0) : 0;
    m_lfExtent = n > 0 ? std::abs(m_pCurve->GetX(0, n - 1) - m_pCurve->GetX(0, 0)) : 0.0;
    // Under two points there is no half spectrum to show.
    if (n < 2)
        return;
    m_arrReal.resize(n);
    m_arrImaginary.assign(n, 0.0);
    for (int i = 0; i < n; ++i)
        m_arrReal[i] = m_pCurve->GetY(0, i) - lfAverage;
    // At the line's own length, whatever it is: a long line of no power of two is transformed as
    // fast as one of a power of two.
    CLineFourierTransform transform;
    if (!transform.Prepare(n) || !transform.Run(m_arrReal.data(), m_arrImaginary.data()))
    {
        m_arrReal.clear();
        m_arrImaginary.clear();
        return;
    }
    const double half = n / 2;
    m_arrAmplitude.resize(n);
    for (int i = 0; i < n; ++i)
    {
        m_arrAmplitude[i] =
            std::sqrt(m_arrReal[i] * m_arrReal[i] + m_arrImaginary[i] * m_arrImaginary[i]) / half;
        m_lfLargest = std::max(m_lfLargest, m_arrAmplitude[i]);
        m_lfSmallest = std::min(m_lfSmallest, m_arrAmplitude[i]);
    }
    if (GetSafeHwnd())
        Invalidate();
}

void CButtonInfoCurveProfile::SetFindMaximum(bool bOn)
{
    m_bFindMaximum = bOn;
    if (bOn)
        m_bPreviousTrackShown = false;
    else
        m_iState = STATE_FULL;
}

void CButtonInfoCurveProfile::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = lpDrawItemStruct ? CDC::FromHandle(lpDrawItemStruct->hDC) : nullptr;
    if (!pDC || m_iState == STATE_NONE)
        return;
    if (m_iState == STATE_TRACK)
    {
        if (m_bPreviousTrackShown)
            pDC->DrawFocusRect(&m_rcPreviousTrack);
        pDC->DrawFocusRect(&m_rcTrack);
        m_rcPreviousTrack = m_rcTrack;
        m_bPreviousTrackShown = true;
        m_iState = STATE_FULL;
        return;
    }
    const RECT client = lpDrawItemStruct->rcItem;
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    pDC->FillSolidRect(&client, RGB(255, 255, 255));
    const int h = GetHalf();
    if (h > 0)
    {
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, SPECTRUM_COLOR);
        CPen* pOld = pDC->SelectObject(&pen);
        const double range = m_lfLargest - m_lfSmallest;
        for (int i = 0; i < h; ++i)
        {
            const int x = static_cast<int>(static_cast<double>(width) * i / h);
            // A flat spectrum lies on its baseline.
            const double fraction = range > 0.0 ? (m_arrAmplitude[i] - m_lfSmallest) / range : 0.0;
            const int y = static_cast<int>(height - fraction * height);
            if (i == 0)
                pDC->MoveTo(x, y);
            else
                pDC->LineTo(x, y);
        }
        pDC->SelectObject(pOld);
    }
    CPen marker;
    marker.CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* pOld = pDC->SelectObject(&marker);
    pDC->MoveTo(m_iMarker, 0);
    pDC->LineTo(m_iMarker, height);
    pDC->SelectObject(pOld);
}

void CButtonInfoCurveProfile::OnLButtonDown(UINT, CPoint)
{
    m_iState = STATE_NONE;
}

void CButtonInfoCurveProfile::OnMouseMove(UINT, CPoint point)
{
    if (!m_bFindMaximum)
        return;
    m_rcTrack = CRect(point.x - SNAP_PIXELS, point.y - 1, point.x + SNAP_PIXELS, point.y + 1);
    m_iState = STATE_TRACK;
    Invalidate(FALSE);
}

void CButtonInfoCurveProfile::OnLButtonUp(UINT, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    const int width = client.Width();
    m_iMarker = point.x;
    m_iState = STATE_FULL;
    const int h = GetHalf();
    if (h > 0 && width > 0)
    {
        if (m_bFindMaximum)
        {
            const int first =
                static_cast<int>(static_cast<double>(h) * std::max(point.x - SNAP_PIXELS, 0) / width);
            const int last = std::min(
                static_cast<int>(static_cast<double>(h) * std::min(point.x + SNAP_PIXELS, width) / width),
                h - 1);
            int best = std::clamp(first, 0, h - 1);
            for (int i = best; i <= last; ++i)
                if (m_arrAmplitude[i] > m_arrAmplitude[best])
                    best = i;
            m_iMarker = static_cast<int>(static_cast<double>(width) * best / h);
        }
        ShowReadouts(width);
    }
    Invalidate();
}

void CButtonInfoCurveProfile::ShowReadouts(int iWidth) const
{
    const int h = GetHalf();
    const CString xUnit = m_pCurve->GetXUnit();
    const double index = static_cast<double>(h) * m_iMarker / iWidth;
    CString text;
    // The first bin has no wavelength.
    if (index > 0.0 && m_lfExtent > 0.0)
    {
        const double frequency = index / m_lfExtent;
        text.Format("   (k=%.2f(1/%s), wave length=%.2f%s)  ", frequency, xUnit.GetString(), 1.0 / frequency,
                    xUnit.GetString());
    }
    SetPane(1, text);
    const int i = std::clamp(RoundToNearestInt(index), 0, h - 1);
    text.Format("Amplitude = %lf %s", m_arrAmplitude[i], m_pCurve->GetYUnit().GetString());
    SetPane(2, text);
}
