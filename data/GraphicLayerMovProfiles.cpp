#include "data/GraphicLayerMovProfiles.h"

#include "data/GraphicLayerProfiles.h"
#include "platform/ui/DC.h"
#include "platform/ui/Pen.h"

CGraphicLayerMovProfiles::CGraphicLayerMovProfiles(CString name) : CGraphicLayer(name) {}

CGraphicLayerMovProfiles::CGraphicLayerMovProfiles(const CGraphicLayerMovProfiles* pSource)
{
    if (!pSource)
        return;
    m_bActive = pSource->m_bActive;
    m_strName = pSource->m_strName;
}

void CGraphicLayerMovProfiles::SetPoints(const CArray<CPoint>& points)
{
    if (&points != &m_arrPoints)
        m_arrPoints.Copy(points);
}

void CGraphicLayerMovProfiles::Draw(CDC* pDC, SIZE, int, int, int)
{
    if (!m_bActive || !pDC || !m_pMovView || m_arrPoints.GetSize() < 2)
        return;
    CPen pen(PS_SOLID, 2,
             CGraphicLayerProfiles::ReadProfileColor(CGraphicLayerProfiles::KEY_ACTIVE_COLOR,
                                                     CGraphicLayerProfiles::BUILT_IN_ACTIVE_COLOR));
    CPen* pOld = pDC->SelectObject(&pen);
    for (INT_PTR i = 0; i + 1 < m_arrPoints.GetSize(); ++i)
    {
        const POINT from = m_pMovView->FramePixelToClient(m_arrPoints.GetAt(i));
        const POINT to = m_pMovView->FramePixelToClient(m_arrPoints.GetAt(i + 1));
        pDC->MoveTo(from.x, from.y);
        pDC->LineTo(to.x, to.y);
    }
    pDC->SelectObject(pOld);
}
