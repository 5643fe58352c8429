#include <climits>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/LongTimeZStabilizationData.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ThreadDSP.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"

namespace
{
// The watch reads Z this often at most.
constexpr DWORD READING_PAUSE_MS = 1;
constexpr int WINDOWS_TOLD[] = {DSP_WINDOW_APPROACH_MOTOR_DIALOG, DSP_WINDOW_SCAN_BAR};
} // namespace

void CThreadDSP::WatchZ()
{
    CLongTimeZStabilizationData* pData = GetLongTimeZStabilizationData();
    CDPRam* pDPRam = GetDPRam();
    CMicro* pMicro = GetMicro();
    if (!pData || !pDPRam || !pMicro)
        return;
    pMicro->DoDSPAction(DO_NOTHING);
    int iLastZ = INT_MIN;
    while (IsRunning(THREAD_DO_GET_Z) && pData->IsActive())
    {
        KeepAlive();
        if (pMicro->DoDSPAction(DO_READ_Z))
        {
            const int iZ = pDPRam->GetDPRamWord2();
            pDPRam->SetDPRamWord5(iZ);
            if (iZ != iLastZ)
                for (const int iWindow : WINDOWS_TOLD)
                    PostToDspWindow(iWindow, WM_Z_POSITION_UPDATE, 1, iZ);
            iLastZ = iZ;
            pData->CheckZ(iZ, [this] { KeepAlive(); });
        }
        WaitForActionChange(THREAD_DO_GET_Z, READING_PAUSE_MS);
    }
}
