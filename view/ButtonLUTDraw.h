#pragma once

#include <memory>

#include "data/STMPalette.h"
#include "platform/ui/Button.h"
#include "platform/win/String.h"

class CDC;

// The owner-drawn colour bar of a palette: vertical (entry 0 at the bottom) when the control is
// taller than wide, else horizontal (entry 0 at the left), optionally with a ruler of ticks. It
// draws the same bar with its value labels into any DC and copies that to the clipboard.
class CButtonLUTDraw : public CButton
{
public:
    static constexpr const char* MESSAGE_NO_CLIPBOARD = "Error when opening clipboard!";
    static constexpr const char* METAFILE_DESCRIPTION = "Color table";

    CButtonLUTDraw() = default;
    ~CButtonLUTDraw() override = default;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // The vertical bar in the right two thirds of width x height at (dx, dy); with the ruler a
    // frame, ticks and maxText above, minText below the bar. -1, -1 take the client size.
    void DrawColorTable(CDC* pDC, const CString& minText, const CString& maxText, int width, int height,
                        int dx, int dy);
    // DrawColorTable at the client size as a recording on the clipboard; FALSE (after the message)
    // when the clipboard cannot be had.
    BOOL CopyToClipboard(const CString& minText, const CString& maxText);

    // Set by the owner; a grey ramp is drawn without a palette.
    std::unique_ptr<CSTMPalette> m_pPalette;
    bool m_bRuler = false;

private:
    COLORREF EntryColor(int index) const;
    // The 256 entries stretched over the rectangle.
    void DrawBar(CDC* pDC, const RECT& rect, bool bVertical) const;
};
