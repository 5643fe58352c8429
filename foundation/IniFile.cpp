#include "foundation/IniFile.h"

#include <atomic>

#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "foundation/SystemHelpers.h"
#include "foundation/ValueTexts.h"
#include "foundation/ZoltStream.h"
#include "platform/ui/GuiThread.h"
#include "platform/win/CRuntime.h"
#include "platform/win/CriticalSection.h"
#include "platform/win/File.h"
#include "platform/win/SafeSave.h"
#include "platform/win/Threads.h"

namespace
{
std::atomic<CIniFile*> s_pMainIniFile{nullptr};
std::atomic<IniWarningStateSource> s_pWarningStateSource{nullptr};

// The warning box on the GUI thread; its "Do not show again" reaches the file if it still exists.
void ShowWarning(const std::shared_ptr<std::atomic<CIniFile*>>& pTarget, const CString& text)
{
    const CIniFile* pFile = pTarget->load();
    if (!pFile || pFile->m_bWarningsOff)
        return;
    bool bDontShowAgain = false;
    ShowMessageOwned(text, &bDontShowAgain);
    if (CIniFile* pStill = pTarget->load(); pStill && bDontShowAgain)
        pStill->m_bWarningsOff = true;
}

CRITICAL_SECTION& IniFolderLock()
{
    static CRITICAL_SECTION lock;
    return lock;
}

CString& IniFolder()
{
    static CString folder;
    return folder;
}

} // namespace

CIniFile::CIniFile(CString userFileName, CString defaultFileName, bool bUseUserFolder, CString userFolder,
                   bool bUseDefaultFolder, CString defaultFolder, bool bWarnIfUnreadable)
    : m_strUserFileName(userFileName), m_strDefaultFileName(defaultFileName), m_strUserFolder(userFolder),
      m_strDefaultFolder(defaultFolder), m_bUseUserFolder(bUseUserFolder),
      m_bUseDefaultFolder(bUseDefaultFolder), m_pWarningTarget(std::make_shared<std::atomic<CIniFile*>>(this))
{
    LoadFile(m_arrSections, m_arrKeys, m_arrValues, GetUserFilePath(), bWarnIfUnreadable);
    if (!m_strDefaultFileName.IsEmpty())
        LoadFile(m_arrDefaultSections, m_arrDefaultKeys, m_arrDefaultValues, GetDefaultFilePath(), true);
}

CIniFile::~CIniFile()
{
    if (m_bSaveOnDestroy)
        Save();
    m_pWarningTarget->store(nullptr);
}

void CIniFile::LoadFile(CStringsArray& sections, CStringsArray& keys, CStringsArray& values,
                        const CString& path, bool bWarn)
{
    CZoltStream stream;
    if (!stream.Open(path))
    {
        LogMessage("[CIniFile::LoadFile] cannot read %s", static_cast<const char*>(path));
        if (bWarn)
            ShowErrorMessage("Cannot Read " + path + "\n",
                             "This could get you problems while running the program", true, false);
        return;
    }
    ReadEntries(&stream, sections, keys, values, true);
}

CString CIniFile::InventedText(const CString& section, const CString& key, const CString& defaultText) const
{
    CString names = m_strUserFileName;
    if (!m_strDefaultFileName.IsEmpty())
        names += " and " + m_strDefaultFileName;
    return names + " corrupted\n" + section + ": " + key + " initialization value not found\nWe will use " +
           defaultText;
}

void CIniFile::LogMissingKey(const char* pszMethod, const CString& section, const CString& key,
                             const CString& defaultText) const
{
    LogMessage("[CIniFile::%s] %s, %s: %s lacks \"%s\", which reads as empty; \"%s\" is kept for it",
               pszMethod, m_strUserFileName.GetString(), m_strDefaultFileName.GetString(),
               section.GetString(), key.GetString(), defaultText.GetString());
}

void CIniFile::Warn(const CString& text, Warning_e warning)
{
    if (m_bWarningsOff)
        return;
    if (const IniWarningStateSource pSource = s_pWarningStateSource.load())
    {
        const IniWarningState_t state = pSource();
        if (GetCurrentThreadId() == state.dwMainThreadId)
            return;
        // In the acquisition face a value invented in the defaults is told only in the wizard, one
        // invented in the user content only outside it.
        if (state.bAcquisitionMode && state.bAcquisitionWizard != (warning == WARNING_INVENTED_IN_DEFAULTS))
            return;
    }
    if (IsGuiThread() || !HasGuiApplication())
        ShowWarning(m_pWarningTarget, text);
    else if (!PostToGuiThread([pTarget = m_pWarningTarget, text] { ShowWarning(pTarget, text); }))
        LogMessage("[CIniFile::Warn] The warning could not reach the GUI thread: %s", text.GetString());
}

CString CIniFile::GetString(CString section, CString key, CString typeName, bool bWarn)
{
    CString defaultText;
    {
        const auto lock = LockEntries();
        const int index = FindKey(section, key);
        if (index >= 0)
            return m_arrValues[index];
        const int defaultIndex = FindDefault(section, key);
        if (defaultIndex >= 0)
        {
            // A user file that lacks a key the defaults hold is new or older than the program, not
            // corrupted: the value joins it without a question.
            const CString value = m_arrDefaultValues[defaultIndex];
            SetString(section, key, value);
            return value;
        }
        defaultText = GetDefaultValueForType(typeName);
        LogMissingKey("GetString", section, key, defaultText);
        SetString(section, key, defaultText);
    }
    // Told without the lock: the box may wait on the GUI thread while other threads read.
    if (bWarn)
        Warn(InventedText(section, key, defaultText), WARNING_INVENTED);
    return CString();
}

CString CIniFile::GetDefaultValue(CString section, CString key, CString typeName, bool bWarn,
                                  bool bAddIfMissing)
{
    CString defaultText;
    {
        const auto lock = LockEntries();
        const int index = FindDefault(section, key);
        if (index >= 0)
            return m_arrDefaultValues[index];
        if (!bAddIfMissing)
            return CString();
        defaultText = GetDefaultValueForType(typeName);
        LogMissingKey("GetDefaultValue", section, key, defaultText);
        InsertEntry(m_arrDefaultSections, m_arrDefaultKeys, m_arrDefaultValues, section, key, defaultText);
    }
    if (bWarn)
        Warn(InventedText(section, key, defaultText), WARNING_INVENTED_IN_DEFAULTS);
    return CString();
}

double CIniFile::GetDefaultNumber(CString section, CString key)
{
    const CString text = GetDefaultValue(section, key, "Number", true, true);
    return text.IsEmpty() ? 0.0 : AtofC(text);
}

bool CIniFile::GetDefaultBool(CString section, CString key)
{
    CString text = GetDefaultValue(section, key, "Bool", true, true);
    return text.MakeLower() == "yes";
}

COLORREF CIniFile::GetDefaultColor(CString section, CString key)
{
    // A key the defaults lack reads as black, as a colour the typed read of the user file invents
    // reads the first time.
    return ParseRgbColor(GetDefaultValue(section, key, "Color", true, true));
}

bool CIniFile::HasDefault(CString section, CString key) const
{
    return FindDefault(section, key) != -1;
}

int CIniFile::FindDefault(CString section, CString key) const
{
    const auto lock = LockEntries();
    return SearchEntry(m_arrDefaultSections, m_arrDefaultKeys, section, key, false);
}

BOOL CIniFile::Save(CString path)
{
    if (path.IsEmpty() && !m_bModified)
        return TRUE;
    const CString target = path.IsEmpty() ? GetUserFilePath() : path;
    bool bSaved = false;
    if (!m_strDefaultFileName.IsEmpty() && target == GetDefaultFilePath())
        LogMessage("[CIniFile::Save] refused to overwrite the defaults file %s",
                   static_cast<const char*>(target));
    else
    {
        const auto lock = LockEntries();
        bSaved =
            SaveThroughTemporaryFile(target,
                                     [this](const CString& temporaryPath)
                                     {
                                         CFile file;
                                         if (!file.Open(temporaryPath, CFile::modeCreate | CFile::modeWrite))
                                             return false;
                                         // Only an empty content writes no byte.
                                         const bool bWritten =
                                             WriteLayout(&file) > 0 || m_arrSections.IsEmpty();
                                         file.Close();
                                         return bWritten;
                                     });
        // Under the lock, so that an entry set by another thread meanwhile is saved next time.
        if (bSaved)
            m_bModified = false;
    }
    if (!bSaved)
    {
        LogMessage("[CIniFile::Save] %s was not saved", static_cast<const char*>(target));
        ShowErrorMessage("Problems overwritting " + GetFileNameWithExtension(target) + ":\n", "", true,
                         false);
        return FALSE;
    }
    return TRUE;
}

void CIniFile::SetIniFolder(CString folder)
{
    EnterCriticalSection(&IniFolderLock());
    IniFolder() = folder;
    LeaveCriticalSection(&IniFolderLock());
}

CString CIniFile::GetIniFolder()
{
    EnterCriticalSection(&IniFolderLock());
    const CString folder = IniFolder();
    LeaveCriticalSection(&IniFolderLock());
    return folder;
}

CString CIniFile::GetPathInIniFolder() const
{
    return AppendPathName(GetIniFolder(), m_strUserFileName);
}

CString CIniFile::GetUserFilePath() const
{
    if (!m_bUseUserFolder)
        return GetPathInIniFolder();
    return m_strUserFolder.IsEmpty() ? m_strUserFileName : AppendPathName(m_strUserFolder, m_strUserFileName);
}

CString CIniFile::GetDefaultFilePath() const
{
    return AppendPathName(m_bUseDefaultFolder ? m_strDefaultFolder : GetIniFolder(), m_strDefaultFileName);
}

CIniFile* GetIniFile()
{
    return s_pMainIniFile.load(std::memory_order_acquire);
}

void SetIniFile(CIniFile* pIniFile)
{
    s_pMainIniFile.store(pIniFile, std::memory_order_release);
}

void SetIniWarningStateSource(IniWarningStateSource pSource)
{
    s_pWarningStateSource.store(pSource);
}
