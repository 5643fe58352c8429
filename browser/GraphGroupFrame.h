#pragma once

#include "platform/ui/RuntimeClass.h"
#include "shell/SquareMDIChildWnd.h"

// The frame of a graph-group window: its view stays square while it is sized.
class CGraphGroupFrame : public CSquareMDIChildWnd
{
    DECLARE_DYNCREATE(CGraphGroupFrame)

public:
    CGraphGroupFrame() = default;
};
