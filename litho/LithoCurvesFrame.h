#pragma once

#include "platform/ui/RuntimeClass.h"
#include "platform/win/Types.h"
#include "shell/SquareMDIChildWnd.h"

// The MDI child frame of a lithography-curves window: square, its ratio kept only while it holds
// the curves view and the size proposed is a new one. GUI thread only.
class CLithoCurvesFrame : public CSquareMDIChildWnd
{
    DECLARE_DYNCREATE(CLithoCurvesFrame)

public:
    CLithoCurvesFrame();
    ~CLithoCurvesFrame() override;

    void AdjustSizingRect(UINT nSide, LPRECT lpRect) override;
};
