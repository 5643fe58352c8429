#pragma once

#include "platform/ui/RuntimeClass.h"
#include "platform/win/Types.h"
#include "shell/SquareMDIChildWnd.h"

// The MDI child frame of curve windows: sized freely (no fixed ratio), shown without taking the
// activation while the browser opens its files and maximised when the program opens new windows
// so, and passing "drawing settings changed" on to its
// curve view.
class CCurveFrame : public CSquareMDIChildWnd
{
    DECLARE_DYNCREATE(CCurveFrame)

public:
    CCurveFrame();
    ~CCurveFrame() override;

    void ActivateFrame(int nCmdShow = -1) override;
    // While the frame's curve view is active, a change of size shows the view's new size.
    void AdjustSizingRect(UINT nSide, LPRECT lpRect) override;

protected:
    LRESULT OnCurveSettingsChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
