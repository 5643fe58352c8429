#include "acquisition/2ndFeedback.h"

#include <algorithm>

#include "acquisition/2ndFeedbackPage.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelOutput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/DADoc.h"
#include "acquisition/EFMData.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Topo.h"
#include "controls/ButtonMaxMinLevel.h"
#include "controls/NumericEdit.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/Dsp.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "shell/ToolbarNames.h"

namespace
{
constexpr int LOOPS = 3;
// The output a loop drives when it is given no other: the bias output.
constexpr int DEFAULT_OUTPUT_CHANNEL = 4;
constexpr int FULL_OUTPUT = 32767;

struct LoopNames_t
{
    const char* pszSection;
    const char* pszMonitor;
};
constexpr LoopNames_t LOOP_NAMES[LOOPS] = {
    {"Second Feedback", "2nd Feedback Out"},
    {"Third Feedback", "3rd Feedback Out"},
    {"Fourth Feedback", "4th Feedback Out"},
};

constexpr const char* KEY_P = "Feedback's P";
constexpr const char* KEY_I = "Feedback's I";
constexpr const char* KEY_SET_POINT = "Set Point";
constexpr const char* KEY_INPUT = "Feedback input channel";
constexpr const char* KEY_OUTPUT = "Feedback output channel";

// One value for the three loops, overwritten at each switch-on: what a loop on the bias output
// gives back when it goes off.
double s_lfSavedBias = 0.0;

const LoopNames_t& NamesOf(int iIndex)
{
    return LOOP_NAMES[std::clamp(iIndex, 0, LOOPS - 1)];
}
} // namespace

int Get2ndFeedbackCount()
{
    return LOOPS;
}

double Get2ndFeedbackSavedBias()
{
    return s_lfSavedBias;
}

C2ndFeedback::C2ndFeedback(int iIndex) : m_iIndex(iIndex)
{
    CIniFile* pIni = GetIniFile();
    const CString strSection = GetSectionName();
    CString strInput;
    CString strOutput;
    if (pIni)
    {
        m_lfP = pIni->GetNumber(strSection, KEY_P);
        m_lfI = pIni->GetNumber(strSection, KEY_I);
        m_lfSetPoint = pIni->GetNumber(strSection, KEY_SET_POINT);
        strInput = pIni->GetString(strSection, KEY_INPUT, "String", true);
        strOutput = pIni->GetString(strSection, KEY_OUTPUT, "String", true);
    }
    CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    SetInputChannel(pInputs && !strInput.IsEmpty() ? pInputs->FindChannel(strInput) : nullptr);
    SetOutputChannelNumber(DEFAULT_OUTPUT_CHANNEL);
    const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
    if (CChannel* pOutput = pOutputs && !strOutput.IsEmpty() ? pOutputs->FindChannel(strOutput) : nullptr)
        SetOutputChannel(pOutput);
    m_bOn = false;
    m_bSwitchOffPending = false;
}

C2ndFeedback::~C2ndFeedback()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    const CString strSection = GetSectionName();
    pIni->SetNumber(strSection, KEY_P, m_lfP);
    pIni->SetNumber(strSection, KEY_I, m_lfI);
    pIni->SetNumber(strSection, KEY_SET_POINT, m_lfSetPoint);
    const CChannel* pOutput = m_pOutputChannel;
    pIni->SetString(strSection, KEY_INPUT, GetInputChannelName());
    pIni->SetString(strSection, KEY_OUTPUT, pOutput ? pOutput->GetName() : CString());
}

CString C2ndFeedback::GetSectionName() const
{
    return NamesOf(m_iIndex).pszSection;
}

CString C2ndFeedback::GetInputChannelName() const
{
    const CChannel* pInput = m_pInputChannel;
    return pInput ? pInput->GetName() : CString();
}

int C2ndFeedback::GetInputChannelNumber() const
{
    const CChannel* pInput = m_pInputChannel;
    return pInput ? pInput->GetPrimaryNumber() : -1;
}

int C2ndFeedback::GetOutputChannelNumber() const
{
    const CChannel* pOutput = m_pOutputChannel;
    return pOutput ? pOutput->GetPrimaryNumber() : -1;
}

namespace
{
bool AreEFMAndKPMOn()
{
    const CEFMData* pEFM = GetEFMData();
    return pEFM && pEFM->m_bEFMActive && pEFM->m_bKPMActive;
}
} // namespace

int C2ndFeedback::GetMaxOutput() const
{
    return AreEFMAndKPMOn() ? m_iMaxOutput.load() : FULL_OUTPUT;
}

int C2ndFeedback::GetMinOutput() const
{
    return AreEFMAndKPMOn() ? m_iMinOutput.load() : -FULL_OUTPUT;
}

CChannel* C2ndFeedback::GetOutputMonitorChannel() const
{
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    return pInputs ? pInputs->FindChannel(NamesOf(m_iIndex).pszMonitor, false) : nullptr;
}

void C2ndFeedback::SetP(double lfP)
{
    m_lfP = lfP;
    Notify(SECOND_FEEDBACK_P);
}

void C2ndFeedback::SetI(double lfI)
{
    m_lfI = lfI;
    Notify(SECOND_FEEDBACK_I);
}

void C2ndFeedback::SetSetPoint(double lfSetPoint)
{
    m_lfSetPoint = lfSetPoint;
    Notify(SECOND_FEEDBACK_SET_POINT);
}

void C2ndFeedback::SetInputChannel(CChannel* pChannel)
{
    CChannelsManagerInput* pManager = GetChannelsManagerInput();
    if (!pChannel)
    {
        m_pInputChannel = pManager ? pManager->GetChannelByNumber(1) : nullptr;
        return;
    }
    // A channel the mode does not acquire gives the loop nothing to read.
    if (const auto* pInput = dynamic_cast<const CChannelInput*>(pChannel);
        pInput && pManager && !pInput->IsAcquired())
        if (CChannelInput* pNext = pManager->GetAcquiredChannelFrom(pInput->GetPrimaryNumber(), false))
            pChannel = pNext;
    if (pChannel == m_pInputChannel)
        return;
    m_pInputChannel = pChannel;
    Notify(SECOND_FEEDBACK_INPUT_CHANNEL);
}

void C2ndFeedback::SetOutputChannelNumber(int iNumber)
{
    const CChannelsManagerOutput* pManager = GetChannelsManagerOutput();
    const int iCount = pManager ? pManager->GetPhysicalChannelCount() : 0;
    CChannel* pChannel = iNumber >= 1 && iNumber <= iCount ? pManager->GetChannelByNumber(iNumber) : nullptr;
    if (!pChannel)
    {
        m_pOutputChannel = pManager ? pManager->GetChannelByNumber(DEFAULT_OUTPUT_CHANNEL) : nullptr;
        return;
    }
    SetOutputChannel(pChannel);
}

void C2ndFeedback::SetOutputChannel(CChannel* pChannel)
{
    if (pChannel == m_pOutputChannel)
        return;
    m_pOutputChannel = pChannel;
    Notify(SECOND_FEEDBACK_OUTPUT_CHANNEL);
}

void C2ndFeedback::SetOn(bool bOn)
{
    m_bOn = bOn;
    if (!bOn)
        m_bSwitchOffPending = false;
    Notify(SECOND_FEEDBACK_ON_OFF);
}

bool C2ndFeedback::SwitchOnOff(bool bOn)
{
    C2ndFeedbackPage* pPage = GetDialogFeedbackAuxiliarPage(m_iIndex);
    CTopo* pTopo = GetTopo();
    if (bOn)
    {
        const auto* pOutput = dynamic_cast<const CChannelOutput*>(m_pOutputChannel.load());
        if (const int iUser = pOutput ? pOutput->GetUsage() : OUTPUT_USAGE_NONE; iUser != OUTPUT_USAGE_NONE)
        {
            ShowMessageBox("Output channel is being used by " + GetChannelUserName(iUser), MB_ICONERROR);
            return false;
        }
        if (!m_pInputChannel)
        {
            LogMessage("[C2ndFeedback::SwitchOnOff] Loop %d has no input channel to read: it stays off",
                       m_iIndex);
            return false;
        }
        if (pTopo)
            s_lfSavedBias = pTopo->m_lfBias;
        if (pPage)
            pPage->OnLoopSwitched(true);
        return true;
    }
    if (pPage)
        pPage->OnLoopSwitched(false);
    if (GetOutputChannelNumber() == DEFAULT_OUTPUT_CHANNEL && pTopo)
    {
        pTopo->SetBias(s_lfSavedBias);
        pTopo->m_bBiasSent = false;
    }
    return true;
}

void C2ndFeedback::RowLevels(const short* psRow, int iCount, int* piMax, int* piMin, int* piMean)
{
    if (iCount <= 0)
    {
        *piMax = *piMin = *piMean = 0;
        return;
    }
    int iMax = psRow[0];
    int iMin = psRow[0];
    long long llSum = 0;
    for (int i = 0; i < iCount; ++i)
    {
        const int iValue = psRow[i];
        iMax = std::max(iMax, iValue);
        iMin = std::min(iMin, iValue);
        llSum += iValue;
    }
    *piMax = iMax;
    *piMin = iMin;
    *piMean = static_cast<int>(llSum / iCount);
}

bool C2ndFeedback::ShowOutputLevels(int iRow, CNumericEdit* pEdit, CButtonMaxMinLevel* pLevel) const
{
    if (!m_bOn)
    {
        if (pLevel)
            pLevel->SetLevels(0.0f, 0.0f);
        if (pEdit)
            pEdit->SetValue(0.0);
        return false;
    }
    const CChannel* pMonitor = GetOutputMonitorChannel();
    const CDADoc* pDoc = GetDADoc();
    const CImageSTMAcquired* pImage =
        pMonitor && pDoc ? pDoc->GetAcquiredImage(true, pMonitor->GetMainDataIndex()) : nullptr;
    if (!pImage || pImage->GetColumns() <= 0 || iRow < 0 || iRow >= pImage->GetRows())
        return true;
    int iMax = 0;
    int iMin = 0;
    int iMean = 0;
    RowLevels(pImage->m_mxData[iRow], pImage->GetColumns(), &iMax, &iMin, &iMean);
    if (pLevel)
        pLevel->SetLevels(static_cast<float>(iMax) / FULL_OUTPUT, static_cast<float>(iMin) / FULL_OUTPUT);
    const CChannel* pOutput = m_pOutputChannel;
    if (pEdit)
        pEdit->SetValue(iMean * (pOutput ? pOutput->GetDACScale() : CDsp::GetVoltsPerDACUnit()));
    return true;
}

void C2ndFeedback::Notify(int iParameter) const
{
    BroadcastToAcquisitionPanels(WM_2ND_FEEDBACK_CHANGED, static_cast<WPARAM>(iParameter), m_iIndex,
                                 iParameter != SECOND_FEEDBACK_ON_OFF);
}
