#include "view/DialogInfoCurveProfile.h"

#include <cmath>
#include <vector>

#include "curves/CurveDrawingSettings.h"
#include "data/CurveProfile.h"
#include "data/GraphDocumentOpener.h"
#include "foundation/LeastSquaresFits.h"
#include "foundation/MessageBoxes.h"
#include "foundation/UnitAlgebra.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WaitCursor.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"

namespace
{
CString Number(double lfValue)
{
    CString text;
    text.Format("%.3lf", lfValue);
    return text;
}

CString Float(float fValue)
{
    CString text;
    text.Format("%g", static_cast<double>(fValue));
    return text;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogInfoCurveProfile, CDialogResizing)
ON_COMMAND(IDC_CHECK_MAX, &CDialogInfoCurveProfile::OnFindMaximum)
ON_COMMAND(IDC_BUTTON_CREATE_WINDOW, &CDialogInfoCurveProfile::OnCreateWindow)
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CDialogInfoCurveProfile::CDialogInfoCurveProfile(const CCurve* pCurve, CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_INFO_PRF, pParent)
{
    if (pCurve)
        m_pProfile = std::make_unique<CCurveProfile>(pCurve);
    const int n = m_pProfile && m_pProfile->GetNumberOfLines() > 0 ? m_pProfile->GetNumberOfPoints(0) : 0;
    if (n > 0)
    {
        float sum = 0.0f;
        for (int i = 0; i < n; ++i)
        {
            const double y = m_pProfile->GetY(0, i);
            sum += static_cast<float>(y);
            if (y > m_fMaximumHeight)
                m_fMaximumHeight = static_cast<float>(y);
        }
        m_fAverage = sum / n;
        double squares = 0.0;
        std::vector<double> indices(n);
        std::vector<double> values(n);
        for (int i = 0; i < n; ++i)
        {
            const double d = m_pProfile->GetY(0, i) - m_fAverage;
            squares += d * d;
            indices[i] = i;
            values[i] = m_pProfile->GetY(0, i);
        }
        m_fRoughness = static_cast<float>(std::sqrt(squares / n));
        double slope = 0.0;
        double intercept = 0.0;
        if (n > 1)
            LinearRegression(indices.data(), values.data(), n, &slope, &intercept);
        m_fAverageSlope = static_cast<float>(slope);
    }
    const CString xUnit = m_pProfile ? m_pProfile->GetXUnit() : CString();
    const CString yUnit = m_pProfile ? m_pProfile->GetYUnit() : CString();
    m_strAverageLabel = "Average (" + yUnit + "):";
    m_strMaximumLabel = "Max Height (" + yUnit + "):";
    m_strRoughnessLabel = "Roughness (" + yUnit + "):";
    m_strSlopeLabel = "Average Slope (" + yUnit + "/" + xUnit + "):";
    m_strXLabel = "k(rad/" + xUnit + ")";
    SetTemplateInDialogUnits(
        330, 200,
        {{"Static", m_strAverageLabel, 0, 5, 8, 90, 10, IDC_AVERAGE},
         {"Edit", "", ES_READONLY | WS_BORDER, 5, 19, 90, 12, IDC_EDIT_AVERAGE_PRF},
         {"Static", m_strMaximumLabel, 0, 5, 36, 90, 10, IDC_MAX_HEIGHT},
         {"Edit", "", ES_READONLY | WS_BORDER, 5, 47, 90, 12, IDC_EDIT_MAX_HEIGHT_PRF},
         {"Static", m_strRoughnessLabel, 0, 5, 64, 90, 10, IDC_ROUGHNESS},
         {"Edit", "", ES_READONLY | WS_BORDER, 5, 75, 90, 12, IDC_EDIT_ROUGHNESS_PRF},
         {"Static", m_strSlopeLabel, 0, 5, 92, 90, 10, IDC_AVERAGESLOPE_PRF},
         {"Edit", "", ES_READONLY | WS_BORDER, 5, 103, 90, 12, IDC_EDIT_AVERAGE_SLOPE},
         {"Button", "Find Maximum", BS_AUTOCHECKBOX | WS_TABSTOP, 5, 124, 80, 10, IDC_CHECK_MAX},
         {"Button", "", BS_OWNERDRAW, 102, 5, 12, 50, IDC_BUTTON_VERTICAL_MAXIMUM},
         {"Button", "", BS_OWNERDRAW, 102, 60, 12, 60, IDC_BUTTON_VERTICAL_UNITS},
         {"Button", "", BS_OWNERDRAW, 102, 125, 12, 40, IDC_BUTTON_VERTICAL_MINIMUM},
         {"Button", "", BS_OWNERDRAW, 118, 5, 205, 160, IDC_BUTTON_FFT_PRF},
         {"Static", "", 0, 118, 167, 40, 10, IDC_MIN_FFT},
         {"Static", m_strXLabel, SS_CENTER, 190, 167, 60, 10, IDC_X_LABLE},
         {"Static", "", SS_RIGHT, 283, 167, 40, 10, IDC_MAXFFT},
         {"Button", "Create Window", WS_TABSTOP, 5, 180, 70, 14, IDC_BUTTON_CREATE_WINDOW},
         {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 210, 180, 55, 14, IDOK},
         {"Button", "Cancel", WS_TABSTOP, 268, 180, 55, 14, IDCANCEL}});
}

CDialogInfoCurveProfile::~CDialogInfoCurveProfile() = default;

BOOL CDialogInfoCurveProfile::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText("Fourier Transform");
    SetDlgItemText(IDC_EDIT_AVERAGE_PRF, Float(m_fAverage));
    SetDlgItemText(IDC_EDIT_MAX_HEIGHT_PRF, Float(m_fMaximumHeight));
    SetDlgItemText(IDC_EDIT_ROUGHNESS_PRF, Float(m_fRoughness));
    SetDlgItemText(IDC_EDIT_AVERAGE_SLOPE, Float(m_fAverageSlope));
    m_spectrum.SubclassDlgItem(IDC_BUTTON_FFT_PRF, this);
    m_verticalUnits.SubclassDlgItem(IDC_BUTTON_VERTICAL_UNITS, this);
    m_verticalMaximum.SubclassDlgItem(IDC_BUTTON_VERTICAL_MAXIMUM, this);
    m_verticalMinimum.SubclassDlgItem(IDC_BUTTON_VERTICAL_MINIMUM, this);
    {
        const CWaitCursor wait;
        m_spectrum.SetCurve(m_pProfile.get(), m_fAverage);
    }
    const CString yUnit = m_pProfile ? m_pProfile->GetYUnit() : CString();
    m_verticalUnits.SetText("Amplitude (" + yUnit + ")", 2);
    m_verticalMaximum.SetText(Number(m_spectrum.GetLargest()), 3);
    m_verticalMinimum.SetText(Number(m_spectrum.GetSmallest()), 1);
    SetDlgItemText(IDC_MIN_FFT, Number(0.0));
    const double extent = m_spectrum.GetExtent();
    SetDlgItemText(IDC_MAXFFT, Number(extent > 0.0 ? m_spectrum.GetHalf() / extent : 0.0));
    // Under two points there is no spectrum to open.
    if (CWnd* pCreate = GetDlgItem(IDC_BUTTON_CREATE_WINDOW))
        pCreate->EnableWindow(m_spectrum.GetHalf() > 0);
    return TRUE;
}

void CDialogInfoCurveProfile::OnFindMaximum()
{
    m_spectrum.SetFindMaximum(IsDlgButtonChecked(IDC_CHECK_MAX) == BST_CHECKED);
}

CCurveProfile* CDialogInfoCurveProfile::MakeSpectrumCurve() const
{
    const int h = m_spectrum.GetHalf();
    const double extent = m_spectrum.GetExtent();
    if (!m_pProfile || h < 1 || !(extent > 0.0))
        return nullptr;
    auto pSpectrum = std::make_unique<CCurveProfile>(m_pProfile.get());
    if (CCurveDrawingSettings* pSettings = pSpectrum->GetDrawingSettings())
        pSettings->SetKind(0, true);
    if (!pSpectrum->SetSize(1, h, true))
        return nullptr;
    pSpectrum->SetXUnit(InvertUnit(m_pProfile->GetXUnit()));
    for (int i = 0; i < h; ++i)
        pSpectrum->SetPoint(0, i, i / extent, m_spectrum.GetAmplitude(i));
    pSpectrum->UpdateLimits(false);
    return pSpectrum.release();
}

void CDialogInfoCurveProfile::OnCreateWindow()
{
    std::unique_ptr<CCurveProfile> pSpectrum(MakeSpectrumCurve());
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    if (pSpectrum && pOpener && pOpener->OpenGraphInNewDocument(pSpectrum.get(), true))
    {
        // The document owns it now.
        pSpectrum.release();
        return;
    }
    ShowMessageBox(MESSAGE_NO_DOCUMENT, MB_OK | MB_ICONEXCLAMATION);
}

void CDialogInfoCurveProfile::OnKillFocus(CWnd* pNewWnd)
{
    CDialogResizing::OnKillFocus(pNewWnd);
    const CCommonApp* pApp = GetCommonApp();
    if (CZoltMainFrame* pFrame = pApp ? pApp->GetRepresentationFrame() : nullptr)
        pFrame->SetStatusText("", 1, FALSE);
}
