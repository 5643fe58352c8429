#pragma once

#include "process/DialogMergeBase.h"

// "Merge XYZ": the view's topography (Z) redrawn on an even grid from the scanner positions that
// an X and a Y image of its size recorded for each pixel ("Linearizing").
class CDialogMergeXYZ : public CDialogMergeBase
{
public:
    CDialogMergeXYZ(CView* pView, const CImageSTM* pImage);
    ~CDialogMergeXYZ() override = default;

    const char* GetRuntimeClassName() const override { return "CDialogMergeXYZ"; }

    // Redraws Z into the output (a copy of Z, N x N) on the grid the X and Y positions give, both
    // scaled to pixels with one scale; cells no sample reaches take the mean of Z where they touch
    // the border, and the weighted mean of their nearest filled cells inside. False, with a log
    // line and the output left as Z, for images that are not all square of one size, of a single
    // pixel, or whose positions span no X or no Y range.
    static bool Linearize(const CImageSTM* pZ, const CImageSTM* pX, const CImageSTM* pY, CImageSTM* pOutput);

protected:
    BOOL OnInitDialog() override;
    CImageSTM* Merge() override;
};
