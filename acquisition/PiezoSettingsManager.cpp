#include "acquisition/PiezoSettingsManager.h"

#include <cmath>
#include <new>

#include "acquisition/PiezoSettings.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"

namespace
{
constexpr char SECTION_PIEZO_SETTINGS[] = "Piezo settings";
constexpr char SECTION_HEADS[] = "Heads";
constexpr char KEY_NUMBER_OF_PIEZOS[] = "Number of piezos";
constexpr char KEY_ACTIVE_PIEZO[] = "Active piezo";
constexpr char KEY_ACTIVE_HEAD[] = "Active head";
constexpr char PREFIX_PIEZO[] = "Piezo ";
constexpr char PREFIX_HEAD[] = "Head ";
constexpr int MAX_PIEZOS = 1000;
constexpr int IMPORTED_HEADS = 5;
constexpr double SMALL_SCANNER_LIMIT = 80.0;
constexpr double MEDIUM_SCANNER_LIMIT = 150.0;

constexpr char NAME[] = "Piezo Name";
constexpr char X_CALIBRATION[] = "X Calibration";
constexpr char Y_CALIBRATION[] = "Y Calibration";
constexpr char Z_CALIBRATION[] = "Z Calibration";
constexpr char X_CALIBRATION_SIZE[] = "X Calibration Size";
constexpr char Y_CALIBRATION_SIZE[] = "Y Calibration Size";
constexpr char SCAN_POLARITY[] = "Scan Polarity";
constexpr char XY_MIN[] = "Scan Polarity XY minimum voltage";
constexpr char XY_MAX[] = "Scan Polarity XY maximum voltage";
constexpr char Z_MIN[] = "Scan Polarity Z minimum voltage";
constexpr char Z_MAX[] = "Scan Polarity Z maximum voltage";
constexpr char XY_OFFSET_SPEED[] = "XY Offset Speed";
constexpr char Z_OFFSET_SPEED[] = "Z Offset Speed";
constexpr char ANGLE[] = "Angle";
constexpr char RESONANCE_FREQUENCY[] = "Resonance Frequency";
constexpr char DEADENING_FACTOR[] = "Deadening Factor";
constexpr char RESONANCE_CORRECTION[] = "Resonance Correction";
constexpr char FAST_SLOW_RATIO[] = "Fast/Slow Ratio";
constexpr char AUX_MODE[] = "Auxiliar Z Scanner mode";
constexpr char AUX_CUT_OFF[] = "Auxiliar Z Scanner cut off";
constexpr char AUX_CALIBRATION[] = "Auxiliar Z Scanner calibration";
constexpr char AUX_MIN[] = "Auxiliar Z Scanner minimum voltage";
constexpr char AUX_MAX[] = "Auxiliar Z Scanner maximum voltage";
constexpr char AUX_CHANNEL[] = "Auxiliar Z Scanner channel index";
constexpr char AUX_GAIN[] = "Auxiliar Z Scanner analog gain";

// The keys of one entry or head in one section of one file. The heads of an older settings file
// are imported: each is removed once read, and one the file lacks reads as the value given
// without being invented in it.
class CEntryKeys
{
public:
    CEntryKeys(CIniFile& file, const char* pszSection, const char* pszPrefix, int iIndex, bool bImport)
        : m_file(file), m_pszSection(pszSection), m_pszPrefix(pszPrefix), m_iIndex(iIndex), m_bImport(bImport)
    {
    }

    CString Key(const char* pszSetting) const
    {
        return CPiezoSettingsManager::MakeKey(m_pszPrefix, m_iIndex, pszSetting);
    }
    bool Has(const char* pszSetting) const
    {
        const CString key = Key(pszSetting);
        return m_file.HasKey(m_pszSection, key) || m_file.HasDefault(m_pszSection, key);
    }
    // A damaged number keeps the value given.
    double Number(const char* pszSetting, double lfDefault)
    {
        if (IsAbsentImport(pszSetting))
            return lfDefault;
        const double lfValue = m_file.GetNumber(m_pszSection, Key(pszSetting));
        Done(pszSetting);
        if (std::isfinite(lfValue))
            return lfValue;
        LogMessage("[CPiezoSettingsManager::Read] %s is not a number: %g kept", Key(pszSetting).GetString(),
                   lfDefault);
        return lfDefault;
    }
    int Integer(const char* pszSetting, int iDefault)
    {
        const double lfValue = Number(pszSetting, iDefault);
        return lfValue > -2147483648.0 && lfValue < 2147483648.0 ? static_cast<int>(lfValue) : iDefault;
    }
    CString Text(const char* pszSetting)
    {
        if (IsAbsentImport(pszSetting))
            return CString();
        const CString value = m_file.GetString(m_pszSection, Key(pszSetting), "String", true);
        Done(pszSetting);
        return value;
    }
    bool Bool(const char* pszSetting)
    {
        const bool bValue = m_file.GetBool(m_pszSection, Key(pszSetting));
        Done(pszSetting);
        return bValue;
    }

private:
    bool IsAbsentImport(const char* pszSetting) const { return m_bImport && !Has(pszSetting); }
    void Done(const char* pszSetting)
    {
        if (m_bImport)
            m_file.RemoveKey(m_pszSection, Key(pszSetting));
    }

    CIniFile& m_file;
    const char* m_pszSection;
    const char* m_pszPrefix;
    int m_iIndex;
    bool m_bImport;
};

// The four limits, read only when the first exists; then the polarity, which keeps them only
// when it is the custom one.
void ReadPolarity(CEntryKeys& keys, CPiezoSettings& piezo)
{
    if (keys.Has(XY_MIN))
    {
        piezo.m_lfXYMinVoltage = keys.Number(XY_MIN, piezo.m_lfXYMinVoltage);
        piezo.m_lfXYMaxVoltage = keys.Number(XY_MAX, piezo.m_lfXYMaxVoltage);
        piezo.m_lfZMinVoltage = keys.Number(Z_MIN, piezo.m_lfZMinVoltage);
        piezo.m_lfZMaxVoltage = keys.Number(Z_MAX, piezo.m_lfZMaxVoltage);
    }
    piezo.SetScanPolarity(keys.Text(SCAN_POLARITY));
}

void ReadEntry(CEntryKeys& keys, CPiezoSettings& piezo)
{
    piezo.SetName(keys.Text(NAME));
    piezo.SetXCalibration(keys.Number(X_CALIBRATION, piezo.GetRawXCalibration()));
    piezo.SetYCalibration(keys.Number(Y_CALIBRATION, piezo.GetRawYCalibration()));
    piezo.SetZCalibration(keys.Number(Z_CALIBRATION, piezo.GetRawZCalibration()));
    if (keys.Has(X_CALIBRATION_SIZE))
        piezo.m_lfXCalibrationSize = keys.Number(X_CALIBRATION_SIZE, piezo.m_lfXCalibrationSize);
    if (keys.Has(Y_CALIBRATION_SIZE))
        piezo.m_lfYCalibrationSize = keys.Number(Y_CALIBRATION_SIZE, piezo.m_lfYCalibrationSize);
    ReadPolarity(keys, piezo);
    piezo.m_lfXYOffsetSpeed = keys.Number(XY_OFFSET_SPEED, piezo.m_lfXYOffsetSpeed);
    piezo.m_lfZOffsetSpeed = keys.Number(Z_OFFSET_SPEED, piezo.m_lfZOffsetSpeed);
    piezo.m_lfAngle = keys.Number(ANGLE, piezo.m_lfAngle);
    piezo.m_lfResonanceFrequency = keys.Number(RESONANCE_FREQUENCY, piezo.m_lfResonanceFrequency);
    piezo.m_lfDeadeningFactor = keys.Number(DEADENING_FACTOR, piezo.m_lfDeadeningFactor);
    piezo.m_bResonanceCorrection = keys.Bool(RESONANCE_CORRECTION);
    if (keys.Has(FAST_SLOW_RATIO))
        piezo.m_iFastSlowRatio = keys.Integer(FAST_SLOW_RATIO, piezo.m_iFastSlowRatio);
    if (!keys.Has(AUX_MODE))
        return;
    const int iMode = keys.Integer(AUX_MODE, AUX_Z_SCANNER_MAIN);
    piezo.SetAuxZScannerMode(iMode >= AUX_Z_SCANNER_MAIN && iMode <= AUX_Z_SCANNER_LOW_FREQUENCY_ON_MAIN
                                 ? iMode
                                 : AUX_Z_SCANNER_MAIN);
    piezo.m_lfAuxZScannerCutOff = keys.Number(AUX_CUT_OFF, piezo.m_lfAuxZScannerCutOff);
    piezo.m_lfAuxZScannerCalibration = keys.Number(AUX_CALIBRATION, piezo.m_lfAuxZScannerCalibration);
    piezo.m_lfAuxZScannerMinVoltage = keys.Number(AUX_MIN, piezo.m_lfAuxZScannerMinVoltage);
    piezo.m_lfAuxZScannerMaxVoltage = keys.Number(AUX_MAX, piezo.m_lfAuxZScannerMaxVoltage);
    const int iChannel = keys.Integer(AUX_CHANNEL, AUX_Z_SCANNER_FIRST_CHANNEL);
    piezo.m_iAuxZScannerChannelIndex =
        iChannel >= AUX_Z_SCANNER_FIRST_CHANNEL && iChannel <= AUX_Z_SCANNER_LAST_CHANNEL
            ? iChannel
            : AUX_Z_SCANNER_FIRST_CHANNEL;
    piezo.m_lfAuxZScannerAnalogGain = keys.Number(AUX_GAIN, piezo.m_lfAuxZScannerAnalogGain);
}

void WriteEntry(CIniFile& file, int iIndex, const CPiezoSettings& piezo)
{
    const auto key = [iIndex](const char* pszSetting)
    { return CPiezoSettingsManager::MakeKey(PREFIX_PIEZO, iIndex, pszSetting); };
    const struct
    {
        const char* pszSetting;
        double lfValue;
    } numbers[] = {{X_CALIBRATION, piezo.GetRawXCalibration()},
                   {Y_CALIBRATION, piezo.GetRawYCalibration()},
                   {Z_CALIBRATION, piezo.GetRawZCalibration()},
                   {X_CALIBRATION_SIZE, piezo.m_lfXCalibrationSize},
                   {Y_CALIBRATION_SIZE, piezo.m_lfYCalibrationSize}};
    const struct
    {
        const char* pszSetting;
        double lfValue;
    } limits[] = {{XY_MIN, piezo.m_lfXYMinVoltage},
                  {XY_MAX, piezo.m_lfXYMaxVoltage},
                  {Z_MIN, piezo.m_lfZMinVoltage},
                  {Z_MAX, piezo.m_lfZMaxVoltage},
                  {XY_OFFSET_SPEED, piezo.m_lfXYOffsetSpeed},
                  {Z_OFFSET_SPEED, piezo.m_lfZOffsetSpeed},
                  {ANGLE, piezo.GetStoredAngle()},
                  {RESONANCE_FREQUENCY, piezo.m_lfResonanceFrequency},
                  {DEADENING_FACTOR, piezo.m_lfDeadeningFactor}};
    file.SetString(SECTION_PIEZO_SETTINGS, key(NAME), piezo.GetName());
    for (const auto& number : numbers)
        file.SetNumber(SECTION_PIEZO_SETTINGS, key(number.pszSetting), number.lfValue);
    file.SetString(SECTION_PIEZO_SETTINGS, key(SCAN_POLARITY), piezo.GetScanPolarity());
    for (const auto& number : limits)
        file.SetNumber(SECTION_PIEZO_SETTINGS, key(number.pszSetting), number.lfValue);
    file.SetBool(SECTION_PIEZO_SETTINGS, key(RESONANCE_CORRECTION), piezo.m_bResonanceCorrection);
    file.SetInt(SECTION_PIEZO_SETTINGS, key(FAST_SLOW_RATIO), piezo.m_iFastSlowRatio);
    file.SetInt(SECTION_PIEZO_SETTINGS, key(AUX_MODE), piezo.GetAuxZScannerMode());
    file.SetNumber(SECTION_PIEZO_SETTINGS, key(AUX_CUT_OFF), piezo.m_lfAuxZScannerCutOff);
    file.SetNumber(SECTION_PIEZO_SETTINGS, key(AUX_CALIBRATION), piezo.GetAuxZScannerCalibration(false));
    file.SetNumber(SECTION_PIEZO_SETTINGS, key(AUX_MIN), piezo.m_lfAuxZScannerMinVoltage);
    file.SetNumber(SECTION_PIEZO_SETTINGS, key(AUX_MAX), piezo.m_lfAuxZScannerMaxVoltage);
    file.SetInt(SECTION_PIEZO_SETTINGS, key(AUX_CHANNEL), piezo.m_iAuxZScannerChannelIndex);
    file.SetNumber(SECTION_PIEZO_SETTINGS, key(AUX_GAIN), piezo.m_lfAuxZScannerAnalogGain);
}

// A count or index read as a number; a damaged one reads as -1.
int ReadIndex(CIniFile& file, const char* pszSection, const char* pszKey)
{
    const double lfValue = file.GetNumber(pszSection, pszKey);
    return std::isfinite(lfValue) && lfValue > -2147483648.0 && lfValue < 2147483648.0
               ? static_cast<int>(lfValue)
               : -1;
}
} // namespace

CPiezoSettingsManager::CPiezoSettingsManager(CIniFile* pPiezoFile, CIniFile* pMainFile)
    : m_pPiezoFile(pPiezoFile), m_pMainFile(pMainFile)
{
}

CPiezoSettingsManager::~CPiezoSettingsManager()
{
    for (int i = 0; i < GetCount(); ++i)
        delete m_arrPiezos[i];
}

void CPiezoSettingsManager::Load()
{
    if (!Read())
        ImportHeads();
}

bool CPiezoSettingsManager::Read()
{
    // A piezo file not written yet is no fault: the heads are imported.
    if (!m_pPiezoFile || !m_pPiezoFile->HasKey(SECTION_PIEZO_SETTINGS, KEY_NUMBER_OF_PIEZOS))
        return false;
    int iCount = ReadIndex(*m_pPiezoFile, SECTION_PIEZO_SETTINGS, KEY_NUMBER_OF_PIEZOS);
    if (iCount <= 0)
        return false;
    if (iCount > MAX_PIEZOS)
    {
        LogMessage("[CPiezoSettingsManager::Read] %d piezos listed: the first %d are read", iCount,
                   MAX_PIEZOS);
        iCount = MAX_PIEZOS;
    }
    const int iActive = ReadIndex(*m_pPiezoFile, SECTION_PIEZO_SETTINGS, KEY_ACTIVE_PIEZO);
    m_iActivePiezo = iActive >= 0 && iActive < iCount ? iActive : 0;
    for (int i = 0; i < iCount; ++i)
    {
        auto* pPiezo = new (std::nothrow) CPiezoSettings;
        if (!pPiezo)
        {
            LogMessage("[CPiezoSettingsManager::Read] Out of memory at piezo %d", i);
            break;
        }
        CEntryKeys keys(*m_pPiezoFile, SECTION_PIEZO_SETTINGS, PREFIX_PIEZO, i, false);
        ReadEntry(keys, *pPiezo);
        m_arrPiezos.Add(pPiezo);
    }
    return true;
}

void CPiezoSettingsManager::Write()
{
    if (!m_pPiezoFile)
        return;
    m_pPiezoFile->RemoveSection(SECTION_PIEZO_SETTINGS);
    m_pPiezoFile->SetInt(SECTION_PIEZO_SETTINGS, KEY_NUMBER_OF_PIEZOS, GetCount());
    m_pPiezoFile->SetInt(SECTION_PIEZO_SETTINGS, KEY_ACTIVE_PIEZO, m_iActivePiezo);
    for (int i = 0; i < GetCount(); ++i)
        WriteEntry(*m_pPiezoFile, i, *m_arrPiezos[i]);
    m_pPiezoFile->Save();
}

void CPiezoSettingsManager::ImportHeads()
{
    const int iActive = m_pMainFile ? ReadIndex(*m_pMainFile, SECTION_HEADS, KEY_ACTIVE_HEAD) : 0;
    m_iActivePiezo = iActive >= 0 && iActive < IMPORTED_HEADS ? iActive : 0;
    int iSmall = 0;
    int iMedium = 0;
    int iLarge = 0;
    for (int i = 0; i < IMPORTED_HEADS; ++i)
    {
        auto* pPiezo = new (std::nothrow) CPiezoSettings;
        if (!pPiezo)
        {
            LogMessage("[CPiezoSettingsManager::ImportHeads] Out of memory at head %d", i);
            break;
        }
        if (m_pMainFile)
        {
            CEntryKeys keys(*m_pMainFile, SECTION_HEADS, PREFIX_HEAD, i, true);
            pPiezo->SetXCalibration(keys.Number(X_CALIBRATION, 0.0));
            pPiezo->SetYCalibration(keys.Number(Y_CALIBRATION, 0.0));
            pPiezo->SetZCalibration(keys.Number(Z_CALIBRATION, 0.0));
            ReadPolarity(keys, *pPiezo);
            pPiezo->m_lfXYOffsetSpeed = keys.Number(XY_OFFSET_SPEED, 0.0);
            pPiezo->m_lfZOffsetSpeed = keys.Number(Z_OFFSET_SPEED, 0.0);
            pPiezo->m_lfAngle = keys.Number(ANGLE, 0.0);
        }
        else
            pPiezo->SetScanPolarity("");
        const double lfX = pPiezo->GetRawXCalibration();
        CString name;
        if (lfX <= SMALL_SCANNER_LIMIT)
            name.Format("%s_%i", "Small", ++iSmall);
        else if (lfX <= MEDIUM_SCANNER_LIMIT)
            name.Format("%s_%i", "Medium", ++iMedium);
        else
            name.Format("%s_%i", "Large", ++iLarge);
        pPiezo->SetName(name);
        m_arrPiezos.Add(pPiezo);
    }
    Write();
}

CPiezoSettings* CPiezoSettingsManager::GetPiezo(int iIndex) const
{
    return iIndex >= 0 && iIndex < GetCount() ? m_arrPiezos[iIndex] : nullptr;
}

bool CPiezoSettingsManager::AddPiezo()
{
    const CPiezoSettings* pActive = GetActivePiezo();
    if (!pActive)
        return false;
    CString name;
    for (int n = 1;; ++n)
    {
        name.Format("New Piezo (%i)", n);
        bool bTaken = false;
        for (int i = 0; i < GetCount() && !bTaken; ++i)
            bTaken = m_arrPiezos[i]->GetName() == name;
        if (!bTaken)
            break;
    }
    auto* pPiezo = new (std::nothrow) CPiezoSettings;
    if (!pPiezo)
        return false;
    pPiezo->Copy(*pActive);
    pPiezo->SetName(name);
    m_arrPiezos.Add(pPiezo);
    m_iActivePiezo = GetCount() - 1;
    return true;
}

bool CPiezoSettingsManager::RemoveActivePiezo()
{
    if (!GetActivePiezo())
        return false;
    delete m_arrPiezos[m_iActivePiezo];
    m_arrPiezos.RemoveAt(m_iActivePiezo);
    m_iActivePiezo = m_iActivePiezo > 0 ? m_iActivePiezo - 1 : 0;
    return true;
}

CString CPiezoSettingsManager::MakeKey(const CString& strPrefix, int iIndex, const CString& strSetting)
{
    CString key;
    key.Format("%s%d %s", strPrefix.GetString(), iIndex, strSetting.GetString());
    return key;
}
