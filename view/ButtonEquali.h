#pragma once

#include "platform/ui/Button.h"

class CZoltImage;

// "Height distribution chart": the heights of an image as green bars, with a lower and an upper
// limit line over them, fractions of the image's data range. A left click sets the lower limit and
// a right click the upper one, never across the other; each change is posted to the parent as
// WM_PROGRESS_IN_STATUS and the status bar shows the two limits as heights.
class CButtonEquali : public CButton
{
public:
    CButtonEquali() = default;
    ~CButtonEquali() override = default;

    // The counts stay the caller's.
    void SetHistogram(const int* pCounts, int nBins);
    void SetLimits(double lfUpper, double lfLower);
    void GetLimits(double* pUpper, double* pLower) const;
    void SetImage(const CZoltImage* pImage) { m_pImage = pImage; }
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // "(%.2lf %s,%.2lf %s)" of the two heights with their normalised units.
    static CString LimitsText(const CZoltImage* pImage, double lfLower, double lfUpper);
    // The x positions of the limit lines last drawn, shared by every chart; -1 before any drawing.
    static int GetDrawnLowerX();
    static int GetDrawnUpperX();

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()

private:
    void DrawHistogram(CDC* pDC, const RECT& client) const;
    void DrawLimits(CDC* pDC, const RECT& client, bool bErase);
    void RedrawLimits();
    int CursorX() const;
    void NotifyParent();

    const int* m_pCounts = nullptr;
    int m_nBins = 0;
    double m_lfLower = 0.0;
    double m_lfUpper = 1.0;
    const CZoltImage* m_pImage = nullptr;
};
