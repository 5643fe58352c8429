#include "data/GraphicLayerProfiles.h"

#include "foundation/Logger.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/Wnd.h"

CGraphicLayerProfiles::CGraphicLayerProfiles(const CGraphicLayerProfiles* pSource)
{
    if (!pSource)
        return;
    CopyFrom(*pSource);
    m_iGroupNumber = pSource->m_iGroupNumber;
}

void CGraphicLayerProfiles::CopyFrom(const CGraphicLayerProfiles& source)
{
    if (&source == this)
        return;
    m_pView = source.m_pView;
    m_pProfileWindow = source.m_pProfileWindow;
    m_bActive = source.m_bActive;
    m_bSelected = source.m_bSelected;
    m_arrPoints.Copy(source.m_arrPoints);
    m_lfMarkers[0] = source.m_lfMarkers[0];
    m_lfMarkers[1] = source.m_lfMarkers[1];
    m_strName = source.m_strName;
    m_pImage = source.m_pImage;
    m_bUseInfluenceRadius = source.m_bUseInfluenceRadius;
    m_iInfluenceRadius = source.m_iInfluenceRadius;
    m_iLookFor = source.m_iLookFor;
    m_arrSignificantPoints.Copy(source.m_arrSignificantPoints);
}

void CGraphicLayerProfiles::SetSelected(bool bSelected)
{
    m_bSelected = bSelected;
    if (m_pProfileWindow && m_pProfileWindow->GetSafeHwnd())
        m_pProfileWindow->SendMessage(WM_CURVE_SET_FRAME_ICON, 0, 0);
}

double CGraphicLayerProfiles::GetMarker(int iMarker) const
{
    if (iMarker < 0 || iMarker > 1)
    {
        LogMessage("[CGraphicLayerProfiles::GetMarker] No marker %d", iMarker);
        return 0.0;
    }
    return m_lfMarkers[iMarker];
}

void CGraphicLayerProfiles::SetMarker(int iMarker, double lfFraction)
{
    if (iMarker < 0 || iMarker > 1)
    {
        LogMessage("[CGraphicLayerProfiles::SetMarker] No marker %d", iMarker);
        return;
    }
    m_lfMarkers[iMarker] = lfFraction;
}
