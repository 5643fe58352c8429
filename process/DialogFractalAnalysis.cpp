#include "process/DialogFractalAnalysis.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

#include "curves/CurveColorSettings.h"
#include "curves/CurveDrawingSettings.h"
#include "curves/CurvePreviewMode.h"
#include "data/Curve.h"
#include "data/DialogCommentsRepresentation.h"
#include "data/GraphDocumentOpener.h"
#include "data/GraphicLayerPerimeters.h"
#include "data/ImageSTM.h"
#include "files/FullInfoHeaderPropertySheet.h"
#include "foundation/FormattedString.h"
#include "foundation/ImageHeader.h"
#include "foundation/LeastSquaresFits.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/NumberTexts.h"
#include "foundation/ProgressInterface.h"
#include "process/DialogFlooding.h"
#include "process/ImageSTMFlooded.h"
#include "resources/Resource.h"

namespace
{
constexpr int STYLE_LINES = 0;
constexpr int STYLE_CIRCLES = 1;
constexpr int LINEAR = 2;

void SetStyle(CCurve* pCurve, int iLine, int iStyle)
{
    CCurveDrawingSettings* pSettings = pCurve->GetDrawingSettings();
    if (GetCurvePreviewMode() == 0)
        pSettings->SetLineStyle(iLine, iStyle);
    pSettings->GetDefaultColors()->SetLineStyle(iStyle, iLine);
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogFractalAnalysis, CDialogResizing)
ON_COMMAND(ID_FRACTAL_ANALYSIS_LOAD, &CDialogFractalAnalysis::OnCreateWindow)
ON_COMMAND(IDC_BUTTON_FULL_INFO, &CDialogFractalAnalysis::OnFullInfo)
ON_COMMAND(IDC_BUTTON_CURVE_PREVIEW_COMMENTS, &CDialogFractalAnalysis::OnComments)
END_MESSAGE_MAP()

CDialogFractalAnalysis::CDialogFractalAnalysis(const CImageSTM* pImage, int nFeatures, const double* pAreas,
                                               const CString& strAreaUnit, const double* pPerimeters,
                                               const CString& strPerimeterUnit, CDialogFlooding* pParent)
    : CDialogResizing(IDD_DIALOG_FRACTAL_ANALYSIS, pParent), m_pImage(pImage),
      m_iFeatures(std::max(nFeatures, 0)), m_pAreas(pAreas), m_pPerimeters(pPerimeters),
      m_strAreaUnit(strAreaUnit), m_strPerimeterUnit(strPerimeterUnit), m_pFlooding(pParent)
{
    m_pCurve.reset(new (std::nothrow) CCurve("", "", CDrawingSettings::KIND_CURVE_IN_DIALOGS));
    if (m_pCurve)
    {
        m_pCurve->SetSize(2, m_iFeatures, true);
        SetStyle(m_pCurve.get(), -1, STYLE_CIRCLES);
    }
    m_preview.SetGraph(m_pCurve.get());
    const std::vector<UnitItem_t> arrItems = {
        {"Button", "", BS_OWNERDRAW, 5, 5, 240, 200, IDC_FRACTAL_CURVE_PREVIEW},
        {"Static", "Lines:", 0, 252, 8, 55, 10, IDC_STATIC},
        {"Static", "", 0, 310, 8, 60, 10, IDC_FRACTAL_LINES},
        {"Static", "Points:", 0, 252, 22, 55, 10, IDC_STATIC},
        {"Static", "", 0, 310, 22, 60, 10, IDC_FRACTAL_POINTS},
        {"Static", "X-Maximum:", 0, 252, 36, 55, 10, IDC_STATIC_FRACTAL_X_MAXIMUM},
        {"Static", "", 0, 310, 36, 60, 10, IDC_FRACTAL_X_MAXIMUM},
        {"Static", "X-Minimum:", 0, 252, 50, 55, 10, IDC_STATIC_FRACTAL_X_MINIMUM},
        {"Static", "", 0, 310, 50, 60, 10, IDC_FRACTAL_X_MINIMUM},
        {"Static", "Y-Maximum:", 0, 252, 64, 55, 10, IDC_STATIC_FRACTAL_Y_MAXIMUM},
        {"Static", "", 0, 310, 64, 60, 10, IDC_FRACTAL_Y_MAXIMUM},
        {"Static", "Y-Minimum:", 0, 252, 78, 55, 10, IDC_STATIC_FRACTAL_Y_MINIMUM},
        {"Static", "", 0, 310, 78, 60, 10, IDC_FRACTAL_Y_MINIMUM},
        {"Static", "File Name:", 0, 252, 94, 55, 10, IDC_STATIC},
        {"Edit", "", ES_READONLY, 252, 106, 120, 12, IDC_FRACTAL_FILE_NAME},
        {"Static", "Version:", 0, 252, 124, 55, 10, IDC_STATIC},
        {"Static", "", 0, 310, 124, 60, 10, IDC_FRACTAL_VERSION},
        {"Static", "Curve Type:", 0, 252, 138, 55, 10, IDC_STATIC},
        {"Static", "", 0, 252, 150, 120, 10, IDC_FRACTAL_CURVE_TYPE},
        {"Static", "", 0, 5, 210, 240, 10, IDC_FRACTAL_COMMENT_LINE},
        {"Button", "Comments", WS_TABSTOP, 252, 170, 58, 14, IDC_BUTTON_CURVE_PREVIEW_COMMENTS},
        {"Button", "Full Info", WS_TABSTOP, 314, 170, 58, 14, IDC_BUTTON_FULL_INFO},
        {"Button", "Create Window", WS_TABSTOP, 252, 230, 58, 14, ID_FRACTAL_ANALYSIS_LOAD},
        {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 314, 230, 58, 14, IDOK},
    };
    SetTemplateInDialogUnits(377, 250, arrItems);
}

CDialogFractalAnalysis::~CDialogFractalAnalysis()
{
    m_preview.SetGraph(nullptr);
}

void CDialogFractalAnalysis::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FRACTAL_CURVE_PREVIEW, m_preview);
}

BOOL CDialogFractalAnalysis::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(TITLE);
    if (!RunFractalAnalysis())
    {
        ShowMessageBox(MESSAGE_NO_PERIMETER, MB_OK | MB_ICONEXCLAMATION);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    m_preview.InitPreview();
    return TRUE;
}

BOOL CDialogFractalAnalysis::RunFractalAnalysis()
{
    if (!m_pCurve || !m_pImage)
        return FALSE;
    std::unique_ptr<CProgressInterface> pProgress(
        MakeProgress("Processing Fractal Analysis", m_iFeatures / 20 + 1));
    CString title;
    title.Format("Fractal Analysis from %s", m_pImage->GetTitle().GetString());
    m_pCurve->SetTitle(title);
    CImageHeader* pHeader = m_pCurve->GetHeader();
    pHeader->SetString(CCurve::SECTION_MISCELLANEOUS, CCurve::KEY_COMMENTS, m_pImage->GetTitle());
    if (m_pImage->Has3dModesSettings())
    {
        m_pCurve->SetXUnit((m_pImage->GetYAmplitude() * m_pImage->GetXAmplitude()).GetUnit());
        m_pCurve->SetYUnit("a.u.");
    }
    else
    {
        m_pCurve->SetXUnit(m_strAreaUnit);
        m_pCurve->SetYUnit(m_strPerimeterUnit);
    }
    m_pCurve->SetXAxisText(CFormattedString("Log(S)[#x]", true));
    m_pCurve->SetYAxisText(CFormattedString("Log(P)[#y]", true));
    SetStyle(m_pCurve.get(), 0, STYLE_CIRCLES);
    SetStyle(m_pCurve.get(), 1, STYLE_LINES);

    if (m_pFlooding)
    {
        auto* pImage = const_cast<CImageSTM*>(m_pImage);
        if (!m_pFlooding->GetPerimetersLayer()->FindPerimeters(pImage, m_iFeatures != 0, -1))
            return FALSE;
    }

    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < m_iFeatures && m_pAreas && m_pPerimeters; ++i)
    {
        // A logarithm of 0 or less would reach the fit and the header as infinite or NaN.
        if (!(m_pAreas[i] > 0.0) || !(m_pPerimeters[i] > 0.0))
        {
            LogMessage("[CDialogFractalAnalysis] Feature %d left out: area %g, perimeter %g", i + 1,
                       m_pAreas[i], m_pPerimeters[i]);
            continue;
        }
        points.emplace_back(std::log(m_pAreas[i]), std::log(m_pPerimeters[i]));
    }
    std::sort(points.begin(), points.end(),
              [](const std::pair<double, double>& a, const std::pair<double, double>& b)
              { return a.first < b.first; });
    const int n = static_cast<int>(points.size());
    std::vector<double> x(n);
    std::vector<double> y(n);
    for (int i = 0; i < n; ++i)
    {
        x[i] = points[i].first;
        y[i] = points[i].second;
    }
    m_lfAlpha = 0.0;
    m_lfIntercept = 0.0;
    if (n >= 2)
        LinearRegression(x.data(), y.data(), n, &m_lfAlpha, &m_lfIntercept);
    m_pCurve->SetSize(2, n, true);
    for (int i = 0; i < n; ++i)
    {
        m_pCurve->SetPoint(0, i, x[i], y[i]);
        m_pCurve->SetPoint(1, i, x[i], m_lfAlpha * x[i] + m_lfIntercept);
    }

    if (m_pFlooding)
    {
        const int iType = m_pFlooding->m_iFloodingType;
        pHeader->SetMeasure(CDialogFlooding::SECTION_FLOODING_INFO, "Flooding Min. Size",
                            m_pFlooding->GetMinSize());
        if (iType != CImageSTM::FLOOD_HOLES)
            pHeader->SetMeasure(CDialogFlooding::SECTION_FLOODING_INFO, "Flooding Min. Height",
                                m_pFlooding->GetMinHeight());
        if (iType != CImageSTM::FLOOD_HILLS)
            pHeader->SetMeasure(CDialogFlooding::SECTION_FLOODING_INFO, "Flooding Max. Height",
                                m_pFlooding->GetMaxHeight());
    }
    pHeader->SetString(SECTION_FRACTAL_ANALYSIS_INFO, "Expression", "P = \xB5 S^alpha");
    pHeader->SetNumber(SECTION_FRACTAL_ANALYSIS_INFO, "Alpha", m_lfAlpha);
    pHeader->SetNumber(SECTION_FRACTAL_ANALYSIS_INFO, "D = alpha * 2", 2.0 * m_lfAlpha);
    pHeader->SetNumber(SECTION_FRACTAL_ANALYSIS_INFO, "\xB5", std::exp(m_lfIntercept));
    m_pCurve->UpdateLimits(false);
    UpdateCurveInfo();
    return TRUE;
}

CString CDialogFractalAnalysis::ShortCommentLine(const CString& comments)
{
    CString line = comments;
    const int feed = comments.Find('\n');
    if (feed >= 0)
        line = comments.Left(std::max(feed - 1, 0));
    if (comments.GetLength() > COMMENT_LINE_LENGTH)
        line = line.Left(COMMENT_LINE_LENGTH - 3) + "...";
    return line;
}

void CDialogFractalAnalysis::UpdateCurveInfo()
{
    m_strCommentLine = ShortCommentLine(
        m_pCurve->GetHeader()->GetString(CCurve::SECTION_MISCELLANEOUS, CCurve::KEY_COMMENTS));
    if (!m_hWnd)
        return;
    CString text;
    text.Format("%d", m_pCurve->GetNumberOfLines());
    SetDlgItemText(IDC_FRACTAL_LINES, text);
    text.Format("%d", m_pCurve->GetNumberOfPoints(-1));
    SetDlgItemText(IDC_FRACTAL_POINTS, text);
    struct Extent_t
    {
        int nLabel;
        int nValue;
        const char* pszLabel;
        bool bX;
        double lfValue;
    };
    const Extent_t extents[] = {
        {IDC_STATIC_FRACTAL_X_MAXIMUM, IDC_FRACTAL_X_MAXIMUM, "X-Maximum [%s]:", true,
         m_pCurve->GetMaxX(LINEAR, LINEAR)},
        {IDC_STATIC_FRACTAL_X_MINIMUM, IDC_FRACTAL_X_MINIMUM, "X-Minimum [%s]:", true,
         m_pCurve->GetMinX(LINEAR, LINEAR)},
        {IDC_STATIC_FRACTAL_Y_MAXIMUM, IDC_FRACTAL_Y_MAXIMUM, "Y-Maximum [%s]:", false,
         m_pCurve->GetMaxY(LINEAR, LINEAR)},
        {IDC_STATIC_FRACTAL_Y_MINIMUM, IDC_FRACTAL_Y_MINIMUM, "Y-Minimum [%s]:", false,
         m_pCurve->GetMinY(LINEAR, LINEAR)},
    };
    for (const Extent_t& extent : extents)
    {
        text.Format(extent.pszLabel, (extent.bX ? m_pCurve->GetXUnit() : m_pCurve->GetYUnit()).GetString());
        SetDlgItemText(extent.nLabel, text);
        SetDlgItemText(extent.nValue, FormatNumber(extent.lfValue, 3));
    }
    SetDlgItemText(IDC_FRACTAL_FILE_NAME, m_pCurve->GetTitle());
    SetDlgItemText(IDC_FRACTAL_VERSION, m_pCurve->GetVersion());
    SetDlgItemText(IDC_FRACTAL_CURVE_TYPE, m_pCurve->GetFileTitle());
    SetDlgItemText(IDC_FRACTAL_COMMENT_LINE, m_strCommentLine);
}

void CDialogFractalAnalysis::OnCreateWindow()
{
    auto* pCopy = m_pCurve ? new (std::nothrow) CCurve(m_pCurve.get()) : nullptr;
    if (!pCopy)
        return;
    if (!OpenGraphInNewDocument(pCopy))
    {
        delete pCopy;
        return;
    }
    pCopy->GetDrawingSettings()->SetKind(CDrawingSettings::KIND_CURVE_STAND_ALONE, true);
}

void CDialogFractalAnalysis::OnFullInfo()
{
    CFullInfoHeaderPropertySheet sheet(m_pCurve->GetHeader(), "Full Info", this);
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

void CDialogFractalAnalysis::OnComments()
{
    CParametersFile* pHeader = m_pCurve->GetHeader();
    CDialogCommentsRepresentation dialog(&pHeader, CCurve::SECTION_MISCELLANEOUS, CCurve::KEY_COMMENTS, TRUE,
                                         this);
    dialog.DoModal();
    UpdateCurveInfo();
}
