#pragma once

#include "platform/win/Types.h"

// How the position window draws: the client's height over width while the Z bar is shown, and the
// Z bar's colours by state, with its band and its marker lines. Rebuilt with its defaults at every
// opening of the window; nothing is stored. GUI thread only.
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

private:
    double m_lfXYProportion = 0.92;
    bool m_bShowZBar = true;
    COLORREF m_crColors[COLORS] = {RGB(255, 255, 255), RGB(255, 255, 200), RGB(252, 150, 150),
                                   RGB(0, 70, 255), RGB(0, 0, 0)};
};
