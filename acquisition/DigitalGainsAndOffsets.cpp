#include "acquisition/DigitalGainsAndOffsets.h"

#include <algorithm>
#include <cmath>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspFirmware.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/Rounding.h"

namespace
{
constexpr char SECTION[] = "Digital Gains and Offsets";
constexpr char KEY_OFFSET[] = "Offset";
constexpr char KEY_GAIN[] = "Gain";
// Offset i goes to int parameter 194 + i, gain i to float parameter 49 + i.
constexpr int FIRST_OFFSET_PARAMETER = 194;
constexpr int FIRST_GAIN_PARAMETER = 49;
constexpr int ACTION_WAIT_MS = 5;
// The 16-bit converter's codes.
constexpr int DAC_UNITS_MINIMUM = -32768;
constexpr int DAC_UNITS_MAXIMUM = 32767;

CString Key(const char* pszWord, int iChannel)
{
    CString strKey;
    strKey.Format("%s %i", pszWord, iChannel);
    return strKey;
}

// An offset beyond the converter would wrap on the board: it goes as the nearest code it has.
int OffsetUnits(double lfVolts)
{
    if (!std::isfinite(lfVolts))
        return 0;
    return std::clamp(RoundToNearestInt(lfVolts * CDsp::GetDACUnitsPerVolt()), DAC_UNITS_MINIMUM,
                      DAC_UNITS_MAXIMUM);
}
} // namespace

void ReadDigitalGainsAndOffsets(DigitalGainsAndOffsetsData_t& data)
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    for (int i = 0; i < DIGITAL_CORRECTION_CHANNELS; ++i)
    {
        data.offsets[i] = std::trunc(pIni->GetNumber(SECTION, Key(KEY_OFFSET, i)));
        data.gains[i] = pIni->GetNumber(SECTION, Key(KEY_GAIN, i));
    }
}

void WriteDigitalGainsAndOffsets(const DigitalGainsAndOffsetsData_t& data)
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    for (int i = 0; i < DIGITAL_CORRECTION_CHANNELS; ++i)
    {
        pIni->SetNumber(SECTION, Key(KEY_OFFSET, i), data.offsets[i]);
        pIni->SetNumber(SECTION, Key(KEY_GAIN, i), data.gains[i]);
    }
}

BOOL SendDigitalGainsAndOffsets(const DigitalGainsAndOffsetsData_t& data)
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam)
        return FALSE;
    BOOL bSent = TRUE;
    for (int i = 0; i < DIGITAL_CORRECTION_CHANNELS; ++i)
    {
        bSent &= pDPRam->SetDPRamParameter(OffsetUnits(data.offsets[i]), FIRST_OFFSET_PARAMETER + i);
        bSent &= pDPRam->SetDPRamArrayValue(static_cast<float>(data.gains[i]), FIRST_GAIN_PARAMETER + i);
    }
    return bSent;
}

BOOL ApplyDigitalGainsAndOffsets(const DigitalGainsAndOffsetsData_t& data)
{
    // The simulated board has no correction to take.
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam || !CDPRam::IsDspBoardPresent())
        return FALSE;
    CMicro* pMicro = GetMicro();
    const BOOL bStopped = pMicro && pMicro->StopThread(TRUE, TRUE, TRUE);
    // A board that did not pause is not told to take words it may not have read.
    const BOOL bApplied = pDPRam->SetActionAndWait(DO_PAUSE_DSP, ACTION_WAIT_MS) &&
                          SendDigitalGainsAndOffsets(data) &&
                          pDPRam->SetActionAndWait(DO_UPDATE_DIGITAL_GAINS_AND_OFFSETS, ACTION_WAIT_MS);
    if (!bApplied)
        LogMessage("[ApplyDigitalGainsAndOffsets] The board did not take the digital gains and offsets");
    if (bStopped)
        pMicro->RestartThread();
    return bApplied;
}
