#pragma once

#include <memory>

#include "devices/DeviceAccessors.h"
#include "dsp/DspAccessors.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/String.h"

class C2ndFeedback;
class C3dModes;
class CAcquisitionFace;
class CAcquisitionSettings;
class CApproachMotor;
class CAtomTrackingData;
class CChannelsManagerInput;
class CChannelsManagerOutput;
class CDADoc;
class CDriftCorrectionSettings;
class CGainsManager;
class CEFMData;
class CElectrochemistryData;
class CFeedback;
class CGraphReader;
class CHeadSettings;
class CIVSettings;
class CIVVariableGainSettings;
class CManipulationSettings;
class CMicro;
class CNonLinearData;
class CPiezoSettings;
class CPio;
class CPlaneScan;
class CRearBNCData;
class COmicronGains;
class CRemoteControlSettings;
class CRemoteControlThreadCommands;
class CRemoteInstructionPrototypeList;
class CRemoteNotificationManager;
class CRetraceSettings;
class CFastAcqModeSettings;
class CScanningOffsets;
class CScanOptions;
class CTessarelDigitalSignals;
class CInterferometerSettings;
class CThreadDSP;
class CTopo;
class CViewerChannelSettings;

// Accessors of the objects that the acquisition frame and its document own. Each gives null while
// its object does not exist, never transfers ownership, and may be asked from any thread. The
// owners register their objects when they create them and clear them (null) before deleting them.

// Clears a registration that is still the object's: another object may have taken it since.
template <typename T> void ClearRegistration(const T* pObject, T* (*pfnGet)(), void (*pfnSet)(T*))
{
    if (pObject && pfnGet() == pObject)
        pfnSet(nullptr);
}

// The registration cleared, then the owner's object deleted and its pointer null.
template <typename T> void UnregisterAndDelete(T*& pObject, T* (*pfnGet)(), void (*pfnSet)(T*))
{
    ClearRegistration(pObject, pfnGet, pfnSet);
    delete pObject;
    pObject = nullptr;
}

template <typename T>
void UnregisterAndDelete(std::unique_ptr<T>& pObject, T* (*pfnGet)(), void (*pfnSet)(T*))
{
    ClearRegistration(pObject.get(), pfnGet, pfnSet);
    pObject.reset();
}

// The acquisition frame's window, for posting to it from any thread; null while it does not exist.
HWND GetMainDAFrameWindow();
// What the acquisition objects ask of the acquisition frame, which registers itself while it
// lives (the first one made, when more than one exists); null before start-up made it.
CAcquisitionFace* GetAcquisitionFace();
void SetAcquisitionFace(CAcquisitionFace* pFace);
// The acquisition document's microscope action object.
CMicro* GetMicro();
void SetMicro(CMicro* pMicro);
// The acquisition document, and its DSP thread and input channels.
CDADoc* GetDADoc();
void SetDADoc(CDADoc* pDADoc);
CThreadDSP* GetThreadDSP();
void SetThreadDSP(CThreadDSP* pThreadDSP);
CChannelsManagerInput* GetChannelsManagerInput();
CChannelsManagerOutput* GetChannelsManagerOutput();
// The acquisition document's remote-control commands server, settings and notification manager,
// which the remote control registers as it makes them; the acquisition frame's command table.
CRemoteControlThreadCommands* GetRemoteControlThreadCommands();
void SetRemoteControlThreadCommands(CRemoteControlThreadCommands* pServer);
CRemoteControlSettings* GetRemoteControlSettings();
void SetRemoteControlSettings(CRemoteControlSettings* pSettings);
CRemoteNotificationManager* GetRemoteNotificationManager();
void SetRemoteNotificationManager(CRemoteNotificationManager* pManager);
const CRemoteInstructionPrototypeList* GetRemoteInstructionPrototypeList();
void SetRemoteInstructionPrototypeList(const CRemoteInstructionPrototypeList* pTable);
// The acquisition settings object, or null when there is none. Any thread may ask.
CAcquisitionSettings* GetAcquisitionSettings();
// The active head that the acquisition frame keeps for the run. Workers read it as a copy under
// the head's lock (acquisition/HeadList.h); the user-interface thread writes it under that lock.
CHeadSettings* GetHeadSettings();
void SetHeadSettings(CHeadSettings* pHead);
// The application's format table; null without an application object.
CGraphReader* GetGraphReader();
// The acquisition document's coarse-approach engine; null for heads without a motor approach.
CApproachMotor* GetMotor();
void SetMotor(CApproachMotor* pMotor);
// The engine runs a process; false without one. Any thread.
bool IsMotorBusy();

// The acquisition document's low-level outputs.
CPio* GetPio();
void SetPio(CPio* pPio);
// The acquisition document's choice of what the control unit's digital lines carry.
CTessarelDigitalSignals* GetTessarelDigitalSignals();
void SetTessarelDigitalSignals(CTessarelDigitalSignals* pSignals);
// The acquisition document's interferometer tip-sample voltage; null without a document.
CInterferometerSettings* GetInterferometerSettings();
void SetInterferometerSettings(CInterferometerSettings* pSettings);
// The acquisition document's force calibration of the deflection signal; null without a document.
class CForceCaliData;
CForceCaliData* GetForceCaliData();
void SetForceCaliData(CForceCaliData* pData);
// The acquisition document's variable-gain current amplifier.
CIVVariableGainSettings* GetIVVariableGainSettings();
void SetIVVariableGainSettings(CIVVariableGainSettings* pSettings);
// The acquisition document's scan parameters, scan options and Z feedback, the selected scanner
// calibration set and the nanomanipulation settings.
CTopo* GetTopo();
void SetTopo(CTopo* pTopo);
// The lithography code manager's run state, kept here by the lithography face: bit 0 a program
// runs, bit 3 one is paused in its course. 0 while no lithography face runs.
int GetLithoCodeState();
void SetLithoCodeState(int iState);
CScanOptions* GetScanOptions();
void SetScanOptions(CScanOptions* pScanOptions);
CFeedback* GetFeedback();
void SetFeedback(CFeedback* pFeedback);
CPiezoSettings* GetActivePiezoSettings();
void SetActivePiezoSettings(CPiezoSettings* pPiezoSettings);
CManipulationSettings* GetManipulationSettings();
void SetManipulationSettings(CManipulationSettings* pSettings);
// The hardware gain of the feedback's input channel as the control unit reports it; 1 without a
// feedback, a lock-in board or a control unit.
double GetInputGain();
void SetAcquisitionSettings(CAcquisitionSettings* pSettings);
// The acquisition settings let the face's beeps and sounds play; false without settings.
bool IsBeepWhenUpdateControlDataOn();
// The first item of the acquisition frame's main channels viewer, as the frame gives it; null
// without the frame.
CViewerChannelSettings* GetFirstChannelsViewerSubItem();

// The unit in which the acquisition's spectroscopy-imaging viewers show the ramp axis; empty
// without an acquisition document.
CString GetSpectroscopyImagingRampUnit();

// The acquisition document's atom tracking, EFM settings, drift correction and scan offsets.
CAtomTrackingData* GetAtomTrackingData();
void SetAtomTrackingData(CAtomTrackingData* pData);
CEFMData* GetEFMData();
void SetEFMData(CEFMData* pData);
// The acquisition document's settings of the jumping, MFM, piezoresponse and SNOM modes.
class CJumpingSettings;
class CMFMSettings;
class CPiezoresponseSettings;
class CSnomSettings;
CPiezoresponseSettings* GetPiezoresponseSettings();
void SetPiezoresponseSettings(CPiezoresponseSettings* pSettings);
CJumpingSettings* GetJumpingSettings();
void SetJumpingSettings(CJumpingSettings* pSettings);
CMFMSettings* GetMFMSettings();
void SetMFMSettings(CMFMSettings* pSettings);
CSnomSettings* GetSnomSettings();
void SetSnomSettings(CSnomSettings* pSettings);
// The positioner controller's axes; null until the acquisition document made them.
class CAttocubeSettings;
CAttocubeSettings* GetAttocubeSettings();
void SetAttocubeSettings(CAttocubeSettings* pSettings);
// The acquisition document's fast-scan state of an STM head.
class CFastSTMSettings;
CFastSTMSettings* GetFastSTMSettings();
void SetFastSTMSettings(CFastSTMSettings* pSettings);
// The acquisition document's settings of the external scan.
class CExternalScanSettings;
CExternalScanSettings* GetExternalScannerSettings();
void SetExternalScannerSettings(CExternalScanSettings* pSettings);
// The acquisition document's settings of the impedance measurement.
class CDynamicImpedanceData;
CDynamicImpedanceData* GetDynamicImpedanceData();
void SetDynamicImpedanceData(CDynamicImpedanceData* pData);
// The acquisition document's electrochemistry cell settings.
CElectrochemistryData* GetElectrochemistryData();
void SetElectrochemistryData(CElectrochemistryData* pData);
// The acquisition document's tip-safe settings; null without a document.
class CTipSafeSettings;
CTipSafeSettings* GetTipSafeSettings();
void SetTipSafeSettings(CTipSafeSettings* pSettings);
// The acquisition document's optical-fibre etching sets; null without a document.
class COpticalFiberEtchingData;
COpticalFiberEtchingData* GetOpticalFiberEtchingData();
void SetOpticalFiberEtchingData(COpticalFiberEtchingData* pData);
CDriftCorrectionSettings* GetDriftCorrectionSettings();
void SetDriftCorrectionSettings(CDriftCorrectionSettings* pSettings);
CGainsManager* GetGainsManager();
void SetGainsManager(CGainsManager* pManager);
CScanningOffsets* GetScanningOffsets();
void SetScanningOffsets(CScanningOffsets* pOffsets);
// The acquisition document's retrace settings and scanner non-linearity coefficients.
CRetraceSettings* GetRetraceSettings();
void SetRetraceSettings(CRetraceSettings* pSettings);
// The acquisition document's plane scan and 3D modes; null while it has none.
CPlaneScan* GetPlaneScan();
void SetPlaneScan(CPlaneScan* pPlaneScan);
// The closed-loop scanner's XY and Z loops of the acquisition document; null without one.
class CFeedbackXY;
class CFeedbackZScanner;
CFeedbackXY* GetFeedbackXY();
CFeedbackZScanner* GetFeedbackZScanner();
// The thermovoltage settings of the acquisition document; null without one.
class CThermoVoltageSettings;
CThermoVoltageSettings* GetThermoVoltageSettings();
// The long-time Z stabilisation of the acquisition document; null without one.
class CLongTimeZStabilizationData;
CLongTimeZStabilizationData* GetLongTimeZStabilizationData();
void SetLongTimeZStabilizationData(CLongTimeZStabilizationData* pData);
C3dModes* Get3dModes();
void Set3dModes(C3dModes* p3dModes);
// The acquisition document's rear output values and Omicron interface gains; null without them.
CRearBNCData* GetRearBNCData();
void SetRearBNCData(CRearBNCData* pData);
COmicronGains* GetOmicronGains();
void SetOmicronGains(COmicronGains* pGains);
// The fast acquisition mode's settings; null while there are none.
CFastAcqModeSettings* GetFastAcqModeSettings();
void SetFastAcqModeSettings(CFastAcqModeSettings* pSettings);
CNonLinearData* GetNonLinearData();
void SetNonLinearData(CNonLinearData* pData);
// The current X and Y scan offsets in nm; 0 without scan offsets.
double GetXOffset();
double GetYOffset();
// The acquisition document's auxiliary feedback loop 0 to 2; null for another index.
C2ndFeedback* Get2ndFeedback(int iIndex);
void Set2ndFeedback(int iIndex, C2ndFeedback* pLoop);
// The I(V) settings of the EFM panel's bias sweep while the panel exists, registered with it; null
// otherwise. Its output channel scales the Kelvin-probe loop's output limit.
const CIVSettings* GetEFMSweepSettings();
void SetEFMSweepSettings(const CIVSettings* pSettings);
// The windows of the small dynamic-mode bars 0 and 1 and of the auxiliary-feedback pages 0 to 2,
// which the panels register while their windows exist, for posting to them; null otherwise.
HWND GetDialogDynamicSmallWindow(int iIndex);
void SetDialogDynamicSmallWindow(int iIndex, HWND hWnd);
HWND GetDialogFeedbackAuxiliarPageWindow(int iIndex);
void SetDialogFeedbackAuxiliarPageWindow(int iIndex, HWND hWnd);
// The position window's XY picture while it exists, which the scan tells when a finished image
// joined its background; null otherwise.
HWND GetPositionXYPictureWindow();
void SetPositionXYPictureWindow(HWND hWnd);
// The switching pages of the auxiliary loops 0 to 2, registered by the auxiliary-feedback panel
// while it lives; null otherwise.
class C2ndFeedbackPage;
C2ndFeedbackPage* GetDialogFeedbackAuxiliarPage(int iIndex);
void SetDialogFeedbackAuxiliarPage(int iIndex, C2ndFeedbackPage* pPage);

// The acquisition document's force-clamp settings, registered by their owner; null until then.
class CForceClampSettings;
CForceClampSettings* GetForceClampSettings();
void SetForceClampSettings(CForceClampSettings* pSettings);

// The acquisition wizard's data, which every acquisition document makes with itself and keeps
// for its lifetime through the maker and deleter the wizard registers at start-up (null removes
// them; a document made without them has none). Null while no document has one.
class CWizardDAData;
CWizardDAData* GetWizardDAData();
void SetWizardDAData(CWizardDAData* pData);
struct WizardDADataFactory_t
{
    CWizardDAData* (*pfnMake)();
    void (*pfnDelete)(CWizardDAData* pData);
};
void SetWizardDADataFactory(const WizardDADataFactory_t* pFactory);
const WizardDADataFactory_t* GetWizardDADataFactory();

// The acquisition document's zoom-preview settings, registered by their owner; null until then.
class CZoomPreviewSettings;
CZoomPreviewSettings* GetZoomPreviewSettings();
void SetZoomPreviewSettings(CZoomPreviewSettings* pSettings);
