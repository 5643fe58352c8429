#include "data/GraphicLayerImageSTM.h"

#include "data/CommonSTMViewInterface.h"
#include "data/GraphicLayerContours.h"
#include "data/ImageSTM.h"
#include "platform/ui/DrawDib.h"

namespace
{
const CArray<CGraphicLayer*>* LayersOf(const CCommonSTMViewInterface* pLayers)
{
    return pLayers ? &pLayers->m_arrLayers : nullptr;
}
} // namespace

CGraphicLayerImageSTM::CGraphicLayerImageSTM(CString name) : CGraphicLayer(name) {}

CGraphicLayerImageSTM::CGraphicLayerImageSTM(const CGraphicLayerImageSTM* pSource) : CGraphicLayer(pSource)
{
    if (pSource)
        m_pView = pSource->m_pView;
}

void CGraphicLayerImageSTM::DrawImage(CDC* pDC, SIZE size, int x, int y)
{
    if (!m_pImage)
        return;
    if (m_bForceRedraw)
        m_pImage->SetRedraw(TRUE);
    HANDLE hDrawDib = m_pImage->m_hDrawDib;
    // The top view, or the 3D view, which draws the top view while no 3D renderer is there.
    if (m_pImage->GetViewType() == 0)
        m_pImage->StretchDraw(pDC, static_cast<HDRAWDIB>(hDrawDib), size.cx, size.cy, x, y);
    else
    {
        m_pImage->InitDrawing(m_pImage->m_iDrawMode, &hDrawDib, m_bForceRedraw, 0);
        m_pImage->DrawImage(pDC, static_cast<HDRAWDIB>(hDrawDib), size.cx, size.cy, x, y, LayersOf(m_pView),
                            true);
    }
}

void CGraphicLayerImageSTM::Draw(CDC* pDC, SIZE size, int, int x, int y)
{
    if (m_bActive)
    {
        DrawImage(pDC, size, x, y);
        m_bForceRedraw = false;
        return;
    }
    CGraphicLayerContours* pContours =
        m_pView ? dynamic_cast<CGraphicLayerContours*>(m_pView->FindLayer(LAYER_NAME_CONTOURS)) : nullptr;
    if (!pContours || !pContours->IsActive())
        return;
    // The contour lines alone, on white.
    const COLORREF background = pContours->GetBackgroundColor();
    const bool bShowImage = pContours->GetShowImage();
    pContours->SetBackgroundColor(RGB(255, 255, 255));
    pContours->SetShowImage(false);
    DrawImage(pDC, size, x, y);
    pContours->SetBackgroundColor(background);
    pContours->SetShowImage(bShowImage);
    m_bForceRedraw = false;
}

void CGraphicLayerImageSTM::DrawScaled(CDC* pDC, int width, int height, CCommonSTMViewInterface* pLayers,
                                       int x, int y)
{
    if (!m_bActive || !m_pImage)
        return;
    if (m_bForceRedraw)
        m_pImage->SetRedraw(TRUE);
    m_pImage->DrawImage(pDC, static_cast<HDRAWDIB>(m_pImage->m_hDrawDib), width, height, x, y,
                        LayersOf(pLayers), true);
    m_bForceRedraw = false;
}
