#include "acquisition/ManipulationSettings.h"

#include "acquisition/Channel.h"
#include "foundation/IniFile.h"

CManipulationSettings::CManipulationSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    m_bModifyOnMove = pIni->GetNumber(SECTION, "Modify on move") != 0;
    m_strDrawingConfig = pIni->GetString(SECTION, "Drawing config");
    if (pIni->HasKey(SECTION, "Speed") || pIni->HasDefault(SECTION, "Speed"))
        m_lfSpeed = pIni->GetNumber(SECTION, "Speed");
}

CManipulationSettings::~CManipulationSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    pIni->SetNumber(SECTION, "Modify on move", m_bModifyOnMove ? 1 : 0);
    pIni->SetString(SECTION, "Input Channel", m_pInputChannel ? m_pInputChannel->GetName() : CString());
    pIni->SetString(SECTION, "Drawing config", m_strDrawingConfig);
    pIni->SetNumber(SECTION, "Speed", m_lfSpeed);
}
