#include "acquisition/FastSTMSettings.h"

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Pio.h"

void CFastSTMSettings::SetFastScan(bool bOn)
{
    m_bFastScan = bOn;
    if (CPio* pPio = GetPio())
        pPio->SetDigitalSignal(DIGITAL_OUTPUT_FAST_SCAN, bOn, true, true, true);
}

void CFastSTMSettings::SwitchOffFastScanSignal(bool bRestartThread)
{
    m_bFastScan = false;
    if (CPio* pPio = GetPio())
        pPio->SetDigitalSignal(DIGITAL_OUTPUT_FAST_SCAN, false, true, true, bRestartThread);
}
