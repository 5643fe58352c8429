#include "data/GraphicLayerLithoCurvesPosition.h"

CGraphicLayerLithoCurvesPosition::CGraphicLayerLithoCurvesPosition(CString name) : CGraphicLayer(name) {}

CGraphicLayerLithoCurvesPosition::CGraphicLayerLithoCurvesPosition(
    const CGraphicLayerLithoCurvesPosition* pSource)
{
    if (!pSource)
        return;
    m_bActive = pSource->m_bActive;
    m_strName = pSource->m_strName;
    m_pLithoCurves = pSource->m_pLithoCurves;
}

void CGraphicLayerLithoCurvesPosition::Draw(CDC* pDC, SIZE size, int, int, int)
{
    if (!m_bActive || !pDC || !m_pLithoCurves)
        return;
    const int count = m_pLithoCurves->GetCurvesCount();
    for (int i = 0; i < count; ++i)
    {
        switch (m_pLithoCurves->GetCurveKind(i))
        {
        case CLithoCurvesMarks::KIND_POINT:
            m_pLithoCurves->DrawPointMarker(pDC, size, i, MARK_COLOR, POINT{0, 0});
            break;
        case CLithoCurvesMarks::KIND_STROKE:
            m_pLithoCurves->DrawStrokeMarker(pDC, size, i, MARK_COLOR, POINT{0, 0});
            break;
        default:
            break;
        }
    }
}
