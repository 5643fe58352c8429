#include "console/DialogOmicronGains.h"

#include <bit>

#include "acquisition/Channel.h"
#include "acquisition/ChannelNames.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/OmicronGains.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "controls/DialogLayout.h"
#include "controls/NumericColorEdit.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "foundation/ActionNames.h"
#include "foundation/Logger.h"
#include "foundation/ZoltMessages.h"
#include "litho/LithoCodeManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"
#include "platform/win/Time.h"
#include "resources/Resource.h"

namespace
{
// The digital lines of the two ranges.
constexpr int CURRENT_GAIN_LINE = 2;
constexpr int BIAS_DIVIDER_LINE = 1;
// "Channel 10" is the board's output 9; a full-scale change of the laser takes 200 ms of samples.
constexpr int LASER_CHANNEL = 10;
constexpr int LASER_DSP_OUTPUT = 9;
constexpr double LASER_FULL_SCALE_SECONDS = 0.2;
constexpr DWORD ACTION_RETRY_MS = 5;
constexpr DWORD ACK_POLL_MS = 10;

// The name of a channel followed by " gain", or nothing when the channel is missing.
template <class Manager> void ShowGainTitle(const Manager* pManager, int iChannel, CCmdUI* pCmdUI)
{
    // The board's channel; the title shows the name the user gave it.
    const CChannel* pChannel = pManager ? pManager->FindChannel(GetChannelName(iChannel), false) : nullptr;
    if (pChannel)
        pCmdUI->SetText(pChannel->GetName() + " gain");
}

bool IsSTMHead()
{
    bool bSTM = false;
    ReadActiveHead([&bSTM](const CHeadSettings& head) { bSTM = head.IsSTM(); });
    return bSTM;
}

bool HasLaserPowerControlSetting()
{
    bool bControl = false;
    ReadActiveHead([&bControl](const CHeadSettings& head) { bControl = head.m_bLaserPowerControl; });
    return bControl;
}
} // namespace

void SetOmicronGain(bool bCurrent, bool bHigh)
{
    CElectronics* pUnit = GetElectronics();
    COmicronGains* pGains = GetOmicronGains();
    if (bCurrent)
    {
        if (pUnit)
            pUnit->SetDigitalSignalBit(CURRENT_GAIN_LINE, bHigh);
        if (pGains)
            pGains->SetIGain(bHigh ? 10.0 : 1.0);
    }
    else
    {
        // The divider switches with no bias on the tip, which stays withdrawn meanwhile.
        CMicro* pMicro = GetMicro();
        if (pMicro)
        {
            pMicro->ZWithdrawAndRefresh();
            pMicro->ChangeBias(0.0, FALSE, 10, TRUE);
        }
        if (pUnit)
            pUnit->SetDigitalSignalBit(BIAS_DIVIDER_LINE, bHigh);
        if (pGains)
            pGains->SetUGain(bHigh ? 0.1 : 1.0);
        if (pMicro)
        {
            const CTopo* pTopo = GetTopo();
            pMicro->ChangeBias(pTopo ? pTopo->m_lfBias.load() : 0.0, FALSE, 10, TRUE);
            pMicro->EndZWithdrawAndRefresh(FALSE);
        }
        if (CLithoCodeManager* pLitho = GetLithoCodeManager())
            pLitho->RebuildProgram();
    }
    if (CMainDAFrame* pFrame = GetMainDAFrame())
        pFrame->BroadcastMessage(WM_INPUT_GAIN_CHANGED, 0, 0, true);
}

BEGIN_MESSAGE_MAP(CDialogOmicronGains, CZoltDialogBar)
ON_WM_HSCROLL()
ON_COMMAND(IDC_RADIO_OMICRON_IGAIN_1, &CDialogOmicronGains::OnIGain1)
ON_COMMAND(IDC_RADIO_OMICRON_IGAIN_2, &CDialogOmicronGains::OnIGain2)
ON_COMMAND(IDC_RADIO_OMICRON_UGAIN_1, &CDialogOmicronGains::OnUGain1)
ON_COMMAND(IDC_RADIO_OMICRON_UGAIN_2, &CDialogOmicronGains::OnUGain2)
ON_UPDATE_COMMAND_UI(IDC_STATIC_OMICRON_IGAIN, &CDialogOmicronGains::OnUpdateIGainTitle)
ON_UPDATE_COMMAND_UI_RANGE(IDC_RADIO_OMICRON_IGAIN_1, IDC_RADIO_OMICRON_IGAIN_2,
                           &CDialogOmicronGains::OnUpdateIGain)
ON_UPDATE_COMMAND_UI(IDC_STATIC_OMICRON_UGAIN, &CDialogOmicronGains::OnUpdateUGainTitle)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogOmicronGains::OnEditEnter)
ON_MESSAGE(WM_LASER_SWITCH_CHANGED, &CDialogOmicronGains::OnLaserSwitchChanged)
END_MESSAGE_MAP()

CDialogOmicronGains::CDialogOmicronGains()
    : m_pEditLaserSetPoint(std::make_unique<CNumericColorEdit>(this, RGB(255, 255, 255), RGB(200, 200, 200),
                                                               RGB(255, 255, 0), RGB(255, 255, 200), 0))
{
}

CDialogOmicronGains::~CDialogOmicronGains() = default;

BOOL CDialogOmicronGains::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 156, 59);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    const DWORD dwChild = WS_CHILD | WS_VISIBLE;
    const struct
    {
        UINT nID;
        const char* pszText;
        DWORD dwStyle;
        CRect rect;
    } buttons[] = {
        {IDC_STATIC_OMICRON_IGAIN, "IGain", BS_GROUPBOX, DialogUnitRect(2, 2, 74, 22)},
        {IDC_RADIO_OMICRON_IGAIN_1, "1", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
         DialogUnitRect(8, 11, 30, 10)},
        {IDC_RADIO_OMICRON_IGAIN_2, "10", BS_AUTORADIOBUTTON, DialogUnitRect(40, 11, 30, 10)},
        {IDC_STATIC_OMICRON_UGAIN, "UGain", BS_GROUPBOX, DialogUnitRect(80, 2, 74, 22)},
        {IDC_RADIO_OMICRON_UGAIN_1, "1", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
         DialogUnitRect(86, 11, 30, 10)},
        {IDC_RADIO_OMICRON_UGAIN_2, "0.1", BS_AUTORADIOBUTTON, DialogUnitRect(118, 11, 30, 10)},
        {IDC_PANEL_OMICRON_LASER_POWER_CONTROL, "Laser power", BS_GROUPBOX, DialogUnitRect(2, 28, 152, 28)},
    };
    for (const auto& button : buttons)
    {
        auto pButton = std::make_unique<CButton>();
        if (!pButton->Create(button.pszText, dwChild | button.dwStyle, button.rect, this, button.nID))
            return FALSE;
        m_arrControls.push_back(std::move(pButton));
    }
    auto pLabel = std::make_unique<CStatic>();
    auto pScroll = std::make_unique<CScrollBar>();
    if (!pLabel->Create("Laser power (%):", dwChild | SS_LEFT, DialogUnitRect(8, 40, 60, 10), this,
                        IDC_STATIC) ||
        !m_pEditLaserSetPoint->Create(dwChild | WS_TABSTOP | WS_BORDER | ES_LEFT,
                                      DialogUnitRect(70, 38, 50, 12), this,
                                      IDC_EDIT_OMICRON_LASER_SETPOINT) ||
        !pScroll->Create(dwChild | SBS_HORZ, DialogUnitRect(122, 38, 18, 12), this,
                         IDC_SCROLLBAR_OMICRON_LASER_SETPOINT))
        return FALSE;
    m_arrControls.push_back(std::move(pLabel));
    m_arrControls.push_back(std::move(pScroll));
    return TRUE;
}

void CDialogOmicronGains::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    SetWindowText(CAPTION);
    COmicronGains* pGains = GetOmicronGains();
    CElectronics* pUnit = GetElectronics();
    // Both ranges start at x1 on the unit; the laser power is not sent here.
    if (pGains)
        pGains->SetIGain(1.0);
    CheckDlgButton(static_cast<int>(IDC_RADIO_OMICRON_IGAIN_1), BST_CHECKED);
    if (pUnit)
        pUnit->SetDigitalSignalBit(CURRENT_GAIN_LINE, false);
    if (pGains)
        pGains->SetUGain(1.0);
    CheckDlgButton(static_cast<int>(IDC_RADIO_OMICRON_UGAIN_1), BST_CHECKED);
    if (pUnit)
        pUnit->SetDigitalSignalBit(BIAS_DIVIDER_LINE, false);
    m_pEditLaserSetPoint->SubclassEdit(static_cast<int>(IDC_EDIT_OMICRON_LASER_SETPOINT), this, false, 3, 1,
                                       true, pGains ? pGains->GetLaserSetPoint() * 100.0 : 0.0,
                                       "Laser Set Point");
    m_pEditLaserSetPoint->SetSteps(0, 1.0, 0.1, 0.01);
    m_pEditLaserSetPoint->SetMinimum(0.0, true);
    m_pEditLaserSetPoint->SetMaximum(100.0, true);
    m_pEditLaserSetPoint->RefreshColor(false, true);
    AddPanel(static_cast<int>(IDC_PANEL_OMICRON_LASER_POWER_CONTROL), true, false);
    if (!IsSTMHead())
        for (const UINT nID : {IDC_RADIO_OMICRON_IGAIN_1, IDC_RADIO_OMICRON_IGAIN_2})
            if (CWnd* pRadio = GetDlgItem(static_cast<int>(nID)))
                pRadio->EnableWindow(FALSE);
    if (!HasLaserPowerControlSetting())
        SetPanelState(static_cast<int>(IDC_PANEL_OMICRON_LASER_POWER_CONTROL), false, false);
}

void CDialogOmicronGains::ApplyLaserSetPoint(double lfFraction)
{
    CThreadDSP* pThread = GetThreadDSP();
    const int iOldAction = pThread ? pThread->GetAction() : THREAD_DO_NOTHING;
    if (pThread)
    {
        pThread->SetAction(THREAD_DO_NOTHING);
        pThread->SetAck(0);
    }
    const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
    const CChannel* pChannel =
        pOutputs ? pOutputs->FindChannel(GetChannelName(LASER_CHANNEL), false) : nullptr;
    const CDsp* pDsp = GetDsp();
    const double lfSamplingHz = pDsp ? pDsp->GetSamplingFrequency() : 0.0;
    CDPRam* pDPRam = GetDPRam();
    if (pChannel && lfSamplingHz <= 0.0)
        LogMessage("[CDialogOmicronGains::ApplyLaserSetPoint] No sampling frequency (%g Hz): the laser power "
                   "was not sent",
                   lfSamplingHz);
    else if (pChannel && pDPRam)
    {
        const CElectronics* pUnit = GetElectronics();
        const int iDAC = pUnit && pUnit->IsLaserOn() ? pChannel->PhysicalToDAC(lfFraction * 100.0) : 0;
        const auto fRampStep =
            static_cast<float>(CChannel::MAX_DAC / (lfSamplingHz * LASER_FULL_SCALE_SECONDS));
        pDPRam->SetActionAndWait(DO_NOTHING, ACTION_RETRY_MS);
        pDPRam->SetDPRamParameter(LASER_DSP_OUTPUT, 1);
        pDPRam->SetDPRamParameter(iDAC, 2);
        pDPRam->SetDPRamParameter(std::bit_cast<int>(fRampStep), 3);
        pDPRam->SetDPRamParameter(-1, 4);
        pDPRam->SetDPRamParameter(0, 5);
        pDPRam->SetActionAndWait(DO_SET_DAC_VALUE, ACTION_RETRY_MS);
    }
    if (!pThread)
        return;
    pThread->SetAction(iOldAction);
    if (iOldAction != THREAD_DO_PHOTODIODE_TUNE)
        return;
    const ULONGLONG ulStart = GetTickCount64();
    while (pThread->GetAck() != THREAD_DO_PHOTODIODE_TUNE)
    {
        if (GetTickCount64() - ulStart >= PHOTODIODE_TUNE_ACK_TIMEOUT_MS)
        {
            LogMessage("[CDialogOmicronGains::ApplyLaserSetPoint] The DSP thread did not take the photodiode "
                       "tune back within %lu ms",
                       static_cast<unsigned long>(PHOTODIODE_TUNE_ACK_TIMEOUT_MS));
            return;
        }
        Sleep(ACK_POLL_MS);
    }
}

void CDialogOmicronGains::ApplyEditValue()
{
    m_pEditLaserSetPoint->RefreshColor(false, true);
    const double lfFraction = m_pEditLaserSetPoint->GetValue() / 100.0;
    if (COmicronGains* pGains = GetOmicronGains())
        pGains->SetLaserSetPoint(lfFraction);
    ApplyLaserSetPoint(lfFraction);
}

void CDialogOmicronGains::OnIGain1()
{
    SetOmicronGain(true, false);
}

void CDialogOmicronGains::OnIGain2()
{
    SetOmicronGain(true, true);
}

void CDialogOmicronGains::OnUGain1()
{
    SetOmicronGain(false, false);
}

void CDialogOmicronGains::OnUGain2()
{
    SetOmicronGain(false, true);
}

void CDialogOmicronGains::OnUpdateIGainTitle(CCmdUI* pCmdUI)
{
    ShowGainTitle(GetChannelsManagerInput(), 1, pCmdUI);
}

void CDialogOmicronGains::OnUpdateIGain(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsSTMHead() ? TRUE : FALSE);
}

void CDialogOmicronGains::OnUpdateUGainTitle(CCmdUI* pCmdUI)
{
    ShowGainTitle(GetChannelsManagerOutput(), 4, pCmdUI);
}

void CDialogOmicronGains::OnHScroll(UINT nSBCode, UINT, CScrollBar*)
{
    // Only the arrows step the power; a drag of the thumb and the page codes change nothing.
    if (nSBCode != SB_LINEUP && nSBCode != SB_LINEDOWN)
        return;
    m_pEditLaserSetPoint->Step(nSBCode == SB_LINEDOWN);
    ApplyEditValue();
}

LRESULT CDialogOmicronGains::OnEditEnter(WPARAM, LPARAM)
{
    ApplyEditValue();
    return 0;
}

LRESULT CDialogOmicronGains::OnLaserSwitchChanged(WPARAM, LPARAM)
{
    if (const COmicronGains* pGains = GetOmicronGains(); pGains && COmicronGains::IsLaserPowerControlActive())
        ApplyLaserSetPoint(pGains->GetLaserSetPoint());
    return 0;
}

CDialogOmicronGains* GetDialogOmicronGains()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame ? dynamic_cast<CDialogOmicronGains*>(pFrame->m_pDialogOmicronGains) : nullptr;
}
