#include "acquisition/SavingOptions.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanOptions.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/IniFile.h"
#include "shell/CommonApp.h"

namespace
{
std::atomic<CSavingOptions*> s_pSavingOptions{nullptr};

constexpr char SECTION[] = "Acquisition Saving Options";
constexpr char KEY_FOLDER[] = "Default Folder";
constexpr char KEY_NAME[] = "Default Name";
constexpr char KEY_NUMBER[] = "Default Number";
constexpr char KEY_LITHO_CURVES[] = "Save curves acquired in Lithography execution";
constexpr char KEY_SAVING_TYPE[] = "Saving Type";
constexpr char DEFAULT_NAME[] = "MyFile";
constexpr char DEFAULT_NUMBER[] = "0000";
constexpr char FIRST_TIME[] = "First Time";

// Names that map to one extension each; the numbered channels follow from their own rule.
struct ExtensionRow_t
{
    const char* pszName;
    const char* pszExtension;
};
constexpr ExtensionRow_t EXTENSIONS[] = {
    {"Topography", "top"},
    {"Topography Retrace", "top"},
    {"Digital", "dig"},
    {"Digital Retrace", "dig"},
    {"2nd Feedback Out", "2nd.Auxfeed"},
    {"2nd Feedback Out Retrace", "2nd.Auxfeed"},
    {"2nd Feedback Out Air", "2nd.Auxfeed"},
    {"3rd Feedback Out", "3rd.Auxfeed"},
    {"3rd Feedback Out Retrace", "3rd.Auxfeed"},
    {"3rd Feedback Out Air", "3rd.Auxfeed"},
    {"4th Feedback Out", "4th.Auxfeed"},
    {"4th Feedback Out Retrace", "4th.Auxfeed"},
    {"4th Feedback Out Air", "4th.Auxfeed"},
    {"Digital PLL", "pll.Auxfeed"},
    {"Digital PLL Retrace", "pll.Auxfeed"},
    {"Digital PLL Air", "pll.Auxfeed"},
    {"Decoupled Lateral Force", "decoupled.ch2"},
    {"Decoupled Lateral Force Retrace", "decoupled.ch2"},
    {"Decoupled Lateral Force Air", "decoupled.ch2"},
    {"Phase Shift", "phase"},
    {"Phase Shift Retrace", "phase"},
    {"Phase Shift Air", "phase"},
    {"Phase Shift (2)", "phase2"},
    {"Phase Shift (2) Retrace", "phase2"},
    {"Phase Shift (2) Air", "phase2"},
    {"X Calibrated", "cal.ch12"},
    {"X Calibrated Retrace", "cal.ch12"},
    {"X Calibrated Air", "cal.ch12"},
    {"Y Calibrated", "cal.ch13"},
    {"Y Calibrated Retrace", "cal.ch13"},
    {"Y Calibrated Air", "cal.ch13"},
    {"Adhesion", "adh"},
    {"Stiffness", "sti"},
};

// "Channel n", "Channel n Retrace" (1 to 18) and "Channel n Air" (1 to 16).
CString NumberedChannelExtension(const CString& strChannel)
{
    for (int n = 1; n <= 18; ++n)
    {
        CString base;
        base.Format("Channel %d", n);
        CString extension;
        if (strChannel == base || strChannel == base + " Retrace")
            extension.Format("ch%d", n);
        else if (n <= 16 && strChannel == base + " Air")
            extension.Format("ch%dair", n);
        if (!extension.IsEmpty())
            return extension;
    }
    return CString();
}

CString FormatNumber(long long llNumber)
{
    CString text;
    text.Format("%04lld", llNumber);
    return text;
}
} // namespace

CSavingOptions::CSavingOptions()
{
    InitializeCriticalSection(&m_csTexts);
    SetSavingType(SAVING_TYPE_ONE);
    CIniFile* pIni = GetIniFile();
    CString folder;
    CString name;
    CString number;
    if (pIni)
    {
        folder = pIni->GetString(SECTION, KEY_FOLDER, "String", true);
        name = pIni->GetString(SECTION, KEY_NAME, "String", true);
        number = pIni->GetString(SECTION, KEY_NUMBER, "String", true);
        m_bSaveLithoCurves = pIni->GetBool(SECTION, KEY_LITHO_CURVES);
        const double lfType = pIni->GetNumber(SECTION, KEY_SAVING_TYPE);
        SetSavingType(lfType > -2147483648.0 && lfType < 2147483648.0 ? static_cast<int>(lfType)
                                                                      : SAVING_TYPE_ONE);
    }
    m_strFolder = NormaliseFolder(folder);
    m_strName = IsAcceptableName(name) ? name : CString(DEFAULT_NAME);
    m_strNumber = number.IsEmpty() ? CString(DEFAULT_NUMBER) : number;
}

CSavingOptions::~CSavingOptions()
{
    if (CIniFile* pIni = GetIniFile())
    {
        pIni->SetString(SECTION, KEY_FOLDER, GetFolder());
        pIni->SetString(SECTION, KEY_NAME, GetName());
        pIni->SetString(SECTION, KEY_NUMBER, GetNumber());
        pIni->SetBool(SECTION, KEY_LITHO_CURVES, m_bSaveLithoCurves);
        pIni->SetInt(SECTION, KEY_SAVING_TYPE, m_iSavingType);
    }
    ClearRegistration(this, GetSavingOptions, SetSavingOptions);
    DeleteCriticalSection(&m_csTexts);
}

void CSavingOptions::SetSavingType(int iType)
{
    m_iSavingType = iType;
    if (GetMicro())
        PostToDspWindow(DSP_WINDOW_SCAN_BAR, WM_UPDATE_SAVE_STATE, 0, 0);
}

CString CSavingOptions::GetFolder() const
{
    EnterCriticalSection(&m_csTexts);
    const CString folder = m_strFolder;
    LeaveCriticalSection(&m_csTexts);
    return folder;
}

CString CSavingOptions::GetName() const
{
    EnterCriticalSection(&m_csTexts);
    const CString name = m_strName;
    LeaveCriticalSection(&m_csTexts);
    return name;
}

CString CSavingOptions::GetNumber() const
{
    EnterCriticalSection(&m_csTexts);
    const CString number = m_strNumber;
    LeaveCriticalSection(&m_csTexts);
    return number;
}

void CSavingOptions::SetFolder(const CString& strFolder)
{
    const CString folder = NormaliseFolder(strFolder);
    EnterCriticalSection(&m_csTexts);
    m_strFolder = folder;
    LeaveCriticalSection(&m_csTexts);
}

BOOL CSavingOptions::IsAcceptableName(const CString& strName)
{
    if (strName.IsEmpty() || strName.GetLength() > SAVING_NAME_MAX_LENGTH || strName == "." ||
        strName == "..")
        return FALSE;
    for (int i = 0; i < strName.GetLength(); ++i)
    {
        const auto c = static_cast<unsigned char>(strName[i]);
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':')
            return FALSE;
    }
    return TRUE;
}

BOOL CSavingOptions::SetName(const CString& strName)
{
    if (!IsAcceptableName(strName))
        return FALSE;
    EnterCriticalSection(&m_csTexts);
    m_strName = strName;
    LeaveCriticalSection(&m_csTexts);
    PostSavingText();
    return TRUE;
}

void CSavingOptions::SetNumber(const CString& strNumber)
{
    EnterCriticalSection(&m_csTexts);
    m_strNumber = strNumber;
    LeaveCriticalSection(&m_csTexts);
    PostSavingText();
}

void CSavingOptions::PostSavingText() const
{
    const CMicro* pMicro = GetMicro();
    if (!pMicro || !pMicro->m_bSaveImageToDisk)
        return;
    auto* pText = new (std::nothrow) CString("Saving " + GetNameWithNumber());
    if (pText && !PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_SET_STATUS_TEXT, 1,
                                  reinterpret_cast<LPARAM>(pText)))
        delete pText;
}

CString CSavingOptions::GetNameWithNumber() const
{
    EnterCriticalSection(&m_csTexts);
    const CString text = m_strName + "_" + m_strNumber;
    LeaveCriticalSection(&m_csTexts);
    return text;
}

CString CSavingOptions::GetCurrentFilePath() const
{
    CString path = GetFolder();
    if (path.IsEmpty() || path[path.GetLength() - 1] != '/')
        path += "/";
    return path + GetNameWithNumber();
}

CString CSavingOptions::GetChannelFilePath(bool bForward, int iPassKind, const CString& strChannel) const
{
    CString path = GetCurrentFilePath() + (bForward ? ".f" : ".b");
    const CScanOptions* pScanOptions = GetScanOptions();
    if (pScanOptions && pScanOptions->m_bDynamicMode)
        path += ".dy";
    if (iPassKind == SAVING_PASS_RETRACE)
        path += ".re";
    else if (iPassKind == SAVING_PASS_JUMPING)
        path += ".jm";
    return path + "." + GetChannelExtension(strChannel);
}

CString CSavingOptions::GetChannelExtension(const CString& strChannel)
{
    for (const ExtensionRow_t& row : EXTENSIONS)
        if (strChannel == row.pszName)
            return row.pszExtension;
    const CString numbered = NumberedChannelExtension(strChannel);
    if (!numbered.IsEmpty())
        return numbered;
    // Any other channel still gets a name of its own, so that no two channels share a file.
    CString extension;
    for (int i = 0; i < strChannel.GetLength(); ++i)
    {
        const auto c = static_cast<unsigned char>(strChannel[i]);
        if (c < 0x80 && std::isalnum(c))
            extension += static_cast<char>(std::tolower(c));
    }
    return extension;
}

long long CSavingOptions::ParseNumber(const CString& strNumber)
{
    int i = 0;
    const int iLength = strNumber.GetLength();
    while (i < iLength && (strNumber[i] == ' ' || strNumber[i] == '\t'))
        ++i;
    bool bNegative = false;
    if (i < iLength && (strNumber[i] == '+' || strNumber[i] == '-'))
        bNegative = strNumber[i++] == '-';
    long long llValue = 0;
    // More digits than a running number ever needs are not read.
    constexpr long long MAX_NUMBER = 1000000000000LL;
    while (i < iLength && strNumber[i] >= '0' && strNumber[i] <= '9' && llValue < MAX_NUMBER)
        llValue = llValue * 10 + (strNumber[i++] - '0');
    return bNegative ? -llValue : llValue;
}

void CSavingOptions::IncrementFileNumber()
{
    SetNumber(FormatNumber(ParseNumber(GetNumber()) + 1));
    PostSavingNumberChanged();
}

CString CSavingOptions::GetSavingTypeDescription(int iType)
{
    switch (iType)
    {
    case SAVING_TYPE_ONE:
        return "Saves one image and continues.\n";
    case SAVING_TYPE_CONTINUOUS:
        return "Saves all the images.\n";
    case SAVING_TYPE_ONE_AND_SECURE:
        return "Saves one image and actives 'secure'.\n";
    default:
        return "";
    }
}

CString CSavingOptions::GetDefaultFolder()
{
    const CCommonApp* pApp = GetCommonApp();
    return pApp ? pApp->GetDefaultDataPath() : CString();
}

CString CSavingOptions::NormaliseFolder(const CString& strFolder)
{
    CString folder = strFolder;
    folder.Replace('\\', '/');
    if (folder.IsEmpty() || strFolder == FIRST_TIME || folder[0] != '/')
        return GetDefaultFolder();
    return folder;
}

void PostSavingNumberChanged()
{
    PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_RELAY_TO_PANELS, WM_SAVING_NUMBER_CHANGED, 0);
}

CSavingOptions* GetSavingOptions()
{
    return s_pSavingOptions.load(std::memory_order_acquire);
}

void SetSavingOptions(CSavingOptions* pOptions)
{
    s_pSavingOptions.store(pOptions, std::memory_order_release);
}
