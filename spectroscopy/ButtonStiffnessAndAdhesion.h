#pragma once

#include "data/ButtonPreviewWithTools.h"

// The preview of the stiffness and adhesion dialog: the preview with tools, and over it the two
// click points, in curve mode as the two edges of the fit window (vertical lines across the plot)
// and in image mode as a crosshair through the first point. The marks are drawn inverted, so that
// drawing them twice takes them away.
class CButtonStiffnessAndAdhesion : public CButtonPreviewWithTools
{
public:
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    bool m_bShowMarkers = false;
    bool m_bCurveMode = false;

protected:
    // The window's edge moves at once.
    void OnRButtonUp(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    void DrawMarks(CDC* pDC);
};
