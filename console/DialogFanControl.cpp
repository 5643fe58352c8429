#include "console/DialogFanControl.h"

#include "acquisition/GlobalAccessors.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "controls/ControlHelpers.h"
#include "controls/DialogLayout.h"
#include "devices/Arduino.h"
#include "devices/Vaxi.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SliderCtrl.h"
#include "platform/ui/Static.h"
#include "platform/win/Rect.h"

BEGIN_MESSAGE_MAP(CDialogFanControl, CZoltDialogBar)
ON_COMMAND(IDC_BUTTON_FAN_ON, &CDialogFanControl::OnFanOnOff)
ON_WM_HSCROLL()
ON_UPDATE_COMMAND_UI(IDC_SLIDER_FAN_SPEED, &CDialogFanControl::OnUpdateSlider)
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace
{
constexpr char TITLE[] = "Fan control";

} // namespace

CDialogFanControl::CDialogFanControl()
    : m_iFanSpeed(GetFullScale()), m_pFanButton(std::make_unique<CButton>()),
      m_pSlider(std::make_unique<CSliderCtrl>()), m_pLabel(std::make_unique<CStatic>())
{
}

CDialogFanControl::~CDialogFanControl() = default;

CVaxi* CDialogFanControl::GetUnit()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame ? pFrame->GetAmpliq() : nullptr;
}

int CDialogFanControl::GetFullScale()
{
    const CVaxi* pUnit = GetUnit();
    return pUnit && pUnit->GetArduino() ? (1 << CArduino::GetAnalogResolution()) - 1 : 0;
}

BOOL CDialogFanControl::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 156, 54);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    return m_pFanButton->Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                DialogUnitRect(6, 6, 24, 20), this, IDC_BUTTON_FAN_ON) &&
           m_pLabel->Create("Speed:", WS_CHILD | WS_VISIBLE | SS_LEFT, DialogUnitRect(36, 12, 26, 10), this,
                            IDC_STATIC) &&
           m_pSlider->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, DialogUnitRect(64, 8, 86, 18), this,
                             IDC_SLIDER_FAN_SPEED);
}

void CDialogFanControl::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    SetWindowText(TITLE);
    m_pSlider->SetRange(0, FAN_SLIDER_STEPS);
    m_pSlider->SetPos(FAN_SLIDER_STEPS);
    if (GetUnit())
        DrawFanButton();
}

void CDialogFanControl::DrawFanButton()
{
    m_iFanIcon =
        SetCheckButtonIcon(m_pFanButton.get(), m_bFanOn, true, -1, -1, CHECK_BUTTON_ICON_DEFAULT_FRACTION);
}

void CDialogFanControl::OnDestroy()
{
    DestroyButtonIcon(m_pFanButton.get());
    CZoltDialogBar::OnDestroy();
}

void CDialogFanControl::OnFanOnOff()
{
    if (!GetUnit())
        return;
    m_bFanOn = !m_bFanOn;
    ApplyFanSpeed();
    DrawFanButton();
}

void CDialogFanControl::OnHScroll(UINT /*nSBCode*/, UINT /*nPos*/, CScrollBar* pScrollBar)
{
    // The slider sends itself as the scroll bar of the notice.
    if (reinterpret_cast<CWnd*>(pScrollBar) != m_pSlider.get() || !GetUnit())
        return;
    m_iFanSpeed = GetFullScale() * m_pSlider->GetPos() / FAN_SLIDER_STEPS;
    ApplyFanSpeed();
}

void CDialogFanControl::OnUpdateSlider(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bFanOn ? TRUE : FALSE);
}

void CDialogFanControl::ApplyFanSpeed()
{
    if (CVaxi* pUnit = GetUnit())
        pUnit->SetFanSpeed(m_bFanOn ? m_iFanSpeed : 0);
}
