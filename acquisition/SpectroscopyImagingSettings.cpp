#include "acquisition/SpectroscopyImagingSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "acquisition/Channel.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"

namespace
{
constexpr char KEY_RAMP_START[] = "Ramp Start";
constexpr char KEY_RAMP_END[] = "Ramp End";
constexpr char KEY_RAMP_START_OFFSET[] = "Ramp Start Offset";
constexpr char KEY_RAMP_AMPLITUDE[] = "Ramp Amplitude";
constexpr char KEY_SHOW_RAMP_PLOT[] = "Show Ramp Plot";
constexpr char KEY_RAMP_PLOT_COLUMN[] = "Ramp Plot Column";
constexpr char KEY_OUTPUT_CHANNEL[] = "Output Channel";
constexpr char KEY_VIEWER_UNIT[] = "Output Channel Unit For Viewer";
constexpr char KEY_WAVE_TYPE[] = "Wave Type";
constexpr char KEY_FORWARD_AND_BACKWARD[] = "Forward And Backward";
constexpr char KEY_START_FROM_FEEDBACK_POINT[] = "Start From Feedback Point";
constexpr char KEY_SMOOTH[] = "Smooth";
constexpr char KEY_BIAS_ALWAYS_ON[] = "Bias Always On";
constexpr char KEY_LIMIT_CHANNEL[] = "Limit Channel";
constexpr char KEY_LIMIT_ACTIVE[] = "Limit Active";
constexpr char KEY_LIMIT_VALUE[] = "Limit Value";
constexpr char KEY_WAITING_TIME[] = "Waiting time between forward and backward ramps";
constexpr char KEY_FEEDBACK_BETWEEN_POINTS[] = "Feedback on between points";
constexpr char KEY_FEEDBACK_DURING_RAMP[] = "Feedback on during ramp";
constexpr char KEY_FEEDBACK_BETWEEN_RAMPS[] = "Feedback on between ramps";
constexpr char KEY_GO_BACK[] = "Go back in spectroscopy mode";
constexpr char KEY_NORMAL_FORCE_OFFSET[] = "Normal force offset correction";
constexpr char KEY_DRAGGING_FACTOR[] = "Dragging factor";
constexpr char KEY_INPUT_CHANNEL[] = "Input Channel";

constexpr const char* MODES[] = {
    CSpectroscopyImagingSettings::MODE_CITS, CSpectroscopyImagingSettings::MODE_FORCE_VOLUME,
    CSpectroscopyImagingSettings::MODE_CITM, CSpectroscopyImagingSettings::MODE_CUSTOM};

// The output channel a null one becomes, by index in the output manager.
constexpr int DEFAULT_OUTPUT_INDEX_STM = 4;
constexpr int DEFAULT_OUTPUT_INDEX = 3;
// The output the bias always stays on for, and the primary channels a ramp may not drive.
constexpr char BIAS_PRIMARY_CHANNEL[] = "Channel 4";
constexpr int NOT_RAMPED_PRIMARY_CHANNELS[] = {1, 2, 5, 6};
// The amplitude may span the whole range, from -32768 to 32767 and beyond by one count.
constexpr double MAX_AMPLITUDE_DAC = 65536.0;

// A count kept at its minimum.
struct Count_t
{
    const char* pszKey;
    int (CSpectroscopyImagingSettings::*pGet)() const;
    void (CSpectroscopyImagingSettings::*pSet)(int);
};
const Count_t COUNTS[] = {
    {"Ramp Points", &CSpectroscopyImagingSettings::GetRampPoints,
     &CSpectroscopyImagingSettings::SetRampPoints},
    {"Backward Ramp Points", &CSpectroscopyImagingSettings::GetBackwardRampPoints,
     &CSpectroscopyImagingSettings::SetBackwardRampPoints},
    {"Samples/Ramp Point", &CSpectroscopyImagingSettings::GetSamplesPerRampPoint,
     &CSpectroscopyImagingSettings::SetSamplesPerRampPoint},
    {"Stabilization Samples (Feedback OFF)",
     &CSpectroscopyImagingSettings::GetStabilizationSamplesFeedbackOff,
     &CSpectroscopyImagingSettings::SetStabilizationSamplesFeedbackOff},
    {"Topography Points", &CSpectroscopyImagingSettings::GetTopographyPoints,
     &CSpectroscopyImagingSettings::SetTopographyPoints},
    {"Samples/Topo Point", &CSpectroscopyImagingSettings::GetSamplesPerTopoPoint,
     &CSpectroscopyImagingSettings::SetSamplesPerTopoPoint},
    {"Stabilization Samples (Feedback ON)", &CSpectroscopyImagingSettings::GetStabilizationSamplesFeedbackOn,
     &CSpectroscopyImagingSettings::SetStabilizationSamplesFeedbackOn},
    {"Start Ramp Add-on", &CSpectroscopyImagingSettings::GetStartRampAddOn,
     &CSpectroscopyImagingSettings::SetStartRampAddOn},
    {"End Ramp Add-on", &CSpectroscopyImagingSettings::GetEndRampAddOn,
     &CSpectroscopyImagingSettings::SetEndRampAddOn},
};

struct Flag_t
{
    const char* pszKey;
    bool CSpectroscopyImagingSettings::*pMember;
};
const Flag_t FEEDBACK_FLAGS[] = {
    {KEY_FEEDBACK_BETWEEN_POINTS, &CSpectroscopyImagingSettings::m_bFeedbackOnBetweenPoints},
    {KEY_FEEDBACK_DURING_RAMP, &CSpectroscopyImagingSettings::m_bFeedbackOnDuringRamp},
    {KEY_FEEDBACK_BETWEEN_RAMPS, &CSpectroscopyImagingSettings::m_bFeedbackOnBetweenRamps},
};

// The settings file's values, or every type's default without a file.
class CSectionReader
{
public:
    CSectionReader(CIniFile* pIni, const CString& section) : m_pIni(pIni), m_section(section) {}
    CMeasure Measure(const char* pszKey) const
    {
        return m_pIni ? m_pIni->GetMeasure(m_section, pszKey) : CMeasure(0.0, "a.u.");
    }
    double Number(const char* pszKey) const { return m_pIni ? m_pIni->GetNumber(m_section, pszKey) : 0.0; }
    // Truncated toward zero, and held within the range of int.
    int Integer(const char* pszKey) const
    {
        const double lfValue = Number(pszKey);
        if (std::isnan(lfValue))
            return 0;
        return static_cast<int>(std::trunc(std::clamp(lfValue, -2147483648.0, 2147483647.0)));
    }
    bool Flag(const char* pszKey) const { return m_pIni && m_pIni->GetBool(m_section, pszKey); }
    CString Text(const char* pszKey) const
    {
        return m_pIni ? m_pIni->GetString(m_section, pszKey) : CString();
    }

private:
    CIniFile* m_pIni;
    CString m_section;
};

CString InputChannelKey(int i)
{
    CString key;
    key.Format("%s %i", KEY_INPUT_CHANNEL, i);
    return key;
}

CString ChannelName(const CChannel* pChannel)
{
    return pChannel ? pChannel->GetName() : CString();
}

bool IsSTMHead()
{
    CHeadSettings head;
    return CopyActiveHead(&head) && head.IsSTM();
}

// The unit's index in the channel, the current unit's for an empty name or one it lacks.
int UnitIndexOf(const CChannel& channel, const CString& unit)
{
    const int iUnit = unit.IsEmpty() ? -1 : channel.FindUnit(unit);
    return iUnit >= 0 ? iUnit : channel.GetUnitIndex();
}

int ToDAC(const CChannel* pChannel, const CMeasure& measure)
{
    return pChannel
               ? pChannel->PhysicalToDAC(measure.GetValue(nullptr), UnitIndexOf(*pChannel, measure.GetUnit()))
               : 0;
}

bool IsConnected(const CChannel& channel)
{
    return channel.GetDataIndex(true) >= 0;
}

// The channel is acquired now: its "Enable".
bool IsAcquired(const CChannel& channel)
{
    const auto* pInput = dynamic_cast<const CChannelInput*>(&channel);
    return pInput && pInput->IsEnabled();
}

// Every channel of the manager in its order, primary or not.
template <class TVisit> void ForEachChannel(const CChannelsManager& manager, TVisit visit)
{
    for (int i = 0; i < manager.GetChannelCount(); ++i)
        if (CChannel* pChannel = manager.GetChannel(i))
            visit(*pChannel);
}

std::int64_t ValuesPerLine(std::int64_t iTopographyPoints, std::int64_t iInputs, std::int64_t iRampPoints)
{
    return iTopographyPoints * (iInputs * iRampPoints + 1);
}
} // namespace

CSpectroscopyImagingSettings::CSpectroscopyImagingSettings(CChannelsManager* pInputs,
                                                           CChannelsManager* pOutputs)
    : m_pInputs(pInputs), m_pOutputs(pOutputs)
{
    CString mode;
    if (CIniFile* pIni = GetIniFile())
        mode = pIni->GetString(SECTION_SPECTROSCOPY_IMAGING, KEY_SCANNING_MODE);
    // Without a stored mode the values still need defined starting values: those of "Custom".
    SetScanningMode(mode.IsEmpty() ? CString(MODE_CUSTOM) : mode, false);
    m_lfSentRampAmplitude = m_measureRampAmplitude.GetValue(nullptr);
    m_lfSentRampStart = m_measureRampStart.GetValue(nullptr);
    m_lfSentRampEnd = m_measureRampEnd.GetValue(nullptr);
    m_lfSentRampStartOffset = m_measureRampStartOffset.GetValue(nullptr);
    m_iCurrentChannelIndex = 0;
    for (int i = 0; i < INPUT_SLOTS; ++i)
        AddInputChannelEnableFlag(i == 0);
}

CSpectroscopyImagingSettings::~CSpectroscopyImagingSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni || m_strScanningMode.IsEmpty())
        return;
    Save();
    pIni->SetString(SECTION_SPECTROSCOPY_IMAGING, KEY_SCANNING_MODE, m_strScanningMode);
}

void CSpectroscopyImagingSettings::SetScanningMode(const CString& name, bool bSaveCurrent)
{
    if (name == m_strScanningMode)
        return;
    if (bSaveCurrent)
        Save();
    const bool bKnown =
        std::any_of(std::begin(MODES), std::end(MODES), [&](const char* p) { return name == p; });
    m_strScanningMode = bKnown && IsScanningModeAvailable(name) ? name : CString(MODE_CUSTOM);
    Load();
}

bool CSpectroscopyImagingSettings::IsScanningModeAvailable(const CString& name)
{
    if (name == MODE_FORCE_VOLUME)
        return !IsSTMHead();
    if (name == MODE_CITM)
        return IsSTMHead();
    return true;
}

CStringArray CSpectroscopyImagingSettings::GetScanningModes()
{
    CStringArray modes;
    for (const char* pszMode : MODES)
        modes.Add(pszMode);
    return modes;
}

void CSpectroscopyImagingSettings::Load()
{
    const CSectionReader file(GetIniFile(), m_strScanningMode);
    SetRampStart(file.Measure(KEY_RAMP_START));
    SetRampEnd(file.Measure(KEY_RAMP_END));
    SetRampStartOffset(file.Measure(KEY_RAMP_START_OFFSET));
    SetRampAmplitude(file.Measure(KEY_RAMP_AMPLITUDE));
    for (const Count_t& count : COUNTS)
        (this->*count.pSet)(file.Integer(count.pszKey));
    SetShowRampPlot(file.Flag(KEY_SHOW_RAMP_PLOT));
    m_iRampPlotColumn = file.Integer(KEY_RAMP_PLOT_COLUMN);
    const CChannelsManager* pOutputs = GetOutputs();
    SetOutputChannel(pOutputs ? pOutputs->FindChannel(file.Text(KEY_OUTPUT_CHANNEL)) : nullptr);
    SetOutputChannelUnitForViewer(file.Text(KEY_VIEWER_UNIT));
    SetWaveType(file.Integer(KEY_WAVE_TYPE));
    SetForwardAndBackward(file.Flag(KEY_FORWARD_AND_BACKWARD));
    SetStartFromFeedbackPoint(file.Flag(KEY_START_FROM_FEEDBACK_POINT));
    SetSmooth(file.Flag(KEY_SMOOTH));
    SetBiasAlwaysOn(file.Flag(KEY_BIAS_ALWAYS_ON));
    const CChannelsManager* pInputs = GetInputs();
    SetLimitChannel(pInputs ? pInputs->FindChannel(file.Text(KEY_LIMIT_CHANNEL)) : nullptr);
    SetLimitActive(file.Flag(KEY_LIMIT_ACTIVE));
    SetLimitValue(file.Measure(KEY_LIMIT_VALUE));
    GiveUnit(m_measureLimitValue, m_pLimitChannel);
    SetWaitingTime(file.Integer(KEY_WAITING_TIME));
    for (const Flag_t& flag : FEEDBACK_FLAGS)
        this->*flag.pMember = file.Flag(flag.pszKey);
    // Read after "Forward And Backward", which may have cleared it: a stored "Yes" without the
    // backward ramp is cleared again.
    SetForwardAndBackward(m_bForwardAndBackward);
    SetGoBackInSpectroscopyMode(file.Flag(KEY_GO_BACK));
    SetNormalForceOffsetCorrection(file.Flag(KEY_NORMAL_FORCE_OFFSET));
    SetDraggingFactor(file.Number(KEY_DRAGGING_FACTOR));
    RemoveInputChannels();
    for (int i = 0; i < INPUT_SLOTS; ++i)
        AddInputChannel(pInputs ? pInputs->FindChannel(file.Text(InputChannelKey(i))) : nullptr);
}

void CSpectroscopyImagingSettings::Save() const
{
    CIniFile* pIni = GetIniFile();
    if (!pIni || m_strScanningMode.IsEmpty())
        return;
    const CString& section = m_strScanningMode;
    pIni->SetMeasure(section, KEY_RAMP_START, m_measureRampStart);
    pIni->SetMeasure(section, KEY_RAMP_END, m_measureRampEnd);
    pIni->SetMeasure(section, KEY_RAMP_START_OFFSET, m_measureRampStartOffset);
    pIni->SetMeasure(section, KEY_RAMP_AMPLITUDE, m_measureRampAmplitude);
    for (const Count_t& count : COUNTS)
        pIni->SetInt(section, count.pszKey, (this->*count.pGet)());
    pIni->SetBool(section, KEY_SHOW_RAMP_PLOT, m_bShowRampPlot);
    pIni->SetInt(section, KEY_RAMP_PLOT_COLUMN, m_iRampPlotColumn);
    pIni->SetString(section, KEY_OUTPUT_CHANNEL, ChannelName(m_pOutputChannel));
    pIni->SetString(section, KEY_VIEWER_UNIT, m_strOutputChannelUnitForViewer);
    pIni->SetInt(section, KEY_WAVE_TYPE, m_iWaveType);
    pIni->SetBool(section, KEY_FORWARD_AND_BACKWARD, m_bForwardAndBackward);
    pIni->SetBool(section, KEY_START_FROM_FEEDBACK_POINT, m_bStartFromFeedbackPoint);
    pIni->SetBool(section, KEY_SMOOTH, m_bSmooth);
    pIni->SetBool(section, KEY_BIAS_ALWAYS_ON, IsBiasAlwaysOn());
    pIni->SetString(section, KEY_LIMIT_CHANNEL, ChannelName(m_pLimitChannel));
    pIni->SetBool(section, KEY_LIMIT_ACTIVE, m_bLimitActive);
    pIni->SetMeasure(section, KEY_LIMIT_VALUE, m_measureLimitValue);
    pIni->SetInt(section, KEY_WAITING_TIME, m_iWaitingTime);
    for (const Flag_t& flag : FEEDBACK_FLAGS)
        pIni->SetBool(section, flag.pszKey, this->*flag.pMember);
    pIni->SetBool(section, KEY_GO_BACK, m_bGoBackInSpectroscopyMode);
    pIni->SetBool(section, KEY_NORMAL_FORCE_OFFSET, m_bNormalForceOffsetCorrection);
    pIni->SetNumber(section, KEY_DRAGGING_FACTOR, m_lfDraggingFactor);
    for (int i = 0; i < INPUT_SLOTS; ++i)
        pIni->SetString(section, InputChannelKey(i), ChannelName(GetInputChannel(i)));
}

void CSpectroscopyImagingSettings::SetRampPoints(int iPoints)
{
    m_iRampPoints = std::max(iPoints, 2);
}

void CSpectroscopyImagingSettings::SetBackwardRampPoints(int iPoints)
{
    m_iBackwardRampPoints = std::max(iPoints, 2);
}

void CSpectroscopyImagingSettings::SetSamplesPerRampPoint(int iSamples)
{
    m_iSamplesPerRampPoint = std::max(iSamples, 1);
}

void CSpectroscopyImagingSettings::SetStabilizationSamplesFeedbackOff(int iSamples)
{
    m_iStabilizationSamplesFeedbackOff = std::max(iSamples, 0);
}

void CSpectroscopyImagingSettings::SetTopographyPoints(int iPoints)
{
    m_iTopographyPoints = std::max(iPoints, 8);
}

void CSpectroscopyImagingSettings::SetSamplesPerTopoPoint(int iSamples)
{
    m_iSamplesPerTopoPoint = std::max(iSamples, 1);
}

void CSpectroscopyImagingSettings::SetStabilizationSamplesFeedbackOn(int iSamples)
{
    m_iStabilizationSamplesFeedbackOn = std::max(iSamples, 0);
}

void CSpectroscopyImagingSettings::SetStartRampAddOn(int iPercent)
{
    m_iStartRampAddOn = std::max(iPercent, 0);
}

void CSpectroscopyImagingSettings::SetEndRampAddOn(int iPercent)
{
    m_iEndRampAddOn = std::max(iPercent, 0);
}

void CSpectroscopyImagingSettings::SetForwardAndBackward(bool bForwardAndBackward)
{
    m_bForwardAndBackward = bForwardAndBackward;
    if (!bForwardAndBackward)
        m_bFeedbackOnBetweenRamps = false;
}

bool CSpectroscopyImagingSettings::IsBiasAlwaysOn() const
{
    if (m_pOutputChannel && m_pOutputChannel->GetPrimaryChannelName() == BIAS_PRIMARY_CHANNEL)
        return true;
    return m_strScanningMode == MODE_CITM || m_bBiasAlwaysOn;
}

void CSpectroscopyImagingSettings::SetLimitChannel(CChannel* pChannel)
{
    m_pLimitChannel = pChannel ? pChannel : GetFirstAcquiredInputChannel();
    GiveUnit(m_measureLimitValue, m_pLimitChannel);
}

CChannel* CSpectroscopyImagingSettings::GetInputChannel(int i) const
{
    return i >= 0 && i < m_arrInputChannels.GetSize() ? m_arrInputChannels[i] : nullptr;
}

void CSpectroscopyImagingSettings::SetInputChannel(CChannel* pChannel, int i)
{
    if (i < 0 || i >= m_arrInputChannels.GetSize())
    {
        LogMessage("[CSpectroscopyImagingSettings::SetInputChannel] There is no input slot %d", i);
        return;
    }
    m_arrInputChannels[i] = pChannel ? pChannel : GetFirstAcquiredInputChannel();
}

bool CSpectroscopyImagingSettings::IsInputChannelEnabled(int i) const
{
    return i >= 0 && i < m_arrInputChannelEnabled.GetSize() && m_arrInputChannelEnabled[i] != FALSE;
}

void CSpectroscopyImagingSettings::EnableInputChannel(int i, bool bEnable)
{
    if (i < 0 || i >= m_arrInputChannelEnabled.GetSize())
    {
        LogMessage("[CSpectroscopyImagingSettings::EnableInputChannel] There is no input slot %d", i);
        return;
    }
    m_arrInputChannelEnabled[i] = bEnable || i == 0 ? TRUE : FALSE;
}

void CSpectroscopyImagingSettings::AddInputChannel(CChannel* pChannel)
{
    m_arrInputChannels.Add(pChannel ? pChannel : GetFirstAcquiredInputChannel());
}

int CSpectroscopyImagingSettings::GetEnabledInputChannelCount(bool bOnlyWhenActive) const
{
    if (bOnlyWhenActive && !m_bActive)
        return 0;
    int iCount = 0;
    for (int i = 0; i < INPUT_SLOTS; ++i)
        if (IsInputChannelEnabled(i))
            ++iCount;
    return iCount;
}

void CSpectroscopyImagingSettings::SetOutputChannel(CChannel* pChannel)
{
    if (!pChannel)
        if (const CChannelsManager* pOutputs = GetOutputs())
            pChannel = pOutputs->GetChannel(IsSTMHead() ? DEFAULT_OUTPUT_INDEX_STM : DEFAULT_OUTPUT_INDEX);
    m_pOutputChannel = pChannel;
    for (CMeasure* pMeasure :
         {&m_measureRampStart, &m_measureRampEnd, &m_measureRampAmplitude, &m_measureRampStartOffset})
        GiveUnit(*pMeasure, m_pOutputChannel);
    // The viewer's unit stays one the new channel has.
    if (m_pOutputChannel && !m_strOutputChannelUnitForViewer.IsEmpty())
        SetOutputChannelUnitForViewer(m_strOutputChannelUnitForViewer);
}

void CSpectroscopyImagingSettings::SetOutputChannelUnitForViewer(const CString& unit)
{
    if (!m_pOutputChannel || (!unit.IsEmpty() && m_pOutputChannel->FindUnit(unit) >= 0))
        m_strOutputChannelUnitForViewer = unit;
    else
        m_strOutputChannelUnitForViewer = m_pOutputChannel->GetUnitName();
}

void CSpectroscopyImagingSettings::SetCurrentChannel(CChannel* pChannel, int iIndex)
{
    m_pCurrentChannel = pChannel;
    m_iCurrentChannelIndex = iIndex;
}

int CSpectroscopyImagingSettings::GetCurrentChannelIndex()
{
    if (m_iCurrentChannelIndex < 0)
        m_iCurrentChannelIndex = 0;
    return m_iCurrentChannelIndex;
}

int CSpectroscopyImagingSettings::GetRampStartDAC() const
{
    return ToDAC(m_pOutputChannel, m_measureRampStart);
}

int CSpectroscopyImagingSettings::GetRampEndDAC() const
{
    return ToDAC(m_pOutputChannel, m_measureRampEnd);
}

int CSpectroscopyImagingSettings::GetRampStartOffsetDAC() const
{
    return ToDAC(m_pOutputChannel, m_measureRampStartOffset);
}

int CSpectroscopyImagingSettings::GetRampAmplitudeDAC() const
{
    // The conversion of PhysicalToDACForUnit, held within the wider range.
    if (!m_pOutputChannel)
        return 0;
    const CChannel& channel = *m_pOutputChannel;
    const int iUnit = UnitIndexOf(channel, m_measureRampAmplitude.GetUnit());
    const double lfFactor = channel.GetFactor(iUnit);
    if (iUnit < 0 || iUnit >= channel.GetUnitCount() || lfFactor == 0.0 || channel.GetDACScale() == 0.0)
        return 0;
    const double lfDAC = (m_measureRampAmplitude.GetValue(nullptr) - channel.GetOffset(iUnit)) / lfFactor /
                         channel.GetDACScale();
    if (std::isnan(lfDAC))
        return 0;
    return static_cast<int>(std::trunc(std::clamp(lfDAC, -MAX_AMPLITUDE_DAC, MAX_AMPLITUDE_DAC)));
}

int CSpectroscopyImagingSettings::GetLimitValueDAC() const
{
    return ToDAC(m_pLimitChannel, m_measureLimitValue);
}

CStringArray CSpectroscopyImagingSettings::GetAcquiredInputChannelNames() const
{
    CStringArray names;
    if (const CChannelsManager* pInputs = GetInputs())
        ForEachChannel(*pInputs,
                       [&](const CChannel& channel)
                       {
                           if (IsConnected(channel) && IsAcquired(channel))
                               names.Add(channel.GetName());
                       });
    return names;
}

CStringArray CSpectroscopyImagingSettings::GetRampOutputChannelNames() const
{
    CStringArray names;
    const CChannelsManager* pOutputs = GetOutputs();
    if (!pOutputs)
        return names;
    ForEachChannel(*pOutputs,
                   [&](const CChannel& channel)
                   {
                       const CString primary = channel.GetPrimaryChannelName();
                       const bool bRamped = std::none_of(std::begin(NOT_RAMPED_PRIMARY_CHANNELS),
                                                         std::end(NOT_RAMPED_PRIMARY_CHANNELS),
                                                         [&](int n)
                                                         {
                                                             CString name;
                                                             name.Format("Channel %d", n);
                                                             return primary == name;
                                                         });
                       if (IsConnected(channel) && bRamped)
                           names.Add(channel.GetName());
                   });
    return names;
}

int CSpectroscopyImagingSettings::GetPointLimit(int iKind) const
{
    const std::int64_t P = m_iTopographyPoints;
    const std::int64_t RB =
        static_cast<std::int64_t>(m_iRampPoints) + (m_bForwardAndBackward ? m_iBackwardRampPoints : 0);
    // Slot 0 is always enabled; a list without flags still counts one input.
    const std::int64_t n = std::max(GetEnabledInputChannelCount(false), 1);
    std::int64_t iLimit = 0;
    switch (iKind)
    {
    case LIMIT_INPUT_CHANNELS:
        iLimit = std::min<std::int64_t>((DATA_BUFFER_VALUES / P - 1) / RB, INPUT_SLOTS);
        break;
    case LIMIT_TOPOGRAPHY_POINTS:
        iLimit = std::min<std::int64_t>(DATA_BUFFER_VALUES / (n * RB + 1), MAX_POINTS);
        break;
    case LIMIT_RAMP_POINTS:
        iLimit = std::min<std::int64_t>((DATA_BUFFER_VALUES / P - 1) / n / 2, MAX_POINTS);
        break;
    default:
        break;
    }
    return static_cast<int>(std::max<std::int64_t>(iLimit, 0));
}

bool CSpectroscopyImagingSettings::FitsInDataBuffer() const
{
    const int n = GetEnabledInputChannelCount(true);
    if (n == 0)
        return true;
    const std::int64_t RB =
        static_cast<std::int64_t>(m_iRampPoints) + (m_bForwardAndBackward ? m_iBackwardRampPoints : 0);
    return ValuesPerLine(m_iTopographyPoints, n, RB) <= DATA_BUFFER_VALUES;
}

CChannelsManager* CSpectroscopyImagingSettings::GetInputs() const
{
    return m_pInputs ? m_pInputs : GetChannelsManagerInput();
}

CChannelsManager* CSpectroscopyImagingSettings::GetOutputs() const
{
    return m_pOutputs ? m_pOutputs : GetChannelsManagerOutput();
}

CChannel* CSpectroscopyImagingSettings::GetFirstAcquiredInputChannel() const
{
    const CChannelsManager* pInputs = GetInputs();
    if (!pInputs)
        return nullptr;
    for (int n = 1; n <= pInputs->GetPhysicalChannelCount(); ++n)
        if (CChannel* pChannel = pInputs->GetChannelByNumber(n); pChannel && IsAcquired(*pChannel))
            return pChannel;
    return nullptr;
}

void CSpectroscopyImagingSettings::GiveUnit(CMeasure& measure, const CChannel* pChannel)
{
    if (pChannel)
        measure.SetUnit(pChannel->GetUnitName());
}

CSpectroscopyImagingSettings* GetSpectroscopyImagingSettings()
{
    const CDADoc* pDoc = GetDADoc();
    return pDoc ? pDoc->GetSpectroscopyImagingSettings() : nullptr;
}

bool IsCITSMode()
{
    const CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    return pSettings && pSettings->m_bActive &&
           pSettings->GetScanningMode() == CSpectroscopyImagingSettings::MODE_CITS;
}

CString GetSpectroscopyImagingRampUnit()
{
    const CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    return pSettings ? pSettings->GetOutputChannelUnitForViewer() : CString();
}
