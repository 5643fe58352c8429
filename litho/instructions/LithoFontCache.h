#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Object.h"
#include "platform/win/String.h"

class CLithoFont;

// The stroke fonts loaded in the run, each once: the same file name always gives the same font,
// also after the file changed. Keys are absolute file names in upper case.
class CLithoFontCache : public CObject
{
public:
    CLithoFontCache();
    CLithoFontCache(const CLithoFontCache&) = delete;
    CLithoFontCache& operator=(const CLithoFontCache&) = delete;
    ~CLithoFontCache() override;

    const char* GetRuntimeClassName() const override { return "CLithoFontCache"; }

    // A name that is not absolute is taken in the lithography folder.
    static CString GetAbsoluteName(const CString& fileName);
    // Null when the file is not in the cache.
    CLithoFont* Find(const CString& fileName) const;
    // The cache takes the font.
    void Add(CLithoFont* pFont, const CString& key);
    // The cached font, or the file loaded and cached; null (nothing cached, so a later call tries
    // again) when it does not load.
    CLithoFont* GetFont(const CString& fileName);

private:
    std::vector<std::unique_ptr<CLithoFont>> m_fonts;
    std::vector<CString> m_keys;
};

// The lithography frame's font cache, registered by the frame; null while there is none.
CLithoFontCache* GetLithoFontCache();
void SetLithoFontCache(CLithoFontCache* pCache);
