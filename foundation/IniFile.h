#pragma once

#include <atomic>
#include <memory>

#include "foundation/ParametersFile.h"
#include "foundation/StringsArray.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// A settings file pair: a defaults file shipped with the program and never written, and a user
// file read at construction and saved when it changed. A typed read looks in the user content,
// then in the defaults (copying what it finds into the user content), then stores the type's
// default text; the user is told only when a key had to be invented.
class CIniFile : public CParametersFile
{
public:
    // An empty default file name makes a single file. An empty user folder with bUseUserFolder
    // means the user file name is the whole path.
    CIniFile(CString userFileName, CString defaultFileName, bool bUseUserFolder = false,
             CString userFolder = "", bool bUseDefaultFolder = false, CString defaultFolder = "",
             bool bWarnIfUnreadable = true);
    CIniFile(const CIniFile&) = delete;
    CIniFile& operator=(const CIniFile&) = delete;
    // Saves a changed content when m_bSaveOnDestroy.
    ~CIniFile() override;

    CString GetString(CString section, CString key, CString typeName = "String", bool bWarn = false) override;

    // The defaults' value, or an empty text when they lack the key; then with bAddIfMissing the
    // type's default text is added to the defaults (in memory only).
    CString GetDefaultValue(CString section, CString key, CString typeName, bool bWarn, bool bAddIfMissing);
    double GetDefaultNumber(CString section, CString key);
    bool GetDefaultBool(CString section, CString key);
    COLORREF GetDefaultColor(CString section, CString key);
    bool HasDefault(CString section, CString key) const;
    int FindDefault(CString section, CString key) const;

    // Writes the content in its layout (WriteLayout) through a temporary file and a rename; an empty path
    // means the user file, and then nothing is written unless the content changed. The defaults file is never
    // written. FALSE, reported and logged, with the content still modified, when the file was not saved.
    BOOL Save(CString path = "");

    // The folder of the settings files, set once by the application when it builds its paths.
    static void SetIniFolder(CString folder);
    static CString GetIniFolder();
    // The INI folder and the user file name, whatever the folder settings.
    CString GetPathInIniFolder() const;
    CString GetUserFilePath() const;
    CString GetDefaultFilePath() const;

    // Set when the user ticked "Do not show again" in one of this file's warnings; read by every
    // thread that reads settings, written by the GUI thread that shows the warnings.
    std::atomic<bool> m_bWarningsOff{false};
    CString m_strUserFileName;
    CString m_strDefaultFileName;
    CString m_strUserFolder;
    CString m_strDefaultFolder;
    bool m_bUseUserFolder = false;
    bool m_bUseDefaultFolder = false;
    bool m_bSaveOnDestroy = true;
    CStringsArray m_arrDefaultSections;
    CStringsArray m_arrDefaultKeys;
    CStringsArray m_arrDefaultValues;

private:
    // Reads a file into the given columns; a (section, key) met twice keeps the later value.
    static void LoadFile(CStringsArray& sections, CStringsArray& keys, CStringsArray& values,
                         const CString& path, bool bWarn);
    // Which read wants to warn: one invented in the defaults, or one invented in the user content.
    enum Warning_e
    {
        WARNING_INVENTED_IN_DEFAULTS,
        WARNING_INVENTED
    };
    // Shows the warning when the conditions of the case hold; from a thread other than the GUI
    // thread the box is posted to the GUI thread and the reader goes on.
    void Warn(const CString& text, Warning_e warning);
    // A key that neither file holds: the text stored for it from now on.
    void LogMissingKey(const char* pszMethod, const CString& section, const CString& key,
                       const CString& defaultText) const;
    // The warning of a key invented from its type: "user and defaults corrupted\nsection: key
    // initialization value not found\nWe will use " and the type's default text.
    CString InventedText(const CString& section, const CString& key, const CString& defaultText) const;

    // What a posted warning finds of this file when its turn comes: null once the file is gone.
    std::shared_ptr<std::atomic<CIniFile*>> m_pWarningTarget;
};

// What the warnings ask of the application: the thread the application object was built on (its
// reads warn nobody), and whether the acquisition face is shown and its frame runs the wizard.
struct IniWarningState_t
{
    DWORD dwMainThreadId = 0;
    bool bAcquisitionMode = false;
    bool bAcquisitionWizard = false;
};
// Registered by the application while it lives (null afterwards). Without one every warning
// whose file has not been silenced is shown.
using IniWarningStateSource = IniWarningState_t (*)();
void SetIniWarningStateSource(IniWarningStateSource pSource);

// The application's main settings file ("Zolt.ini" over "DefaultIni.ini"), registered by the
// application at start-up and cleared (null) before it goes; null meanwhile. Any thread may ask.
CIniFile* GetIniFile();
void SetIniFile(CIniFile* pIniFile);
