#include "controls/FontManager.h"

#include <new>

#include "foundation/Logger.h"
#include "platform/ui/Font.h"

CFontManager::CFontManager() = default;

CFontManager::~CFontManager() = default;

CFont* CFontManager::GetFont(int nHeight)
{
    if (const auto it = m_mapFonts.find(nHeight); it != m_mapFonts.end())
        return it->second.get();
    try
    {
        auto pFont = std::make_unique<CFont>();
        if (pFont->CreateFont(-nHeight, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, ANSI_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                              DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif"))
            return m_mapFonts.emplace(nHeight, std::move(pFont)).first->second.get();
    }
    catch (const std::bad_alloc&)
    {
    }
    LogMessage("[CFontManager::GetFont] The font of height %d could not be made", nHeight);
    return nullptr;
}
