#pragma once

#include "platform/ui/Button.h"

class CPositionSettings;

// The position window's Z bar: the scanner's Z range as a vertical bar, the band the Z signal of
// the last data occupies, the converter's window at the present Z gain as two dotted lines, and a
// background coloured by the Z state. Any thread may post WM_THREAD_UPDATE to redraw it; it
// draws on the GUI thread only.
class CButtonZPosition : public CButton
{
public:
    enum ZState_e
    {
        Z_SAFE,
        Z_INCORRECT,
        Z_DANGER
    };
    // What the bar draws, in volts of the Z output: the offset, the converter's half window
    // (10 V x the Z gain) and the band's fractions of that half window.
    struct ZFigures_t
    {
        double lfOffsetVolts = 0;
        double lfHalfWindow = 0;
        double lfLower = 0;
        double lfUpper = 0;
        bool bOffsetOutOfRange = false;
    };

    CButtonZPosition() = default;

    void SetSettings(const CPositionSettings* pSettings) { m_pSettings = pSettings; }
    // Danger when the band's upper end lies within 5 % of the window's height (2W) of the window's
    // upper end; else incorrect when the offset lies outside the allowed interval; else safe.
    static int ComputeZState(const ZFigures_t& figures);
    // From the acquisition; false (nothing filled) without the topography, the active piezo or
    // the live values.
    static bool GetFigures(ZFigures_t* pFigures);
    // Safe without the acquisition's figures or the settings.
    int GetZState() const;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    const CPositionSettings* m_pSettings = nullptr;
};
