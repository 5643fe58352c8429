#include "litho/DialogPreviewLithoCurves.h"

#include "controls/NumericEdit.h"
#include "data/ImageSTM.h"
#include "data/LithoCurves.h"
#include "foundation/Measure.h"
#include "resources/Resource.h"
#include "view/CurvePreviewDialog.h"

BEGIN_MESSAGE_MAP(CDialogPreviewLithoCurves, CDialogGraphPreview)
ON_COMMAND(IDC_BUTTON_PREVIEW_CURVE, &CDialogPreviewLithoCurves::OnShowCurve)
END_MESSAGE_MAP()

namespace
{
CString Number(const char* pFormat, double lfValue)
{
    CString text;
    text.Format(pFormat, lfValue);
    return text;
}

CString Count(int count)
{
    CString text;
    text.Format("%d", count);
    return text;
}
} // namespace

CDialogPreviewLithoCurves::CDialogPreviewLithoCurves(CLithoCurves* pCurves, int iMode, CWnd* pParent,
                                                     CSTMDoc* pDocument)
    : CDialogGraphPreview(pCurves, 1, IDD_DIALOG_LITHO_CURVES_PREVIEW, iMode, pParent, pDocument),
      m_pCurves(pCurves)
{
    // Labels left, values right of them, beside the base image.
    struct Row_t
    {
        const char* pLabel;
        UINT nLabelID;
        UINT nValueID;
    };
    const Row_t rows[] = {
        {"Number of curves:", IDC_STATIC, IDC_STATIC_LITHO_CURVES_COUNT},
        {"Head type:", IDC_STATIC, IDC_STATIC_LITHO_CURVES_HEAD_TYPE},
        {"Columns:", IDC_STATIC, IDC_STATIC_LITHO_CURVES_COLUMNS},
        {"Rows:", IDC_STATIC, IDC_STATIC_LITHO_CURVES_ROWS},
        {"Maximum:", IDC_STATIC_LITHO_CURVES_MAXIMUM_LABEL, IDC_STATIC_LITHO_CURVES_MAXIMUM},
        {"Minimum:", IDC_STATIC_LITHO_CURVES_MINIMUM_LABEL, IDC_STATIC_LITHO_CURVES_MINIMUM},
        {"X-Offset:", IDC_STATIC, IDC_STATIC_LITHO_CURVES_X_OFFSET},
        {"Y-Offset:", IDC_STATIC, IDC_STATIC_LITHO_CURVES_Y_OFFSET},
        {"Z Amplitude", IDC_STATIC_LITHO_CURVES_Z_AMPLITUDE_LABEL, IDC_STATIC_LITHO_CURVES_Z_AMPLITUDE},
        {"X Amplitude", IDC_STATIC_LITHO_CURVES_X_AMPLITUDE_LABEL, IDC_STATIC_LITHO_CURVES_X_AMPLITUDE},
        {"Y Amplitude", IDC_STATIC_LITHO_CURVES_Y_AMPLITUDE_LABEL, IDC_STATIC_LITHO_CURVES_Y_AMPLITUDE},
        {"Version:", IDC_STATIC, IDC_STATIC_LITHO_CURVES_VERSION},
    };
    std::vector<UnitItem_t> items = {{"Button", "", BS_OWNERDRAW, 7, 7, 160, 160, IDC_BUTTON_PREVIEW}};
    int y = 9;
    for (const Row_t& row : rows)
    {
        items.push_back({"Static", row.pLabel, 0, 175, y, 80, 10, row.nLabelID});
        items.push_back({"Static", "", 0, 258, y, 80, 10, row.nValueID});
        y += 12;
    }
    for (const UnitItem_t& item : std::vector<UnitItem_t>{
             {"Static", "Curve number", 0, 175, y + 4, 60, 10, IDC_STATIC},
             {"Edit", "", ES_RIGHT | WS_TABSTOP, 238, y + 2, 40, 12, IDC_EDIT_LITHO_CURVE_NUMBER},
             {"ScrollBar", "", SBS_HORZ, 279, y + 2, 16, 12, IDC_SCROLL_LITHO_CURVE_NUMBER},
             {"Button", "Show curve", WS_TABSTOP, 298, y + 1, 45, 14, IDC_BUTTON_PREVIEW_CURVE},
             {"Static", "Name:", 0, 7, 176, 25, 10, IDC_STATIC},
             {"Edit", "", ES_READONLY | WS_TABSTOP, 35, 174, 132, 13, IDC_GRAPH_PREVIEW_DIALOG_GRAPH_NAME},
             {"Button", "Load", BS_DEFPUSHBUTTON | WS_TABSTOP, 230, 174, 55, 14, IDOK},
             {"Button", "Cancel", WS_TABSTOP, 290, 174, 55, 14, IDCANCEL}})
        items.push_back(item);
    SetTemplateInDialogUnits(352, 196, items);
}

CDialogPreviewLithoCurves::~CDialogPreviewLithoCurves() = default;

BOOL CDialogPreviewLithoCurves::OnInitDialog()
{
    // A file's preview names its file instead.
    SetWindowText(m_pCurves ? m_pCurves->GetTitle() : CString(CAPTION));
    CDialogGraphPreview::OnInitDialog();
    CImageSTM* pImage = m_pCurves ? m_pCurves->GetBaseImage() : nullptr;
    // The button shows the base image; the curves are no picture of their own.
    if (m_preview.GetSafeHwnd())
    {
        m_preview.SetGraph(pImage);
        m_preview.InitPreview();
    }
    const int count = m_pCurves ? m_pCurves->GetCurveCount() : 0;
    SetDlgItemText(IDC_STATIC_LITHO_CURVES_COUNT, Count(count));
    m_pCurveNumber = std::make_unique<CNumericEdit>(this);
    m_pCurveNumber->SubclassEdit(IDC_EDIT_LITHO_CURVE_NUMBER, this, false, 9, 0, true, 1.0, "Curve number",
                                 -1, IDC_SCROLL_LITHO_CURVE_NUMBER);
    m_pCurveNumber->SetSteps(1, 0.1, 0.01, 0.001);
    m_pCurveNumber->SetMinimum(1.0, true);
    m_pCurveNumber->SetMaximum(count, true);
    if (!pImage)
        return TRUE;
    SetDlgItemText(IDC_STATIC_LITHO_CURVES_HEAD_TYPE, pImage->GetHeadType());
    SetDlgItemText(IDC_STATIC_LITHO_CURVES_COLUMNS, Count(pImage->GetColumns()));
    SetDlgItemText(IDC_STATIC_LITHO_CURVES_ROWS, Count(pImage->GetRows()));
    const CString zUnit = pImage->GetZUnit();
    SetDlgItemText(IDC_STATIC_LITHO_CURVES_MAXIMUM_LABEL, "Maximum [" + zUnit + "]:");
    SetDlgItemText(IDC_STATIC_LITHO_CURVES_MINIMUM_LABEL, "Minimum [" + zUnit + "]:");
    SetDlgItemText(IDC_STATIC_LITHO_CURVES_MAXIMUM, Number("%.3lf", pImage->GetMaximum()));
    SetDlgItemText(IDC_STATIC_LITHO_CURVES_MINIMUM, Number("%.3lf", pImage->GetMinimum()));
    const CMeasure xOffset = pImage->GetXOffset();
    const CMeasure yOffset = pImage->GetYOffset();
    SetDlgItemText(IDC_STATIC_LITHO_CURVES_X_OFFSET,
                   Number("%.3lf ", xOffset.GetValue(nullptr)) + xOffset.GetUnit());
    SetDlgItemText(IDC_STATIC_LITHO_CURVES_Y_OFFSET,
                   Number("%.3lf ", yOffset.GetValue(nullptr)) + yOffset.GetUnit());
    const struct
    {
        const char* pAxis;
        UINT nLabelID;
        UINT nValueID;
        CMeasure amplitude;
    } amplitudes[] = {
        {"X", IDC_STATIC_LITHO_CURVES_X_AMPLITUDE_LABEL, IDC_STATIC_LITHO_CURVES_X_AMPLITUDE,
         pImage->GetXAmplitude().GetNormalized()},
        {"Y", IDC_STATIC_LITHO_CURVES_Y_AMPLITUDE_LABEL, IDC_STATIC_LITHO_CURVES_Y_AMPLITUDE,
         pImage->GetYAmplitude().GetNormalized()},
        {"Z", IDC_STATIC_LITHO_CURVES_Z_AMPLITUDE_LABEL, IDC_STATIC_LITHO_CURVES_Z_AMPLITUDE,
         pImage->GetZAmplitude().GetNormalized()},
    };
    for (const auto& amplitude : amplitudes)
    {
        CString label;
        label.Format("%s Amplitude [%s]:", amplitude.pAxis, amplitude.amplitude.GetUnit().GetString());
        SetDlgItemText(amplitude.nLabelID, label);
        SetDlgItemText(amplitude.nValueID, Number("%.3lf", amplitude.amplitude.GetValue(nullptr)));
    }
    SetDlgItemText(IDC_STATIC_LITHO_CURVES_VERSION, pImage->GetVersion());
    return TRUE;
}

void CDialogPreviewLithoCurves::OnShowCurve()
{
    if (!m_pCurves || !m_pCurveNumber)
        return;
    CCurve* pCurve = m_pCurves->GetCurve(static_cast<int>(m_pCurveNumber->GetValue()) - 1);
    if (!pCurve)
        return;
    CCurvePreviewDialog dialog(pCurve, CCurvePreviewDialog::MODE_PREVIEW, this);
    dialog.DoModal();
}
