#include "acquisition/ScanningOffsets.h"
#include "dsp/HardwareChoices.h"

#include <cmath>

#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/Micro.h"
#include "acquisition/PanelNotices.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ScanBarInterface.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/Topo.h"
#include "controls/WizardMessageBoxes.h"
#include "devices/Electronics.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/IniFile.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/MessageBox.h"

namespace
{
constexpr char SECTION[] = "Topo";
constexpr double HIGH_VOLTAGE_LIMIT = 150.0;
constexpr double LOW_VOLTAGE_LIMIT = 140.0;
constexpr UINT MB_WARNING = 48;

// To the scan control bar and the drift-correction panel; posted, since the DSP thread's drift
// correction moves the offsets too.
void Notify(UINT message)
{
    PostToDspWindow(DSP_WINDOW_SCAN_BAR, message, 0, 0);
    PostToPanel(PANEL_WINDOW_DRIFT_CORRECTION, message, 0, 0);
}

// Offsets in volts for the present scan size; false without a scanner.
bool OffsetVolts(double lfX, double lfY, double* plfX, double* plfY)
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    if (!pPiezo)
        return false;
    *plfX = lfX / std::fabs(pPiezo->GetXCalibration(PIEZO_SIZE_PRESENT_SCAN));
    *plfY = lfY / std::fabs(pPiezo->GetYCalibration(PIEZO_SIZE_PRESENT_SCAN));
    return true;
}

// The range check of the scan control bar for one offset (its typed size, gain and angle), or of
// the scan parameters with the present scan without the bar.
bool IsOffsetAllowed(const char* pszName, double lfValue)
{
    if (CScanBarInterface* pBar = GetScanBarInterface(); pBar && IsGuiThread())
        return pBar->CheckRange(pszName, lfValue);
    const CTopo* pTopo = GetTopo();
    if (!pTopo)
        return true;
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    const double lfAngle = (pTopo->m_lfAngle + (pPiezo ? pPiezo->GetAngle() : 0.0)) * 0.017453293005625408;
    return CTopo::IsChangeAllowed(pszName, lfValue, pTopo->GetSize(), pTopo->GetXYGain(), GetXOffset(),
                                  GetYOffset(), lfAngle);
}
} // namespace

CScanningOffsets::CScanningOffsets()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    m_lfXOffset = pIni->GetNumber(SECTION, "X Offset");
    m_lfYOffset = pIni->GetNumber(SECTION, "Y Offset");
    bool bHighVoltage = false;
    ReadActiveHead([&bHighVoltage](const CHeadSettings& head)
                   { bHighVoltage = head.m_bLowVoltageControlUnit; });
    const double lfLimit = bHighVoltage ? HIGH_VOLTAGE_LIMIT : LOW_VOLTAGE_LIMIT;
    double lfX = 0.0;
    double lfY = 0.0;
    if (OffsetVolts(m_lfXOffset, m_lfYOffset, &lfX, &lfY) &&
        (!(std::fabs(lfX) <= lfLimit) || !(std::fabs(lfY) <= lfLimit)))
        SetXYOffsetValues(0.0, 0.0);
}

CScanningOffsets::~CScanningOffsets()
{
    if (CIniFile* pIni = GetIniFile())
    {
        pIni->SetNumber(SECTION, "X Offset", m_lfXOffset);
        pIni->SetNumber(SECTION, "Y Offset", m_lfYOffset);
        pIni->SetNumber(SECTION, "Z Offset", m_lfZOffset);
    }
}

void CScanningOffsets::SetXOffset(double lfX, bool bNotify)
{
    m_lfXOffset = lfX;
    if (bNotify)
        Notify(WM_X_OFFSET_CHANGED);
}

void CScanningOffsets::SetYOffset(double lfY, bool bNotify)
{
    m_lfYOffset = lfY;
    if (bNotify)
        Notify(WM_Y_OFFSET_CHANGED);
}

void CScanningOffsets::SetZOffsetValue(double lfZ, bool bNotify)
{
    m_lfZOffset = lfZ;
    if (bNotify)
        Notify(WM_Z_OFFSET_CHANGED);
}

void CScanningOffsets::SetXYOffsetValues(double lfX, double lfY, bool bNotify)
{
    m_lfXOffset = lfX;
    m_lfYOffset = lfY;
    if (bNotify)
        Notify(WM_XY_OFFSETS_CHANGED);
}

void CScanningOffsets::WarnRefused(const char* pszText)
{
    // The drift correction moves the offsets from the DSP thread, which must not wait for the user.
    if (HasGuiApplication() && !IsGuiThread())
        PostMessageBoxToAcquisitionFrame(pszText, MB_WARNING);
    else if (IsWizardAcquisition())
        ShowWizardMessageBox(pszText, "Acquisition Wizard - Warning", MB_OK, MB_ICONWARNING, 0, 0, nullptr);
    else
        ShowMessageBoxCaption(pszText, MB_WARNING, "Warning");
}

bool CScanningOffsets::ChangeXYOffset(double lfX, double lfY, bool bForce, int iMoveMode)
{
    if (!bForce && lfX == m_lfXOffset && lfY == m_lfYOffset)
        return false;
    const double lfOldX = m_lfXOffset;
    const double lfOldY = m_lfYOffset;
    if (!IsOffsetAllowed("X Offset", lfX))
    {
        WarnRefused("X Offset not allowed");
        lfX = lfOldX;
    }
    if (!IsOffsetAllowed("Y Offset", lfY))
    {
        WarnRefused("Y Offset not allowed");
        lfY = lfOldY;
    }
    // The images follow the move, to the size typed in the bar.
    const CTopo* pTopo = GetTopo();
    const CScanBarInterface* pBar = GetScanBarInterface();
    if (CDADoc* pDoc = GetDADoc(); pDoc && pTopo && pBar)
        pDoc->SetPaddedImageAfterChange(lfOldX, lfOldY, lfX, lfY, pTopo->GetSize(), pBar->GetTypedSize(),
                                        pTopo->m_lfAngle, pTopo->m_lfAngle, iMoveMode);
    MoveScanCentre(lfX, lfY, bForce);
    return true;
}

void CScanningOffsets::MoveScanCentre(double lfX, double lfY, bool bForce)
{
    // The microscope object ramps the board there and stores the scan offsets; after a ramp that
    // failed they hold where the board was last seen.
    CMicro* pMicro = GetMicro();
    const int iResult = pMicro ? pMicro->ChangeOffset(lfX, lfY, true, IsGuiThread(), false, bForce)
                               : CMicro::OFFSET_UNCHANGED;
    if (iResult == CMicro::OFFSET_RAMP_FAILED ||
        (iResult == CMicro::OFFSET_CHANGED && GetScanningOffsets() == this))
        return;
    SetXOffset(lfX, true);
    SetYOffset(lfY, true);
}

void CScanningOffsets::ChangeZOffset(double lfZ, bool bApplyToBoard)
{
    if (lfZ == m_lfZOffset)
        return;
    if (CElectronics* pUnit = GetElectronics())
        pUnit->SetZOffset(lfZ, bApplyToBoard, true, false, true);
    else
        SetZOffsetValue(lfZ, true);
}

void CScanningOffsets::MoveXYOffset(double lfX, double lfY, bool bOnlyWhenOutOfRange)
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    double lfVoltsX = 0.0;
    double lfVoltsY = 0.0;
    if (bOnlyWhenOutOfRange && pPiezo && OffsetVolts(m_lfXOffset, m_lfYOffset, &lfVoltsX, &lfVoltsY))
    {
        const auto inside = [pPiezo](double v)
        { return v >= pPiezo->m_lfXYMinVoltage && v <= pPiezo->m_lfXYMaxVoltage; };
        if (inside(lfVoltsX) && inside(lfVoltsY))
            return;
    }
    MoveScanCentre(lfX, lfY, false);
}
