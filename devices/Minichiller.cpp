#include "devices/Minichiller.h"
#include "devices/EnvironmentData.h"
#include "devices/ZoltSolutionsTM.h"

#include <new>

#include "devices/CAL9500.h"
#include "devices/MinichillerFrames.h"
#include "devices/MinichillerRegulator.h"
#include "devices/SerialDeviceDetectionInfo.h"
#include "devices/SerialDeviceManager.h"
#include "foundation/IniFile.h"
#include "foundation/MutexHold.h"

namespace
{
constexpr char SECTION[] = "Minichiller";
constexpr char KEY_FEEDBACK_INPUT[] = "Feedback Input";
constexpr char KEY_DESIRED[] = "Desired sample temperature";
constexpr char KEY_SET_POINT[] = "SetPoint";
constexpr char KEY_P[] = "Feedback P";
constexpr char KEY_I[] = "Feedback I";
constexpr char KEY_D[] = "Feedback D";
constexpr double DEFAULT_SET_POINT = 25.0;

constexpr char GENERAL_COMMAND = 'G';
constexpr char LIMITS_COMMAND = 'L';
constexpr char MODE_INITIAL = 'I';
constexpr char MODE_OFF = 'O';
constexpr char MODE_KEEP = '*';
// Replies by their length field, and where their temperature fields lie.
constexpr DWORD GENERAL_REPLY_LENGTH = 21;
constexpr int GENERAL_SET_POINT_OFFSET = 9;
constexpr int GENERAL_BATH_OFFSET = 13;
constexpr DWORD LIMITS_REPLY_LENGTH = 23;
constexpr int LIMITS_LOWER_OFFSET = 7;
constexpr int LIMITS_UPPER_OFFSET = 11;

CTemperatureController* CAL9500Source()
{
    return GetCAL9500();
}

CTemperatureController* HeadChassisSource()
{
    return GetEnvironmentData();
}

CTemperatureController* CompanionMonitorSource()
{
    return GetZoltSolutionsTM();
}

// The sample-temperature sources besides the chiller itself, offered in this order; each accessor
// gives null while its source is absent. The companion monitor is chosen only in the settings.
struct SampleSource_t
{
    const char* pszName;
    CTemperatureController* (*pfnSource)();
    bool bOffered;
};
constexpr SampleSource_t SAMPLE_SOURCES[] = {
    {"CAL 9500", &CAL9500Source, true},
    {"Head Chassis", &HeadChassisSource, true},
    {"Zolt solutions temperature monitor", &CompanionMonitorSource, false},
};

// A reply decodes and its checksum covers every byte but the checksum and the terminator.
bool DecodeReply(const CString& strReply, MinichillerFrame_t* pFrame)
{
    const auto* pBytes = reinterpret_cast<const BYTE*>(strReply.GetString());
    const auto dwCount = static_cast<DWORD>(strReply.GetLength());
    return DecodeMinichillerFrame(pBytes, dwCount, pFrame) &&
           MinichillerChecksum(pBytes, dwCount - MINICHILLER_TRAILER_LENGTH) == pFrame->iChecksum;
}

void StoreField(const CString& strReply, int iOffset, double* plfValue)
{
    if (!plfValue)
        return;
    if (const std::optional<double> value = ParseMinichillerTemperature(strReply, iOffset))
        *plfValue = *value;
}
} // namespace

CMinichiller::CMinichiller()
    : CTemperatureController(MINICHILLER_SOURCE_NAME), CSerialDevice(MINICHILLER_SOURCE_NAME),
      m_pRegulator(std::make_unique<CMinichillerRegulator>(this))
{
    const CSerialDeviceManager* pManager = GetSerialDeviceManager();
    const CSerialDeviceDetectionInfo* pInfo =
        pManager ? pManager->GetDetectionInfo(SERIAL_DEVICE_MINICHILLER) : nullptr;
    if (!pInfo || !pInfo->m_bDetected || !Identify(pInfo, &m_strModel))
        return;
    m_bIdentified = true;
    double lfSetPoint = m_lfSetPoint;
    double lfBath = m_lfTemperature[0];
    SendGeneralCommand(false, 0.0, MODE_INITIAL, &lfSetPoint, &lfBath);
    m_lfSetPoint = lfSetPoint;
    m_lfTemperature[0] = lfBath;
    m_bLimitsKnown = SendLimitsCommand(&m_lfLowerLimit, &m_lfUpperLimit);
    ReadSettings();
    m_pRegulator->Enable(true);
}

CMinichiller::~CMinichiller()
{
    StopPolling();
    // An unidentified chiller never read the settings, so its starting values must not replace them.
    if (m_bIdentified)
        WriteSettings();
    SendGeneralCommand(false, 0.0, MODE_OFF, nullptr, nullptr);
}

bool CMinichiller::Exchange(char cCommand, const CString& strData, CString* pstrReply)
{
    BYTE frame[MINICHILLER_FRAME_CAPACITY];
    const DWORD dwLength = EncodeMinichillerFrame(cCommand, strData, frame, sizeof(frame));
    const CMutexHold hold(*this, 0, "CMinichiller::Exchange");
    if (!dwLength || !hold.IsHeld())
        return false;
    // Bytes of an earlier reply that came late answer no frame of this exchange.
    DWORD dwCount = 0;
    ReadBytes(&dwCount, 0);
    if (!WriteBytes(frame, dwLength))
        return false;
    const std::unique_ptr<BYTE[]> pReply = ReadBytes(&dwCount, MINICHILLER_REPLY_WAIT_MS);
    if (!pReply || dwCount == 0)
        return false;
    *pstrReply = CString(reinterpret_cast<const char*>(pReply.get()), static_cast<int>(dwCount));
    return true;
}

bool CMinichiller::Identify(const CSerialDeviceDetectionInfo* pInfo, CString* pstrModel)
{
    if (!pInfo || !Open(pInfo->m_iSpeed, pInfo->m_strPort, FALSE))
        return false;
    const CMutexHold hold(*this, 0, "CMinichiller::Identify");
    if (!hold.IsHeld() || !WriteBytes(reinterpret_cast<const BYTE*>(MINICHILLER_IDENTIFICATION_FRAME),
                                      MINICHILLER_IDENTIFICATION_LENGTH))
        return false;
    DWORD dwCount = 0;
    const std::unique_ptr<BYTE[]> pReply = ReadBytes(&dwCount, MINICHILLER_REPLY_WAIT_MS);
    return ParseIdentificationReply(pReply.get(), dwCount, pstrModel);
}

bool CMinichiller::SendGeneralCommand(bool bHasSetPoint, double lfSetPoint, char cMode, double* plfSetPoint,
                                      double* plfBathTemperature)
{
    CString strData;
    strData.Format("%c%c%s", cMode, MODE_KEEP,
                   bHasSetPoint ? FormatMinichillerTemperature(lfSetPoint).GetString()
                                : MINICHILLER_NO_TEMPERATURE);
    CString strReply;
    MinichillerFrame_t frame;
    if (!Exchange(GENERAL_COMMAND, strData, &strReply) || !DecodeReply(strReply, &frame))
        return false;
    if (frame.dwLength == GENERAL_REPLY_LENGTH)
    {
        StoreField(strReply, GENERAL_SET_POINT_OFFSET, plfSetPoint);
        StoreField(strReply, GENERAL_BATH_OFFSET, plfBathTemperature);
    }
    return true;
}

bool CMinichiller::SendLimitsCommand(double* plfLower, double* plfUpper)
{
    CString strReply;
    MinichillerFrame_t frame;
    if (!Exchange(LIMITS_COMMAND, CString(MINICHILLER_NO_TEMPERATURE) + MINICHILLER_NO_TEMPERATURE,
                  &strReply) ||
        !DecodeReply(strReply, &frame))
        return false;
    if (frame.dwLength == LIMITS_REPLY_LENGTH)
    {
        StoreField(strReply, LIMITS_LOWER_OFFSET, plfLower);
        StoreField(strReply, LIMITS_UPPER_OFFSET, plfUpper);
    }
    return true;
}

double CMinichiller::GetTemperature()
{
    double lfBath = m_lfTemperature[0];
    if (SendGeneralCommand(false, 0.0, MODE_KEEP, nullptr, &lfBath))
        m_lfTemperature[0] = lfBath;
    return m_lfTemperature[0];
}

double CMinichiller::GetSetPoint()
{
    double lfSetPoint = m_lfSetPoint;
    if (SendGeneralCommand(false, 0.0, MODE_KEEP, &lfSetPoint, nullptr))
        m_lfSetPoint = lfSetPoint;
    return m_lfSetPoint;
}

void CMinichiller::SetSetPoint(double lfDegrees)
{
    SendGeneralCommand(true, lfDegrees, MODE_KEEP, nullptr, nullptr);
    m_lfSetPoint = lfDegrees;
}

PanelWindowSlot_t& CMinichiller::PanelWindow()
{
    static PanelWindowSlot_t slot;
    return slot;
}

bool CMinichiller::GetSetPointRange(double* plfLower, double* plfUpper) const
{
    if (!m_bLimitsKnown)
        return false;
    *plfLower = m_lfLowerLimit;
    *plfUpper = m_lfUpperLimit;
    return true;
}

CStringsArray CMinichiller::GetOfferedSampleSources() const
{
    CStringsArray arrNames;
    arrNames.Add(MINICHILLER_SOURCE_NAME);
    for (const SampleSource_t& source : SAMPLE_SOURCES)
        if (source.bOffered && source.pfnSource())
            arrNames.Add(source.pszName);
    return arrNames;
}

void CMinichiller::SetSampleSource(const CString& strName)
{
    m_strFeedbackInput = MINICHILLER_SOURCE_NAME;
    for (const SampleSource_t& source : SAMPLE_SOURCES)
        if (strName == source.pszName && source.pfnSource())
            m_strFeedbackInput = strName;
}

CTemperatureController* CMinichiller::GetSampleSource()
{
    if (m_strFeedbackInput == MINICHILLER_SOURCE_NAME)
        return this;
    for (const SampleSource_t& source : SAMPLE_SOURCES)
        if (m_strFeedbackInput == source.pszName)
            return source.pfnSource();
    return nullptr;
}

double CMinichiller::GetSampleTemperature() const
{
    return m_pRegulator->GetMeasuredTemperature();
}

void CMinichiller::SetFeedbackOn(bool bOn)
{
    m_pRegulator->Enable(bOn);
}

bool CMinichiller::IsFeedbackOn() const
{
    return m_pRegulator->IsEnabled();
}

void CMinichiller::RunSampleFeedback()
{
    m_pRegulator->Step();
}

void CMinichiller::ReadSettings()
{
    CIniFile* pIni = GetIniFile();
    const auto has = [pIni](const char* pszKey) { return pIni && pIni->HasKey(SECTION, pszKey); };
    SetSampleSource(has(KEY_FEEDBACK_INPUT) ? pIni->GetString(SECTION, KEY_FEEDBACK_INPUT) : CString());
    // A key that is missing keeps the regulator's starting value rather than a reader's 0.
    struct NumberKey_t
    {
        const char* pszKey;
        void (CMinichillerRegulator::*pfnSet)(double);
    };
    for (const NumberKey_t& key :
         {NumberKey_t{KEY_DESIRED, &CMinichillerRegulator::SetDesiredTemperature},
          NumberKey_t{KEY_P, &CMinichillerRegulator::SetP}, NumberKey_t{KEY_I, &CMinichillerRegulator::SetI},
          NumberKey_t{KEY_D, &CMinichillerRegulator::SetD}})
        if (has(key.pszKey))
            (m_pRegulator.get()->*key.pfnSet)(pIni->GetNumber(SECTION, key.pszKey));
    SetSetPoint(has(KEY_SET_POINT) ? pIni->GetNumber(SECTION, KEY_SET_POINT) : DEFAULT_SET_POINT);
}

void CMinichiller::WriteSettings() const
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    pIni->SetString(SECTION, KEY_FEEDBACK_INPUT, m_strFeedbackInput);
    pIni->SetNumber(SECTION, KEY_DESIRED, m_pRegulator->GetDesiredTemperature());
    pIni->SetNumber(SECTION, KEY_SET_POINT, m_lfSetPoint);
    pIni->SetNumber(SECTION, KEY_P, m_pRegulator->GetP());
    pIni->SetNumber(SECTION, KEY_I, m_pRegulator->GetI());
    pIni->SetNumber(SECTION, KEY_D, m_pRegulator->GetD());
}
