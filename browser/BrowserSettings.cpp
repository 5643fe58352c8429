#include "browser/BrowserSettings.h"

#include <utility>

#include "data/STMPalette.h"
#include "foundation/IniFile.h"

namespace
{
constexpr char SECTION[] = "Browser settings";
constexpr char KEY_IMAGE_SIZE[] = "Image size";
constexpr int DEFAULT_IMAGE_SIZE = 128;
} // namespace

CBrowserSettings::CBrowserSettings()
{
    CIniFile* pIni = GetIniFile();
    SetImageSize(pIni && pIni->HasKey(SECTION, KEY_IMAGE_SIZE)
                     ? static_cast<int>(pIni->GetNumber(SECTION, KEY_IMAGE_SIZE))
                     : DEFAULT_IMAGE_SIZE);
}

CBrowserSettings::~CBrowserSettings()
{
    if (CIniFile* pIni = GetIniFile())
        pIni->SetInt(SECTION, KEY_IMAGE_SIZE, m_iImageWidth);
}

void CBrowserSettings::SetImageSize(int iSize)
{
    m_iImageWidth = iSize;
    m_iImageHeight = iSize;
}

void CBrowserSettings::SetThumbnailPalette(std::shared_ptr<const CSTMPalette> pPalette)
{
    m_pThumbnailPalette = std::move(pPalette);
}

CSize CBrowserSettings::GetDefaultThumbnailPaneSize() const
{
    return CSize(m_iColumns * m_iImageWidth + (m_iColumns + 1) * m_iSpacing,
                 m_iRows * (m_iImageHeight + m_iSpacing));
}
