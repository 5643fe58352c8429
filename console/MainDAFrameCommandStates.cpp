#include "acquisition/HeadSettings.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogDriftCorrectionSettings.h"
#include "console/DialogViewerSettings.h"
#include "console/FrameConditions.h"
#include "console/MainDAFrame.h"
#include "console/ScanConditions.h"
#include "console/TopoDlgBar.h"
#include "console/ValuesDlgBar.h"
#include "modes/DialogApproachBeetle.h"
#include "modes/DialogMotor.h"
#include "modes/DialogMultipleMotor.h"
#include "platform/ui/CmdUI.h"
#include "resources/Resource.h"
#include "shell/ZoltDialogBar.h"

namespace
{
constexpr int NONE = -1;
// The state keeps the list the other state installed.
constexpr int UNCHANGED = -2;
// Added to the enable list of an approach command while the approach panel is a plain motor one.
constexpr int MOTOR_APPROACH_NOT_RUNNING = 178;

enum CommandRule_t
{
    RULE_PLAIN,
    // During an acquisition the list is installed only when the head is not STM.
    RULE_NOT_STM,
    // During an acquisition a plain motor panel adds MOTOR_APPROACH_NOT_RUNNING.
    RULE_MOTOR_DIALOG,
};

struct CommandConditions_t
{
    UINT nID;
    int anDocument[4];
    int anNoDocument[4];
    int anCheck[1];
    CommandRule_t eRule;
};

// The second head's settings and the impedance panel work in this program, although lists would
// never enable them: they keep their own updates.
constexpr CommandConditions_t COMMAND_CONDITIONS[] = {
    {ID_ACQUISITION_C6678_LPF, {111, 19, NONE, NONE}, {6, 111, NONE, NONE}, {NONE}, RULE_PLAIN},
    {ID_DIALOG_HIGH_VOLTAGE_FILTERS, {NONE, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {79}, RULE_PLAIN},
    {ID_VIEW_TESSAREL_REAR_BNC, {NONE, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {65}, RULE_PLAIN},
    {ID_ACQUISITION_TUNE_QUELL16_INPUT_OFFSETS,
     {NONE, NONE, NONE, NONE},
     {6, NONE, NONE, NONE},
     {NONE},
     RULE_PLAIN},
    {ID_ACQUISITION_DSP_TESTS, {NONE, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {NONE}, RULE_PLAIN},
    {ID_ACQUISITION_TUNE_QUELL16_GAINS, {NONE, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {NONE}, RULE_PLAIN},
    {ID_BURN_QUELL16_U63_7, {5, NONE, NONE, NONE}, {5, NONE, NONE, NONE}, {NONE}, RULE_PLAIN},
    {ID_BURN_QUELL16_U63_10, {5, NONE, NONE, NONE}, {5, NONE, NONE, NONE}, {NONE}, RULE_PLAIN},
    {ID_ACQUISITION_TESSAREL_TESTS, {121, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {NONE}, RULE_PLAIN},
    {ID_NON_LINEAR_SETTINGS, {179, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {86}, RULE_PLAIN},
    {ID_DIALOG_DRIFT_CORRECTION_SETTINGS, {NONE, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {64}, RULE_PLAIN},
    {ID_M6701_BUSMASTER_TEST, {NONE, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {NONE}, RULE_PLAIN},
    {ID_VIEW_ELECTROCHEMISTRY, {8, 131, NONE, NONE}, {6, NONE, NONE, NONE}, {69}, RULE_PLAIN},
    {ID_ACQUISITION_C6678_TESTS, {111, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {NONE}, RULE_PLAIN},
    {ID_CONTROLLER, {179, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {75}, RULE_PLAIN},
    {ID_ACQUISITION_FINISH, {NONE, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {NONE}, RULE_PLAIN},
    {ID_ACQUISITION_START, {4, NONE, NONE, NONE}, {4, NONE, NONE, NONE}, {NONE}, RULE_PLAIN},
    {ID_DYNAMIC_SETTINGS, {125, 3, 179, 195}, {6, NONE, NONE, NONE}, {NONE}, RULE_PLAIN},
    {ID_DYNAMIC_SMALL, {125, 124, NONE, NONE}, {6, NONE, NONE, NONE}, {66}, RULE_NOT_STM},
    {ID_SCANNING_RETRACE, {179, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {91}, RULE_PLAIN},
    {ID_SCANNING_GENERAL_SETTINGS, {179, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {93}, RULE_PLAIN},
    {ID_SCANNING_JUMPING, {179, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {82}, RULE_PLAIN},
    {ID_POSITION, {179, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {201}, RULE_PLAIN},
    {ID_ZOOM_PREVIEW, {179, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {223}, RULE_PLAIN},
    {ID_MOVIE_ACQUISITION, {179, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {55}, RULE_PLAIN},
    {ID_VIEW_FZ, {NONE, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {36}, RULE_PLAIN},
    {ID_SCANNING_CITS_SETTINGS, {179, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {61}, RULE_PLAIN},
    {ID_ACQUISITION_COMMENTS, {179, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {62}, RULE_PLAIN},
    {ID_VALUES, {179, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {99}, RULE_PLAIN},
    {ID_ACQUISITION_SNOM_SETTINGS, {179, 199, NONE, NONE}, {6, NONE, NONE, NONE}, {94}, RULE_PLAIN},
    {ID_ADQUISITION_FORCE_CALI, {NONE, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {52}, RULE_PLAIN},
    {ID_ACQUISITION_PHOTODIODE_2ND, {2, 44, NONE, NONE}, {6, NONE, NONE, NONE}, {58}, RULE_PLAIN},
    {ID_DIALOG_SCANNING_GAINS, {NONE, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {92}, RULE_PLAIN},
    {ID_2nd_CONTROLLER, {179, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {76}, RULE_PLAIN},
    {ID_VIEW_IZ, {NONE, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {39}, RULE_PLAIN},
    {ID_ACQUISITION_SETTINGS, {179, NONE, NONE, NONE}, {UNCHANGED}, {NONE}, RULE_PLAIN},
    {ID_3D_MODES, {179, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {59}, RULE_PLAIN},
    {ID_VIEW_IV, {NONE, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {38}, RULE_PLAIN},
    {ID_VIEW_ZV, {NONE, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {40}, RULE_PLAIN},
    {ID_VIEW_GC, {NONE, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {37}, RULE_PLAIN},
    {ID_VIEW_FASTSTMSETTINGS, {179, 142, NONE, NONE}, {6, NONE, NONE, NONE}, {74}, RULE_PLAIN},
    {ID_DIALOG_FEEDBACK_XY, {179, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {77}, RULE_PLAIN},
    {ID_DYNAMIC_SMALL_2, {126, 179, NONE, NONE}, {6, NONE, NONE, NONE}, {67}, RULE_PLAIN},
    {ID_DYNAMIC_SETTINGS_2, {126, 179, 195, NONE}, {6, NONE, NONE, NONE}, {NONE}, RULE_PLAIN},
    {ID_DIALOG_FEEDBACK_Z_SCANNER, {179, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {104}, RULE_PLAIN},
    {ID_FAST_ACQ_MODE_DLG, {NONE, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {73}, RULE_PLAIN},
    {ID_APPROACH, {217, 179, NONE, NONE}, {6, NONE, NONE, NONE}, {46}, RULE_MOTOR_DIALOG},
    {ID_SELECTFILE, {179, 161, NONE, NONE}, {6, NONE, NONE, NONE}, {NONE}, RULE_PLAIN},
    {ID_VIEWER_SETTINGS, {179, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {101}, RULE_PLAIN},
    {ID_VIEW_LONGTIME_Z_STABILIZATION, {217, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {NONE}, RULE_PLAIN},
    {ID_VIEW_DIGITAL_GAINS_AND_OFFSETS, {179, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {63}, RULE_PLAIN},
    {ID_CONTROL, {179, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {98}, RULE_PLAIN},
    {ID_SNOM_OPTICAL_FIBER_ETCHING, {188, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {56}, RULE_PLAIN},
    {ID_PLANE_SCAN, {179, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {89}, RULE_PLAIN},
    {ID_ACQUISITION_INTERFEROMETER_SETTINGS,
     {179, NONE, NONE, NONE},
     {6, NONE, NONE, NONE},
     {81},
     RULE_PLAIN},
    {ID_ACQUISITION_INTERFEROMETER_CALIBRATION,
     {179, NONE, NONE, NONE},
     {6, NONE, NONE, NONE},
     {NONE},
     RULE_PLAIN},
    {ID_ADVANCED_VIRTUALCHANNELS, {179, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {102}, RULE_PLAIN},
    {ID_LITHO_DLG, {179, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {83}, RULE_PLAIN},
    {ID_MINICHILLER, {177, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {84}, RULE_PLAIN},
    {ID_CAL9500, {20, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {60}, RULE_PLAIN},
    {ID_ATOM_TRACKING, {NONE, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {47}, RULE_PLAIN},
    {ID_IV_VARIABLE_GAINS_DLG, {164, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {100}, RULE_PLAIN},
    {ID_BUTTON_MANIPULATION, {NONE, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {183}, RULE_PLAIN},
    {ID_OMICRON_GAINS_DLG, {NONE, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {87}, RULE_PLAIN},
    {ID_ACQUISITION_PHOTODIODE, {NONE, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {57}, RULE_PLAIN},
    {ID_EXTERNAL_SCAN_DLG, {NONE, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {71}, RULE_PLAIN},
    {ID_TIP_SAFE_DLG, {NONE, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {97}, RULE_PLAIN},
    {ID_ACQUISITION_CHANNELS_MANAGER, {179, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {NONE}, RULE_PLAIN},
    {ID_TESSAREL_BNC_MONITORS, {133, NONE, NONE, NONE}, {132, NONE, NONE, NONE}, {NONE}, RULE_PLAIN},
    {ID_DIALOG_INPUT_CHANNELS, {121, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {80}, RULE_PLAIN},
    {ID_DIALOG_INPUT_GAINS_AND_OFFSETS, {121, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {53}, RULE_PLAIN},
    {ID_VIEW_EFM, {125, 123, 126, 179}, {6, NONE, NONE, NONE}, {68}, RULE_PLAIN},
    {ID_VIEW_TESSAREL_DIGITAL_SIGNALS, {NONE, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {50}, RULE_PLAIN},
    {ID_NANOMANIPULATOR, {NONE, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {85}, RULE_PLAIN},
    {ID_XY_COARSE_MOTION, {22, 179, NONE, NONE}, {6, NONE, NONE, NONE}, {48}, RULE_MOTOR_DIALOG},
    {ID_MFM_SETTINGS, {NONE, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {NONE}, RULE_PLAIN},
    {ID_JOYSTICK_HELP, {166, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {54}, RULE_PLAIN},
    {ID_APP_HARDWARE_DETECTION, {NONE, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {NONE}, RULE_PLAIN},
    {ID_ADVANCED_TEST_DIGITAL_SIGNALS, {NONE, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {NONE}, RULE_PLAIN},
    {ID_BUTTON_WEBCAM, {NONE, NONE, NONE, NONE}, {NONE, NONE, NONE, NONE}, {189}, RULE_PLAIN},
    {ID_SCANNING_SPECTROSCOPY_IMAGING_SETTINGS,
     {179, NONE, NONE, NONE},
     {6, NONE, NONE, NONE},
     {95},
     RULE_PLAIN},
    {ID_ACQUISITION_DSP_AUTO, {5, NONE, NONE, NONE}, {NONE, NONE, NONE, NONE}, {113}, RULE_PLAIN},
    {ID_ACQUISITION_DSP_M6701, {5, NONE, NONE, NONE}, {119, NONE, NONE, NONE}, {115}, RULE_PLAIN},
    {ID_ACQUISITION_DSP_M6713, {5, NONE, NONE, NONE}, {120, NONE, NONE, NONE}, {116}, RULE_PLAIN},
    {ID_REMOTE_CONTROL_DLG, {NONE, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {90}, RULE_PLAIN},
    {ID_CHANGE_TESSAREL_SOFTWARE, {5, NONE, NONE, NONE}, {5, NONE, NONE, NONE}, {NONE}, RULE_PLAIN},
    {ID_HARDWARETESTS_MAILBOXTEST, {NONE, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {NONE}, RULE_PLAIN},
    {ID_ACQUISITION_DSP_SIMULATION, {5, NONE, NONE, NONE}, {NONE, NONE, NONE, NONE}, {117}, RULE_PLAIN},
    {ID_ENVIRONMENT, {139, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {70}, RULE_PLAIN},
    {ID_VIEW_FORCE_CLAMP, {NONE, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {41}, RULE_PLAIN},
    {ID_VIEW_THERMO_VOLTAGE, {UNCHANGED}, {6, NONE, NONE, NONE}, {96}, RULE_PLAIN},
    {ID_ACQUISITION_DSP_C6678, {5, NONE, NONE, NONE}, {118, NONE, NONE, NONE}, {114}, RULE_PLAIN},
    {ID_PIEZORESPONSE, {125, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {88}, RULE_PLAIN},
    {ID_STREAMER_ACQUISITION, {111, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {NONE}, RULE_PLAIN},
    {ID_FAN_CONTROL_DLG, {12, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {72}, RULE_PLAIN},
    {ID_ACQUISITION_ELECTRONICS_AUTO, {5, NONE, NONE, NONE}, {NONE, NONE, NONE, NONE}, {134}, RULE_PLAIN},
    {ID_ACQUISITION_ELECTRONICS_TESSAREL, {5, NONE, NONE, NONE}, {NONE, NONE, NONE, NONE}, {136}, RULE_PLAIN},
    {ID_ACQUISITION_ELECTRONICS_VAXI, {5, NONE, NONE, NONE}, {138, NONE, NONE, NONE}, {135}, RULE_PLAIN},
    {ID_ACQUISITION_ELECTRONICS_SIMULATION,
     {5, NONE, NONE, NONE},
     {NONE, NONE, NONE, NONE},
     {137},
     RULE_PLAIN},
    {ID_DIALOG_VAXI_TEST, {12, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {NONE}, RULE_PLAIN},
    {ID_UPDATE_HARVINEX_FIRMWARE, {111, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {NONE}, RULE_PLAIN},
    {ID_HARVINEX_FIRMWARE_PROTECTION, {5, NONE, NONE, NONE}, {5, NONE, NONE, NONE}, {211}, RULE_PLAIN},
    {ID_ACQUISITION_AMPLIQ_COMM_INTERNAL, {5, NONE, NONE, NONE}, {NONE, NONE, NONE, NONE}, {158}, RULE_PLAIN},
    {ID_ACQUISITION_AMPLIQ_COMM_USB, {5, NONE, NONE, NONE}, {NONE, NONE, NONE, NONE}, {159}, RULE_PLAIN},
    {ID_ACQUISITION_AMPLIQ_SECURE_BUTTON_CONNECTED,
     {NONE, NONE, NONE, NONE},
     {NONE, NONE, NONE, NONE},
     {160},
     RULE_PLAIN},
    {ID_ZOLT_SOLUTIONS_TM, {218, NONE, NONE, NONE}, {6, NONE, NONE, NONE}, {103}, RULE_PLAIN},
};

// Bars greyed as a whole during a movie acquisition.
constexpr UINT MOVIE_GREYED_BARS[] = {IDD_DIALOG_APPROACH_BEETLE,
                                      IDD_DIALOG_MOTOR,
                                      IDD_DIALOG_MULTIPLE_DC_MOTOR,
                                      IDD_DIALOG_COARSE_XY_MOTION,
                                      IDD_DIALOG_OPTICAL_FIBER_ETCHING,
                                      IDD_DIALOG_VIEWER_SETTINGS,
                                      IDD_DIALOG_FEEDBACK,
                                      IDD_DIALOG_VALUES,
                                      IDD_DIALOG_DRIFT_CORRECTION_SETTINGS};

// Passes an own update's marks and text to the item but keeps it from enabling it.
class CRefusedCmdUI : public CCmdUI
{
public:
    explicit CRefusedCmdUI(CCmdUI& item) : m_item(item)
    {
        m_nID = item.m_nID;
        m_nIndex = item.m_nIndex;
        m_nIndexMax = item.m_nIndexMax;
        m_pMenu = item.m_pMenu;
        m_pSubMenu = item.m_pSubMenu;
        m_pOther = item.m_pOther;
    }
    void Enable(BOOL) override {}
    void SetCheck(int nCheck) override
    {
        m_bChecked = nCheck != 0;
        m_item.SetCheck(nCheck);
    }
    void SetRadio(BOOL bOn) override
    {
        m_bChecked = bOn != FALSE;
        m_item.SetRadio(bOn);
    }
    void SetText(const char* lpszText) override { m_item.SetText(lpszText); }

    bool m_bChecked = false;

private:
    CCmdUI& m_item;
};

bool IsPlainMotorPanel(const CDialog* pPanel)
{
    return dynamic_cast<const CDialogMotor*>(pPanel) && !dynamic_cast<const CDialogMultipleMotor*>(pPanel);
}
} // namespace

void CMainDAFrame::UpdateCommandStates()
{
    RegisterFrameConditions();
    RegisterScanConditions();
    const bool bDocument = m_pDADoc != nullptr;
    const CHeadSettings* pHead = m_pHeadSettings.get();
    const bool bPlainMotor = IsPlainMotorPanel(m_pDialogApproachMotor);
    for (const CommandConditions_t& row : COMMAND_CONDITIONS)
    {
        const int* pList = bDocument ? row.anDocument : row.anNoDocument;
        const bool bKept =
            pList[0] == UNCHANGED || (bDocument && row.eRule == RULE_NOT_STM && (!pHead || pHead->IsSTM()));
        if (!bKept)
        {
            const int nMotor = bDocument && row.eRule == RULE_MOTOR_DIALOG && bPlainMotor
                                   ? MOTOR_APPROACH_NOT_RUNNING
                                   : NONE;
            AddCommandEnableConditions(row.nID, pList[0], pList[1], pList[2], pList[3], nMotor);
        }
        AddCommandCheckConditions(row.nID, row.anCheck[0]);
    }

    // The scan control bar also waits for the approach panel's motions.
    if (dynamic_cast<const CDialogApproachBeetle*>(m_pDialogApproachMotor))
        AddEnableConditions(IDD_DIALOG_TOPO, 179, 43, 35, 143, 10);
    else if (dynamic_cast<const CDialogMultipleMotor*>(m_pDialogApproachMotor))
        AddEnableConditions(IDD_DIALOG_TOPO, 179, 43, 35, 178);
    else if (bPlainMotor)
        AddEnableConditions(IDD_DIALOG_TOPO, 179, 43, 35, 178, 148);
    for (const UINT nIDBar : MOVIE_GREYED_BARS)
        AddEnableConditions(nIDBar, 179);
}

void CMainDAFrame::EnableDialogBarsByConditions()
{
    for (int i = 0; i < m_arrayDialogBar.GetSize(); ++i)
    {
        CZoltDialogBar* pBar = m_arrayDialogBar[i];
        if (!pBar || !pBar->GetSafeHwnd())
            continue;
        const UINT nID = static_cast<UINT>(pBar->GetDlgCtrlID());
        if (!HasConditions(nID))
            continue;
        const BOOL bEnable = IsItemEnabledByConditions(nID);
        if (pBar->IsWindowEnabled() != bEnable)
            pBar->EnableWindow(bEnable);
    }
}

BOOL CMainDAFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The item's lists come first: what they refuse stays disabled whatever the frame's own
    // update says, and what they allow the own update may narrow (a bar not made, a caption).
    if (nCode == CN_UPDATE_COMMAND_UI && pExtra && !pHandlerInfo && HasConditions(nID))
    {
        auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
        AFX_CMDHANDLERINFO info = {nullptr};
        if (!IsItemEnabledByConditions(nID) || !CZoltMainFrame::OnCmdMsg(nID, CN_COMMAND, nullptr, &info))
        {
            // The own update still marks a panel that shows.
            CRefusedCmdUI refused(*pCmdUI);
            CZoltMainFrame::OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &refused, nullptr);
            pCmdUI->Enable(FALSE);
            if (!refused.m_bChecked)
                pCmdUI->SetCheck(IsItemCheckedByConditions(nID) ? 1 : 0);
            return TRUE;
        }
    }
    return CZoltMainFrame::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
