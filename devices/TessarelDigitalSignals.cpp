#include "devices/TessarelDigitalSignals.h"

#include <algorithm>
#include <iterator>

#include "devices/AcquisitionAccessors.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspFirmware.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/Rounding.h"

namespace
{
constexpr char KEY_CYCLES_A[] = "Cicles before measure trigger A";
constexpr char KEY_CYCLES_B[] = "Cicles before measure trigger B";
constexpr char KEY_BIT_NAME[] = "Configuration customize bit";
constexpr char KEY_BIT_CODE[] = "Configuration customize bit as int";
// The board takes the customised codes as int parameters 172 to 179.
constexpr int PARAMETER_FIRST_BIT_CODE = 172;
constexpr int ACTION_RETRY_MS = 5;
constexpr int CONFIGURATION_CODE_OTHER = 4;
constexpr char RESERVED[] = "-- Reserved --";
constexpr char MEASURE_TEXT[] =
    "Signal active low during the cycle 'n' before the pixel is measured with no smooth";

using Line_t = CTessarelDigitalSignals::Line_t;

struct Configuration_t
{
    const char* pszName;
    int iCode;
    Line_t lines[DIGITAL_SIGNAL_LINES];
};

// The lines of the configurations the board knows; "<Customize...>" takes the user's.
const Configuration_t CONFIGURATIONS[] = {
    {"Standard",
     0,
     {{"Forward / Backward", nullptr},
      {"Interrupt", nullptr},
      {"Measure A", nullptr},
      {"Measure B", nullptr},
      {"Jumping stop", nullptr},
      {"Slow scan step", nullptr},
      {"Approaching (only some systems)", nullptr},
      {"Coarse XY motion (only some systems)", nullptr}}},
    {"External digital interface",
     1,
     {{RESERVED, nullptr},
      {"Interrupt", nullptr},
      {"/Measure A", nullptr},
      {"/Measure B", nullptr},
      {"/Image", nullptr},
      {"/X ramp", nullptr},
      {RESERVED, nullptr},
      {RESERVED, nullptr}}},
    {"Retrace",
     2,
     {{"Retrace", nullptr},
      {"Interrupt", nullptr},
      {RESERVED, nullptr},
      {RESERVED, nullptr},
      {RESERVED, nullptr},
      {RESERVED, nullptr},
      {RESERVED, nullptr},
      {RESERVED, nullptr}}},
    {"Inertial box",
     3,
     {{RESERVED, nullptr},
      {"Interrupt", nullptr},
      {RESERVED, nullptr},
      {RESERVED, nullptr},
      {RESERVED, nullptr},
      {RESERVED, nullptr},
      {RESERVED, nullptr},
      {RESERVED, nullptr}}},
    {"Spectroscopy",
     5,
     {{"/Image", nullptr},
      {"Interrupt", nullptr},
      {"First ramp", nullptr},
      {"General Spectroscopy Imaging curve", nullptr},
      {"Stand alone main curve", nullptr},
      {"Stand alone inner curve", nullptr},
      {"Lithography curve", nullptr},
      {RESERVED, nullptr}}},
    {"Lithography",
     6,
     {{RESERVED, nullptr},
      {"Interrupt", nullptr},
      {DIGITAL_SIGNAL_NONE, nullptr},
      {DIGITAL_SIGNAL_NONE, nullptr},
      {"Executing Lithography", nullptr},
      {DIGITAL_SIGNAL_NONE, nullptr},
      {"Lithography curve", nullptr},
      {DIGITAL_SIGNAL_NONE, nullptr}}},
    {DIGITAL_SIGNALS_CUSTOMIZE, 7, {}},
    {"Multiple DC Motor",
     8,
     {{"Z1", "Z1 Motor"},
      {"Z2", "Z2 Motor"},
      {"Z3", "Z3 Motor"},
      {"X", "X Motor"},
      {"Y", "Y Motor"},
      {RESERVED, nullptr},
      {RESERVED, nullptr},
      {RESERVED, nullptr}}},
    {"Multiple DC Motor B",
     9,
     {{"/Z1", "Z1 Motor (active low)"},
      {"/Z2", "Z2 Motor (active low)"},
      {"/Z3", "Z3 Motor (active low)"},
      {"/X", "X Motor (active low)"},
      {"/Y", "Y Motor (active low)"},
      {RESERVED, nullptr},
      {RESERVED, nullptr},
      {RESERVED, nullptr}}},
    {"Pellumar",
     10,
     {{"Z1", "Z1 Motor"},
      {"Z2", "Z2 Motor"},
      {"Z3", "Z3 Motor"},
      {"X", "X Motor"},
      {"Y", "Y Motor"},
      {RESERVED, nullptr},
      {RESERVED, nullptr},
      {RESERVED, nullptr}}},
    {"DLPCA-200",
     11,
     {{"Gain (LSB)", "Gain (Least Significant Bit)"},
      {"Gain", "Gain"},
      {"Gain (MSB)", "Gain (Most Significant Bit)"},
      {"AC/DC Mode", "0 in AC mode, 1 in DC mode"},
      {"High Speed / Low Noise Mode", "0 in High Speed mode, 1 in Low Noise mode"},
      {RESERVED, nullptr},
      {RESERVED, nullptr},
      {RESERVED, nullptr}}},
};

// Every line at 0 V: "None" and the names the board does not know.
const Line_t NO_SIGNALS[DIGITAL_SIGNAL_LINES] = {
    {DIGITAL_SIGNAL_NONE, nullptr}, {DIGITAL_SIGNAL_NONE, nullptr}, {DIGITAL_SIGNAL_NONE, nullptr},
    {DIGITAL_SIGNAL_NONE, nullptr}, {DIGITAL_SIGNAL_NONE, nullptr}, {DIGITAL_SIGNAL_NONE, nullptr},
    {DIGITAL_SIGNAL_NONE, nullptr}, {DIGITAL_SIGNAL_NONE, nullptr}};

// Approach types, tested in this order, that impose a configuration.
const struct
{
    const char* pszApproach;
    const char* pszConfiguration;
} IMPOSING_APPROACHES[] = {{"Omicron NC-AFM", "Inertial box"},
                           {"Inertial box", "Inertial box"},
                           {"Multiple DC Motor", "Multiple DC Motor"},
                           {"Multiple DC Motor B", "Multiple DC Motor B"},
                           {"Pellumar", "Pellumar"}};
constexpr char PREAMPLIFIER_DLPCA_200[] = "DLPCA-200";

const Configuration_t* FindConfiguration(const CString& strName)
{
    const auto it = std::find_if(std::begin(CONFIGURATIONS), std::end(CONFIGURATIONS),
                                 [&](const Configuration_t& row) { return strName == row.pszName; });
    return it != std::end(CONFIGURATIONS) ? &*it : nullptr;
}

CString LineKey(const char* pszBase, int iLine)
{
    CString strKey;
    strKey.Format("%s %i", pszBase, iLine);
    return strKey;
}
} // namespace

CTessarelDigitalSignals::CTessarelDigitalSignals()
{
    CIniFile* pIni = GetIniFile();
    if (pIni)
    {
        m_iCyclesBeforeTriggerA =
            SaturateToInt(pIni->GetNumber(SECTION_TESSAREL_DIGITAL_SIGNALS, KEY_CYCLES_A));
        m_iCyclesBeforeTriggerB =
            SaturateToInt(pIni->GetNumber(SECTION_TESSAREL_DIGITAL_SIGNALS, KEY_CYCLES_B));
    }
    for (int i = 0; i < DIGITAL_SIGNAL_LINES; ++i)
    {
        CString strName;
        int iCode = 0;
        if (pIni)
        {
            strName =
                pIni->GetString(SECTION_TESSAREL_DIGITAL_SIGNALS, LineKey(KEY_BIT_NAME, i), "String", true);
            iCode =
                SaturateToInt(pIni->GetNumber(SECTION_TESSAREL_DIGITAL_SIGNALS, LineKey(KEY_BIT_CODE, i)));
        }
        // A line without a name carries nothing, whatever code was kept for it.
        if (strName.IsEmpty())
        {
            strName = DIGITAL_SIGNAL_NONE;
            iCode = 0;
        }
        m_aiCustomizeBitCode[i] = iCode;
        m_arrCustomizeBitName.push_back(strName);
    }
}

CTessarelDigitalSignals::~CTessarelDigitalSignals()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    pIni->SetInt(SECTION_TESSAREL_DIGITAL_SIGNALS, KEY_CYCLES_A, m_iCyclesBeforeTriggerA);
    pIni->SetInt(SECTION_TESSAREL_DIGITAL_SIGNALS, KEY_CYCLES_B, m_iCyclesBeforeTriggerB);
    pIni->SetString(SECTION_TESSAREL_DIGITAL_SIGNALS, KEY_DIGITAL_SIGNALS_CONFIGURATION, GetConfiguration());
    for (int i = 0; i < DIGITAL_SIGNAL_LINES; ++i)
    {
        pIni->SetString(SECTION_TESSAREL_DIGITAL_SIGNALS, LineKey(KEY_BIT_NAME, i), m_arrCustomizeBitName[i]);
        pIni->SetInt(SECTION_TESSAREL_DIGITAL_SIGNALS, LineKey(KEY_BIT_CODE, i), m_aiCustomizeBitCode[i]);
    }
}

bool CTessarelDigitalSignals::IsLine(int iLine, const char* pszMethod)
{
    if (iLine >= 0 && iLine < DIGITAL_SIGNAL_LINES)
        return true;
    LogMessage("[CTessarelDigitalSignals::%s] No digital line %d", pszMethod, iLine);
    return false;
}

int CTessarelDigitalSignals::GetCustomizeBitCode(int iLine) const
{
    return IsLine(iLine, "GetCustomizeBitCode") ? m_aiCustomizeBitCode[iLine] : 0;
}

void CTessarelDigitalSignals::SetCustomizeBitCode(int iLine, int iCode)
{
    if (IsLine(iLine, "SetCustomizeBitCode"))
        m_aiCustomizeBitCode[iLine] = iCode;
}

CString CTessarelDigitalSignals::GetCustomizeBitName(int iLine) const
{
    return IsLine(iLine, "GetCustomizeBitName") ? m_arrCustomizeBitName[static_cast<std::size_t>(iLine)]
                                                : CString();
}

void CTessarelDigitalSignals::SetCustomizeBitName(const CString& strName, int iLine)
{
    if (IsLine(iLine, "SetCustomizeBitName"))
        m_arrCustomizeBitName[static_cast<std::size_t>(iLine)] = strName;
}

bool CTessarelDigitalSignals::IsMeasureASignal(const CString& strName)
{
    return strName == "Measure A" || strName == "/Measure A";
}

bool CTessarelDigitalSignals::IsMeasureBSignal(const CString& strName)
{
    return strName == "Measure B" || strName == "/Measure B";
}

int CTessarelDigitalSignals::GetCyclesBeforeTriggerA(bool bAlways, int iLine) const
{
    if (bAlways)
        return m_iCyclesBeforeTriggerA;
    if (iLine < 0)
        return 0;
    return IsMeasureASignal(GetCustomizeBitName(iLine)) ? m_iCyclesBeforeTriggerA : -1;
}

int CTessarelDigitalSignals::GetCyclesBeforeTriggerB(bool bAlways, int iLine) const
{
    if (bAlways)
        return m_iCyclesBeforeTriggerB;
    if (iLine < 0)
        return 0;
    return IsMeasureBSignal(GetCustomizeBitName(iLine)) ? m_iCyclesBeforeTriggerB : -1;
}

CString CTessarelDigitalSignals::GetImposedConfiguration()
{
    ActiveHead_t head;
    if (!GetActiveHead(&head))
        return CString();
    for (const auto& row : IMPOSING_APPROACHES)
        if (head.strApproach == row.pszApproach)
            return row.pszConfiguration;
    return head.strPreamplifier == PREAMPLIFIER_DLPCA_200 ? CString(PREAMPLIFIER_DLPCA_200) : CString();
}

CString CTessarelDigitalSignals::GetConfiguration() const
{
    const CString strImposed = GetImposedConfiguration();
    return strImposed.IsEmpty() ? m_strConfiguration : strImposed;
}

int CTessarelDigitalSignals::GetConfigurationCode(const CString& strName)
{
    const Configuration_t* pRow = FindConfiguration(strName);
    return pRow ? pRow->iCode : CONFIGURATION_CODE_OTHER;
}

int CTessarelDigitalSignals::GetConfigurationIndex() const
{
    return GetConfigurationCode(GetConfiguration());
}

void CTessarelDigitalSignals::SetConfiguration(const CString& strName)
{
    const CString strImposed = GetImposedConfiguration();
    const CString strNew = strImposed.IsEmpty() ? strName : strImposed;
    if (strNew == m_strConfiguration)
        return;
    m_strConfiguration = strNew;
    ApplyConfiguration();
}

void CTessarelDigitalSignals::ApplyConfiguration()
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam)
        return;
    if (GetConfiguration() == DIGITAL_SIGNALS_CUSTOMIZE)
        for (int i = 0; i < DIGITAL_SIGNAL_LINES; ++i)
            pDPRam->SetDPRamParameter(m_aiCustomizeBitCode[i], PARAMETER_FIRST_BIT_CODE + i);
    // The thread stays idle while the board changes its lines, so that no scan action comes between.
    const bool bStopped = PauseAcquisitionThread();
    pDPRam->SetActionAndWait(DO_PAUSE_DSP, ACTION_RETRY_MS);
    pDPRam->SetDPRamWord2(GetConfigurationIndex());
    pDPRam->SetActionAndWait(DO_SET_DIGITAL_SIGNALS_CONFIGURATION, ACTION_RETRY_MS);
    if (bStopped)
        ResumeAcquisitionThread();
}

CString CTessarelDigitalSignals::ReadStartConfiguration()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni || !pIni->HasKey(SECTION_TESSAREL_DIGITAL_SIGNALS, KEY_DIGITAL_SIGNALS_CONFIGURATION))
        return DIGITAL_SIGNALS_NONE;
    return pIni->GetString(SECTION_TESSAREL_DIGITAL_SIGNALS, KEY_DIGITAL_SIGNALS_CONFIGURATION, "String",
                           true);
}

const Line_t* CTessarelDigitalSignals::GetConfigurationLines(const CString& strName)
{
    const Configuration_t* pRow = FindConfiguration(strName);
    return pRow && strName != DIGITAL_SIGNALS_CUSTOMIZE ? pRow->lines : NO_SIGNALS;
}

const std::vector<CTessarelDigitalSignals::Signal_t>& CTessarelDigitalSignals::GetSignals()
{
    static const std::vector<Signal_t> s_arrSignals = {
        {DIGITAL_SIGNAL_NONE, "Fixed 0 Volts"},
        {RESERVED, RESERVED},
        {"Approaching (only some systems)", "Active approaching (depends on the approach kind)"},
        {"Coarse XY motion (only some systems)",
         "Active using coarse XY motion (depends on the approach kind)"},
        {"Executing Lithography", "Active in Lithography mode"},
        {"Feedback On", "Feedback activated (close loop)"},
        {"First ramp", "Active during the first ramp (forward or backward) of the curve"},
        {"Forward / Backward", "1 in the forward part of the scan, 0 in the backward one"},
        {"General Spectroscopy Imaging curve",
         "Active acquiring curves in General Spectroscopy Imaging mode"},
        {"/HB", "HB (active low)"},
        {"/Image", "0 during one cycle before the image starts"},
        {"Interrupt", "Interrupt clock"},
        {"Jumping stop", "Active during the jumping stop if selected"},
        {"Measure A", MEASURE_TEXT},
        {"/Measure A", MEASURE_TEXT},
        {"Measure B", MEASURE_TEXT},
        {"/Measure B", MEASURE_TEXT},
        {"Lithography curve", "Active acquiring curves in lithography mode"},
        {"/RD", "RD (active low)"},
        {"Retrace", "1 during the second scan in retrace mode"},
        {"Slow scan step", "Active changing the slow scan signal (Y in the acquired image)"},
        {"Stand alone main curve",
         "Active acquiring curves in stand alone curves acquisition such as FZ, IZ, ZV or IV"},
        {"Stand alone inner curve",
         "Active acquiring curves inside other curves, such as IV between FZ or IZ"},
        {"/X ramp", "0 during one cycle before the line"},
        {"GSI Topography", "Active acquiring topography in Spectroscopy Imaging mode"},
    };
    return s_arrSignals;
}
