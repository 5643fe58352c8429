#include "acquisition/DriftCorrectionSettings.h"

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanningOffsets.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"

void CDriftCorrectionSettings::MoveScanOffsets(bool bUseGiven, double lfX, double lfY)
{
    if (m_bDiscrete)
        return;
    CDPRam* pDPRam = GetDPRam();
    const int iAction = pDPRam ? pDPRam->GetDPRamAction() : DO_NOTHING;
    CMicro* pMicro = GetMicro();
    const BOOL bStopped = pMicro && pMicro->StopThread(TRUE, TRUE, TRUE);
    CScanningOffsets* pOffsets = GetScanningOffsets();
    if (pOffsets && bUseGiven)
        pOffsets->SetXYOffsetValues(lfX, lfY);
    if (bStopped)
        pMicro->RestartThread();
    if (pDPRam)
        pDPRam->SetAction(iAction);
}
