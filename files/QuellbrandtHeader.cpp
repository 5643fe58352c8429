#include "files/QuellbrandtHeader.h"

#include <cmath>
#include <limits>

#include "data/ImageSTM.h"
#include "foundation/CommonStreamInterface.h"
#include "foundation/ImageHeader.h"
#include "foundation/NumberTexts.h"
#include "foundation/StringHelpers.h"

namespace
{
// The acquisition's 16-bit range over its +-3 V.
constexpr double VOLTS_PER_RAW_UNIT = 3.0 / 32768.0;
} // namespace

int ReadChannelCount(CCommonStreamInterface* pStream)
{
    if (!pStream)
        return 0;
    int count = 0;
    CString line;
    while (pStream->ReadString(line))
    {
        CString rest;
        if (!StartsWith(line, "Channels=", true, &rest) &&
            !StartsWith(line, "Channels / Channels=", true, &rest))
            continue;
        const double lfCount = std::trunc(StringToDouble(rest));
        if (std::isfinite(lfCount) && lfCount >= 0.0 && lfCount <= std::numeric_limits<int>::max())
            count = static_cast<int>(lfCount);
        break;
    }
    pStream->Seek(0, 0);
    return count;
}

void FillQuellbrandtHeader(CImageSTM* pImage, double lfZGain, double lfBiasMillivolts,
                           const CMeasure& xAmplitude, double lfZFactor)
{
    if (!pImage)
        return;
    pImage->SetAcquisitionPrimaryChannel("Topography");
    pImage->SetAcquisitionChannel("Topography");
    pImage->SetVersion("1.0 (April 2000)");
    pImage->SetComments("Converted from Quellbrandt files");
    pImage->SetXOffset(CMeasure(0.0, "nm"));
    pImage->SetYOffset(CMeasure(0.0, "nm"));
    pImage->SetHeadType("STM");
    pImage->SetZGain(lfZGain);
    pImage->GetHeader()->SetMeasure(CZoltImage::SECTION_CONTROL, CZoltImage::KEY_TOPOGRAPHY_BIAS,
                                    CMeasure(lfBiasMillivolts, "mV"));
    pImage->SetXFrequency(CMeasure(0.0, "Hz"));
    pImage->SetXCalibration(CMeasure(1.0, "\xC5/V"));
    pImage->SetSignalGain(100.0);
    pImage->SetPreampGain(CMeasure(1.0, "mV/nA"));
    pImage->SetSetPoint(CMeasure(0.0, "nA"));
    pImage->SetXAmplitude(xAmplitude);
    pImage->SetYAmplitude(xAmplitude);
    const double lfRange = pImage->GetMaximum() - pImage->GetMinimum();
    pImage->SetZAmplitude(CMeasure(lfRange * lfZGain * lfZFactor, "nm"));
    pImage->UpdateDACRange();
    // A flat image spans no raw units to divide by.
    if (lfRange > 0.0 && std::isfinite(lfRange))
        pImage->SetZCalibration(
            CMeasure(pImage->GetZAmplitude().GetValue("\xC5") / lfRange / VOLTS_PER_RAW_UNIT, "\xC5/V"));
    else
        pImage->SetZCalibration(CMeasure(1.0, "nm/V"));
}
