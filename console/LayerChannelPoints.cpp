#include "console/LayerChannelPoints.h"

#include <algorithm>

#include "acquisition/AcquisitionPoints.h"
#include "acquisition/AcquisitionPointsSettings.h"
#include "console/ParentChannelsView.h"
#include "foundation/DrawingHelpers.h"
#include "platform/ui/DC.h"
#include "platform/ui/Font.h"
#include "platform/ui/GdiTypes.h"

namespace
{
constexpr char POINTS_FONT[] = "Times New Roman";
// The crosses and the text, in parts of the view's width and of the area's height.
constexpr int CROSS_SHARE = 40;
constexpr int MIN_CROSS = 2;
constexpr int FONT_SHARE = 32;
constexpr int MIN_FONT_HEIGHT = 4;
} // namespace

CLayerChannelPoints::CLayerChannelPoints(CParentChannelsView* pView, int iWindow)
    : CLayerChannelViewer(LAYER_KIND_POINTS, pView, iWindow)
{
}

CLayerChannelPoints::~CLayerChannelPoints() = default;

BOOL CLayerChannelPoints::Prepare()
{
    if (const CParentChannelsView* pView = GetView(); pView && pView->GetSafeHwnd())
    {
        CRect rcClient;
        pView->GetClientRect(&rcClient);
        m_iCrossSize = std::max(rcClient.Width() / CROSS_SHARE, MIN_CROSS);
    }
    return CLayerChannelViewer::Prepare();
}

BOOL CLayerChannelPoints::Draw(CDC* pDC, int iLeft, int iTop, int iRight, int iBottom, BOOL /*bSingleLine*/,
                               int /*iLine*/)
{
    const CParentChannelsView* pView = GetView();
    const CAcquisitionPoints* pPoints = pView ? pView->GetAcquisitionPoints() : nullptr;
    if (!pDC || !IsActive() || !pView->IsGeneralScreen() || !pPoints)
        return FALSE;
    const int iHeight = std::max(MIN_FONT_HEIGHT, (iBottom - iTop) / FONT_SHARE);
    if (!m_pFont || m_iFontHeight != iHeight)
    {
        auto pFont = std::make_unique<CFont>();
        if (pFont->CreateFont(-iHeight, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, ANSI_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                              POINTS_FONT))
        {
            m_pFont = std::move(pFont);
            m_iFontHeight = iHeight;
        }
    }
    const CAcquisitionPointsSettings* pColors = pPoints->GetSettings();
    const CAcquisitionPointsSettings defaults;
    if (!pColors)
        pColors = &defaults;
    const int iSaved = pDC->SaveDC();
    if (m_pFont)
        pDC->SelectObject(m_pFont.get());
    pDC->SetTextColor(pColors->m_crOrder);
    pDC->SetBkMode(TRANSPARENT);
    const int c = m_iCrossSize;
    for (int i = 0; i < pPoints->GetNumberOfPoints(); ++i)
    {
        const CRealPoint point = pPoints->GetPoint(i);
        POINT p{};
        if (!pView->ScanNmToCell(GetWindow(), point.x, point.y, &p))
            continue;
        DrawCrossCursor(pDC, p.x - c, p.y - c, p.x + c, p.y + c, p.x, p.y,
                        i == m_iCurrentPoint ? pColors->m_crCurrent : pColors->m_crNormal, R2_COPYPEN, iLeft,
                        iTop, iRight, iBottom, true, false);
        if (m_bShowNumbers)
        {
            CString strNumber;
            strNumber.Format("%d", i + 1);
            pDC->TextOut(p.x + c - c / 4, p.y - c + c / 4, strNumber);
        }
    }
    CString strCount;
    strCount.Format("Number of points: %d", pPoints->GetNumberOfPoints());
    pDC->SetTextAlign(TA_RIGHT | TA_TOP);
    pDC->TextOut(iRight, iTop, strCount);
    pDC->RestoreDC(iSaved);
    return TRUE;
}
