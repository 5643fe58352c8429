#include "modes/AcquisitionBars.h"

#include <new>

#include "console/AcquisitionBarMakers.h"
#include "console/DialogEFM.h"
#include "modes/DialogDynamicSmall.h"

namespace
{
CZoltDialogBar* MakeDialogEFM()
{
    return new (std::nothrow) CDialogEFM;
}

AcquisitionBarMakers_t MakeModeBarMakers()
{
    AcquisitionBarMakers_t makers{};
    makers.pfnMakeDialogEFM = &MakeDialogEFM;
    makers.pfnMakeDialogDynamicSmall = &MakeDialogDynamicSmall;
    return makers;
}

const AcquisitionBarMakers_t MODE_BAR_MAKERS = MakeModeBarMakers();
} // namespace

const AcquisitionBarMakers_t* GetModeBarMakers()
{
    return &MODE_BAR_MAKERS;
}
