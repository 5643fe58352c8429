#include "acquisition/Micro.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Topo.h"
#include "devices/Electronics.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/ThreadDSP.h"
#include "foundation/Logger.h"
#include "platform/win/Time.h"

namespace
{
// Samples, number of passes and option of a read of all channels.
constexpr int PARAMETER_READ_SAMPLES = 14;
constexpr int PARAMETER_READ_PASSES = 15;
constexpr int PARAMETER_READ_OPTION = 16;
// Target column and row of DO_MOVE_XY_TO_COLUMN_ROW.
constexpr int PARAMETER_MOVE_TARGET_X = 234;
constexpr int PARAMETER_MOVE_TARGET_Y = 235;
// The longest sleep between two looks at the DSP thread's acknowledge, and the bound of the wait.
constexpr DWORD MAX_STOP_SLEEP_MS = 50;
constexpr DWORD THREAD_ACK_TIMEOUT_MS = 30000;
// The XY outputs span 20 V over 16 bits.
constexpr double XY_DAC_RANGE_VOLTS = 20.0;
constexpr double XY_DAC_UNITS = 65536.0;

// The nm that the full XY output range moves the axis: 20 V x the scan's XY gain x the selected
// scanner's |calibration|; 0 without them.
double XYNanometersOfFullRange(bool bX)
{
    const CTopo* pTopo = GetTopo();
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    if (!pTopo || !pPiezo)
        return 0.0;
    const double lfCalibration = bX ? pPiezo->GetXCalibration() : pPiezo->GetYCalibration();
    return XY_DAC_RANGE_VOLTS * pTopo->GetXYGain() * std::fabs(lfCalibration);
}

double NanometersToXYDAC(double lfNanometers, bool bX)
{
    const double lfRange = XYNanometersOfFullRange(bX);
    return lfRange != 0.0 ? lfNanometers * XY_DAC_UNITS / lfRange : 0.0;
}
} // namespace

CMicro::CMicro() : CObjectWithMutex("Zolt DspAction", 1) {}

BOOL CMicro::DoDSPAction(int iCode)
{
    CDPRam* pDPRam = GetDPRam();
    return pDPRam && pDPRam->SetActionAndWait(iCode, 5);
}

int CMicro::ReadAllChannels(int* piValues, int iCount, BOOL bInputsOnly, double lfAveragingSeconds,
                            int iOption)
{
    CDPRam* pDPRam = GetDPRam();
    CDsp* pDsp = GetDsp();
    if (!piValues || iCount <= 0 || !pDPRam || !pDsp || !pDPRam->IsDspBoardPresent())
        return 0;
    if (!pDPRam->SetActionAndWait(DO_PAUSE_DSP, 5))
        return 0;
    pDsp->ClearNewData();
    pDPRam->SetDPRamParameter(static_cast<int>(pDsp->GetSamplingFrequency() * lfAveragingSeconds),
                              PARAMETER_READ_SAMPLES, TRUE);
    pDPRam->SetDPRamParameter(1, PARAMETER_READ_PASSES, TRUE);
    pDPRam->SetDPRamParameter(iOption, PARAMETER_READ_OPTION, TRUE);
    if (!DoDSPAction(bInputsOnly ? DO_READ_ALL_M6701_INPUTS : DO_READ_ALL_M6701_INPUTS_AND_OUTPUTS))
        return 0;
    int iWords = 0;
    const std::unique_ptr<int[]> piBlock = pDsp->GetNewData(&iWords, nullptr, TRUE, DSP_BLOCK_ALL_CHANNELS);
    if (!piBlock)
    {
        LogMessage("[CMicro::ReadAllChannels] No channel values came from the board");
        return 0;
    }
    const int iCopied = std::min(iWords, iCount);
    std::copy(piBlock.get(), piBlock.get() + iCopied, piValues);
    return iCopied;
}

int CMicro::ReadAllChannelsFloat(float* pfValues, int iCount, BOOL bInputsOnly, double lfAveragingSeconds,
                                 int iOption)
{
    if (!pfValues || iCount <= 0)
        return 0;
    std::vector<int> arrWords(static_cast<std::size_t>(iCount));
    const int iRead = ReadAllChannels(arrWords.data(), iCount, bInputsOnly, lfAveragingSeconds, iOption);
    for (int i = 0; i < iRead; ++i)
        std::memcpy(&pfValues[i], &arrWords[static_cast<std::size_t>(i)], sizeof(float));
    return iRead;
}

BOOL CMicro::StopThread(BOOL bOnlyIfRunning, BOOL bRemember, BOOL bStop)
{
    CThreadDSP* pThread = GetThreadDSP();
    if (!bStop || !pThread)
        return FALSE;
    const int iAction = pThread->GetAction();
    if (bOnlyIfRunning && iAction == THREAD_DO_NOTHING)
        return FALSE;
    if (bRemember)
        m_iRememberedAction = iAction;
    const ULONGLONG ulStart = GetTickCount64();
    DWORD dwSleep = 1;
    pThread->SetAction(THREAD_DO_NOTHING);
    while (pThread->GetAck() != THREAD_DO_NOTHING)
    {
        if (GetTickCount64() - ulStart >= THREAD_ACK_TIMEOUT_MS || pThread->IsStopped())
        {
            LogMessage("[CMicro::StopThread] The DSP thread did not stop its action %d", pThread->GetAck());
            return FALSE;
        }
        Sleep(dwSleep);
        if (dwSleep < MAX_STOP_SLEEP_MS)
            ++dwSleep;
        pThread->SetAction(THREAD_DO_NOTHING);
    }
    return TRUE;
}

void CMicro::RestartThread()
{
    if (CThreadDSP* pThread = GetThreadDSP())
        pThread->SetAction(m_iRememberedAction);
}

BOOL CMicro::MoveXYToColumnRow(int iColumn, int iRow, BOOL bSetUpdateLine)
{
    if (bSetUpdateLine)
        if (CThreadDSP* pThread = GetThreadDSP())
            pThread->SetUpdateLineFromIndex(iRow);
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam)
        return FALSE;
    pDPRam->SetDPRamParameter(iColumn, PARAMETER_MOVE_TARGET_X, TRUE);
    pDPRam->SetDPRamParameter(iRow, PARAMETER_MOVE_TARGET_Y, TRUE);
    return DoDSPAction(DO_MOVE_XY_TO_COLUMN_ROW);
}

double CMicro::XNanometersToDAC(double lfNanometers) const
{
    return NanometersToXYDAC(lfNanometers, true);
}

double CMicro::YNanometersToDAC(double lfNanometers) const
{
    return NanometersToXYDAC(lfNanometers, false);
}

double CMicro::XDACToNanometers(double lfUnits) const
{
    return lfUnits * XYNanometersOfFullRange(true) / XY_DAC_UNITS;
}

double CMicro::YDACToNanometers(double lfUnits) const
{
    return lfUnits * XYNanometersOfFullRange(false) / XY_DAC_UNITS;
}

double CMicro::ZNanometersToDACMainScanner(double lfNanometers) const
{
    const CTopo* pTopo = GetTopo();
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    const double lfNanometersPerVolt = pTopo && pPiezo ? pPiezo->GetZCalibration() * pTopo->GetZGain() : 0.0;
    return lfNanometersPerVolt != 0.0 ? lfNanometers * CDsp::GetDACUnitsPerVolt() / lfNanometersPerVolt : 0.0;
}

namespace
{
unsigned long long PackPoint(int x, int y)
{
    return static_cast<unsigned long long>(static_cast<unsigned int>(x)) |
           (static_cast<unsigned long long>(static_cast<unsigned int>(y)) << 32);
}

POINT UnpackPoint(unsigned long long packed)
{
    return POINT{static_cast<LONG>(static_cast<int>(packed & 0xFFFFFFFFu)),
                 static_cast<LONG>(static_cast<int>(packed >> 32))};
}
} // namespace

void CMicro::SetCurrentPoint(int x, int y)
{
    m_ullLastPoint = m_ullCurrentPoint.exchange(PackPoint(x, y));
}

POINT CMicro::GetCurrentPoint() const
{
    return UnpackPoint(m_ullCurrentPoint);
}

POINT CMicro::GetLastPoint() const
{
    return UnpackPoint(m_ullLastPoint);
}

double CMicro::ZDACToNanometers(double lfUnits, double lfGain, bool /*bAuxiliary*/) const
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    return pPiezo ? lfUnits / CDsp::GetDACUnitsPerVolt() * lfGain * pPiezo->GetZCalibration() : 0.0;
}

int CMicro::NanometersToZDAC(double lfNanometers) const
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    if (!pPiezo || pPiezo->GetZCalibration() == 0.0)
        return 0;
    const double lfUnits = CDsp::GetDACUnitsPerVolt() * lfNanometers / pPiezo->GetZCalibration();
    return static_cast<int>(std::clamp(lfUnits, -32767.0, 32767.0));
}

double CMicro::GetZRange(double lfGain) const
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    const CElectronics* pElectronics = GetElectronics();
    return pPiezo && pElectronics
               ? pElectronics->GetMaxZOffsetVolts(lfGain) * std::fabs(pPiezo->GetZCalibration())
               : 0.0;
}

void CMicro::UpdateZFromDsp()
{
    DoDSPAction(DO_UPDATE_Z_FROM_DSP);
}

void CMicro::GetZOffsetDACLimits(int& iLower, int& iUpper, bool /*bUseGiven*/, double /*lfValue*/) const
{
    iLower = -32767;
    iUpper = 32767;
}
