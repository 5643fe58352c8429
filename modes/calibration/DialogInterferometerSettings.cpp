#include "modes/calibration/DialogInterferometerSettings.h"

#include "acquisition/GlobalAccessors.h"
#include "acquisition/InterferometerSettings.h"
#include "controls/DialogLayout.h"
#include "controls/NumericEdit.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"
#include "resources/Resource.h"

namespace
{
constexpr int DECIMALS = 3;
constexpr int STEP_ADDITIVE = 0;
} // namespace

BEGIN_MESSAGE_MAP(CDialogInterferometerSettings, CZoltDialogBar)
ON_WM_HSCROLL()
ON_MESSAGE(WM_NUMERIC_FOCUS_LOST, &CDialogInterferometerSettings::OnEditDone)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogInterferometerSettings::OnEditDone)
END_MESSAGE_MAP()

CDialogInterferometerSettings::CDialogInterferometerSettings()
    : m_pEditVoltage(std::make_unique<CNumericEdit>(this))
{
}

CDialogInterferometerSettings::~CDialogInterferometerSettings() = default;

BOOL CDialogInterferometerSettings::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 150, 22);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    auto pLabel = std::make_unique<CStatic>();
    auto pScroll = std::make_unique<CScrollBar>();
    if (!pLabel->Create("Tip-Sample Voltage:", WS_CHILD | WS_VISIBLE | SS_LEFT, DialogUnitRect(4, 6, 66, 10),
                        this, IDC_STATIC_INTERFEROMETER_TIP_SAMPLE_VOLTAGE) ||
        !m_pEditVoltage->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT,
                                DialogUnitRect(72, 4, 56, 12), this,
                                IDC_EDIT_INTERFEROMETER_TIP_SAMPLE_VOLTAGE) ||
        !pScroll->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, DialogUnitRect(130, 4, 16, 12), this,
                         IDC_SCROLL_INTERFEROMETER_TIP_SAMPLE_VOLTAGE))
        return FALSE;
    m_arrControls.push_back(std::move(pLabel));
    m_arrControls.push_back(std::move(pScroll));
    return TRUE;
}

void CDialogInterferometerSettings::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    const CInterferometerSettings* pSettings = GetInterferometerSettings();
    m_pEditVoltage->SubclassEdit(static_cast<int>(IDC_EDIT_INTERFEROMETER_TIP_SAMPLE_VOLTAGE), this, true,
                                 0x7fff, DECIMALS, true, pSettings ? pSettings->GetTipSampleVoltage() : 0.0,
                                 "Interferometer Tip-Sample voltage");
    m_pEditVoltage->SetSteps(STEP_ADDITIVE, 0.1, 0.01, 0.001);
    m_pEditVoltage->SetMaximum(LIMIT_VOLTS, true);
    m_pEditVoltage->SetMinimum(-LIMIT_VOLTS, true);
    SetWindowText(CAPTION);
}

void CDialogInterferometerSettings::Apply()
{
    if (CInterferometerSettings* pSettings = GetInterferometerSettings())
        pSettings->SetTipSampleVoltage(m_pEditVoltage->GetValue());
}

LRESULT CDialogInterferometerSettings::OnEditDone(WPARAM, LPARAM)
{
    Apply();
    return 0;
}

void CDialogInterferometerSettings::OnHScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar)
{
    // The right arrow steps up and every other code but the end of scrolling steps down.
    if (!pScrollBar || nSBCode == SB_ENDSCROLL)
        return;
    m_pEditVoltage->SetValue(m_pEditVoltage->GetSteppedValue(nSBCode == SB_LINERIGHT));
    Apply();
}
