#include <algorithm>
#include <cmath>

#include "acquisition/Channel.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/Comments.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/CurveDAArray.h"
#include "acquisition/CurveSettingsValues.h"
#include "acquisition/CurveWithIVsAcqSettings.h"
#include "acquisition/DADoc.h"
#include "acquisition/FZDAData.h"
#include "acquisition/FeedbackZScanner.h"
#include "acquisition/GCSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Topo.h"
#include "data/Curve.h"
#include "data/CurveAcquisitionHeader.h"
#include "data/CurveIV.h"
#include "data/CurveProcesses.h"
#include "dsp/Dsp.h"
#include "foundation/LeastSquaresFits.h"
#include "foundation/MessageBoxes.h"

namespace
{
// The slot of a view's channel: its data index, a virtual channel's index 72 to 76 as slot 25 to 29.
int ChannelSlot(const CChannel* pChannel)
{
    if (!pChannel)
        return -1;
    const int iIndex = pChannel->GetMainDataIndex();
    if (iIndex >= CURVE_DA_FIRST_VIRTUAL_INDEX && iIndex < CURVE_DA_FIRST_VIRTUAL_INDEX + 5)
        return iIndex - CURVE_DA_FIRST_VIRTUAL_INDEX + CURVE_DA_FIRST_VIRTUAL_SLOT;
    return iIndex;
}

// The ramp step before point i + 1 of a loop line of D points: up to lfStart, down to lfRange,
// back to 0, the turning points repeated.
double LoopStep(int i, int D, double lfStart, double lfRange)
{
    const int Q = std::max(2, D / 4);
    const int H = std::max(2, D / 2);
    int R = D - D / 2 - D / 4;
    R = R < 3 ? 1 : R - 1;
    if (i < Q - 1)
        return lfStart / (Q - 1);
    if (i == Q - 1 || i == Q + H - 1)
        return 0.0;
    if (i < Q + H - 1)
        return -(lfStart - lfRange) / (H - 1);
    return -lfRange / R;
}

// The time of one ramp in whole ms: the run's time less its pauses between curves, over both
// ramps of every curve; an IV curve of a point its share of the IV time.
int RampTime(const CCurveAcqSettings& s, bool bIVOfPoint)
{
    const int n = std::max(1, s.m_iNumberOfCurves);
    if (bIVOfPoint)
    {
        const CCurveWithIVsAcqSettings* pDistance = s.GetCurveWithIVs();
        const int iIVs = pDistance ? pDistance->GetNumberOfIVs() : 0;
        return iIVs > 0 ? pDistance->GetIVCurveTime() / iIVs : 0;
    }
    if (s.IsIV())
    {
        const double lfPause =
            (n - 1) * (s.m_bRecoverTimeEnable ? s.m_iRecoverTime + s.m_lfRecoverTimeFeedbackOff
                                              : s.m_lfRecoverTimeFeedbackOff);
        return static_cast<int>(s.m_iCurveTime - lfPause) / (2 * n);
    }
    if (s.IsZV())
        return s.m_iCurveTime / (2 * n);
    const int iPauses = s.m_bRecoverTimeEnable ? (n - 1) * s.m_iRecoverTime : 0;
    return (s.m_iCurveTime - iPauses) / (2 * n);
}

// A line of D points has D - 1 steps; a line of one point none.
double RampStep(double lfRange, int D, bool bFirstForward)
{
    const double lfStep = D > 1 ? lfRange / (D - 1) : 0.0;
    return bFirstForward ? lfStep : -lfStep;
}
// The channels and the volt-to-unit scales one view's curve line is drawn with, the same for both ramps.
struct ViewLineScales
{
    bool bCustomX;
    int iYSlot;
    int iXSlot;
    double lfXFactor;
    double lfXOffset;
    double lfYFactor;
    double lfYOffset;

    ViewLineScales(CFZDAData& data, int iView)
        : bCustomX(data.IsCustomXChannel(iView)), iYSlot(ChannelSlot(data.GetChannel(iView))),
          iXSlot(ChannelSlot(data.GetChannelX(iView))),
          lfXFactor(CDsp::GetVoltsPerDACUnit() * data.GetXFactor(iView)), lfXOffset(data.GetXOffset(iView)),
          lfYFactor(CDsp::GetVoltsPerDACUnit() * data.GetYFactor(iView)), lfYOffset(data.GetYOffset(iView))
    {
    }
};

} // namespace

float CCurveDAArray::RowValue(bool bForward, int iRow, int iSlot, int iPoint) const
{
    if (iRow >= 0)
        return bForward ? GetValue(iRow, iSlot, iPoint) : GetBackwardValue(iRow, iSlot, iPoint);
    double lfSum = 0.0;
    int iCount = 0;
    const int iCurves = m_pSettings ? std::min(m_pSettings->m_iNumberOfCurves, m_iCurves) : 0;
    for (int c = 0; c < iCurves; c++)
    {
        const int iPoints = bForward ? m_pSettings->GetForwardPoints(c) : m_pSettings->GetBackwardPoints(c);
        if (iPoints > iPoint)
        {
            lfSum += bForward ? GetValue(c, iSlot, iPoint) : GetBackwardValue(c, iSlot, iPoint);
            iCount++;
        }
    }
    return iCount ? static_cast<float>(lfSum / iCount) : 0.0f;
}

bool CCurveDAArray::CountView(int iView, double lfMinimum, double lfMaximum, int nClasses, int* pCounts)
{
    CFZDAData* pData = GetCurveDAData();
    if (!pData || !m_pSettings || !pCounts || nClasses < 1 || !(lfMinimum < lfMaximum))
        return false;
    const ViewLineScales s(*pData, iView);
    const int iCurves = std::min(m_pSettings->m_iNumberOfCurves, m_iCurves);
    const int iDirections = m_pSettings->IsForwardAndBackward() ? 2 : 1;
    for (int d = 0; d < iDirections; d++)
    {
        if (!IsHistogramDirection(d))
            continue;
        const bool bForward = d == 0;
        for (int c = 0; c < iCurves; c++)
        {
            if (!IsUsedForHistogram(c))
                continue;
            const int iPoints =
                bForward ? m_pSettings->GetForwardPoints(c) : m_pSettings->GetBackwardPoints(c);
            for (int i = 0; i < iPoints; i++)
            {
                const double v = RowValue(bForward, c, s.iYSlot, i) * s.lfYFactor + s.lfYOffset;
                if (v < lfMinimum || v > lfMaximum)
                    continue;
                const int k =
                    static_cast<int>(std::floor((v - lfMinimum) / (lfMaximum - lfMinimum) * nClasses));
                pCounts[std::min(k, nClasses - 1)]++;
            }
        }
    }
    return true;
}

double CCurveDAArray::BuildForwardCurve(int iView, int iRow, CCurve* pCurve, double lfStart, double lfRange,
                                        int iLine, bool bLoop)
{
    CFZDAData* pData = GetCurveDAData();
    if (!pData || !pCurve || !m_pSettings)
        return lfStart;
    const int D = iRow >= 0 ? m_pSettings->GetForwardPoints(iRow) : m_pSettings->GetMaxForwardPoints();
    if (D <= 0)
        return lfStart;
    if (pCurve->GetNumberOfPoints(-1) != D)
        pCurve->SetSize(pCurve->GetNumberOfLines(), D, true);
    const ViewLineScales s(*pData, iView);
    const bool bFirstForward = m_pSettings->m_bFirstForward;
    const double lfStep = RampStep(lfRange, D, bFirstForward);
    const CDADoc* pDoc = GetDADoc();
    const CFeedbackZScanner* pZ = pDoc ? pDoc->GetFeedbackZScanner() : nullptr;
    const bool bCalibrate = (IsFZ() || IsIZ()) && pZ && pZ->IsOn();
    std::vector<double> arrRamp, arrMeasured;
    if (bCalibrate)
    {
        arrRamp.reserve(static_cast<size_t>(D));
        arrMeasured.reserve(static_cast<size_t>(D));
    }
    std::vector<float> arrX(static_cast<size_t>(D)), arrY(static_cast<size_t>(D));
    const float* pXRow = s.bCustomX ? RowData(true, iRow, s.iXSlot) : nullptr;
    const float* pYRow = RowData(true, iRow, s.iYSlot);
    double x = bLoop ? 0.0 : lfStart;
    double lfLastStep = lfStep;
    for (int i = 0; i < D; i++)
    {
        const double lfX =
            s.bCustomX ? RowValueFrom(pXRow, true, iRow, s.iXSlot, i) * s.lfXFactor + s.lfXOffset : x;
        arrX[static_cast<size_t>(i)] = static_cast<float>(lfX);
        arrY[static_cast<size_t>(i)] = RowValueFrom(pYRow, true, iRow, s.iYSlot, i);
        if (bCalibrate)
        {
            arrRamp.push_back(x);
            arrMeasured.push_back(lfX);
        }
        lfLastStep = bLoop ? LoopStep(i, D, lfStart, lfRange) : lfStep;
        x += lfLastStep;
    }
    pData->SetCurveLine(pCurve, iView, iLine, D, arrX.data(), arrY.data(), s.lfYFactor, s.lfYOffset);
    if (bCalibrate)
        WriteCalibratedValues(pCurve, iView, iLine, arrRamp, arrMeasured, pData->GetXUnit(iView) == "nm");
    if (!bFirstForward && lfLastStep == 0.0 && pCurve->GetNumberOfLines() > 0)
    {
        for (int i = 0; i < D; i++)
            arrX[static_cast<size_t>(i)] = static_cast<float>(pCurve->GetX(0, i) - x);
        pData->SetCurveLine(pCurve, iView, 0, D, arrX.data(), nullptr, 1.0, 0.0);
    }
    return x;
}

double CCurveDAArray::BuildBackwardCurve(int iView, int iRow, CCurve* pCurve, double lfStart, double lfRange,
                                         int iLine)
{
    CFZDAData* pData = GetCurveDAData();
    if (!pData || !pCurve || !m_pSettings)
        return lfStart;
    const int D = iRow >= 0 ? m_pSettings->GetBackwardPoints(iRow) : m_pSettings->GetMaxBackwardPoints();
    if (D <= 0)
        return lfStart;
    if (pCurve->GetNumberOfPoints(-1) != D)
        pCurve->SetSize(pCurve->GetNumberOfLines(), D, true);
    const ViewLineScales s(*pData, iView);
    const double lfStep = RampStep(lfRange, D, m_pSettings->m_bFirstForward);
    // The first backward sample stands where the forward line ended: the last point of the line.
    std::vector<float> arrX(static_cast<size_t>(D)), arrY(static_cast<size_t>(D));
    const float* pXRow = s.bCustomX ? RowData(false, iRow, s.iXSlot) : nullptr;
    const float* pYRow = RowData(false, iRow, s.iYSlot);
    double x = lfStart;
    for (int j = 0; j < D; j++)
    {
        const size_t i = static_cast<size_t>(D - 1 - j);
        arrX[i] = static_cast<float>(
            s.bCustomX ? RowValueFrom(pXRow, false, iRow, s.iXSlot, j) * s.lfXFactor + s.lfXOffset : x);
        arrY[i] = RowValueFrom(pYRow, false, iRow, s.iYSlot, j);
        x -= lfStep;
    }
    pData->SetCurveLine(pCurve, iView, iLine, D, arrX.data(), arrY.data(), s.lfYFactor, s.lfYOffset);
    return x;
}

void CCurveDAArray::WriteCalibratedValues(CCurve* pCurve, int iView, int iLine,
                                          const std::vector<double>& arrRamp,
                                          const std::vector<double>& arrMeasured, bool bSubtractOffset)
{
    CFZDAData* pData = GetCurveDAData();
    double c[3] = {0.0, 0.0, 0.0};
    const int n = static_cast<int>(std::min(arrRamp.size(), arrMeasured.size()));
    if (!pData || n < 3 || FitParabola(arrRamp.data(), arrMeasured.data(), n, c) != 0)
        return;
    std::vector<float> arrX(static_cast<size_t>(n));
    for (int i = 0; i < n; i++)
    {
        const double x = arrRamp[static_cast<size_t>(i)];
        arrX[static_cast<size_t>(i)] =
            static_cast<float>(c[0] + c[1] * x + c[2] * x * x - (bSubtractOffset ? c[0] : 0.0));
    }
    pData->SetCurveLine(pCurve, iView, iLine, n, arrX.data(), nullptr, 1.0, 0.0);
}

CString CCurveDAArray::XUnit(int iView) const
{
    const CFZDAData* pData = GetCurveDAData();
    if (pData && pData->IsCustomXChannel(iView))
        return pData->GetXUnit(iView);
    if (IsFZ() || IsIZ())
        return "nm";
    if (IsIV() || IsZV())
        return "V";
    if (m_pSettings && m_pSettings->IsTimeMode())
        return "ms";
    const CChannel* pOutput = m_pSettings ? m_pSettings->GetOutputChannel() : nullptr;
    return pOutput ? pOutput->GetUnitName() : CString();
}

void CCurveDAArray::BuildCurve(int iView, int iCurve, CCurve* pCurve, int iLine, bool bHeader)
{
    CFZDAData* pData = GetCurveDAData();
    CCurveAcqSettings* pS = m_pSettings;
    if (!pData || !pCurve || !pS)
        return;
    const bool bBoth = pS->IsForwardAndBackward();
    // The rows and first lines to build: one curve into iLine on, or each curve into its own pair.
    std::vector<std::pair<int, int>> rows;
    if (iCurve == -2)
        for (int k = 0; k < pS->m_iNumberOfCurves; k++)
            rows.emplace_back(k, bBoth || IsFZ() || IsIZ() ? 2 * k : k);
    else
        rows.emplace_back(iCurve, iLine);
    const int iPointsPerCurve = std::max(1, pS->m_iNumberOfPoints);
    for (const auto& [iRow, iFirstLine] : rows)
    {
        const int D = iRow >= 0 ? pS->GetForwardPoints(iRow) : pS->GetMaxForwardPoints();
        if (IsFZ() || IsIZ())
        {
            const double x0 = IsFZ() ? -pS->m_lfInitialZMotion : 0.0;
            const double lfRange = pS->m_lfInitialValue * D / iPointsPerCurve;
            if (pS->m_bFirstForward)
            {
                const double f = BuildForwardCurve(iView, iRow, pCurve, x0, lfRange, iFirstLine, false);
                if (bBoth)
                    BuildBackwardCurve(iView, iRow, pCurve, f,
                                       pS->m_lfFinalValue - std::fabs(pS->m_lfInitialValue - (f - x0)),
                                       iFirstLine + 1);
            }
            else
            {
                const double f = BuildForwardCurve(iView, iRow, pCurve, -x0, lfRange, iFirstLine, false);
                if (bBoth)
                    BuildBackwardCurve(iView, iRow, pCurve, f,
                                       pS->m_lfFinalValue - std::fabs(f + x0 + pS->m_lfInitialValue),
                                       iFirstLine + 1);
            }
            continue;
        }
        const auto* pGC = dynamic_cast<const CGCSettings*>(pS);
        if (pGC && pGC->IsTimeMode())
        {
            BuildForwardCurve(iView, iRow, pCurve, 0.0, pGC->GetCurveTime(), iFirstLine, false);
            continue;
        }
        if (pGC && (pGC->IsInFieldLoopsMode() || pGC->IsRemanentLoopsMode()))
        {
            const bool bInField = pGC->IsInFieldLoopsMode();
            BuildForwardCurve(
                iView, iRow, pCurve, bInField ? pGC->GetInFieldMaxDCBias() : pGC->GetRemanentMaxDCBias(),
                bInField ? pGC->GetInFieldMinDCBias() : pGC->GetRemanentMinDCBias(), iFirstLine, true);
            continue;
        }
        const double B = IsGC() ? 1.0 : 1000.0;
        const double lfStartBias = pS->GetStartBias();
        const double lfEndBias = pGC && pGC->IsDVCurvesMode() ? pGC->GetDVMaxAmplitude() : pS->GetEndBias();
        const double r = (lfEndBias - lfStartBias) / B * D / iPointsPerCurve;
        if (lfEndBias > lfStartBias)
        {
            const double f = BuildForwardCurve(iView, iRow, pCurve, lfStartBias / B, r, iFirstLine, false);
            if (bBoth)
                BuildBackwardCurve(iView, iRow, pCurve, f, r, iFirstLine + 1);
        }
        else if (bBoth)
        {
            const double b = BuildBackwardCurve(iView, iRow, pCurve, lfEndBias / B, r, iFirstLine + 1);
            BuildForwardCurve(iView, iRow, pCurve, b, r, iFirstLine, false);
        }
        else
            BuildForwardCurve(iView, iRow, pCurve, lfStartBias / B, r, iFirstLine, false);
    }
    pCurve->SetXUnit(XUnit(iView));
    pCurve->SetYUnit(pData->GetUnit(iView));
    if (bHeader)
        FillCurveHeader(pCurve, iCurve + 1, pData->GetChannel(iView));
}

int CCurveDAArray::BuildAllViews(int iCurve, int iLine)
{
    CFZDAData* pData = GetCurveDAData();
    if (!pData)
        return 0;
    for (int v = 0; v < pData->GetNumberOfViews(false); v++)
        BuildCurve(v, iCurve, pData->GetCurveToBuild(v), iLine);
    return 0;
}

float CCurveDAArray::IVRowValue(bool bForward, int iRow, int iIV, int iPoint) const
{
    auto value = [&](int r, int v)
    { return bForward ? GetIVValue(r, v, iPoint) : GetIVBackwardValue(r, v, iPoint); };
    const int iFirstRow = iRow >= 0 ? iRow : 0;
    const int iEndRow = iRow >= 0 ? iRow + 1 : m_iIVRows;
    const int iFirstIV = iIV >= 0 ? iIV : 0;
    const int iEndIV = iIV >= 0 ? iIV + 1 : m_iIVPerPoint;
    double lfSum = 0.0;
    int iCount = 0;
    for (int r = iFirstRow; r < iEndRow; r++)
        for (int v = iFirstIV; v < iEndIV; v++, iCount++)
            lfSum += value(r, v);
    return iCount ? static_cast<float>(lfSum / iCount) : 0.0f;
}

void CCurveDAArray::BuildIVCurve(int iRow, int iIV, CCurveIV* pCurve, bool bDerivate)
{
    CFZDAData* pData = GetCurveDAData();
    CCurveWithIVsAcqSettings* pS = m_pSettings ? m_pSettings->GetCurveWithIVs() : nullptr;
    if (!pData || !pCurve || !pS || m_iIVPoints <= 0)
        return;
    if (pCurve->IsDerivateState())
    {
        pCurve->SetStateName(CCurve::STATE_NORMAL);
        pCurve->SetXUnit("V");
        pCurve->SetYUnit("nA");
    }
    const int M = m_iIVPoints;
    if (pCurve->GetNumberOfPoints(-1) != M || pCurve->GetNumberOfLines() < 2)
        pCurve->SetSize(2, M, true);
    const double lfStart = pS->GetStartBias() / 1000.0;
    const double lfStep = M > 1 ? (pS->GetEndBias() - pS->GetStartBias()) / 1000.0 / (M - 1) : 0.0;
    const bool bSingle = iRow >= 0 && iIV >= 0;
    const int iEntry = bSingle ? pS->GetIVPoints(iRow, iIV) : -1;
    const int L = iEntry >= 0 ? iEntry - 1 : M;
    const double lfFactor = CDsp::GetVoltsPerDACUnit() * pS->GetCurrentSensitivity();
    float fLastForward = 0.0f, fLastBackward = 0.0f;
    for (int j = 0; j < M; j++)
    {
        if (!bSingle || j < L)
        {
            fLastForward = IVRowValue(true, iRow, iIV, j);
            fLastBackward = IVRowValue(false, iRow, iIV, M - 1 - j);
        }
        const float fX = static_cast<float>(lfStart + j * lfStep);
        pData->SetIVCurveX(pCurve, 0, j, fX);
        pData->SetIVCurveX(pCurve, 1, j, fX);
        pData->SetIVCurveY(pCurve, 0, j, fLastForward, lfFactor);
        pData->SetIVCurveY(pCurve, 1, j, fLastBackward, lfFactor);
    }
    pCurve->SetYUnit(pS->GetCurrentUnits());
    if (bDerivate)
    {
        _sCurveProcessArgs_t args;
        args.strName = "Derivate";
        if (!CCurve::ApplyProcess(args, pCurve))
        {
            ShowMessageBox("Curve too small to derivate", MB_OK);
            return;
        }
    }
    FillCurveHeader(pCurve, iIV + 1, pS->GetIVChannel());
}

void CCurveDAArray::BuildSelectedIVCurve(int iRow, int iIV, bool bDerivate)
{
    if (CFZDAData* pData = GetCurveDAData())
        BuildIVCurve(iRow, iIV, pData->GetIVCurve(), bDerivate);
}

void CCurveDAArray::FillCurveHeader(CCurve* pCurve, int iCurveNumber, CChannel* pChannel)
{
    const CCurveAcqSettings* pS = m_pSettings;
    if (!pCurve || !pS)
        return;
    const CCurveWithIVsAcqSettings* pDistance = pS->GetCurveWithIVs();
    const bool bIVOfPoint = pDistance && pCurve->IsCurveIV();
    CurveAcquisitionHeader_t args;
    args.iNumberOfCurves = pS->m_iNumberOfCurves;
    args.iSamplesPerPoint = pS->m_iNumberOfSamples;
    if (bIVOfPoint)
    {
        args.iNumberOfCurves = pDistance->GetNumberOfIVs();
        args.iSamplesPerPoint = pDistance->GetNumberOfIVSamples();
    }
    args.lfForwardTime = args.lfBackwardTime = RampTime(*pS, bIVOfPoint);
    args.bFirstForward = pS->m_bFirstForward;
    args.iCurveIndex = iCurveNumber;
    args.bFeedbackBetweenCurves = pS->m_bRecoverTimeEnable;
    args.iRecoverTime = pS->m_iRecoverTime;
    args.bLimitOn = pS->m_bLimitEnable;
    args.lfLimitValue = pS->m_lfLimitValue;
    if (const CChannel* pLimit = pS->GetLimitChannel())
    {
        args.strLimitUnit = pLimit->GetUnitName();
        args.strLimitChannel = pLimit->GetName();
    }
    args.bDoIV = pDistance && pDistance->IsIVEnabled();
    args.lfBias = GetPresentBias();
    if (const CTopo* pTopo = GetTopo())
        args.setPoint = pTopo->GetSetPointMeasure();
    if (iCurveNumber >= 1 && iCurveNumber <= pS->m_iNumberOfCurvesToAcquire &&
        iCurveNumber <= static_cast<int>(pS->m_pInitialStates.size()))
    {
        const CCurveAcquisitionInitialState& state =
            pS->m_pInitialStates[static_cast<size_t>(iCurveNumber - 1)];
        args.bHasAcquisitionPoint = true;
        args.acquisitionPoint = state.m_position;
        args.lfInitialZ = state.m_lfZ;
        args.lfInitialBias = state.m_lfBias;
    }
    if (pChannel)
    {
        args.bChannelInverted = IsReverseChannel(pChannel);
        args.iUnitIndex = pChannel->GetUnitIndex();
        for (int u = 0; u < pChannel->GetUnitCount(); u++)
            args.arrUnits.push_back(
                {pChannel->GetUnitName(u), pChannel->GetFactor(u), pChannel->GetOffset(u)});
    }
    if (const CPiezoSettings* pPiezo = GetActivePiezoSettings())
        args.strZScannerMode = pPiezo->GetAuxZScannerModeText();
    if (CDADoc* pDoc = GetDADoc())
    {
        args.fnAddDocumentParameters = [pDoc](CImageHeader& header)
        { pDoc->FillScannerHeaderSections(header); };
        if (const CComments* pComments = pDoc->GetComments())
            args.strComments = pComments->GetText();
    }
    if (m_optSaveComments)
        args.strComments = *m_optSaveComments;
    pCurve->WriteAcquisitionHeader(args);
}
