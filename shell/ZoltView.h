#pragma once

#include "platform/ui/RuntimeClass.h"
#include "platform/ui/ScrollView.h"
#include "platform/win/Types.h"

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

    void OnDraw(CDC* pDC) override;

protected:
    // A size readout left in pane 3 is cleared; any other text stays.
    void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()
};
