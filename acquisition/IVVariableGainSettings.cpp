#include "acquisition/IVVariableGainSettings.h"

#include <atomic>
#include <cmath>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Pio.h"
#include "acquisition/Topo.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Units.h"

namespace
{
constexpr const char* SECTION = "VG IV Settings";
constexpr int SWITCH_SIGNAL = 19;
constexpr const char* SWITCHABLE_APPROACH = "Multiple Piezomotor";

struct GainTable_t
{
    const char* pszModel;
    bool bHighSpeed;
    const char* pszUnits;
    int iEntries;
    double lfGains[IV_GAIN_COUNT];
};
constexpr GainTable_t GAIN_TABLES[] = {
    {PREAMPLIFIER_IV_CONVERTER, false, "nA/V", 4, {10, 100, 1000, 10000}},
    {PREAMPLIFIER_TUNA, false, "nA/V", 4, {0.0001, 0.001, 0.01, 0.1}},
    {PREAMPLIFIER_DLPCA200, false, "V/A", 7, {1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9}},
    {PREAMPLIFIER_DLPCA200, true, "V/A", 7, {1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11}},
    {PREAMPLIFIER_TOLVEX, false, "nA/V", 2, {1, 10}},
};

// The question's answers for the whole run: asked no more once its box was ticked.
std::atomic<bool> s_bDontAskAgain{false};
std::atomic<bool> s_bLastAnswer{true};

struct HeadFacts_t
{
    CString strPreamplifier = PREAMPLIFIER_FIXED;
    CString strApproach;
    bool bSTM = false;
};

HeadFacts_t ReadHeadFacts()
{
    HeadFacts_t facts;
    ReadActiveHead(
        [&facts](const CHeadSettings& head)
        {
            facts.strPreamplifier = head.GetPreamplifier();
            facts.strApproach = head.GetApproach();
            facts.bSTM = head.IsSTM();
        });
    return facts;
}

double GetPresentBias()
{
    const CTopo* pTopo = GetTopo();
    return pTopo ? pTopo->m_lfBias.load() : 0.0;
}
} // namespace

bool CIVVariableGainSettings::HasVariableGainIVConverter()
{
    return GetLockIn(0) && ReadHeadFacts().strPreamplifier != PREAMPLIFIER_FIXED;
}

CIVVariableGainSettings::CIVVariableGainSettings()
{
    if (!HasVariableGainIVConverter())
        return;
    CIniFile* pIni = GetIniFile();
    const CString strModel = ReadHeadFacts().strPreamplifier;
    if (strModel == PREAMPLIFIER_DLPCA200 && pIni)
    {
        m_bHighSpeed = pIni->HasKey(SECTION, "High Speed") && pIni->GetBool(SECTION, "High Speed");
        m_bACMode = pIni->HasKey(SECTION, "AC Mode") && pIni->GetBool(SECTION, "AC Mode");
    }
    FillGainTable();
    if (pIni && pIni->HasKey(SECTION, "Gain Index"))
    {
        const double lfIndex = pIni->GetNumber(SECTION, "Gain Index");
        const bool bInTable = lfIndex >= 0.0 && lfIndex < IV_GAIN_COUNT;
        m_iGainIndex = bInTable ? static_cast<int>(lfIndex) : 0;
        if (!bInTable)
            LogMessage("[CIVVariableGainSettings] A gain index outside 0 to 6 reads as 0");
    }
    // Without a stored state the converter stays on, as it starts.
    if (IsSwitchable() && pIni && (pIni->HasKey(SECTION, "Active") || pIni->HasDefault(SECTION, "Active")))
        m_bActive = pIni->GetBool(SECTION, "Active");
    m_bActive = CheckBiasAtStart();
    if (IsSwitchable())
    {
        if (m_bActive)
            TurnOn();
        else
            TurnOff();
    }
}

CIVVariableGainSettings::~CIVVariableGainSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni || !HasVariableGainIVConverter())
        return;
    pIni->SetInt(SECTION, "Gain Index", m_iGainIndex);
    if (ReadHeadFacts().strPreamplifier == PREAMPLIFIER_DLPCA200)
    {
        pIni->SetBool(SECTION, "High Speed", m_bHighSpeed);
        pIni->SetBool(SECTION, "AC Mode", m_bACMode);
    }
    if (IsSwitchable())
        pIni->SetBool(SECTION, "Active", m_bActive);
}

double CIVVariableGainSettings::GetGain(const CString& strUnits) const
{
    const int iIndex = m_iGainIndex >= 0 && m_iGainIndex < IV_GAIN_COUNT ? m_iGainIndex : 0;
    return m_lfGains[iIndex] * ConvertUnitFactor(m_strGainUnits, strUnits);
}

void CIVVariableGainSettings::SetGain(const CMeasure& gain)
{
    if (m_iGainIndex < 0 || m_iGainIndex >= IV_GAIN_COUNT)
        m_iGainIndex = 0;
    m_lfGains[m_iGainIndex] = gain.GetValue("");
    m_strGainUnits = gain.GetUnit();
}

void CIVVariableGainSettings::FillGainTable()
{
    for (double& lfGain : m_lfGains)
        lfGain = 1.0;
    const CString strModel = ReadHeadFacts().strPreamplifier;
    for (const GainTable_t& table : GAIN_TABLES)
        if (strModel == table.pszModel &&
            table.bHighSpeed == (m_bHighSpeed && strModel == PREAMPLIFIER_DLPCA200))
        {
            for (int i = 0; i < table.iEntries; i++)
                m_lfGains[i] = table.lfGains[i];
            m_strGainUnits = table.pszUnits;
            return;
        }
}

int CIVVariableGainSettings::GetConverterInputChannel() const
{
    if (!HasVariableGainIVConverter())
        return -1;
    const HeadFacts_t facts = ReadHeadFacts();
    if (facts.strPreamplifier == PREAMPLIFIER_IV_CONVERTER || facts.strPreamplifier == PREAMPLIFIER_TUNA)
        return 4;
    if (facts.strPreamplifier == PREAMPLIFIER_DLPCA200)
        return facts.bSTM ? 1 : 4;
    if (facts.strPreamplifier == PREAMPLIFIER_TOLVEX)
        return 1;
    return -1;
}

bool CIVVariableGainSettings::IsSwitchable() const
{
    const HeadFacts_t facts = ReadHeadFacts();
    return facts.strApproach == SWITCHABLE_APPROACH && facts.strPreamplifier == PREAMPLIFIER_IV_CONVERTER;
}

void CIVVariableGainSettings::TurnOn()
{
    CPio* pPio = GetPio();
    if (!pPio || !IsSwitchable())
        return;
    pPio->SetDigitalSignal(SWITCH_SIGNAL, false, true, true, true);
    m_bActive = true;
}

bool CIVVariableGainSettings::TurnOff()
{
    CPio* pPio = GetPio();
    if (!pPio || !IsSwitchable())
        return false;
    pPio->SetDigitalSignal(SWITCH_SIGNAL, true, true, true, true);
    m_bActive = false;
    return true;
}

bool CIVVariableGainSettings::AskBiasLimit(double /*lfBias*/, bool bOfferAdjust)
{
    if (s_bDontAskAgain)
        return s_bLastAnswer;
    const int iLimitVolts = static_cast<int>(IV_CONVERTER_BIAS_LIMIT / 1000.0);
    CString strText;
    bool bDontAskAgain = false;
    int iAnswer = 0;
    if (IsSwitchable())
    {
        strText.Format("A Bias higher than +-%d V could damage your IV converter. Please choose:",
                       iLimitVolts);
        const MessageBoxButtonTexts_t captions = {{IDYES, bOfferAdjust ? "Adjust Bias" : "Keep old Bias"},
                                                  {IDNO, "Turn IV Off"}};
        iAnswer = ShowMessageBoxParent(strText, MB_YESNO | MB_ICONEXCLAMATION, &bDontAskAgain, 0, &captions);
    }
    else
    {
        strText.Format("A Bias higher than +-%d V could damage your IV converter. Revert to a secure value?",
                       iLimitVolts);
        iAnswer = ShowMessageBoxParent(strText, MB_YESNO | MB_ICONEXCLAMATION, &bDontAskAgain, 0, nullptr);
    }
    s_bDontAskAgain = bDontAskAgain;
    s_bLastAnswer = iAnswer == IDYES;
    return s_bLastAnswer;
}

bool CIVVariableGainSettings::CheckBiasAtStart()
{
    const double lfBias = GetPresentBias();
    if (!m_bActive || std::fabs(lfBias) <= IV_CONVERTER_BIAS_LIMIT)
        return m_bActive;
    const bool bAnswer = AskBiasLimit(lfBias, true);
    if (bAnswer)
        if (CTopo* pTopo = GetTopo())
            pTopo->SetBias(lfBias > 0.0 ? IV_CONVERTER_BIAS_LIMIT : -IV_CONVERTER_BIAS_LIMIT);
    return bAnswer;
}

bool CIVVariableGainSettings::CheckBiasChange(double lfNewBias)
{
    if (!m_bActive || std::fabs(lfNewBias) <= IV_CONVERTER_BIAS_LIMIT)
        return true;
    if (AskBiasLimit(lfNewBias, false))
        return false;
    TurnOff();
    return true;
}
