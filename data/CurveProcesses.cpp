#include "data/CurveProcesses.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <new>
#include <string_view>
#include <vector>

#include "curves/CurveColorSettings.h"
#include "curves/CurveDrawingSettings.h"
#include "data/AcquiredCurvesCounter.h"
#include "data/Curve.h"
#include "data/CurveDataLock.h"
#include "data/CurveFZ.h"
#include "data/CurveIV.h"
#include "data/CurveIZ.h"
#include "data/CurveLineOperations.h"
#include "data/CurveProcessDialogs.h"
#include "foundation/ImageHeader.h"
#include "foundation/LeastSquaresFits.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Units.h"

namespace
{
constexpr const char* KEY_FORCE_CONSTANT = "Force constant";
constexpr const char* CALIBRATED_Y_UNIT = "nN";
constexpr const char* NORMALIZED_Y_UNIT = "a.u.";
constexpr const char* MEMORY_ERROR = "Memory error";
constexpr const char* PSD_QUESTION =
    "This filter should be only applied to Topography data\nContinue anyway?";
constexpr int SMOOTHING_WINDOW = 3;
// The constant of the logarithm, as the single-precision 1e-5 (9.999999747378752e-06).
constexpr double LOGARITHM_OFFSET = static_cast<double>(1e-5f);

// A line's own count kept within the matrix.
int OwnCount(const CCurve* pCurve, int iLine)
{
    const int count = pCurve->GetNumberOfPoints(iLine);
    const int width = pCurve->GetNumberOfPoints(-1);
    return count < 0 ? 0 : (count > width ? width : count);
}

double Logarithm(double y)
{
    return std::log(std::fabs(y) + LOGARITHM_OFFSET);
}

bool HasSign(double y, int sign)
{
    return sign > 0 ? y >= 0.0 : y < 0.0;
}

CString Text(const CFormattedString& text)
{
    return text.GetText();
}

// The lines of a curve whose width the line routines take; FALSE with a log line otherwise.
bool FitsLineRoutines(const CCurve* pCurve, const char* caller)
{
    const int width = pCurve->GetNumberOfPoints(-1);
    if (width >= 3 && width <= CURVE_LINE_MAX_POINTS)
        return true;
    LogMessage("[%s] Lines of %d points are outside the 3 to %d points the routine takes", caller, width,
               CURVE_LINE_MAX_POINTS);
    return false;
}

// Fit Zero Z Max and Min: the Y of one end of each line's own points is subtracted from the line.
BOOL SubtractLineEnds(CCurve* pCurve, const char* caller, const char* processName,
                      void (*subtract)(const double*, double*, int))
{
    {
        CCurveDataLock lock(pCurve, caller);
        if (!lock.IsLocked())
            return FALSE;
        const int width = pCurve->GetNumberOfPoints(-1);
        for (int i = 0; i < pCurve->GetNumberOfLines(); ++i)
        {
            const int count = OwnCount(pCurve, i);
            if (count == 0)
                continue;
            double* pY = pCurve->GetYLine(i);
            const double before = pY[0];
            subtract(pCurve->GetXLine(i), pY, count);
            // The slots beyond the line's own points repeat its last point; they move with it.
            const double shift = before - pY[0];
            for (int j = count; j < width; ++j)
                pY[j] -= shift;
        }
    }
    pCurve->AddProcessToHeader(processName);
    pCurve->UpdateLimits(false);
    return TRUE;
}

// Arbitrary Offset (from Y) and its force-distance form (from X), asked with the value dialog.
BOOL AskAndSubtractOffset(CCurve* pCurve, bool bFromX)
{
    CCurveProcessDialogs* pDialogs = GetCurveProcessDialogs();
    if (!pDialogs)
    {
        LogMessage("[CCurve::ArbitraryOffset] No value dialog");
        return TRUE;
    }
    double offset = 0.0;
    const CString prompt = "Offset to subtract (" + (bFromX ? pCurve->GetXUnit() : pCurve->GetYUnit()) + "):";
    if (!pDialogs->AskForValue("Arbitrary Offset", prompt, "Offset", &offset))
        return TRUE;
    {
        CCurveDataLock lock(pCurve, "CCurve::ArbitraryOffset");
        if (!lock.IsLocked())
            return FALSE;
        for (int i = 0; i < pCurve->GetNumberOfLines(); ++i)
        {
            double* pValues = bFromX ? pCurve->GetXLine(i) : pCurve->GetYLine(i);
            for (int j = 0; j < pCurve->GetNumberOfPoints(-1); ++j)
                pValues[j] -= offset;
        }
    }
    pCurve->AddProcessToHeader(bFromX ? "Arbitrary Offset Force/Distance" : "Arbitrary Offset");
    pCurve->UpdateLimits(false);
    return TRUE;
}

// Fit Zero Z Max and Min Force/Distance: the largest (smallest) end X over the lines goes to 0.
BOOL ShiftXToZero(CCurve* pCurve, bool bLargest)
{
    {
        CCurveDataLock lock(pCurve, "CCurve::ShiftXToZero");
        if (!lock.IsLocked())
            return FALSE;
        const int last = pCurve->GetNumberOfPoints(-1) - 1;
        double z = bLargest ? -DBL_MAX : DBL_MAX;
        for (int i = 0; i < pCurve->GetNumberOfLines(); ++i)
        {
            const double* pX = pCurve->GetXLine(i);
            const double end = bLargest ? std::fmax(pX[0], pX[last]) : std::fmin(pX[0], pX[last]);
            z = bLargest ? std::fmax(z, end) : std::fmin(z, end);
        }
        for (int i = 0; i < pCurve->GetNumberOfLines(); ++i)
        {
            double* pX = pCurve->GetXLine(i);
            for (int j = 0; j <= last; ++j)
                pX[j] -= z;
        }
    }
    pCurve->AddProcessToHeader(bLargest ? "Fit Zero Z Max Force/Distance" : "Fit Zero Z Min Force/Distance");
    pCurve->UpdateLimits(false);
    return TRUE;
}

// One row a named process: whether it is available for a curve (and line), and what it does.
struct _sCurveProcess_t
{
    const char* pszName;
    bool (*can)(const CCurve& curve, int iLine);
    // Null for the curve window's own processes, which leave the curve alone.
    BOOL (*apply)(CCurve& curve, const _sCurveProcessArgs_t& args);
};

bool Always(const CCurve&, int)
{
    return true;
}

bool ForceDistanceOnly(const CCurve& curve, int)
{
    return curve.IsCurveFZ();
}

bool CurrentVoltageOnly(const CCurve& curve, int)
{
    return curve.IsCurveIV();
}

// The curves swept over the bias, which have a value at 0 V.
bool OverTheBias(const CCurve& curve, int)
{
    return curve.IsCurveIV() || curve.IsCurveZV();
}

bool CurrentDistanceOnly(const CCurve& curve, int)
{
    return curve.IsCurveIZ();
}

bool NotHistogram(const CCurve& curve, int)
{
    return !curve.IsCurveHistogram();
}

bool HasLine(const CCurve& curve, int iLine)
{
    return iLine >= 0 && iLine < curve.GetNumberOfLines();
}

bool HasAverageOfLines(const CCurve& curve, int)
{
    return curve.IsAverageValid() && curve.GetNumberOfLines() > 1;
}

// Show Going and Show Backing: a curve of its own kind (not generic) that has the line they toggle.
template <int iLines> bool HasKindAndLines(const CCurve& curve, int)
{
    return !curve.IsGenericCurve() && curve.GetNumberOfLines() >= iLines;
}

// The line is the first value, truncated.
template <bool bShow> BOOL SetLineShown(CCurve& curve, const _sCurveProcessArgs_t& args)
{
    curve.ShowLine(static_cast<int>(args.lfFirst), bShow);
    return TRUE;
}

template <bool bShow> BOOL SetAverageShown(CCurve& curve, const _sCurveProcessArgs_t&)
{
    curve.ShowAverage(bShow);
    return TRUE;
}

template <int iLine> BOOL ToggleLineOf(CCurve& curve, const _sCurveProcessArgs_t&)
{
    curve.ToggleLine(iLine);
    return TRUE;
}

constexpr _sCurveProcess_t CURVE_PROCESSES[] = {
    {"Show normal", Always, nullptr},
    {"Measure Point", Always, nullptr},
    {"Show Info", Always, nullptr},
    {"Reset", Always, nullptr},
    {"Histogram", Always,
     [](CCurve& curve, const _sCurveProcessArgs_t& args) { return curve.Histogram(args.pHistogramRequest); }},
    // Only a curve window can refuse the wavelets, and the curve does not know its windows.
    {"Wavelet analysis", Always, nullptr},
    {"Measure Line",
     [](const CCurve& curve, int)
     {
         return curve.IsCurveProfile() || curve.IsCurveHistogram() || curve.IsCurveIV() ||
                curve.IsCurveIZ() || curve.IsCurveFZ() || curve.IsCurveZV() || curve.IsGenericCurve();
     },
     nullptr},
    {"Zoom", Always,
     [](CCurve& curve, const _sCurveProcessArgs_t& args)
     { return curve.Zoom(args.lfFirst, args.lfSecond, args.dwPackedIndices); }},
    {"Change drawing settings", Always,
     [](CCurve& curve, const _sCurveProcessArgs_t& args)
     { return curve.ChangeDrawingSettings(args.pParentWindow); }},
    {"Fourier Transform", Always,
     [](CCurve& curve, const _sCurveProcessArgs_t&) { return curve.ShowProfileInfo(); }},
    {"Power Spectrum Density", Always,
     [](CCurve& curve, const _sCurveProcessArgs_t&) { return curve.PowerSpectrumDensity(); }},
    {"Calibrate",
     [](const CCurve& curve, int) { return curve.IsCurveFZ() && !IsForceUnit(curve.GetYUnit()); },
     [](CCurve& curve, const _sCurveProcessArgs_t&) { return curve.Calibrate(); }},
    {"Change Units", [](const CCurve& curve, int) { return curve.IsNormalState(); },
     [](CCurve&, const _sCurveProcessArgs_t&) { return TRUE; }},
    {"Derivate",
     [](const CCurve& curve, int)
     {
         return curve.IsCurveFZ() || curve.IsGenericCurve() || curve.IsCurveIV() || curve.IsCurveIZ() ||
                curve.IsCurveProfile() || curve.IsCurveZV();
     },
     [](CCurve& curve, const _sCurveProcessArgs_t& args) { return curve.Derivate(args.iWindow); }},
    {"Derivate Normalize", CurrentVoltageOnly,
     [](CCurve& curve, const _sCurveProcessArgs_t& args) { return curve.DerivateNormalize(args.iWindow); }},
    {"Offset", OverTheBias, [](CCurve& curve, const _sCurveProcessArgs_t&) { return curve.Offset(); }},
    {"Change normalization settings", CurrentVoltageOnly,
     [](CCurve& curve, const _sCurveProcessArgs_t&) { return curve.ChangeNormalizationSettings(); }},
    {"Fit Zero Z Max", ForceDistanceOnly,
     [](CCurve& curve, const _sCurveProcessArgs_t&) { return curve.FitZeroZMax(); }},
    {"Fit Zero Z Min", ForceDistanceOnly,
     [](CCurve& curve, const _sCurveProcessArgs_t&) { return curve.FitZeroZMin(); }},
    {"Arbitrary Offset", ForceDistanceOnly,
     [](CCurve& curve, const _sCurveProcessArgs_t&) { return curve.ArbitraryOffset(); }},
    {"Fit Zero Z Max Force/Distance", ForceDistanceOnly,
     [](CCurve& curve, const _sCurveProcessArgs_t&) { return curve.FitZeroZMaxForceDistance(); }},
    {"Fit Zero Z Min Force/Distance", ForceDistanceOnly,
     [](CCurve& curve, const _sCurveProcessArgs_t&) { return curve.FitZeroZMinForceDistance(); }},
    {"Arbitrary Offset Force/Distance", ForceDistanceOnly,
     [](CCurve& curve, const _sCurveProcessArgs_t&) { return curve.ArbitraryOffsetForceDistance(); }},
    {"Show Force/Distance",
     [](const CCurve& curve, int)
     { return curve.IsCurveFZ() && !static_cast<const CCurveFZ&>(curve).m_bForceDistance; },
     [](CCurve& curve, const _sCurveProcessArgs_t&) { return curve.ShowForceDistance(); }},
    {"Logarize", [](const CCurve& curve, int) { return curve.IsCurveIZ() || curve.IsCurveIV(); },
     [](CCurve& curve, const _sCurveProcessArgs_t&) { return curve.Logarize(curve.IsCurveIZ()); }},
    {"Reverse", NotHistogram, [](CCurve& curve, const _sCurveProcessArgs_t&) { return curve.Reverse(); }},
    {"Smooth", NotHistogram, [](CCurve& curve, const _sCurveProcessArgs_t&) { return curve.Smooth(); }},
    {"Reverse X Axis", [](const CCurve& curve, int) { return curve.IsAverageValid(); },
     [](CCurve& curve, const _sCurveProcessArgs_t&) { return curve.ReverseXAxis(); }},
    {"Show line", HasLine, SetLineShown<true>},
    {"Hide line", HasLine, SetLineShown<false>},
    {"Show Average", HasAverageOfLines, SetAverageShown<true>},
    {"Hide Average", HasAverageOfLines, SetAverageShown<false>},
    {"Show Going", HasKindAndLines<1>, ToggleLineOf<0>},
    {"Show Backing", HasKindAndLines<2>, ToggleLineOf<1>},
    {"Fit line", [](const CCurve& curve, int) { return curve.IsCurveProfile(); },
     [](CCurve& curve, const _sCurveProcessArgs_t&) { return curve.FitLine(); }},
    {"Show barrier Height", CurrentDistanceOnly,
     [](CCurve& curve, const _sCurveProcessArgs_t&) { return curve.ShowBarrierHeight(true); }},
    {"Hide barrier Height", CurrentDistanceOnly,
     [](CCurve& curve, const _sCurveProcessArgs_t&) { return curve.ShowBarrierHeight(false); }},
    {"Average", [](const CCurve& curve, int) { return curve.IsGenericCurve(); },
     [](CCurve& curve, const _sCurveProcessArgs_t&) { return curve.Average(); }},
};

// A repeated name would never reach its second row.
constexpr bool NamesAreDistinct()
{
    for (size_t i = 0; i < std::size(CURVE_PROCESSES); ++i)
        for (size_t j = i + 1; j < std::size(CURVE_PROCESSES); ++j)
            if (std::string_view(CURVE_PROCESSES[i].pszName) == CURVE_PROCESSES[j].pszName)
                return false;
    return true;
}
static_assert(NamesAreDistinct());

// Null for a name of no process; names are compared byte for byte.
const _sCurveProcess_t* FindProcess(const CString& name)
{
    const auto* pRow = std::find_if(std::begin(CURVE_PROCESSES), std::end(CURVE_PROCESSES),
                                    [&name](const _sCurveProcess_t& row) { return name == row.pszName; });
    return pRow == std::end(CURVE_PROCESSES) ? nullptr : pRow;
}
} // namespace

bool CCurve::CanProcess(const CString& name, int iLine) const
{
    const _sCurveProcess_t* pProcess = FindProcess(name);
    return pProcess && pProcess->can(*this, iLine);
}

BOOL CCurve::ApplyProcess(_sCurveProcessArgs_t args, CCurve* pCurve)
{
    if (!pCurve || pCurve->GetNumberOfLines() == 0 || pCurve->GetNumberOfPoints(-1) == 0)
    {
        LogMessage("[CCurve::ApplyProcess] \"%s\" refused: the curve has no points",
                   args.strName.GetString());
        return FALSE;
    }
    const CString& name = args.strName;
    const _sCurveProcess_t* pProcess = FindProcess(name);
    if (!pProcess || !pProcess->can(*pCurve, 0))
    {
        LogMessage("[CCurve::ApplyProcess] \"%s\" is not available for \"%s\"", name.GetString(),
                   pCurve->GetTitle().GetString());
        return FALSE;
    }
    return pProcess->apply ? pProcess->apply(*pCurve, args) : FALSE;
}

BOOL CCurve::Calibrate()
{
    if (!IsCurveFZ())
        return FALSE;
    CCurveProcessDialogs* pDialogs = GetCurveProcessDialogs();
    if (!pDialogs)
    {
        LogMessage("[CCurve::Calibrate] No calibration dialog");
        return TRUE;
    }
    const bool bKnown = m_pHeader->HasKey(SECTION_MISCELLANEOUS, KEY_FORCE_CONSTANT);
    const double forceConstant =
        bKnown ? m_pHeader->GetNumber(SECTION_MISCELLANEOUS, KEY_FORCE_CONSTANT) : 0.0;
    CCurve* pCopy = Clone();
    if (!pCopy)
        return TRUE;
    double factor = 0.0;
    double leverConstant = 0.0;
    bool bSwap = false;
    const bool bOK = pDialogs->CalibrateCurve(pCopy, forceConstant, bKnown, &factor, &leverConstant, &bSwap);
    delete pCopy;
    if (!bOK)
        return TRUE;
    const double lever = factor > 0 ? -leverConstant : leverConstant;
    const double magnitude = static_cast<float>(std::fabs(factor));
    // The factor is force per volt, as the dialog fitted the slope in volts.
    const double scale = magnitude * CCurveFZ::DeflectionToVolts(GetYUnit());
    static_cast<CCurveFZ*>(this)->m_lfForceConstant = lever;
    m_pHeader->SetNumber(SECTION_MISCELLANEOUS, CCurveFZ::KEY_LEVER_K, lever);
    m_pHeader->SetNumber(SECTION_MISCELLANEOUS, CCurveFZ::KEY_CALIBRATION_CONSTANT, magnitude / lever);
    {
        CCurveDataLock lock(this, "CCurve::Calibrate");
        if (!lock.IsLocked())
            return FALSE;
        for (int i = 0; i < GetNumberOfLines(); ++i)
            for (int j = 0; j < GetNumberOfPoints(-1); ++j)
                m_mxY[i][j] *= scale;
    }
    SetYUnit(CALIBRATED_Y_UNIT);
    AddProcessToHeader("Calibrate");
    UpdateLimits(false);
    if (bSwap && GetNumberOfLines() > 1)
    {
        CCurveDataLock lock(this, "CCurve::Calibrate");
        if (!lock.IsLocked())
            return FALSE;
        for (int j = 0; j < GetNumberOfPoints(-1); ++j)
        {
            std::swap(m_mxX[0][j], m_mxX[1][j]);
            std::swap(m_mxY[0][j], m_mxY[1][j]);
        }
    }
    return TRUE;
}

BOOL CCurve::Derivate(int iWindow)
{
    if (!FitsLineRoutines(this, "CCurve::Derivate"))
        return FALSE;
    {
        CCurveDataLock lock(this, "CCurve::Derivate");
        if (!lock.IsLocked())
            return FALSE;
        for (int i = 0; i < GetNumberOfLines(); ++i)
            if (DerivativeByLocalSlope(m_mxX[i], m_mxY[i], GetNumberOfPoints(-1), iWindow) != 0)
                return FALSE;
    }
    const CString y = Text(GetYAxisText(true));
    const CString x = Text(GetXAxisText(true));
    SetYAxisText(CFormattedString("d(" + y + ")/d(" + x + ")", false));
    SetYUnit(GetYUnit() + "/" + GetXUnit());
    SetStateName(STATE_DERIVATE);
    AddProcessToHeader("Derivate");
    UpdateLimits(false);
    return TRUE;
}

BOOL CCurve::DerivateNormalize(int iWindow)
{
    if (!IsCurveIV() || !FitsLineRoutines(this, "CCurve::DerivateNormalize"))
        return FALSE;
    const CCurveIV* pIV = static_cast<const CCurveIV*>(this);
    const int width = GetNumberOfPoints(-1);
    {
        CCurveDataLock lock(this, "CCurve::DerivateNormalize");
        if (!lock.IsLocked())
            return FALSE;
        // All lines are computed before any is stored, so that a refusal changes nothing.
        CMx<double> result(m_mxY);
        if (result.GetHeight() != GetNumberOfLines())
        {
            LogMessage("[CCurve::DerivateNormalize] No memory for %d lines", GetNumberOfLines());
            return FALSE;
        }
        for (int i = 0; i < GetNumberOfLines(); ++i)
        {
            int code = 0;
            if (!pIV->m_bUseIVBroadening)
                code = NormalizedDerivative(m_mxX[i], result[i], width, iWindow);
            else if (pIV->m_bBroadeningByFFT)
                code = NormalizedDerivativeFFT(m_mxX[i], result[i], width, pIV->m_lfBroadeningFactor,
                                               pIV->m_lfExponentialScalingFactor, iWindow);
            else
                code = NormalizedDerivativeRealSpace(m_mxX[i], result[i], width, pIV->m_lfBroadeningFactor,
                                                     pIV->m_lfExponentialScalingFactor, iWindow);
            if (code != 0)
                return FALSE;
        }
        m_mxY = result;
    }
    const CString y = Text(GetYAxisText(true));
    const CString x = Text(GetXAxisText(true));
    SetYAxisText(CFormattedString("d(" + y + ")/d(" + x + ")/(" + y + "/" + x + ")", false));
    SetYUnit(NORMALIZED_Y_UNIT);
    SetStateName(STATE_DERIVATE_NORMALIZE);
    AddProcessToHeader("Derivate Normalize");
    UpdateLimits(false);
    return TRUE;
}

BOOL CCurve::FitZeroZMax()
{
    return SubtractLineEnds(this, "CCurve::FitZeroZMax", "Fit Zero Z Max", SubtractValueAtMaxX);
}

BOOL CCurve::FitZeroZMin()
{
    return SubtractLineEnds(this, "CCurve::FitZeroZMin", "Fit Zero Z Min", SubtractValueAtMinX);
}

BOOL CCurve::ArbitraryOffset()
{
    return AskAndSubtractOffset(this, false);
}

BOOL CCurve::ArbitraryOffsetForceDistance()
{
    return AskAndSubtractOffset(this, true);
}

BOOL CCurve::FitZeroZMaxForceDistance()
{
    return ShiftXToZero(this, true);
}

BOOL CCurve::FitZeroZMinForceDistance()
{
    return ShiftXToZero(this, false);
}

BOOL CCurve::Logarize(bool bClampOpposite)
{
    {
        CCurveDataLock lock(this, "CCurve::Logarize");
        if (!lock.IsLocked())
            return FALSE;
        const int lines = GetNumberOfLines();
        const int width = GetNumberOfPoints(-1);
        double largest = 0.0;
        double reference = m_mxY[0][0];
        for (int i = 0; i < lines; ++i)
            for (int j = 0; j < width; ++j)
                if (Logarithm(m_mxY[i][j]) > largest)
                {
                    largest = Logarithm(m_mxY[i][j]);
                    reference = m_mxY[i][j];
                }
        const int sign = reference < 0.0 ? -1 : 1;
        double lowest = largest;
        for (int i = 0; i < lines; ++i)
            for (int j = 0; j < width; ++j)
                if (HasSign(m_mxY[i][j], sign))
                    lowest = std::fmin(lowest, Logarithm(m_mxY[i][j]));
        for (int i = 0; i < lines; ++i)
            for (int j = 0; j < width; ++j)
                m_mxY[i][j] = bClampOpposite && !HasSign(m_mxY[i][j], sign) ? lowest : Logarithm(m_mxY[i][j]);
    }
    SetYAxisText(CFormattedString("log(" + Text(GetYAxisText(false)) + ")", false));
    SetStateName(STATE_LOGARIZE);
    AddProcessToHeader("Logarize");
    UpdateLimits(false);
    return TRUE;
}

BOOL CCurve::Offset()
{
    {
        CCurveDataLock lock(this, "CCurve::Offset");
        if (!lock.IsLocked())
            return FALSE;
        for (int i = 0; i < GetNumberOfLines(); ++i)
            SubtractValueAtZeroCrossing(m_mxX[i], m_mxY[i], GetNumberOfPoints(-1));
    }
    AddProcessToHeader("Offset");
    UpdateLimits(false);
    return TRUE;
}

BOOL CCurve::Reverse()
{
    {
        CCurveDataLock lock(this, "CCurve::Reverse");
        if (!lock.IsLocked())
            return FALSE;
        for (int i = 0; i < GetNumberOfLines(); ++i)
            for (int j = 0; j < GetNumberOfPoints(-1); ++j)
                m_mxY[i][j] = -m_mxY[i][j];
    }
    AddProcessToHeader("Reverse");
    UpdateLimits(false);
    return TRUE;
}

BOOL CCurve::ReverseXAxis()
{
    const int width = GetNumberOfPoints(-1);
    int reference = -1;
    for (int i = 0; i < GetNumberOfLines(); ++i)
        if (GetNumberOfPoints(i) == width)
            reference = i;
    if (reference < 0)
    {
        LogMessage("[CCurve::ReverseXAxis] No line of \"%s\" has all %d points", GetTitle().GetString(),
                   width);
        return FALSE;
    }
    {
        CCurveDataLock lock(this, "CCurve::ReverseXAxis");
        if (!lock.IsLocked())
            return FALSE;
        std::vector<double> axis;
        try
        {
            axis.assign(m_mxX[reference], m_mxX[reference] + width);
        }
        catch (const std::bad_alloc&)
        {
            LogMessage("[CCurve::ReverseXAxis] No memory for %d points", width);
            return FALSE;
        }
        for (int i = 0; i < GetNumberOfLines(); ++i)
            for (int j = 0; j < width; ++j)
                m_mxX[i][j] = axis[width - 1 - j];
    }
    AddProcessToHeader("Reverse X Axis");
    UpdateLimits(false);
    return TRUE;
}

BOOL CCurve::Smooth()
{
    {
        CCurveDataLock lock(this, "CCurve::Smooth");
        if (!lock.IsLocked())
            return FALSE;
        for (int i = 0; i < GetNumberOfLines(); ++i)
            if (SmoothMovingAverage(m_mxY[i], GetNumberOfPoints(-1), SMOOTHING_WINDOW) != 0)
                return FALSE;
    }
    AddProcessToHeader("Smooth");
    UpdateLimits(false);
    return TRUE;
}

BOOL CCurve::ChangeDrawingSettings(CWnd* pParent)
{
    CCurveProcessDialogs* pDialogs = GetCurveProcessDialogs();
    if (!pDialogs)
    {
        LogMessage("[CCurve::ChangeDrawingSettings] No drawing-settings sheet");
        return TRUE;
    }
    const bool bGoingBacking = IsCurveFZ() || IsCurveIV() || IsCurveZV() || IsCurveIZ();
    pDialogs->EditDrawingSettings(pParent, this,
                                  GetMaxX(SCALE_LINEAR, SCALE_LINEAR) - GetMinX(SCALE_LINEAR, SCALE_LINEAR),
                                  GetMaxY(SCALE_LINEAR, SCALE_LINEAR) - GetMinY(SCALE_LINEAR, SCALE_LINEAR),
                                  IsCurveHistogram(), bGoingBacking, CanProcess("Show Average", 0));
    return TRUE;
}

BOOL CCurve::ChangeNormalizationSettings()
{
    if (!IsCurveIV())
        return FALSE;
    CCurveProcessDialogs* pDialogs = GetCurveProcessDialogs();
    if (!pDialogs)
    {
        LogMessage("[CCurve::ChangeNormalizationSettings] No normalization dialog");
        return TRUE;
    }
    CCurveIV* pIV = static_cast<CCurveIV*>(this);
    double broadening = pIV->m_lfBroadeningFactor;
    double scaling = pIV->m_lfExponentialScalingFactor;
    bool bByFFT = pIV->m_bBroadeningByFFT;
    bool bUse = pIV->m_bUseIVBroadening;
    if (pDialogs->EditNormalizationSettings(&broadening, &scaling, &bByFFT, &bUse))
    {
        pIV->m_lfBroadeningFactor = broadening;
        pIV->m_lfExponentialScalingFactor = scaling;
        pIV->m_bBroadeningByFFT = bByFFT;
        pIV->m_bUseIVBroadening = bUse;
    }
    return TRUE;
}

BOOL CCurve::FitLine()
{
    const int width = GetNumberOfPoints(-1);
    {
        CCurveDataLock lock(this, "CCurve::FitLine");
        if (!lock.IsLocked())
            return FALSE;
        std::vector<double> indices;
        try
        {
            indices.resize(width);
        }
        catch (const std::bad_alloc&)
        {
            ShowMessage(MEMORY_ERROR);
            return FALSE;
        }
        for (int i = 0; i < width; ++i)
            indices[i] = i;
        double slope = 0.0;
        double intercept = 0.0;
        double* pY = m_mxY[0];
        LinearRegression(indices.data(), pY, width, &slope, &intercept);
        double lowest = DBL_MAX;
        for (int i = 0; i < width; ++i)
        {
            pY[i] -= slope * i + intercept;
            lowest = std::fmin(lowest, pY[i]);
        }
        for (int i = 0; i < width; ++i)
            pY[i] -= lowest;
    }
    AddProcessToHeader("Fit line");
    UpdateLimits(false);
    return TRUE;
}

BOOL CCurve::ShowProfileInfo()
{
    if (CCurveProcessDialogs* pDialogs = GetCurveProcessDialogs())
        pDialogs->ShowProfileInfo(this);
    else
        LogMessage("[CCurve::ShowProfileInfo] No profile-information dialog");
    return TRUE;
}

BOOL CCurve::PowerSpectrumDensity()
{
    if (!IsLengthUnit(GetYUnit()) && ShowMessageBox(PSD_QUESTION, MB_YESNO | MB_ICONQUESTION) == IDNO)
        return TRUE;
    if (CCurveProcessDialogs* pDialogs = GetCurveProcessDialogs())
        pDialogs->ShowPowerSpectrumDensity(this);
    else
        LogMessage("[CCurve::PowerSpectrumDensity] No power-spectral-density dialog");
    return TRUE;
}

BOOL CCurve::ShowBarrierHeight(bool bShow)
{
    if (!IsCurveIZ())
        return FALSE;
    static_cast<CCurveIZ*>(this)->m_bShowBarrierHeight = bShow;
    return TRUE;
}

BOOL CCurve::ShowForceDistance()
{
    if (!IsCurveFZ())
        return FALSE;
    if (CanProcess("Calibrate", 0) && !Calibrate())
        return FALSE;
    CCurveFZ* pFZ = static_cast<CCurveFZ*>(this);
    double k = pFZ->m_lfForceConstant;
    // A curve calibrated before it was saved brings its lever's constant in its header only.
    if (k == 0.0 && m_pHeader->HasKey(SECTION_MISCELLANEOUS, CCurveFZ::KEY_LEVER_K))
        k = m_pHeader->GetNumber(SECTION_MISCELLANEOUS, CCurveFZ::KEY_LEVER_K);
    if (k == 0.0 || !std::isfinite(k))
    {
        LogMessage("[CCurve::ShowForceDistance] \"%s\" has no force constant", GetTitle().GetString());
        return FALSE;
    }
    // Force over the lever's constant is the deflection, in nm for nN and N/m; Z may be in another
    // length unit.
    const double lfToNanonewtons = ConvertUnitFactorOrOne(GetYUnit(), "nN");
    const double lfNanometresToX = ConvertUnitFactorOrOne("nm", GetXUnit().GetString());
    {
        CCurveDataLock lock(this, "CCurve::ShowForceDistance");
        if (!lock.IsLocked())
            return FALSE;
        const int lines = GetNumberOfLines();
        const int width = GetNumberOfPoints(-1);
        double lowest = DBL_MAX;
        for (int i = 0; i < lines; ++i)
            for (int j = 0; j < width; ++j)
            {
                double x = m_mxX[i][j] + m_mxY[i][j] * lfToNanonewtons / k * lfNanometresToX;
                if (k < 0)
                    x = -x;
                m_mxX[i][j] = x;
                lowest = std::fmin(lowest, x);
            }
        for (int i = 0; i < lines; ++i)
            for (int j = 0; j < width; ++j)
                m_mxX[i][j] -= lowest;
    }
    pFZ->m_bForceDistance = true;
    AddProcessToHeader("Show Force/Distance");
    UpdateLimits(false);
    return TRUE;
}

BOOL CCurve::ChangeUnits(CString xUnit, CString yUnit)
{
    if (xUnit.IsEmpty())
        xUnit = GetXRange().GetNormalizedUnit();
    if (yUnit.IsEmpty())
        yUnit = GetYRange().GetNormalizedUnit();
    const double fx = ConvertUnitFactor(GetXUnit(), xUnit);
    const double fy = ConvertUnitFactor(GetYUnit(), yUnit);
    if (fx == -1.0 || fy == -1.0)
        LogMessage(
            "[CCurve::ChangeUnits] \"%s\" or \"%s\" cannot be converted; the values are multiplied by -1",
            xUnit.GetString(), yUnit.GetString());
    CCurveDataLock lock(this, "CCurve::ChangeUnits");
    if (!lock.IsLocked())
        return FALSE;
    SetXUnit(xUnit);
    SetYUnit(yUnit);
    for (int i = 0; i < GetNumberOfLines(); ++i)
        for (int j = 0; j < GetNumberOfPoints(-1); ++j)
        {
            m_mxX[i][j] *= fx;
            m_mxY[i][j] *= fy;
        }
    return TRUE;
}

BOOL CCurve::Transform(double a, double b, double c, double d)
{
    CCurveDataLock lock(this, "CCurve::Transform");
    if (!lock.IsLocked())
        return FALSE;
    for (int i = 0; i < GetNumberOfLines(); ++i)
        for (int j = 0; j < GetNumberOfPoints(-1); ++j)
        {
            m_mxX[i][j] = b + a * m_mxX[i][j];
            m_mxY[i][j] = d + c * m_mxY[i][j];
        }
    return TRUE;
}

BOOL CCurve::ReversePointOrder()
{
    {
        CCurveDataLock lock(this, "CCurve::ReversePointOrder");
        if (!lock.IsLocked())
            return FALSE;
        const int width = GetNumberOfPoints(-1);
        for (int i = 0; i < GetNumberOfLines(); ++i)
            for (int j = 0; j < width / 2; ++j)
            {
                std::swap(m_mxX[i][j], m_mxX[i][width - 1 - j]);
                std::swap(m_mxY[i][j], m_mxY[i][width - 1 - j]);
            }
    }
    UpdateLimits(false);
    return TRUE;
}

BOOL CCurve::SortLinesByX(bool bPadToWidth)
{
    CCurveDataLock lock(this, "CCurve::SortLinesByX");
    if (!lock.IsLocked())
        return FALSE;
    const int width = GetNumberOfPoints(-1);
    std::vector<CRealPoint> points;
    try
    {
        points.reserve(width);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CCurve::SortLinesByX] No memory for %d points", width);
        return FALSE;
    }
    for (int i = 0; i < GetNumberOfLines(); ++i)
    {
        const int count = bPadToWidth ? OwnCount(this, i) : width;
        points.clear();
        for (int j = 0; j < count; ++j)
            points.emplace_back(m_mxX[i][j], m_mxY[i][j]);
        std::sort(points.begin(), points.end(),
                  [](const CRealPoint& a, const CRealPoint& b) { return a.x < b.x; });
        for (int j = 0; j < width; ++j)
        {
            // A line without own points keeps its slots as they are.
            if (points.empty())
                break;
            const CRealPoint& point = j < count ? points[j] : points.back();
            m_mxX[i][j] = point.x;
            m_mxY[i][j] = point.y;
        }
    }
    return TRUE;
}

BOOL CCurve::Histogram(const _sCurveHistogramRequest_t* pRequest)
{
    if (!pRequest || pRequest->nClasses < 1 || !(pRequest->lfMinimum < pRequest->lfMaximum))
        return FALSE;
    CAcquiredCurvesCounter* pCounter = GetAcquiredCurvesCounter();
    if (!pCounter)
    {
        LogMessage("[CCurve::Histogram] No acquired curves can be counted");
        return FALSE;
    }
    const int nClasses = pRequest->nClasses;
    std::vector<int> counts(static_cast<size_t>(nClasses), 0);
    CString channelName;
    CString unit;
    if (!pCounter->CountCurrentChannel(pRequest->pData, pRequest->lfMinimum, pRequest->lfMaximum, nClasses,
                                       counts.data(), &channelName, &unit) ||
        !SetSize(1, nClasses, true))
        return FALSE;
    {
        CCurveDataLock lock(this, "CCurve::Histogram");
        if (!lock.IsLocked())
            return FALSE;
        const double lfStep = (pRequest->lfMaximum - pRequest->lfMinimum) / nClasses;
        double x = pRequest->lfMinimum;
        for (int j = 0; j < nClasses; ++j)
        {
            m_mxX[0][j] = x;
            m_mxY[0][j] = counts[static_cast<size_t>(j)];
            x += lfStep;
        }
    }
    for (CCurveColorSettings* pColors :
         {m_pDrawingSettings->GetUserColors(), m_pDrawingSettings->GetDefaultColors()})
        pColors->SetLineStyle(CCurveColorSettings::STYLE_BARS, 0);
    SetYUnit("events");
    SetYAxisText(CFormattedString("Number of #y", true));
    SetXUnit(unit);
    SetXAxisText(CFormattedString(channelName + " [" + unit + "]", true));
    UpdateLimits(false);
    return TRUE;
}
