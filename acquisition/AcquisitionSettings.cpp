#include "acquisition/AcquisitionSettings.h"

#include <cmath>

#include "foundation/IniFile.h"

namespace
{
constexpr char SECTION[] = "Acquisition Settings";

// A number member truncated toward zero; a damaged number reads 0.
int Truncate(double lfValue)
{
    return std::isfinite(lfValue) && std::fabs(lfValue) < 2147483647.0 ? static_cast<int>(lfValue) : 0;
}

// The keys read with the defaults file's fallback, in order.
struct FlagKey_t
{
    const char* pszKey;
    bool CAcquisitionSettings::*pbMember;
};
constexpr FlagKey_t FALLBACK_FLAGS[] = {
    {"Ask for the default acquisition every time?", &CAcquisitionSettings::m_bAskDefaultAcquisition},
    {"Advanced acquisition as default", &CAcquisitionSettings::m_bAdvancedAcquisitionAsDefault},
    {"Show how to return to the Acquisition Wizard?", &CAcquisitionSettings::m_bShowReturnToWizard},
    {"Show Wizard Welcome page", &CAcquisitionSettings::m_bShowWizardWelcome}};
constexpr char KEY_BEEP[] = "Beep when update control data";
struct SizeKey_t
{
    const char* pszKey;
    int CAcquisitionSettings::*piMember;
};
constexpr SizeKey_t FONT_SIZES[] = {
    {"Selected channel text font size", &CAcquisitionSettings::m_iSelectedChannelFontSize},
    {"Channels viewer text font size", &CAcquisitionSettings::m_iChannelsViewerFontSize},
    {"Spectroscopy Imaging text font size", &CAcquisitionSettings::m_iSpectroscopyImagingFontSize}};
constexpr char KEY_OSCI_LINES[] = "Maximun number of lines to plot in a second in oscilloscope mode";
constexpr const char* TIP_ACTION_KEYS[] = {"Secure position for Dynamic tunning",
                                           "Secure position for Dynamic tunning (2nd board)"};
constexpr const char* SEPARATION_KEYS[] = {"Separe position for Dynamic tunning",
                                           "Separe position for Dynamic tunning (2nd board)"};
constexpr char KEY_DISABLE_Y_SCAN[] = "Disable Y Scan in oscilloscope mode";
struct SwitchKey_t
{
    const char* pszKey;
    std::atomic<bool> CAcquisitionSettings::*pbMember;
};
constexpr SwitchKey_t SWITCHES[] = {
    {"Set maximum Z Gain in Secure", &CAcquisitionSettings::m_bMaxZGainInSecure},
    {"Change Z Offset when changing Z Gain", &CAcquisitionSettings::m_bChangeZOffsetWithZGain},
    {"Update Image when changing XY Offsets", &CAcquisitionSettings::m_bUpdateImageWhenChangingXYOffsets},
    {"Auto Scale after every image", &CAcquisitionSettings::m_bAutoScaleAfterEveryImage}};
} // namespace

CAcquisitionSettings::CAcquisitionSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    for (const FlagKey_t& key : FALLBACK_FLAGS)
        this->*key.pbMember = pIni->GetBool(SECTION, key.pszKey);
    m_bBeepWhenUpdateControlData = pIni->GetBool(SECTION, KEY_BEEP);
    for (const SizeKey_t& key : FONT_SIZES)
        this->*key.piMember = Truncate(pIni->GetNumber(SECTION, key.pszKey));
    // The keys with a built-in default are read only from the user's own file.
    const auto has = [pIni](const char* pszKey) { return pIni->HasKey(SECTION, pszKey); };
    if (has(KEY_OSCI_LINES))
        m_iMaxOsciLinesPerSecond = Truncate(pIni->GetNumber(SECTION, KEY_OSCI_LINES));
    for (int i = 0; i < 2; ++i)
        if (has(TIP_ACTION_KEYS[i]))
            m_iDynamicTuningTipAction[i] = Truncate(pIni->GetNumber(SECTION, TIP_ACTION_KEYS[i]));
    for (int i = 0; i < 2; ++i)
        if (has(SEPARATION_KEYS[i]))
        {
            const double lfValue = pIni->GetNumber(SECTION, SEPARATION_KEYS[i]);
            m_lfDynamicTuningSeparation[i] = std::isfinite(lfValue) ? lfValue : 0.0;
        }
    if (has(KEY_DISABLE_Y_SCAN))
        m_bDisableYScanInOsci = pIni->GetBool(SECTION, KEY_DISABLE_Y_SCAN);
    for (const SwitchKey_t& key : SWITCHES)
        if (has(key.pszKey))
            this->*key.pbMember = pIni->GetBool(SECTION, key.pszKey);
}

CAcquisitionSettings::~CAcquisitionSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    for (const FlagKey_t& key : FALLBACK_FLAGS)
        pIni->SetBool(SECTION, key.pszKey, this->*key.pbMember);
    pIni->SetBool(SECTION, KEY_BEEP, m_bBeepWhenUpdateControlData);
    for (const SizeKey_t& key : FONT_SIZES)
        pIni->SetInt(SECTION, key.pszKey, this->*key.piMember);
    pIni->SetInt(SECTION, KEY_OSCI_LINES, m_iMaxOsciLinesPerSecond);
    for (int i = 0; i < 2; ++i)
        pIni->SetInt(SECTION, TIP_ACTION_KEYS[i], m_iDynamicTuningTipAction[i]);
    for (int i = 0; i < 2; ++i)
        pIni->SetNumber(SECTION, SEPARATION_KEYS[i], m_lfDynamicTuningSeparation[i]);
    pIni->SetBool(SECTION, KEY_DISABLE_Y_SCAN, m_bDisableYScanInOsci);
    for (const SwitchKey_t& key : SWITCHES)
        pIni->SetBool(SECTION, key.pszKey, this->*key.pbMember);
}

bool NeedsDefaultAcquisitionQuestion(const CAcquisitionSettings& settings, bool bWizardMode)
{
    return settings.m_bAskDefaultAcquisition && bWizardMode == settings.m_bAdvancedAcquisitionAsDefault;
}

void ApplyDefaultAcquisitionAnswer(CAcquisitionSettings& settings, bool bWizardMode,
                                   const DefaultAcquisitionAnswer_t& answer)
{
    if (!NeedsDefaultAcquisitionQuestion(settings, bWizardMode))
        return;
    if (answer.bYes)
        settings.m_bAdvancedAcquisitionAsDefault = !bWizardMode;
    if (answer.bDoNotAskAgain)
        settings.m_bAskDefaultAcquisition = false;
}
