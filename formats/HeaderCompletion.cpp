#include "formats/HeaderCompletion.h"

#include "data/ImageSTM.h"
#include "foundation/Units.h"

namespace
{
constexpr double VOLTS_PER_STEP = 0.000091552734375;
}

void CompleteZCalibration(CImageSTM* pImage)
{
    if (!pImage)
        return;
    const CMeasure zAmplitude = pImage->GetZAmplitude();
    const double lfRange = pImage->GetMaximum() - pImage->GetMinimum();
    if (ConvertUnitFactor(zAmplitude.GetUnit(), "nm") != -1.0 && lfRange != 0.0)
        pImage->SetZCalibration(CMeasure(zAmplitude.GetValue("\xC5") / (lfRange * VOLTS_PER_STEP), "\xC5/V"));
    else
        pImage->SetZCalibration(CMeasure(1.0, "nm/V"));
}
