#include "acquisition/ForceClampSettings.h"

#include "acquisition/AcquisitionPoints.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Topo.h"

CForceClampSettings::CForceClampSettings() : m_arrIntervals{CForceClampInterval(0.0, 100)}
{
    if (const CTopo* pTopo = GetTopo())
        m_lfInitialSetPoint = pTopo->GetSetPointMeasure().GetValue("V");
    if (const CFeedback* pFeedback = GetFeedback())
    {
        m_lfFeedbackP = pFeedback->m_lfP;
        m_lfFeedbackI = pFeedback->m_lfI;
    }
}

CForceClampInterval CForceClampSettings::GetInterval(int iIndex) const
{
    return iIndex >= 0 && iIndex < GetNumberOfIntervals() ? m_arrIntervals[static_cast<std::size_t>(iIndex)]
                                                          : CForceClampInterval();
}

void CForceClampSettings::InsertInterval(int iIndex, const CForceClampInterval& interval)
{
    if (iIndex < 0)
        return;
    if (iIndex > GetNumberOfIntervals())
        m_arrIntervals.resize(static_cast<std::size_t>(iIndex));
    m_arrIntervals.insert(m_arrIntervals.begin() + iIndex, interval);
}

int CForceClampSettings::GetNumberOfCurvesToAcquire() const
{
    if (!m_bUseAcquisitionPoints)
        return m_iNumberOfCurves;
    const CAcquisitionPoints* pPoints = GetMainChannelViewerAcquisitionPoints();
    return pPoints ? pPoints->GetNumberOfPoints() : 0;
}

void CForceClampSettings::AddCurveGroup(std::unique_ptr<CForceClampCurveGroup> pGroup)
{
    if (pGroup)
        m_arrCurveGroups.push_back(std::move(pGroup));
}

CCurveForceClamp* CForceClampSettings::GetCurve(int iGroup, int iCurve) const
{
    return iGroup >= 0 && iGroup < GetNumberOfCurveGroups()
               ? m_arrCurveGroups[static_cast<std::size_t>(iGroup)]->GetCurve(iCurve)
               : nullptr;
}

void CForceClampSettings::AppendData(const short* psRecords, int iCount)
{
    CCurveForceClamp* pZ = GetLastGroupCurve(0);
    CCurveForceClamp* pForce = GetLastGroupCurve(1);
    if (!pZ || !pForce)
        return;
    pZ->AddSamples(psRecords, iCount, true);
    pForce->AddSamples(psRecords, iCount, false);
}
