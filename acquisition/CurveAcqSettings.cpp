#include "acquisition/CurveAcqSettings.h"

#include <algorithm>
#include <cmath>

#include "acquisition/2ndFeedback.h"
#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/CurveAccessors.h"
#include "acquisition/CurveDAArray.h"
#include "acquisition/CurveSettingsValues.h"
#include "acquisition/CurveWithIVsAcqSettings.h"
#include "acquisition/FZDAData.h"
#include "acquisition/FZSettings.h"
#include "acquisition/Feedback.h"
#include "acquisition/GCSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/IVSettings.h"
#include "acquisition/IZSettings.h"
#include "acquisition/MFMSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Topo.h"
#include "acquisition/ZVSettings.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspFirmware.h"
#include "foundation/ActionNames.h"
#include "foundation/CommonThread.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "platform/win/Time.h"

namespace
{
constexpr int AUXILIARY_LOOPS = 3;
// The longest sweep, in ms, that a coil of an MFM head takes without cooling.
constexpr int MFM_LONGEST_CURVE_MS = 1000;
constexpr int DAC_TOP = 32767;
constexpr int DAC_BOTTOM = -32768;
constexpr double DAC_UNITS_PER_VOLT = 3276.8;
// The output channel that is the bias: its present value is the topography bias.
constexpr int BIAS_OUTPUT_NUMBER = 4;
// A read of all channels puts the outputs behind the 18 inputs: output n at n + 17.
constexpr int OUTPUT_READING_OFFSET = 17;
constexpr DWORD POLL_MS = 10;
constexpr int ACTION_RETRY_MS = 5;

// The dialog section of each kind, in kind order.
constexpr const char* DIALOG_SECTIONS[CURVE_KIND_COUNT] = {"FZ Dialog", "IZ Dialog", "IV Dialog", "ZV Dialog",
                                                           "GC Dialog"};

DWORD GetBoardBound()
{
    const CDsp* pDsp = GetDsp();
    return pDsp ? pDsp->GetResponseBound() : DSP_RESPONSE_TIMEOUT_MS;
}

// Polls every 10 ms while the condition holds, at most for the board's response bound; false when
// the bound ran out.
template <typename Condition> bool WaitWhile(Condition condition, const char* pszCaller)
{
    const DWORD dwStart = GetTickCount();
    while (condition())
    {
        if (GetTickCount() - dwStart >= GetBoardBound())
        {
            LogMessage(CString("[") + pszCaller + "] The curve run did not answer in time");
            return false;
        }
        Sleep(POLL_MS);
    }
    return true;
}

bool SamePrimary(const CChannel* pA, const CChannel* pB)
{
    return pA && pB && pA->GetPrimaryChannelName() == pB->GetPrimaryChannelName();
}

// Curve i's entry of a points table: the points per curve for a negative i, 0 beyond the table.
int TablePoints(const std::vector<int>& table, int i, int iPointsPerCurve)
{
    if (i < 0)
        return iPointsPerCurve;
    return i < static_cast<int>(table.size()) ? table[static_cast<size_t>(i)] : 0;
}

int MaxTablePoints(const std::vector<int>& table, int iCurves)
{
    int iMax = 0;
    for (int i = 0; i < iCurves; i++)
        iMax = std::max(iMax, TablePoints(table, i, 0));
    return iMax;
}

// The 29 buffers of one curve.
std::vector<std::vector<int>> MakeChannelBuffers()
{
    return std::vector<std::vector<int>>(CURVE_CHANNEL_BUFFERS, std::vector<int>(CURVE_BUFFER_WORDS, 0));
}
} // namespace

CCurveAcqSettings::CCurveAcqSettings(const CString& strName)
    : m_pRampBlock(std::make_unique<CurveRampBlock_t>()), m_ppChannelData(MakeChannelBuffers()),
      m_strName(strName)
{
    m_pCurveDAArray = new CCurveDAArray(this, strName);
    CString strThreadName;
    strThreadName.Format("%s (%s)", "Curve Acquisition", strName.GetString());
    m_pThread = new CCommonThread(strThreadName);
    SetOutputChannel(nullptr);
}

CCurveAcqSettings::~CCurveAcqSettings()
{
    delete m_pThread;
    delete m_pCurveDAArray;
}

int CCurveAcqSettings::GetKindNumber() const
{
    const bool arrKinds[CURVE_KIND_COUNT] = {IsFZ(), IsIZ(), IsIV(), IsZV(), IsGC()};
    for (int i = 0; i < CURVE_KIND_COUNT; i++)
        if (arrKinds[i])
            return i;
    return -1;
}

void CCurveAcqSettings::SetOutputChannel(CChannel* pChannel)
{
    m_pOutputChannel = pChannel ? pChannel : GetOutputChannelAt(CURVE_BIAS_OUTPUT_INDEX);
}

void CCurveAcqSettings::SetLimitChannel(CChannel* pChannel)
{
    m_pLimitChannel = pChannel;
    if (!pChannel)
    {
        m_bLimitEnable = false;
        m_bIVLimitEnable = false;
    }
}

bool CCurveAcqSettings::IsForwardAndBackward() const
{
    return !IsTimeMode() && m_bForwardAndBackward;
}

CIniFile* CCurveAcqSettings::GetIniFile() const
{
    return GetCurveIniFile(GetKindNumber());
}

int CCurveAcqSettings::ReadLimitType() const
{
    if (IsIV() || IsZV())
        return CURVE_LIMIT_ABSOLUTE;
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return CURVE_LIMIT_ABSOLUTE;
    const CString strSection = DIALOG_SECTIONS[GetKindNumber()];
    if (pIni->HasKey(strSection, "Limit type") || pIni->HasDefault(strSection, "Limit type"))
    {
        const CString strType = pIni->GetString(strSection, "Limit type", "String", true);
        if (strType == "Relative")
            return CURVE_LIMIT_RELATIVE;
        if (strType == "Relative to min.")
            return CURVE_LIMIT_RELATIVE_TO_MIN;
        return CURVE_LIMIT_ABSOLUTE;
    }
    return pIni->GetBool(strSection, "Limit relative") ? CURVE_LIMIT_RELATIVE : CURVE_LIMIT_ABSOLUTE;
}

CString CCurveAcqSettings::GetLimitTypeText() const
{
    if (m_iLimitType == CURVE_LIMIT_RELATIVE)
        return "Relative";
    if (m_iLimitType == CURVE_LIMIT_RELATIVE_TO_MIN)
        return "Relative to min.";
    return "Absolute";
}

int CCurveAcqSettings::ParseRestoreBias(const CString& strText)
{
    return strText == "Between FZs" ? 1 : 0;
}

CString CCurveAcqSettings::GetRestoreBiasText(int iValue) const
{
    const int iRestore = iValue == -1 ? m_iRestoreBias : iValue;
    return iRestore == 1 ? "Between FZs" : "After IVs";
}

void CCurveAcqSettings::ComputeCurveTime()
{
    const double lfFrequency = GetDSPLoopFrequency();
    if (lfFrequency <= 0.0)
    {
        m_iCurveTime = 0;
        return;
    }
    const double lfTime =
        static_cast<double>(m_iNumberOfSamples) * m_iNumberOfPoints * 2.0 / lfFrequency * 1000.0;
    m_iCurveTime = std::isfinite(lfTime) && std::fabs(lfTime) < 2147483647.0 ? static_cast<int>(lfTime) : 0;
}

void CCurveAcqSettings::GetIVBiasLimits(double* plfStart, double* plfEnd, bool bRecompute)
{
    if (!IsIV() || !plfStart || !plfEnd)
        return;
    if (bRecompute)
    {
        if (m_bKeepIVOrder)
        {
            m_lfIVStartBias = m_lfInitialValue;
            m_lfIVEndBias = m_lfFinalValue;
        }
        else
        {
            double lfBias = GetPresentBias();
            bool bKnown = true;
            if (m_pOutputChannel && m_pOutputChannel->GetPrimaryNumber() != BIAS_OUTPUT_NUMBER)
            {
                bKnown = false;
                CDPRam* pDPRam = GetDPRam();
                CMicro* pMicro = GetMicro();
                const int iEntry = m_pOutputChannel->GetPrimaryNumber() + OUTPUT_READING_OFFSET;
                float arrValues[DSP_ALL_CHANNEL_VALUES] = {};
                if (pDPRam && pMicro && iEntry >= 0 && iEntry < DSP_ALL_CHANNEL_VALUES)
                {
                    pDPRam->SetActionAndWait(DO_NOTHING, ACTION_RETRY_MS);
                    if (pMicro->ReadAllChannelsFloat(arrValues, DSP_ALL_CHANNEL_VALUES, FALSE, 0.001, 0) >
                        iEntry)
                    {
                        lfBias = m_pOutputChannel->DACToPhysical(arrValues[iEntry]);
                        if (m_pOutputChannel->GetUnitName() == "V")
                            lfBias *= 1000.0;
                        bKnown = true;
                    }
                }
                if (!bKnown)
                    LogMessage(
                        "[CCurveAcqSettings::GetIVBiasLimits] The output's value could not be read; the "
                        "sweep keeps its order");
            }
            const double lfFirst = std::fabs(lfBias - m_lfInitialValue);
            const double lfSecond = std::fabs(lfBias - m_lfFinalValue);
            if (bKnown && !std::isnan(lfFirst) && !std::isnan(lfSecond))
            {
                const bool bSecondNearer = lfSecond < lfFirst;
                m_lfIVStartBias = bSecondNearer ? m_lfFinalValue : m_lfInitialValue;
                m_lfIVEndBias = bSecondNearer ? m_lfInitialValue : m_lfFinalValue;
            }
        }
    }
    *plfStart = m_lfIVStartBias;
    *plfEnd = m_lfIVEndBias;
}

double CCurveAcqSettings::GetLimitInDAC(bool bAbsolute) const
{
    double lfFactor = 1.0;
    double lfOffset = 0.0;
    if (m_pLimitChannel)
    {
        lfFactor = m_pLimitChannel->GetFactorForUnit(m_strUnits);
        if (bAbsolute)
            lfOffset = m_pLimitChannel->GetOffsetForUnit(m_strUnits);
        const CString strPrimary = m_pLimitChannel->GetPrimaryChannelName();
        if (strPrimary == "Channel 1" || strPrimary == "Channel 2")
            lfFactor /= GetInputGain();
    }
    if (lfFactor == 0.0 || !std::isfinite(lfFactor))
    {
        LogMessage("[CCurveAcqSettings::GetLimitInDAC] The limit channel has no factor for its unit");
        return 0.0;
    }
    return DAC_UNITS_PER_VOLT * (m_lfLimitValue - lfOffset) / lfFactor;
}

bool CCurveAcqSettings::CheckZRange(int iZ, int iForward, int iBackward, bool bFirstForward) const
{
    const long long llZ = iZ;
    const long long llTop = bFirstForward ? llZ + iForward : llZ + iForward - iBackward;
    const long long llBottom =
        bFirstForward ? llZ - (static_cast<long long>(iBackward) - iForward) : llZ - iBackward;
    if (llTop > DAC_TOP)
    {
        ShowMessage("Z Forward is too large for this Z gain");
        return false;
    }
    if (llBottom < DAC_BOTTOM)
    {
        ShowMessage("Z Backward is too large for this Z gain");
        return false;
    }
    return true;
}

bool CCurveAcqSettings::CheckSettings()
{
    const int iStart = m_pRampBlock->m_iWords[CURVE_RAMP_WORD_START];
    const int iEnd = m_pRampBlock->m_iWords[CURVE_RAMP_WORD_END];
    if (IsFZ() || IsIZ())
    {
        const int iZ = GetCurrentZ();
        if (!CheckZRange(iZ, iStart, iEnd, m_bFirstForward))
            return false;
        const CFeedback* pFeedback = GetFeedback();
        const bool bFeedbackOff = !pFeedback || !pFeedback->IsOn();
        const long long llDrift = (static_cast<long long>(iEnd) - iStart) * m_iNumberOfCurves;
        if (bFeedbackOff && std::llabs(iZ + llDrift) > DAC_TOP)
        {
            ShowMessage("Reduce the number of curves or the difference between ZForward and ZBackward. "
                        "Overflow expected in Z channel");
            return false;
        }
        return true;
    }
    if (IsIV() || IsGC())
    {
        // On an MFM head a long sweep on the coil's output would overheat the coil.
        const CMFMSettings* pMFM = GetMFMSettings();
        if (m_iPageCurveTime > MFM_LONGEST_CURVE_MS && pMFM && m_pOutputChannel &&
            pMFM->IsTimeLimited(m_pOutputChannel->GetName()))
        {
            ShowMessageBox("Time is too high for current MFM configuration", MB_ICONERROR);
            return false;
        }
        const bool bSecond = m_b2ndOutputChannelEnabled && m_p2ndOutputChannel;
        if (bSecond && m_pOutputChannel && m_p2ndOutputChannel->GetName() == m_pOutputChannel->GetName())
        {
            ShowMessageBox("Main output channel and 2nd output channel must be different", MB_ICONERROR);
            return false;
        }
        for (int i = 0; i < AUXILIARY_LOOPS; i++)
        {
            const C2ndFeedback* pLoop = Get2ndFeedback(i);
            if (!pLoop || !pLoop->IsOn())
                continue;
            if (SamePrimary(pLoop->GetOutputChannel(), m_pOutputChannel))
            {
                ShowMessage("Output channel is already in use for auxiliary feedback loop");
                return false;
            }
            if (bSecond && SamePrimary(pLoop->GetOutputChannel(), m_p2ndOutputChannel))
            {
                ShowMessage("2nd output channel is already in use for auxiliary feedback loop");
                return false;
            }
        }
    }
    return true;
}

CFZDAData* CCurveAcqSettings::GetCurveDAData() const
{
    return ::GetCurveDAData(GetKindNumber());
}

void CCurveAcqSettings::StopAcquisition()
{
    // A run still starting sees the flag in its waits for the echo and the hand-shake and ends at once.
    if (m_iAcquisitionState == CURVE_STATE_STARTING)
        m_pThread->m_bStopThread = TRUE;
    WaitWhile([this] { return m_iAcquisitionState == CURVE_STATE_STARTING; },
              "CCurveAcqSettings::StopAcquisition");
    if (m_iAcquisitionState == CURVE_STATE_RUNNING)
    {
        m_pRampBlock->m_iWords[CURVE_RAMP_WORD_CONTROL] = 1;
        if (CDPRam* pDPRam = GetDPRam())
            pDPRam->SetDPRamTable(CURVE_RAMP_BLOCK_WORDS, m_pRampBlock->m_iWords);
    }
    m_pThread->Stop(TRUE);
}

void CCurveAcqSettings::StopAndIdle()
{
    if (!m_pThread->IsStopped())
        StopAcquisition();
    WaitWhile([this] { return !m_pThread->IsStopped(); }, "CCurveAcqSettings::StopAndIdle");
    if (CDPRam* pDPRam = GetDPRam())
        pDPRam->SetActionAndWait(DO_NOTHING, 1);
}

int CCurveAcqSettings::GetForwardPoints(int i) const
{
    return TablePoints(m_piForwardPoints, i, m_iNumberOfPoints);
}

int CCurveAcqSettings::GetBackwardPoints(int i) const
{
    return TablePoints(m_piBackwardPoints, i, m_iNumberOfPoints);
}

int CCurveAcqSettings::GetMaxForwardPoints() const
{
    return MaxTablePoints(m_piForwardPoints, m_iNumberOfCurves);
}

int CCurveAcqSettings::GetMaxBackwardPoints() const
{
    return MaxTablePoints(m_piBackwardPoints, m_iNumberOfCurves);
}

int CCurveAcqSettings::GetIVPoints(int i, int j) const
{
    if (i < 0 || j < 0 || i >= static_cast<int>(m_ppiIVPoints.size()))
        return -1;
    const std::vector<int>& row = m_ppiIVPoints[static_cast<size_t>(i)];
    return j < static_cast<int>(row.size()) ? row[static_cast<size_t>(j)] : -1;
}

bool CCurveAcqSettings::IsIVLimitReachedEarly() const
{
    const CCurveWithIVsAcqSettings* pIVs = GetCurveWithIVs();
    if (!pIVs)
        return false;
    for (int i = 0; i < m_iNumberOfCurves; i++)
        for (int j = 0; j < pIVs->GetNumberOfIVsInRun(); j++)
        {
            const int iPoints = GetIVPoints(i, j);
            if (iPoints >= 0 && iPoints < pIVs->GetNumberOfIVPoints())
                return true;
        }
    return false;
}

void CCurveAcqSettings::AllocateCurveTables()
{
    FreeCurveTables();
    const int iCurves = std::max(0, m_iNumberOfCurvesToAcquire);
    const CCurveWithIVsAcqSettings* pIVs = GetCurveWithIVs();
    const int iSlots = std::max(0, pIVs ? pIVs->GetNumberOfIVs() : CURVE_DEFAULT_IV_SLOTS);
    m_piForwardPoints.assign(static_cast<size_t>(iCurves), 0);
    m_piBackwardPoints.assign(static_cast<size_t>(iCurves), 0);
    m_ppiIVPoints.assign(static_cast<size_t>(iCurves), std::vector<int>(static_cast<size_t>(iSlots), -1));
    m_ppiIVPointsBackward = m_ppiIVPoints;
    m_iNumberOfTableCurves = iCurves;
    m_iNumberOfIVSlots = iSlots;
}

void CCurveAcqSettings::FreeCurveTables()
{
    m_piForwardPoints.clear();
    m_piBackwardPoints.clear();
    m_ppiIVPoints.clear();
    m_ppiIVPointsBackward.clear();
    m_iNumberOfTableCurves = 0;
    m_iNumberOfIVSlots = 0;
}

bool CCurveAcqSettings::ReadCurveData(int iPoints, CCommonThread* pThread)
{
    constexpr int PAIRS = CURVE_ACQUIRED_BUFFERS / 2;
    if (iPoints < 1 || iPoints > CURVE_BUFFER_WORDS)
    {
        LogMessage("[CCurveAcqSettings::ReadCurveData] %d points per curve lie outside 1 to %d", iPoints,
                   CURVE_BUFFER_WORDS);
        return false;
    }
    CDsp* pDsp = GetDsp();
    if (!pDsp || static_cast<int>(m_ppChannelData.size()) < CURVE_ACQUIRED_BUFFERS)
        return false;
    int iWords = 0;
    const std::unique_ptr<int[]> piBlock =
        pDsp->GetNewData(&iWords, nullptr, TRUE, DSP_BLOCK_GENERAL_DATA, pThread);
    if (!piBlock)
        return false;
    const int iExpected = iPoints * PAIRS;
    if (iWords != iExpected)
        LogMessage("[CCurveAcqSettings::ReadCurveData] A curve block brought %d of %d words", iWords,
                   iExpected);
    if (iWords < iExpected)
        return false;
    for (int k = 0; k < PAIRS; k++)
    {
        const int* piPair = piBlock.get() + static_cast<size_t>(k) * iPoints;
        std::vector<int>& arrFirst = m_ppChannelData[static_cast<size_t>(2 * k)];
        std::vector<int>& arrSecond = m_ppChannelData[static_cast<size_t>(2 * k + 1)];
        for (int p = 0; p < iPoints; p++)
        {
            const auto uWord = static_cast<unsigned>(piPair[p]);
            arrFirst[static_cast<size_t>(p)] = static_cast<short>(uWord & 0xFFFFu);
            arrSecond[static_cast<size_t>(p)] = static_cast<short>(uWord >> 16);
        }
    }
    return true;
}

bool CCurveAcqSettings::ReadInitialState(int iCurve, CCommonThread* pThread)
{
    enum
    {
        STATE_X,
        STATE_Y,
        STATE_Z,
        STATE_BIAS,
        STATE_WORDS
    };
    CDsp* pDsp = GetDsp();
    if (iCurve < 0 || iCurve >= static_cast<int>(m_pInitialStates.size()) || !pDsp)
        return false;
    int iWords = 0;
    const std::unique_ptr<int[]> piBlock =
        pDsp->GetNewData(&iWords, nullptr, TRUE, DSP_BLOCK_GENERAL_DATA, pThread);
    if (!piBlock || iWords < STATE_WORDS)
    {
        LogMessage("[CCurveAcqSettings::ReadInitialState] Curve %d's initial state brought %d of %d words",
                   iCurve, piBlock ? iWords : 0, static_cast<int>(STATE_WORDS));
        return false;
    }
    const CMicro* pMicro = GetMicro();
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    if (!pMicro)
        return false;
    CCurveAcquisitionInitialState& state = m_pInitialStates[static_cast<size_t>(iCurve)];
    // Both coordinates go through the X conversion, as the board's X and Y spans are alike.
    state.m_position = CRealPointWithUnits(CMeasure(pMicro->XDACToNanometers(piBlock[STATE_X]), "nm"),
                                           CMeasure(pMicro->XDACToNanometers(piBlock[STATE_Y]), "nm"));
    state.m_lfBias = pMicro->BiasDACToMillivolts(piBlock[STATE_BIAS]);
    const int iPolarity = pPiezo ? pPiezo->GetZPolarity() : 1;
    state.m_lfZ = pMicro->ZDACToNanometers(static_cast<double>(piBlock[STATE_Z]) * iPolarity, -1.0, false);
    return true;
}

CCurveAcquisitionInitialState CCurveAcqSettings::GetInitialState(int iCurve) const
{
    if (iCurve < 0 || iCurve >= static_cast<int>(m_pInitialStates.size()))
        return {};
    return m_pInitialStates[static_cast<size_t>(iCurve)];
}

void CCurveAcqSettings::AllocateInitialStates()
{
    m_pInitialStates.assign(static_cast<size_t>(std::max(0, m_iNumberOfCurvesToAcquire)),
                            CCurveAcquisitionInitialState());
}

void CCurveAcqSettings::SetUnreadValues()
{
    m_bFirstForward = true;
    m_bForwardAndBackward = true;
    m_lfInitialZMotion = 0.0;
    m_lfInitialWaitTime = 0.0;
    m_lfWaitTime = 0.0;
    m_cWaitMode = 0;
    m_bKeepFeedbackActive = false;
    m_lfLimitValue = 0.0;
    SetLimitType(CURVE_LIMIT_ABSOLUTE);
    SetLimitChannel(nullptr);
    m_lfIVStartBias = 0.0;
    m_lfIVEndBias = 0.0;
    m_iRestoreBias = 2;
    m_iOvervoltage = 0;
    m_bSmoothAcquiredData = false;
    m_bStairs = false;
    m_bEnabled = true;
    m_fAmplitudeStepPercent = 0.0f;
    m_bAmplitudeRamp = false;
    m_bAtomTrackingActive = false;
    m_iAtomTrackingTime = 0;
    m_bRecoverTimeEnable = false;
    m_iRecoverTime = 0;
    m_lfRecoverTimeFeedbackOff = 0.0;
    m_lfSpeed = 0.0;
    m_bKeepIVOrder = false;
    m_b2ndOutputChannelEnabled = false;
    m_p2ndOutputChannel = nullptr;
    m_lf2ndInitialValue = 0.0;
    m_lf2ndFinalValue = 0.0;
    m_iPageCurveTime = 0;
    SetAcquisitionPointDefault(true);
}

void CCurveAcqSettings::ReadAtomTracking(CIniFile& ini, const CString& strExtraSection)
{
    m_bAtomTrackingActive = ReadCurveBool(ini, strExtraSection, "Atom Tracking Active");
    m_iAtomTrackingTime = ReadCurveInteger(ini, strExtraSection, "Atom Tracking Time");
}

void CCurveAcqSettings::WriteAtomTracking(CIniFile& ini, const CString& strExtraSection) const
{
    ini.SetBool(strExtraSection, "Atom Tracking Active", m_bAtomTrackingActive);
    ini.SetInt(strExtraSection, "Atom Tracking Time", m_iAtomTrackingTime);
}

void CCurveAcqSettings::WriteLimit(CIniFile& ini, const CString& strSection) const
{
    if (m_pLimitChannel)
        ini.SetString(strSection, "Channel limit", m_pLimitChannel->GetName());
    ini.SetNumber(strSection, "Limit value", m_lfLimitValue);
    ini.SetString(strSection, "Limit type", GetLimitTypeText());
}

void CCurveAcqSettings::ReadLimit(CIniFile& ini, const CString& strSection)
{
    m_bLimitEnable = ReadCurveBool(ini, strSection, "Limit enable");
    m_lfLimitValue = ReadCurveTextAsNumber(ini, strSection, "Limit value");
    SetLimitType(ReadLimitType());
    SetLimitChannel(FindInputChannelByName(ReadCurveText(ini, strSection, "Channel limit")));
}

CCurveAcqSettings* CreateCurveAcqSettings(const CString& strKind)
{
    if (strKind == CURVE_KIND_NAME_FZ)
        return new CFZSettings();
    if (strKind == CURVE_KIND_NAME_IZ)
        return new CIZSettings();
    if (strKind == CURVE_KIND_NAME_IV)
        return new CIVSettings();
    if (strKind == CURVE_KIND_NAME_ZV)
        return new CZVSettings();
    if (strKind == CURVE_KIND_NAME_GC)
        return new CGCSettings();
    return nullptr;
}

bool IsAnyCurveAcquisitionRunning()
{
    for (int i = 0; i < CURVE_KIND_COUNT; i++)
        if (const CFZDAData* pData = GetCurveDAData(i);
            pData && pData->m_pSettings && !pData->m_pSettings->m_pThread->IsStopped())
            return true;
    return false;
}

namespace
{
std::atomic<bool> s_bCurveAcquisitionEnabled{true};
} // namespace

void EnableCurveAcquisitionButtons(bool bEnable)
{
    s_bCurveAcquisitionEnabled = bEnable;
}

bool IsCurveAcquisitionEnabled()
{
    return s_bCurveAcquisitionEnabled;
}
