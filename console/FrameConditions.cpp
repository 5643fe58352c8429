#include "console/FrameConditions.h"

#include <algorithm>
#include <iterator>

#include "acquisition/ApproachMotor.h"
#include "acquisition/CurveAccessors.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/FZDAData.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/IVVariableGainSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/PiezoresponseSettings.h"
#include "acquisition/ThreadDSP.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "devices/CommonLockIn.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "devices/EnvironmentData.h"
#include "devices/SerialDeviceManager.h"
#include "devices/ZoltSolutionsTM.h"
#include "dsp/C6678.h"
#include "dsp/DspAccessors.h"
#include "modes/DialogApproachBeetle.h"
#include "shell/CommonApp.h"
#include "shell/SystemCondition.h"

namespace
{
struct FrameCondition_t
{
    int nID;
    const char* pszDescription;
    bool (*pfnHolds)();
};

// The instance registry's answer while some instance holds a live acquisition.
constexpr int ACQUISITION_OWNER_LIVE = 1;

const CC6678* NetworkedBoard()
{
    const CDsp* pDsp = GetDsp();
    return pDsp && pDsp->IsC6678() ? dynamic_cast<const CC6678*>(pDsp) : nullptr;
}

bool DspChoiceIs(const char* pszChoice)
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame && pFrame->GetSelectedDSP() == pszChoice;
}

bool ElectronicsChoiceIs(const char* pszChoice)
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame && pFrame->GetSelectedElectronics() == pszChoice;
}

const CDialogApproachBeetle* InertialPanel()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame ? dynamic_cast<const CDialogApproachBeetle*>(pFrame->GetApproachPanel()) : nullptr;
}

bool LockInPresent(int iIndex)
{
    const CElectronics* pUnit = GetElectronics();
    return GetLockIn(0) && pUnit && pUnit->IsLockInPresent(iIndex);
}

bool LockInInitialized()
{
    const CCommonLockIn* pLockIn = GetLockIn(0);
    return pLockIn && pLockIn->IsActive();
}

bool PfmActive()
{
    const CPiezoresponseSettings* pSettings = GetPiezoresponseSettings();
    return pSettings && pSettings->IsActive();
}

constexpr FrameCondition_t FRAME_CONDITIONS[] = {
    {2, "2nd Head must be used.", [] { return false; }},
    {4, "Acquisition cannot be running in any Zolt instance.",
     []
     {
         const CCommonApp* pApp = GetCommonApp();
         return !pApp || pApp->GetAcquisitionOwnerState() != ACQUISITION_OWNER_LIVE;
     }},
    {5, "Acquisition cannot be running.", [] { return GetDADoc() == nullptr; }},
    {6, "Acquisition must be started.", [] { return GetDADoc() != nullptr; }},
    {8, "Molecular Imaging Interface approach must be used.",
     []
     {
         const CHeadSettings* pHead = GetHeadSettings();
         return pHead && pHead->IsMolecularImagingApproach();
     }},
    {10, "Approach cannot be running.",
     []
     {
         const CDialogApproachBeetle* pPanel = InertialPanel();
         return pPanel && (pPanel->IsFastResponseMode() || !pPanel->IsMoving());
     }},
    {12, "Ampliq must be active.",
     []
     {
         const CMainDAFrame* pFrame = GetMainDAFrame();
         return pFrame && pFrame->GetAmpliq() != nullptr;
     }},
    {18, "LockIn demodulator index must not be fixed",
     []
     {
         const CC6678* pBoard = NetworkedBoard();
         return pBoard && pBoard->HasFreeDemodulatorIndex();
     }},
    {19, "Harvinex Low - Pass Filters must be enabled",
     []
     {
         const CC6678* pBoard = NetworkedBoard();
         return pBoard && pBoard->HasLowPassFilters();
     }},
    {20, "CAL9500 Temperature Controller must be used.", [] { return GetCAL9500() != nullptr; }},
    {22, "An approach that supports XY movement must be used.",
     []
     {
         const CHeadSettings* pHead = GetHeadSettings();
         return pHead && pHead->HasCoarseXYMotion();
     }},
    {35, "Curve Acquisition cannot be running.",
     []
     {
         for (int iKind = 0; iKind < 5; ++iKind)
             if (CMainDAFrame::IsCurveKindRunning(iKind))
                 return false;
         return true;
     }},
    {43, "Coarse XY Motion dialog cannot be opened.",
     []
     {
         const CMainDAFrame* pFrame = GetMainDAFrame();
         return !pFrame || !pFrame->GetCoarseXYMotionPanel();
     }},
    {44, "Photodiode dialog cannot be opened.",
     []
     {
         const CMainDAFrame* pFrame = GetMainDAFrame();
         return !pFrame || !pFrame->m_pDialogPhotodiode;
     }},
    {110, "DSP Gain Correction must be allowed.",
     []
     {
         const CDsp* pDsp = GetDsp();
         const CC6678* pBoard = NetworkedBoard();
         return pDsp && (!pBoard || pBoard->IsGainCorrectionAllowed());
     }},
    {111, "A C6678 DSP board must be used.", [] { return NetworkedBoard() != nullptr; }},
    {113, "Automatic DSP selection must be selected.", [] { return DspChoiceIs("Auto"); }},
    {114, "C6678 DSP must be selected.", [] { return DspChoiceIs("C6678"); }},
    {115, "M6701 DSP must be selected.", [] { return DspChoiceIs("M6701"); }},
    {116, "M6713 DSP must be selected.", [] { return DspChoiceIs("M6713"); }},
    {117, "DSP Simulation must be selected.", [] { return DspChoiceIs("Simulation"); }},
    {118, "C6678 DSP must be supported.", [] { return true; }},
    {119, "M6701 DSP must be supported.", [] { return true; }},
    {120, "M6713 DSP must be supported.", [] { return false; }},
    {121, "Tessarel Control Unit must be active.",
     []
     {
         const CMainDAFrame* pFrame = GetMainDAFrame();
         return pFrame && pFrame->GetTessarel() != nullptr;
     }},
    {123, "Dynamic must be initialized.", LockInInitialized},
    {124, "Dynamic must be initialized or PFM must be active.",
     [] { return LockInInitialized() || PfmActive(); }},
    {125, "Dynamic board must be present.", [] { return LockInPresent(0); }},
    {126, "2nd Dynamic board must be present.", [] { return LockInPresent(1); }},
    {131, "Electrochemistry mode must be used.",
     []
     {
         const CHeadSettings* pHead = GetHeadSettings();
         return pHead && pHead->m_bElectrochemistryMode;
     }},
    {132, "High Voltage Control Unit must be ON before start the Zolt Software.",
     []
     {
         const CCommonApp* pApp = GetCommonApp();
         return (pApp && pApp->GetElectronicsDetected() != 0) || ElectronicsChoiceIs("Simulation");
     }},
    {133, "High Voltage Control Unit must be active.", [] { return GetElectronics() != nullptr; }},
    {134, "Automatic control unit selection must be selected.", [] { return ElectronicsChoiceIs("Auto"); }},
    {135, "Ampliq must be selected.", [] { return ElectronicsChoiceIs("Ampliq"); }},
    {136, "Tessarel Control Unit must be selected.", [] { return ElectronicsChoiceIs("Tessarel"); }},
    {137, "Control unit simulation must be selected.", [] { return ElectronicsChoiceIs("Simulation"); }},
    {138, "Ampliq must be supported.", [] { return true; }},
    {139, "Environment measuring hardware must be used.", [] { return GetEnvironmentData() != nullptr; }},
    {142, "Fast STM Head must be used.",
     []
     {
         const CHeadSettings* pHead = GetHeadSettings();
         return pHead && pHead->m_bFastSTM;
     }},
    {143, "Approach Fast Response Mode cannot be active.",
     []
     {
         const CDialogApproachBeetle* pPanel = InertialPanel();
         return pPanel && !pPanel->IsFastResponseMode();
     }},
    {148, "Find Set Point process cannot be running.",
     []
     {
         const CThreadDSP* pThread = GetThreadDSP();
         return pThread && pThread->GetAction() != THREAD_DO_FIND_SETPOINT_DCMOTOR;
     }},
    {158, "Ampliq communication must be internal.",
     []
     {
         const CMainDAFrame* pFrame = GetMainDAFrame();
         return pFrame && pFrame->IsAmpliqCommInternal();
     }},
    {159, "Ampliq communication must be USB.",
     []
     {
         const CMainDAFrame* pFrame = GetMainDAFrame();
         return pFrame && !pFrame->IsAmpliqCommInternal();
     }},
    {160, "Ampliq button must be connected",
     []
     {
         const CMainDAFrame* pFrame = GetMainDAFrame();
         return pFrame && pFrame->IsAmpliqSecureButtonConnected();
     }},
    {161, "Image saving cannot be active.",
     []
     {
         const CMicro* pMicro = GetMicro();
         return pMicro && !pMicro->m_bSaveImageToDisk;
     }},
    {162, "Internal tests must be passed.", [] { return false; }},
    {164, "Variable Gain IV must be used.",
     [] { return GetMainDAFrame() && CIVVariableGainSettings::HasVariableGainIVConverter(); }},
    {166, "A compatible Joystick must be used.",
     []
     {
         const CMainDAFrame* pFrame = GetMainDAFrame();
         return pFrame && pFrame->m_pJoystick;
     }},
    {177, "Minichiller must be used.", [] { return GetMinichiller() != nullptr; }},
    {178, "Motor Approach cannot be running.",
     []
     {
         const CApproachMotor* pMotor = GetMotor();
         return pMotor && !pMotor->IsMotorActionRunning();
     }},
    // The etching runs inside its own panel, which the frame's list of that command follows.
    {188, "Optical Fiber Etching cannot be running.", [] { return true; }},
    {195, "PFM cannot be active.", [] { return !PfmActive(); }},
    {199, "Piezo XY Scan polarity must be Positive (\"+\")",
     []
     {
         const CPiezoSettings* pPiezo = GetActivePiezoSettings();
         return pPiezo && pPiezo->GetXYPolaritySign() == "+";
     }},
    {211, "Harvinex Firmware Protection must be active.",
     []
     {
         const CMainDAFrame* pFrame = GetMainDAFrame();
         return pFrame && pFrame->m_bHarvinexFirmwareProtection;
     }},
    {217, "A valid Approach Type must be selected.",
     []
     {
         const CHeadSettings* pHead = GetHeadSettings();
         return pHead && pHead->m_strApproach != "None";
     }},
    {218, "Zolt solutions temperature monitor must be used.", [] { return GetZoltSolutionsTM() != nullptr; }},
};

// The curve kinds in the order of their acquisition-points conditions.
constexpr int POINTS_CONDITION_KINDS[] = {CURVE_KIND_FZ, CURVE_KIND_GC, CURVE_KIND_IV, CURVE_KIND_IZ,
                                          CURVE_KIND_ZV};
constexpr int FIRST_AT_POINTS_CONDITION = 25;
constexpr int FIRST_AT_TIP_CONDITION = 30;
} // namespace

int CurveAtPointsCondition(int iKind, bool bAtPoints)
{
    const auto* pEnd = std::end(POINTS_CONDITION_KINDS);
    const auto* pKind = std::find(std::begin(POINTS_CONDITION_KINDS), pEnd, iKind);
    if (pKind == pEnd)
        return -1;
    return static_cast<int>(pKind - std::begin(POINTS_CONDITION_KINDS)) +
           (bAtPoints ? FIRST_AT_POINTS_CONDITION : FIRST_AT_TIP_CONDITION);
}

void RegisterFrameConditions()
{
    for (const FrameCondition_t& condition : FRAME_CONDITIONS)
        CSystemCondition::Register(
            condition.nID, [condition] { return condition.pfnHolds() ? TRUE : FALSE; },
            condition.pszDescription);
    // The place of a kind's curves, as its "Extra Settings" page chose it in the advanced settings.
    for (const int iKind : POINTS_CONDITION_KINDS)
        for (const bool bAtPoints : {true, false})
            CSystemCondition::Register(
                CurveAtPointsCondition(iKind, bAtPoints),
                [iKind, bAtPoints]
                {
                    const CFZDAData* pData = GetCurveDAData(iKind);
                    const CCurveAcqSettings* pSettings = pData ? pData->m_pSettings : nullptr;
                    return pSettings && pSettings->IsAcquisitionPointDefault() != bAtPoints ? TRUE : FALSE;
                },
                bAtPoints ? "Curve acquisition in Acquisition Points must be active."
                          : "Curve acquisition in Acquisition Points cannot be active.");
}
