#include "modes/AcquisitionBars.h"

#include <new>

#include "console/AcquisitionBarMakers.h"
#include "console/Dialog3dModes.h"
#include "console/DialogDriftCorrectionSettings.h"
#include "console/DialogEFM.h"
#include "console/DialogFastAcqMode.h"
#include "console/DialogThermoVoltage.h"
#include "modes/DialogDynamicSmall.h"

namespace
{
CZoltDialogBar* MakeDialog3dModes()
{
    return new (std::nothrow) CDialog3dModes;
}

CZoltDialogBar* MakeDialogDriftCorrectionSettings()
{
    return new (std::nothrow) CDialogDriftCorrectionSettings;
}

CZoltDialogBar* MakeDialogFastAcqMode()
{
    return new (std::nothrow) CDialogFastAcqMode;
}

CZoltDialogBar* MakeDialogThermoVoltage()
{
    return new (std::nothrow) CDialogThermoVoltage;
}

CZoltDialogBar* MakeDialogEFM()
{
    return new (std::nothrow) CDialogEFM;
}

AcquisitionBarMakers_t MakeModeBarMakers()
{
    AcquisitionBarMakers_t makers{};
    makers.pfnMakeDialogEFM = &MakeDialogEFM;
    makers.pfnMakeDialog3dModes = &MakeDialog3dModes;
    makers.pfnMakeDialogDriftCorrectionSettings = &MakeDialogDriftCorrectionSettings;
    makers.pfnMakeDialogThermoVoltage = &MakeDialogThermoVoltage;
    makers.pfnMakeDialogFastAcqMode = &MakeDialogFastAcqMode;
    makers.pfnMakeDialogDynamicSmall = &MakeDialogDynamicSmall;
    return makers;
}

const AcquisitionBarMakers_t MODE_BAR_MAKERS = MakeModeBarMakers();
} // namespace

const AcquisitionBarMakers_t* GetModeBarMakers()
{
    return &MODE_BAR_MAKERS;
}
