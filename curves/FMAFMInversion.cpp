#include "curves/FMAFMInversion.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "curves/CurveDrawingSettings.h"
#include "curves/CurveScaleSettings.h"
#include "curves/SampledCalculus.h"
#include "data/ButtonPreview.h"
#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "foundation/FormattedString.h"
#include "foundation/MathConstants.h"
#include "foundation/UnitTexts.h"
#include "foundation/Units.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/Wnd.h"
#include "platform/win/LogSink.h"

namespace
{
// Close to pi over the elementary charge: dissipation in eV per cycle.
constexpr double DISSIPATION_FACTOR = 1.9603538703918457e19;
constexpr double ANGSTROM_IN_METRES = 1e-10;
// Long enough for any paint of a preview to end.
constexpr DWORD PREVIEW_LOCK_TIMEOUT_MS = 10000;
constexpr const char* UNIT_GAMMA = "fN\xB7m^(1/2)";

struct OutputSlot_t
{
    const char* pszUnit;
    // Null for the normalised frequency shift, whose text is composed from its unit.
    const char* pszAxisText;
    const char* pszProcessName;
    bool bNeedsAmplitude;
    bool bNeedsExcitation;
    bool bCurvesOnly;
};

const OutputSlot_t OUTPUT_SLOT_TABLE[CFMAFMInversion::OUTPUT_SLOTS] = {
    {"Hz", "FrequencyShift [#y]", "Frequency Shift", false, false, false},
    {UNIT_TEXT_ANGSTROM, "Amplitude [#y]", "Amplitude", true, false, false},
    {"eV/cycle", "Dissipation [#y]", "Dissipation Energy", true, true, false},
    {"nN", "Force [#y]", "Interact Force", false, false, false},
    {UNIT_GAMMA, nullptr, "Normalized Frequency Shift", true, false, false},
    {"nN", "Force vs Effective distance [#y]", "Force vs Effective distance", true, false, true},
};

// The values of a slot in one direction.
const std::vector<double>& SlotValues(const FMAFMInversionData_t& data, int iSlot, bool bBackward)
{
    switch (iSlot)
    {
    case CFMAFMInversion::SLOT_FREQUENCY_SHIFT:
        return bBackward ? data.deltaFBackward : data.deltaFForward;
    case CFMAFMInversion::SLOT_AMPLITUDE:
        return bBackward ? data.aBackward : data.aForward;
    case CFMAFMInversion::SLOT_DISSIPATION:
        return bBackward ? data.dissipationBackward : data.dissipationForward;
    case CFMAFMInversion::SLOT_NORMALIZED_FREQUENCY_SHIFT:
        return bBackward ? data.gammaBackward : data.gammaForward;
    default:
        return bBackward ? data.forceBackward : data.forceForward;
    }
}

// The X values of a curve output in one direction.
const std::vector<double>& SlotX(const FMAFMInversionData_t& data, int iSlot, bool bBackward)
{
    if (iSlot == CFMAFMInversion::SLOT_NORMALIZED_FREQUENCY_SHIFT)
        return data.u;
    if (iSlot == CFMAFMInversion::SLOT_FORCE_VS_EFFECTIVE_DISTANCE)
        return bBackward ? data.effectiveDistanceBackward : data.effectiveDistanceForward;
    return data.z;
}

// "Gamma [" + the unit without its carets + "]", the bracketed power as superscript.
CFormattedString GammaAxisText()
{
    CString unit = UNIT_GAMMA;
    unit.Replace("^", "");
    CFormattedString text(CString("Gamma [") + unit + "]", true);
    const CString plain = text.GetPlainText();
    const int open = plain.Find('(');
    const int close = plain.Find(')');
    if (open >= 0 && close > open)
        text =
            CFormattedString(text.ApplyFormat(open, close + 1, CFormattedString::FORMAT_SUPERSCRIPT), false);
    return text;
}

// The factor from the unit to volts; 1 when there is none.
double FactorToVolts(const CString& unit)
{
    return ConvertUnitFactorOrOne(unit, "V");
}

bool AllFinite(const std::vector<double>& values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

void Resize(std::vector<double>& values, bool bUsed, int iCount)
{
    if (bUsed)
        values.assign(iCount, 0.0);
    else
        values.clear();
}
} // namespace

CGraph* CFMAFMInversion::CopyGraph(const CGraph* pGraph)
{
    const auto* pMap = dynamic_cast<const CImageSpectroscopyImaging*>(pGraph);
    if (!pMap)
        return CGraph::CreateCopy(pGraph);
    auto* pCopy = new (std::nothrow) CImageSpectroscopyImaging(pMap);
    if (!pCopy)
        LogMessage("[CFMAFMInversion::CopyGraph] Out of memory copying \"%s\"",
                   pGraph->GetTitle().GetString());
    return pCopy;
}

CFMAFMInversion::CFMAFMInversion(const CGraph* pInput, bool bMultipleMode) : m_bMultipleMode(bMultipleMode)
{
    InitializeCriticalSection(&m_csOutputs);
    m_pInput.reset(CopyGraph(pInput));
    if (m_pInput && m_pInput->IsCurve())
        PrepareCurveDisplay(static_cast<CCurve*>(m_pInput.get()));
    if (!m_pInput || !m_pInput->IsCurve())
        m_bOutputs[SLOT_FORCE_VS_EFFECTIVE_DISTANCE] = false;
}

CFMAFMInversion::~CFMAFMInversion()
{
    StopInversion();
    DeleteCriticalSection(&m_csOutputs);
}

void CFMAFMInversion::SetAmplitudeInput(const CGraph* pGraph)
{
    m_pAmplitudeInput.reset(CopyGraph(pGraph));
    if (m_pAmplitudeInput && m_pAmplitudeInput->IsCurve())
        PrepareCurveDisplay(static_cast<CCurve*>(m_pAmplitudeInput.get()));
    m_bDirty = true;
}

void CFMAFMInversion::SetExcitationInput(const CGraph* pGraph)
{
    m_pExcitationInput.reset(CopyGraph(pGraph));
    if (m_pExcitationInput && m_pExcitationInput->IsCurve())
        PrepareCurveDisplay(static_cast<CCurve*>(m_pExcitationInput.get()));
    m_bDirty = true;
}

CGraph* CFMAFMInversion::GetOutput(int iSlot)
{
    if (iSlot < 0 || iSlot >= OUTPUT_SLOTS)
        return nullptr;
    EnterCriticalSection(&m_csOutputs);
    CGraph* pOutput = m_pOutputs[iSlot].get();
    LeaveCriticalSection(&m_csOutputs);
    return pOutput;
}

bool CFMAFMInversion::HasOutputFor(int iSlot, bool bCurveInput) const
{
    const OutputSlot_t& slot = OUTPUT_SLOT_TABLE[iSlot];
    return m_bOutputs[iSlot] && (!slot.bNeedsAmplitude || m_pAmplitudeInput) &&
           (!slot.bNeedsExcitation || m_pExcitationInput) && (!slot.bCurvesOnly || bCurveInput);
}

bool CFMAFMInversion::HasOutput(int iSlot) const
{
    return iSlot >= 0 && iSlot < OUTPUT_SLOTS && HasOutputFor(iSlot, m_pInput && m_pInput->IsCurve());
}

void CFMAFMInversion::FillParameters(FMAFMInversionData_t* pData, int iCount) const
{
    pData->bBothDirections = m_pInput && m_pInput->IsCurve() &&
                             static_cast<const CCurve*>(m_pInput.get())->GetNumberOfLines() == 2;
    pData->bHasAmplitude = m_pAmplitudeInput != nullptr;
    pData->bHasExcitation = m_pExcitationInput != nullptr;
    pData->iCount = iCount;
    pData->lfZCalibration = m_lfZPiezoCalibration;
    pData->lfFMSensitivity = m_lfFMSensitivity;
    pData->lfResonantFrequency = m_lfResonantFrequency;
    pData->lfSpringConstant = m_lfSpringConstant;
    pData->lfFreeAmplitude = m_lfFreeAmplitude;
    if (pData->bHasAmplitude)
        pData->lfAmplitudeCalibration = m_lfAmplitudeCalibration;
    pData->lfQ = m_lfQValue;
    pData->lfFreeExcitation = m_lfFreeExcitation;
}

BOOL CFMAFMInversion::AllocateArrays(FMAFMInversionData_t* pData)
{
    const int n = std::max(pData->iCount, 0);
    const bool bBack = pData->bBothDirections;
    const bool bAmp = pData->bHasAmplitude;
    const bool bExc = pData->bHasExcitation;
    try
    {
        Resize(pData->freqShiftX, true, n);
        Resize(pData->freqShiftForward, true, n);
        Resize(pData->freqShiftBackward, bBack, n);
        Resize(pData->amplitudeX, bAmp, n);
        Resize(pData->amplitudeForward, bAmp, n);
        Resize(pData->amplitudeBackward, bAmp && bBack, n);
        Resize(pData->excitationX, bExc, n);
        Resize(pData->excitationForward, bExc, n);
        Resize(pData->excitationBackward, bExc && bBack, n);
        Resize(pData->z, true, n);
        Resize(pData->u, true, n);
        Resize(pData->deltaFForward, true, n);
        Resize(pData->deltaFBackward, bBack, n);
        Resize(pData->aForward, bAmp, n);
        Resize(pData->aBackward, bAmp && bBack, n);
        Resize(pData->scaledExcitationForward, bExc, n);
        Resize(pData->scaledExcitationBackward, bExc && bBack, n);
        Resize(pData->dissipationForward, bAmp && bExc, n);
        Resize(pData->dissipationBackward, bAmp && bExc && bBack, n);
        Resize(pData->forceForward, true, n);
        Resize(pData->forceBackward, bBack, n);
        Resize(pData->gammaForward, bAmp, n);
        Resize(pData->gammaBackward, bAmp && bBack, n);
        Resize(pData->effectiveDistanceForward, bAmp, n);
        Resize(pData->effectiveDistanceBackward, bAmp && bBack, n);
        Resize(pData->omega, true, n);
        Resize(pData->omegaDerivative, true, n);
        Resize(pData->endTerm, true, n);
        Resize(pData->integrand, true, n);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CFMAFMInversion::AllocateArrays] No memory for ramps of %d points", n);
        FreeArrays(pData);
        return FALSE;
    }
    return TRUE;
}

void CFMAFMInversion::FreeArrays(FMAFMInversionData_t* pData)
{
    const int iCount = pData->iCount;
    pData->iCount = 0;
    AllocateArrays(pData);
    pData->iCount = iCount;
}

BOOL CFMAFMInversion::ReadCurveLines(double* pX, double* pY, double* pYBack, bool bBoth, int iCount,
                                     const CCurve* pCurve)
{
    if (!pCurve || pCurve->GetNumberOfLines() < (bBoth ? 2 : 1) || pCurve->GetNumberOfPoints(0) < iCount ||
        (bBoth && pCurve->GetNumberOfPoints(1) < iCount))
    {
        LogMessage("[CFMAFMInversion::ReadCurveLines] The curve has not %d points on %d lines", iCount,
                   bBoth ? 2 : 1);
        return FALSE;
    }
    for (int i = 0; i < iCount; i++)
    {
        pX[i] = pCurve->GetX(0, i);
        pY[i] = pCurve->GetY(0, i);
        if (bBoth)
            pYBack[i] = pCurve->GetY(1, i);
    }
    return TRUE;
}

BOOL CFMAFMInversion::ReadImageColumn(double* pX, double* pY, int column, CImageSTM* pImage, int iCount,
                                      double lfXFactor, double lfYFactor)
{
    if (!pImage || column < 0 || column >= pImage->GetColumns() || iCount > pImage->GetRows())
    {
        LogMessage("[CFMAFMInversion::ReadImageColumn] Column %d of %d rows is outside the image", column,
                   iCount);
        return FALSE;
    }
    for (int i = 0; i < iCount; i++)
    {
        pX[i] = pImage->GetYPosition(i, false).GetValue("") * lfXFactor;
        pY[i] = pImage->m_mxData[i][column] * lfYFactor;
    }
    return TRUE;
}

BOOL CFMAFMInversion::ReadSpectroscopyPixel(double* pX, double* pY, int row, int column,
                                            const CImageSpectroscopyImaging* pMap, int iCount,
                                            double lfXFactor, double lfYFactor, const double* pRamp)
{
    if (!pMap || row < 0 || row >= pMap->GetNumberOfRows() || column < 0 ||
        column >= pMap->GetNumberOfColumns() || iCount > pMap->GetNumberOfPointsPerRamp())
    {
        LogMessage("[CFMAFMInversion::ReadSpectroscopyPixel] Pixel (%d, %d) of %d points is outside the map",
                   column, row, iCount);
        return FALSE;
    }
    for (int k = 0; k < iCount; k++)
    {
        pX[k] = lfXFactor * pRamp[k];
        pY[k] = lfYFactor * pMap->GetDataValue(column, row, k, true);
    }
    return TRUE;
}

void CFMAFMInversion::CalibrateInputs(FMAFMInversionData_t* pData)
{
    const int n = pData->iCount;
    const double f0 = pData->lfResonantFrequency;
    const double k = pData->lfSpringConstant;
    const double a0 = pData->lfFreeAmplitude;
    const double q = pData->lfQ;
    for (int i = 0; i < n; i++)
        pData->z[i] = pData->lfZCalibration * pData->freqShiftX[i];
    for (int i = 0; i < n; i++)
        pData->u[i] = std::fabs(pData->z[i] - pData->z[n - 1]);
    for (int direction = 0; direction < (pData->bBothDirections ? 2 : 1); direction++)
    {
        const bool bBack = direction == 1;
        const std::vector<double>& rawShift = bBack ? pData->freqShiftBackward : pData->freqShiftForward;
        std::vector<double>& deltaF = bBack ? pData->deltaFBackward : pData->deltaFForward;
        for (int i = 0; i < n; i++)
            deltaF[i] = pData->lfFMSensitivity * rawShift[i];
        if (pData->bHasAmplitude)
        {
            const std::vector<double>& rawAmplitude =
                bBack ? pData->amplitudeBackward : pData->amplitudeForward;
            std::vector<double>& a = bBack ? pData->aBackward : pData->aForward;
            std::vector<double>& effective =
                bBack ? pData->effectiveDistanceBackward : pData->effectiveDistanceForward;
            std::vector<double>& gamma = bBack ? pData->gammaBackward : pData->gammaForward;
            for (int i = 0; i < n; i++)
            {
                a[i] = pData->lfAmplitudeCalibration * rawAmplitude[i];
                effective[i] = a0 - a[i] + pData->z[i];
                gamma[i] = std::pow(std::fabs(a[i]), 1.5) * k * deltaF[i] / f0;
            }
        }
        if (pData->bHasExcitation)
        {
            const std::vector<double>& rawExcitation =
                bBack ? pData->excitationBackward : pData->excitationForward;
            std::vector<double>& scaled =
                bBack ? pData->scaledExcitationBackward : pData->scaledExcitationForward;
            for (int i = 0; i < n; i++)
                scaled[i] =
                    rawExcitation[i] * pData->lfExcitationToVolts * (a0 / q) / pData->lfFreeExcitation;
        }
        if (pData->bHasAmplitude && pData->bHasExcitation)
        {
            const std::vector<double>& a = bBack ? pData->aBackward : pData->aForward;
            const std::vector<double>& scaled =
                bBack ? pData->scaledExcitationBackward : pData->scaledExcitationForward;
            std::vector<double>& dissipation = bBack ? pData->dissipationBackward : pData->dissipationForward;
            for (int i = 0; i < n; i++)
            {
                const double lfA = a[i] * ANGSTROM_IN_METRES;
                dissipation[i] = (scaled[i] * ANGSTROM_IN_METRES - lfA * (f0 + deltaF[i]) / (f0 * q)) *
                                 (k * DISSIPATION_FACTOR * lfA);
            }
        }
    }
}

void CFMAFMInversion::ComputeForce(FMAFMInversionData_t* pData, const double* pDeltaF, double* pForce)
{
    const int n = pData->iCount;
    const double f0 = pData->lfResonantFrequency;
    const double a0 = pData->lfFreeAmplitude;
    const double* u = pData->u.data();
    double* omega = pData->omega.data();
    double* omegaDerivative = pData->omegaDerivative.data();
    double* endTerm = pData->endTerm.data();
    double* g = pData->integrand.data();
    for (int i = 0; i < n; i++)
        omega[i] = pDeltaF[i] / f0;
    FiniteDifferenceDerivative(u, omega, omegaDerivative, n);

    const double p = static_cast<float>(std::sqrt(PI_SINGLE));
    const double q = std::sqrt(2.0);
    const double lfRootA0 = std::pow(a0, 0.5);
    const double lfA0Power = std::pow(a0, 1.5);
    const double lfStep = std::fabs(u[1] - u[0]);
    const double lfRootStep = std::pow(lfStep, 0.5);
    const double lfForceFactor = 2.0 * pData->lfSpringConstant / 10.0;
    for (int i = 0; i < n; i++)
        endTerm[i] =
            (omega[i] * lfRootA0 * 0.125 / p - omegaDerivative[i] * lfA0Power / q) * 2.0 * lfRootStep +
            omega[i] * lfStep;
    pForce[0] = lfForceFactor * endTerm[0];
    for (int i = 1; i < n; i++)
    {
        for (int j = 0; j < i; j++)
        {
            const double e = std::fabs(u[j] - u[i]);
            g[j] = (1.0 + lfRootA0 * 0.125 / std::sqrt(e * PI_SINGLE)) * omega[j] -
                   lfA0Power / std::sqrt(2.0 * e) * omegaDerivative[j];
        }
        double lfIntegral = 0.0;
        SimpsonIntegral(lfStep, g, &lfIntegral, i);
        pForce[i] = lfForceFactor * (lfIntegral + endTerm[i]);
    }
}

BOOL CFMAFMInversion::Compute(FMAFMInversionData_t* pData)
{
    const int n = pData->iCount;
    if (n < 3 || !(pData->lfResonantFrequency > 0.0))
    {
        LogMessage("[CFMAFMInversion::Compute] Refused: %d points, f0 = %g", n, pData->lfResonantFrequency);
        pData->pszRefusal = n < 3 ? REFUSAL_POINTS : REFUSAL_FREQUENCY;
        return FALSE;
    }
    if (pData->bHasExcitation && (pData->lfQ == 0.0 || pData->lfFreeExcitation == 0.0))
    {
        LogMessage("[CFMAFMInversion::Compute] Refused: Q = %g, free excitation = %g", pData->lfQ,
                   pData->lfFreeExcitation);
        pData->pszRefusal = REFUSAL_EXCITATION;
        return FALSE;
    }
    CalibrateInputs(pData);
    std::vector<double> sorted(pData->u);
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
    {
        LogMessage("[CFMAFMInversion::Compute] Refused: the ramp repeats a distance");
        pData->pszRefusal = REFUSAL_REPEATED;
        return FALSE;
    }
    ComputeForce(pData, pData->deltaFForward.data(), pData->forceForward.data());
    if (pData->bBothDirections)
        ComputeForce(pData, pData->deltaFBackward.data(), pData->forceBackward.data());
    for (const std::vector<double>* pValues :
         {&pData->z, &pData->u, &pData->deltaFForward, &pData->deltaFBackward, &pData->aForward,
          &pData->aBackward, &pData->dissipationForward, &pData->dissipationBackward, &pData->forceForward,
          &pData->forceBackward, &pData->gammaForward, &pData->gammaBackward,
          &pData->effectiveDistanceForward, &pData->effectiveDistanceBackward})
        if (!AllFinite(*pValues))
        {
            LogMessage("[CFMAFMInversion::Compute] Refused: the inputs give values that are "
                       "not finite");
            pData->pszRefusal = REFUSAL_NOT_FINITE;
            return FALSE;
        }
    return TRUE;
}

void CFMAFMInversion::PrepareCurveDisplay(CCurve* pCurve)
{
    CCurveDrawingSettings* pSettings = pCurve ? pCurve->GetDrawingSettings() : nullptr;
    if (!pSettings)
        return;
    pSettings->SetKind(1, true);
    if (CCurveScaleSettings* pLeft = pSettings->GetDefaultScaleSettings(1))
    {
        pLeft->m_iTextOrientation = 90;
        pLeft->SetScaleMode(CCurveScaleSettings::SCALE_MODE_MAX_MIN);
    }
    if (CCurveScaleSettings* pBottom = pSettings->GetDefaultScaleSettings(0))
        pBottom->SetScaleMode(CCurveScaleSettings::SCALE_MODE_MAX_MIN);
}

void CFMAFMInversion::CreateOutputCurves(const FMAFMInversionData_t* pData, CCurve** ppOutputs) const
{
    const int lines = pData->bBothDirections ? 2 : 1;
    const CString title = m_pInput ? m_pInput->GetTitle() : CString();
    for (int iSlot = 0; iSlot < OUTPUT_SLOTS; iSlot++)
    {
        ppOutputs[iSlot] = nullptr;
        const OutputSlot_t& slot = OUTPUT_SLOT_TABLE[iSlot];
        if (!HasOutputFor(iSlot, true) || (slot.bNeedsAmplitude && !pData->bHasAmplitude) ||
            (slot.bNeedsExcitation && !pData->bHasExcitation))
            continue;
        CCurve* pCurve = new (std::nothrow) CCurve(UNIT_TEXT_ANGSTROM, slot.pszUnit, 1);
        if (!pCurve || !pCurve->SetSize(lines, pData->iCount, true))
        {
            LogMessage("[CFMAFMInversion::CreateOutputCurves] No memory for the output \"%s\"",
                       slot.pszProcessName);
            delete pCurve;
            continue;
        }
        pCurve->SetTitle(title);
        pCurve->SetXAxisText(CFormattedString("Z [#x]", false));
        pCurve->SetYAxisText(slot.pszAxisText ? CFormattedString(slot.pszAxisText, false) : GammaAxisText());
        for (int line = 0; line < lines; line++)
        {
            const std::vector<double>& x = SlotX(*pData, iSlot, line == 1);
            const std::vector<double>& y = SlotValues(*pData, iSlot, line == 1);
            for (int i = 0; i < pData->iCount; i++)
                pCurve->SetPoint(line, i, x[i], y[i]);
        }
        pCurve->UpdateLimits(false);
        PrepareCurveDisplay(pCurve);
        ppOutputs[iSlot] = pCurve;
    }
}

void CFMAFMInversion::Post(WPARAM wParam, LPARAM lParam) const
{
    if (m_hNotifyWindow)
        PostMessage(m_hNotifyWindow, WM_PROGRESS_IN_STATUS, wParam, lParam);
}

void CFMAFMInversion::ReplaceOutputs(std::unique_ptr<CGraph>* pOutputs)
{
    // A preview may be painting an output on the window thread: the old ones go only once no
    // preview shows them.
    const BOOL bLocked = CButtonPreview::LockPreviews(PREVIEW_LOCK_TIMEOUT_MS);
    if (!bLocked)
        LogMessage("[CFMAFMInversion::ReplaceOutputs] The previews stayed busy; the outputs are replaced "
                   "without their lock");
    EnterCriticalSection(&m_csOutputs);
    for (int iSlot = 0; iSlot < OUTPUT_SLOTS; iSlot++)
    {
        m_pOutputs[iSlot].swap(pOutputs[iSlot]);
        OnOutputReplaced(iSlot, m_pOutputs[iSlot].get());
    }
    LeaveCriticalSection(&m_csOutputs);
    if (bLocked)
        CButtonPreview::UnlockPreviews();
    for (int iSlot = 0; iSlot < OUTPUT_SLOTS; iSlot++)
    {
        pOutputs[iSlot].reset();
        Post(PROGRESS_REDRAW_OUTPUT, iSlot);
    }
}

BOOL CFMAFMInversion::InvertCurve(CCurve* pCurve)
{
    m_pszRefusal = REFUSAL_INPUTS;
    if (!pCurve || pCurve->GetNumberOfLines() < 1)
        return FALSE;
    FMAFMInversionData_t data;
    FillParameters(&data, pCurve->GetNumberOfPoints(0));
    if (!AllocateArrays(&data))
    {
        m_pszRefusal = REFUSAL_MEMORY;
        return FALSE;
    }
    const CCurve* pAmplitude = static_cast<const CCurve*>(m_pAmplitudeInput.get());
    const CCurve* pExcitation = static_cast<const CCurve*>(m_pExcitationInput.get());
    if ((data.bHasAmplitude && !m_pAmplitudeInput->IsCurve()) ||
        (data.bHasExcitation && !m_pExcitationInput->IsCurve()))
        return FALSE;
    if (!ReadCurveLines(data.freqShiftX.data(), data.freqShiftForward.data(), data.freqShiftBackward.data(),
                        data.bBothDirections, data.iCount, pCurve) ||
        (data.bHasAmplitude &&
         !ReadCurveLines(data.amplitudeX.data(), data.amplitudeForward.data(), data.amplitudeBackward.data(),
                         data.bBothDirections, data.iCount, pAmplitude)) ||
        (data.bHasExcitation &&
         !ReadCurveLines(data.excitationX.data(), data.excitationForward.data(),
                         data.excitationBackward.data(), data.bBothDirections, data.iCount, pExcitation)))
        return FALSE;
    if (data.bHasExcitation)
        data.lfExcitationToVolts = FactorToVolts(pExcitation->GetYUnit());
    if (!Compute(&data))
    {
        m_pszRefusal = data.pszRefusal;
        return FALSE;
    }
    m_pszRefusal = nullptr;
    CCurve* curves[OUTPUT_SLOTS];
    CreateOutputCurves(&data, curves);
    std::unique_ptr<CGraph> outputs[OUTPUT_SLOTS];
    for (int iSlot = 0; iSlot < OUTPUT_SLOTS; iSlot++)
        outputs[iSlot].reset(curves[iSlot]);
    ReplaceOutputs(outputs);
    m_bDirty = false;
    if (m_bCloseAfter && m_hNotifyWindow)
        PostMessage(m_hNotifyWindow, WM_COMMAND, IDOK, 0);
    return TRUE;
}

void CFMAFMInversion::AddCurve(CGraph* pGraph)
{
    if (pGraph)
        m_arrExtraCurves.push_back(pGraph);
}

std::vector<std::unique_ptr<CCurve>> CFMAFMInversion::InvertExtraCurves()
{
    std::vector<std::unique_ptr<CCurve>> outputs;
    if (!m_pInput || !m_pInput->IsCurve())
        return outputs;
    const CCurve* pMain = static_cast<const CCurve*>(m_pInput.get());
    FMAFMInversionData_t data;
    FillParameters(&data, pMain->GetNumberOfPoints(0));
    // The amplitude and excitation inputs belong to the main curve alone.
    data.bHasAmplitude = false;
    data.bHasExcitation = false;
    if (!AllocateArrays(&data))
        return outputs;
    for (size_t k = 1; k < m_arrExtraCurves.size(); k++)
    {
        const CGraph* pGraph = m_arrExtraCurves[k];
        const CCurve* pCurve = pGraph && pGraph->IsCurve() ? static_cast<const CCurve*>(pGraph) : nullptr;
        if (!pCurve || pCurve->GetNumberOfLines() != pMain->GetNumberOfLines() ||
            pCurve->GetNumberOfPoints(0) != data.iCount)
        {
            LogMessage("[CFMAFMInversion::InvertExtraCurves] \"%s\" is skipped: it is not a curve of "
                       "%d points on %d lines",
                       pGraph ? pGraph->GetTitle().GetString() : "", data.iCount, pMain->GetNumberOfLines());
            continue;
        }
        if (!ReadCurveLines(data.freqShiftX.data(), data.freqShiftForward.data(),
                            data.freqShiftBackward.data(), data.bBothDirections, data.iCount, pCurve) ||
            !Compute(&data))
            continue;
        CCurve* curves[OUTPUT_SLOTS];
        CreateOutputCurves(&data, curves);
        for (CCurve* pOutput : curves)
            if (pOutput)
            {
                pOutput->SetTitle(pCurve->GetTitle());
                outputs.emplace_back(pOutput);
            }
    }
    return outputs;
}

bool CFMAFMInversion::InvertImage()
{
    m_pszRefusal = REFUSAL_INPUTS;
    if (!m_pInput || !m_pInput->IsImageSTM())
        return false;
    CImageSTM* pImage = static_cast<CImageSTM*>(m_pInput.get());
    CImageSTM* pAmplitude = static_cast<CImageSTM*>(m_pAmplitudeInput.get());
    CImageSTM* pExcitation = static_cast<CImageSTM*>(m_pExcitationInput.get());
    if ((pAmplitude && !pAmplitude->IsImageSTM()) || (pExcitation && !pExcitation->IsImageSTM()))
        return false;
    FMAFMInversionData_t data;
    FillParameters(&data, pImage->GetRows());
    if (!AllocateArrays(&data))
    {
        m_pszRefusal = REFUSAL_MEMORY;
        return false;
    }
    std::unique_ptr<CGraph> outputs[OUTPUT_SLOTS];
    for (int iSlot = 0; iSlot < SLOT_FORCE_VS_EFFECTIVE_DISTANCE; iSlot++)
        if (HasOutputFor(iSlot, false))
        {
            outputs[iSlot].reset(new (std::nothrow) CImageSTM(pImage));
            if (!outputs[iSlot] ||
                static_cast<CImageSTM*>(outputs[iSlot].get())->GetColumns() != pImage->GetColumns())
            {
                LogMessage("[CFMAFMInversion::InvertImage] No memory for the outputs");
                m_pszRefusal = REFUSAL_MEMORY;
                return false;
            }
        }
    auto xFactor = [](CImageSTM* p) { return FactorToVolts(p->GetYAmplitude().GetUnit()); };
    auto dataFactor = [](CImageSTM* p) { return FactorToVolts(p->GetZAmplitude().GetUnit()); };
    for (int column = 0; column < pImage->GetColumns(); column++)
    {
        m_thread.KeepAlive();
        if (m_thread.m_bStopThread)
        {
            LogMessage("[CFMAFMInversion::InvertImage] Stopped at column %d", column);
            return false;
        }
        if (!ReadImageColumn(data.freqShiftX.data(), data.freqShiftForward.data(), column, pImage,
                             data.iCount, xFactor(pImage), dataFactor(pImage)) ||
            (pAmplitude &&
             !ReadImageColumn(data.amplitudeX.data(), data.amplitudeForward.data(), column, pAmplitude,
                              data.iCount, xFactor(pAmplitude), dataFactor(pAmplitude))) ||
            (pExcitation &&
             !ReadImageColumn(data.excitationX.data(), data.excitationForward.data(), column, pExcitation,
                              data.iCount, xFactor(pExcitation), dataFactor(pExcitation))))
            return false;
        if (!Compute(&data))
        {
            m_pszRefusal = data.pszRefusal;
            return false;
        }
        Post(PROGRESS_STEP, 0);
        for (int iSlot = 0; iSlot < SLOT_FORCE_VS_EFFECTIVE_DISTANCE; iSlot++)
        {
            if (!outputs[iSlot])
                continue;
            CImageSTM* pOutput = static_cast<CImageSTM*>(outputs[iSlot].get());
            const std::vector<double>& values = SlotValues(data, iSlot, false);
            for (int i = 0; i < data.iCount; i++)
                pOutput->m_mxData[i][column] = values[i];
        }
    }
    for (int iSlot = 0; iSlot < SLOT_FORCE_VS_EFFECTIVE_DISTANCE; iSlot++)
    {
        if (!outputs[iSlot])
            continue;
        CImageSTM* pOutput = static_cast<CImageSTM*>(outputs[iSlot].get());
        pOutput->UpdateZAmplitude();
        pOutput->SetZAmplitude(
            CMeasure(pOutput->GetZAmplitude().GetValue(""), OUTPUT_SLOT_TABLE[iSlot].pszUnit));
        pOutput->SetYAmplitude(CMeasure(data.z[data.iCount - 1] - data.z[0], UNIT_TEXT_ANGSTROM));
        pOutput->AddProcess(OUTPUT_SLOT_TABLE[iSlot].pszProcessName);
    }
    m_pszRefusal = nullptr;
    ReplaceOutputs(outputs);
    m_bDirty = false;
    return true;
}

bool CFMAFMInversion::InvertSpectroscopyImaging()
{
    m_pszRefusal = REFUSAL_INPUTS;
    if (!m_pInput || !m_pInput->IsSpectroscopyImaging())
        return false;
    using Map_t = CImageSpectroscopyImaging;
    const Map_t* maps[3] = {static_cast<const Map_t*>(m_pInput.get()),
                            dynamic_cast<const Map_t*>(m_pAmplitudeInput.get()),
                            dynamic_cast<const Map_t*>(m_pExcitationInput.get())};
    if ((m_pAmplitudeInput && !maps[1]) || (m_pExcitationInput && !maps[2]))
        return false;
    const Map_t* pMap = maps[0];
    FMAFMInversionData_t data;
    FillParameters(&data, pMap->GetNumberOfPointsPerRamp());
    if (!AllocateArrays(&data))
    {
        m_pszRefusal = REFUSAL_MEMORY;
        return false;
    }
    // Per input: its ramp in its own unit and the factors of ramp and values to volts.
    std::vector<double> ramps[3];
    double xFactors[3] = {1.0, 1.0, 1.0};
    double dataFactors[3] = {1.0, 1.0, 1.0};
    for (int i = 0; i < 3; i++)
    {
        if (!maps[i])
            continue;
        if (maps[i]->GetNumberOfPointsPerRamp() < data.iCount)
        {
            LogMessage(
                "[CFMAFMInversion::InvertSpectroscopyImaging] The inputs' ramps are shorter than %d points",
                data.iCount);
            return false;
        }
        for (int k = 0; k < data.iCount; k++)
            ramps[i].push_back(maps[i]->GetRampValue(k).GetValue(""));
        xFactors[i] = FactorToVolts(maps[i]->GetRampValue(0).GetUnit());
        dataFactors[i] = FactorToVolts(maps[i]->GetSpectroscopyAmplitude().GetUnit());
    }
    std::unique_ptr<CGraph> outputs[OUTPUT_SLOTS];
    double minima[OUTPUT_SLOTS];
    double maxima[OUTPUT_SLOTS];
    for (int iSlot = 0; iSlot < SLOT_FORCE_VS_EFFECTIVE_DISTANCE; iSlot++)
    {
        minima[iSlot] = std::numeric_limits<double>::max();
        maxima[iSlot] = std::numeric_limits<double>::lowest();
        if (!HasOutputFor(iSlot, false))
            continue;
        outputs[iSlot].reset(new (std::nothrow) Map_t(pMap));
        if (!outputs[iSlot] ||
            static_cast<Map_t*>(outputs[iSlot].get())->GetNumberOfPointsPerRamp() != data.iCount)
        {
            LogMessage("[CFMAFMInversion::InvertSpectroscopyImaging] No memory for the outputs");
            m_pszRefusal = REFUSAL_MEMORY;
            return false;
        }
    }
    std::vector<double>* inputX[3] = {&data.freqShiftX, &data.amplitudeX, &data.excitationX};
    std::vector<double>* inputY[3] = {&data.freqShiftForward, &data.amplitudeForward,
                                      &data.excitationForward};
    for (int row = 0; row < pMap->GetNumberOfRows(); row++)
    {
        for (int column = 0; column < pMap->GetNumberOfColumns(); column++)
        {
            m_thread.KeepAlive();
            if (m_thread.m_bStopThread)
            {
                LogMessage("[CFMAFMInversion::InvertSpectroscopyImaging] Stopped at pixel (%d, %d)", column,
                           row);
                return false;
            }
            for (int i = 0; i < 3; i++)
                if (maps[i] &&
                    !ReadSpectroscopyPixel(inputX[i]->data(), inputY[i]->data(), row, column, maps[i],
                                           data.iCount, xFactors[i], dataFactors[i], ramps[i].data()))
                    return false;
            if (!Compute(&data))
            {
                m_pszRefusal = data.pszRefusal;
                return false;
            }
            for (int iSlot = 0; iSlot < SLOT_FORCE_VS_EFFECTIVE_DISTANCE; iSlot++)
            {
                if (!outputs[iSlot])
                    continue;
                auto* pOutput = static_cast<Map_t*>(outputs[iSlot].get());
                const std::vector<double>& values = SlotValues(data, iSlot, false);
                for (int k = 0; k < data.iCount; k++)
                {
                    pOutput->SetDataValue(column, row, k, values[k], true);
                    minima[iSlot] = std::min(minima[iSlot], values[k]);
                    maxima[iSlot] = std::max(maxima[iSlot], values[k]);
                }
            }
        }
        Post(PROGRESS_STEP, 0);
    }
    for (int iSlot = 0; iSlot < SLOT_FORCE_VS_EFFECTIVE_DISTANCE; iSlot++)
    {
        if (!outputs[iSlot])
            continue;
        auto* pOutput = static_cast<Map_t*>(outputs[iSlot].get());
        const OutputSlot_t& slot = OUTPUT_SLOT_TABLE[iSlot];
        pOutput->SetAcquisitionChannel(slot.pszProcessName);
        pOutput->SetSpectroscopyAmplitude(CMeasure(maxima[iSlot] - minima[iSlot], slot.pszUnit));
        pOutput->AddProcess(slot.pszProcessName);
    }
    m_pszRefusal = nullptr;
    ReplaceOutputs(outputs);
    m_bDirty = false;
    return true;
}

UINT CFMAFMInversion::WorkerFunction(CCommonThread* pThread)
{
    auto* pDialog = static_cast<CFMAFMInversion*>(pThread->m_pData);
    const bool bDone = pDialog->m_pInput->IsSpectroscopyImaging() ? pDialog->InvertSpectroscopyImaging()
                                                                  : pDialog->InvertImage();
    pDialog->Post(PROGRESS_END, 0);
    if (bDone && pDialog->m_bCloseAfter && pDialog->m_hNotifyWindow)
        PostMessage(pDialog->m_hNotifyWindow, WM_COMMAND, IDOK, 0);
    return bDone ? 0 : 1;
}

BOOL CFMAFMInversion::RunInversion(bool bCloseAfter)
{
    if (IsRunning() || !m_pInput)
        return FALSE;
    m_bCloseAfter = bCloseAfter;
    if (m_pInput->IsCurve())
        return InvertCurve(static_cast<CCurve*>(m_pInput.get()));
    if (!m_pInput->IsImageSTM() && !m_pInput->IsSpectroscopyImaging())
        return FALSE;
    m_thread.SetFunction(WorkerFunction, this);
    return m_thread.Start();
}

bool CFMAFMInversion::IsRunning()
{
    return !m_thread.IsStopped();
}

BOOL CFMAFMInversion::StopInversion()
{
    m_bCloseAfter = false;
    if (!IsRunning())
        return TRUE;
    return m_thread.Stop(TRUE);
}
