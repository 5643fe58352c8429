#include "acquisition/PhotodiodeData.h"

#include <cstdlib>

#include "acquisition/2ndHeadSettings.h"
#include "acquisition/3dModes.h"
#include "acquisition/Channel.h"
#include "acquisition/ChannelNames.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/ThreadDSP.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/ActionNames.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "shell/CommonApp.h"

namespace
{
constexpr int MOTOR_ACTIONS[] = {THREAD_DO_APPROACH_DCMOTOR,      THREAD_DO_MOVE_FORWARD_DCMOTOR,
                                 THREAD_DO_MOVE_BACKWARD_DCMOTOR, THREAD_DO_STOP_MOVE_DCMOTOR,
                                 THREAD_DO_STEP_FORWARD_DCMOTOR,  THREAD_DO_STEP_BACKWARD_DCMOTOR,
                                 THREAD_DO_MULTIMOTOR_MOTION,     THREAD_DO_MULTIMOTOR_STEPMOTION};
constexpr char TEXT_MOTOR_MOVING[] =
    "Cannot do tune because the motor is moving. Stop motor before tuning the photodiode";
constexpr int SECOND_HEAD_FALLBACKS[3] = {6, 7, 8};

int PrimaryNumberOf(const CChannelsManagerInput& inputs, const CString& strName, int iFallback)
{
    const CChannel* pChannel = inputs.GetChannelByName(strName, false);
    const int n = pChannel ? pChannel->GetPrimaryNumber() : -1;
    return n >= 1 ? n : iFallback;
}
} // namespace

CPhotodiodeData::CPhotodiodeData()
{
    UpdateChannels();
}

CPhotodiodeData::~CPhotodiodeData() = default;

void CPhotodiodeData::UpdateChannels()
{
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    if (!pInputs)
        return;
    if (!IsSecondHead())
    {
        m_iChannelY = 1;
        m_iChannelX = 2;
        m_iChannelSum = 3;
        return;
    }
    const C2ndHeadSettings* pSecond = Get2ndHeadSettings();
    if (!pSecond)
        return;
    m_iChannelY = PrimaryNumberOf(*pInputs, pSecond->GetNormalForceChannel(), SECOND_HEAD_FALLBACKS[0]);
    m_iChannelX = PrimaryNumberOf(*pInputs, pSecond->GetLateralForceChannel(), SECOND_HEAD_FALLBACKS[1]);
    m_iChannelSum = PrimaryNumberOf(*pInputs, pSecond->GetSumChannel(), SECOND_HEAD_FALLBACKS[2]);
}

void CPhotodiodeData::GetChannels(int (&arrChannels)[3]) const
{
    arrChannels[0] = m_iChannelY;
    arrChannels[1] = m_iChannelX;
    arrChannels[2] = m_iChannelSum;
}

short CPhotodiodeData::GetLastReading(int iChannel)
{
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    return pInputs ? pInputs->GetLastValue(iChannel) : short{0};
}

void CPhotodiodeData::SetLaser(bool bOn)
{
    CElectronics* pUnit = GetElectronics();
    if (!pUnit || pUnit->IsLaserOn() == bOn)
        return;
    CMicro* pMicro = GetMicro();
    const BOOL bStopped = pMicro ? pMicro->StopThread(TRUE, TRUE, TRUE) : FALSE;
    pUnit->SetLaser(bOn, false, false);
    if (bStopped)
        pMicro->RestartThread();
}

bool CPhotodiodeData::IsTuneRunning() const
{
    const CThreadDSP* pThread = GetThreadDSP();
    return pThread && pThread->GetAction() == THREAD_DO_PHOTODIODE_TUNE;
}

bool CPhotodiodeData::StartTune(bool bQuiet)
{
    CThreadDSP* pThread = GetThreadDSP();
    CMicro* pMicro = GetMicro();
    if (!pThread || !pMicro)
        return false;
    // The tune needs Z, which a 3D mode sweeping it holds: that mode must end first.
    if (C3dModes* pModes = Get3dModes(); pModes && !pModes->AskStopIfZAxis())
        return false;
    m_bTuneStarting = true;
    const int iAction = pThread->GetAction();
    for (const int iMotor : MOTOR_ACTIONS)
        if (iAction == iMotor)
        {
            if (!bQuiet)
                ShowMessageBox(TEXT_MOTOR_MOVING, MB_ICONEXCLAMATION);
            m_bTuneStarting = false;
            return false;
        }
    if (CElectronics* pUnit = GetElectronics(); pUnit && !pUnit->IsLaserOn())
    {
        CElectronics::ShowLaserCaution("photodiode tune");
        pUnit->SetLaser(true, false, false);
    }
    m_iActionBeforeTune = iAction;
    if (!pMicro->SetThreadActionAndWait(THREAD_DO_NOTHING))
    {
        LogMessage("[CPhotodiodeData::StartTune] The DSP thread did not stop: no tune");
        pThread->SetAction(m_iActionBeforeTune);
        m_bTuneStarting = false;
        return false;
    }
    pMicro->MoveXYToLineCenter();
    if (!pMicro->SetThreadActionAndWait(THREAD_DO_PHOTODIODE_TUNE))
    {
        LogMessage(
            "[CPhotodiodeData::StartTune] The DSP thread did not take the tune: its action is given back");
        pMicro->SetThreadActionAndWait(m_iActionBeforeTune);
        m_bTuneStarting = false;
        return false;
    }
    return true;
}

void CPhotodiodeData::StopTune()
{
    CMicro* pMicro = GetMicro();
    CThreadDSP* pThread = GetThreadDSP();
    if (!pMicro || !pThread)
        return;
    pMicro->StopThread(FALSE, FALSE, TRUE);
    pMicro->MoveXYToLineLeft();
    pThread->SetAction(m_iActionBeforeTune);
}

void CPhotodiodeData::StopTuneIfRunning()
{
    if (IsTuneRunning())
        StopTune();
}

float CPhotodiodeData::GetSumLevel(int iReading)
{
    return static_cast<float>(std::abs(iReading)) / FULL_SCALE * 2.0f - 1.0f;
}

void CPhotodiodeData::RefreshPanel(bool bErase)
{
    if (const CCommonApp* pApp = GetCommonApp(); pApp && pApp->IsAcquisitionWizard())
        return;
    PostToDspWindow(DSP_WINDOW_PHOTODIODE_DIALOG, WM_PHOTODIODE_REFRESH, bErase ? 1 : 0, 0);
}

CString CPhotodiodeData::GetValueText(int iIndex, int iReading)
{
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    const CChannel* pChannel = pInputs ? pInputs->GetChannelByName(GetChannelName(iIndex), false) : nullptr;
    if (!pChannel)
        return CString();
    CString strText;
    strText.Format("%s: %.3lf %s", pChannel->GetName().GetString(), pChannel->DACToPhysical(iReading),
                   pChannel->GetUnitName().GetString());
    return strText;
}
