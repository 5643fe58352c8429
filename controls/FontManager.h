#pragma once

#include <memory>
#include <unordered_map>

class CFont;

// The fonts of the resizable windows' controls, one per character height, made on first request
// and kept until the cache goes with the application: every control of every window that needs a
// height shares its font. GUI thread only.
class CFontManager
{
public:
    CFontManager();
    virtual ~CFontManager();
    CFontManager(const CFontManager&) = delete;
    CFontManager& operator=(const CFontManager&) = delete;

    // The dialog face at that character height in pixels; null, with a log line, when the font
    // cannot be made.
    CFont* GetFont(int nHeight);

private:
    std::unordered_map<int, std::unique_ptr<CFont>> m_mapFonts;
};
