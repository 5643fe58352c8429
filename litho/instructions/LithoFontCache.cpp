#include "litho/instructions/LithoFontCache.h"

#include <atomic>
#include <new>

#include "foundation/PathHelpers.h"
#include "foundation/ProgramFolders.h"
#include "litho/instructions/LithoFont.h"

namespace
{
std::atomic<CLithoFontCache*> s_pFontCache{nullptr};

// A path from the root, or one stored on the other platform with its drive.
bool IsAbsolute(const CString& fileName)
{
    return (!fileName.IsEmpty() && fileName[0] == '/') || fileName.Find(':') >= 0;
}

CString Key(const CString& fileName)
{
    CString key = CLithoFontCache::GetAbsoluteName(fileName);
    key.MakeUpper();
    return key;
}
} // namespace

CLithoFontCache::CLithoFontCache() = default;

CLithoFontCache::~CLithoFontCache() = default;

CString CLithoFontCache::GetAbsoluteName(const CString& fileName)
{
    return IsAbsolute(fileName) ? fileName : AppendPathName(GetLithoFolder(), fileName);
}

CLithoFont* CLithoFontCache::Find(const CString& fileName) const
{
    const CString key = Key(fileName);
    for (std::size_t i = 0; i < m_keys.size(); ++i)
        if (m_keys[i] == key)
            return m_fonts[i].get();
    return nullptr;
}

void CLithoFontCache::Add(CLithoFont* pFont, const CString& key)
{
    if (!pFont)
        return;
    m_fonts.emplace_back(pFont);
    m_keys.push_back(key);
}

CLithoFont* CLithoFontCache::GetFont(const CString& fileName)
{
    if (CLithoFont* pFound = Find(fileName))
        return pFound;
    auto pFont = std::make_unique<CLithoFont>();
    if (pFont->Load(GetAbsoluteName(fileName)) != 0)
        return nullptr;
    CLithoFont* pLoaded = pFont.get();
    Add(pFont.release(), Key(fileName));
    return pLoaded;
}

CLithoFontCache* GetLithoFontCache()
{
    return s_pFontCache.load(std::memory_order_acquire);
}

void SetLithoFontCache(CLithoFontCache* pCache)
{
    s_pFontCache.store(pCache, std::memory_order_release);
}
