#pragma once

#include "acquisition/GlobalAccessors.h"

class CDialog;
class CDialogApproach;
class CDialogAtomTracking;
class CDialogCAL9500;
class CDialogDriftCorrectionSettings;
class CDialogDynamic;
class CDialogEFM;
class CDialogElectrochemistry;
class CDialogFeedback;
class CDialogMinichiller;
class CDialogRetrace;
class CDialogScanOptions;
class CDialogScanningGains;
class CJoystick;
class CMainDAFrame;
class CTopoDlgBar;

// Accessors of the acquisition face's windows, for the face's own code. Each gives null while its
// window object does not exist and never transfers ownership; the owners register their objects
// when they make them and clear them (null) before deleting them. A window that the acquisition
// objects tell of their changes is registered with them here too (acquisition/PanelNotices.h,
// acquisition/ScanBarInterface.h), so that they never name it.

// The acquisition frame, which registers itself while it lives (the first one made, when more
// than one exists); null before start-up made it.
CMainDAFrame* GetMainDAFrame();
void SetMainDAFrame(CMainDAFrame* pFrame);
// The frame's gamepad reader; null without a connected gamepad. GUI thread.
CJoystick* GetJoystick();

// The makers of the acquisition frame's panels that live in modes/, registered by the application
// at start-up (null removes them); without a maker the frame opens no such panel. Each panel made
// is the frame's, which deletes it.
struct AcquisitionPanelMakers_t
{
    // The approach panel of the active head's approach type with its window made hidden; null for
    // a head without a motor engine or a window that could not be made.
    CDialog* (*pfnMakeApproachPanel)();
    // The lock-in panel of unit 0 or 1, without its window; null without the unit.
    CDialog* (*pfnMakeDialogDynamic)(int iIndex);
    // The impedance panel of unit 0 or 1 (marked the impedance unit), without its window; null
    // without the unit.
    CDialog* (*pfnMakeDialogDynamicImpedance)(int iIndex);
};
void SetAcquisitionPanelMakers(const AcquisitionPanelMakers_t* pMakers);
const AcquisitionPanelMakers_t* GetAcquisitionPanelMakers();
// The frame's approach panel and its lock-in panel of unit 0 or 1; null while the frame has none.
// GUI thread.
CDialogApproach* GetDialogApproachMotor();
CDialogDynamic* GetDialogDynamic(int iIndex);
// The application's hardware information screen, which the frame's Help command shows modally;
// the application registers it, null without one.
using HardwareInfoScreen = void (*)();
HardwareInfoScreen GetHardwareInfoScreen();
void SetHardwareInfoScreen(HardwareInfoScreen pfnScreen);

// The scan control bar while its window exists; the scan objects reach it as the scan bar.
CTopoDlgBar* GetTopoDlgBar();
void SetTopoDlgBar(CTopoDlgBar* pBar);
// The atom-tracking, drift-correction and EFM panels.
CDialogAtomTracking* GetDialogAtomTracking();
void SetDialogAtomTracking(CDialogAtomTracking* pDialog);
CDialogDriftCorrectionSettings* GetDialogDriftCorrectionSettings();
void SetDialogDriftCorrectionSettings(CDialogDriftCorrectionSettings* pDialog);
CDialogEFM* GetDialogEFM();
void SetDialogEFM(CDialogEFM* pDialog);
// The scanning gains, retrace and scan options bars while their windows exist.
CDialogScanningGains* GetDialogScanningGains();
void SetDialogScanningGains(CDialogScanningGains* pDialog);
CDialogRetrace* GetDialogRetrace();
void SetDialogRetrace(CDialogRetrace* pDialog);
CDialogScanOptions* GetDialogScanOptions();
void SetDialogScanOptions(CDialogScanOptions* pDialog);
// The feedback bar while its window exists.
CDialogFeedback* GetDialogFeedback();
void SetDialogFeedback(CDialogFeedback* pBar);
// The auxiliary feedback loops' bar while its window exists.
class CDialogFeedbackAuxiliar;
CDialogFeedbackAuxiliar* GetDialogFeedbackAuxiliar();
void SetDialogFeedbackAuxiliar(CDialogFeedbackAuxiliar* pBar);
// The closed-loop scanner's XY and Z bars while their windows exist.
class CDialogFeedbackXY;
class CDialogFeedbackZScanner;
CDialogFeedbackXY* GetDialogFeedbackXY();
void SetDialogFeedbackXY(CDialogFeedbackXY* pBar);
CDialogFeedbackZScanner* GetDialogFeedbackZScanner();
void SetDialogFeedbackZScanner(CDialogFeedbackZScanner* pBar);
// The bars of the CAL 9500 temperature controller, the electrochemistry cell and the minichiller
// while their windows exist.
CDialogCAL9500* GetDialogCAL9500();
void SetDialogCAL9500(CDialogCAL9500* pBar);
CDialogElectrochemistry* GetDialogElectrochemistry();
void SetDialogElectrochemistry(CDialogElectrochemistry* pBar);
CDialogMinichiller* GetDialogMinichiller();
void SetDialogMinichiller(CDialogMinichiller* pBar);
// The tip-safe bar while its window exists.
class CDialogTipSafeSettings;
CDialogTipSafeSettings* GetDialogTipSafeSettings();
void SetDialogTipSafeSettings(CDialogTipSafeSettings* pBar);
// The optical-fibre etching dialog while it is open.
class CDialogOpticalFiberEtching;
CDialogOpticalFiberEtching* GetDialogOpticalFiberEtching();
void SetDialogOpticalFiberEtching(CDialogOpticalFiberEtching* pDialog);
