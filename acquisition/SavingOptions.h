#pragma once

#include <atomic>

#include "platform/win/CriticalSection.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// Saving types: one image and go on, every image, one image and then secure the tip.
inline constexpr int SAVING_TYPE_ONE = 0;
inline constexpr int SAVING_TYPE_CONTINUOUS = 1;
inline constexpr int SAVING_TYPE_ONE_AND_SECURE = 2;
// Longest base name a saved file may have.
inline constexpr int SAVING_NAME_MAX_LENGTH = 200;
// Pass kinds of a saved channel image.
inline constexpr int SAVING_PASS_NORMAL = 0;
inline constexpr int SAVING_PASS_RETRACE = 1;
inline constexpr int SAVING_PASS_JUMPING = 2;

// Where the acquisition writes its files, under which names, and what follows each saved image.
// Section "Acquisition Saving Options" of the main settings file, read when made and written when
// deleted. The DSP thread, the remote-control thread and the GUI thread use it at once: the
// texts are guarded, the getters return copies, and windows are told by posted messages.
class CSavingOptions
{
public:
    CSavingOptions();
    virtual ~CSavingOptions();
    CSavingOptions(const CSavingOptions&) = delete;
    CSavingOptions& operator=(const CSavingOptions&) = delete;

    // Any integer is kept; only 0, 1 and 2 mean something. The scan bar is told.
    void SetSavingType(int iType);
    CString GetFolder() const;
    CString GetName() const;
    CString GetNumber() const;
    // An empty folder, "First Time" or one that is not absolute is the default data folder.
    void SetFolder(const CString& strFolder);
    // FALSE, keeping the old name, for a name that cannot be a file name of its own.
    BOOL SetName(const CString& strName);
    void SetNumber(const CString& strNumber);
    static BOOL IsAcceptableName(const CString& strName);
    // Base name, "_", number.
    CString GetNameWithNumber() const;
    // Folder, "/", name with number.
    CString GetCurrentFilePath() const;
    CString GetChannelFilePath(bool bForward, int iPassKind, const CString& strChannel) const;
    static CString GetChannelExtension(const CString& strChannel);
    // The number plus one, at least four digits; the panels are told.
    void IncrementFileNumber();
    static CString GetSavingTypeDescription(int iType);
    // A number text read as a decimal integer: blanks and a sign first, up to the first non-digit.
    static long long ParseNumber(const CString& strNumber);
    // The program's default data folder; empty without an application.
    static CString GetDefaultFolder();

    std::atomic<int> m_iSavingType{SAVING_TYPE_ONE};
    // Lithography runs record their curves unless their program says.
    std::atomic<bool> m_bSaveLithoCurves{false};

private:
    static CString NormaliseFolder(const CString& strFolder);
    void PostSavingText() const;

    mutable CRITICAL_SECTION m_csTexts;
    CString m_strFolder;
    CString m_strName;
    CString m_strNumber;
};

// Tells the acquisition panels that the name or number changed.
void PostSavingNumberChanged();

// The acquisition document's saving options; null without them. Any thread may ask.
CSavingOptions* GetSavingOptions();
void SetSavingOptions(CSavingOptions* pOptions);
