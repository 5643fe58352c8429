#pragma once

#include "platform/ui/Button.h"
#include "platform/win/Types.h"

class CPhotodiodeData;

// The photodiode's owner-drawn target: a grid in sixths with its centre lines solid, a square of a
// quarter of its size in the middle, and the light spot as a black crosshair with the same spot
// magnified four times in green (left out once it lies outside). White while the laser is on,
// light grey while it is off. It draws only while m_bDrawSpot is set, and only when asked for the
// whole or when the spot moved; after each request it tells its dialog the readings
// (WM_PHOTODIODE_VALUES). GUI thread only.
class CButtonPhotodiode : public CButton
{
public:
    static constexpr COLORREF MAGNIFIED_COLOR = RGB(0, 0xC0, 0);
    static constexpr int MAGNIFICATION = 4;

    CButtonPhotodiode() = default;

    // Stores the spot; with a window, invalidates the whole target (bWhole) or the rows and
    // columns between the old and the new spot.
    void SetSpot(int iOldX, int iOldY, int iNewX, int iNewY, bool bWhole);
    // The spot moved to the photodiode's last X and Y readings, which become its spot.
    void FollowReadings(CPhotodiodeData& data);
    int GetSpotX() const { return m_iNewX; }
    int GetSpotY() const { return m_iNewY; }
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // The pixel of a reading across a side n pixels long from its start: the centre plus
    // reading x factor x n / 65536 (vertical readings grow upwards).
    static int SpotPixel(int iStart, int nLength, int iReading, int iFactor, bool bVertical);
    // Whether the four-times spot of the readings lies inside a w x h target.
    static bool IsMagnifiedSpotInside(int iX, int iY, int w, int h);

    bool m_bDrawSpot = false;

private:
    int m_iOldX = 0;
    int m_iOldY = 0;
    int m_iNewX = 0;
    int m_iNewY = 0;
    bool m_bWhole = true;
};
