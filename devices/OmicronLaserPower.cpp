#include "devices/OmicronLaserPower.h"

#include "devices/AcquisitionAccessors.h"
#include "devices/DeviceAccessors.h"
#include "dsp/HardwareChoices.h"

namespace
{
constexpr const char* APPROACH_OMICRON_NC_AFM = "Omicron NC-AFM";
} // namespace

bool HasOmicronLaserPowerControl()
{
    // The frame's hardware choices stand while the acquisition frame lives.
    ActiveHead_t head;
    return GetHardwareChoices() && GetActiveHead(&head) && head.strApproach == APPROACH_OMICRON_NC_AFM &&
           GetLockIn(0) && head.bLaserPowerControl;
}
