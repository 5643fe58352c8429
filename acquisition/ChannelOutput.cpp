#include "acquisition/ChannelOutput.h"

#include <cmath>

#include "acquisition/2ndFeedback.h"
#include "acquisition/3dModes.h"
#include "acquisition/ChannelPrimary.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/MFMSettings.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/PiezoresponseSettings.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "acquisition/ThermoVoltageSettings.h"
#include "acquisition/Topo.h"
#include "foundation/Units.h"

namespace
{
enum eLengthAxis
{
    AXIS_X,
    AXIS_Y,
    AXIS_Z
};
enum eLengthGain
{
    GAIN_XY,
    GAIN_Z,
    GAIN_FULL
};
// The outputs whose lengths the scanner's calibration gives, by primary name.
struct LengthOutput_t
{
    const char* pszPrimary;
    eLengthAxis eAxis;
    eLengthGain eGain;
};
constexpr LengthOutput_t LENGTH_OUTPUTS[] = {
    {"Channel 1", AXIS_X, GAIN_XY},   {"Channel 2", AXIS_Y, GAIN_XY},   {"Channel 3", AXIS_Z, GAIN_Z},
    {"Channel 6", AXIS_X, GAIN_FULL}, {"Channel 5", AXIS_Y, GAIN_FULL}, {"Channel 7", AXIS_Z, GAIN_FULL}};
// The high-voltage gain of an offset output.
constexpr double FULL_GAIN = 15.0;
// Outputs 4 and 9 carry the Molecular Imaging interface's signals.
constexpr int MI_OUTPUTS[] = {3, 8};
// The bias output, 0-based.
constexpr int PFM_OUTPUT = 3;

double Calibration(const CPiezoSettings& piezo, eLengthAxis eAxis)
{
    switch (eAxis)
    {
    case AXIS_X:
        return piezo.GetXCalibration(PIEZO_SIZE_PRESENT_SCAN);
    case AXIS_Y:
        return piezo.GetYCalibration(PIEZO_SIZE_PRESENT_SCAN);
    case AXIS_Z:
        break;
    }
    return piezo.GetZCalibration();
}

double Gain(eLengthGain eGain)
{
    const CTopo* pTopo = GetTopo();
    switch (eGain)
    {
    case GAIN_XY:
        return pTopo ? pTopo->GetXYGain() : 1.0;
    case GAIN_Z:
        return pTopo ? pTopo->GetZGain(false) : 1.0;
    case GAIN_FULL:
        break;
    }
    return FULL_GAIN;
}
} // namespace

double CChannelOutput::GetFactor(int iUnit, bool /*bAfterGain*/) const
{
    const double lfConversion = ConvertUnitFactor("nm", GetUnitName(iUnit));
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    if (lfConversion != -1.0 && pPiezo)
    {
        const CString strPrimary = GetPrimaryChannelName();
        for (const LengthOutput_t& output : LENGTH_OUTPUTS)
            if (strPrimary == output.pszPrimary)
                return std::fabs(Calibration(*pPiezo, output.eAxis)) * lfConversion * Gain(output.eGain);
    }
    return GetStoredFactor(iUnit);
}

int CChannelOutput::GetUsage() const
{
    const int i = GetPrimaryNumber() - 1;
    bool bMolecularImaging = false;
    bool bMFM = false;
    ReadActiveHead(
        [&bMolecularImaging, &bMFM](const CHeadSettings& head)
        {
            bMolecularImaging = head.IsMolecularImagingApproach();
            bMFM = head.IsMFM();
        });
    if (bMolecularImaging)
        for (const int iOutput : MI_OUTPUTS)
            if (i == iOutput)
                return OUTPUT_USAGE_ELECTROCHEMISTRY;
    if (const C3dModes* p3dModes = Get3dModes(); p3dModes && p3dModes->IsActive())
    {
        if (i == p3dModes->m_iFastChannelCode)
            return OUTPUT_USAGE_3D_MODES_FIRST;
        if (i == p3dModes->m_iSlowChannelCode)
            return OUTPUT_USAGE_3D_MODES_SECOND;
    }
    for (int iLoop = 0; iLoop < DADOC_2ND_FEEDBACKS; ++iLoop)
        if (const C2ndFeedback* pLoop = Get2ndFeedback(iLoop);
            pLoop && pLoop->IsOn() && pLoop->GetOutputChannel() == this)
            return OUTPUT_USAGE_2ND_FEEDBACK + iLoop;
    if (const CDADoc* pDoc = GetDADoc())
        if (const CSpectroscopyImagingSettings* pImaging = pDoc->GetSpectroscopyImagingSettings();
            pImaging && pImaging->m_bActive && pImaging->GetOutputChannel() == this)
            return OUTPUT_USAGE_SPECTROSCOPY_IMAGING;
    // An MFM head's coil hangs on the output its settings name by number.
    if (const CMFMSettings* pMFM = GetMFMSettings();
        pMFM && bMFM && pMFM->m_iChannelPrimaryIndex == GetPrimaryNumber())
        return OUTPUT_USAGE_MFM_HEAD;
    if (const CPiezoSettings* pPiezo = GetActivePiezoSettings();
        pPiezo && pPiezo->GetAuxZScannerMode() != AUX_Z_SCANNER_MAIN &&
        i == pPiezo->m_iAuxZScannerChannelIndex)
        return OUTPUT_USAGE_AUXILIARY_Z;
    // While thermovoltage runs, the board steps both of its outputs at every point, whether or not
    // their steps are ticked.
    if (const CThermoVoltageSettings* pThermo = GetThermoVoltageSettings(); pThermo && pThermo->IsActive())
        for (int iOutput = 0; iOutput < CThermoVoltageSettings::OUTPUTS; ++iOutput)
            if (pThermo->GetOutputChannel(iOutput) == this)
                return OUTPUT_USAGE_THERMOVOLTAGE;
    // Piezoresponse excites the sample through the bias.
    if (const CPiezoresponseSettings* pPFM = GetPiezoresponseSettings();
        pPFM && pPFM->IsActive() && i == PFM_OUTPUT)
        return OUTPUT_USAGE_PFM;
    return OUTPUT_USAGE_NONE;
}
