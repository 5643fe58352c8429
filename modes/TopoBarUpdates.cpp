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

void ShowTopoBarBias(double lfBiasMillivolts)
{
    if (CTopoDlgBar* pBar = GetTopoDlgBar())
        pBar->SetBiasEdit(lfBiasMillivolts, false, false);
}
