#include "acquisition/HeadList.h"

#include "acquisition/GlobalAccessors.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/Rounding.h"
#include "platform/win/CriticalSection.h"

namespace
{
constexpr const char* ACTIVE_HEAD_KEY = "Active head";

enum KeyKind_t
{
    KEY_TEXT,
    KEY_APPROACH_SIGN,
    KEY_NUMBER,
    // Written as the effective gain, read as the stored one.
    KEY_PREAMPLIFIER_GAIN,
    KEY_INITIAL_Z_GAIN,
    KEY_FLAG
};

struct HeadKey_t
{
    const char* pszName;
    KeyKind_t kind;
    CString CHeadSettings::*pText;
    double CHeadSettings::*pNumber;
    bool CHeadSettings::*pFlag;
};

// The nineteen keys of a head, in the order they are read and written.
const HeadKey_t HEAD_KEYS[] = {
    {"Name", KEY_TEXT, &CHeadSettings::m_strName, nullptr, nullptr},
    {"Approach", KEY_TEXT, &CHeadSettings::m_strApproach, nullptr, nullptr},
    {"Approach sign", KEY_APPROACH_SIGN, nullptr, nullptr, nullptr},
    {"Type", KEY_TEXT, &CHeadSettings::m_strType, nullptr, nullptr},
    {"Preamplifiers Gain", KEY_PREAMPLIFIER_GAIN, nullptr, &CHeadSettings::m_lfPreamplifierGain, nullptr},
    {"Preamplifiers Gain Inverted", KEY_FLAG, nullptr, nullptr, &CHeadSettings::m_bPreamplifierInverted},
    {"Fast STM", KEY_FLAG, nullptr, nullptr, &CHeadSettings::m_bFastSTM},
    {"Bias Gain", KEY_NUMBER, nullptr, &CHeadSettings::m_lfBiasGain, nullptr},
    {"High voltage real bias gain", KEY_NUMBER, nullptr, &CHeadSettings::m_lfHighVoltageBiasGain, nullptr},
    {"Bias Offset", KEY_NUMBER, nullptr, &CHeadSettings::m_lfBiasOffset, nullptr},
    {"High voltage bias offset", KEY_NUMBER, nullptr, &CHeadSettings::m_lfHighVoltageBiasOffset, nullptr},
    {"High voltage bias", KEY_FLAG, nullptr, nullptr, &CHeadSettings::m_bHighVoltageBiasAllowed},
    {"High voltage bias initial activation", KEY_FLAG, nullptr, nullptr,
     &CHeadSettings::m_bHighVoltageBiasAtStart},
    {"Initial Z Gain", KEY_INITIAL_Z_GAIN, nullptr, nullptr, nullptr},
    {"VG IV Converter", KEY_TEXT, &CHeadSettings::m_strPreamplifier, nullptr, nullptr},
    {"Electrochemistry mode", KEY_FLAG, nullptr, nullptr, &CHeadSettings::m_bElectrochemistryMode},
    {"Laser power control", KEY_FLAG, nullptr, nullptr, &CHeadSettings::m_bLaserPowerControl},
    {"Low Voltage Tessarel", KEY_FLAG, nullptr, nullptr, &CHeadSettings::m_bLowVoltageControlUnit},
    {"Attocube ANC 150", KEY_FLAG, nullptr, nullptr, &CHeadSettings::m_bAttocubeANC150}};

void ReadKey(CIniFile& ini, int iHead, const HeadKey_t& key, CHeadSettings& head)
{
    const CString name = GetHeadKey(iHead, key.pszName);
    switch (key.kind)
    {
    case KEY_TEXT:
        head.*key.pText = ini.GetString(HEADS_SECTION, name, "String", true);
        break;
    case KEY_APPROACH_SIGN:
        head.m_iApproachSign = SaturateToInt(ini.GetNumber(HEADS_SECTION, name));
        break;
    case KEY_NUMBER:
    case KEY_PREAMPLIFIER_GAIN:
        head.*key.pNumber = ini.GetNumber(HEADS_SECTION, name);
        break;
    case KEY_INITIAL_Z_GAIN:
        head.SetInitialZGain(ini.GetNumber(HEADS_SECTION, name));
        break;
    case KEY_FLAG:
        head.*key.pFlag = ini.GetBool(HEADS_SECTION, name);
        break;
    }
}

void WriteKey(CIniFile& ini, int iHead, const HeadKey_t& key, const CHeadSettings& head)
{
    const CString name = GetHeadKey(iHead, key.pszName);
    switch (key.kind)
    {
    case KEY_TEXT:
        ini.SetString(HEADS_SECTION, name, head.*key.pText);
        break;
    case KEY_APPROACH_SIGN:
        ini.SetInt(HEADS_SECTION, name, head.m_iApproachSign);
        break;
    case KEY_NUMBER:
        ini.SetNumber(HEADS_SECTION, name, head.*key.pNumber);
        break;
    case KEY_PREAMPLIFIER_GAIN:
        ini.SetNumber(HEADS_SECTION, name, head.GetPreamplifierGain());
        break;
    case KEY_INITIAL_Z_GAIN:
        ini.SetNumber(HEADS_SECTION, name, head.GetInitialZGain());
        break;
    case KEY_FLAG:
        ini.SetBool(HEADS_SECTION, name, head.*key.pFlag);
        break;
    }
}

// The lock under which the user-interface thread writes the active head and workers copy it.
CRITICAL_SECTION& GetActiveHeadLock()
{
    static CRITICAL_SECTION lock;
    return lock;
}
} // namespace

CString GetHeadKey(int iHead, const char* pszKeyName)
{
    CString key;
    key.Format("Head %c %s", static_cast<char>('0' + iHead), pszKeyName);
    return key;
}

BOOL ReadHeadList(CHeadSettings pHeads[HEAD_COUNT], int* piActive)
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
    {
        LogMessage("[ReadHeadList] No main settings file to read the heads from");
        return FALSE;
    }
    const int active = SaturateToInt(pIni->GetNumber(HEADS_SECTION, ACTIVE_HEAD_KEY));
    if (piActive)
        *piActive = active;
    for (int i = 0; i < HEAD_COUNT; ++i)
    {
        for (const HeadKey_t& key : HEAD_KEYS)
            ReadKey(*pIni, i, key, pHeads[i]);
        pHeads[i].m_bSecondHeadPresent = false;
    }
    return TRUE;
}

BOOL WriteHeadList(const CHeadSettings pHeads[HEAD_COUNT], int iActive)
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
    {
        LogMessage("[WriteHeadList] No main settings file to write the heads to");
        return FALSE;
    }
    pIni->SetInt(HEADS_SECTION, ACTIVE_HEAD_KEY, iActive);
    for (int i = 0; i < HEAD_COUNT; ++i)
        for (const HeadKey_t& key : HEAD_KEYS)
            WriteKey(*pIni, i, key, pHeads[i]);
    return pIni->Save("");
}

int LoadActiveHead(CHeadSettings* pHead)
{
    CHeadSettings heads[HEAD_COUNT];
    int active = 0;
    ReadHeadList(heads, &active);
    if (active < 0 || active >= HEAD_COUNT)
    {
        LogMessage("[LoadActiveHead] Active head %d is not one of the %d heads: head 0 is used", active,
                   HEAD_COUNT);
        active = 0;
    }
    if (pHead)
        *pHead = heads[active];
    return 1;
}

BOOL CopyActiveHead(CHeadSettings* pCopy)
{
    CRITICAL_SECTION& lock = GetActiveHeadLock();
    EnterCriticalSection(&lock);
    const CHeadSettings* pActive = GetHeadSettings();
    if (pActive && pCopy)
        *pCopy = *pActive;
    LeaveCriticalSection(&lock);
    return pActive && pCopy ? TRUE : FALSE;
}

BOOL ReadActiveHead(void (*pfnRead)(const CHeadSettings& head, void* pContext), void* pContext)
{
    CRITICAL_SECTION& lock = GetActiveHeadLock();
    EnterCriticalSection(&lock);
    const CHeadSettings* pActive = GetHeadSettings();
    if (pActive && pfnRead)
        pfnRead(*pActive, pContext);
    LeaveCriticalSection(&lock);
    return pActive && pfnRead ? TRUE : FALSE;
}

BOOL SetActiveHeadPreamplifier(const CString& preamplifier)
{
    CRITICAL_SECTION& lock = GetActiveHeadLock();
    EnterCriticalSection(&lock);
    CHeadSettings* pActive = GetHeadSettings();
    if (pActive)
        pActive->m_strPreamplifier = preamplifier;
    LeaveCriticalSection(&lock);
    return pActive ? TRUE : FALSE;
}

BOOL SetActiveHeadApproachSign(int iSign)
{
    CRITICAL_SECTION& lock = GetActiveHeadLock();
    EnterCriticalSection(&lock);
    CHeadSettings* pActive = GetHeadSettings();
    const bool bChanged = pActive && pActive->m_iApproachSign != iSign;
    if (bChanged)
        pActive->m_iApproachSign = iSign;
    LeaveCriticalSection(&lock);
    if (!bChanged)
        return FALSE;
    CIniFile* pIni = GetIniFile();
    if (!pIni)
    {
        LogMessage("[SetActiveHeadApproachSign] No main settings file to write the sign to");
        return FALSE;
    }
    const int iHead = SaturateToInt(pIni->GetNumber(HEADS_SECTION, ACTIVE_HEAD_KEY));
    if (iHead < 0 || iHead >= HEAD_COUNT)
    {
        LogMessage("[SetActiveHeadApproachSign] Active head %d is not one of the %d heads", iHead,
                   HEAD_COUNT);
        return FALSE;
    }
    pIni->SetInt(HEADS_SECTION, GetHeadKey(iHead, "Approach sign"), iSign);
    return pIni->Save("");
}

bool IsActiveHeadSTM()
{
    bool bSTM = false;
    ReadActiveHead([&bSTM](const CHeadSettings& head) { bSTM = head.IsSTM(); });
    return bSTM;
}

BOOL RefreshActiveHead(const CHeadSettings pHeads[HEAD_COUNT], int iActive)
{
    if (!WriteHeadList(pHeads, iActive))
        return FALSE;
    CHeadSettings loaded;
    LoadActiveHead(&loaded);
    CRITICAL_SECTION& lock = GetActiveHeadLock();
    EnterCriticalSection(&lock);
    CHeadSettings* pActive = GetHeadSettings();
    if (pActive)
        pActive->Copy(loaded);
    LeaveCriticalSection(&lock);
    return pActive ? TRUE : FALSE;
}
