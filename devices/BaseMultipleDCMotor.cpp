#include "devices/BaseMultipleDCMotor.h"

#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "foundation/Logger.h"

CBaseMultipleDCMotor::~CBaseMultipleDCMotor() = default;

int CBaseMultipleDCMotor::SelectionWord(const int (&tiZDirections)[Z_MOTORS], int iXDirection,
                                        int iYDirection)
{
    int iWord = 0;
    for (int i = 0; i < Z_MOTORS; ++i)
        if (tiZDirections[i] != 0)
            iWord |= 1 << i;
    if (iXDirection != 0)
        iWord |= 1 << 3;
    if (iYDirection != 0)
        iWord |= 1 << 4;
    return iWord;
}

void CBaseMultipleDCMotor::SendMotorSelection(const int (&tiZDirections)[Z_MOTORS], int iXDirection,
                                              int iYDirection)
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam)
    {
        LogMessage("[CBaseMultipleDCMotor::SendMotorSelection] No board takes the motor selection");
        return;
    }
    pDPRam->SetDPRamParameter(SelectionWord(tiZDirections, iXDirection, iYDirection), SELECTION_PARAMETER);
}
