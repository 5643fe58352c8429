#pragma once

#include <array>

class CxImage;

// The program's small pictures, loaded from its resources when the collection is made: the head
// bitmaps (slots 0 and 1), the red, green and yellow balls of 16, 20 and 32 pixels (2 to 10; 3 is
// the inactive and 6 the active state of an indicator), the hardware-detection pictures (11 to
// 26), the clapperboard (27) and the help icon (28). The first collection made is the process's
// one (GetCxImageCollection) until it is deleted; the application makes it at start-up and
// deletes it at exit. Read only once made, so any thread may read it.
class CCxImageCollection
{
public:
    static constexpr int IMAGE_COUNT = 29;

    CCxImageCollection();
    virtual ~CCxImageCollection();
    CCxImageCollection(const CCxImageCollection&) = delete;
    CCxImageCollection& operator=(const CCxImageCollection&) = delete;

    // The picture of the slot, owned by the collection; null, with a log line, outside 0 to 28,
    // and null for a picture that could not be loaded.
    CxImage* GetImage(int iIndex) const;

private:
    std::array<CxImage*, IMAGE_COUNT> m_apImages{};
};

// The process's collection; null while there is none.
CCxImageCollection* GetCxImageCollection();
