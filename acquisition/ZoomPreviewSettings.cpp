#include "acquisition/ZoomPreviewSettings.h"

#include "acquisition/GlobalAccessors.h"
#include "acquisition/ViewerChannelSettings.h"
#include "foundation/IniFile.h"

CZoomPreviewSettings::CZoomPreviewSettings()
{
    if (CIniFile* pIni = GetIniFile(); pIni && pIni->HasKey(SECTION, AUTO_SHOW_KEY))
        m_bAutoShow = pIni->GetBool(SECTION, AUTO_SHOW_KEY);
    if (const CViewerChannelSettings* pSlot = GetFirstChannelsViewerSubItem())
        m_strFilter = pSlot->m_strFilter;
}

CZoomPreviewSettings::~CZoomPreviewSettings()
{
    if (CIniFile* pIni = GetIniFile())
        pIni->SetBool(SECTION, AUTO_SHOW_KEY, m_bAutoShow);
}
