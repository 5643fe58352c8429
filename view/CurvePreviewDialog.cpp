#include "view/CurvePreviewDialog.h"

#include "curves/CurveDrawingSettings.h"
#include "data/Curve.h"
#include "data/DialogCommentsRepresentation.h"
#include "files/FullInfoHeaderPropertySheet.h"
#include "foundation/ImageHeader.h"
#include "foundation/NumberTexts.h"
#include "platform/ui/DataExchange.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"

namespace
{
constexpr int SIGNIFICANT_DIGITS = 3;
constexpr int LINEAR = CCurve::SCALE_LINEAR;

// The header keys the full header marks for a curve, in this order.
constexpr const char* FULL_INFO_KEYS[][2] = {
    {"General Info", "X axis unit"},     {"General Info", "Y axis unit"},
    {"General Info", "Curve processes"}, {"Miscellaneous", "Version"},
    {"Miscellaneous", "Comments"},       {"Miscellaneous", "Saved with version"},
    {"Limit Settings", "Limit Channel"}, {"Fractal Analysis Info", "Expression"},
    {"Cits IV Info", "Process"},         {"Miscellaneous", "Acquisition start time"},
};

void SetStatusPane(const CString& strText, int nPane)
{
    const CCommonApp* pApp = GetCommonApp();
    if (CZoltMainFrame* pFrame = pApp ? pApp->GetRepresentationFrame() : nullptr)
        pFrame->SetStatusText(strText, nPane, FALSE);
}
} // namespace

BEGIN_MESSAGE_MAP(CCurvePreviewDialog, CDialogGraphPreview)
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_DRAWITEM, &CCurvePreviewDialog::OnDrawItemMessage)
ON_COMMAND(IDC_BUTTON_FULL_INFO, &CCurvePreviewDialog::OnFullInfo)
ON_COMMAND(IDC_BUTTON_CURVE_PREVIEW_COMMENTS, &CCurvePreviewDialog::OnComments)
END_MESSAGE_MAP()

CCurvePreviewDialog::CCurvePreviewDialog(CCurve* pCurve, int iMode, CWnd* pParent, CSTMDoc* pDocument)
    : CDialogGraphPreview(pCurve, 1, IDD_CURVE_PREVIEW_DIALOG, iMode, pParent, pDocument)
{
    SetTemplateInDialogUnits(
        390, 196,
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
         {"Static", "", SS_LEFT | SS_SUNKEN, 7, 134, 216, 12, IDC_STATIC_COMMENTS},
         {"Button", "Comments", WS_TABSTOP, 7, 152, 50, 14, IDC_BUTTON_CURVE_PREVIEW_COMMENTS},
         {"Button", "Full Info", WS_TABSTOP, 63, 152, 50, 14, IDC_BUTTON_FULL_INFO},
         {"Button", "Extract to folder...", WS_TABSTOP, 119, 152, 76, 14, IDC_BUTTON_EXTRACT},
         {"Button", "", BS_OWNERDRAW, 230, 7, 153, 159, IDC_IMAGE},
         {"Button", "Load", BS_DEFPUSHBUTTON | WS_TABSTOP, 277, 174, 50, 14, IDOK},
         {"Button", "Cancel", WS_TABSTOP, 333, 174, 50, 14, IDCANCEL}});
    m_preview.SetGraph(pCurve);
    // Taken after the preview gave the curve the settings of curves in dialogs, so that Cancel
    // restores what the dialog opened with.
    if (pCurve && pCurve->GetDrawingSettings())
        m_pSavedSettings = std::make_unique<CCurveDrawingSettings>(*pCurve->GetDrawingSettings());
}

CCurvePreviewDialog::~CCurvePreviewDialog()
{
    SetStatusPane(CString(), 1);
    SetStatusPane(CString(), 0);
}

CCurve* CCurvePreviewDialog::GetCurve() const
{
    return dynamic_cast<CCurve*>(GetGraph());
}

void CCurvePreviewDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialogGraphPreview::DoDataExchange(pDX);
    if (GetDlgItem(IDC_IMAGE))
        DDX_Control(pDX, IDC_IMAGE, m_preview);
}

BOOL CCurvePreviewDialog::OnInitDialog()
{
    CDialogGraphPreview::OnInitDialog();
    SetWindowText(CAPTION);
    // A window's curve can be taken out of the file it came from; the browser's preview shows a
    // file not yet opened.
    if (CWnd* pExtract = GetDlgItem(IDC_BUTTON_EXTRACT))
        pExtract->ShowWindow(GetMode() != MODE_PREVIEW && !GetFileName().IsEmpty() ? SW_SHOW : SW_HIDE);
    const CCurve* pCurve = GetCurve();
    if (!pCurve)
        return TRUE;
    CString strText;
    strText.Format("%d", pCurve->GetNumberOfLines());
    SetDlgItemText(IDC_CURVE_PREVIEW_LINES, strText);
    strText.Format("%d", pCurve->GetNumberOfPoints(-1));
    SetDlgItemText(IDC_CURVE_PREVIEW_POINTS, strText);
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
         "X-Maximum [%s]:", pCurve->GetXUnit(), pCurve->GetMaxX(LINEAR, LINEAR)},
        {IDC_LABEL_CURVE_PREVIEW_X_MINIMUM, IDC_CURVE_PREVIEW_X_MINIMUM,
         "X-Minimum [%s]:", pCurve->GetXUnit(), pCurve->GetMinX(LINEAR, LINEAR)},
        {IDC_LABEL_CURVE_PREVIEW_Y_MAXIMUM, IDC_CURVE_PREVIEW_Y_MAXIMUM,
         "Y-Maximum [%s]:", pCurve->GetYUnit(), pCurve->GetMaxY(LINEAR, LINEAR)},
        {IDC_LABEL_CURVE_PREVIEW_Y_MINIMUM, IDC_CURVE_PREVIEW_Y_MINIMUM,
         "Y-Minimum [%s]:", pCurve->GetYUnit(), pCurve->GetMinY(LINEAR, LINEAR)},
    };
    for (const Extent_t& extent : extents)
    {
        strText.Format(extent.pszLabel, extent.strUnit.GetString());
        SetDlgItemText(extent.nLabel, strText);
        SetDlgItemText(extent.nValue, FormatNumber(extent.lfValue, SIGNIFICANT_DIGITS));
    }
    SetDlgItemText(IDC_CURVE_PREVIEW_VERSION, pCurve->GetVersion());
    SetDlgItemText(IDC_CURVE_PREVIEW_CURVETYPE, pCurve->GetFileTitle());
    ShowComments();
    return TRUE;
}

void CCurvePreviewDialog::OnCancel()
{
    if (CCurve* pCurve = GetCurve(); pCurve && m_pSavedSettings)
        pCurve->SetDrawingSettings(m_pSavedSettings.get());
    m_preview.SetGraph(nullptr);
    CDialogGraphPreview::OnCancel();
}

CString CCurvePreviewDialog::GetCommentsLine(const CString& comments)
{
    int iStart = 0;
    while (iStart < comments.GetLength() && comments[iStart] == '\n')
        ++iStart;
    CString line = comments.Mid(iStart);
    const int iFeed = line.Find('\n');
    if (iFeed >= 0)
        line = line.Left(iFeed > 0 && line[iFeed - 1] == '\r' ? iFeed - 1 : iFeed);
    if (line.GetLength() > COMMENTS_LONGEST)
        line = line.Left(COMMENTS_SHOWN) + "...";
    return line;
}

void CCurvePreviewDialog::ShowComments()
{
    const CCurve* pCurve = GetCurve();
    SetDlgItemText(IDC_STATIC_COMMENTS, pCurve ? GetCommentsLine(pCurve->GetComments()) : CString());
}

void CCurvePreviewDialog::OnComments()
{
    CCurve* pCurve = GetCurve();
    if (!pCurve || !pCurve->GetHeader())
        return;
    CParametersFile* pHeader = pCurve->GetHeader();
    CDialogCommentsRepresentation dialog(&pHeader, CCurve::SECTION_MISCELLANEOUS, CCurve::KEY_COMMENTS,
                                         GetMode() == MODE_EDIT_NAME ? TRUE : FALSE, this);
    dialog.DoModal();
    ShowComments();
}

void CCurvePreviewDialog::OnFullInfo()
{
    const CCurve* pCurve = GetCurve();
    if (!pCurve || !pCurve->GetHeader())
        return;
    CFullInfoHeaderPropertySheet sheet(pCurve->GetHeader(), FULL_INFO_CAPTION, this, 0);
    for (const auto& key : FULL_INFO_KEYS)
        sheet.ShowSectionKey(key[0], key[1]);
    sheet.DoModal();
}

BOOL CCurvePreviewDialog::PreTranslateMessage(MSG* pMsg)
{
    // The preview takes the mouse over the plot: its moves feed the crosshair before the
    // preview's own handling.
    m_crosshair.TrackMessage(pMsg, &m_preview, GetCurve());
    return CDialogGraphPreview::PreTranslateMessage(pMsg);
}

void CCurvePreviewDialog::OnMouseMove(UINT, CPoint point)
{
    if (!m_preview.GetSafeHwnd())
        return;
    ClientToScreen(&point);
    m_preview.ScreenToClient(&point);
    TrackCrosshair(point);
}

LRESULT CCurvePreviewDialog::OnDrawItemMessage(WPARAM wParam, LPARAM)
{
    const LRESULT lResult = Default();
    if (wParam == IDC_IMAGE)
        m_crosshair.Forget();
    return lResult;
}

void CCurvePreviewDialog::TrackCrosshair(CPoint point)
{
    m_crosshair.Track(&m_preview, GetCurve(), point);
}
