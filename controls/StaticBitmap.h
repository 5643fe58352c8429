#pragma once

#include "platform/ui/Static.h"
#include "platform/win/Types.h"

// An owner-drawn label that shows one of the program's bitmap resources, centred in it; nothing
// while it has none or the resource is missing. GUI thread only.
class CStaticBitmap : public CStatic
{
public:
    CStaticBitmap() = default;

    // The bitmap shown from now on (0 for none); the label repaints.
    void SetBitmapID(UINT nID);
    UINT GetBitmapID() const { return m_nBitmapID; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

private:
    UINT m_nBitmapID = 0;
};
