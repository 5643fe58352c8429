#include "process/DialogRoughness.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <new>
#include <system_error>

#include "data/CurveHistogram.h"
#include "data/ImageHistogram.h"
#include "data/ImageSTM.h"
#include "foundation/FormattedString.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Rounding.h"
#include "foundation/Units.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Edit.h"
#include "resources/Resource.h"

namespace
{
constexpr int DECIMALS = 4;

// The whole trimmed text as one number in the C conventions, whatever the process's locale.
bool ParseWholeNumber(CString text, double* pValue)
{
    text.Trim();
    const char* pFirst = text.GetString();
    const char* pLast = pFirst + text.GetLength();
    double parsed = 0.0;
    const auto result = std::from_chars(pFirst, pLast, parsed, std::chars_format::general);
    if (text.IsEmpty() || result.ec != std::errc() || result.ptr != pLast || !std::isfinite(parsed))
        return false;
    *pValue = parsed;
    return true;
}

// A dialog edit exchanged as a number: written in full precision, read back only when the whole
// text is one number.
void ExchangeNumber(CDataExchange* pDX, int nIDC, double& value, int iDigits)
{
    CWnd* pDialog = pDX->m_pDlgWnd;
    if (!pDX->m_bSaveAndValidate)
    {
        CString text;
        text.Format("%.*g", iDigits, value);
        pDialog->SetDlgItemText(nIDC, text);
        return;
    }
    CString text;
    pDialog->GetDlgItemText(nIDC, text);
    if (!ParseWholeNumber(text, &value))
    {
        ShowMessageBox(CDialogRoughness::MESSAGE_NOT_A_NUMBER, MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}

void ExchangeNumber(CDataExchange* pDX, int nIDC, float& value)
{
    double wide = value;
    ExchangeNumber(pDX, nIDC, wide, 6);
    value = static_cast<float>(wide);
}

void ExchangeNumber(CDataExchange* pDX, int nIDC, int& value)
{
    double wide = value;
    ExchangeNumber(pDX, nIDC, wide, 10);
    if (!pDX->HasFailed())
        value = static_cast<int>(std::clamp(std::trunc(wide), -2147483648.0, 2147483647.0));
}

// The whole text of an edit as an interval count; false when it is not one number.
bool ReadCount(CWnd* pDialog, int nIDC, int* pCount)
{
    CString text;
    pDialog->GetDlgItemText(nIDC, text);
    double parsed = 0.0;
    if (!ParseWholeNumber(text, &parsed))
        return false;
    *pCount = static_cast<int>(std::clamp(std::trunc(parsed), -2147483648.0, 2147483647.0));
    return true;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogRoughness, CDialogResizing)
ON_COMMAND(IDC_APPLY, &CDialogRoughness::OnApply)
ON_COMMAND(IDC_BUTTON_ROUGH_AUTO, &CDialogRoughness::OnAuto)
ON_COMMAND(IDC_BUTTON_CUSTOMIZE, &CDialogRoughness::OnCustomize)
ON_CONTROL(EN_KILLFOCUS, IDC_ED_INTERVAL, &CDialogRoughness::OnIntervalsKillFocus)
ON_MESSAGE(WM_VSCROLL, &CDialogRoughness::OnVScrollMessage)
END_MESSAGE_MAP()

CDialogRoughness::CDialogRoughness(CWnd* pParentView) : CDialogResizing(IDD_DIALOG_ROUGHNESS, pParentView)
{
    const DWORD dwNumber = ES_RIGHT | ES_READONLY | WS_TABSTOP;
    const std::vector<UnitItem_t> arrItems = {
        {"Button", "", BS_OWNERDRAW, 5, 5, 10, 170, IDC_Y_LABEL},
        {"Button", "", BS_OWNERDRAW, 17, 5, 10, 40, IDC_TOP_SCALE},
        {"Button", "", BS_OWNERDRAW, 30, 5, 200, 170, IDC_IM1},
        {"Button", "", BS_OWNERDRAW, 17, 135, 10, 40, IDC_BOTTOM_SCALE},
        {"Static", "", 0, 30, 178, 50, 10, IDC_X_LEFT_SCALE},
        {"Static", "", SS_CENTER, 80, 178, 100, 10, IDC_X_LABEL},
        {"Static", "", SS_RIGHT, 180, 178, 50, 10, IDC_X_RIGHT_SCALE},
        {"Button", "Roughness results:", BS_GROUPBOX, 238, 2, 148, 170, IDC_STATIC},
        {"Static", "Average height:", 0, 244, 16, 80, 10, IDC_STATIC},
        {"Edit", "", dwNumber, 326, 14, 55, 12, IDC_ED_AVERAGE},
        {"Static", "RMS roughness:", 0, 244, 32, 80, 10, IDC_STATIC},
        {"Edit", "", dwNumber, 326, 30, 55, 12, IDC_ED_SIGMA},
        {"Static", "Roughness average:", 0, 244, 48, 80, 10, IDC_STATIC},
        {"Edit", "", dwNumber, 326, 46, 55, 12, IDC_EDIT_ROUGHNESS_AVERAGE},
        {"Static", "Skewness:", 0, 244, 64, 80, 10, IDC_STATIC},
        {"Edit", "", dwNumber, 326, 62, 55, 12, IDC_EDIT_SKEWNESS},
        {"Static", "Kurtosis:", 0, 244, 80, 80, 10, IDC_STATIC},
        {"Edit", "", dwNumber, 326, 78, 55, 12, IDC_EDIT_KURTOSIS},
        {"Static", "Peak to peak:", 0, 244, 96, 80, 10, IDC_STATIC},
        {"Edit", "", dwNumber, 326, 94, 55, 12, IDC_EDIT_PEAK_PEAK},
        {"Static", "Max value:", 0, 244, 112, 80, 10, IDC_STATIC},
        {"Edit", "", dwNumber, 326, 110, 55, 12, IDC_EDIT_MAX_VALUE},
        {"Static", "Min value:", 0, 244, 128, 80, 10, IDC_STATIC},
        {"Edit", "", dwNumber, 326, 126, 55, 12, IDC_EDIT_MIN_VALUE},
        {"Static", "Plane offset:", 0, 244, 144, 80, 10, IDC_STATIC},
        {"Edit", "", dwNumber, 326, 142, 55, 12, IDC_ED_PLANE},
        {"Static", "Height unit:", 0, 244, 158, 80, 10, IDC_STATIC},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 326, 156, 55, 12, IDC_ED_UNIT},
        {"Button", "Limits:", BS_GROUPBOX, 5, 192, 225, 56, IDC_STATIC},
        {"Button", "Auto", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 12, 204, 45, 10,
         IDC_BUTTON_ROUGH_AUTO},
        {"Button", "Customize", BS_AUTORADIOBUTTON, 12, 218, 50, 10, IDC_BUTTON_CUSTOMIZE},
        {"Static", "Min:", 0, 70, 206, 20, 10, IDC_STATIC},
        {"Edit", "", ES_RIGHT | ES_READONLY | WS_TABSTOP, 92, 204, 50, 12, IDC_ED_MINHEIGHT},
        {"Static", "Max:", 0, 70, 222, 20, 10, IDC_STATIC},
        {"Edit", "", ES_RIGHT | ES_READONLY | WS_TABSTOP, 92, 220, 50, 12, IDC_ED_MAXHEIGHT},
        {"Static", "Intervals:", 0, 150, 206, 40, 10, IDC_STATIC},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 150, 220, 60, 12, IDC_ED_INTERVAL},
        {"ScrollBar", "", SBS_VERT, 211, 220, 10, 12, IDC_SPIN_ROUGHNESS_INTERVALS},
        {"Static", "Ironed surface:", 0, 238, 182, 90, 10, IDC_STATIC_ROUGHNESS_IRONED_SURFACE},
        {"Edit", "", dwNumber, 326, 180, 55, 12, IDC_EDIT_ROUGHNESS_IRONED_SURFACE},
        {"Button", "Apply", WS_TABSTOP, 238, 234, 45, 14, IDC_APPLY},
        {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 288, 234, 45, 14, IDOK},
        {"Button", "Cancel", WS_TABSTOP, 338, 234, 45, 14, IDCANCEL},
    };
    SetTemplateInDialogUnits(390, 254, arrItems);
}

CDialogRoughness::~CDialogRoughness() = default;

void CDialogRoughness::SetImage(const CImageSTM* pImage)
{
    m_pImage.reset(pImage ? new (std::nothrow) CImageSTM(pImage) : nullptr);
    if (pImage && !m_pImage)
        LogMessage("[CDialogRoughness::SetImage] No memory for a copy of the image");
    if (m_pImage)
        m_pImage->UpdateLimits();
}

void CDialogRoughness::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_Y_LABEL, m_labelY);
    DDX_Control(pDX, IDC_TOP_SCALE, m_labelTop);
    DDX_Control(pDX, IDC_IM1, m_previewHistogram);
    DDX_Control(pDX, IDC_BOTTOM_SCALE, m_labelBottom);
    ExchangeNumber(pDX, IDC_ED_AVERAGE, m_lfAverageHeight, 15);
    ExchangeNumber(pDX, IDC_ED_INTERVAL, m_iIntervals);
    ExchangeNumber(pDX, IDC_ED_MAXHEIGHT, m_lfMaxHeight, 15);
    ExchangeNumber(pDX, IDC_ED_MINHEIGHT, m_lfMinHeight, 15);
    ExchangeNumber(pDX, IDC_ED_PLANE, m_fPlaneOffset);
    ExchangeNumber(pDX, IDC_ED_SIGMA, m_lfRms, 15);
    ExchangeNumber(pDX, IDC_EDIT_ROUGHNESS_AVERAGE, m_lfRoughnessAverage, 15);
    ExchangeNumber(pDX, IDC_EDIT_SKEWNESS, m_lfSkewness, 15);
    ExchangeNumber(pDX, IDC_EDIT_KURTOSIS, m_lfKurtosis, 15);
    ExchangeNumber(pDX, IDC_EDIT_PEAK_PEAK, m_lfPeakToPeak, 15);
    ExchangeNumber(pDX, IDC_EDIT_MAX_VALUE, m_lfMaxValue, 15);
    ExchangeNumber(pDX, IDC_EDIT_MIN_VALUE, m_lfMinValue, 15);
    DDX_Text(pDX, IDC_ED_UNIT, m_strHeightUnit);
    DDX_Text(pDX, IDC_X_LABEL, m_strXLabel);
    DDX_Text(pDX, IDC_X_LEFT_SCALE, m_strXLeft);
    DDX_Text(pDX, IDC_X_RIGHT_SCALE, m_strXRight);
}

BOOL CDialogRoughness::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(TITLE);
    m_arrHistogram.assign(m_pImage ? static_cast<size_t>(m_pImage->GetColumns()) * m_pImage->GetRows() : 0,
                          0);
    m_iIntervals = DEFAULT_INTERVALS;
    if (m_pImage)
    {
        m_strHeightUnit = m_pImage->GetZAmplitude().GetNormalizedUnit();
        m_fPlaneOffset = static_cast<float>(m_pImage->GetPlaneOffset());
    }
    m_bCustomLimits = false;
    CalculateRoughness();
    UpdateLabels();
    ShowIronedSurface();
    CheckDlgButton(IDC_BUTTON_ROUGH_AUTO, 1);
    CheckDlgButton(IDC_BUTTON_CUSTOMIZE, 0);
    EnableLimitEdits();
    UpdateData(FALSE);
    return TRUE;
}

void CDialogRoughness::CalculateRoughness()
{
    if (!m_pImage || m_arrHistogram.empty())
        return;
    const CString zUnit = m_pImage->GetZUnit();
    double f = ConvertUnitFactor(zUnit.GetString(), m_strHeightUnit.GetString());
    if (f == -1.0)
    {
        LogMessage(
            "[CDialogRoughness] The height unit \"%s\" does not convert from \"%s\": heights stay in \"%s\"",
            m_strHeightUnit.GetString(), zUnit.GetString(), zUnit.GetString());
        m_strHeightUnit = zUnit;
        f = 1.0;
    }

    const bool bRelative = m_pImage->IsRelativeZ();
    const double zmin = m_pImage->GetMinimum();
    const double zmax = m_pImage->GetMaximum();
    double lo = zmin;
    double hi = zmax;
    const double r = bRelative ? f * zmin : 0.0;
    if (!m_bCustomLimits)
    {
        m_lfMinHeight = RoundToDecimals(bRelative ? 0.0 : f * zmin, DECIMALS);
        m_lfMaxHeight = RoundToDecimals(bRelative ? f * (zmax - zmin) : f * zmax, DECIMALS);
    }
    else
    {
        lo = m_lfMinHeight / f + (bRelative ? zmin : 0.0);
        hi = m_lfMaxHeight / f + (bRelative ? zmin : 0.0);
    }

    const int n = std::clamp(m_iIntervals, 1, GetHistogramCapacity());
    std::fill(m_arrHistogram.begin(), m_arrHistogram.end(), 0);
    double mean = 0.0, rms = 0.0, ra = 0.0, skewness = 0.0, kurtosis = 0.0, minValue = 0.0, maxValue = 0.0,
           peak = 0.0;
    // Equal limits count the values equal to them, all into the first interval.
    const bool bEqualLimits = lo == hi;
    if (!ComputeImageHistogram(m_pImage.get(), lo, bEqualLimits ? std::nextafter(hi, HUGE_VAL) : hi,
                               m_arrHistogram.data(), bEqualLimits ? 1 : n, &mean, &rms, &ra, &skewness,
                               &kurtosis, &minValue, &maxValue, &peak, f))
        LogMessage("[CDialogRoughness] No statistics between %g and %g", lo, hi);
    long long counted = 0;
    for (int i = 0; i < n; ++i)
        counted += m_arrHistogram[i];
    m_lfAverageHeight = counted > 0 ? RoundToDecimals(mean - r, DECIMALS) : 0.0;
    m_lfRms = RoundToDecimals(rms, DECIMALS);
    m_lfRoughnessAverage = RoundToDecimals(ra, DECIMALS);
    m_lfSkewness = RoundToDecimals(skewness, DECIMALS);
    m_lfKurtosis = RoundToDecimals(kurtosis, DECIMALS);
    m_lfMinValue = RoundToDecimals(minValue, DECIMALS);
    m_lfMaxValue = RoundToDecimals(maxValue, DECIMALS);
    m_lfPeakToPeak = RoundToDecimals(peak, DECIMALS);
    m_iMaxCount = *std::max_element(m_arrHistogram.begin(), m_arrHistogram.begin() + n);
    m_iMinCount =
        std::min(m_iMinCount, *std::min_element(m_arrHistogram.begin(), m_arrHistogram.begin() + n));
    m_previewHistogram.SetValues(m_arrHistogram.data(), n);
}

void CDialogRoughness::UpdateLabels()
{
    m_strXLeft.Format("%.2f", m_lfMinHeight);
    m_strXRight.Format("%.2f", m_lfMaxHeight);
    m_strXLabel = "Height(" + m_strHeightUnit + ")";
    if (!m_hWnd)
        return;
    m_labelY.SetText("Number of Events", 2);
    CString count;
    count.Format("%d", m_iMaxCount);
    m_labelTop.SetText(count, 3);
    count.Format("%d", m_iMinCount);
    m_labelBottom.SetText(count, 1);
}

void CDialogRoughness::ShowIronedSurface()
{
    if (!m_pImage || !m_hWnd)
        return;
    const CMeasure surface = m_pImage->GetSurfaceArea();
    CString text;
    text.Format("Ironed surface (%s):", surface.GetUnit().GetString());
    SetDlgItemText(IDC_STATIC_ROUGHNESS_IRONED_SURFACE, text);
    text.Format("%.4lf", surface.GetValue(nullptr));
    SetDlgItemText(IDC_EDIT_ROUGHNESS_IRONED_SURFACE, text);
}

void CDialogRoughness::EnableLimitEdits()
{
    for (int nID : {IDC_ED_MINHEIGHT, IDC_ED_MAXHEIGHT})
        if (auto* pEdit = dynamic_cast<CEdit*>(GetDlgItem(nID)))
            pEdit->SetReadOnly(m_bCustomLimits ? FALSE : TRUE);
}

void CDialogRoughness::OnApply()
{
    const int previous = m_iIntervals;
    if (!UpdateData(TRUE))
        return;
    if (m_bCustomLimits && m_lfMaxHeight < m_lfMinHeight)
    {
        ShowMessageBox(MESSAGE_MAX_BELOW_MIN, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_lfMaxHeight = RoundToDecimals(m_lfMaxHeight, DECIMALS);
    m_lfMinHeight = RoundToDecimals(m_lfMinHeight, DECIMALS);
    if (m_iIntervals < 1 || m_iIntervals > GetHistogramCapacity())
    {
        m_iIntervals = previous;
        UpdateData(FALSE);
        return;
    }
    CalculateRoughness();
    UpdateLabels();
    ShowIronedSurface();
    UpdateData(FALSE);
    Invalidate();
}

void CDialogRoughness::OnAuto()
{
    m_bCustomLimits = false;
    EnableLimitEdits();
    OnApply();
}

void CDialogRoughness::OnCustomize()
{
    m_bCustomLimits = true;
    EnableLimitEdits();
    UpdateData(FALSE);
    OnApply();
}

void CDialogRoughness::OnIntervalsKillFocus()
{
    int count = 0;
    const bool bNumber = ReadCount(this, IDC_ED_INTERVAL, &count);
    if (bNumber && count >= 1 && count <= GetHistogramCapacity())
        return;
    CString message = MESSAGE_INTERVALS_TOO_FEW;
    if (bNumber && count > GetHistogramCapacity())
        message.Format(MESSAGE_INTERVALS_TOO_MANY, GetHistogramCapacity() + 1);
    ShowMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    CString text;
    text.Format("%d", m_iIntervals);
    SetDlgItemText(IDC_ED_INTERVAL, text);
}

void CDialogRoughness::OnSpinIntervals(int iDelta)
{
    if (iDelta <= 0)
        m_iIntervals = std::min(m_iIntervals + 1, GetHistogramCapacity());
    else
        m_iIntervals = std::max(m_iIntervals - 1, 0);
    CString text;
    text.Format("%d", m_iIntervals);
    SetDlgItemText(IDC_ED_INTERVAL, text);
    OnApply();
}

LRESULT CDialogRoughness::OnVScrollMessage(WPARAM wParam, LPARAM lParam)
{
    CWnd* pBar = CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
    const UINT nCode = LOWORD(wParam);
    if (pBar && pBar->GetDlgCtrlID() == IDC_SPIN_ROUGHNESS_INTERVALS &&
        (nCode == SB_LINEUP || nCode == SB_LINEDOWN))
        OnSpinIntervals(nCode == SB_LINEUP ? -1 : 1);
    return 0;
}

void CDialogRoughness::FillHistogramCurve(CCurveHistogram* pCurve) const
{
    if (!pCurve)
        return;
    const int n = std::clamp(m_iIntervals, 1, std::max(GetHistogramCapacity(), 1));
    pCurve->SetSize(1, n, true);
    pCurve->SetYUnit(CCurveHistogram::DEFAULT_Y_UNIT);
    pCurve->SetYAxisText(CFormattedString("Number of #y", true));
    pCurve->SetXUnit(m_strHeightUnit);
    const CString channel = m_pImage ? m_pImage->GetAcquisitionChannel() : CString();
    pCurve->SetXAxisText(CFormattedString(channel + " [" + m_strHeightUnit + "]", true));
    const double width = (m_lfMaxHeight - m_lfMinHeight) / n;
    for (int i = 0; i < n; ++i)
        pCurve->SetPoint(0, i, m_lfMinHeight + i * width,
                         i < GetHistogramCapacity() ? static_cast<double>(m_arrHistogram[i]) : 0.0);
    pCurve->UpdateLimits(false);
    pCurve->SetStatistics(m_lfRms, m_lfAverageHeight, m_fPlaneOffset);
}
