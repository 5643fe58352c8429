#include <algorithm>
#include <new>

#include "acquisition/Channel.h"
#include "acquisition/DADoc.h"
#include "acquisition/RampPlotDocument.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "data/Curve.h"
#include "data/ImageSpectroscopyImagingAcquired.h"
#include "foundation/FormattedString.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "platform/win/CriticalSection.h"
#include "platform/win/String.h"

namespace
{
// The pixel lies inside the data set.
bool HoldsPixel(const CImageSpectroscopyImagingAcquired* pData, int iColumn, int iLine)
{
    return iColumn >= 0 && iLine >= 0 && iColumn < pData->GetNumberOfColumns() &&
           iLine < pData->GetNumberOfRows();
}

// Line iCurveLine of the curve from the pixel's ramp in the data set, n points long: beyond the
// set's own ramp its last point repeats.
void FillRampLine(CCurve* pCurve, int iCurveLine, CImageSpectroscopyImagingAcquired* pData, int iColumn,
                  int iLine, int n, double lfFactor, double lfOffset)
{
    const int iRampPoints = pData->GetNumberOfPointsPerRamp();
    CRITICAL_SECTION* pLock = pData->GetLock();
    EnterCriticalSection(pLock);
    for (int i = 0; i < n; ++i)
    {
        const int iPoint = iRampPoints > 0 ? std::clamp(i, 0, iRampPoints - 1) : 0;
        const CMeasure ramp = pData->GetRampValue(iPoint);
        const double lfRaw = iRampPoints > 0 ? pData->GetRawValue(iColumn, iLine, iPoint, true) : 0.0;
        pCurve->SetPoint(iCurveLine, i, ramp.GetValue(""), lfRaw * lfFactor + lfOffset);
    }
    LeaveCriticalSection(pLock);
}
} // namespace

CRampPlotDocument* CDADoc::GetRampInSpectroscopyImagingDoc(int iDirection) const
{
    const CSpectroscopyImagingSettings* pSettings = m_pSpectroscopyImagingSettings.get();
    if (iDirection == 0 && !pSettings)
        return nullptr;
    const bool bForward = iDirection == 0 ? pSettings->IsShowForward() : iDirection != 2;
    return bForward ? m_pRampInSpectroscopyImagingDocFwd : m_pRampInSpectroscopyImagingDocBwd;
}

void CDADoc::SetRampInSpectroscopyImagingDoc(CRampPlotDocument* pDoc, int iDirection)
{
    const CSpectroscopyImagingSettings* pSettings = m_pSpectroscopyImagingSettings.get();
    if (iDirection == 0 && !pSettings)
        return;
    const bool bForward = iDirection == 0 ? pSettings->IsShowForward() : iDirection != 2;
    (bForward ? m_pRampInSpectroscopyImagingDocFwd : m_pRampInSpectroscopyImagingDocBwd) = pDoc;
}

void CDADoc::UpdateRampPlot(int iColumn, int iLine)
{
    CSpectroscopyImagingSettings* pSettings = m_pSpectroscopyImagingSettings.get();
    CRampPlotDocument* pDoc = GetRampInSpectroscopyImagingDoc(0);
    if (!pSettings || !pDoc)
        return;
    const int iSet = pSettings->GetCurrentChannelIndex();
    if (iSet >= m_tpImagingFwdWithFwdRamps.GetSize())
        return;
    const bool bForward = pSettings->IsShowForward();
    CImageSpectroscopyImagingAcquired* pA =
        (bForward ? m_tpImagingFwdWithFwdRamps : m_tpImagingBwdWithFwdRamps)[iSet];
    CImageSpectroscopyImagingAcquired* pB =
        (bForward ? m_tpImagingFwdWithBwdRamps : m_tpImagingBwdWithBwdRamps)[iSet];
    const bool bBothRamps = pSettings->IsForwardAndBackward();
    if (!pA || (bBothRamps && !pB))
        return;
    if (!HoldsPixel(pA, iColumn, iLine) || (bBothRamps && !HoldsPixel(pB, iColumn, iLine)))
        return;
    // The measured channel of the set and the ramped output channel.
    const CChannel* pInput = pSettings->GetInputChannel(iSet);
    const CChannel* pOutput = pSettings->GetOutputChannel();
    const CCurve* pOld = pDoc->GetRampCurve();
    if (!pInput || !pOutput || !pOld)
        return;
    CCurve* pCurve = pOld->Clone();
    if (!pCurve)
        return;
    const int nA = pA->GetNumberOfPointsPerRamp();
    const int nB = pB ? pB->GetNumberOfPointsPerRamp() : 0;
    const int n = std::max(nA, nB);
    pCurve->SetYAxisText(CFormattedString(pInput->GetName() + "[#y]", true));
    pCurve->SetYUnit(pInput->GetUnitName());
    pCurve->SetXAxisText(CFormattedString(pOutput->GetName() + "[#x]", true));
    pCurve->SetXUnit(pA->GetRampValue(0).GetUnit());
    if (!pCurve->SetSize(bBothRamps ? 2 : 1, n, true))
    {
        LogMessage("[CDADoc::UpdateRampPlot] Out of memory for a ramp of %d points", n);
        delete pCurve;
        return;
    }
    // A raw sample in the input channel's current unit.
    const double lfFactor = pInput->GetDACScale() * pInput->GetCurrentFactor();
    const double lfOffset = pInput->GetCurrentOffset();
    FillRampLine(pCurve, 0, pA, iColumn, iLine, n, lfFactor, lfOffset);
    if (bBothRamps)
        FillRampLine(pCurve, 1, pB, iColumn, iLine, n, lfFactor, lfOffset);
    pCurve->SetStateName(CCurve::STATE_NORMAL);
    pCurve->UpdateLimits(false);
    pDoc->ReplaceRampCurve(pCurve);
}
