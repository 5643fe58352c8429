#pragma once

#include "platform/ui/RuntimeClass.h"
#include "platform/ui/ScrollView.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

struct MeasurePair_t;

// The base of every data view: the copy commands, which the derived views fill in, and the
// window-size readout in pane 3 of the representation frame's status bar.
class CZoltView : public CScrollView
{
    DECLARE_DYNCREATE(CZoltView)

public:
    CZoltView();
    ~CZoltView() override;

    virtual void OnCopyToClipboard() {}
    virtual void OnCopyCurveOnImage() {}

    // "Window's size in pixels: (w, h)" of the rectangle into pane 3.
    static void ShowWindowSizeInStatus(const RECT& rect);
    // The representation frame counts the data windows of its face (at none it shows its default
    // menus and toolbars): a view of such a window tells it once when made and once when gone.
    static void CountDataWindow(bool bMade);

    // One axis of a recalibration, from the destination minimum and maximum of its page in the
    // "Recalibrate" sheet: a factor and an offset (flag false) that take the old start to the
    // minimum and the old end to the maximum, or, for an axis of no length, the two destination
    // values as they are (flag true).
    static void ComputeRecalibration(MeasurePair_t* pPair, double lfOldStart, double lfOldEnd,
                                     const CString& strOldUnit, double lfDestinationMin,
                                     double lfDestinationMax, const CString& strDestinationUnit);

    void OnDraw(CDC* pDC) override;

protected:
    // A new window: the view becomes a square of the side (by default half as high as the main
    // frame's client area), at its place, and its frame grows or shrinks by as much; a frame not
    // shown yet stays hidden.
    void MakeWindowSquare(int iSide = 0);
    // A size readout left in pane 3 is cleared; any other text stays.
    void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()
};
