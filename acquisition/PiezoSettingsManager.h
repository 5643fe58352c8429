#pragma once

#include "platform/win/Array.h"
#include "platform/win/String.h"

class CIniFile;
class CPiezoSettings;

// The scanners known to the instrument and which one is fitted (the active entry), kept in
// section "Piezo settings" of the piezo settings file; a file without scanners imports five from
// the older heads list of the main settings file. GUI thread only.
class CPiezoSettingsManager
{
public:
    // The piezo settings file and the main settings file; either may be null (nothing is read
    // from or written to a missing one).
    CPiezoSettingsManager(CIniFile* pPiezoFile, CIniFile* pMainFile);
    virtual ~CPiezoSettingsManager();
    CPiezoSettingsManager(const CPiezoSettingsManager&) = delete;
    CPiezoSettingsManager& operator=(const CPiezoSettingsManager&) = delete;

    void Load();
    // Appends the file's entries (at most 1000); false when it holds none.
    bool Read();
    void Write();
    void ImportHeads();

    CPiezoSettings* GetActivePiezo() const { return GetPiezo(m_iActivePiezo); }
    CPiezoSettings* GetPiezo(int iIndex) const;
    int GetCount() const { return static_cast<int>(m_arrPiezos.GetSize()); }
    // A copy of the active entry named "New Piezo (n)" becomes the active one; false without one.
    bool AddPiezo();
    // False without an active entry.
    bool RemoveActivePiezo();
    static CString MakeKey(const CString& strPrefix, int iIndex, const CString& strSetting);

    // The dialog sets it when the user picks another scanner; -1 none.
    int m_iActivePiezo = -1;

private:
    CArray<CPiezoSettings*> m_arrPiezos;
    CIniFile* m_pPiezoFile;
    CIniFile* m_pMainFile;
};
