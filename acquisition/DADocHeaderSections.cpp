#include "acquisition/DADoc.h"
#include "acquisition/FeedbackXY.h"
#include "acquisition/FeedbackZScanner.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ScanOptions.h"
#include "foundation/ImageHeader.h"

namespace
{
constexpr const char* SECTION_CLOSED_LOOP_XY = "Closed loop scanner (XY)";
constexpr const char* SECTION_CLOSED_LOOP_Z = "Closed loop scanner (Z)";
constexpr const char* SECTION_PIEZO_SETTINGS = "Piezo Settings";
constexpr const char* SECTION_GENERAL_INFO = "General Info";
} // namespace

void CDADoc::FillScannerHeaderSections(CImageHeader& header)
{
    FillClosedLoopHeader(header);
    FillPiezoSettingsHeader(header);
    if (const CScanOptions* pScanOptions = GetScanOptions())
    {
        header.SetString(SECTION_GENERAL_INFO, "X scanning mode", pScanOptions->GetXScanModeText());
        header.SetString(SECTION_GENERAL_INFO, "Y scanning mode", pScanOptions->GetYScanModeText());
    }
}

// A feedback that is off leaves no trace, not even "Active" "No".
void CDADoc::FillClosedLoopHeader(CImageHeader& header)
{
    if (const CFeedbackXY* pXY = m_pFeedbackXY.get(); pXY && pXY->IsOn())
    {
        header.SetBool(SECTION_CLOSED_LOOP_XY, "Active", true);
        header.SetNumber(SECTION_CLOSED_LOOP_XY, "Power", pXY->m_lfP);
        header.SetNumber(SECTION_CLOSED_LOOP_XY, "Xg", pXY->m_lfXg);
        header.SetNumber(SECTION_CLOSED_LOOP_XY, "Yg", pXY->m_lfYg);
        header.SetInt(SECTION_CLOSED_LOOP_XY, "Xo", pXY->m_iXo);
        header.SetInt(SECTION_CLOSED_LOOP_XY, "Yo", pXY->m_iYo);
    }
    if (const CFeedbackZScanner* pZ = m_pFeedbackZScanner.get(); pZ && pZ->IsOn())
    {
        header.SetBool(SECTION_CLOSED_LOOP_Z, "Active", true);
        header.SetNumber(SECTION_CLOSED_LOOP_Z, "Power", pZ->m_lfP);
        header.SetNumber(SECTION_CLOSED_LOOP_Z, "Zg", pZ->m_lfGain);
        header.SetInt(SECTION_CLOSED_LOOP_Z, "Zo", pZ->m_iOffset);
    }
}

// The header's own names for the scanner set's fields, not the keys it is stored under.
void CDADoc::FillPiezoSettingsHeader(CImageHeader& header)
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    if (!pPiezo)
        return;
    const char* pszSection = SECTION_PIEZO_SETTINGS;
    header.SetString(pszSection, "Z Scanner mode", pPiezo->GetAuxZScannerModeText());
    header.SetString(pszSection, "Name", pPiezo->GetName());
    header.SetNumber(pszSection, "Custom Scan Min. Voltage", pPiezo->m_lfXYMinVoltage);
    header.SetNumber(pszSection, "Custom Scan Max. Voltage", pPiezo->m_lfXYMaxVoltage);
    header.SetNumber(pszSection, "Custom Z Min. Voltage", pPiezo->m_lfZMinVoltage);
    header.SetNumber(pszSection, "Custom Z Max. Voltage", pPiezo->m_lfZMaxVoltage);
    header.SetString(pszSection, "Scan polarity", pPiezo->GetScanPolarity());
    header.SetInt(pszSection, "Fast/Slow scan ratio", pPiezo->m_iFastSlowRatio);
    header.SetNumber(pszSection, "XY Offset Speed", pPiezo->m_lfXYOffsetSpeed);
    header.SetNumber(pszSection, "Z Offset Speed", pPiezo->m_lfZOffsetSpeed);
    header.SetNumber(pszSection, "Angle", pPiezo->GetAngle());
    header.SetNumber(pszSection, "Resonance Frequency", pPiezo->m_lfResonanceFrequency);
    header.SetNumber(pszSection, "Deadening Factor", pPiezo->m_lfDeadeningFactor);
    header.SetBool(pszSection, "Enable Resonance Correction", pPiezo->m_bResonanceCorrection);
    header.SetNumber(pszSection, "Auxiliar Z Scanner Cut Off", pPiezo->m_lfAuxZScannerCutOff);
    header.SetNumber(pszSection, "Auxiliar Z Scanner Calibration", pPiezo->GetAuxZScannerCalibration(false));
    header.SetNumber(pszSection, "Auxiliar Z Scanner Min Voltage", pPiezo->m_lfAuxZScannerMinVoltage);
    header.SetNumber(pszSection, "Auxiliar Z Scanner Max Voltage", pPiezo->m_lfAuxZScannerMaxVoltage);
    header.SetNumber(pszSection, "Auxiliar Z Scanner Analog Gain", pPiezo->m_lfAuxZScannerAnalogGain);
    CString strChannel;
    strChannel.Format("CH %d", pPiezo->m_iAuxZScannerChannelIndex + 1);
    header.SetString(pszSection, "Auxiliar Z Scanner Output Channel", strChannel);
}
