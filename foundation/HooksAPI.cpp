#include "foundation/HooksAPI.h"

#include <climits>

#include "foundation/IniFile.h"

CHooksAPI::CHooksAPI(CIniFile* pToolbarIni, CIniFile* pControlBarsIni)
{
    Register(pToolbarIni, m_pToolbarHandler, m_strToolbarPath);
    Register(pControlBarsIni, m_pControlBarsHandler, m_strControlBarsPath);
}

CHooksAPI::~CHooksAPI()
{
    if (m_pToolbarHandler)
        UnregisterPrivateProfileHandler(m_strToolbarPath, m_pToolbarHandler.get());
    if (m_pControlBarsHandler)
        UnregisterPrivateProfileHandler(m_strControlBarsPath, m_pControlBarsHandler.get());
}

void CHooksAPI::Register(CIniFile* pIni, std::unique_ptr<CIniFileHandler>& handler, CString& path)
{
    if (!pIni)
        return;
    handler = std::make_unique<CIniFileHandler>(pIni);
    path = pIni->GetPathInIniFolder();
    RegisterPrivateProfileHandler(path, handler.get());
}

UINT CHooksAPI::CIniFileHandler::GetProfileInt(LPCSTR section, LPCSTR key, int nDefault)
{
    const CString strSection = section ? section : "";
    if (!key || !m_pIni->HasKey(strSection, key))
        return static_cast<UINT>(nDefault);
    const double lfValue = m_pIni->GetNumber(strSection, key);
    // Out of the int range (or not a number) the conversion would be undefined.
    if (!(lfValue > INT_MIN - 1.0 && lfValue < INT_MAX + 1.0))
        return static_cast<UINT>(lfValue > 0 ? INT_MAX : INT_MIN);
    return static_cast<UINT>(static_cast<int>(lfValue));
}

BOOL CHooksAPI::CIniFileHandler::WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value)
{
    const CString strSection = section ? section : "";
    if (key || value)
        m_pIni->SetString(strSection, key ? key : "", value ? value : "");
    else
        m_pIni->RemoveSection(strSection);
    return TRUE;
}
