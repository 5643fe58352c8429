#include "spectroscopy/ButtonStiffnessAndAdhesion.h"

#include "platform/ui/DC.h"
#include "platform/ui/Pen.h"

BEGIN_MESSAGE_MAP(CButtonStiffnessAndAdhesion, CButtonPreviewWithTools)
ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

void CButtonStiffnessAndAdhesion::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CButtonPreviewWithTools::DrawItem(lpDrawItemStruct);
    CDC* pDC = lpDrawItemStruct ? CDC::FromHandle(lpDrawItemStruct->hDC) : nullptr;
    if (pDC && m_bShowMarkers)
        DrawMarks(pDC);
}

void CButtonStiffnessAndAdhesion::DrawMarks(CDC* pDC)
{
    if (IsNone(m_ptLeftMarker))
        return;
    CPen pen(PS_DOT, 1, RGB(255, 255, 255));
    CPen* pOld = pDC->SelectObject(&pen);
    const int iOldMode = pDC->SetROP2(R2_NOT);
    if (m_bCurveMode)
    {
        RECT plot{};
        GetPlotRect(&plot, TRUE);
        const int iWidth = plot.right - plot.left;
        for (const CRealPoint& marker : {m_ptLeftMarker, m_ptRightMarker})
        {
            if (marker.x < 0.0 || marker.x > 1.0)
                continue;
            const int x = plot.left + static_cast<int>(iWidth * marker.x);
            pDC->MoveTo(x, plot.top);
            pDC->LineTo(x, plot.bottom);
        }
    }
    else
    {
        CRect client;
        GetClientRect(&client);
        const int x = static_cast<int>(client.Width() * m_ptLeftMarker.x);
        const int y = static_cast<int>(client.Height() * (1.0 - m_ptLeftMarker.y));
        pDC->MoveTo(x, 0);
        pDC->LineTo(x, client.Height());
        pDC->MoveTo(0, y);
        pDC->LineTo(client.Width(), y);
    }
    pDC->SetROP2(iOldMode);
    pDC->SelectObject(pOld);
}

void CButtonStiffnessAndAdhesion::OnRButtonUp(UINT nFlags, CPoint point)
{
    CButtonPreviewWithTools::OnRButtonUp(nFlags, point);
    Invalidate();
    UpdateWindow();
}
