#include "acquisition/OpticalFiberEtchingData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "foundation/ActionNames.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "platform/win/Time.h"

namespace
{
constexpr int WORD_MODE = 68;
constexpr int WORD_CHANNEL = 69;
constexpr int WORD_THRESHOLD = 70;
constexpr int FLOAT_FILTER_POWER = 24;
constexpr int THRESHOLD_LIMIT = 32767;
constexpr DWORD THREAD_WAIT_MS = 5000;

constexpr char KEY_THRESHOLD[] = "Threshold";
constexpr char KEY_THRESHOLD_CHANNEL[] = "Threshold Channel";
constexpr char KEY_FEEDBACK_CHANNEL[] = "Feedback's Channel";
constexpr char KEY_SET_POINT[] = "Feedback's Set Point";
constexpr char KEY_FILTER_POWER[] = "Low-pass filter power";

std::atomic<COpticalFiberEtchingData::PanelApplier> g_pfnApplier{nullptr};

CChannelsManagerInput* Inputs()
{
    return GetChannelsManagerInput();
}

// Gives the DSP thread the action and waits, bounded, until it reports one of the two.
bool GiveAndWait(CThreadDSP& thread, int iAction, int iOrAck)
{
    thread.SetAction(iAction);
    const ULONGLONG ulStart = GetTickCount64();
    while (thread.GetAck() != iAction && thread.GetAck() != iOrAck)
    {
        if (GetTickCount64() - ulStart > THREAD_WAIT_MS)
        {
            LogMessage("[COpticalFiberEtchingData::ApplySettings] The DSP thread did not take action %d "
                       "within %u ms",
                       iAction, static_cast<unsigned>(THREAD_WAIT_MS));
            return false;
        }
        Sleep(1);
    }
    return true;
}
} // namespace

COpticalFiberEtchingData::COpticalFiberEtchingData()
{
    CIniFile* pIni = GetIniFile();
    CChannelsManagerInput* pInputs = Inputs();
    for (const int iSet : {ETCHING_SET_OPEN, ETCHING_SET_CLOSE})
    {
        if (pIni)
        {
            m_lfThreshold[Index(iSet)] = pIni->GetNumber(SECTION, Key(KEY_THRESHOLD, iSet));
            m_lfScanSize[Index(iSet)] = pIni->GetNumber(SECTION, Key("Scan size", iSet));
            m_lfFrequency[Index(iSet)] = pIni->GetNumber(SECTION, Key("Frequency", iSet));
            m_lfRoundScanPercent[Index(iSet)] = pIni->GetNumber(SECTION, Key("Round scan percent", iSet));
            m_lfBias[Index(iSet)] = pIni->GetNumber(SECTION, Key("Bias", iSet));
            m_lfP[Index(iSet)] = pIni->GetNumber(SECTION, Key("Feedback's P", iSet));
            m_lfI[Index(iSet)] = pIni->GetNumber(SECTION, Key("Feedback's I", iSet));
            m_SetPoint[Index(iSet)] = CMeasure(pIni->GetNumber(SECTION, Key(KEY_SET_POINT, iSet)), "V");
        }
        auto number = [pIni, pInputs, iSet](const char* pszKey)
        {
            const CChannel* pChannel =
                pIni && pInputs
                    ? pInputs->FindChannel(pIni->GetString(SECTION, Key(pszKey, iSet), "String", true))
                    : nullptr;
            return pChannel ? pChannel->GetPrimaryNumber() : 1;
        };
        SetThresholdChannel(iSet, number(KEY_THRESHOLD_CHANNEL));
        SetFeedbackChannel(iSet, number(KEY_FEEDBACK_CHANNEL));
    }
    if (pIni)
        m_lfLowPassFilterPower = pIni->GetNumber(SECTION, KEY_FILTER_POWER);
}

COpticalFiberEtchingData::~COpticalFiberEtchingData()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    auto name = [](const CChannel* pChannel) { return pChannel ? pChannel->GetName() : CString(); };
    for (const int iSet : {ETCHING_SET_OPEN, ETCHING_SET_CLOSE})
    {
        pIni->SetNumber(SECTION, Key(KEY_THRESHOLD, iSet), GetThreshold(iSet));
        pIni->SetString(SECTION, Key(KEY_THRESHOLD_CHANNEL, iSet), name(GetThresholdChannel(iSet)));
        pIni->SetNumber(SECTION, Key("Scan size", iSet), GetScanSize(iSet));
        pIni->SetNumber(SECTION, Key("Frequency", iSet), m_lfFrequency[Index(iSet)]);
        pIni->SetNumber(SECTION, Key("Round scan percent", iSet), GetRoundScanPercent(iSet));
        pIni->SetNumber(SECTION, Key("Bias", iSet), GetBias(iSet));
        pIni->SetNumber(SECTION, Key("Feedback's P", iSet), GetP(iSet));
        pIni->SetNumber(SECTION, Key("Feedback's I", iSet), GetI(iSet));
        pIni->SetString(SECTION, Key(KEY_FEEDBACK_CHANNEL, iSet), name(GetFeedbackChannel(iSet)));
        pIni->SetNumber(SECTION, Key(KEY_SET_POINT, iSet), GetSetPoint(iSet).GetValue("V"));
    }
    pIni->SetNumber(SECTION, KEY_FILTER_POWER, m_lfLowPassFilterPower);
}

std::size_t COpticalFiberEtchingData::Index(int iSet)
{
    return static_cast<std::size_t>(std::clamp(iSet, 0, ETCHING_SETS - 1));
}

CString COpticalFiberEtchingData::Key(const char* pszBase, int iSet)
{
    return CString(pszBase) + (iSet == ETCHING_SET_CLOSE ? " (Close)" : " (Open)");
}

int COpticalFiberEtchingData::GetThresholdChannelNumber(int iSet) const
{
    const CChannelInput* pChannel = GetThresholdChannel(iSet);
    return pChannel ? pChannel->GetPrimaryNumber() : -1;
}

CChannelInput* COpticalFiberEtchingData::ChooseChannel(int iNumber)
{
    const CChannelsManagerInput* pInputs = Inputs();
    if (!pInputs)
        return nullptr;
    auto* pChannel = dynamic_cast<CChannelInput*>(pInputs->GetChannelByNumber(iNumber));
    if (!pChannel)
        pChannel = dynamic_cast<CChannelInput*>(pInputs->GetChannelByNumber(1));
    if (!pChannel || pChannel->IsAcquired())
        return pChannel;
    // The next acquired channel after it, round the list.
    const int iCount = pInputs->GetChannelCount();
    const int iStart = pInputs->FindChannelIndex(pChannel);
    for (int i = 1; i < iCount; ++i)
        if (auto* pNext = dynamic_cast<CChannelInput*>(pInputs->GetChannel((iStart + i) % iCount));
            pNext && pNext->IsAcquired())
            return pNext;
    return pChannel;
}

void COpticalFiberEtchingData::SetThresholdChannel(int iSet, int iNumber)
{
    m_pThresholdChannel[Index(iSet)] = ChooseChannel(iNumber);
}

void COpticalFiberEtchingData::SetFeedbackChannel(int iSet, int iNumber)
{
    m_pFeedbackChannel[Index(iSet)] = ChooseChannel(iNumber);
}

int COpticalFiberEtchingData::GetThresholdDAC(int iSet) const
{
    const double lfUnits = std::trunc(GetThreshold(iSet) * CDsp::GetDACUnitsPerVolt());
    if (!(lfUnits < THRESHOLD_LIMIT))
        return THRESHOLD_LIMIT - 1;
    return static_cast<int>(std::max(lfUnits, -static_cast<double>(THRESHOLD_LIMIT)));
}

void COpticalFiberEtchingData::SetOpenDetection(bool bOn)
{
    SetDetection(m_bOpenDetection, bOn, ETCHING_SET_OPEN);
}

void COpticalFiberEtchingData::SetCloseDetection(bool bOn)
{
    SetDetection(m_bCloseDetection, bOn, ETCHING_SET_CLOSE);
}

void COpticalFiberEtchingData::SetDetection(std::atomic<bool>& bFlag, bool bOn, int iSet)
{
    if (bFlag == bOn)
        return;
    if (bOn)
        ApplySettings(iSet, true);
    else
        ApplySettings(ETCHING_SET_PREVIOUS, false);
    bFlag = bOn;
}

void COpticalFiberEtchingData::StorePreviousSettings()
{
    const std::size_t i = ETCHING_SET_PREVIOUS;
    if (const CTopo* pTopo = GetTopo())
    {
        m_lfFrequency[i] = pTopo->m_lfFrequency;
        m_lfScanSize[i] = pTopo->GetSize();
        m_lfBias[i] = pTopo->m_lfBias;
        m_SetPoint[i] = pTopo->GetSetPointMeasure();
    }
    if (const CScanOptions* pOptions = GetScanOptions())
        m_lfRoundScanPercent[i] = pOptions->m_lfRoundPercent;
    if (const CFeedback* pFeedback = GetFeedback())
    {
        m_lfP[i] = pFeedback->m_lfP;
        m_lfI[i] = pFeedback->m_lfI;
        m_pFeedbackChannel[i] = pFeedback->GetChannel();
    }
}

int COpticalFiberEtchingData::UpdateFromCurrentSettings()
{
    if (m_bApplying)
        return -1;
    const int iSet = m_bOpenDetection    ? ETCHING_SET_OPEN
                     : m_bCloseDetection ? ETCHING_SET_CLOSE
                                         : ETCHING_SET_PREVIOUS;
    const std::size_t i = Index(iSet);
    bool bChanged = false;
    auto follow = [&bChanged](auto& stored, const auto& current)
    {
        if (!(stored == current))
        {
            stored = current;
            bChanged = true;
        }
    };
    if (const CTopo* pTopo = GetTopo())
    {
        follow(m_lfFrequency[i], pTopo->m_lfFrequency.load());
        follow(m_lfScanSize[i], pTopo->GetSize());
        follow(m_lfBias[i], pTopo->m_lfBias.load());
        follow(m_SetPoint[i], pTopo->GetSetPointMeasure());
    }
    if (const CScanOptions* pOptions = GetScanOptions())
        follow(m_lfRoundScanPercent[i], pOptions->m_lfRoundPercent.load());
    if (const CFeedback* pFeedback = GetFeedback())
    {
        follow(m_lfP[i], pFeedback->m_lfP.load());
        follow(m_lfI[i], pFeedback->m_lfI.load());
        follow(m_pFeedbackChannel[i], pFeedback->GetChannel());
    }
    return bChanged ? iSet : -1;
}

bool COpticalFiberEtchingData::ApplySettings(int iSet, bool bRestart)
{
    m_bApplying = true;
    CThreadDSP* pThread = GetThreadDSP();
    const bool bHold = bRestart && pThread && !pThread->IsCurrentThread();
    bool bDone = !bHold || GiveAndWait(*pThread, THREAD_DO_NOTHING, THREAD_DO_NOTHING);
    if (bDone)
    {
        const PanelApplier pfnApplier = g_pfnApplier;
        if (!pfnApplier)
            LogMessage("[COpticalFiberEtchingData::ApplySettings] No scan panels to take the set");
        bDone = pfnApplier && pfnApplier(*this, iSet, bRestart);
    }
    // The scan starts again from the top, unless the thread stopped meanwhile.
    if (bHold && bDone && GiveAndWait(*pThread, THREAD_DO_UP, THREAD_DO_NOTHING) &&
        pThread->GetAck() != THREAD_DO_NOTHING)
        pThread->SetAction(THREAD_DO_SCANXY);
    m_bApplying = false;
    return bDone;
}

void COpticalFiberEtchingData::WriteBoardWords(CDPRam& dpram, bool bFastAcquisition) const
{
    const int iSet = m_bOpenDetection ? ETCHING_SET_OPEN : m_bCloseDetection ? ETCHING_SET_CLOSE : -1;
    if (bFastAcquisition || iSet < 0)
    {
        dpram.SetDPRamParameter(0, WORD_MODE);
        return;
    }
    dpram.SetDPRamParameter(iSet == ETCHING_SET_OPEN ? 1 : -1, WORD_MODE);
    dpram.SetDPRamParameter(GetThresholdChannelNumber(iSet), WORD_CHANNEL);
    // The board reads the threshold as a 16-bit word.
    dpram.SetDPRamParameter(static_cast<std::int16_t>(GetThresholdDAC(iSet)), WORD_THRESHOLD);
    dpram.SetDPRamArrayValue(static_cast<float>(m_lfLowPassFilterPower.load()), FLOAT_FILTER_POWER);
}

void COpticalFiberEtchingData::SetPanelApplier(PanelApplier pfnApplier)
{
    g_pfnApplier = pfnApplier;
}
