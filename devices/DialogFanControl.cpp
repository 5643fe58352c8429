#include "devices/DialogFanControl.h"

#include "acquisition/GlobalAccessors.h"
#include "acquisition/MainDAFrame.h"
#include "controls/ControlHelpers.h"
#include "devices/Arduino.h"
#include "devices/Vaxi.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Icon.h"
#include "platform/win/Rect.h"

BEGIN_MESSAGE_MAP(CDialogFanControl, CZoltDialogBar)
ON_WM_DESTROY()
ON_COMMAND(IDC_BUTTON_FAN_ON, &CDialogFanControl::OnFanOn)
ON_WM_HSCROLL()
ON_UPDATE_COMMAND_UI(IDC_SLIDER_FAN_SPEED, &CDialogFanControl::OnUpdateSlider)
END_MESSAGE_MAP()

namespace
{
CVaxi* GetAmpliqUnit()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame ? pFrame->GetAmpliq() : nullptr;
}

int FullScale()
{
    return (1 << CArduino::GetAnalogResolution()) - 1;
}

CRect UnitRect(int x, int y, int cx, int cy)
{
    CRect rect(x, y, x + cx, y + cy);
    CDialog::MapDialogRect(&rect);
    return rect;
}
} // namespace

CDialogFanControl::CDialogFanControl()
{
    const CVaxi* pUnit = GetAmpliqUnit();
    m_iFanSpeed = pUnit && pUnit->GetArduino() ? FullScale() : 0;
}

BOOL CDialogFanControl::OnInitDialog()
{
    const CRect extent = UnitRect(0, 0, 156, 54);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    return m_buttonOn.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, UnitRect(4, 4, 24, 24), this,
                             IDC_BUTTON_FAN_ON) &&
           m_labelSpeed.Create("Speed:", WS_CHILD | WS_VISIBLE | SS_LEFT, UnitRect(4, 34, 30, 10), this,
                               IDC_STATIC) &&
           m_slider.Create(WS_CHILD | WS_VISIBLE, UnitRect(36, 30, 114, 16), this, IDC_SLIDER_FAN_SPEED);
}

void CDialogFanControl::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    SetWindowText("Fan control");
    m_slider.SetRange(0, FAN_SLIDER_STEPS);
    m_slider.SetPos(FAN_SLIDER_STEPS);
    if (GetAmpliqUnit())
        RefreshButton();
}

void CDialogFanControl::OnDestroy()
{
    // The button's last icon stays its setter's.
    if (m_buttonOn.GetSafeHwnd())
        DestroyIcon(reinterpret_cast<HICON>(m_buttonOn.SendMessage(BM_SETIMAGE, IMAGE_ICON, 0)));
    CZoltDialogBar::OnDestroy();
}

void CDialogFanControl::RefreshButton()
{
    SetCheckButtonIcon(&m_buttonOn, m_bFanOn, true, -1, -1, -1);
}

void CDialogFanControl::OnFanOn()
{
    m_bFanOn = !m_bFanOn;
    ApplyFanSpeed();
    RefreshButton();
}

void CDialogFanControl::OnHScroll(UINT /*nSBCode*/, UINT /*nPos*/, CScrollBar* pScrollBar)
{
    // The slider's moves come as the bar's horizontal scrolls, with the slider as their control.
    if (reinterpret_cast<CWnd*>(pScrollBar) != &m_slider || !GetAmpliqUnit())
        return;
    m_iFanSpeed = FullScale() * m_slider.GetPos() / FAN_SLIDER_STEPS;
    ApplyFanSpeed();
}

void CDialogFanControl::OnUpdateSlider(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bFanOn);
}

void CDialogFanControl::ApplyFanSpeed()
{
    if (CVaxi* pUnit = GetAmpliqUnit())
        pUnit->SetFanSpeed(m_bFanOn ? m_iFanSpeed : 0);
}
