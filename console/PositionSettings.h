#pragma once

#include "console/PositionLineSettings.h"
#include "platform/ui/GdiTypes.h"
#include "platform/win/Types.h"

// How the position window draws: the client's height over width while the Z bar is shown, the Z
// bar's colours by state, with its band and its marker lines, and the pens of the XY picture. Rebuilt with
// its defaults at every opening of the window; nothing is stored. GUI thread only.
class CPositionSettings
{
public:
    enum Color_e
    {
        COLOR_SAFE,
        COLOR_INCORRECT,
        COLOR_DANGER,
        COLOR_Z_BAND,
        COLOR_MARKERS,
        COLORS
    };
    static constexpr int LINE_SETTINGS = 11;

    CPositionSettings() = default;
    virtual ~CPositionSettings() = default;

    // m_lfXYProportion while the Z bar is shown, else 1.
    double GetXYProportion() const { return m_bShowZBar ? m_lfXYProportion : 1.0; }
    bool IsZBarShown() const { return m_bShowZBar; }
    void SetShowZBar(bool bShow) { m_bShowZBar = bShow; }
    // Black for an index outside the table.
    COLORREF GetColor(int iIndex) const
    {
        return iIndex >= 0 && iIndex < COLORS ? m_crColors[iIndex] : RGB(0, 0, 0);
    }
    // Null outside the table.
    const CPositionLineSettings* GetLineSettings(int iIndex) const
    {
        return iIndex >= 0 && iIndex < LINE_SETTINGS ? &m_aLineSettings[iIndex] : nullptr;
    }
    // The scan area's drawing over a background image of the sample, or without one.
    BYTE GetAlpha(bool bBackground) const
    {
        return bBackground ? m_byAlphaWithBackground : m_byAlphaWithoutBackground;
    }

private:
    double m_lfXYProportion = 0.92;
    bool m_bShowZBar = true;
    BYTE m_byAlphaWithBackground = 127;
    BYTE m_byAlphaWithoutBackground = 255;
    COLORREF m_crColors[COLORS] = {RGB(255, 255, 255), RGB(255, 255, 200), RGB(252, 150, 150),
                                   RGB(0, 70, 255), RGB(0, 0, 0)};
    CPositionLineSettings m_aLineSettings[LINE_SETTINGS] = {
        {RGB(225, 0, 225), PS_SOLID, 3},   {RGB(0, 70, 255), PS_SOLID, 2},  {RGB(0, 128, 0), PS_SOLID, 1},
        {RGB(252, 40, 40), PS_SOLID, 1},   {RGB(0, 0, 0), PS_DASHDOT, 1},   {RGB(255, 153, 0), PS_SOLID, 3},
        {RGB(255, 153, 0), PS_SOLID, 2},   {RGB(255, 153, 0), PS_SOLID, 1}, {RGB(255, 153, 0), PS_SOLID, 1},
        {RGB(255, 153, 0), PS_DASHDOT, 1}, {RGB(0, 0, 0), PS_DASH, 1}};
};
