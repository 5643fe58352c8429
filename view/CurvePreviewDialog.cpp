#include "view/CurvePreviewDialog.h"

#include "data/Curve.h"
#include "foundation/MessageBoxes.h"
#include "foundation/NumberTexts.h"
#include "platform/ui/RichEditCtrl.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"

namespace
{
constexpr int SIGNIFICANT_DIGITS = 3;
} // namespace

BEGIN_MESSAGE_MAP(CCurvePreviewDialog, CZoltDialog)
ON_COMMAND(IDC_BUTTON_FULL_INFO, &CCurvePreviewDialog::OnFullInfo)
END_MESSAGE_MAP()

CCurvePreviewDialog::CCurvePreviewDialog(CCurve* pCurve, CWnd* pParentWnd)
    : CZoltDialog(IDD_CURVE_PREVIEW_DIALOG, pParentWnd), m_pCurve(pCurve)
{
    SetTemplateInDialogUnits(230, 214,
                             {{"Static", "Lines:", SS_LEFT, 7, 8, 60, 10, IDC_STATIC},
                              {"Static", "", SS_LEFT, 100, 8, 120, 10, IDC_CURVE_PREVIEW_LINES},
                              {"Static", "Points:", SS_LEFT, 7, 22, 60, 10, IDC_STATIC},
                              {"Static", "", SS_LEFT, 100, 22, 120, 10, IDC_CURVE_PREVIEW_POINTS},
                              {"Static", "", SS_LEFT, 7, 36, 90, 10, IDC_LABEL_CURVE_PREVIEW_X_MAXIMUM},
                              {"Static", "", SS_LEFT, 100, 36, 120, 10, IDC_CURVE_PREVIEW_X_MAXIMUM},
                              {"Static", "", SS_LEFT, 7, 50, 90, 10, IDC_LABEL_CURVE_PREVIEW_X_MINIMUM},
                              {"Static", "", SS_LEFT, 100, 50, 120, 10, IDC_CURVE_PREVIEW_X_MINIMUM},
                              {"Static", "", SS_LEFT, 7, 64, 90, 10, IDC_LABEL_CURVE_PREVIEW_Y_MAXIMUM},
                              {"Static", "", SS_LEFT, 100, 64, 120, 10, IDC_CURVE_PREVIEW_Y_MAXIMUM},
                              {"Static", "", SS_LEFT, 7, 78, 90, 10, IDC_LABEL_CURVE_PREVIEW_Y_MINIMUM},
                              {"Static", "", SS_LEFT, 100, 78, 120, 10, IDC_CURVE_PREVIEW_Y_MINIMUM},
                              {"Static", "Version:", SS_LEFT, 7, 92, 60, 10, IDC_STATIC},
                              {"Static", "", SS_LEFT, 100, 92, 120, 10, IDC_CURVE_PREVIEW_VERSION},
                              {"Static", "Curve Type:", SS_LEFT, 7, 106, 60, 10, IDC_STATIC},
                              {"Static", "", SS_LEFT, 100, 106, 120, 10, IDC_CURVE_PREVIEW_CURVETYPE},
                              {"Static", "Comments:", SS_LEFT, 7, 122, 60, 10, IDC_STATIC},
                              {"Edit", "", ES_MULTILINE | WS_VSCROLL | WS_TABSTOP, 7, 134, 216, 50,
                               IDC_EDIT_CURVE_PREVIEW_COMMENTS},
                              {"Button", "Full Info", WS_TABSTOP, 7, 192, 50, 14, IDC_BUTTON_FULL_INFO},
                              {"Button", "Load", BS_DEFPUSHBUTTON | WS_TABSTOP, 117, 192, 50, 14, IDOK},
                              {"Button", "Cancel", WS_TABSTOP, 173, 192, 50, 14, IDCANCEL}});
}

BOOL CCurvePreviewDialog::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText(CAPTION);
    if (!m_pCurve)
        return TRUE;
    CString strText;
    strText.Format("%d", m_pCurve->GetNumberOfLines());
    SetDlgItemText(IDC_CURVE_PREVIEW_LINES, strText);
    strText.Format("%d", m_pCurve->GetNumberOfPoints(-1));
    SetDlgItemText(IDC_CURVE_PREVIEW_POINTS, strText);
    constexpr int LINEAR = CCurve::SCALE_LINEAR;
    struct Extent_t
    {
        int nLabel;
        int nValue;
        const char* pszLabel;
        CString strUnit;
        double lfValue;
    };
    const Extent_t extents[] = {
        {IDC_LABEL_CURVE_PREVIEW_X_MAXIMUM, IDC_CURVE_PREVIEW_X_MAXIMUM,
         "X-Maximum [%s]:", m_pCurve->GetXUnit(), m_pCurve->GetMaxX(LINEAR, LINEAR)},
        {IDC_LABEL_CURVE_PREVIEW_X_MINIMUM, IDC_CURVE_PREVIEW_X_MINIMUM,
         "X-Minimum [%s]:", m_pCurve->GetXUnit(), m_pCurve->GetMinX(LINEAR, LINEAR)},
        {IDC_LABEL_CURVE_PREVIEW_Y_MAXIMUM, IDC_CURVE_PREVIEW_Y_MAXIMUM,
         "Y-Maximum [%s]:", m_pCurve->GetYUnit(), m_pCurve->GetMaxY(LINEAR, LINEAR)},
        {IDC_LABEL_CURVE_PREVIEW_Y_MINIMUM, IDC_CURVE_PREVIEW_Y_MINIMUM,
         "Y-Minimum [%s]:", m_pCurve->GetYUnit(), m_pCurve->GetMinY(LINEAR, LINEAR)},
    };
    for (const Extent_t& extent : extents)
    {
        strText.Format(extent.pszLabel, extent.strUnit.GetString());
        SetDlgItemText(extent.nLabel, strText);
        SetDlgItemText(extent.nValue, FormatNumber(extent.lfValue, SIGNIFICANT_DIGITS));
    }
    SetDlgItemText(IDC_CURVE_PREVIEW_VERSION, m_pCurve->GetVersion());
    SetDlgItemText(IDC_CURVE_PREVIEW_CURVETYPE, m_pCurve->GetFileTitle());
    SetDlgItemText(IDC_EDIT_CURVE_PREVIEW_COMMENTS, m_pCurve->GetComments());
    return TRUE;
}

void CCurvePreviewDialog::OnOK()
{
    if (!m_strFileName.IsEmpty())
    {
        if (CCommonApp* pApp = GetCommonApp())
            pApp->OpenFileFromBrowser(m_strFileName, GRAPH_FILE_TYPE_NONE);
    }
    else if (m_pCurve)
    {
        CString strComments;
        GetDlgItemText(IDC_EDIT_CURVE_PREVIEW_COMMENTS, strComments);
        m_pCurve->SetComments(strComments);
    }
    CZoltDialog::OnOK();
}

void CCurvePreviewDialog::OnFullInfo()
{
    if (m_pCurve)
        ShowMessageBoxCaption(m_pCurve->GetInfoText(), MB_OK | MB_ICONINFORMATION, CAPTION);
}
