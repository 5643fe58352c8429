#include "devices/OmicronLaserPower.h"

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"

bool HasOmicronLaserPowerControl()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    const CHeadSettings* pHead = GetHeadSettings();
    return pFrame && pFrame->IsOmicronNCAFMWithLockIn() && pHead && pHead->m_bLaserPowerControl;
}
