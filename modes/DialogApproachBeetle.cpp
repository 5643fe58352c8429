#include "modes/DialogApproachBeetle.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

#include "acquisition/ApproachMotor.h"
#include "acquisition/AttocubeSettings.h"
#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/FastSTMSettings.h"
#include "acquisition/Feedback.h"
#include "acquisition/GainsManager.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Pio.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/ControlHelpers.h"
#include "devices/AttocubeUnit.h"
#include "devices/CommonLockIn.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "devices/PLL.h"
#include "devices/SerialDeviceManager.h"
#include "dsp/ApproachTypeCodes.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/SystemHelpers.h"
#include "modes/DialogFineApproachParameters.h"
#include "platform/kits/Joystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WaitCursor.h"
#include "platform/win/Time.h"
#include "resources/Resource.h"

namespace
{
constexpr const char* SECTION = "Beetle Approach";
constexpr const char* ATTOCUBE_SECTION = "Attocube Approach";
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF GREY = RGB(200, 200, 200);
constexpr COLORREF YELLOW = RGB(255, 255, 0);
constexpr COLORREF LIGHT_YELLOW = RGB(255, 255, 200);
constexpr double VOLTS_PER_DAC = 10.0 / 32768.0;
constexpr int MAX_DAC = 32767;
// Mailbox words read in one pass of the watcher, and the shortest time between two relays of the
// readings to the panels.
constexpr int MAILBOX_WORDS_PER_PASS = 16;
constexpr ULONGLONG RELAY_PERIOD_MS = 200;
// Between the tries of an action the board has not echoed yet.
constexpr int DPRAM_WAIT_MS = 5;
constexpr int FREE_DIGITS = 9;
// The inch-walker's clamp lines.
constexpr int CLAMP_RELEASE_LINE = 22;
constexpr int CLAMP_FRONT_LINE = 20;
constexpr int CLAMP_REAR_LINE = 21;
// Output channels a stored number may name; another gives this one.
constexpr int MAX_STORED_OUTPUT_CHANNEL = 18;
constexpr int FALLBACK_OUTPUT_CHANNEL = 14;

constexpr DWORD PUSH_CHECK = BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP;
constexpr DWORD RADIO = BS_AUTORADIOBUTTON | WS_TABSTOP;
constexpr DWORD CHECK = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr int ROWS_TOP = CDialogApproachBeetle::ROWS_TOP;
constexpr int ROW_HEIGHT = 15;
const CDialog::UnitItem_t CONTROLS[] = {
    {"Static", "", SS_LEFT, 8, 4, 200, 10, IDC_STATIC_APPROACH_NAME},
    {"Button", "+Y", PUSH_CHECK, 60, 16, 44, 14, IDC_BEETLE_CHECK_MAS_Y},
    {"Button", "-X", PUSH_CHECK, 12, 32, 44, 14, IDC_BEETLE_CHECK_MENOS_X},
    {"Button", "+X", PUSH_CHECK, 108, 32, 44, 14, IDC_BEETLE_CHECK_MAS_X},
    {"Button", "-Y", PUSH_CHECK, 60, 48, 44, 14, IDC_BEETLE_CHECK_MENOS_Y},
    {"Button", "Withdraw", PUSH_CHECK, 160, 16, 48, 14, IDC_BEETLE_CHECK_MAS_Z},
    {"Button", "Approach", PUSH_CHECK, 160, 48, 48, 14, IDC_BEETLE_CHECK_MENOS_Z},
    {"Button", "CW", PUSH_CHECK, 12, 16, 30, 14, IDC_BEETLE_CHECK_ROTATE_CLOCKWISE},
    {"Button", "CCW", PUSH_CHECK, 122, 16, 30, 14, IDC_BEETLE_CHECK_ROTATE_COUNTER_CLOCKWISE},
    {"Button", "Step", RADIO | WS_GROUP, 8, 68, 40, 10, IDC_RADIO_BEETLE_STEP},
    {"Button", "Continuous", RADIO, 52, 68, 56, 10, IDC_RADIO_BEETLE_CONTINUOUS},
    {"Button", "Step + Continuous", RADIO, 112, 68, 80, 10, IDC_RADIO_BEETLE_STEP_PLUS_CONTINUOUS},
    {"Button", "Auto Approach", CHECK, 8, 80, 70, 10, IDC_CHECK_BEETLE_AUTO_APPROACH},
    {"Button", "Fine approach", CHECK, 82, 80, 60, 10, IDC_CHECK_BEETLE_FINE_APPROACH},
    {"Button", "...", BS_PUSHBUTTON | WS_TABSTOP, 144, 79, 16, 12, IDC_BUTTON_BEETLE_FINE_APPROACH_SETTINGS},
    {"Button", "Amplitude limit (V):", CHECK, 8, 204, 100, 10, IDC_CHECK_BEETLE_LIMIT_AMPLITUDE},
    {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 112, 203, 50, 12, IDC_EDIT_BEETLE_MAX_AMPLITUDE},
    {"Button", "Wave", BS_GROUPBOX, 4, 218, 100, 74, IDC_STATIC_GROUP_WAVE_TYPE},
    {"Button", "Ramp", RADIO | WS_GROUP, 10, 228, 80, 10, IDC_RADIO_APPROACH_BEETLE_KIND_RAMP},
    {"Button", "Parabola", RADIO, 10, 240, 80, 10, IDC_RADIO_APPROACH_BEETLE_KIND_PARABOLL},
    {"Button", "Sin", RADIO, 10, 252, 80, 10, IDC_RADIO_APPROACH_BEETLE_KIND_SIN},
    {"Button", "Ellipse", RADIO, 10, 264, 80, 10, IDC_RADIO_APPROACH_BEETLE_KIND_ELLIPSE},
    {"Button", "Gaussian", RADIO, 10, 276, 80, 10, IDC_RADIO_APPROACH_BEETLE_KIND_GAUSSIAN},
    {"Button", "Polarity", BS_GROUPBOX, 108, 218, 104, 62, IDC_STATIC_BEETLE_POLARITY},
    {"Button", "Positive and negative", RADIO | WS_GROUP, 112, 228, 96, 10,
     IDC_BEETLE_RADIO_POSITIVE_AND_NEGATIVE},
    {"Button", "Only positive", RADIO, 112, 240, 96, 10, IDC_BEETLE_RADIO_ONLY_POSITIVE},
    {"Button", "Positive or negative", RADIO, 112, 252, 96, 10, IDC_BEETLE_RADIO_POSITIVE_OR_NEGATIVE},
    {"Button", "Only negative", RADIO, 112, 264, 96, 10, IDC_BEETLE_RADIO_ONLY_NEGATIVE},
    {"Static", "Output channel:", SS_LEFT, 8, 298, 60, 10, IDC_STATIC_OUTPUT_CHANNEL},
    {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 70, 296, 90, 80, IDC_COMBO_OUTPUT_CHANNEL},
    {"Button", "Use absolute value in stop condition", CHECK, 8, 312, 150, 10, IDC_CHECK_ABS_IN_STOP},
    {"Button", "Fast response mode", CHECK, 156, 328, 56, 10, IDC_BEETLE_CHECK_FAST_RESPONSE},
    {"Button", "Release Clamps", BS_PUSHBUTTON | WS_TABSTOP, 8, 326, 70, 14, IDC_BUTTON_RELEASE_CLAMPS},
    {"Button", "Fit Z Offset", BS_PUSHBUTTON | WS_TABSTOP, 82, 326, 70, 14, IDC_BUTTON_BEETLE_FIT_Z_OFFSET},
    // Where the wave and polarity groups are, which the positioner's kind does not show.
    {"Button", "Axes assignment:", BS_GROUPBOX, 4, 218, 208, 40, IDC_STATIC_ATTOCUBE_AXES},
    {"Static", "X", SS_LEFT, 12, 232, 10, 10, IDC_STATIC_ATTOCUBE_X},
    {"Static", "Y", SS_LEFT, 80, 232, 10, 10, IDC_STATIC_ATTOCUBE_Y},
    {"Static", "Z", SS_LEFT, 148, 232, 10, 10, IDC_STATIC_ATTOCUBE_Z},
    {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 24, 230, 44, 60, IDC_COMBO_ATTOCUBE_X},
    {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 92, 230, 44, 60, IDC_COMBO_ATTOCUBE_Y},
    {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 160, 230, 44, 60, IDC_COMBO_ATTOCUBE_Z},
    // The gamepad's slow mode lights beside the frequency it slows; the program sets them.
    {"Button", "", BS_CHECKBOX, 188, ROWS_TOP + 3 * ROW_HEIGHT + 1, 12, 10, IDC_CHECK_BEETLE_FRECUENCY_TURBO},
    {"Button", "", BS_CHECKBOX, 188, ROWS_TOP + 4 * ROW_HEIGHT + 1, 12, 10,
     IDC_CHECK_BEETLE_SLOW_FRECUENCY_TURBO},
};
// The positioner's axis controls, shown for the "Attocube" kind only.
constexpr int ATTOCUBE_AXIS_CONTROLS[] = {
    IDC_STATIC_ATTOCUBE_AXES, IDC_STATIC_ATTOCUBE_X, IDC_STATIC_ATTOCUBE_Y, IDC_STATIC_ATTOCUBE_Z,
    IDC_COMBO_ATTOCUBE_X,     IDC_COMBO_ATTOCUBE_Y,  IDC_COMBO_ATTOCUBE_Z};
constexpr const char* NO_AXIS = "None";
// The parameter rows: label, edit and the scroll bar that steps it.
struct Row_t
{
    int nLabelID;
    const char* pszLabel;
    int nEditID;
    int nScrollID;
    const char* pszKey;
};
constexpr Row_t ROWS[] = {
    {IDC_STATIC_BEETLE_AMPLITUDE, "Amplitude (V):", IDC_EDIT_AMPLITUDE, IDC_SCROLL_AMPLITUDE,
     "Approach's amplitude"},
    {IDC_STATIC_BEETLE_DELAY_TIME, "Delay time (ms):", IDC_EDIT_DELAY_TIME, IDC_SCROLL_DELAY_TIME,
     "Approach's delay time"},
    {IDC_STATIC_BEETLE_INITIAL_DELAY, "Initial delay (ms):", IDC_EDIT_INITIAL_DELAY, IDC_SCROLL_INITIAL_DELAY,
     "Approach's initial delay"},
    {IDC_STATIC_BEETLE_FREQUENCY, "Frequency (Hz):", IDC_EDIT_FREQUENCY, IDC_SCROLL_FREQUENCY,
     "Approach's frequency"},
    {IDC_STATIC_BEETLE_SLOW_FREQUENCY, "Slow Frequency (Hz):", IDC_EDIT_BEETLE_SLOW_FREQUENCY,
     IDC_SCROLL_BEETLE_SLOW_FREQUENCY, "Approach's slow frequency"},
    {IDC_STATIC_BEETLE_STEPS_NUMBER, "Number of steps:", IDC_EDIT_STEPS_NUMBER, IDC_SCROLL_STEPS_NUMBER,
     "Approach's number of steps"},
    {IDC_STATIC_BEETLE_WITHDRAW_SPEED, "Withdraw speed (nm/s):", IDC_EDIT_BEETLE_WITHDRAW_SPEED,
     IDC_SCROLL_BEETLE_WITHDRAW_SPEED, "Approach's withdraw speed"},
};
static_assert(ROWS_TOP + static_cast<int>(std::size(ROWS) - 1) * ROW_HEIGHT + 12 ==
              CDialogApproachBeetle::ROWS_BOTTOM);
constexpr const char* MAX_AMPLITUDE_KEY = "Approach's max amplitude";

constexpr int DIRECTION_BUTTONS[] = {IDC_BEETLE_CHECK_MAS_X, IDC_BEETLE_CHECK_MENOS_X,
                                     IDC_BEETLE_CHECK_MAS_Y, IDC_BEETLE_CHECK_MENOS_Y,
                                     IDC_BEETLE_CHECK_MAS_Z, IDC_BEETLE_CHECK_MENOS_Z};
constexpr int WAVE_RADIOS[] = {IDC_RADIO_APPROACH_BEETLE_KIND_RAMP, IDC_RADIO_APPROACH_BEETLE_KIND_PARABOLL,
                               IDC_RADIO_APPROACH_BEETLE_KIND_SIN, IDC_RADIO_APPROACH_BEETLE_KIND_ELLIPSE,
                               IDC_RADIO_APPROACH_BEETLE_KIND_GAUSSIAN};
constexpr const char* WAVE_NAMES[] = {"Ramp", "Parabola", "Sin", "Ellipse", "Gaussian"};
constexpr int POLARITY_CONTROLS[] = {IDC_STATIC_BEETLE_POLARITY, IDC_BEETLE_RADIO_POSITIVE_AND_NEGATIVE,
                                     IDC_BEETLE_RADIO_ONLY_POSITIVE, IDC_BEETLE_RADIO_POSITIVE_OR_NEGATIVE,
                                     IDC_BEETLE_RADIO_ONLY_NEGATIVE};

constexpr const char* FIXED_WAVE_KINDS[] = {"Mirror motion", "Inertial Box Coarse XY Motion",
                                            "Omicron NC-AFM", "Inertial box"};
constexpr const char* WAVE_KINDS[] = {"Omicron",
                                      "Omicron Large Sample",
                                      "Omicron STM 1",
                                      "Omicron STM 1 Kvlm",
                                      "Inertial Custom",
                                      "NC-AFM Interface",
                                      "Omicron NC-AFM",
                                      "NC-AFM HVB",
                                      "Mirror motion",
                                      "Inertial Box Coarse XY Motion",
                                      "Optical Fiber Motion",
                                      "Inertial box",
                                      "Low temperature ZQK",
                                      "UNISOKU",
                                      "Inch Walker"};
constexpr const char* WITHDRAW_SPEED_KINDS[] = {
    "Omicron NC-AFM",  "Omicron",      "Omicron Large Sample", "Omicron STM 1", "Omicron STM 1 Kvlm",
    "Inertial Custom", "Inertial box", "NC-AFM Interface",     "NC-AFM HVB",    "Low temperature ZQK",
    "Inch Walker"};
constexpr const char* ONLY_POSITIVE_KINDS[] = {"Omicron",
                                               "Omicron Large Sample",
                                               "Omicron STM 1 Kvlm",
                                               "Optical Fiber Motion",
                                               "NC-AFM Interface",
                                               "NC-AFM HVB",
                                               "UNISOKU"};
constexpr const char* POLARITY_KINDS[] = {"Inertial", "Coarse XY motion", "Inertial Custom"};
// The kinds whose polarity is the sign of the slider's last move, read back from the board.
constexpr const char* BOARD_POLARITY_KINDS[] = {"NC-AFM Interface", "NC-AFM HVB", "UNISOKU"};

template <std::size_t N> bool IsOneOf(const CString& strKind, const char* const (&names)[N])
{
    return std::any_of(std::begin(names), std::end(names),
                       [&](const char* pszName) { return strKind == pszName; });
}

std::unique_ptr<CNumericColorEdit> MakeEdit(CWnd* pParent, bool bPlainHighlight)
{
    return bPlainHighlight
               ? std::make_unique<CNumericColorEdit>(pParent, WHITE, GREY, WHITE, GREY, RGB(0, 0, 0))
               : std::make_unique<CNumericColorEdit>(pParent, WHITE, GREY, YELLOW, LIGHT_YELLOW,
                                                     RGB(0, 0, 0));
}

int FloatWord(double lfValue)
{
    return std::bit_cast<int>(static_cast<float>(lfValue));
}

// The direction and the panel of the last block written, for the rewrites of a running motion.
std::atomic<int> g_iLastDirection{0};
std::atomic<const CDialogApproachBeetle*> g_pLastPanel{nullptr};
// The continuous-approach warning's do-not-ask-again and its answer, for the whole run.
bool g_bDoNotAskContinuous = false;
int g_iContinuousAnswer = IDNO;
} // namespace

// A gamepad button drives the direction button it names.
#define ON_GAMEPAD_BUTTON(message)                                                                           \
    {                                                                                                        \
        static_cast<UINT>(message), 0, 0, 0,                                                                 \
            ZOLT_MAP_HANDLER(pThis->ForwardGamepadButton(GamepadButtonControl(message), call.wParam);        \
                             return 0;)                                                                      \
    }                                                                                                        \
    ,

BEGIN_MESSAGE_MAP(CDialogApproachBeetle, CDialogApproach)
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_COMMAND_RANGE(IDC_BEETLE_CHECK_MAS_X, IDC_BEETLE_CHECK_ROTATE_COUNTER_CLOCKWISE,
                 &CDialogApproachBeetle::OnDirectionButton)
ON_COMMAND_RANGE(IDC_RADIO_BEETLE_STEP, IDC_RADIO_BEETLE_STEP_PLUS_CONTINUOUS,
                 &CDialogApproachBeetle::OnMovementMode)
ON_COMMAND_RANGE(IDC_RADIO_APPROACH_BEETLE_KIND_RAMP, IDC_RADIO_APPROACH_BEETLE_KIND_GAUSSIAN,
                 &CDialogApproachBeetle::OnWaveKind)
ON_COMMAND_RANGE(IDC_BEETLE_RADIO_POSITIVE_AND_NEGATIVE, IDC_BEETLE_RADIO_ONLY_NEGATIVE,
                 &CDialogApproachBeetle::OnPolarity)
ON_COMMAND(IDC_CHECK_BEETLE_LIMIT_AMPLITUDE, &CDialogApproachBeetle::OnAmplitudeLimit)
ON_COMMAND(IDC_CHECK_ABS_IN_STOP, &CDialogApproachBeetle::OnAbsoluteValueInStop)
ON_COMMAND(IDC_CHECK_BEETLE_FINE_APPROACH, &CDialogApproachBeetle::OnFineApproach)
ON_COMMAND(IDC_BEETLE_CHECK_FAST_RESPONSE, &CDialogApproachBeetle::OnFastResponse)
ON_COMMAND(IDC_BUTTON_BEETLE_FINE_APPROACH_SETTINGS, &CDialogApproachBeetle::OnFineApproachSettings)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_OUTPUT_CHANNEL, &CDialogApproachBeetle::OnOutputChannelChanged)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_COMBO_ATTOCUBE_X, IDC_COMBO_ATTOCUBE_Z,
                 &CDialogApproachBeetle::OnAttocubeAxisChanged)
ON_COMMAND(IDC_BUTTON_RELEASE_CLAMPS, &CDialogApproachBeetle::OnReleaseClamps)
ON_COMMAND(IDC_BUTTON_BEETLE_FIT_Z_OFFSET, &CDialogApproachBeetle::OnFitZOffset)
ON_MESSAGE(WM_MOTION_THREAD_FINISHED, &CDialogApproachBeetle::OnMotionThreadFinished)
ON_MESSAGE(WM_MOTION_IN_RANGE, &CDialogApproachBeetle::OnMotionInRange)
ON_MESSAGE(WM_APPROACH_NOTIFY, &CDialogApproachBeetle::OnApproachNotify)
ON_MESSAGE(WM_MOTION_STEPS_DONE, &CDialogApproachBeetle::OnMotionStepsDone)
ON_MESSAGE(WM_REAR_CLAMP_LIMIT, &CDialogApproachBeetle::OnRearClampLimit)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogApproachBeetle::OnNumericChanged)
ON_MESSAGE(WM_JOYSTICK_AXIS, &CDialogApproachBeetle::OnJoystickAxis)
ON_GAMEPAD_BUTTON(WM_JOYSTICK_X)
ON_GAMEPAD_BUTTON(WM_JOYSTICK_Y)
ON_GAMEPAD_BUTTON(WM_JOYSTICK_A)
ON_GAMEPAD_BUTTON(WM_JOYSTICK_B)
ON_GAMEPAD_BUTTON(WM_JOYSTICK_Z)
ON_GAMEPAD_BUTTON(WM_JOYSTICK_R1)
ON_GAMEPAD_BUTTON(WM_JOYSTICK_C)
ON_GAMEPAD_BUTTON(WM_JOYSTICK_R2)
ON_MESSAGE(WM_JOYSTICK_START, &CDialogApproachBeetle::OnJoystickStart)
ON_MESSAGE(WM_REFRESH_TURBO_LED, &CDialogApproachBeetle::OnRefreshTurboLed)
ON_MESSAGE(WM_JOYSTICK_STICK, &CDialogApproachBeetle::OnJoystickStick)
ON_MESSAGE(WM_JOYSTICK_BUTTON10, &CDialogApproachBeetle::OnJoystickButton10)
ON_MESSAGE(WM_NUMERIC_SCROLLED, &CDialogApproachBeetle::OnNumericChanged)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogApproachBeetle::OnNumericChanged)
END_MESSAGE_MAP()
#undef ON_GAMEPAD_BUTTON

CDialogApproachBeetle::CDialogApproachBeetle()
    : CDialogApproachBeetle(IDD_DIALOG_APPROACH_BEETLE, GetHeadApproachType(), "", {}, PANEL_HEIGHT)
{
    SetPlacementKey("Approach Beetle dialog placement");
}

CDialogApproachBeetle::CDialogApproachBeetle(UINT nIDTemplate, const CString& strKind,
                                             const CString& strSection,
                                             const std::vector<UnitItem_t>& arrExtraItems, int iHeight,
                                             int iAdvancedGap)
    : CDialogApproach(nIDTemplate, nullptr)
{
    std::vector<UnitItem_t> arrItems(std::begin(CONTROLS), std::end(CONTROLS));
    int y = ROWS_TOP;
    for (const Row_t& row : ROWS)
    {
        arrItems.push_back(
            {"Static", row.pszLabel, SS_LEFT, 8, y + 1, 100, 11, static_cast<UINT>(row.nLabelID)});
        arrItems.push_back(
            {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 112, y, 50, 12, static_cast<UINT>(row.nEditID)});
        arrItems.push_back({"ScrollBar", "", SBS_HORZ, 164, y, 20, 12, static_cast<UINT>(row.nScrollID)});
        y += ROW_HEIGHT;
    }
    arrItems.insert(arrItems.end(), arrExtraItems.begin(), arrExtraItems.end());
    for (UnitItem_t& item : arrItems)
        if (item.y >= ADVANCED_TOP)
            item.y += iAdvancedGap;
    SetTemplateInDialogUnits(PANEL_WIDTH, iHeight, arrItems);
    m_strKind = strKind;
    if (!strSection.IsEmpty())
        m_strSection = strSection;
    else
        m_strSection = m_strKind == "Attocube" ? ATTOCUBE_SECTION : SECTION;
    // The kind is fixed for the panel's life: the block's writers, on every stick move, look its
    // rules up once.
    m_iKindNumber = ::GetApproachTypeCode(m_strKind);
    m_bPolarityKind = IsOneOf(m_strKind, POLARITY_KINDS);
    m_bOnlyPositiveKind = IsOneOf(m_strKind, ONLY_POSITIVE_KINDS);
    m_bFixedWaveKind = IsOneOf(m_strKind, FIXED_WAVE_KINDS);
    m_bSlowFrequencyKind = m_strKind == "Inertial" || m_strKind == "Coarse XY motion";
    m_bAttocubeKind = m_strKind == "Attocube";
    // These boxes make their own wave for every motion of the head, the coarse XY one's too, and
    // take their speed from the amplitude.
    const CHeadSettings* pHead = GetHeadSettings();
    const CString strHeadKind = pHead ? pHead->GetApproach() : m_strKind;
    m_bAmplitudeStickKind = strHeadKind == "Omicron NC-AFM" || strHeadKind == "Inertial box";
    m_bBoardPolarityKind = IsOneOf(m_strKind, BOARD_POLARITY_KINDS);
    m_bCoarseXYKind = m_strKind == "Coarse XY motion";
    m_bChannelOutputKind = m_bSlowFrequencyKind || m_strKind == "Inertial Custom";
    // By the board's output, not by a name: the user may have renamed the channel.
    if (CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput())
        m_pOutputChannel = pOutputs->GetChannelByNumber(1);
    m_pEditAmplitude = MakeEdit(this, false);
    m_pEditDelayTime = MakeEdit(this, false);
    m_pEditInitialDelay = MakeEdit(this, false);
    m_pEditFrequency = MakeEdit(this, false);
    m_pEditSlowFrequency = MakeEdit(this, false);
    m_pEditStepsNumber = MakeEdit(this, true);
    m_pEditWithdrawSpeed = MakeEdit(this, false);
    m_pEditMaxAmplitude = MakeEdit(this, false);
    m_thread.SetFunction(&CDialogApproachBeetle::MotionThreadProc, this);
    if (CIniFile* pIni = GetIniFile())
    {
        m_lfFineWaitTime = pIni->GetNumber(m_strSection, "Fine approach's wait time");
        m_lfFineWithdrawTime = pIni->GetNumber(m_strSection, "Fine approach's withdraw time");
        m_lfFineP = pIni->GetNumber(m_strSection, "Fine approach's feedback's P");
        m_lfFineI = pIni->GetNumber(m_strSection, "Fine approach's feedback's I");
        m_iFineSteps = static_cast<int>(pIni->GetNumber(m_strSection, "Fine approach's number of steps"));
    }
}

CDialogApproachBeetle::~CDialogApproachBeetle()
{
    // The watcher must not outlive the panel, and the board must not go on stepping without it.
    if (m_bFastResponse)
        SetFastResponseMode(false);
    if (!m_thread.IsStopped())
    {
        m_thread.Stop(TRUE);
        StopBoardMotion();
        // A positioner left in step mode would go on taking the drive voltage.
        if (m_bAttocubeKind)
            SendAttocubeCommand("setm", "gnd");
    }
    // A fine approach runs on the acquisition thread with this panel's values: it ends first.
    if (const CThreadDSP* pThread = GetThreadDSP();
        pThread && pThread->GetAction() == THREAD_DO_APPROACH_DCMOTOR)
    {
        if (CMicro* pMicro = GetMicro())
            pMicro->StopThread(FALSE, FALSE, TRUE);
        StopBoardMotion();
    }
    if (m_hWnd && GetDspWindow(DSP_WINDOW_APPROACH_MOTOR_DIALOG) == m_hWnd)
        SetDspWindow(DSP_WINDOW_APPROACH_MOTOR_DIALOG, nullptr);
    if (g_pLastPanel == this)
        g_pLastPanel = nullptr;
    // The window may still be there, and goes without WM_DESTROY reaching this class.
    if (GetSafeHwnd())
        DestroyRotationIcons();
    // The positioner controller is the panel's while it lives.
    if (CSerialDeviceManager* pManager = GetSerialDeviceManager(); pManager && m_bAttocubeKind)
        pManager->DeleteDevice(SERIAL_DEVICE_ATTOCUBE);
}

BOOL CDialogApproachBeetle::OnInitDialog()
{
    const BOOL bResult = CDialogApproach::OnInitDialog();
    SetWindowText("Move");
    // The acquisition thread's fine approach reports its end to this window.
    SetDspWindow(DSP_WINDOW_APPROACH_MOTOR_DIALOG, m_hWnd);
    InitControls();
    return bResult;
}

void CDialogApproachBeetle::DoDataExchange(CDataExchange* pDX)
{
    CDialogApproach::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COMBO_OUTPUT_CHANNEL, m_comboOutputChannel);
}

bool CDialogApproachBeetle::UsesXYOutputs() const
{
    const int iKind = GetApproachKindNumber();
    return !(iKind == 2 || iKind == 4 || (iKind >= 6 && iKind <= 10) || (iKind >= 14 && iKind <= 17) ||
             iKind == 26);
}

int CDialogApproachBeetle::GetApproachKindNumber() const
{
    return m_iKindNumber;
}

bool CDialogApproachBeetle::IsChecked(int nID) const
{
    return IsDlgButtonChecked(nID) == BST_CHECKED;
}

void CDialogApproachBeetle::CheckRadio(int nFirstID, int nLastID, int nCheckID)
{
    for (int nID = nFirstID; nID <= nLastID; ++nID)
        CheckDlgButton(nID, nID == nCheckID ? BST_CHECKED : BST_UNCHECKED);
}

void CDialogApproachBeetle::Show(int nID, bool bShow)
{
    if (CWnd* pItem = GetDlgItem(nID))
        pItem->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CDialogApproachBeetle::InitControls()
{
    if (m_bInitialised)
        return;
    m_bInitialised = true;
    m_iCurrentDirection = 0;
    LoadKindSettings();
    CIniFile* pIni = GetIniFile();
    const auto Number = [&](const char* pszKey)
    { return pIni ? pIni->GetNumber(m_strSection, pszKey) : 0.0; };
    const auto Subclass =
        [&](CNumericColorEdit* pEdit, int nID, int nDigits, int nDecimals, const char* pszKey)
    {
        int nScroll = -1;
        for (const Row_t& row : ROWS)
            if (row.nEditID == nID)
                nScroll = row.nScrollID;
        pEdit->SubclassEdit(nID, this, false, nDigits, nDecimals, true, Number(pszKey), pszKey, -1, nScroll);
        pEdit->SetSteps(1, 0.1, 0.01, 0.001);
    };
    Subclass(m_pEditAmplitude.get(), IDC_EDIT_AMPLITUDE, 5, 2, "Approach's amplitude");
    Subclass(m_pEditDelayTime.get(), IDC_EDIT_DELAY_TIME, FREE_DIGITS, 2, "Approach's delay time");
    Subclass(m_pEditWithdrawSpeed.get(), IDC_EDIT_BEETLE_WITHDRAW_SPEED, FREE_DIGITS, 2,
             "Approach's withdraw speed");
    m_pEditWithdrawSpeed->SetMinimum(1.0, true);
    Subclass(m_pEditMaxAmplitude.get(), IDC_EDIT_BEETLE_MAX_AMPLITUDE, 5, 0, MAX_AMPLITUDE_KEY);
    Subclass(m_pEditInitialDelay.get(), IDC_EDIT_INITIAL_DELAY, FREE_DIGITS, 2, "Approach's initial delay");

    const CDsp* pDsp = GetDsp();
    const double lfFs = pDsp ? pDsp->GetSamplingFrequency() : 1.0;
    Subclass(m_pEditFrequency.get(), IDC_EDIT_FREQUENCY, FREE_DIGITS, 2, "Approach's frequency");
    Subclass(m_pEditSlowFrequency.get(), IDC_EDIT_BEETLE_SLOW_FREQUENCY, FREE_DIGITS, 2,
             "Approach's slow frequency");
    for (CNumericColorEdit* pEdit : {m_pEditFrequency.get(), m_pEditSlowFrequency.get()})
    {
        pEdit->SetMaximum(lfFs, true);
        pEdit->SetMinimum(0.01, true);
        pEdit->SetValue(std::clamp(pEdit->GetValue(), 0.01, std::max(lfFs, 0.01)));
        pEdit->RefreshColor(false, true);
    }

    ReadMovementModeSetting(m_strSection);
    CheckDlgButton(IDC_CHECK_BEETLE_AUTO_APPROACH,
                   pIni && pIni->GetBool(m_strSection, "Approach mode auto approach") ? BST_CHECKED
                                                                                      : BST_UNCHECKED);
    CheckDlgButton(IDC_CHECK_BEETLE_FINE_APPROACH,
                   pIni && pIni->GetBool(m_strSection, "Approach mode fine approach") ? BST_CHECKED
                                                                                      : BST_UNCHECKED);
    CheckDlgButton(IDC_CHECK_BEETLE_LIMIT_AMPLITUDE,
                   pIni && pIni->GetBool(m_strSection, "Approach's limit amplitude") ? BST_CHECKED
                                                                                     : BST_UNCHECKED);

    Subclass(m_pEditStepsNumber.get(), IDC_EDIT_STEPS_NUMBER, 5, 0, "Approach's number of steps");
    m_pEditStepsNumber->SetSteps(0, 1.0, 1.0, 1.0);
    m_pEditStepsNumber->SetMinimum(0.0, true);
    m_pEditStepsNumber->SetMaximum(30000.0, true);
    m_pEditStepsNumber->SetValue(std::clamp(m_pEditStepsNumber->GetValue(), 0.0, 30000.0));
    EnableStepsNumber();
    ApplyFineApproach();

    AddToolTip(IDC_RADIO_BEETLE_STEP, "Moves the specified number of steps.");
    AddToolTip(IDC_RADIO_BEETLE_CONTINUOUS,
               "Moves continuously until user presses the 'Stop' button or SetPoint is "
               "reached (Auto Approach mode).");
    CString strCombined;
    strCombined.Format(
        "Moves the specified number of steps, waits for %d ms and then then moves continuously. "
        "Movement can be stopped by user at any moment.",
        500);
    AddToolTip(IDC_RADIO_BEETLE_STEP_PLUS_CONTINUOUS, strCombined);
    AddToolTip(IDC_STATIC_BEETLE_INITIAL_DELAY, "Delay time before starting the approach");
    AddToolTip(IDC_EDIT_INITIAL_DELAY, "Delay time before starting the approach");
    AddToolTip(IDC_STATIC_BEETLE_DELAY_TIME, "Delay time between steps");
    AddToolTip(IDC_EDIT_DELAY_TIME, "Delay time between steps");
    AddToolTip(IDC_STATIC_BEETLE_AMPLITUDE, "Amplitude of the inertial steps");
    AddToolTip(IDC_EDIT_AMPLITUDE, "Amplitude of the inertial steps");
    AddToolTip(IDC_STATIC_BEETLE_STEPS_NUMBER, "Number of steps");
    AddToolTip(IDC_EDIT_STEPS_NUMBER, "Number of steps");
    AddToolTip(IDC_STATIC_BEETLE_FREQUENCY, "Frequency of the inertial slope");
    AddToolTip(IDC_EDIT_FREQUENCY, "Frequency of the inertial slope");
    AddToolTip(IDC_STATIC_BEETLE_SLOW_FREQUENCY, "Slow frequency of the inertial slope");
    AddToolTip(IDC_EDIT_BEETLE_SLOW_FREQUENCY, "Slow frequency of the inertial slope");
    AddToolTip(IDC_STATIC_BEETLE_WITHDRAW_SPEED, "Withdraw speed after detecting signal");
    AddToolTip(IDC_EDIT_BEETLE_WITHDRAW_SPEED, "Withdraw speed after detecting signal");
    AddToolTip(IDC_BEETLE_RADIO_POSITIVE_AND_NEGATIVE,
               "The output signal will cover both positive and negative voltage ranges");
    AddToolTip(IDC_BEETLE_RADIO_ONLY_POSITIVE,
               "The output signal will cover only the positive voltage range");
    AddToolTip(
        IDC_BEETLE_RADIO_POSITIVE_OR_NEGATIVE,
        "The output signal will cover positive or negative voltage ranges depending on the motion direction");
    AddToolTip(IDC_BEETLE_RADIO_ONLY_NEGATIVE,
               "The output signal will cover only the negative voltage range");

    // A gamepad whose Start was pressed gives the slider's frequency from its throttle.
    const CMainDAFrame* pFrame = GetMainDAFrame();
    if (const CJoystick* pGamepad = GetGamepad();
        (m_strKind == "Beetle" || m_strKind == "Omicron" || m_strKind == "Inertial") && pGamepad && pFrame &&
        pFrame->GetWasJoystickStartPressed())
        ApplyThrottle(pGamepad->GetThrottle());
    SetDlgItemText(IDC_STATIC_APPROACH_NAME, m_strKind);
    ApplyKindLayout();
    UpdateAmplitudeLimit();

    m_bAbsoluteValueInStop = !pIni ||
                             !pIni->HasKey(m_strSection, "Approach absolute value in stop condition") ||
                             pIni->GetBool(m_strSection, "Approach absolute value in stop condition");
    CheckDlgButton(IDC_CHECK_ABS_IN_STOP, m_bAbsoluteValueInStop ? BST_CHECKED : BST_UNCHECKED);
    AddToolTipNoText(IDC_CHECK_ABS_IN_STOP);
    UpdateAbsoluteValueTip();
    UpdateDirectionButtons();
    m_bWithdrawalRestored = false;
    TakeMotionValues();
    m_lfStickReference1 =
        m_bAmplitudeStickKind ? m_pEditAmplitude->GetValue() : m_pEditSlowFrequency->GetValue();
    m_lfStickReference2 = m_pEditFrequency->GetValue();
    if (m_bAttocubeKind)
        InitAttocube();
}

void CDialogApproachBeetle::ReadMovementModeSetting(const CString& strSection)
{
    CIniFile* pIni = GetIniFile();
    // A stored mode other than "Step" and "Continuous" is the combined one.
    int nModeRadio = IDC_RADIO_BEETLE_STEP_PLUS_CONTINUOUS;
    if (pIni && pIni->HasKey(strSection, "Approach movement mode"))
    {
        const CString strMode = pIni->GetString(strSection, "Approach movement mode");
        if (strMode == "Step")
            nModeRadio = IDC_RADIO_BEETLE_STEP;
        else if (strMode == "Continuous")
            nModeRadio = IDC_RADIO_BEETLE_CONTINUOUS;
    }
    else
        nModeRadio = pIni && !pIni->GetBool(strSection, "Approach mode step") ? IDC_RADIO_BEETLE_CONTINUOUS
                                                                              : IDC_RADIO_BEETLE_STEP;
    CheckRadio(IDC_RADIO_BEETLE_STEP, IDC_RADIO_BEETLE_STEP_PLUS_CONTINUOUS, nModeRadio);
    ReadMovementMode();
}

void CDialogApproachBeetle::WriteMovementModeSetting(const CString& strSection) const
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    const char* pszMode = m_iMovementMode == MODE_STEP         ? "Step"
                          : m_iMovementMode == MODE_CONTINUOUS ? "Continuous"
                                                               : "Step and Continuous";
    pIni->SetString(strSection, "Approach movement mode", pszMode);
}

void CDialogApproachBeetle::InitAttocube()
{
    // The positioner makes the steps: the board's waveform timing and its fast legs do not apply.
    for (const int nID : {IDC_STATIC_BEETLE_DELAY_TIME, IDC_EDIT_DELAY_TIME, IDC_SCROLL_DELAY_TIME,
                          IDC_STATIC_BEETLE_INITIAL_DELAY, IDC_EDIT_INITIAL_DELAY, IDC_SCROLL_INITIAL_DELAY,
                          IDC_BEETLE_CHECK_FAST_RESPONSE})
        Show(nID, false);
    m_pEditFrequency->SetDecimals(0);
    for (const int nID : ATTOCUBE_AXIS_CONTROLS)
        Show(nID, true);
    const CAttocubeSettings* pAxes = GetAttocubeSettings();
    for (const auto& [nID, iAxis] : {std::pair{IDC_COMBO_ATTOCUBE_X, pAxes ? pAxes->GetXAxis() : 0},
                                     {IDC_COMBO_ATTOCUBE_Y, pAxes ? pAxes->GetYAxis() : 0},
                                     {IDC_COMBO_ATTOCUBE_Z, pAxes ? pAxes->GetZAxis() : 0}})
    {
        auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(nID));
        if (!pCombo)
            continue;
        pCombo->ResetContent();
        for (const char* pszItem : {"1", "2", "3", NO_AXIS})
            pCombo->AddString(pszItem);
        CString strAxis = NO_AXIS;
        if (iAxis > 0)
            strAxis.Format("%d", iAxis);
        pCombo->SelectString(-1, strAxis);
    }
    if (CSerialDeviceManager* pManager = GetSerialDeviceManager();
        pManager && pManager->IsDetected(SERIAL_DEVICE_ATTOCUBE))
        pManager->CreateDevice(SERIAL_DEVICE_ATTOCUBE);
    const CAttocubeUnit* pUnit = GetAttocubeUnit();
    const CString strVersion = pUnit ? pUnit->GetVersion() : CString();
    if (strVersion.IsEmpty())
    {
        ShowMessageBox(ATTOCUBE_NOT_FOUND_TEXT, MB_ICONERROR);
        HidePanel();
        return;
    }
    SetDlgItemText(IDC_STATIC_APPROACH_NAME, strVersion);
    SendAttocubeEditValue(m_pEditAmplitude.get());
    SendAttocubeEditValue(m_pEditFrequency.get());
}

void CDialogApproachBeetle::SendAttocubeCommand(const CString& strPrefix, const CString& strSuffix) const
{
    CAttocubeUnit* pUnit = GetAttocubeUnit();
    const CAttocubeSettings* pAxes = GetAttocubeSettings();
    if (!pUnit || !pAxes)
        return;
    for (const int iAxis : {pAxes->GetXAxis(), pAxes->GetYAxis(), pAxes->GetZAxis()})
        if (iAxis > 0)
        {
            CString strCommand;
            strCommand.Format("%s %d %s", strPrefix.GetString(), iAxis, strSuffix.GetString());
            pUnit->SendCommand(strCommand);
        }
}

void CDialogApproachBeetle::SendAttocubeEditValue(const CNumericEdit* pEdit) const
{
    CString strValue;
    strValue.Format("%i", static_cast<int>(pEdit->GetValue()));
    if (pEdit == m_pEditAmplitude.get())
        SendAttocubeCommand("setv", strValue);
    else if (pEdit == m_pEditFrequency.get())
        SendAttocubeCommand("setf", strValue);
}

void CDialogApproachBeetle::SendAttocubeStep(int iDirection)
{
    CAttocubeUnit* pUnit = GetAttocubeUnit();
    const CAttocubeSettings* pAxes = GetAttocubeSettings();
    if (!pUnit || !pAxes)
        return;
    // The board watches the stop condition and reports the set point in word 2.
    if (CDPRam* pDPRam = GetDPRam(); m_bAutoApproach && pDPRam)
        pDPRam->SetAction(DO_ATTOCUBE_DETECT_SIGNAL);
    const int iAxis = std::abs(iDirection) == DIRECTION_PLUS_X   ? pAxes->GetXAxis()
                      : std::abs(iDirection) == DIRECTION_PLUS_Y ? pAxes->GetYAxis()
                                                                 : pAxes->GetZAxis();
    CString strCommand;
    strCommand.Format("%s%i ", iDirection >= 1 ? "stepd " : "stepu ", iAxis);
    if (m_iMovementMode == MODE_CONTINUOUS)
        strCommand += "c";
    else
    {
        CString strCount;
        strCount.Format("%i", m_bFineApproach ? m_iFineSteps.load() : static_cast<int>(m_motion.lfSteps));
        strCommand += strCount;
    }
    if (!pUnit->SendCommand(strCommand))
        LogMessage("[CDialogApproachBeetle::SendAttocubeStep] The controller did not take \"%s\"",
                   strCommand.GetString());
}

void CDialogApproachBeetle::OnAttocubeAxisChanged(UINT nID)
{
    auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(static_cast<int>(nID)));
    CAttocubeSettings* pAxes = GetAttocubeSettings();
    if (!pCombo || !pAxes || pCombo->GetCurSel() < 0)
        return;
    CString strAxis;
    pCombo->GetLBText(pCombo->GetCurSel(), strAxis);
    const int iAxis = strAxis == NO_AXIS ? 0 : std::atoi(strAxis.GetString());
    if (nID == IDC_COMBO_ATTOCUBE_X)
        pAxes->SetXAxis(iAxis);
    else if (nID == IDC_COMBO_ATTOCUBE_Y)
        pAxes->SetYAxis(iAxis);
    else
        pAxes->SetZAxis(iAxis);
    UpdateDirectionButtons();
}

CString CDialogApproachBeetle::GetPositioner() const
{
    return m_bAttocubeKind ? CString("Attocube") : CDialogApproach::GetPositioner();
}

BOOL CDialogApproachBeetle::SendAxisCommand(const CString& strCommand, const CString& strArgument)
{
    if (!m_bAttocubeKind || !GetAttocubeUnit())
        return CDialogApproach::SendAxisCommand(strCommand, strArgument);
    SendAttocubeCommand(strCommand, strArgument);
    return TRUE;
}

BOOL CDialogApproachBeetle::MakeSteps()
{
    if (!m_bAttocubeKind || !GetAttocubeUnit())
        return CDialogApproach::MakeSteps();
    StartMove(m_iFineDirection);
    return TRUE;
}

void CDialogApproachBeetle::SendAttocubeFixedAxes(const char* pszMode)
{
    CAttocubeUnit* pUnit = GetAttocubeUnit();
    for (int iAxis = 1; pUnit && iAxis <= 3; ++iAxis)
    {
        CString strCommand;
        strCommand.Format("setm %d %s", iAxis, pszMode);
        pUnit->SendCommand(strCommand);
    }
}

void CDialogApproachBeetle::ApplyKindLayout()
{
    const CString& k = m_strKind;
    // The template shows the common rows; the rest comes by kind.
    for (const int nID :
         {IDC_STATIC_BEETLE_SLOW_FREQUENCY, IDC_EDIT_BEETLE_SLOW_FREQUENCY, IDC_SCROLL_BEETLE_SLOW_FREQUENCY,
          IDC_STATIC_BEETLE_WITHDRAW_SPEED, IDC_EDIT_BEETLE_WITHDRAW_SPEED, IDC_SCROLL_BEETLE_WITHDRAW_SPEED,
          IDC_CHECK_BEETLE_LIMIT_AMPLITUDE, IDC_EDIT_BEETLE_MAX_AMPLITUDE, IDC_STATIC_GROUP_WAVE_TYPE,
          IDC_STATIC_OUTPUT_CHANNEL, IDC_COMBO_OUTPUT_CHANNEL, IDC_BUTTON_RELEASE_CLAMPS,
          IDC_BUTTON_BEETLE_FIT_Z_OFFSET, IDC_BEETLE_CHECK_ROTATE_CLOCKWISE,
          IDC_BEETLE_CHECK_ROTATE_COUNTER_CLOCKWISE})
        Show(nID, false);
    for (const int nID : ATTOCUBE_AXIS_CONTROLS)
        Show(nID, false);
    for (const int nID : WAVE_RADIOS)
        Show(nID, false);
    for (const int nID : POLARITY_CONTROLS)
        Show(nID, false);

    if (IsOneOf(k, FIXED_WAVE_KINDS))
    {
        for (const int nID : {IDC_STATIC_BEETLE_INITIAL_DELAY, IDC_EDIT_INITIAL_DELAY,
                              IDC_SCROLL_INITIAL_DELAY, IDC_CHECK_BEETLE_AUTO_APPROACH,
                              IDC_STATIC_BEETLE_DELAY_TIME, IDC_EDIT_DELAY_TIME, IDC_SCROLL_DELAY_TIME})
            Show(nID, false);
        CheckDlgButton(IDC_CHECK_BEETLE_AUTO_APPROACH, BST_UNCHECKED);
        m_pEditFrequency->SetValue(1000.0);
        m_pEditFrequency->SetReadOnlyMode();
        GetDlgItem(IDC_EDIT_FREQUENCY)->EnableWindow(FALSE);
        GetDlgItem(IDC_SCROLL_FREQUENCY)->EnableWindow(FALSE);
        m_pEditDelayTime->SetValue(0.0);
        SetWaveKind(WAVE_NAMES[0]);
        GetDlgItem(IDC_STATIC_GROUP_WAVE_TYPE)->EnableWindow(FALSE);
        for (const int nID : WAVE_RADIOS)
            GetDlgItem(nID)->EnableWindow(FALSE);
    }
    const int nWaveRadio = WAVE_RADIOS[m_iWaveNumber];
    const auto ShowWave = [&]
    {
        Show(IDC_STATIC_GROUP_WAVE_TYPE, true);
        for (const int nID : WAVE_RADIOS)
            Show(nID, true);
        CheckRadio(IDC_RADIO_APPROACH_BEETLE_KIND_RAMP, IDC_RADIO_APPROACH_BEETLE_KIND_GAUSSIAN, nWaveRadio);
    };
    if (IsOneOf(k, WAVE_KINDS))
    {
        if (k == "Omicron NC-AFM" || k == "Inertial box")
        {
            Show(IDC_EDIT_BEETLE_MAX_AMPLITUDE, true);
            Show(IDC_CHECK_BEETLE_LIMIT_AMPLITUDE, true);
        }
        else if (k != "Inch Walker")
            ShowWave();
        if (IsOneOf(k, WITHDRAW_SPEED_KINDS))
            for (const int nID : {IDC_STATIC_BEETLE_WITHDRAW_SPEED, IDC_EDIT_BEETLE_WITHDRAW_SPEED,
                                  IDC_SCROLL_BEETLE_WITHDRAW_SPEED})
                Show(nID, true);
        if (k == "Inch Walker")
            Show(IDC_BUTTON_RELEASE_CLAMPS, true);
    }
    if (k == "Inertial")
    {
        CheckDlgButton(IDC_CHECK_BEETLE_FINE_APPROACH, BST_UNCHECKED);
        ApplyFineApproach();
        Show(IDC_CHECK_BEETLE_FINE_APPROACH, false);
        Show(IDC_BUTTON_BEETLE_FINE_APPROACH_SETTINGS, false);
    }
    if (k == "Inertial" || k == "Inertial Custom")
    {
        Show(IDC_STATIC_OUTPUT_CHANNEL, true);
        Show(IDC_COMBO_OUTPUT_CHANNEL, true);
        FillOutputChannelCombo();
        if (k == "Inertial")
            SetDlgItemText(IDC_STATIC_BEETLE_AMPLITUDE, "Amplitude (a.u.):");
        else if (m_pOutputChannel)
            SetDlgItemText(IDC_STATIC_BEETLE_AMPLITUDE,
                           "Amplitude (" + m_pOutputChannel->GetUnitName() + "):");
    }
    else if (k == "Inch Walker")
    {
        for (const int nID : {IDC_STATIC_BEETLE_DELAY_TIME, IDC_EDIT_DELAY_TIME, IDC_SCROLL_DELAY_TIME})
            Show(nID, false);
        m_pEditMaxAmplitude->SetValue(INCH_WALKER_MAX_AMPLITUDE_V);
    }
    if (k == "Inertial" || k == "Coarse XY motion")
    {
        for (const int nID : {IDC_STATIC_BEETLE_SLOW_FREQUENCY, IDC_EDIT_BEETLE_SLOW_FREQUENCY,
                              IDC_SCROLL_BEETLE_SLOW_FREQUENCY})
            Show(nID, true);
        ShowWave();
        SetDlgItemText(IDC_STATIC_BEETLE_FREQUENCY, "Fast Frequency (Hz):");
        SetDlgItemText(IDC_STATIC_BEETLE_DELAY_TIME, "Delay time (ms):");
    }
    if (IsOneOf(k, POLARITY_KINDS))
    {
        for (const int nID : POLARITY_CONTROLS)
            Show(nID, true);
        CheckRadio(IDC_BEETLE_RADIO_POSITIVE_AND_NEGATIVE, IDC_BEETLE_RADIO_ONLY_NEGATIVE,
                   IDC_BEETLE_RADIO_POSITIVE_AND_NEGATIVE);
        m_nPolarityRadio = IDC_BEETLE_RADIO_POSITIVE_AND_NEGATIVE;
    }
    if (k == "UNISOKU")
        Show(IDC_BUTTON_BEETLE_FIT_Z_OFFSET, true);
    if (k == "Omicron NC-AFM")
    {
        CheckDlgButton(IDC_BEETLE_CHECK_ROTATE_CLOCKWISE, BST_UNCHECKED);
        CheckDlgButton(IDC_BEETLE_CHECK_ROTATE_COUNTER_CLOCKWISE, BST_UNCHECKED);
        UpdateRotationIcons();
    }
}

void CDialogApproachBeetle::UpdateRotationIcon(bool bClockwise)
{
    const int nID =
        bClockwise ? IDC_BEETLE_CHECK_ROTATE_CLOCKWISE : IDC_BEETLE_CHECK_ROTATE_COUNTER_CLOCKWISE;
    const bool bTicked = IsChecked(nID);
    UINT& nIcon = m_tnRotationIcons[bClockwise ? 0 : 1];
    nIcon = bClockwise ? (bTicked ? IDI_ICON_ROTATE_CW_CANCEL : IDI_ICON_ROTATE_CLOCKWISE)
                       : (bTicked ? IDI_ICON_ROTATE_CCW_CANCEL : IDI_ICON_ROTATE_CCW);
    SetCheckButtonIcon(static_cast<CButton*>(GetDlgItem(nID)), bTicked, true, static_cast<int>(nIcon),
                       static_cast<int>(nIcon), CHECK_BUTTON_ICON_DEFAULT_FRACTION);
}

void CDialogApproachBeetle::DestroyRotationIcons()
{
    for (const int nID : {IDC_BEETLE_CHECK_ROTATE_CLOCKWISE, IDC_BEETLE_CHECK_ROTATE_COUNTER_CLOCKWISE})
        DestroyButtonIcon(static_cast<CButton*>(GetDlgItem(nID)));
}

void CDialogApproachBeetle::UpdateRotationIcons()
{
    // Only a kind that rotates shows the buttons, and with them their icons.
    if (!GetDirectionAvailability(m_strKind).bRotation)
        return;
    UpdateRotationIcon(true);
    UpdateRotationIcon(false);
}

void CDialogApproachBeetle::LoadKindSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    if ((m_strKind == "Inertial" || m_strKind == "Inertial Custom") &&
        pIni->HasKey(m_strSection, "Inertial approach output channel"))
    {
        int n = static_cast<int>(pIni->GetNumber(m_strSection, "Inertial approach output channel"));
        if (n < 1 || n > MAX_STORED_OUTPUT_CHANNEL)
            n = FALLBACK_OUTPUT_CHANNEL;
        // The number written is the board's output, whatever the channel is called now.
        if (CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput())
            if (CChannel* pChannel = pOutputs->GetChannelByNumber(n))
                m_pOutputChannel = pChannel;
    }
    SetWaveKind(pIni->GetString(m_strSection, GetWaveKindKey()));
}

void CDialogApproachBeetle::SaveKindSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    pIni->SetString(m_strSection, GetWaveKindKey(), m_strWaveKind);
    if ((m_strKind == "Inertial" || m_strKind == "Inertial Custom") && m_pOutputChannel)
        pIni->SetNumber(m_strSection, "Inertial approach output channel",
                        m_pOutputChannel->GetPrimaryNumber());
}

void CDialogApproachBeetle::SaveSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    for (const auto& [pEdit, pszKey] : {std::pair{m_pEditAmplitude.get(), "Approach's amplitude"},
                                        {m_pEditDelayTime.get(), "Approach's delay time"},
                                        {m_pEditWithdrawSpeed.get(), "Approach's withdraw speed"},
                                        {m_pEditFrequency.get(), "Approach's frequency"},
                                        {m_pEditSlowFrequency.get(), "Approach's slow frequency"},
                                        {m_pEditStepsNumber.get(), "Approach's number of steps"},
                                        {m_pEditMaxAmplitude.get(), MAX_AMPLITUDE_KEY},
                                        {m_pEditInitialDelay.get(), "Approach's initial delay"}})
        pIni->SetNumber(m_strSection, pszKey, pEdit->GetValue());
    WriteMovementModeSetting(m_strSection);
    pIni->SetBool(m_strSection, "Approach mode auto approach", IsChecked(IDC_CHECK_BEETLE_AUTO_APPROACH));
    pIni->SetBool(m_strSection, "Approach mode fine approach", m_bFineApproach);
    pIni->SetNumber(m_strSection, "Fine approach's wait time", m_lfFineWaitTime);
    pIni->SetNumber(m_strSection, "Fine approach's withdraw time", m_lfFineWithdrawTime);
    pIni->SetNumber(m_strSection, "Fine approach's feedback's P", m_lfFineP);
    pIni->SetNumber(m_strSection, "Fine approach's feedback's I", m_lfFineI);
    pIni->SetNumber(m_strSection, "Fine approach's number of steps", m_iFineSteps);
    pIni->SetBool(m_strSection, "Approach's limit amplitude", IsChecked(IDC_CHECK_BEETLE_LIMIT_AMPLITUDE));
    pIni->SetBool(m_strSection, "Approach absolute value in stop condition", m_bAbsoluteValueInStop);
}

void CDialogApproachBeetle::FillOutputChannelCombo()
{
    m_comboOutputChannel.ResetContent();
    if (CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput())
        for (int i = 0; i < pOutputs->GetChannelCount(); ++i)
            if (const CChannel* pChannel = pOutputs->GetChannel(i))
                m_comboOutputChannel.AddString(pChannel->GetName());
    if (m_pOutputChannel)
        m_comboOutputChannel.SelectString(-1, m_pOutputChannel->GetName());
}

CDialogApproachBeetle::DirectionAvailability_t
CDialogApproachBeetle::GetDirectionAvailability(const CString& k)
{
    constexpr const char* XYZ_KINDS[] = {"Beetle",
                                         "Omicron",
                                         "Omicron Large Sample",
                                         "Inertial box",
                                         "Low temperature ZQK",
                                         "Optical Fiber Motion",
                                         "Inertial Box Coarse XY Motion"};
    constexpr const char* Z_KINDS[] = {"Inertial", "NC-AFM Interface", "NC-AFM HVB",
                                       "UNISOKU",  "Inch Walker",      "Inertial Custom"};
    if (IsOneOf(k, XYZ_KINDS))
        return {true, true, true, false};
    if (k == "Omicron NC-AFM")
        return {true, true, true, true};
    if (k == "Omicron STM 1" || k == "Omicron STM 1 Kvlm")
        return {true, false, true, false};
    if (IsOneOf(k, Z_KINDS))
        return {false, false, true, false};
    if (k == "Mirror motion" || k == "Coarse XY motion")
        return {true, true, false, false};
    // The positioner controller moves the axes that have a positioner.
    if (const CAttocubeSettings* pAxes = GetAttocubeSettings(); k == "Attocube" && pAxes)
        return {pAxes->GetXAxis() > 0, pAxes->GetYAxis() > 0, pAxes->GetZAxis() > 0, false};
    return {};
}

void CDialogApproachBeetle::UpdateDirectionButtons()
{
    const DirectionAvailability_t a = GetDirectionAvailability(m_strKind);
    for (const auto& [nID, bShow] : {std::pair{IDC_BEETLE_CHECK_MAS_X, a.bX},
                                     {IDC_BEETLE_CHECK_MENOS_X, a.bX},
                                     {IDC_BEETLE_CHECK_MAS_Y, a.bY},
                                     {IDC_BEETLE_CHECK_MENOS_Y, a.bY},
                                     {IDC_BEETLE_CHECK_MAS_Z, a.bZ},
                                     {IDC_BEETLE_CHECK_MENOS_Z, a.bZ},
                                     {IDC_BEETLE_CHECK_ROTATE_CLOCKWISE, a.bRotation},
                                     {IDC_BEETLE_CHECK_ROTATE_COUNTER_CLOCKWISE, a.bRotation}})
        Show(nID, bShow);
}

double CDialogApproachBeetle::GetMaxAmplitude(bool bAutomaticGains) const
{
    const CTopo* pTopo = GetTopo();
    switch (GetApproachKindNumber())
    {
    case 2:
    case 15:
    case 16:
    case 17:
        return 400.0;
    case 4:
    case 7:
    case 9:
        return 500.0;
    case 6:
        return MAX_DAC;
    case 8:
    case 14:
        return MAX_DAC * VOLTS_PER_DAC * (pTopo ? pTopo->m_lfZGain.load() : 1.0);
    case 10:
        return 70.0;
    case 26:
        return m_pOutputChannel ? std::fabs(m_pOutputChannel->DACToPhysical(MAX_DAC))
                                : MAX_DAC * VOLTS_PER_DAC;
    default:
        break;
    }
    if (bAutomaticGains)
    {
        const CHeadSettings* pHead = GetHeadSettings();
        return pHead && pHead->m_bLowVoltageControlUnit ? 150.0 : 140.0;
    }
    return MAX_DAC * VOLTS_PER_DAC * (pTopo ? pTopo->m_lfXYGain.load() : 1.0);
}

void CDialogApproachBeetle::UpdateAmplitudeLimit()
{
    const bool bLimited = IsChecked(IDC_CHECK_BEETLE_LIMIT_AMPLITUDE) || m_strKind == "Inch Walker";
    const CGainsManager* pGains = GetGainsManager();
    double lfMaximum = GetMaxAmplitude(pGains && pGains->IsAutomatic());
    if (bLimited && m_pEditMaxAmplitude->GetValue() < lfMaximum)
        lfMaximum = m_pEditMaxAmplitude->GetValue();
    m_pEditAmplitude->SetMaximum(lfMaximum, true);
    if (m_pEditAmplitude->GetValue() > lfMaximum)
    {
        m_pEditAmplitude->SetValue(lfMaximum);
        m_pEditAmplitude->RefreshColor(false, true);
    }
    RefreshParametersWhileMoving();
}

bool CDialogApproachBeetle::IsGamepadSlowMode(bool bFastFrequency) const
{
    // Asked from the watcher and the acquisition thread too: the gamepad keeps its buttons atomic.
    const CJoystick* pGamepad = GetGamepad();
    if (!pGamepad || !pGamepad->IsButtonPressed(WM_JOYSTICK_START))
        return false;
    if (!bFastFrequency)
        return true;
    // The fast frequency slows only where no slow one is shown, and not while a letter is held.
    constexpr UINT LETTERS[] = {WM_JOYSTICK_A, WM_JOYSTICK_B, WM_JOYSTICK_C,
                                WM_JOYSTICK_X, WM_JOYSTICK_Y, WM_JOYSTICK_Z};
    return !m_bSlowFrequencyKind &&
           std::none_of(std::begin(LETTERS), std::end(LETTERS),
                        [&](UINT message) { return pGamepad->IsButtonPressed(message); });
}

double CDialogApproachBeetle::GetMotionFrequency() const
{
    if (!IsGamepadSlowMode(true))
        return m_motion.lfFrequency;
    PostTurboLedRefresh();
    return m_motion.lfFrequency * GAMEPAD_SLOW_FACTOR;
}

double CDialogApproachBeetle::GetMotionSlowFrequency() const
{
    const double lfSlowFrequency =
        GetGamepad() ? GetGamepadSlowFrequency(m_motion.lfSlowFrequency) : m_motion.lfSlowFrequency.load();
    if (!IsGamepadSlowMode(false))
        return lfSlowFrequency;
    PostTurboLedRefresh();
    return lfSlowFrequency * GAMEPAD_SLOW_FACTOR;
}

void CDialogApproachBeetle::PostTurboLedRefresh() const
{
    // Asked from the watcher and the acquisition thread too: the light is set on the GUI thread.
    if (const HWND hPanel = m_hWnd)
        ::PostMessage(hPanel, WM_REFRESH_TURBO_LED, 0, 0);
}

double CDialogApproachBeetle::GetStepsDurationMs() const
{
    const double lfFrequency = GetMotionFrequency();
    const double lfSteps = m_bFineApproach ? m_iFineSteps.load() : std::trunc(m_motion.lfSteps.load());
    return lfFrequency > 0.0 ? lfSteps * 1000.0 / lfFrequency : 0.0;
}

bool CDialogApproachBeetle::IsOnlyPositive() const
{
    if (m_bOnlyPositiveKind)
        return true;
    return m_bPolarityKind && m_nPolarityRadio == IDC_BEETLE_RADIO_ONLY_POSITIVE;
}

bool CDialogApproachBeetle::IsOnlyNegative() const
{
    return m_bPolarityKind && m_nPolarityRadio == IDC_BEETLE_RADIO_ONLY_NEGATIVE;
}

void CDialogApproachBeetle::WriteMotionParameters(int iDirection)
{
    if (iDirection != 0)
    {
        g_iLastDirection = iDirection;
        g_pLastPanel = this;
    }
    else if (g_pLastPanel != this)
        return;
    else
        iDirection = g_iLastDirection;
    // The positioner controller steps by itself: no waveform block.
    if (m_bAttocubeKind)
    {
        SendAttocubeStep(iDirection);
        return;
    }
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam)
        return;
    const CHeadSettings* pHead = GetHeadSettings();
    const int iApproachSign = pHead && pHead->GetApproachSign() < 0 ? -1 : 1;
    const double lfStep = GetMaxAmplitude(false) / MAX_DAC;
    pDPRam->SetDPRamParameter(lfStep > 0.0 ? static_cast<int>(m_motion.lfAmplitude / lfStep) : 0, 249);
    pDPRam->SetDPRamParameter(FloatWord(GetMotionFrequency()), 250);
    int iSign = iDirection >= 1 ? 1 : -1;
    if (std::abs(iDirection) == DIRECTION_WITHDRAW)
        iSign *= iApproachSign;
    pDPRam->SetDPRamParameter(iSign, DSP_INERTIAL_PARAMETER_SIGN);
    pDPRam->SetDPRamParameter(iApproachSign, DSP_INERTIAL_PARAMETER_APPROACH_SIGN);
    pDPRam->SetDPRamParameter(m_bAbsoluteValueInStop ? 1 : 0, 284);
    pDPRam->SetDPRamParameter(static_cast<int>(m_motion.lfDelayTime * 1000.0), 252);
    pDPRam->SetDPRamParameter(std::abs(iDirection), DSP_INERTIAL_PARAMETER_AXIS);
    pDPRam->SetDPRamParameter(static_cast<int>(m_lfFineWaitTime), 263);
    pDPRam->SetDPRamParameter(static_cast<int>(m_lfFineWithdrawTime), 264);
    const bool bFixedWave = m_bFixedWaveKind;
    pDPRam->SetDPRamParameter(bFixedWave ? 0 : static_cast<int>(m_motion.lfInitialDelay) * 1000, 266);
    const CDsp* pDsp = GetDsp();
    const CMicro* pMicro = GetMicro();
    const double lfFs = pDsp ? pDsp->GetSamplingFrequency() : 0.0;
    const double lfWithdrawDac =
        pMicro ? pMicro->ZNanometersToDACMainScanner(m_motion.lfWithdrawSpeed, true) : 0.0;
    pDPRam->SetDPRamParameter(FloatWord(lfFs > 0.0 ? lfWithdrawDac / lfFs : 0.0), 268);
    pDPRam->SetDPRamParameter(m_iMovementMode, DSP_INERTIAL_PARAMETER_MODE);
    pDPRam->SetDPRamParameter(m_bAutoApproach ? 1 : 0, DSP_INERTIAL_PARAMETER_AUTO_APPROACH);
    pDPRam->SetDPRamParameter(m_bFineApproach ? m_iFineSteps.load() : static_cast<int>(m_motion.lfSteps),
                              256);
    int iPolarity = IsOnlyPositive() ? 1 : (IsOnlyNegative() ? -1 : 0);
    const bool bSignedByDirection =
        m_bPolarityKind && m_nPolarityRadio == IDC_BEETLE_RADIO_POSITIVE_OR_NEGATIVE;
    if (bSignedByDirection || m_bBoardPolarityKind)
    {
        iPolarity = pDPRam->GetDPRamParameter(251);
        if (UsesXYOutputs() && !(bSignedByDirection && m_bCoarseXYKind))
            iPolarity = -iPolarity;
    }
    pDPRam->SetDPRamParameter(iPolarity, 257);
    // The boxes of the amplitude stick make their own wave, number 5.
    pDPRam->SetDPRamParameter(m_bAmplitudeStickKind ? 5 : m_iWaveNumber.load(), 258);
    pDPRam->SetDPRamParameter(FloatWord(m_bSlowFrequencyKind ? GetMotionSlowFrequency() : 0.0), 259);
    pDPRam->SetDPRamParameter(
        m_bChannelOutputKind && m_pOutputChannel ? m_pOutputChannel->GetPrimaryNumber() - 1 : -1, 260);
    // The board turns the sample's X and Y by the scanner's mounting angle, as the scan does.
    const CPiezoSettings* pPiezo = m_bCoarseXYKind ? GetActivePiezoSettings() : nullptr;
    pDPRam->SetDPRamParameter(pPiezo ? static_cast<int>(pPiezo->GetAngle()) : 0, 261);
    pDPRam->SetDPRamParameter(GetApproachKindNumber(), 262);
    const CCommonLockIn* pLockIn = GetLockIn(0);
    const CPLL* pPll = pLockIn ? pLockIn->GetPLL() : nullptr;
    pDPRam->SetDPRamParameter(pPll && pPll->IsAnalog() ? 1 : 0, 282);
}

void CDialogApproachBeetle::TakeMotionValues()
{
    m_motion.lfAmplitude = m_pEditAmplitude->GetValue();
    m_motion.lfFrequency = m_pEditFrequency->GetValue();
    m_motion.lfSlowFrequency = m_pEditSlowFrequency->GetValue();
    m_motion.lfDelayTime = m_pEditDelayTime->GetValue();
    m_motion.lfInitialDelay = m_pEditInitialDelay->GetValue();
    m_motion.lfWithdrawSpeed = m_pEditWithdrawSpeed->GetValue();
    m_motion.lfSteps = m_pEditStepsNumber->GetValue();
}

void CDialogApproachBeetle::RefreshParametersWhileMoving()
{
    TakeMotionValues();
    const CDPRam* pDPRam = GetDPRam();
    const CThreadDSP* pThread = GetThreadDSP();
    if (!pDPRam)
        return;
    const int iAck = pDPRam->GetDPRamActionAck();
    if (iAck == DO_APPROACH_BEETLE || iAck == DO_APPROACH_INERTIAL ||
        (pThread && pThread->GetAction() == THREAD_DO_APPROACH_DCMOTOR))
        WriteMotionParameters(0);
}

void CDialogApproachBeetle::StartMove(int iDirection)
{
    WriteMotionParameters(iDirection);
    if (m_bAttocubeKind)
        return;
    if (m_strKind == "Beetle" && !m_bFastResponse)
        Sleep(100);
    const bool bInertialAction = m_strKind == "Inertial" || m_strKind == "Coarse XY motion";
    if (CMicro* pMicro = GetMicro();
        !pMicro || !pMicro->DoDSPAction(bInertialAction ? DO_APPROACH_INERTIAL : DO_APPROACH_BEETLE))
        LogMessage("[CDialogApproachBeetle::StartMove] The board did not take the motion of direction %d",
                   iDirection);
}

bool CDialogApproachBeetle::IsMoving() const
{
    if (m_bFastResponse)
        return m_iFastCurrent != 0;
    const CThreadDSP* pThread = GetThreadDSP();
    return !const_cast<CCommonThread&>(m_thread).IsStopped() ||
           (pThread && pThread->GetAction() == THREAD_DO_APPROACH_DCMOTOR);
}

void CDialogApproachBeetle::ReadMovementMode()
{
    m_iMovementMode = IsChecked(IDC_RADIO_BEETLE_STEP)         ? MODE_STEP
                      : IsChecked(IDC_RADIO_BEETLE_CONTINUOUS) ? MODE_CONTINUOUS
                                                               : MODE_STEP_AND_CONTINUOUS;
}

bool CDialogApproachBeetle::CheckInchWalkerGain() const
{
    if (m_strKind != "Inch Walker")
        return true;
    const CTopo* pTopo = GetTopo();
    const CElectronics* pElectronics = GetElectronics();
    if (pTopo && pElectronics && pTopo->GetXYGain() != pElectronics->GetMaxXGainValue())
    {
        ShowMessage(INCH_WALKER_GAIN_TEXT);
        return false;
    }
    return true;
}

int CDialogApproachBeetle::DirectionOfButton(UINT nID)
{
    switch (nID)
    {
    case IDC_BEETLE_CHECK_MAS_X:
        return 1;
    case IDC_BEETLE_CHECK_MENOS_X:
        return -1;
    case IDC_BEETLE_CHECK_MAS_Y:
        return 2;
    case IDC_BEETLE_CHECK_MENOS_Y:
        return -2;
    case IDC_BEETLE_CHECK_MAS_Z:
        return 3;
    case IDC_BEETLE_CHECK_MENOS_Z:
        return -3;
    case IDC_BEETLE_CHECK_ROTATE_CLOCKWISE:
        return 4;
    case IDC_BEETLE_CHECK_ROTATE_COUNTER_CLOCKWISE:
        return -4;
    default:
        return 0;
    }
}

CWnd* CDialogApproachBeetle::GetDirectionButton(int iDirection) const
{
    for (UINT nID = IDC_BEETLE_CHECK_MAS_X; nID <= IDC_BEETLE_CHECK_ROTATE_COUNTER_CLOCKWISE; ++nID)
        if (iDirection != 0 && ApplyAxisSigns(DirectionOfButton(nID)) == iDirection)
            return GetDlgItem(static_cast<int>(nID));
    return nullptr;
}

void CDialogApproachBeetle::ReleaseOtherDirectionButtons(int iKeep)
{
    for (UINT nID = IDC_BEETLE_CHECK_MAS_X; nID <= IDC_BEETLE_CHECK_ROTATE_COUNTER_CLOCKWISE; ++nID)
        if (ApplyAxisSigns(DirectionOfButton(nID)) != iKeep)
            CheckDlgButton(static_cast<int>(nID), BST_UNCHECKED);
    UpdateRotationIcons();
}

void CDialogApproachBeetle::DisableDirectionButtons(int nKeepID)
{
    for (const int nID : DIRECTION_BUTTONS)
        if (nID != nKeepID)
            GetDlgItem(nID)->EnableWindow(FALSE);
}

void CDialogApproachBeetle::EnableDirectionButtons()
{
    for (const int nID : DIRECTION_BUTTONS)
        GetDlgItem(nID)->EnableWindow(TRUE);
}

void CDialogApproachBeetle::ResetDirectionButtonTexts()
{
    for (const auto& [nID, pszText] : {std::pair{IDC_BEETLE_CHECK_MAS_X, "+X"},
                                       {IDC_BEETLE_CHECK_MAS_Y, "+Y"},
                                       {IDC_BEETLE_CHECK_MAS_Z, "Withdraw"},
                                       {IDC_BEETLE_CHECK_MENOS_X, "-X"},
                                       {IDC_BEETLE_CHECK_MENOS_Y, "-Y"},
                                       {IDC_BEETLE_CHECK_MENOS_Z, "Approach"}})
        SetDlgItemText(nID, pszText);
}

void CDialogApproachBeetle::EnableMotionSettings(bool bEnable)
{
    GetDlgItem(IDC_CHECK_BEETLE_AUTO_APPROACH)->EnableWindow(bEnable);
    GetDlgItem(IDC_STATIC_OUTPUT_CHANNEL)->EnableWindow(bEnable);
    GetDlgItem(IDC_COMBO_OUTPUT_CHANNEL)->EnableWindow(bEnable);
    for (const int nID : POLARITY_CONTROLS)
        GetDlgItem(nID)->EnableWindow(bEnable);
    // The mode and the clamps cannot change under a motion.
    for (const int nID :
         {IDC_RADIO_BEETLE_STEP, IDC_RADIO_BEETLE_CONTINUOUS, IDC_RADIO_BEETLE_STEP_PLUS_CONTINUOUS,
          IDC_BUTTON_RELEASE_CLAMPS, IDC_BEETLE_CHECK_FAST_RESPONSE})
        GetDlgItem(nID)->EnableWindow(bEnable);
    if (CTopoDlgBar* pBar = GetTopoDlgBar())
        pBar->EnableBar(bEnable);
}

void CDialogApproachBeetle::OnDirectionButton(UINT nID)
{
    const int iDirection = ApplyAxisSigns(DirectionOfButton(nID));
    const bool bTicked = IsChecked(static_cast<int>(nID));
    if (std::abs(iDirection) == DIRECTION_CLOCKWISE)
        UpdateRotationIcon(iDirection > 0);
    if (std::abs(iDirection) == DIRECTION_WITHDRAW && !CheckInchWalkerGain())
    {
        CheckDlgButton(static_cast<int>(nID), bTicked ? BST_UNCHECKED : BST_CHECKED);
        return;
    }
    if (m_bFastResponse)
        RequestFastDirection(bTicked ? iDirection : 0);
    else if (bTicked)
        StartMotion(iDirection);
    else
        EndMotion(true, iDirection == DIRECTION_WITHDRAW && m_strKind == "Inertial");
}

void CDialogApproachBeetle::StartMotion(int iDirection)
{
    if (iDirection == -DIRECTION_WITHDRAW && IsChecked(IDC_RADIO_BEETLE_CONTINUOUS) &&
        (m_strKind == "Inertial box" || m_strKind == "Omicron NC-AFM"))
    {
        if (!g_bDoNotAskContinuous)
            g_iContinuousAnswer =
                ZoltMessageBox(CONTINUOUS_APPROACH_WARNING, "", MB_YESNO | MB_ICONEXCLAMATION,
                               &g_bDoNotAskContinuous, 0, 0, nullptr, "", nullptr, 0, 0, "");
        if (g_iContinuousAnswer == IDYES)
        {
            CheckDlgButton(IDC_BEETLE_CHECK_MENOS_Z, BST_UNCHECKED);
            return;
        }
    }
    CMicro* pMicro = GetMicro();
    CThreadDSP* pThread = GetThreadDSP();
    m_bResumePhotodiodeTuning = pThread && pThread->GetAction() == THREAD_DO_PHOTODIODE_TUNE;
    bool bThreadStopped = false;
    if (m_bResumePhotodiodeTuning && pMicro)
    {
        pMicro->StopThread(FALSE, TRUE, TRUE);
        bThreadStopped = true;
    }
    DisableDirectionButtons(0);
    CWaitCursor wait;
    if (IsMoving())
    {
        EndMotion(false, false);
        ReleaseOtherDirectionButtons(iDirection);
        bThreadStopped = true;
    }
    TakeMotionValues();
    OnMotionRunning(true);
    m_iCurrentDirection = iDirection;
    if (iDirection == -DIRECTION_WITHDRAW)
        SetMotionInterlocks(false, true);
    PrepareOutputsForMotion(pMicro);
    if (CWnd* pButton = GetDirectionButton(iDirection))
        pButton->SetWindowText("&Stop");
    ReadMovementMode();
    m_bAutoApproach = IsChecked(IDC_CHECK_BEETLE_AUTO_APPROACH) && !m_bFineApproach;
    if (pMicro && !bThreadStopped)
        pMicro->StopThread(FALSE, TRUE, TRUE);
    if (m_bFineApproach)
    {
        // The acquisition thread steps and settles; the panel only waits for its verdict.
        m_iFineDirection = iDirection;
        if (pThread)
        {
            pThread->SetAction(THREAD_DO_APPROACH_DCMOTOR);
            const ULONGLONG ulStart = GetTickCount64();
            while (pThread->GetAck() != THREAD_DO_APPROACH_DCMOTOR &&
                   GetTickCount64() - ulStart < FINE_APPROACH_START_BOUND_MS)
                Sleep(1);
        }
        if (!pThread || pThread->GetAck() != THREAD_DO_APPROACH_DCMOTOR)
            LogMessage(
                "[CDialogApproachBeetle::StartMotion] The acquisition thread did not take the fine approach");
        EnableMotionSettings(false);
        EnableDirectionButtons();
        return;
    }
    if (iDirection == -DIRECTION_WITHDRAW && m_bAutoApproach)
    {
        if (CDPRam* pDPRam = GetDPRam(); !pDPRam || !pDPRam->SetActionAndWait(DO_ZWITHZERO, DPRAM_WAIT_MS))
            LogMessage("[CDialogApproachBeetle::StartMotion] The board did not take DO_ZWITHZERO");
    }
    else if (pMicro && !(IsCoarseXYPanel() && pMicro->IsWithdrawing()))
        pMicro->ZWithdraw(TRUE);
    if (CFastSTMSettings* pFastSTM = GetFastSTMSettings(); pFastSTM && m_strKind != "Omicron")
        pFastSTM->SwitchOffFastScanSignal(true);
    if (m_bAttocubeKind)
        SendAttocubeCommand("setm", "stp");
    StartMove(iDirection);
    if (!m_thread.Start())
    {
        LogMessage("[CDialogApproachBeetle::StartMotion] The motion's watcher did not start");
        StopBoardMotion();
    }
    EnableMotionSettings(false);
    EnableDirectionButtons();
}

void CDialogApproachBeetle::PrepareOutputsForMotion(CMicro* pMicro)
{
    const CGainsManager* pGains = GetGainsManager();
    if (const CElectronics* pElectronics = GetElectronics();
        pMicro && pElectronics && pGains && pGains->IsAutomatic() && UsesXYOutputs())
        pMicro->ChangeXYGain(pElectronics->GetMaxXGainValue(), 0);
    m_bWithdrawalRestored = false;
    // The coarse panel's tip stays withdrawn from its opening to its closing.
    if (pMicro && pMicro->IsWithdrawing() && !IsCoarseXYPanel())
    {
        pMicro->EndZWithdrawAndRefresh(FALSE);
        m_bWithdrawalRestored = true;
    }
}

bool CDialogApproachBeetle::IsPositionerTimed() const
{
    return m_bAttocubeKind && m_iMovementMode != MODE_CONTINUOUS;
}

int CDialogApproachBeetle::GetMotionTimeoutMs(int iBoardBoundMs) const
{
    // The positioner reports no end of its steps: they are over once their time has passed.
    return IsPositionerTimed() ? static_cast<int>(GetStepsDurationMs()) + ATTOCUBE_STEPS_MARGIN_MS
                               : iBoardBoundMs;
}

void CDialogApproachBeetle::OneStepMotion(bool bWithdraw)
{
    // A motion of the user's own is not cut short by the scan's stabilisation.
    if (IsMoving())
    {
        LogMessage(
            "[CDialogApproachBeetle::OneStepMotion] A motion runs: the stabilisation's step is not made");
        return;
    }
    // Without its controller a positioner makes no step, and the scan's tip stays where it is.
    if (m_bAttocubeKind && !GetAttocubeUnit())
    {
        LogMessage("[CDialogApproachBeetle::OneStepMotion] No positioner controller: no step is made");
        return;
    }
    if (!IsChecked(IDC_RADIO_BEETLE_STEP))
        CheckRadio(IDC_RADIO_BEETLE_STEP, IDC_RADIO_BEETLE_STEP_PLUS_CONTINUOUS, IDC_RADIO_BEETLE_STEP);
    CheckDlgButton(IDC_CHECK_BEETLE_FINE_APPROACH, BST_UNCHECKED);
    CheckDlgButton(IDC_CHECK_BEETLE_AUTO_APPROACH, BST_UNCHECKED);
    ApplyFineApproach();
    EnableStepsNumber();
    m_iMovementMode = MODE_STEP;
    m_bResumePhotodiodeTuning = false;
    m_bAutoApproach = false;
    const int iDirection = bWithdraw ? DIRECTION_WITHDRAW : -DIRECTION_WITHDRAW;
    m_iCurrentDirection = iDirection;
    CMicro* pMicro = GetMicro();
    PrepareOutputsForMotion(pMicro);
    // The scan's thread keeps watching Z: the tip is withdrawn without stopping it.
    if (pMicro)
        pMicro->ZWithdraw(FALSE);
    if (m_bAttocubeKind)
        SendAttocubeFixedAxes("stp");
    TakeMotionValues();
    StartMove(iDirection);
    // The steps' end, or the bound past their duration: the board is stopped either way.
    const int iBoundMs = GetMotionTimeoutMs(static_cast<int>(GetStepsDurationMs()) + ONE_STEP_MARGIN_MS);
    const ULONGLONG ulStart = GetTickCount64();
    while (MotionThreadStep(this, GetTickCount64() - ulStart, iBoundMs) == 0)
    {
    }
    StopBoardMotion();
    if (m_bAttocubeKind)
        SendAttocubeFixedAxes("gnd");
    if (pMicro && pMicro->IsWithdrawing())
        pMicro->EndZWithdraw(FALSE, FALSE, FALSE);
    m_iCurrentDirection = 0;
}

void CDialogApproachBeetle::StopBoardMotion()
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam || !pDPRam->SetActionAndWait(DO_NOTHING, -1))
        LogMessage("[CDialogApproachBeetle] The board did not acknowledge the end of the inertial motion");
}

void CDialogApproachBeetle::RelayMailboxReadings()
{
    CDsp* pDsp = GetDsp();
    CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    if (!pDsp || !pInputs)
        return;
    int iWord = 0;
    for (int i = 0; i < MAILBOX_WORDS_PER_PASS && pDsp->PollMailbox(&iWord) > 0; ++i)
    {
        const ApproachMailboxWord_t word = CThreadDSP::DecodeApproachMailboxWord(iWord);
        if (word.eKind == ApproachMailboxWord_t::INPUTS_1_AND_2)
        {
            pInputs->SetLastValue(1, word.sInput1);
            pInputs->SetLastValue(2, word.sInput2);
        }
        else
            // During an inertial motion every other word carries input 3.
            pInputs->SetLastValue(3, static_cast<short>(static_cast<unsigned int>(iWord) & 0xFFFFu));
        const ULONGLONG ulNow = GetTickCount64();
        if (m_bResumePhotodiodeTuning && ulNow - m_ulLastRelay > RELAY_PERIOD_MS)
        {
            m_ulLastRelay = ulNow;
            PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_RELAY_TO_PANELS, WM_PHOTODIODE_TUNE, 1);
        }
    }
}

UINT CDialogApproachBeetle::MotionThreadStep(CDialogApproachBeetle* pPanel, ULONGLONG ulElapsedMs,
                                             int iTimeoutMs)
{
    // The board sends the inputs' readings while it moves, so that the panels can show them.
    if (!pPanel->m_bFineApproach)
        pPanel->RelayMailboxReadings();
    Sleep(1);
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam)
        return WM_MOTION_STEPS_DONE;
    const int iWord2 = pDPRam->GetDPRamWord2();
    const bool bTimedOut = ulElapsedMs > static_cast<ULONGLONG>(iTimeoutMs);
    if (iWord2 == WORD2_IN_RANGE)
    {
        pDPRam->SetAction(DO_NOTHING);
        pDPRam->SetDPRamWord2(12);
        return WM_MOTION_IN_RANGE;
    }
    if (iWord2 == WORD2_STEPS_DONE || bTimedOut)
    {
        if (bTimedOut && !pPanel->IsPositionerTimed())
            LogMessage("[CDialogApproachBeetle] The inertial motion did not end within %d ms: stopped",
                       iTimeoutMs);
        pDPRam->SetAction(DO_NOTHING);
        pDPRam->SetDPRamWord2(13);
        return WM_MOTION_STEPS_DONE;
    }
    if (iWord2 == WORD2_REAR_CLAMP)
    {
        pDPRam->SetAction(DO_NOTHING);
        pDPRam->SetDPRamWord2(10);
        return WM_REAR_CLAMP_LIMIT;
    }
    return 0;
}

UINT CDialogApproachBeetle::MotionThreadProc(CCommonThread* pThread)
{
    auto* pPanel = static_cast<CDialogApproachBeetle*>(pThread->m_pData);
    const HWND hPanel = pPanel->GetSafeHwnd();
    const int iStart = pThread->GetClock();
    const int iTimeoutMs = pPanel->GetMotionTimeoutMs(MOTION_TIMEOUT_MS);
    UINT nNotice = 0;
    while (!pThread->m_bStopThread && nNotice == 0)
    {
        pThread->KeepAlive();
        nNotice = MotionThreadStep(pPanel, static_cast<ULONGLONG>(pThread->GetClock() - iStart), iTimeoutMs);
    }
    if (nNotice != 0 && hPanel)
        ::PostMessage(hPanel, nNotice, 0, 0);
    StopBoardMotion();
    if (hPanel)
        ::PostMessage(hPanel, WM_MOTION_THREAD_FINISHED, 0, 0);
    return 0;
}

void CDialogApproachBeetle::EndMotion(bool bRestartThread, bool bWithdraw)
{
    if (!m_thread.IsStopped() && !m_thread.Stop(TRUE))
        LogMessage("[CDialogApproachBeetle::EndMotion] The motion's watcher did not end within its bound");
    if (m_bAttocubeKind)
        SendAttocubeCommand("setm", "gnd");
    CMicro* pMicro = GetMicro();
    if (pMicro)
        pMicro->StopThread(FALSE, FALSE, TRUE);
    if (pMicro && bWithdraw)
        pMicro->ZWithdrawAndRefresh();
    // The coarse panel's tip stays withdrawn, and its thread stopped, until the panel closes.
    if (pMicro && pMicro->IsWithdrawing() && !bWithdraw && !IsCoarseXYPanel())
        pMicro->EndZWithdraw(TRUE, FALSE, m_bWithdrawalRestored ? FALSE : TRUE);
    ResetDirectionButtonTexts();
    if (pMicro && bRestartThread && !IsCoarseXYPanel())
        pMicro->RestartThread();
    EnableMotionSettings(true);
    ApplyFineApproach();
    SetMotionInterlocks(true, false);
    OnMotionRunning(false);
    m_iCurrentDirection = 0;
    RefreshTurboLed();
}

void CDialogApproachBeetle::SetMotionInterlocks(bool bLaserSwitchAllowed, bool bStarting)
{
    CElectronics* pElectronics = GetElectronics();
    if (!pElectronics)
        return;
    if (bStarting)
        pElectronics->WarnSecureButtonPressed("approaching", true, false);
    // Heads that are not read by a laser keep it as it is.
    const CHeadSettings* pHead = GetHeadSettings();
    const CString strType = pHead ? pHead->GetType() : CString();
    if (strType == "STM" || strType == "Tuning Fork")
        return;
    // The automatic approach stops on the laser's signal.
    if (bStarting && !pElectronics->IsLaserOn() && IsChecked(IDC_CHECK_BEETLE_AUTO_APPROACH))
    {
        CElectronics::ShowLaserCaution("motion");
        pElectronics->SetLaser(true, false, false);
    }
    pElectronics->EnableLaserControl(bLaserSwitchAllowed);
}

LRESULT CDialogApproachBeetle::OnMotionThreadFinished(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    CMicro* pMicro = GetMicro();
    if (m_bWithdrawalRestored && pMicro)
        pMicro->ZWithdrawAndRefresh();
    if (m_bResumePhotodiodeTuning)
    {
        if (CThreadDSP* pThread = GetThreadDSP())
            pThread->SetAction(THREAD_DO_PHOTODIODE_TUNE);
        m_bResumePhotodiodeTuning = false;
    }
    return 0;
}

LRESULT CDialogApproachBeetle::OnMotionInRange(WPARAM wParam, LPARAM /*lParam*/)
{
    if (wParam == 0)
        EndMotion(true, false);
    else if (CTopoDlgBar* pBar = GetTopoDlgBar())
        pBar->EnableBar(true);
    ReportInRange();
    return 0;
}

LRESULT CDialogApproachBeetle::OnApproachNotify(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    EndMotion(true, false);
    ReportInRange();
    return 0;
}

void CDialogApproachBeetle::ReportInRange()
{
    if (CMicro* pMicro = GetMicro(); pMicro && m_bFineApproach)
        pMicro->ZWithdraw(TRUE);
    PlayBeep(MB_OK);
    ShowMessage(IN_RANGE_TEXT);
    ReleaseOtherDirectionButtons(0);
    ResetDirectionButtonTexts();
}

LRESULT CDialogApproachBeetle::OnMotionStepsDone(WPARAM wParam, LPARAM /*lParam*/)
{
    if (wParam == 0)
        EndMotion(true, false);
    else
        // The fast-response leg ended: its button is free again.
        ResetDirectionButtonTexts();
    ReleaseOtherDirectionButtons(0);
    PlayBeep(MB_OK);
    return 0;
}

LRESULT CDialogApproachBeetle::OnRearClampLimit(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    MessageBeep(MB_OK);
    ShowMessage(REAR_CLAMP_TEXT);
    ReleaseOtherDirectionButtons(0);
    EndMotion(true, false);
    return 0;
}

LRESULT CDialogApproachBeetle::OnNumericChanged(WPARAM /*wParam*/, LPARAM lParam)
{
    if (lParam == reinterpret_cast<LPARAM>(static_cast<CNumericEdit*>(m_pEditMaxAmplitude.get())))
        UpdateAmplitudeLimit();
    else
        RefreshParametersWhileMoving();
    // The controller takes a new voltage or frequency at once, moving or not.
    if (m_bAttocubeKind)
        SendAttocubeEditValue(reinterpret_cast<const CNumericEdit*>(lParam));
    return 0;
}

void CDialogApproachBeetle::OnMovementMode(UINT /*nID*/)
{
    ReadMovementMode();
    EnableStepsNumber();
    RefreshParametersWhileMoving();
}

void CDialogApproachBeetle::EnableStepsNumber()
{
    // The number of steps counts only in the modes that step.
    const bool bSteps = m_iMovementMode != MODE_CONTINUOUS;
    m_pEditStepsNumber->EnableWindow(bSteps);
    GetDlgItem(IDC_SCROLL_STEPS_NUMBER)->EnableWindow(bSteps);
}

void CDialogApproachBeetle::ApplyThrottle(double lfThrottle)
{
    if (m_pEditFrequency->IsReadOnlyMode())
        return;
    const double t = std::clamp(lfThrottle, -1.0, 1.0);
    m_pEditFrequency->SetValue((0.5 - 0.5 * t) * 2475.0 + 25.0);
    m_pEditFrequency->RefreshColor(false, true);
    RefreshParametersWhileMoving();
}

LRESULT CDialogApproachBeetle::OnJoystickAxis(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (const CJoystick* pGamepad = GetGamepad())
        ApplyThrottle(pGamepad->GetThrottle());
    return 0;
}

int CDialogApproachBeetle::GamepadButtonControl(UINT message)
{
    constexpr std::pair<UINT, int> BUTTONS[] = {
        {WM_JOYSTICK_X, IDC_BEETLE_CHECK_MAS_X},   {WM_JOYSTICK_Y, IDC_BEETLE_CHECK_MAS_Y},
        {WM_JOYSTICK_A, IDC_BEETLE_CHECK_MENOS_X}, {WM_JOYSTICK_B, IDC_BEETLE_CHECK_MENOS_Y},
        {WM_JOYSTICK_Z, IDC_BEETLE_CHECK_MAS_Z},   {WM_JOYSTICK_R1, IDC_BEETLE_CHECK_MAS_Z},
        {WM_JOYSTICK_C, IDC_BEETLE_CHECK_MENOS_Z}, {WM_JOYSTICK_R2, IDC_BEETLE_CHECK_MENOS_Z}};
    for (const auto& [uMessage, nID] : BUTTONS)
        if (uMessage == message)
            return nID;
    return 0;
}

LRESULT CDialogApproachBeetle::OnJoystickStart(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    RefreshParametersWhileMoving();
    RefreshTurboLed();
    return 0;
}

LRESULT CDialogApproachBeetle::OnRefreshTurboLed(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    RefreshTurboLed();
    return 0;
}

void CDialogApproachBeetle::RefreshTurboLed()
{
    const CJoystick* pGamepad = GetGamepad();
    if (!pGamepad || !m_hWnd)
        return;
    const CDPRam* pDPRam = GetDPRam();
    const int iAck = pDPRam ? pDPRam->GetDPRamActionAck() : DO_NOTHING;
    const bool bLit = pGamepad->IsButtonPressed(WM_JOYSTICK_START) &&
                      (iAck == DO_APPROACH_BEETLE || iAck == DO_APPROACH_INERTIAL);
    const int nLed =
        m_bSlowFrequencyKind ? IDC_CHECK_BEETLE_SLOW_FRECUENCY_TURBO : IDC_CHECK_BEETLE_FRECUENCY_TURBO;
    if (IsChecked(nLed) != bLit)
        CheckDlgButton(nLed, bLit ? BST_CHECKED : BST_UNCHECKED);
}

LRESULT CDialogApproachBeetle::OnJoystickButton10(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    // Both the press and the release toggle: the clamps stay released while the button is held.
    if (const CWnd* pButton = GetDlgItem(IDC_BUTTON_RELEASE_CLAMPS);
        m_strKind == "Inch Walker" && pButton && pButton->IsWindowEnabled())
        ToggleClamps();
    return 0;
}

void CDialogApproachBeetle::SetStickReference(int iStick, double lfValue)
{
    (iStick == 1 ? m_lfStickReference1 : m_lfStickReference2) = lfValue;
}

CNumericColorEdit* CDialogApproachBeetle::GetStickSpeedEdit() const
{
    if (m_bAmplitudeStickKind)
        return m_pEditAmplitude.get();
    return m_bSlowFrequencyKind ? m_pEditSlowFrequency.get() : m_pEditFrequency.get();
}

void CDialogApproachBeetle::SetStickSpeed(CNumericColorEdit* pEdit, double lfValue)
{
    if (pEdit->IsReadOnlyMode())
        return;
    pEdit->SetValue(lfValue);
    pEdit->RefreshColor(false, true);
}

void CDialogApproachBeetle::PressDirectionButton(int iDirection, bool bPress)
{
    auto* pButton = dynamic_cast<CButton*>(GetDirectionButton(iDirection));
    if (!pButton)
        return;
    const bool bTicked = pButton->GetCheck() == BST_CHECKED;
    if (bPress && !bTicked)
    {
        pButton->SetCheck(BST_CHECKED);
        if (m_bFastResponse)
            RequestFastDirection(iDirection);
        else
            StartMotion(iDirection);
    }
    else if (!bPress && bTicked)
    {
        pButton->SetCheck(BST_UNCHECKED);
        if (m_bFastResponse)
            RequestFastDirection(0);
        else
            EndMotion(true, false);
    }
}

LRESULT CDialogApproachBeetle::OnJoystickStick(WPARAM wParam, LPARAM lParam)
{
    const int iStick = static_cast<int>(wParam);
    const int iCurrent = m_bFastResponse ? m_iFastCurrent.load() : m_iCurrentDirection.load();
    // A fast-response leg is being started or stopped: the stick is read again once it is.
    if (m_bFastResponse && m_iFastRequested != m_iFastCurrent)
    {
        PostMessage(WM_JOYSTICK_STICK, wParam, lParam);
        return 0;
    }
    const CJoystick* pGamepad = GetGamepad();
    // The right stick moves the slider, the left one the coarse XY motion.
    const bool bCoarse = IsCoarseXYPanel();
    if (iStick != (bCoarse ? 1 : 2) || !pGamepad)
        return 0;
    if (!bCoarse && IsChecked(IDC_CHECK_BEETLE_AUTO_APPROACH) && !m_bFineApproach)
    {
        ShowMessage(STICK_IN_AUTO_APPROACH_TEXT);
        return 0;
    }
    CNumericColorEdit* pSpeed = GetStickSpeedEdit();
    const POINT position = pGamepad->GetStickPosition(iStick);
    const int ax = std::abs(position.x);
    const int ay = std::abs(position.y);
    int iDirection = DIRECTION_NONE;
    const int iVertical = bCoarse ? DIRECTION_PLUS_Y : DIRECTION_WITHDRAW;
    if (ay < ax && ax > STICK_CENTRE_ZONE)
        iDirection = ApplyAxisSigns(position.x > 0 ? DIRECTION_PLUS_X : -DIRECTION_PLUS_X);
    else if (ax < ay && ay > STICK_CENTRE_ZONE)
        iDirection = ApplyAxisSigns(position.y < 0 ? iVertical : -iVertical);
    const DirectionAvailability_t available = GetDirectionAvailability(m_strKind);
    if ((std::abs(iDirection) == DIRECTION_PLUS_X && !available.bX) ||
        (std::abs(iDirection) == DIRECTION_PLUS_Y && !available.bY) ||
        (std::abs(iDirection) == DIRECTION_WITHDRAW && !available.bZ))
        return 0;
    if (iDirection == DIRECTION_NONE)
    {
        if (iCurrent != DIRECTION_NONE)
        {
            SetStickSpeed(pSpeed, GetStickReference(iStick));
            PressDirectionButton(iCurrent, false);
        }
        return 0;
    }
    const double lfDeflection = std::max(ax, ay) / STICK_FULL_DEFLECTION;
    if (iDirection == iCurrent)
    {
        // The running motion takes the new speed at once.
        SetStickSpeed(pSpeed, GetStickReference(iStick) * lfDeflection);
        TakeMotionValues();
        StartMove(0);
        return 0;
    }
    if (iCurrent != DIRECTION_NONE)
        PressDirectionButton(iCurrent, false);
    else
        SetStickReference(iStick, pSpeed->GetValue());
    SetStickSpeed(pSpeed, GetStickReference(iStick) * lfDeflection);
    PressDirectionButton(iDirection, true);
    return 0;
}

void CDialogApproachBeetle::OnPolarity(UINT nID)
{
    m_nPolarityRadio = static_cast<int>(nID);
    RefreshParametersWhileMoving();
}

void CDialogApproachBeetle::SetWaveKind(const CString& strWaveKind)
{
    m_strWaveKind = strWaveKind;
    int iNumber = 0;
    for (int i = 1; i < static_cast<int>(std::size(WAVE_NAMES)); ++i)
        if (strWaveKind == WAVE_NAMES[i])
            iNumber = i;
    m_iWaveNumber = iNumber;
}

void CDialogApproachBeetle::OnWaveKind(UINT nID)
{
    for (std::size_t i = 0; i < std::size(WAVE_RADIOS); ++i)
        if (static_cast<UINT>(WAVE_RADIOS[i]) == nID)
            SetWaveKind(WAVE_NAMES[i]);
    RefreshParametersWhileMoving();
}

void CDialogApproachBeetle::OnAmplitudeLimit()
{
    UpdateAmplitudeLimit();
}

void CDialogApproachBeetle::UpdateAbsoluteValueTip()
{
    const CFeedback* pFeedback = GetFeedback();
    const CString strChannel = pFeedback ? pFeedback->GetChannelName() : CString();
    CString strTip;
    strTip.Format(m_bAbsoluteValueInStop ? "Stops when |%s| > |SetPoint|" : "Stops when %s > SetPoint",
                  strChannel.GetString());
    UpdateToolTip(IDC_CHECK_ABS_IN_STOP, strTip);
}

void CDialogApproachBeetle::OnAbsoluteValueInStop()
{
    m_bAbsoluteValueInStop = IsChecked(IDC_CHECK_ABS_IN_STOP);
    UpdateAbsoluteValueTip();
    RefreshParametersWhileMoving();
}

void CDialogApproachBeetle::OnOutputChannelChanged()
{
    const int iSelected = m_comboOutputChannel.GetCurSel();
    CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
    if (iSelected < 0 || !pOutputs)
        return;
    CString strName;
    m_comboOutputChannel.GetLBText(iSelected, strName);
    if (CChannel* pChannel = pOutputs->FindChannel(strName))
        m_pOutputChannel = pChannel;
    if (m_strKind == "Inertial Custom" && m_pOutputChannel)
        SetDlgItemText(IDC_STATIC_BEETLE_AMPLITUDE, "Amplitude (" + m_pOutputChannel->GetUnitName() + "):");
    UpdateAmplitudeLimit();
}

void CDialogApproachBeetle::ToggleClamps()
{
    m_bClampsReleased = !m_bClampsReleased;
    SetDlgItemText(IDC_BUTTON_RELEASE_CLAMPS, m_bClampsReleased ? "Press Clamps" : "Release Clamps");
    if (m_bClampsReleased)
        DisableDirectionButtons(0);
    else
        EnableDirectionButtons();
    CPio* pPio = GetPio();
    CDPRam* pDPRam = GetDPRam();
    const auto SetDac = [&](int iValue)
    {
        if (!pDPRam)
            return;
        pDPRam->SetDPRamParameter(CLAMP_DAC_OUTPUT, 1);
        pDPRam->SetDPRamParameter(iValue, 2);
        pDPRam->SetDPRamParameter(FloatWord(-1.0), 3);
        pDPRam->SetDPRamParameter(-1, 4);
        pDPRam->SetDPRamParameter(0, 5);
        if (!pDPRam->SetActionAndWait(DO_SET_DAC_VALUE, DPRAM_WAIT_MS))
            LogMessage("[CDialogApproachBeetle::ToggleClamps] The board did not take the clamp voltage %d",
                       iValue);
    };
    if (!pPio)
        return;
    if (m_bClampsReleased)
    {
        pPio->SetDigitalSignal(CLAMP_RELEASE_LINE, true, false, true, false);
        SetDac(CLAMP_RELEASED_DAC);
        pPio->SetTwoDigitalSignals(CLAMP_FRONT_LINE, CLAMP_REAR_LINE, false, true, true);
    }
    else
    {
        pPio->SetTwoDigitalSignals(CLAMP_FRONT_LINE, CLAMP_REAR_LINE, true, true, true);
        SetDac(0);
        pPio->SetDigitalSignal(CLAMP_RELEASE_LINE, false, false, true, false);
    }
}

void CDialogApproachBeetle::OnFastResponse()
{
    if (IsChecked(IDC_BEETLE_CHECK_FAST_RESPONSE) != m_bFastResponse)
        SetFastResponseMode(!m_bFastResponse);
}

void CDialogApproachBeetle::SetFastResponseMode(bool bOn)
{
    CMicro* pMicro = GetMicro();
    CThreadDSP* pThread = GetThreadDSP();
    CTopoDlgBar* pBar = GetTopoDlgBar();
    if (bOn)
    {
        m_iSavedThreadAction = pThread ? pThread->GetAction() : THREAD_DO_NOTHING;
        m_bThreadWasRunning = pMicro && pMicro->StopThread(FALSE, TRUE, TRUE);
        m_bFineWasOn = m_bFineApproach;
        if (m_bFineWasOn)
        {
            CheckDlgButton(IDC_CHECK_BEETLE_FINE_APPROACH, BST_UNCHECKED);
            ApplyFineApproach();
        }
        m_bResumePhotodiodeTuning = m_iSavedThreadAction == THREAD_DO_PHOTODIODE_TUNE;
        const CGainsManager* pGains = GetGainsManager();
        if (const CElectronics* pElectronics = GetElectronics();
            pMicro && pElectronics && pGains && pGains->IsAutomatic() && UsesXYOutputs())
            pMicro->ChangeXYGain(pElectronics->GetMaxXGainValue(), 0);
        ReadMovementMode();
        m_bAutoApproach = IsChecked(IDC_CHECK_BEETLE_AUTO_APPROACH);
        TakeMotionValues();
        if (CDPRam* pDPRam = GetDPRam())
            pDPRam->SetAction(DO_NOTHING);
        if (pThread)
            pThread->SetAction(THREAD_DO_NOTHING);
        m_iFastRequested = 0;
        m_iFastCurrent = 0;
        m_bFastResponse = true;
        m_thread.SetFunction(&CDialogApproachBeetle::FastResponseThreadProc, this);
        if (pBar)
            pBar->EnableBar(false);
        if (!m_thread.Start())
            LogMessage("[CDialogApproachBeetle::SetFastResponseMode] The fast-response thread did not start");
        CheckDlgButton(IDC_BEETLE_CHECK_FAST_RESPONSE, BST_CHECKED);
        return;
    }
    if (!m_thread.Stop(TRUE))
        LogMessage(
            "[CDialogApproachBeetle::SetFastResponseMode] The fast-response thread did not end in its bound");
    m_thread.SetFunction(&CDialogApproachBeetle::MotionThreadProc, this);
    m_bFastResponse = false;
    m_iFastRequested = 0;
    m_iFastCurrent = 0;
    if (m_hWnd)
    {
        CheckDlgButton(IDC_BEETLE_CHECK_FAST_RESPONSE, BST_UNCHECKED);
        ReleaseOtherDirectionButtons(0);
        ResetDirectionButtonTexts();
        if (m_bFineWasOn)
        {
            CheckDlgButton(IDC_CHECK_BEETLE_FINE_APPROACH, BST_CHECKED);
            ApplyFineApproach();
        }
    }
    m_bResumePhotodiodeTuning = false;
    if (pMicro && m_bThreadWasRunning)
        pMicro->RestartThread();
    if (pThread)
        pThread->SetAction(m_iSavedThreadAction);
    if (pBar)
        pBar->EnableBar(true);
    RefreshTurboLed();
}

void CDialogApproachBeetle::RequestFastDirection(int iDirection)
{
    if (m_iFastCurrent != 0)
    {
        ReleaseOtherDirectionButtons(iDirection);
        ResetDirectionButtonTexts();
    }
    if (CWnd* pButton = GetDirectionButton(iDirection))
        pButton->SetWindowText("&Stop");
    m_iFastRequested = iDirection;
}

UINT CDialogApproachBeetle::FastResponseThreadProc(CCommonThread* pThread)
{
    auto* pPanel = static_cast<CDialogApproachBeetle*>(pThread->m_pData);
    const HWND hPanel = pPanel->GetSafeHwnd();
    CDPRam* pDPRam = GetDPRam();
    int iStart = 0;
    while (!pThread->m_bStopThread && pDPRam)
    {
        pThread->KeepAlive();
        const int iRequested = pPanel->m_iFastRequested;
        if (iRequested != pPanel->m_iFastCurrent)
        {
            if (CThreadDSP* pDspThread = GetThreadDSP();
                pDspThread && pDspThread->GetAction() == THREAD_DO_PHOTODIODE_TUNE)
                pDspThread->SetAction(THREAD_DO_NOTHING);
            StopBoardMotion();
            if (iRequested != 0)
                pPanel->StartMove(iRequested);
            pPanel->m_iFastCurrent = iRequested;
            iStart = pThread->GetClock();
        }
        else if (pPanel->m_iFastCurrent != 0)
        {
            const int iWord2 = pDPRam->GetDPRamWord2();
            const bool bStepping = pPanel->m_iMovementMode != MODE_CONTINUOUS;
            const bool bTimedOut = pThread->GetClock() - iStart > MOTION_TIMEOUT_MS;
            if (iWord2 == WORD2_IN_RANGE || (bStepping && iWord2 == WORD2_STEPS_DONE) || bTimedOut)
            {
                // The next pass sees no direction requested and stops the board's action.
                pDPRam->SetAction(DO_NOTHING);
                pDPRam->SetDPRamWord2(iWord2 == WORD2_IN_RANGE ? 12 : 13);
                pPanel->m_iFastRequested = 0;
                if (hPanel)
                    ::PostMessage(hPanel,
                                  iWord2 == WORD2_IN_RANGE ? WM_MOTION_IN_RANGE : WM_MOTION_STEPS_DONE, 1, 0);
            }
        }
        // A new direction starts at once: the loop only yields.
        std::this_thread::yield();
    }
    if (pPanel->m_iFastCurrent != 0)
        StopBoardMotion();
    return 0;
}

void CDialogApproachBeetle::OnFineApproach()
{
    ApplyFineApproach();
}

void CDialogApproachBeetle::ApplyFineApproach()
{
    m_bFineApproach = IsChecked(IDC_CHECK_BEETLE_FINE_APPROACH);
    if (m_bFineApproach)
    {
        if (!IsChecked(IDC_RADIO_BEETLE_STEP))
        {
            CheckRadio(IDC_RADIO_BEETLE_STEP, IDC_RADIO_BEETLE_STEP_PLUS_CONTINUOUS, IDC_RADIO_BEETLE_STEP);
            OnMovementMode(IDC_RADIO_BEETLE_STEP);
        }
        CheckDlgButton(IDC_CHECK_BEETLE_AUTO_APPROACH, BST_UNCHECKED);
    }
    GetDlgItem(IDC_CHECK_BEETLE_AUTO_APPROACH)->EnableWindow(!m_bFineApproach);
    m_pEditStepsNumber->EnableWindow(!m_bFineApproach && m_iMovementMode != MODE_CONTINUOUS);
    // The mode stays Step while the fine approach is on.
    for (const int nID :
         {IDC_RADIO_BEETLE_STEP, IDC_RADIO_BEETLE_CONTINUOUS, IDC_RADIO_BEETLE_STEP_PLUS_CONTINUOUS})
        GetDlgItem(nID)->EnableWindow(!m_bFineApproach);
}

void CDialogApproachBeetle::SetFineApproachParameters(double lfWaitTime, double lfWithdrawTime, double lfP,
                                                      double lfI, int iSteps)
{
    m_lfFineWaitTime = lfWaitTime;
    m_lfFineWithdrawTime = lfWithdrawTime;
    m_lfFineP = lfP;
    m_lfFineI = lfI;
    m_iFineSteps = iSteps;
}

void CDialogApproachBeetle::OnFineApproachSettings()
{
    CDialogFineApproachParameters dialog(m_lfFineWaitTime, m_lfFineWithdrawTime, m_lfFineP, m_lfFineI,
                                         m_iFineSteps, this);
    if (dialog.DoModal() == IDOK)
        SetFineApproachParameters(dialog.GetWaitTime(), dialog.GetWithdrawTime(), dialog.GetP(),
                                  dialog.GetI(), dialog.GetSteps());
}

void CDialogApproachBeetle::OnReleaseClamps()
{
    ToggleClamps();
}

void CDialogApproachBeetle::FitZOffset()
{
    CWaitCursor wait;
    CMicro* pMicro = GetMicro();
    const BOOL bStopped = pMicro ? pMicro->StopThread(TRUE, TRUE, TRUE) : FALSE;
    CMainDAFrame* pFrame = GetMainDAFrame();
    if (pFrame && pFrame->GetSafeHwnd())
    {
        CString strWait = "Please wait...";
        pFrame->SendMessage(WM_SHOW_WAIT_TEXT, reinterpret_cast<WPARAM>(&strWait), 0);
    }
    CDPRam* pDPRam = GetDPRam();
    if (pDPRam && pDPRam->SetActionAndWait(DO_FIT_Z_OFFSET, DPRAM_WAIT_MS))
    {
        const CPiezoSettings* pPiezo = GetActivePiezoSettings();
        const double lfOffset =
            pDPRam->GetDPRamWord2() * 15.0 * VOLTS_PER_DAC * (pPiezo ? pPiezo->GetZCalibration() : 0.0);
        if (CElectronics* pElectronics = GetElectronics())
            pElectronics->SetZOffset(lfOffset, false, true, false, false);
    }
    else
        LogMessage("[CDialogApproachBeetle::FitZOffset] The board did not fit the Z offset");
    if (pFrame && pFrame->GetSafeHwnd())
        pFrame->SendMessage(WM_HIDE_WAIT_TEXT, 0, 0);
    if (bStopped && pMicro)
        pMicro->RestartThread();
}

void CDialogApproachBeetle::OnFitZOffset()
{
    FitZOffset();
}

void CDialogApproachBeetle::OnClose()
{
    if (IsMoving())
    {
        ShowMessage(CANNOT_CLOSE_TEXT);
        return;
    }
    if (m_bClampsReleased)
        ToggleClamps();
    if (m_bFastResponse)
        SetFastResponseMode(false);
    m_bClosing = true;
    SaveSettings();
    HidePanel();
}

void CDialogApproachBeetle::OnOK()
{
    // Return in an edit enters its value; the panel stays.
}

void CDialogApproachBeetle::OnCancel()
{
    // Esc does nothing: the panel closes from its title bar.
    if (m_bClosing)
        HidePanel();
}

void CDialogApproachBeetle::OnDestroy()
{
    SaveKindSettings();
    DestroyRotationIcons();
    CDialogApproach::OnDestroy();
}
