#include "spectroscopy/CitmPreviewDialog.h"

#include <algorithm>

#include "data/ImageCitm.h"
#include "data/ImageSTM.h"
#include "foundation/NumberTexts.h"
#include "platform/ui/DataExchange.h"
#include "resources/Resource.h"
#include "spectroscopy/DataSetPreviewLayout.h"

BEGIN_MESSAGE_MAP(CCitmPreviewDialog, CDialogGraphPreview)
ON_COMMAND(IDC_BUTTON_CITM_FULL_INFO, &CCitmPreviewDialog::OnFullInfo)
END_MESSAGE_MAP()

namespace
{
constexpr char ANGSTROM[] = "\xC5";
} // namespace

CCitmPreviewDialog::CCitmPreviewDialog(CImageCitm* pDataSet, int iMode, CWnd* pParent, CSTMDoc* pDocument)
    : CDialogGraphPreview(pDataSet, 1, IDD_DIALOG_FLOAD_CITM, iMode, pParent, pDocument), m_pDataSet(pDataSet)
{
    SetTemplateInDialogUnits(340, 205,
                             DataSetPreviewLayout({{"Image points:", IDC_FLCM_IMPOINTS},
                                                   {"I-Z points:", IDC_FLCM_IZPOINTS},
                                                   {"X-Y range:", IDC_FLCM_XYRANGE},
                                                   {"Z range:", IDC_FLCM_ZRANGE},
                                                   {"Tunnel current:", IDC_FLCM_TCURRENT},
                                                   {"Tunnel voltage:", IDC_FLCM_TVOLTAGE},
                                                   {"Minimum Z:", IDC_FLCM_MINZ},
                                                   {"Maximum Z:", IDC_FLCM_MAXZ}},
                                                  IDC_FLCM_INFO, IDC_BUTTON_CITM_FULL_INFO));
    if (!pDataSet)
        return;
    m_strImagePoints.Format("%d", pDataSet->GetNumberOfColumns());
    m_strIZPoints.Format("%d", CImageCitm::CURRENT_IMAGES);
    if (const CImageSTM* pTopography = pDataSet->GetTopography())
    {
        m_strXYRange.Format("%.1f %s", pTopography->GetXAmplitudeInUnit(ANGSTROM), ANGSTROM);
        m_strZRange.Format("%.2f %s", pTopography->GetZAmplitudeInUnit(ANGSTROM), ANGSTROM);
        m_strCurrent.Format("%.1f nA", pTopography->GetSetPointInUnit("nA"));
        const CMeasure bias = pTopography->GetTopographyBias();
        m_strVoltage.Format("%.0lf %s", bias.GetValue(nullptr), bias.GetUnit().GetString());
    }
    const double lfFirst = pDataSet->GetZValueInUnit(0, ANGSTROM);
    const double lfLast = pDataSet->GetZValueInUnit(CImageCitm::CURRENT_IMAGES - 1, ANGSTROM);
    m_strMinimumZ = FormatNumber(std::min(lfFirst, lfLast), 3);
    m_strMaximumZ = FormatNumber(std::max(lfFirst, lfLast), 3);
}

void CCitmPreviewDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialogGraphPreview::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FLCM_IMPOINTS, m_strImagePoints);
    DDX_Text(pDX, IDC_FLCM_IZPOINTS, m_strIZPoints);
    DDX_Text(pDX, IDC_FLCM_XYRANGE, m_strXYRange);
    DDX_Text(pDX, IDC_FLCM_ZRANGE, m_strZRange);
    DDX_Text(pDX, IDC_FLCM_TCURRENT, m_strCurrent);
    DDX_Text(pDX, IDC_FLCM_TVOLTAGE, m_strVoltage);
    DDX_Text(pDX, IDC_FLCM_MINZ, m_strMinimumZ);
    DDX_Text(pDX, IDC_FLCM_MAXZ, m_strMaximumZ);
}

BOOL CCitmPreviewDialog::OnInitDialog()
{
    CDialogGraphPreview::OnInitDialog();
    if (!m_pDataSet)
        return TRUE;
    const CString strTitle = m_pDataSet->GetTitle();
    SetDlgItemText(static_cast<int>(IDC_FLCM_INFO), strTitle);
    SetWindowText("Info: " + strTitle);
    m_pDataSet->PrepareForDisplay(m_preview.GetSafeHwnd(), nullptr);
    UpdateData(FALSE);
    m_preview.Invalidate();
    return TRUE;
}

void CCitmPreviewDialog::OnFullInfo()
{
    if (const CImageSTM* pTopography = m_pDataSet ? m_pDataSet->GetTopography() : nullptr)
        ShowDataSetFullInfo(this, pTopography->GetHeader(),
                            {"Comments", "Saved with version", "Acquired with version"});
}
