#include "spectroscopy/DialogSpectroscopyImagingPreview.h"

#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "foundation/NumberTexts.h"
#include "platform/ui/DataExchange.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"
#include "spectroscopy/DataSetPreviewLayout.h"

BEGIN_MESSAGE_MAP(CDialogSpectroscopyImagingPreview, CDialogGraphPreview)
ON_COMMAND(IDC_BUTTON_CITS_FULL_INFO, &CDialogSpectroscopyImagingPreview::OnFullInfo)
END_MESSAGE_MAP()

namespace
{
constexpr char ANGSTROM[] = "\xC5";

CString MeasureText(const CMeasure& measure)
{
    CString strText;
    strText.Format("%.1f %s", measure.GetValue(nullptr), measure.GetUnit().GetString());
    return strText;
}

CString RampEndText(const CMeasure& measure)
{
    return FormatNumber(measure.GetValue(nullptr), 3) + " " + measure.GetUnit();
}
} // namespace

CDialogSpectroscopyImagingPreview::CDialogSpectroscopyImagingPreview(CImageSpectroscopyImaging* pDataSet,
                                                                     int iMode, CWnd* pParent,
                                                                     CSTMDoc* pDocument)
    : CDialogGraphPreview(pDataSet, 1, IDD_DIALOG_SPECTROSCOPY_IMAGING_PREVIEW, iMode, pParent, pDocument),
      m_pDataSet(pDataSet)
{
    SetTemplateInDialogUnits(340, 205,
                             DataSetPreviewLayout({{"Image points:", IDC_STATIC_NUM_IMAGE_POINTS},
                                                   {"Ramp points:", IDC_STATIC_NUM_RAMP_POINTS},
                                                   {"X-Y range:", IDC_STATIC_XY_AMPLITUDE},
                                                   {"Z range:", IDC_STATIC_Z_RANGE},
                                                   {"Set point:", IDC_FLC_SETPOINT},
                                                   {"Bias:", IDC_FLC_BIAS},
                                                   {"Minimum ramp value:", IDC_STATIC_MIN_RAMP_VALUE},
                                                   {"Maximum ramp value:", IDC_MAX_RAMP_VALUE}},
                                                  IDC_STATIC_FILENAME_FRAME, IDC_BUTTON_CITS_FULL_INFO));
    if (!pDataSet)
        return;
    m_strImagePoints.Format("%d", pDataSet->GetNumberOfColumns());
    const int iPoints = pDataSet->GetNumberOfPointsPerRamp();
    m_strRampPoints.Format("%d", iPoints);
    m_strXYRange.Format("%.1f %s", pDataSet->GetXAmplitudeInUnit(ANGSTROM), ANGSTROM);
    if (const CImageSTM* pTopography = pDataSet->GetTopography())
        m_strZRange.Format("%.2f %s", pTopography->GetZAmplitudeInUnit(ANGSTROM), ANGSTROM);
    m_strSetPoint = MeasureText(pDataSet->GetSetPoint());
    m_strBias = MeasureText(pDataSet->GetTopographyBias());
    if (iPoints > 0)
    {
        CMeasure first = pDataSet->GetRampValue(0);
        CMeasure last = pDataSet->GetRampValue(iPoints - 1);
        if (first > last)
            std::swap(first, last);
        m_strMinimumRamp = RampEndText(first);
        m_strMaximumRamp = RampEndText(last);
    }
}

void CDialogSpectroscopyImagingPreview::DoDataExchange(CDataExchange* pDX)
{
    CDialogGraphPreview::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_STATIC_NUM_IMAGE_POINTS, m_strImagePoints);
    DDX_Text(pDX, IDC_STATIC_NUM_RAMP_POINTS, m_strRampPoints);
    DDX_Text(pDX, IDC_STATIC_XY_AMPLITUDE, m_strXYRange);
    DDX_Text(pDX, IDC_STATIC_Z_RANGE, m_strZRange);
    DDX_Text(pDX, IDC_FLC_SETPOINT, m_strSetPoint);
    DDX_Text(pDX, IDC_FLC_BIAS, m_strBias);
    DDX_Text(pDX, IDC_STATIC_MIN_RAMP_VALUE, m_strMinimumRamp);
    DDX_Text(pDX, IDC_MAX_RAMP_VALUE, m_strMaximumRamp);
}

BOOL CDialogSpectroscopyImagingPreview::OnInitDialog()
{
    CDialogGraphPreview::OnInitDialog();
    if (!m_pDataSet)
        return TRUE;
    const CString strTitle = m_pDataSet->GetTitle();
    SetDlgItemText(static_cast<int>(IDC_STATIC_FILENAME_FRAME), ShortenedTitle(strTitle));
    SetWindowText("Info: " + strTitle);
    m_pDataSet->SetScaleMode(CImageSpectroscopyImaging::SCALE_NONE);
    m_pDataSet->SetDisplayMode(CImageSpectroscopyImaging::DISPLAY_MAX_MIN);
    m_pDataSet->CalculateDisplayImages();
    m_pDataSet->NormalizeImages();
    if (m_preview.GetSafeHwnd())
    {
        CRect rect;
        m_preview.GetClientRect(&rect);
        m_pDataSet->ComputeLayout(rect.left, rect.top, rect.right, rect.bottom);
        m_preview.Invalidate();
    }
    return TRUE;
}

void CDialogSpectroscopyImagingPreview::OnFullInfo()
{
    if (m_pDataSet)
        ShowDataSetFullInfo(this, m_pDataSet->GetHeader(),
                            {"Version", "Comments", "Saved with version", "Acquired with version"});
}
