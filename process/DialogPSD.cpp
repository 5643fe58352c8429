#include "process/DialogPSD.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

#include "controls/NumericEdit.h"
#include "curves/CurveColorSettings.h"
#include "curves/CurveDrawingSettings.h"
#include "curves/CurvePreviewMode.h"
#include "curves/CurveScaleSettings.h"
#include "data/Curve.h"
#include "data/DialogCommentsRepresentation.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "files/FullInfoHeaderPropertySheet.h"
#include "foundation/FormattedString.h"
#include "foundation/ImageHeader.h"
#include "foundation/Interpolation.h"
#include "foundation/LeastSquaresFits.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/NumberTexts.h"
#include "foundation/UnitAlgebra.h"
#include "foundation/Units.h"
#include "platform/ui/DataExchange.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"

namespace
{
constexpr int LINEAR = 2;
constexpr int STYLE_LINES = 0;
constexpr int STYLE_LINES_AND_CIRCLES = 2;
constexpr int SCALE_BOTTOM = 0;
constexpr int SCALE_LEFT = 1;
constexpr int PSD_MARGIN = 15;
constexpr int PSD_CHARACTER_SIZE = 4;
constexpr double PI_SINGLE = 3.1415927;
constexpr int COMMENT_LINE_LENGTH = 30;
constexpr int STATUS_PANES = 4;
constexpr const char* UNIT_ARBITRARY = "a.u.";

void SetStyle(CCurve* pCurve, int iLine, int iStyle)
{
    CCurveDrawingSettings* pSettings = pCurve->GetDrawingSettings();
    if (GetCurvePreviewMode() == CURVE_PREVIEW_DEFAULT)
        pSettings->SetLineStyle(iLine, iStyle);
    pSettings->GetDefaultColors()->SetLineStyle(iStyle, iLine);
}

void SetScales(CCurve* pCurve)
{
    CCurveDrawingSettings* pSettings = pCurve->GetDrawingSettings();
    const bool bUser = GetCurvePreviewMode() == CURVE_PREVIEW_DEFAULT;
    for (int iScale : {SCALE_BOTTOM, SCALE_LEFT})
        for (CCurveScaleSettings* pScale : {bUser ? pSettings->GetScaleSettings(iScale) : nullptr,
                                            pSettings->GetDefaultScaleSettings(iScale)})
            if (pScale)
            {
                pScale->m_iMarginSize = PSD_MARGIN;
                pScale->m_iCharSize = PSD_CHARACTER_SIZE;
            }
}

// 1-based spline table through line 0 with zero slope at both ends; empty under 2 points.
std::vector<double> SplineTable(const CCurve& curve)
{
    const int n = curve.GetNumberOfPoints(0);
    if (n < 2)
        return {};
    std::vector<double> y2(n + 1, 0.0);
    if (SplineSecondDerivatives(curve.GetXLine(0) - 1, curve.GetYLine(0) - 1, n, 0.0, 0.0, y2.data()) != 0)
        return {};
    return y2;
}

CString CommentLine(const CString& comments)
{
    CString line = comments;
    const int feed = comments.FindOneOf("\r\n");
    if (feed >= 0)
        line = comments.Left(feed);
    if (line.GetLength() > COMMENT_LINE_LENGTH)
        line = line.Left(COMMENT_LINE_LENGTH - 3) + "...";
    return line;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogPSD, CDialogResizing)
ON_COMMAND(IDC_BUTTON_LOG_LINEAR_fit, &CDialogPSD::OnLinearFit)
ON_COMMAND(IDC_BUTTON_LOG_SCALES, &CDialogPSD::OnToggleScales)
ON_COMMAND(ID_OK, &CDialogPSD::OnCreateWindow)
ON_COMMAND(IDC_BUTTON_CURVE_PREVIEW_COMMENTS, &CDialogPSD::OnComments)
ON_COMMAND(IDC_BUTTON_FULL_INFO, &CDialogPSD::OnFullInfo)
ON_MESSAGE(WM_CURVE_PREVIEW_LOWER_LIMIT, &CDialogPSD::OnFirstPoint)
ON_MESSAGE(WM_CURVE_PREVIEW_UPPER_LIMIT, &CDialogPSD::OnSecondPoint)
ON_MESSAGE(WM_NUMERIC_FOCUS_LOST, &CDialogPSD::OnFieldConfirmed)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogPSD::OnFieldConfirmed)
END_MESSAGE_MAP()

CDialogPSD::CDialogPSD(const CGraph* pSource, CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_PSD, pParent), m_pSource(pSource)
{
    if (pSource && pSource->IsCurve())
        m_strHeightUnit = static_cast<const CCurve*>(pSource)->GetYRange().GetNormalized().GetUnit();
    else if (pSource && pSource->IsImageSTM())
        m_strHeightUnit = static_cast<const CImageSTM*>(pSource)->GetZAmplitude().GetNormalized().GetUnit();
    const std::vector<UnitItem_t> arrItems = {
        {"Button", "", BS_OWNERDRAW, 5, 5, 260, 210, IDC_BUTTON_PSD},
        {"Static", "", 0, 5, 220, 260, 10, IDC_STATIC_COMMENTS},
        {"Static", "Points:", 0, 272, 8, 60, 10, IDC_STATIC},
        {"Static", "", 0, 335, 8, 60, 10, IDC_PSD_POINTS},
        {"Static", "X-Maximum:", 0, 272, 22, 60, 10, IDC_STATIC_PSD_X_MAXIMUM},
        {"Static", "", 0, 335, 22, 60, 10, IDC_PSD_X_MAXIMUM},
        {"Static", "X-Minimum:", 0, 272, 36, 60, 10, IDC_STATIC_PSD_X_MINIMUM},
        {"Static", "", 0, 335, 36, 60, 10, IDC_PSD_X_MINIMUM},
        {"Static", "Y-Maximum:", 0, 272, 50, 60, 10, IDC_STATIC_PSD_Y_MAXIMUM},
        {"Static", "", 0, 335, 50, 60, 10, IDC_PSD_Y_MAXIMUM},
        {"Static", "Y-Minimum:", 0, 272, 64, 60, 10, IDC_STATIC_PSD_Y_MINIMUM},
        {"Static", "", 0, 335, 64, 60, 10, IDC_PSD_Y_MINIMUM},
        {"Button", "Comments", WS_TABSTOP, 272, 80, 58, 14, IDC_BUTTON_CURVE_PREVIEW_COMMENTS},
        {"Button", "Full Info", WS_TABSTOP, 334, 80, 58, 14, IDC_BUTTON_FULL_INFO},
        {"Button", "Linear fit", BS_GROUPBOX, 270, 100, 126, 84, IDC_STATIC},
        {"Static", "Slope:", 0, 276, 112, 50, 10, IDC_STATIC},
        {"Static", "", 0, 330, 112, 60, 10, IDC_PSD_SLOPE},
        {"Static", "Min (log({1/nm})):", 0, 276, 126, 64, 10, IDC_STATIC},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 342, 124, 40, 12, IDC_EDIT_PSD_FIT_MIN},
        {"ScrollBar", "", SBS_VERT, 383, 124, 10, 12, IDC_SCROLL_PSD_FIT_MIN},
        {"Static", "Max (log({1/nm})):", 0, 276, 142, 64, 10, IDC_STATIC},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 342, 140, 40, 12, IDC_EDIT_PSD_FIT_MAX},
        {"ScrollBar", "", SBS_VERT, 383, 140, 10, 12, IDC_SCROLL_PSD_FIT_MAX},
        {"Button", "Linear fit between limits", WS_TABSTOP, 276, 162, 114, 14, IDC_BUTTON_LOG_LINEAR_fit},
        {"Button", "Linear scales", WS_TABSTOP, 272, 190, 120, 14, IDC_BUTTON_LOG_SCALES},
        {"Button", "Create PSD window", WS_TABSTOP, 272, 210, 58, 14, ID_OK},
        {"Button", "Close window", WS_TABSTOP, 334, 210, 58, 14, IDCANCEL},
    };
    SetTemplateInDialogUnits(400, 235, arrItems);
}

CDialogPSD::~CDialogPSD()
{
    m_plot.SetGraph(nullptr);
}

int CDialogPSD::RunForCurve(const CCurve* pCurve, CWnd* pParent)
{
    if (!pCurve)
        return IDCANCEL;
    CDialogPSD dialog(pCurve, pParent);
    if (!dialog.ComputeFromCurve(pCurve))
    {
        ShowMessageBox(MESSAGE_TOO_FEW_POINTS, MB_OK | MB_ICONEXCLAMATION);
        return IDCANCEL;
    }
    return static_cast<int>(dialog.DoModal());
}

int CDialogPSD::RunForPsd(const CCurve* pPsd, bool bTwoDimensional, const CGraph* pSource, CWnd* pParent)
{
    CDialogPSD dialog(pSource, pParent);
    if (!dialog.SetUpFromPsd(pPsd, bTwoDimensional))
    {
        ShowMessageBox(MESSAGE_NO_SPECTRUM, MB_OK | MB_ICONEXCLAMATION);
        return IDCANCEL;
    }
    return static_cast<int>(dialog.DoModal());
}

BOOL CDialogPSD::ComputeFromCurve(const CCurve* pCurve)
{
    const int n = pCurve ? pCurve->GetNumberOfPoints(0) : 0;
    const CMeasure range = pCurve ? pCurve->GetXRange() : CMeasure();
    if (n < MIN_POINTS || !(std::fabs(range.GetValue("")) > 0.0) || !std::isfinite(range.GetValue("")))
    {
        LogMessage("[CDialogPSD] %d points over an X range of %g: no power spectral density", n,
                   range.GetValue(""));
        return FALSE;
    }
    // The heights in the normalised unit of their range, which the density's unit names.
    const CString heightUnit = pCurve->GetYRange().GetNormalized().GetUnit();
    double heightFactor = ConvertUnitFactor(pCurve->GetYUnit().GetString(), heightUnit.GetString());
    if (heightFactor == -1.0)
        heightFactor = 1.0;
    std::vector<double> re(n);
    std::vector<double> im(n, 0.0);
    double mean = 0.0;
    for (int i = 0; i < n; ++i)
        mean += pCurve->GetY(0, i) * heightFactor;
    mean /= n;
    for (int i = 0; i < n; ++i)
        re[i] = pCurve->GetY(0, i) * heightFactor - mean;
    if (!CImageSTM::DirectFFT(re.data(), im.data(), n, false, true))
        return FALSE;

    double L = std::fabs(range.GetValue(""));
    CString xUnit;
    CString yUnit;
    const double lengthFactor = ConvertUnitFactor(range.GetUnit().GetString(), heightUnit.GetString());
    if (lengthFactor != -1.0)
    {
        L *= lengthFactor;
        yUnit = MultiplyUnits(heightUnit, heightUnit, heightUnit);
        xUnit = InvertUnit(heightUnit);
    }
    else
    {
        yUnit = MultiplyUnits(range.GetUnit(), PowerUnit(heightUnit, 2.0f));
        xUnit = InvertUnit(range.GetUnit());
    }
    const int half = n / 2;
    auto pPsd =
        std::make_unique<CCurve>(UNIT_ARBITRARY, UNIT_ARBITRARY, CDrawingSettings::KIND_CURVE_IN_DIALOGS);
    pPsd->SetXAxisText(CFormattedString("[#x]", false));
    pPsd->SetYAxisText(CFormattedString("[#y]", false));
    pPsd->SetSize(2, half, true);
    SetStyle(pPsd.get(), 0, STYLE_LINES_AND_CIRCLES);
    SetStyle(pPsd.get(), 1, STYLE_LINES);
    SetScales(pPsd.get());
    const double nn = static_cast<double>(n) * n;
    for (int i = 0; i < half; ++i)
        pPsd->SetPoint(0, i, i / L, (re[i] * re[i] + im[i] * im[i]) * L / nn);
    pPsd->SetXUnit(xUnit);
    pPsd->SetYUnit(yUnit);
    pPsd->UpdateLimits(false);
    return SetUpFromPsd(pPsd.get(), false);
}

BOOL CDialogPSD::SetUpFromPsd(const CCurve* pPsd, bool bTwoDimensional)
{
    m_bTwoDimensional = bTwoDimensional;
    if (!pPsd || pPsd->GetNumberOfPoints(0) < 2)
    {
        LogMessage("[CDialogPSD] A spectrum of fewer than 2 points: nothing shown");
        return FALSE;
    }
    m_pPsdCurve.reset(new (std::nothrow) CCurve(pPsd));
    m_pLogCurve.reset(new (std::nothrow)
                          CCurve(UNIT_ARBITRARY, UNIT_ARBITRARY, CDrawingSettings::KIND_CURVE_IN_DIALOGS));
    if (!m_pPsdCurve || !m_pLogCurve)
    {
        LogMessage("[CDialogPSD] No memory for the spectrum's curves");
        return FALSE;
    }
    const int m = m_pPsdCurve->GetNumberOfPoints(0);
    if (m_pPsdCurve->GetNumberOfLines() < 2)
        m_pPsdCurve->SetSize(2, m, true);
    m_arrPsdSpline = SplineTable(*m_pPsdCurve);
    for (int i = 0; i < m; ++i)
    {
        m_pPsdCurve->SetX(1, i, m_pPsdCurve->GetX(0, i));
        m_pPsdCurve->SetY(1, i, m_pPsdCurve->GetY(0, i));
    }
    m_pPsdCurve->UpdateLimits(false);

    // A density of 0 (or a k of 0) has no logarithm: such points stay out of the log curve.
    m_arrLogToPsd.clear();
    for (int i = 1; i < m; ++i)
        if (m_pPsdCurve->GetX(0, i) > 0.0 && m_pPsdCurve->GetY(0, i) > 0.0)
            m_arrLogToPsd.push_back(i);
    const int nLog = static_cast<int>(m_arrLogToPsd.size());
    m_pLogCurve->SetSize(2, nLog, true);
    for (int i = 0; i < nLog; ++i)
    {
        const int k = m_arrLogToPsd[i];
        m_pLogCurve->SetPoint(0, i, std::log10(m_pPsdCurve->GetX(0, k)), std::log10(m_pPsdCurve->GetY(0, k)));
    }
    if (nLog < m - 1)
        LogMessage("[CDialogPSD] %d points of the spectrum without a logarithm left out", m - 1 - nLog);
    SetStyle(m_pLogCurve.get(), 0, STYLE_LINES_AND_CIRCLES);
    SetStyle(m_pLogCurve.get(), 1, STYLE_LINES);
    SetScales(m_pLogCurve.get());
    m_pLogCurve->UpdateLimits(false);
    m_arrLogSpline = SplineTable(*m_pLogCurve);
    FitLine(0, nLog, true);
    m_pLogCurve->SetXUnit("log(" + m_pPsdCurve->GetXUnit() + ")");
    m_pLogCurve->SetYUnit("log(" + m_pPsdCurve->GetYUnit() + ")");
    m_pLogCurve->SetXAxisText(CFormattedString("k[#x]", false));
    m_pLogCurve->SetYAxisText(CFormattedString("PSD[#y]", false));
    CString title;
    title.Format("PSD from %s", m_pSource ? m_pSource->GetTitle().GetString() : "");
    m_pPsdCurve->SetTitle(title);
    m_pLogCurve->SetTitle(title);

    // Every point of the density counts towards the total (Parseval).
    m_measTotalRms = CMeasure(Rms(*m_pPsdCurve, 0, m, m_bTwoDimensional), m_strHeightUnit);
    for (CCurve* pCurve : {m_pLogCurve.get(), m_pPsdCurve.get()})
        pCurve->GetHeader()->SetMeasure(CCurve::SECTION_MISCELLANEOUS, KEY_TOTAL_RMS, m_measTotalRms);
    m_pLogCurve->GetHeader()->SetNumber(CCurve::SECTION_MISCELLANEOUS, KEY_SLOPE, m_lfSlope);
    m_bLogMode = true;
    m_pDisplayed = m_pLogCurve.get();
    return TRUE;
}

double CDialogPSD::Rms(const CCurve& psd, int iFirst, int iEnd, bool bTwoDimensional)
{
    const int n = psd.GetNumberOfPoints(0);
    iFirst = std::max(iFirst, 0);
    iEnd = std::min(iEnd, n);
    if (n < 2 || iFirst >= iEnd)
        return 0.0;
    const double dk = psd.GetX(0, 1) - psd.GetX(0, 0);
    double sum = 0.0;
    for (int i = iFirst; i < iEnd; ++i)
        sum += bTwoDimensional ? psd.GetY(0, i) * dk * i : psd.GetY(0, i);
    const double square = (bTwoDimensional ? 2.0 * PI_SINGLE : 2.0) * dk * sum;
    return square > 0.0 ? std::sqrt(square) : 0.0;
}

void CDialogPSD::FitLine(int iFirst, int iEnd, bool bCap)
{
    const int n = m_pLogCurve->GetNumberOfPoints(0);
    iFirst = std::clamp(iFirst, 0, n);
    iEnd = std::clamp(iEnd, iFirst, n);
    m_lfSlope = 0.0;
    m_lfIntercept = 0.0;
    if (iEnd - iFirst >= 2)
        LinearRegression(m_pLogCurve->GetXLine(0) + iFirst, m_pLogCurve->GetYLine(0) + iFirst, iEnd - iFirst,
                         &m_lfSlope, &m_lfIntercept);
    const double maxY =
        n > 0 ? *std::max_element(m_pLogCurve->GetYLine(0), m_pLogCurve->GetYLine(0) + n) : 0.0;
    int iDrawnFrom = n;
    for (int i = 0; i < n; ++i)
    {
        const double x = m_pLogCurve->GetX(0, i);
        double y = m_lfSlope * x + m_lfIntercept;
        if (bCap)
        {
            if (y < maxY && iDrawnFrom == n)
                iDrawnFrom = i;
            y = std::min(y, maxY);
        }
        m_pLogCurve->SetPoint(1, i, x, y);
    }
    m_pLogCurve->GetDrawingSettings()->SetLineRange(1, bCap ? iDrawnFrom : iFirst, bCap ? n : iEnd);
    m_pLogCurve->UpdateLimits(false);
}

void CDialogPSD::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUTTON_PSD, m_plot);
}

BOOL CDialogPSD::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(TITLE);
    if (!m_pDisplayed)
        return TRUE;
    m_plot.SetGraph(m_pDisplayed);
    m_plot.InitPreview();
    const double minX = m_pLogCurve->GetNumberOfPoints(0) > 0 ? m_pLogCurve->GetMinX(LINEAR, LINEAR) : 0.0;
    const double maxX = m_pLogCurve->GetNumberOfPoints(0) > 0 ? m_pLogCurve->GetMaxX(LINEAR, LINEAR) : 0.0;
    struct Field_t
    {
        std::unique_ptr<CNumericEdit>* ppEdit;
        int nID;
        int nScrollID;
        const char* pszName;
        double lfValue;
    };
    for (const Field_t& field :
         {Field_t{&m_pMinEdit, IDC_EDIT_PSD_FIT_MIN, IDC_SCROLL_PSD_FIT_MIN, "Min (log({1/nm}))", minX},
          Field_t{&m_pMaxEdit, IDC_EDIT_PSD_FIT_MAX, IDC_SCROLL_PSD_FIT_MAX, "Max (log({1/nm}))", maxX}})
    {
        *field.ppEdit = std::make_unique<CNumericEdit>(this);
        (*field.ppEdit)
            ->SubclassEdit(field.nID, this, true, 6, 3, true, field.lfValue, field.pszName, -1,
                           field.nScrollID);
        (*field.ppEdit)->SetSteps(1, 0.1, 0.01, 0.001);
        (*field.ppEdit)->SetMinimum(minX, true);
        (*field.ppEdit)->SetMaximum(maxX, true);
    }
    SetStatusPane(0, STATUS_CLIP);
    UpdateReadouts();
    return TRUE;
}

void CDialogPSD::SetStatusPane(int iPane, const CString& text)
{
    const CCommonApp* pApp = GetCommonApp();
    if (CZoltMainFrame* pFrame = pApp ? pApp->GetRepresentationFrame() : nullptr)
        pFrame->SetStatusText(text, iPane, FALSE);
}

void CDialogPSD::ClearStatusPanes()
{
    for (int i = 0; i < STATUS_PANES; ++i)
        SetStatusPane(i, "");
}

void CDialogPSD::UpdateReadouts()
{
    if (!m_pDisplayed)
        return;
    m_strCommentLine = CommentLine(
        m_pDisplayed->GetHeader()->GetString(CCurve::SECTION_MISCELLANEOUS, CCurve::KEY_COMMENTS));
    if (!m_hWnd)
        return;
    CString text;
    text.Format("%d", m_pDisplayed->GetNumberOfPoints(0));
    SetDlgItemText(IDC_PSD_POINTS, text);
    const bool bEmpty = m_pDisplayed->GetNumberOfPoints(0) == 0;
    struct Extent_t
    {
        int nLabel;
        int nValue;
        const char* pszLabel;
        bool bX;
        double lfValue;
    };
    const Extent_t extents[] = {
        {IDC_STATIC_PSD_X_MAXIMUM, IDC_PSD_X_MAXIMUM, "X-Max [%s]:", true,
         bEmpty ? 0.0 : m_pDisplayed->GetMaxX(LINEAR, LINEAR)},
        {IDC_STATIC_PSD_X_MINIMUM, IDC_PSD_X_MINIMUM, "X-Min [%s]:", true,
         bEmpty ? 0.0 : m_pDisplayed->GetMinX(LINEAR, LINEAR)},
        {IDC_STATIC_PSD_Y_MAXIMUM, IDC_PSD_Y_MAXIMUM, "Y-Max [%s]:", false,
         bEmpty ? 0.0 : m_pDisplayed->GetMaxY(LINEAR, LINEAR)},
        {IDC_STATIC_PSD_Y_MINIMUM, IDC_PSD_Y_MINIMUM, "Y-Min [%s]:", false,
         bEmpty ? 0.0 : m_pDisplayed->GetMinY(LINEAR, LINEAR)},
    };
    for (const Extent_t& extent : extents)
    {
        text.Format(extent.pszLabel,
                    (extent.bX ? m_pDisplayed->GetXUnit() : m_pDisplayed->GetYUnit()).GetString());
        SetDlgItemText(extent.nLabel, text);
        SetDlgItemText(extent.nValue, FormatNumber(extent.lfValue, 3));
    }
    SetDlgItemText(IDC_PSD_SLOPE, FormatNumber(m_lfSlope, 4));
    SetDlgItemText(IDC_STATIC_COMMENTS, m_strCommentLine);
}

double CDialogPSD::SplineAt(double x) const
{
    const CCurve* pCurve = m_pDisplayed;
    const std::vector<double>& table = m_bLogMode ? m_arrLogSpline : m_arrPsdSpline;
    const int n = pCurve ? pCurve->GetNumberOfPoints(0) : 0;
    double value = 0.0;
    if (n < 2 || static_cast<int>(table.size()) != n + 1 ||
        SplineValue(pCurve->GetXLine(0) - 1, pCurve->GetYLine(0) - 1, table.data(), n, x, &value) != 0)
        return 0.0;
    return value;
}

int CDialogPSD::PsdIndex(int iDisplayed) const
{
    if (!m_bLogMode)
        return iDisplayed;
    if (m_arrLogToPsd.empty())
        return 0;
    if (iDisplayed >= static_cast<int>(m_arrLogToPsd.size()))
        return m_arrLogToPsd.back() + 1;
    return m_arrLogToPsd[std::max(iDisplayed, 0)];
}

int CDialogPSD::IndexNotBelow(const CCurve& curve, double x, int iFrom) const
{
    const int n = curve.GetNumberOfPoints(0);
    int i = std::max(iFrom, 0);
    while (i < n && curve.GetX(0, i) < x)
        ++i;
    return i;
}

double CDialogPSD::GetRmsBetweenCursors() const
{
    if (!m_pDisplayed || !m_pPsdCurve)
        return 0.0;
    const int i0 = IndexNotBelow(*m_pDisplayed, m_lfCursor1, 0);
    const int i1 = IndexNotBelow(*m_pDisplayed, m_lfCursor2, i0);
    return Rms(*m_pPsdCurve, PsdIndex(i0), PsdIndex(i1), m_bTwoDimensional);
}

void CDialogPSD::UpdateCursorReadouts()
{
    if (!m_pDisplayed || !m_pPsdCurve)
        return;
    const double y1 = SplineAt(m_lfCursor1);
    const double y2 = SplineAt(m_lfCursor2);
    CString text;
    text.Format("\tVertical lines at:(%s,%s) , (%s,%s)", FormatNumberDecimals(m_lfCursor1, 3).GetString(),
                FormatNumberDecimals(y1, 3).GetString(), FormatNumberDecimals(m_lfCursor2, 3).GetString(),
                FormatNumberDecimals(y2, 3).GetString());
    SetStatusPane(1, text);
    const auto Wavelength = [this](double x)
    {
        const double k = m_bLogMode ? std::pow(10.0, x) : x;
        return k != 0.0 ? 1.0 / k : 0.0;
    };
    const CString lengthUnit = InvertUnit(m_pPsdCurve->GetXUnit());
    const CMeasure w1(Wavelength(m_lfCursor1), lengthUnit);
    const CMeasure w2(Wavelength(m_lfCursor2), lengthUnit);
    const CString unit =
        (std::fabs(w1.GetValue("")) > std::fabs(w2.GetValue("")) ? w1 : w2).GetNormalizedUnit();
    double factor = ConvertUnitFactor(lengthUnit.GetString(), unit.GetString());
    if (factor == -1.0)
        factor = 1.0;
    text.Format("\tVertical lines at Wavelength(%s):(%s,%s)", unit.GetString(),
                FormatNumberDecimals(w1.GetValue("") * factor, 3).GetString(),
                FormatNumberDecimals(w2.GetValue("") * factor, 3).GetString());
    SetStatusPane(2, text);
    // An RMS is a height, as the total RMS is, not a density.
    text.Format("RMS between cursors=%.2f %s", GetRmsBetweenCursors(), m_strHeightUnit.GetString());
    SetStatusPane(3, text);
}

void CDialogPSD::TakeMarker(int iWhich)
{
    m_plot.DrawIntervalMarkers(true, iWhich);
    const CRealPoint values = m_plot.UpdateMarkerValues();
    m_lfCursor1 = values.x;
    m_lfCursor2 = values.y;
    if (m_pMinEdit && m_pMaxEdit)
    {
        if (iWhich == 0)
        {
            m_pMinEdit->SetValue(m_lfCursor1, false, true);
            m_pMaxEdit->SetMinimum(m_lfCursor1, true);
        }
        else
        {
            m_pMaxEdit->SetValue(m_lfCursor2, false, true);
            m_pMinEdit->SetMaximum(m_lfCursor2, true);
        }
    }
    UpdateCursorReadouts();
}

LRESULT CDialogPSD::OnFirstPoint(WPARAM, LPARAM)
{
    TakeMarker(0);
    return 0;
}

LRESULT CDialogPSD::OnSecondPoint(WPARAM, LPARAM)
{
    TakeMarker(1);
    return 0;
}

LRESULT CDialogPSD::OnFieldConfirmed(WPARAM, LPARAM lParam)
{
    auto* pEdit = reinterpret_cast<CNumericEdit*>(lParam);
    if (pEdit && pEdit == m_pMinEdit.get())
        SetCursorFromField(0, pEdit->GetValue());
    else if (pEdit && pEdit == m_pMaxEdit.get())
        SetCursorFromField(1, pEdit->GetValue());
    return 0;
}

void CDialogPSD::SetCursorFromField(int iWhich, double lfValue)
{
    if (!m_pLogCurve || m_pLogCurve->GetNumberOfPoints(0) == 0)
        return;
    const double minX = m_pLogCurve->GetMinX(LINEAR, LINEAR);
    const double maxX = m_pLogCurve->GetMaxX(LINEAR, LINEAR);
    const double fraction = maxX > minX ? (lfValue - minX) / (maxX - minX) : 0.0;
    if (iWhich == 0)
    {
        m_lfCursor1 = lfValue;
        if (m_pMaxEdit)
            m_pMaxEdit->SetMinimum(lfValue, true);
        m_plot.m_ptLeftMarker.x = fraction;
    }
    else
    {
        m_lfCursor2 = lfValue;
        if (m_pMinEdit)
            m_pMinEdit->SetMaximum(lfValue, true);
        m_plot.m_ptRightMarker.x = fraction;
    }
    m_plot.DrawIntervalMarkers(true, iWhich);
    if (m_plot.GetSafeHwnd())
        m_plot.Invalidate();
    UpdateCursorReadouts();
}

void CDialogPSD::OnLinearFit()
{
    if (!m_pLogCurve || !m_bLogMode)
        return;
    const int i0 = IndexNotBelow(*m_pLogCurve, m_lfCursor1, 0);
    const int i1 = IndexNotBelow(*m_pLogCurve, m_lfCursor2, i0);
    FitLine(i0, i1, false);
    m_pLogCurve->GetHeader()->SetNumber(CCurve::SECTION_MISCELLANEOUS, KEY_SLOPE, m_lfSlope);
    if (m_plot.GetSafeHwnd())
        m_plot.Invalidate();
    UpdateReadouts();
    UpdateCursorReadouts();
}

void CDialogPSD::OnToggleScales()
{
    if (!m_pLogCurve || !m_pPsdCurve)
        return;
    m_bLogMode = !m_bLogMode;
    m_pDisplayed = m_bLogMode ? m_pLogCurve.get() : m_pPsdCurve.get();
    if (m_hWnd)
    {
        SetDlgItemText(IDC_BUTTON_LOG_SCALES, m_bLogMode ? "Linear scales" : "Log. scales");
        for (int nID : {IDC_BUTTON_LOG_LINEAR_fit, IDC_EDIT_PSD_FIT_MIN, IDC_EDIT_PSD_FIT_MAX,
                        IDC_SCROLL_PSD_FIT_MIN, IDC_SCROLL_PSD_FIT_MAX})
            if (CWnd* pItem = GetDlgItem(nID))
                pItem->EnableWindow(m_bLogMode ? TRUE : FALSE);
        m_plot.ResetMarkers();
        m_plot.SetGraph(m_pDisplayed);
        m_plot.InitPreview();
        m_plot.Invalidate();
    }
    UpdateReadouts();
}

void CDialogPSD::OnCreateWindow()
{
    ClearStatusPanes();
    auto* pCopy = m_pDisplayed ? new (std::nothrow) CCurve(m_pDisplayed) : nullptr;
    if (!pCopy)
        return;
    pCopy->GetDrawingSettings()->SetKind(CDrawingSettings::KIND_CURVE_STAND_ALONE, true);
    if (!OpenGraphInNewDocument(pCopy))
    {
        delete pCopy;
        return;
    }
    EndDialog(IDOK);
}

void CDialogPSD::OnCloseWindow()
{
    ClearStatusPanes();
    EndDialog(IDCANCEL);
}

void CDialogPSD::OnCancel()
{
    OnCloseWindow();
}

void CDialogPSD::OnComments()
{
    if (!m_pDisplayed)
        return;
    CParametersFile* pHeader = m_pDisplayed->GetHeader();
    CDialogCommentsRepresentation dialog(&pHeader, CCurve::SECTION_MISCELLANEOUS, CCurve::KEY_COMMENTS, TRUE,
                                         this);
    dialog.DoModal();
    UpdateReadouts();
}

void CDialogPSD::OnFullInfo()
{
    if (!m_pDisplayed)
        return;
    CFullInfoHeaderPropertySheet sheet(m_pDisplayed->GetHeader(), "Full Info", this);
    const char* const keys[][2] = {
        {"General Info", "X axis unit"},         {"General Info", "Y axis unit"},
        {"General Info", "Curve processes"},     {"Miscellaneous", "Version"},
        {"Miscellaneous", "Comments"},           {"Limit Settings", "Limit Channel"},
        {"Fractal Analysis Info", "Expression"}, {"Cits IV Info", "Process"},
    };
    for (const auto& key : keys)
        sheet.ShowSectionKey(key[0], key[1]);
    sheet.DoModal();
}
