#include "modes/TopoBarUpdates.h"

#include "console/ConsoleAccessors.h"
#include "console/TopoDlgBar.h"

void RefreshTopoBarSetPoint()
{
    if (CTopoDlgBar* pBar = GetTopoDlgBar())
        pBar->RefreshSetPoint();
}

void ShowTopoBarZGain(double lfGain)
{
    if (CTopoDlgBar* pBar = GetTopoDlgBar())
        pBar->SetZGainEdit(lfGain, false);
}
