#include "acquisition/ForceClampCurveGroup.h"

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/Topo.h"
#include "dsp/Dsp.h"

CForceClampCurveGroup::CForceClampCurveGroup(int iPoints, const CString& strForceUnit, double lfForceFactor)
{
    m_arrCurves[0] = std::make_unique<CCurveForceClamp>("Z", "nm", "Time", "ms", 0);
    m_arrCurves[1] = std::make_unique<CCurveForceClamp>("Normal force", strForceUnit, "Time", "ms", 0);
    // Without a microscope the Z curve stays in DAC units.
    double lfZFactor = 1.0;
    const CMicro* pMicro = GetMicro();
    if (const CTopo* pTopo = GetTopo(); pMicro && pTopo)
        lfZFactor = pMicro->ZDACToNanometers(1.0, pTopo->GetZGain(), false);
    const CDsp* pDsp = GetDsp();
    const double lfRate = pDsp ? pDsp->GetSamplingFrequency() : 1.0;
    m_arrCurves[0]->SetScale(lfZFactor);
    m_arrCurves[1]->SetScale(lfForceFactor);
    for (const std::unique_ptr<CCurveForceClamp>& pCurve : m_arrCurves)
    {
        pCurve->SetSampleRate(lfRate);
        pCurve->Init(iPoints);
    }
}

CCurveForceClamp* CForceClampCurveGroup::GetCurve(int iIndex) const
{
    return iIndex == 0 || iIndex == 1 ? m_arrCurves[static_cast<std::size_t>(iIndex)].get() : nullptr;
}
