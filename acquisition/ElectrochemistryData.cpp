#include "acquisition/ElectrochemistryData.h"

#include <cmath>

#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Pio.h"
#include "dsp/Dsp.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"

namespace
{
// The digital output lines of the Molecular Imaging interface.
constexpr int WORKING_MODE_LINE = 22;
constexpr int CELL_SWITCH_LINE = 21;

constexpr const char* KEY_WORKING_MODE = "Working mode";
constexpr const char* KEY_TIP_VOLTAGE = "Tip voltage";
constexpr const char* KEY_SAMPLE_VOLTAGE = "Sample voltage";
constexpr const char* KEY_APPLY_VOLTAGE = "Apply voltage to cell";
constexpr const char* MODE_NAMES[] = {"Potentiostat", "Galvanostat"};

void SetLine(int iLine, bool bOn, bool bPause)
{
    if (CPio* pPio = GetPio())
        pPio->SetDigitalSignal(iLine, bOn, bPause, true, bPause);
}

// A voltage from the settings file: a text that is no number gives 0 V rather than reaching the
// board.
double ReadVoltage(CIniFile& ini, const char* pszKey)
{
    const double lfValue = ini.GetNumber(ELECTROCHEMISTRY_SECTION, pszKey);
    if (std::isfinite(lfValue))
        return lfValue;
    LogMessage("[CElectrochemistryData::CElectrochemistryData] %s: \"%s\" is no number; 0 is used",
               ELECTROCHEMISTRY_SECTION, pszKey);
    return 0.0;
}
} // namespace

CElectrochemistryData::CElectrochemistryData()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni || !HasMolecularImagingHead())
        return;
    SetWorkingMode(ParseWorkingMode(pIni->GetString(ELECTROCHEMISTRY_SECTION, KEY_WORKING_MODE)), false);
    SetTipVoltage(ReadVoltage(*pIni, KEY_TIP_VOLTAGE), false);
    SetSampleVoltage(ReadVoltage(*pIni, KEY_SAMPLE_VOLTAGE), false);
    SetApplyVoltageToCell(pIni->GetBool(ELECTROCHEMISTRY_SECTION, KEY_APPLY_VOLTAGE), false);
}

CElectrochemistryData::~CElectrochemistryData()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni || !HasMolecularImagingHead())
        return;
    pIni->SetString(ELECTROCHEMISTRY_SECTION, KEY_WORKING_MODE, GetWorkingModeName());
    pIni->SetNumber(ELECTROCHEMISTRY_SECTION, KEY_TIP_VOLTAGE, m_lfTipVoltage);
    pIni->SetNumber(ELECTROCHEMISTRY_SECTION, KEY_SAMPLE_VOLTAGE, m_lfSampleVoltage);
    pIni->SetBool(ELECTROCHEMISTRY_SECTION, KEY_APPLY_VOLTAGE, m_bApplyVoltageToCell);
}

bool CElectrochemistryData::HasMolecularImagingHead()
{
    const CHeadSettings* pHead = GetHeadSettings();
    return pHead && pHead->IsMolecularImagingApproach();
}

void CElectrochemistryData::SetWorkingMode(int iMode, bool bPause)
{
    m_iWorkingMode = iMode;
    SetLine(WORKING_MODE_LINE, iMode == ELECTROCHEMISTRY_POTENTIOSTAT, bPause);
}

void CElectrochemistryData::SetApplyVoltageToCell(bool bOn, bool bPause)
{
    m_bApplyVoltageToCell = bOn;
    SetLine(CELL_SWITCH_LINE, bOn, bPause);
}

void CElectrochemistryData::SetTipVoltage(double lfValue, bool bPause)
{
    m_lfTipVoltage = lfValue;
    SendVoltage(ELECTROCHEMISTRY_TIP_CHANNEL, lfValue, bPause);
}

void CElectrochemistryData::SetSampleVoltage(double lfValue, bool bPause)
{
    m_lfSampleVoltage = lfValue;
    SendVoltage(ELECTROCHEMISTRY_SAMPLE_CHANNEL, lfValue, bPause);
}

CChannel* CElectrochemistryData::FindOutputChannel(const char* pszPrimary)
{
    const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
    return pOutputs ? pOutputs->FindChannel(pszPrimary, false) : nullptr;
}

void CElectrochemistryData::SendVoltage(const char* pszPrimary, double lfValue, bool bPause)
{
    CChannel* pChannel = FindOutputChannel(pszPrimary);
    if (CDsp* pDsp = GetDsp(); pDsp && pChannel)
        pDsp->SetDACValue(pChannel, lfValue, bPause ? TRUE : FALSE);
}

int CElectrochemistryData::ParseWorkingMode(const CString& strName) const
{
    if (strName.IsEmpty())
        return m_iWorkingMode;
    return strName == MODE_NAMES[ELECTROCHEMISTRY_POTENTIOSTAT] ? ELECTROCHEMISTRY_POTENTIOSTAT
                                                                : ELECTROCHEMISTRY_GALVANOSTAT;
}

CString CElectrochemistryData::GetWorkingModeName(int iMode) const
{
    if (iMode == -1)
        iMode = m_iWorkingMode;
    return MODE_NAMES[iMode == ELECTROCHEMISTRY_POTENTIOSTAT ? ELECTROCHEMISTRY_POTENTIOSTAT
                                                             : ELECTROCHEMISTRY_GALVANOSTAT];
}
