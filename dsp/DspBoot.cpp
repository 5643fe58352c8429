#include "dsp/ApproachTypeCodes.h"
#include "dsp/Dsp.h"
#include "dsp/DspHost.h"

namespace
{
// The Molecular Imaging interfaces, whose heads add a word of their own.
constexpr int APPROACH_MOLECULAR_IMAGING = 13;
constexpr int APPROACH_MOLECULAR_IMAGING_STEPS = 29;
} // namespace

void CDsp::SendHeadConfiguration()
{
    const DspHeadConfiguration_t head = GetDspHost().GetHeadConfiguration();
    WriteMailbox(head.bMainZPositive ? 1 : -1);
    WriteMailbox(head.bAuxiliaryZPositive ? 1 : -1);
    WriteMailbox(head.bForceHead ? 1 : 0);
    const int iApproach = GetApproachTypeCode(head.strApproach);
    WriteMailbox(iApproach);
    // The head settings keep no flag of the Molecular Imaging interface: it is sent off.
    if (iApproach == APPROACH_MOLECULAR_IMAGING || iApproach == APPROACH_MOLECULAR_IMAGING_STEPS)
        WriteMailbox(0);
    SetCapabilities(static_cast<DWORD>(ReadMailbox()));
}
