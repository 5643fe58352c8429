#pragma once

#include <memory>

#include "platform/win/PrivateProfile.h"

class CIniFile;

// Serves the private-profile integer reads and string writes of the layout files "Toolbar.ini"
// and "ControlBars.ini" in the INI folder from the program's settings objects, so the window
// layout lives in those objects and is saved with them; every other file stays a plain INI file.
// The redirection holds from construction (once the settings objects exist) to destruction.
class CHooksAPI
{
public:
    // Either object may be null; the paths are the INI folder and the objects' user file names.
    CHooksAPI(CIniFile* pToolbarIni, CIniFile* pControlBarsIni);
    CHooksAPI(const CHooksAPI&) = delete;
    CHooksAPI& operator=(const CHooksAPI&) = delete;
    virtual ~CHooksAPI();

private:
    class CIniFileHandler : public CPrivateProfileHandler
    {
    public:
        explicit CIniFileHandler(CIniFile* pIni) : m_pIni(pIni) {}
        // The stored number truncated towards zero (clamped to the int range), or nDefault when the
        // key is absent or null.
        UINT GetProfileInt(LPCSTR section, LPCSTR key, int nDefault) override;
        // Stores the value (a null key or value counts as empty); both null remove the section.
        BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) override;

    private:
        CIniFile* m_pIni;
    };

    void Register(CIniFile* pIni, std::unique_ptr<CIniFileHandler>& handler, CString& path);

    std::unique_ptr<CIniFileHandler> m_pToolbarHandler;
    std::unique_ptr<CIniFileHandler> m_pControlBarsHandler;
    CString m_strToolbarPath;
    CString m_strControlBarsPath;
};
