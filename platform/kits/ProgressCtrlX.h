#pragma once

#include <vector>

#include "platform/ui/ProgressCtrl.h"

// The gradient progress bar of the ProgressCtrlX kit: a gradient of colours at equal stops spans
// the whole bar, and the part done shows its share of it; the rest is the background colour. It
// paints itself again at every change of range, position or colours. GUI thread, except that the
// progress messages may be posted from any thread.
class CProgressCtrlX : public CProgressCtrl
{
public:
    CProgressCtrlX();

    // A palette is built on palette displays; this platform has none, so only the wish is kept.
    void SetCreatePalette(BOOL bCreate) { m_bCreatePalette = bCreate; }
    BOOL GetCreatePalette() const { return m_bCreatePalette; }
    void SetBkColor(COLORREF clrBackground);
    COLORREF GetBkColor() const { return m_clrBackground; }
    // Two colours, from the bar's start to its end.
    void SetGradientColors(COLORREF clrStart, COLORREF clrEnd);
    // The gradient's colour at pixel x of a bar nLength pixels long.
    COLORREF GetGradientColorAt(int x, int nLength) const;
    // The pixels from the bar's start that show the part done, of a bar nLength pixels long.
    int GetFilledLength(int nLength) const;

protected:
    QWidget* CreateWidget(QWidget* pParentWidget, DWORD dwStyle) override;
    void Show() override;
    void OnPaint();

    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bCreatePalette = FALSE;
    COLORREF m_clrBackground;
    std::vector<COLORREF> m_arrColors;
};
