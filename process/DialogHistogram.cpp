#include "process/DialogHistogram.h"

#include <algorithm>
#include <new>

#include "controls/NumericEdit.h"
#include "curves/CurveColorSettings.h"
#include "curves/CurveDrawingSettings.h"
#include "curves/CurveScaleSettings.h"
#include "data/CurveHistogram.h"
#include "data/GraphDocumentOpener.h"
#include "foundation/FormattedString.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "foundation/MessageBoxes.h"
#include "foundation/NumberTexts.h"
#include "foundation/Units.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Edit.h"
#include "resources/Resource.h"

namespace
{
constexpr int SCALE_BOTTOM = 0;
constexpr int SCALE_LEFT = 1;
constexpr int SCALE_RIGHT = 3;
constexpr int TICKS_OUT = 2;
constexpr int HISTOGRAM_MARGIN = 15;
} // namespace

BEGIN_MESSAGE_MAP(CDialogHistogram, CDialogResizing)
ON_COMMAND(IDC_BUTTON_APPLY, &CDialogHistogram::OnApply)
ON_COMMAND(IDC_BUTTON_CHECK_AUTO_OR_CUSTOMIZE, &CDialogHistogram::OnAutoOrCustomize)
ON_COMMAND(IDC_BUTTON_CREATE_WINDOW, &CDialogHistogram::OnCreateWindow)
END_MESSAGE_MAP()

CDialogHistogram::CDialogHistogram(const CString& strImageTitle, int nValues, const CString& strCountedName,
                                   const CString& strQuantity, const double* pValues, const CString& strUnit,
                                   CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_HISTOGRAM, pParent), m_strImageTitle(strImageTitle),
      m_strQuantity(strQuantity)
{
    if (pValues && nValues > 0)
        m_arrValues.assign(pValues, pValues + nValues);
    std::sort(m_arrValues.begin(), m_arrValues.end());
    m_strDisplayUnit = strUnit;
    if (!m_arrValues.empty())
    {
        m_strDisplayUnit = CMeasure(m_arrValues.back(), strUnit).GetNormalizedUnit();
        const double factor = ConvertUnitFactor(strUnit.GetString(), m_strDisplayUnit.GetString());
        if (factor == -1.0)
            m_strDisplayUnit = strUnit;
        else
            for (double& value : m_arrValues)
                value *= factor;
    }
    m_pCurve.reset(new (std::nothrow) CCurveHistogram(m_strDisplayUnit, strCountedName,
                                                      CDrawingSettings::KIND_CURVE_IN_DIALOGS));
    if (m_pCurve)
    {
        m_pCurve->SetXAxisText(CFormattedString(strQuantity + " [#x]", true));
        m_pCurve->SetYAxisText(CFormattedString("Number of #y", true));
        CCurveDrawingSettings* pSettings = m_pCurve->GetDrawingSettings();
        for (auto get : {&CDrawingSettings::GetScaleSettings, &CDrawingSettings::GetDefaultScaleSettings})
        {
            if (CCurveScaleSettings* pBottom = (pSettings->*get)(SCALE_BOTTOM))
            {
                pBottom->m_iTicksPlacement = TICKS_OUT;
                pBottom->m_lfAutoGap = 0.0;
            }
            for (int iScale : {SCALE_LEFT, SCALE_RIGHT})
                if (CCurveScaleSettings* pScale = (pSettings->*get)(iScale))
                    pScale->m_iMarginSize = HISTOGRAM_MARGIN;
        }
    }
    else
        LogMessage("[CDialogHistogram] No memory for the histogram curve");
    m_preview.SetGraph(m_pCurve.get());

    const std::vector<UnitItem_t> arrItems = {
        {"Button", "", BS_OWNERDRAW, 5, 5, 300, 180, IDC_CURVE_IMAGE},
        {"Static", "Number of intervals", 0, 312, 8, 75, 10, IDC_STATIC},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 312, 20, 60, 12, IDC_NUMBER_OF_INTERVALS},
        {"Button", "Auto", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 312, 40, 60, 14,
         IDC_BUTTON_CHECK_AUTO_OR_CUSTOMIZE},
        {"Static", "Maximum Value:", 0, 312, 60, 75, 10, IDC_STATIC},
        {"Edit", "", ES_RIGHT | ES_READONLY | WS_TABSTOP, 312, 72, 60, 12, IDC_ED_MAXIMUM_VALUE},
        {"Static", "MinimumValue:", 0, 312, 90, 75, 10, IDC_STATIC},
        {"Edit", "", ES_RIGHT | ES_READONLY | WS_TABSTOP, 312, 102, 60, 12, IDC_ED_MINIMUM_VALUE},
        {"Static", "Data Unit:", 0, 312, 120, 75, 10, IDC_STATIC},
        {"Edit", "", ES_RIGHT | ES_READONLY, 312, 132, 60, 12, IDC_ED_DATA_UNIT},
        {"Button", "Apply", BS_DEFPUSHBUTTON | WS_TABSTOP, 312, 152, 60, 14, IDC_BUTTON_APPLY},
        {"Button", "Create Window", WS_TABSTOP, 312, 170, 60, 14, IDC_BUTTON_CREATE_WINDOW},
        {"Button", "OK", WS_TABSTOP, 312, 188, 60, 14, IDOK},
    };
    SetTemplateInDialogUnits(380, 208, arrItems);
}

CDialogHistogram::~CDialogHistogram()
{
    m_preview.SetGraph(nullptr);
}

void CDialogHistogram::SetHeader(CImageHeader* pHeader)
{
    m_pHeader.reset(pHeader);
}

void CDialogHistogram::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CURVE_IMAGE, m_preview);
}

BOOL CDialogHistogram::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(TITLE);
    m_pEditIntervals = std::make_unique<CNumericEdit>(this);
    m_pEditIntervals->SubclassEdit(IDC_NUMBER_OF_INTERVALS, this, false, 9, 0, true, DEFAULT_INTERVALS,
                                   "Number of intervals");
    // Fewer than one interval has no width.
    m_pEditIntervals->SetMinimum(1.0, true);
    m_preview.InitPreview();
    m_bAuto = true;
    CheckDlgButton(IDC_BUTTON_CHECK_AUTO_OR_CUSTOMIZE, 0);
    if (m_pCurve)
    {
        CString title;
        title.Format("%s Histogram from %s", m_strQuantity.GetString(), m_strImageTitle.GetString());
        m_pCurve->SetTitle(title);
        m_pCurve->GetHeader()->SetString(CCurve::SECTION_MISCELLANEOUS, CCurve::KEY_COMMENTS, title);
    }
    ShowAutomaticRange();
    SetDlgItemText(IDC_ED_DATA_UNIT, m_strDisplayUnit);
    BuildHistogram();
    return TRUE;
}

void CDialogHistogram::ShowAutomaticRange()
{
    m_dMax = m_arrValues.empty() ? 0.0 : m_arrValues.back();
    m_dMin = 0.0;
    CString text;
    text.Format("%.2lf", m_dMax);
    SetDlgItemText(IDC_ED_MAXIMUM_VALUE, text);
    SetDlgItemText(IDC_ED_MINIMUM_VALUE, "0.00");
}

void CDialogHistogram::OnAutoOrCustomize()
{
    m_bAuto = !IsDlgButtonChecked(IDC_BUTTON_CHECK_AUTO_OR_CUSTOMIZE);
    SetDlgItemText(IDC_BUTTON_CHECK_AUTO_OR_CUSTOMIZE, m_bAuto ? "Auto" : "Customize");
    for (int nID : {IDC_ED_MAXIMUM_VALUE, IDC_ED_MINIMUM_VALUE})
        if (auto* pEdit = dynamic_cast<CEdit*>(GetDlgItem(nID)))
            pEdit->SetReadOnly(m_bAuto ? TRUE : FALSE);
}

void CDialogHistogram::OnApply()
{
    if (m_bAuto)
        ShowAutomaticRange();
    else
    {
        CString text;
        GetDlgItemText(IDC_ED_MINIMUM_VALUE, text);
        m_dMin = StringToDouble(text);
        GetDlgItemText(IDC_ED_MAXIMUM_VALUE, text);
        m_dMax = StringToDouble(text);
    }
    BuildHistogram();
}

void CDialogHistogram::BuildHistogram()
{
    if (!m_pCurve)
        return;
    const int n =
        m_pEditIntervals ? std::max(static_cast<int>(m_pEditIntervals->GetValue()), 1) : DEFAULT_INTERVALS;
    const double w = (m_dMax - m_dMin) / n;
    const double t = w * EDGE_TOLERANCE;
    m_pCurve->SetSize(1, n, true);
    double a = m_dMin;
    for (int i = 0; i < n; ++i)
    {
        const double b = a + w;
        const double lower = i == 0 ? a - t : a;
        int count = 0;
        for (const double v : m_arrValues)
        {
            const bool bAboveLower = i == 0 ? v >= lower : v > lower;
            const bool bBelowUpper = i == n - 1 ? v < b + t : v <= b;
            count += bAboveLower && bBelowUpper ? 1 : 0;
        }
        m_pCurve->SetPoint(0, i, a, count);
        a = b;
    }
    m_pCurve->UpdateLimits(false);
    if (m_hWnd)
        m_preview.Refresh(FALSE, TRUE);
}

void CDialogHistogram::OnCreateWindow()
{
    auto* pCopy = m_pCurve ? new (std::nothrow) CCurveHistogram(m_pCurve.get()) : nullptr;
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    if (!pCopy || !pOpener)
    {
        delete pCopy;
        ShowMessageBox(MESSAGE_NO_DOCUMENT, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CCurveDrawingSettings* pSettings = pCopy->GetDrawingSettings();
    pSettings->SetKind(CDrawingSettings::KIND_CURVE_STAND_ALONE, true);
    for (CCurveColorSettings* pColors : {pSettings->GetUserColors(), pSettings->GetDefaultColors()})
        for (int i = 0; i < pColors->GetNumberOfLines(); ++i)
            pColors->SetLineStyle(CCurveColorSettings::STYLE_BARS, i);
    if (m_pHeader)
        pCopy->GetHeader()->MergeFrom(*m_pHeader);
    if (!pOpener->OpenGraphInNewDocument(pCopy, true))
    {
        delete pCopy;
        ShowMessageBox(MESSAGE_NO_DOCUMENT, MB_OK | MB_ICONEXCLAMATION);
    }
}
