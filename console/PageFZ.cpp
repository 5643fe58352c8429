#include "console/PageFZ.h"

#include <vector>

#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/CurveAccessors.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/CurveRunMessages.h"
#include "acquisition/CurveSettingsValues.h"
#include "acquisition/CurveWithIVsAcqSettings.h"
#include "acquisition/FZDAData.h"
#include "acquisition/FZSavingOptions.h"
#include "acquisition/GCSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/ScanOptions.h"
#include "console/ConsoleAccessors.h"
#include "console/CurvePointsList.h"
#include "console/CurveSheetMessages.h"
#include "console/MainDAFrame.h"
#include "console/ModelessPropertySheetFZ.h"
#include "console/PSFrameFZ.h"
#include "console/PageDACurveView.h"
#include "controls/ControlHelpers.h"
#include "controls/NumericColorEdit.h"
#include "devices/CommonLockIn.h"
#include "devices/DeviceAccessors.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "resources/Resource.h"

namespace
{
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF LIGHT_GREY = RGB(200, 200, 200);
constexpr COLORREF LIGHT_YELLOW = RGB(255, 255, 200);
constexpr COLORREF YELLOW = RGB(255, 255, 0);

constexpr unsigned FZ = 1;
constexpr unsigned IZ = 2;
constexpr unsigned IV = 4;
constexpr unsigned ZV = 8;
constexpr unsigned GC = 16;
constexpr unsigned ALL = FZ | IZ | IV | ZV | GC;

constexpr UINT TEMPLATES[CURVE_KIND_COUNT] = {IDD_PROPPAGE_DA_FZ_SETTINGS, IDD_PROPPAGE_DA_IZ_SETTINGS,
                                              IDD_PROPPAGE_DA_IV_SETTINGS, IDD_PROPPAGE_DA_ZV_SETTINGS,
                                              IDD_PROPPAGE_DA_GC_SETTINGS};
constexpr const char* DO_TEXTS[CURVE_KIND_COUNT] = {"Do FZ", "Do IZ", "Do IV", "Do ZV", "Do Curve"};
constexpr const char* GROUP_TEXTS[CURVE_KIND_COUNT] = {"FZ Settings", "IZ Settings", "IV Settings",
                                                       " ZV Settings ", "Generic Curves Settings"};
constexpr const char* SECTIONS[CURVE_KIND_COUNT] = {"FZ Dialog", "IZ Dialog", "IV Dialog", "ZV Dialog",
                                                    "GC Dialog"};

// A numeric field of the page: on which kinds' layouts it stands, how it is set up.
struct EditSetUp_t
{
    UINT nID;
    UINT nScrollID;
    unsigned nKinds;
    const char* pszName;
    int iDecimals;
    unsigned nNegativeKinds;
    // Proportional steps of 10 %, 1 % and 0.1 %, else additive steps of 1.
    bool bProportional;
    bool bReadOnly;
    // Enforced limits when bLimited; the integer digits the field may hold.
    bool bLimited;
    double lfMinimum;
    double lfMaximum;
    int iMaxDigits;
};
constexpr int ANY_DIGITS = 0x7FFF;
// In the order of CPageFZ::Edit_e.
constexpr EditSetUp_t EDITS[CPageFZ::EDIT_COUNT] = {
    {IDC_EDIT_FZ_RECOVER_TIME, IDC_SCROLL_FZ_RECOVER_TIME, FZ | IZ | IV | GC, "Recover time", 0, 0, true,
     false, false, 0, 0, ANY_DIGITS},
    {IDC_EDIT_FZ_RECOVER_TIME_FEEDBACKOFF, IDC_SCROLL_FZ_RECOVER_TIME_FEEDBACKOFF, IV | GC,
     "Recover time feedback off", 1, 0, true, false, false, 0, 0, ANY_DIGITS},
    {IDC_EDIT_FZ_OVERVOLTAGE, IDC_SCROLL_FZ_OVERVOLTAGE, IV | GC, "Overvoltage", 0, 0, true, false, false, 0,
     0, ANY_DIGITS},
    {IDC_EDIT_FZ_FORWARD, IDC_SCROLL_FZ_FORWARD, ALL, "Z Forward motion", 3, IV | ZV | GC, true, false, false,
     0, 0, ANY_DIGITS},
    {IDC_EDIT_FZ_BACKWARD, IDC_SCROLL_FZ_BACKWARD, ALL, "Z Backward motion", 3, IV | ZV | GC, true, false,
     false, 0, 0, ANY_DIGITS},
    {IDC_EDIT_FZ_INITIAL_Z, IDC_SCROLL_FZ_INITIAL_Z, FZ | IZ | IV | GC, "Initial Z motion", 3, ALL, true,
     false, false, 0, 0, ANY_DIGITS},
    {IDC_EDIT_FZ_LIMIT, 0, FZ | IZ | GC, "Limit value", 6, ALL, true, false, false, 0, 0, ANY_DIGITS},
    {IDC_EDIT_FZ_NUMBER, IDC_SCROLL_FZ_NUMBER, ALL, "Number of FZ's", 0, 0, false, false, true, 1, 99999, 5},
    {IDC_EDIT_FZ_SAMPLES, IDC_SCROLL_FZ_SAMPLE, FZ | IZ | IV | ZV, "Number of samples", 0, 0, false, false,
     true, 1, 10000, ANY_DIGITS},
    {IDC_EDIT_FZ_IV_NUMBER, IDC_SCROLL_FZ_IV_NUMBER, FZ | IZ, "Number of IV's", 0, 0, false, false, true, 1,
     1000, ANY_DIGITS},
    {IDC_EDIT_FZ_IV_SAMPLES, IDC_SCROLL_FZ_IV_SAMPLES, FZ | IZ, "Number of IV samples", 0, 0, false, false,
     true, 1, 10000, ANY_DIGITS},
    {IDC_EDIT_FZ_SPEED, IDC_SCROLL_FZ_SPEED, ALL, "Speed", 3, 0, true, false, false, 0, 0, ANY_DIGITS},
    {IDC_EDIT_FZ_IV_MAXIMUM_BIAS, IDC_SCROLL_FZ_IV_MAXIMUM_BIAS, FZ | IZ, "Second bias voltage", 0, ALL, true,
     false, false, 0, 0, ANY_DIGITS},
    {IDC_EDIT_FZ_MINIMUM_BIAS, IDC_SCROLL_FZ_IV_MINIMUM_BIAS, FZ | IZ, "First bias voltage", 0, ALL, true,
     false, false, 0, 0, ANY_DIGITS},
    {IDC_EDIT_FZ_TIME, 0, ALL, "Delay in contact", 0, 0, true, true, false, 0, 0, ANY_DIGITS},
    {IDC_EDIT_FZ_IV_SPEED, 0, FZ | IZ, "Delay in contact", 4, 0, true, true, false, 0, 0, ANY_DIGITS},
    {IDC_EDIT_FZ_IV_TIME, 0, FZ | IZ, "Delay in contact", 0, 0, true, true, false, 0, 0, ANY_DIGITS},
    {IDC_EDIT_FZ_IV_WAIT_TIME, IDC_SCROLL_FZ_IV_WAIT_TIME, FZ | IZ, "Wait time in IV", 1, 0, true, false,
     false, 0, 0, ANY_DIGITS},
    {IDC_EDIT_FZ_WAIT_TIME, IDC_SCROLL_FZ_WAIT_TIME, IZ | IV | ZV | GC, "Wait time in IZ", 1, 0, true, false,
     false, 0, 0, ANY_DIGITS},
    {IDC_EDIT_FZ_DECAY, IDC_SCROLL_FZ_DECAY, GC, "Decay", 0, 0, false, false, true, 0, 100, 3},
    {IDC_EDIT_GC_INITIAL_VALUE_2NDCHN, IDC_SCROLL_GC_INITIAL_VALUE_2NDCHN, GC, "Initial Value 2nd", 3, ALL,
     true, false, false, 0, 0, ANY_DIGITS},
    {IDC_EDIT_GC_FINAL_VALUE_2NDCHN, IDC_SCROLL_GC_FINAL_VALUE_2NDCHN, GC, "Final Value 2nd", 3, ALL, true,
     false, false, 0, 0, ANY_DIGITS},
    {IDC_EDIT_FZ_INITIAL_WAIT_TIME, IDC_SCROLL_FZ_INITIAL_WAIT_TIME, GC, "Initial wait time", 1, 0, true,
     false, false, 0, 0, ANY_DIGITS},
};

// One control of the layouts and the kinds whose layout has it.
struct LayoutItem_t
{
    unsigned nKinds;
    CDialog::UnitItem_t item;
};

constexpr DWORD EDIT = WS_TABSTOP;
constexpr DWORD CHECK = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD RADIO_FIRST = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
constexpr DWORD RADIO = BS_AUTORADIOBUTTON;
constexpr DWORD LIST = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

// A labelled numeric field with its scroll bar in the left column (x 10) or right column (x 148).
void AddField(std::vector<LayoutItem_t>& items, unsigned nKinds, int x, int y, const char* pszLabel,
              UINT nLabelID, CPageFZ::Edit_e eEdit)
{
    const EditSetUp_t& field = EDITS[eEdit];
    items.push_back({nKinds, {"Static", pszLabel, 0, x, y + 2, 62, 8, nLabelID}});
    items.push_back({nKinds, {"Edit", "", EDIT, x + 64, y, 40, 12, field.nID}});
    if (field.nScrollID)
        items.push_back({nKinds, {"ScrollBar", "", SBS_HORZ, x + 106, y, 16, 12, field.nScrollID}});
}

const std::vector<LayoutItem_t>& LayoutItems()
{
    static const std::vector<LayoutItem_t> items = []
    {
        using E = CPageFZ;
        std::vector<LayoutItem_t> v;
        const int L = 10;
        const int R = 148;
        for (int k = 0; k < CURVE_KIND_COUNT; ++k)
            v.push_back({1u << k, {"Button", GROUP_TEXTS[k], BS_GROUPBOX, 5, 2, 133, 290, IDC_STATIC}});
        AddField(v, FZ, L, 12, "Number of FZs:", IDC_STATIC, E::EDIT_NUMBER);
        AddField(v, IZ, L, 12, "Number of IZs:", IDC_STATIC, E::EDIT_NUMBER);
        AddField(v, IV, L, 12, "Number of IVs:", IDC_STATIC, E::EDIT_NUMBER);
        AddField(v, ZV, L, 12, "Number of ZVs:", IDC_STATIC, E::EDIT_NUMBER);
        AddField(v, GC, L, 12, "Number of curves:", IDC_STATIC, E::EDIT_NUMBER);
        v.push_back({ALL, {"Static", "Points:", 0, L, 27, 62, 8, IDC_STATIC}});
        v.push_back({ALL, {"ComboBox", "", LIST, L + 64, 25, 58, 120, IDC_VIEWER_COMBO_FZ_POINTS}});
        AddField(v, FZ | IZ | IV | ZV, L, 38, "Samples/Point:", IDC_STATIC, E::EDIT_SAMPLES);
        AddField(v, FZ | IZ | IV | GC, L, 51, "Initial Z (nm):", IDC_LABEL_INITIAL_Z, E::EDIT_INITIAL_Z);
        AddField(v, FZ | IZ, L, 64, "Z 1st (nm):", IDC_LABEL_Z_FWD, E::EDIT_FORWARD);
        AddField(v, IV | GC, L, 64, "Initial Value (mV):", IDC_LABEL_Z_FWD, E::EDIT_FORWARD);
        AddField(v, ZV, L, 64, "Voltage 1 (mV):", IDC_LABEL_Z_FWD, E::EDIT_FORWARD);
        AddField(v, FZ | IZ, L, 77, "Z 2nd (nm):", IDC_LABEL_Z_BWD, E::EDIT_BACKWARD);
        AddField(v, IV | GC, L, 77, "Final Value(mV):", IDC_LABEL_Z_BWD, E::EDIT_BACKWARD);
        AddField(v, ZV, L, 77, "Voltage 2 (mV):", IDC_LABEL_Z_BWD, E::EDIT_BACKWARD);
        AddField(v, FZ | IZ, L, 90, "Speed (nm/s):", IDC_LABEL_SPEED, E::EDIT_SPEED);
        AddField(v, IV | GC, L, 90, "Speed (mV/s.):", IDC_LABEL_SPEED, E::EDIT_SPEED);
        AddField(v, ZV, L, 90, "Speed (mV/s):", IDC_LABEL_SPEED, E::EDIT_SPEED);
        AddField(v, ALL, L, 103, "Total Time (ms):", IDC_STATIC, E::EDIT_TOTAL_TIME);
        AddField(v, IZ | IV | ZV, L, 116, "Wait Time (ms):", IDC_STATIC_GC_WAIT_TIME, E::EDIT_WAIT_TIME);
        AddField(v, GC, L, 116, "Intermediate wait (ms):", IDC_STATIC_GC_WAIT_TIME, E::EDIT_WAIT_TIME);
        AddField(v, GC, L, 129, "Initial wait time(ms):", IDC_STATIC, E::EDIT_INITIAL_WAIT_TIME);
        v.push_back(
            {FZ, {"Button", "Feedback On between FZ", CHECK, L, 143, 120, 10, IDC_CHECK_RECOVER_ENABLE}});
        v.push_back(
            {IZ, {"Button", "Feedback On between IZ", CHECK, L, 143, 120, 10, IDC_CHECK_RECOVER_ENABLE}});
        v.push_back(
            {IV, {"Button", "Recover time between IV", CHECK, L, 143, 120, 10, IDC_CHECK_RECOVER_ENABLE}});
        v.push_back(
            {GC,
             {"Button", "Recover time between curves", CHECK, L, 143, 120, 10, IDC_CHECK_RECOVER_ENABLE}});
        AddField(v, FZ | IZ, L, 155, "Recover time(ms):", IDC_STATIC, E::EDIT_RECOVER_TIME);
        AddField(v, IV | GC, L, 155, "Recover time feedback on(ms):", IDC_STATIC, E::EDIT_RECOVER_TIME);
        AddField(v, IV | GC, L, 168, "Recover time feedback off(ms):", IDC_STATIC, E::EDIT_RECOVER_TIME_OFF);
        AddField(v, IV | GC, L, 181, "Overvoltage(%):", IDC_LABEL_OVERVOLTAGE, E::EDIT_OVERVOLTAGE);
        AddField(v, GC, L, 194, "Decay(%):", IDC_LABEL_DECAY, E::EDIT_DECAY);
        v.push_back(
            {FZ | IZ, {"Button", "First Forward", RADIO_FIRST, L, 209, 60, 10, IDC_RADIO_FIRST_FORWARD}});
        v.push_back(
            {FZ | IZ, {"Button", "First Backward", RADIO, L + 62, 209, 62, 10, IDC_RADIO_FIRST_BACKWARD}});
        v.push_back({IV | GC, {"Button", "Forward", RADIO_FIRST, L, 209, 50, 10, IDC_IV_FORWARD}});
        v.push_back({IV | GC,
                     {"Button", "Forward && Backward", RADIO, L + 52, 209, 72, 10, IDC_IV_BACKWARD_FORWARD}});
        v.push_back(
            {FZ, {"Button", "Smooth acquired data", CHECK, L, 223, 120, 10, IDC_CHECK_FZ_SETTINGS_SMOOTH}});
        v.push_back(
            {IZ | IV | GC, {"Button", "Smooth", CHECK, L, 223, 120, 10, IDC_CHECK_FZ_SETTINGS_SMOOTH}});
        v.push_back(
            {IV | GC, {"Button", "Stairs voltage", CHECK, L, 236, 120, 10, IDC_CHECK_STAIRS_VOLTAGE}});
        v.push_back({IZ, {"Button", "Bias zero during IZ", CHECK, L, 236, 120, 10, IDC_CHECK_FZ_BIAS_VALUE}});
        v.push_back(
            {IV | GC,
             {"Button", "Feedback On during ramp", CHECK, L, 249, 120, 10, IDC_CHECK_KEEP_FEEDBACK_ACTIVE}});
        v.push_back({IV, {"Button", "Start value", CHECK, L, 262, 120, 10, IDC_CHECK_IV_START_VALUE1}});

        // The limits.
        v.push_back({FZ | IZ | GC, {"Button", "Limits", BS_GROUPBOX, 143, 2, 132, 74, IDC_STATIC}});
        v.push_back({FZ | IZ, {"Button", "Active on FZ", CHECK, R, 12, 60, 10, IDC_CHECK_FZ_LIMIT}});
        v.push_back({GC, {"Button", "Active Limits", CHECK, R, 12, 60, 10, IDC_CHECK_FZ_LIMIT}});
        v.push_back({FZ | IZ, {"Button", "Active on IV", CHECK, R + 62, 12, 60, 10, IDC_CHECK_FZ_IV_LIMIT}});
        v.push_back({FZ | IZ | GC,
                     {"Button", "Absolute limit", RADIO_FIRST, R, 24, 120, 10, IDC_RADIO_FZ_ABSOLUTE_LIMIT}});
        v.push_back(
            {FZ | IZ | GC, {"Button", "Relative limit", RADIO, R, 35, 120, 10, IDC_RADIO_FZ_RELATIVE_LIMIT}});
        v.push_back({FZ | IZ | GC,
                     {"Button", "Relative to min. limit", RADIO, R, 46, 120, 10,
                      IDC_RADIO_FZ_RELATIVE_TO_MIN_LIMIT}});
        v.push_back({FZ | IZ | GC, {"Edit", "", EDIT, R, 59, 40, 12, IDC_EDIT_FZ_LIMIT}});
        v.push_back({FZ | IZ | GC, {"ComboBox", "", LIST, R + 42, 59, 32, 80, IDC_VIEWER_COMBO_UNIT_LIMIT}});
        v.push_back({FZ | IZ | GC, {"Static", "in", 0, R + 76, 61, 8, 8, IDC_STATIC}});
        v.push_back(
            {FZ | IZ | GC, {"ComboBox", "", LIST, R + 85, 59, 40, 120, IDC_VIEWER_COMBO_CHANNEL_LIMIT}});

        // The IV curves at every point of a distance curve.
        v.push_back({FZ | IZ, {"Button", "Do IV", CHECK, R, 80, 60, 10, IDC_CHECK_FZ_IV}});
        v.push_back({FZ | IZ, {"Button", "IV Settings", BS_GROUPBOX, 143, 92, 132, 148, IDC_STATIC_IV}});
        AddField(v, FZ | IZ, R, 102, "Number of IVs:", IDC_STATIC, E::EDIT_IV_NUMBER);
        v.push_back({FZ | IZ, {"Static", "Points:", 0, R, 117, 62, 8, IDC_STATIC}});
        v.push_back({FZ | IZ, {"ComboBox", "", LIST, R + 64, 115, 58, 120, IDC_VIEWER_COMBO_FZ_IV_POINTS}});
        AddField(v, FZ | IZ, R, 128, "Samples/Point:", IDC_STATIC, E::EDIT_IV_SAMPLES);
        AddField(v, FZ | IZ, R, 141, "Voltage 1 (mV):", IDC_STATIC, E::EDIT_FIRST_BIAS);
        AddField(v, FZ | IZ, R, 154, "Voltage 2 (mV):", IDC_STATIC, E::EDIT_SECOND_BIAS);
        AddField(v, FZ | IZ, R, 167, "Wait Time (ms):", IDC_STATIC, E::EDIT_IV_WAIT_TIME);
        AddField(v, FZ | IZ, R, 180, "Speed (V/s):", IDC_STATIC, E::EDIT_IV_SPEED);
        AddField(v, FZ | IZ, R, 193, "Total Time (ms):", IDC_STATIC, E::EDIT_IV_TIME);
        v.push_back({FZ | IZ, {"Static", "CHN:", 0, R, 208, 20, 8, IDC_STATIC}});
        v.push_back({FZ | IZ, {"ComboBox", "", LIST, R + 20, 206, 50, 120, IDC_VIEWER_COMBO_FZ_IV_CHANNEL}});
        v.push_back({FZ | IZ, {"Static", "Units:", 0, R + 72, 208, 22, 8, IDC_STATIC}});
        v.push_back({FZ | IZ, {"ComboBox", "", LIST, R + 94, 206, 30, 80, IDC_VIEWER_COMBO_FZ_IV_UNITS}});
        v.push_back(
            {FZ | IZ,
             {"Button", "After IVs", RADIO_FIRST, R, 224, 55, 10, IDC_RADIO_FZ_RESTORE_BIAS_AFTER_IVS}});
        v.push_back(
            {FZ | IZ,
             {"Button", "Between FZs", RADIO, R + 57, 224, 65, 10, IDC_RADIO_FZ_RESTORE_BIAS_BETWEEN_FZS}});

        // The outputs of IV and generic curves.
        v.push_back({IV, {"Static", "Output channel:", 0, R, 14, 60, 8, IDC_STATIC}});
        v.push_back({IV, {"ComboBox", "", LIST, R + 62, 12, 60, 120, IDC_VIEWER_COMBO_IV_OUTPUT_CHANNEL}});
        v.push_back(
            {IV, {"Button", "Use bias simultaneously", CHECK, R, 28, 120, 10, IDC_CHECK_MIRROR_BIAS}});
        v.push_back({GC, {"Static", "Mode:", 0, R, 82, 60, 8, IDC_STATIC}});
        v.push_back({GC, {"ComboBox", "", LIST, R + 62, 80, 60, 80, IDC_VIEWER_COMBO_FZ_MODE}});
        v.push_back({GC,
                     {"Button", "Main output channel", BS_GROUPBOX, 143, 94, 132, 30,
                      IDC_STATIC_GC_MAIN_OUTPUT_CHANNEL}});
        v.push_back({GC, {"Static", "Output channel:", 0, R, 107, 60, 8, IDC_STATIC}});
        v.push_back({GC, {"ComboBox", "", LIST, R + 62, 105, 60, 120, IDC_VIEWER_COMBO_IV_OUTPUT_CHANNEL}});
        v.push_back({GC,
                     {"Button", "Main output pulse", BS_GROUPBOX, 143, 94, 132, 30,
                      IDC_STATIC_GC_MAIN_OUTPUT_PULSE}});
        v.push_back({GC, {"Button", "Make pulse", CHECK, R, 108, 60, 10, IDC_CHECK_MAKE_PULSE}});
        v.push_back({GC,
                     {"Button", "Use a 2nd output channel simultaneously", CHECK, R, 128, 126, 10,
                      IDC_CHECK_GC_SECOND_CHANNEL_ENABLED}});
        v.push_back({GC, {"Button", "", BS_GROUPBOX, 143, 140, 132, 58, IDC_STATIC_SECOND_CHANNEL_ENABLED}});
        v.push_back(
            {GC, {"Static", "Output channel:", 0, R, 152, 60, 8, IDC_LABEL_IV_OUTPUT_CHANNEL_2NDCHN}});
        v.push_back(
            {GC, {"ComboBox", "", LIST, R + 62, 150, 60, 120, IDC_VIEWER_COMBO_IV_OUTPUT_CHANNEL_2NDCHN}});
        AddField(v, GC, R, 165, "Initial Value (mV):", IDC_LABEL_GC_INITIAL_VALUE_2NDCHN,
                 E::EDIT_SECOND_INITIAL);
        AddField(v, GC, R, 179, "Final Value(mV):", IDC_LABEL_GC_FINAL_VALUE_2NDCHN, E::EDIT_SECOND_FINAL);
        v.push_back({GC,
                     {"Button", "Alternate limits between curves", CHECK, 143, 204, 132, 10,
                      IDC_CHECK_ALTERNATE_LIMITS}});

        v.push_back({FZ, {"Button", "", WS_TABSTOP, R, 248, 24, 20, IDC_BUTTON_FZ_ACTIVATE_OSCILLATION}});
        v.push_back({FZ,
                     {"Static", "Oscillation on\nduring FZs", 0, R + 28, 248, 90, 20,
                      IDC_TEXT_FZ_ACTIVATE_OSCILLATION}});
        for (int k = 0; k < CURVE_KIND_COUNT; ++k)
            v.push_back({1u << k, {"Button", DO_TEXTS[k], WS_TABSTOP, 5, 296, 270, 22, IDC_BUTTON_FZ_DO_IT}});
        return v;
    }();
    return items;
}

std::vector<CDialog::UnitItem_t> TemplateItems(unsigned nKind)
{
    std::vector<CDialog::UnitItem_t> items;
    for (const LayoutItem_t& entry : LayoutItems())
        if (entry.nKinds & nKind)
            items.push_back(entry.item);
    return items;
}
} // namespace

BEGIN_MESSAGE_MAP(CPageFZ, CCurveFZPropertyPage)
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_HSCROLL()
ON_WM_SIZE()
ON_MESSAGE(WM_NUMERIC_CHANGED, &CPageFZ::OnNumericValueChanged)
ON_MESSAGE(WM_NUMERIC_ENTER, &CPageFZ::OnNumericValueValidated)
ON_COMMAND(IDC_CHECK_FZ_IV, &CPageFZ::OnCheckDoIV)
ON_COMMAND(IDC_CHECK_FZ_LIMIT, &CPageFZ::OnCheckLimit)
ON_COMMAND(IDC_CHECK_FZ_IV_LIMIT, &CPageFZ::OnCheckIVLimit)
ON_COMMAND(IDC_CHECK_FZ_BIAS_VALUE, &CPageFZ::OnCheckBiasValue)
ON_COMMAND(IDC_CHECK_MIRROR_BIAS, &CPageFZ::OnCheckMirrorBias)
ON_COMMAND(IDC_CHECK_STAIRS_VOLTAGE, &CPageFZ::OnCheckStairsVoltage)
ON_COMMAND(IDC_CHECK_RECOVER_ENABLE, &CPageFZ::OnCheckRecoverEnable)
ON_COMMAND(IDC_CHECK_IV_START_VALUE1, &CPageFZ::OnCheckIVStartValue1)
ON_COMMAND(IDC_CHECK_FZ_SETTINGS_SMOOTH, &CPageFZ::OnCheckSmooth)
ON_COMMAND(IDC_BUTTON_FZ_DO_IT, &CPageFZ::OnButtonDoIt)
ON_COMMAND(IDC_BUTTON_FZ_ACTIVATE_OSCILLATION, &CPageFZ::OnButtonActivateOscillation)
ON_COMMAND_RANGE(IDC_RADIO_FZ_ABSOLUTE_LIMIT, IDC_RADIO_FZ_RELATIVE_TO_MIN_LIMIT, &CPageFZ::OnRadioLimit)
ON_COMMAND_RANGE(IDC_RADIO_FZ_RESTORE_BIAS_AFTER_IVS, IDC_RADIO_FZ_RESTORE_BIAS_BETWEEN_FZS,
                 &CPageFZ::OnRadioRestoreBias)
ON_COMMAND(IDC_RADIO_FIRST_FORWARD, &CPageFZ::OnRadioFirstForward)
ON_COMMAND(IDC_RADIO_FIRST_BACKWARD, &CPageFZ::OnRadioFirstBackward)
ON_COMMAND(IDC_IV_FORWARD, &CPageFZ::OnRadioForward)
ON_COMMAND(IDC_IV_BACKWARD_FORWARD, &CPageFZ::OnRadioForwardBackward)
ON_COMMAND(IDC_CHECK_ALTERNATE_LIMITS, &CPageFZ::OnCheckAlternateLimits)
ON_COMMAND(IDC_CHECK_GC_SECOND_CHANNEL_ENABLED, &CPageFZ::OnCheckSecondChannelEnabled)
ON_COMMAND(IDC_CHECK_KEEP_FEEDBACK_ACTIVE, &CPageFZ::OnCheckKeepFeedbackActive)
ON_COMMAND(IDC_CHECK_MAKE_PULSE, &CPageFZ::OnCheckMakePulse)
ON_CONTROL(CBN_SELCHANGE, IDC_VIEWER_COMBO_FZ_POINTS, &CPageFZ::OnSelChangePoints)
ON_CONTROL(CBN_SELCHANGE, IDC_VIEWER_COMBO_FZ_IV_POINTS, &CPageFZ::OnSelChangeIVPoints)
ON_CONTROL(CBN_SELCHANGE, IDC_VIEWER_COMBO_FZ_IV_CHANNEL, &CPageFZ::OnSelChangeIVChannel)
ON_CONTROL(CBN_SELCHANGE, IDC_VIEWER_COMBO_FZ_IV_UNITS, &CPageFZ::OnSelChangeIVUnits)
ON_CONTROL(CBN_SELCHANGE, IDC_VIEWER_COMBO_CHANNEL_LIMIT, &CPageFZ::OnSelChangeChannelLimit)
ON_CONTROL(CBN_SELCHANGE, IDC_VIEWER_COMBO_UNIT_LIMIT, &CPageFZ::OnSelChangeUnitLimit)
ON_CONTROL(CBN_SELCHANGE, IDC_VIEWER_COMBO_IV_OUTPUT_CHANNEL, &CPageFZ::OnSelChangeOutputChannel)
ON_CONTROL(CBN_SELCHANGE, IDC_VIEWER_COMBO_IV_OUTPUT_CHANNEL_2NDCHN, &CPageFZ::OnSelChange2ndOutputChannel)
ON_CONTROL(CBN_SELCHANGE, IDC_VIEWER_COMBO_FZ_MODE, &CPageFZ::OnSelChangeMode)
ON_UPDATE_COMMAND_UI_RANGE(IDC_RADIO_FZ_ABSOLUTE_LIMIT, IDC_RADIO_FZ_RELATIVE_TO_MIN_LIMIT,
                           &CPageFZ::OnUpdateLimitControls)
ON_UPDATE_COMMAND_UI(IDC_EDIT_FZ_LIMIT, &CPageFZ::OnUpdateLimitControls)
ON_UPDATE_COMMAND_UI(IDC_VIEWER_COMBO_UNIT_LIMIT, &CPageFZ::OnUpdateLimitControls)
ON_UPDATE_COMMAND_UI(IDC_VIEWER_COMBO_CHANNEL_LIMIT, &CPageFZ::OnUpdateLimitControls)
ON_UPDATE_COMMAND_UI(IDC_VIEWER_COMBO_IV_OUTPUT_CHANNEL, &CPageFZ::OnUpdateOutputChannel)
ON_UPDATE_COMMAND_UI(IDC_EDIT_FZ_FORWARD, &CPageFZ::OnUpdateOutputChannel)
ON_UPDATE_COMMAND_UI(IDC_SCROLL_FZ_FORWARD, &CPageFZ::OnUpdateOutputChannel)
ON_UPDATE_COMMAND_UI(IDC_VIEWER_COMBO_IV_OUTPUT_CHANNEL_2NDCHN, &CPageFZ::OnUpdate2ndOutputChannel)
ON_UPDATE_COMMAND_UI(IDC_CHECK_GC_SECOND_CHANNEL_ENABLED, &CPageFZ::OnUpdateSecondChannelEnabled)
ON_UPDATE_COMMAND_UI(IDC_CHECK_MIRROR_BIAS, &CPageFZ::OnUpdateMirrorBias)
END_MESSAGE_MAP()

UINT CPageFZ::TemplateForKind(const CString& strKind)
{
    const int iKind = CurveKindOfTitle(strKind);
    return iKind >= 0 ? TEMPLATES[iKind] : 0;
}

CPageFZ::CPageFZ(const CString& strKind, UINT nIDTemplate) : CCurveFZPropertyPage(strKind, nIDTemplate)
{
    SetCaption("Settings");
    for (int i = 0; i < EDIT_COUNT; ++i)
        m_arrEdits[static_cast<std::size_t>(i)] =
            i == EDIT_SPEED
                ? std::make_unique<CNumericColorEdit>(this, WHITE, LIGHT_YELLOW, YELLOW, LIGHT_YELLOW, 0)
                : std::make_unique<CNumericColorEdit>(this, WHITE, LIGHT_GREY, WHITE, LIGHT_GREY, 0);
    const CCurveAcqSettings* pSettings = GetSettings();
    const CCommonLockIn* pLockIn = GetLockIn(0);
    m_bOscillation = pSettings && pSettings->m_bEnabled && pLockIn && pLockIn->IsAllowDynamic();
    if (KindBit())
        SetTemplateInDialogUnits(280, 322, TemplateItems(KindBit()));
    SetCurveCountShower(GetKindNumber(), this);
}

CPageFZ::~CPageFZ()
{
    if (GetCurveCountShower(GetKindNumber()) == this)
        SetCurveCountShower(GetKindNumber(), nullptr);
    if (CCurveAcqSettings* pSettings = GetSettings())
        pSettings->WriteSettings(1);
    if (CFZSavingOptions* pOptions = GetSavingOptions())
        pOptions->WriteSaveOptions();
}

unsigned CPageFZ::KindBit() const
{
    const int iKind = GetKindNumber();
    return iKind >= 0 ? 1u << iKind : 0;
}

CPageFZ::Edit_e CPageFZ::EditOfScrollBar(UINT nScrollID)
{
    for (int i = 0; i < EDIT_COUNT; ++i)
        if (EDITS[i].nScrollID && EDITS[i].nScrollID == nScrollID)
            return static_cast<Edit_e>(i);
    return EDIT_COUNT;
}

bool CPageFZ::HasEdit(Edit_e eEdit) const
{
    return (EDITS[eEdit].nKinds & KindBit()) != 0;
}

CCurveAcqSettings* CPageFZ::GetSettings() const
{
    const CFZDAData* pData = GetDAData();
    return pData ? pData->m_pSettings : nullptr;
}

CCurveWithIVsAcqSettings* CPageFZ::GetIVSettings() const
{
    CCurveAcqSettings* pSettings = GetSettings();
    return pSettings && (IsFZ() || IsIZ()) ? pSettings->GetCurveWithIVs() : nullptr;
}

CGCSettings* CPageFZ::GetGCSettings() const
{
    return IsGC() ? dynamic_cast<CGCSettings*>(GetSettings()) : nullptr;
}

bool CPageFZ::IsGCTimeMode() const
{
    const CGCSettings* pGC = GetGCSettings();
    return pGC && pGC->IsTimeMode();
}

void CPageFZ::EnableTurnWait()
{
    const CCurveAcqSettings* pSettings = GetSettings();
    if (pSettings && (IsIV() || IsGC()))
        EnableControls({IDC_EDIT_FZ_WAIT_TIME, IDC_SCROLL_FZ_WAIT_TIME},
                       IsGCTimeMode() || pSettings->IsForwardAndBackward());
}

bool CPageFZ::IsLimitChecked() const
{
    return IsDlgButtonChecked(IDC_CHECK_FZ_LIMIT) || IsDlgButtonChecked(IDC_CHECK_FZ_IV_LIMIT);
}

void CPageFZ::EnableLimitControls()
{
    EnableControls({IDC_RADIO_FZ_ABSOLUTE_LIMIT, IDC_RADIO_FZ_RELATIVE_LIMIT,
                    IDC_RADIO_FZ_RELATIVE_TO_MIN_LIMIT, IDC_EDIT_FZ_LIMIT, IDC_VIEWER_COMBO_UNIT_LIMIT,
                    IDC_VIEWER_COMBO_CHANNEL_LIMIT},
                   IsLimitChecked());
}

void CPageFZ::DoDataExchange(CDataExchange* pDX)
{
    CCurveFZPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VIEWER_COMBO_FZ_POINTS, m_comboPoints);
    if (IsFZ() || IsIZ())
    {
        DDX_Control(pDX, IDC_VIEWER_COMBO_FZ_IV_CHANNEL, m_comboIVChannel);
        DDX_Control(pDX, IDC_VIEWER_COMBO_FZ_IV_UNITS, m_comboIVUnits);
        DDX_Control(pDX, IDC_VIEWER_COMBO_FZ_IV_POINTS, m_comboIVPoints);
    }
    if (IsFZ() || IsIZ() || IsGC())
    {
        DDX_Control(pDX, IDC_VIEWER_COMBO_UNIT_LIMIT, m_comboLimitUnit);
        DDX_Control(pDX, IDC_VIEWER_COMBO_CHANNEL_LIMIT, m_comboLimitChannel);
    }
    if (IsIV() || IsGC())
        DDX_Control(pDX, IDC_VIEWER_COMBO_IV_OUTPUT_CHANNEL, m_comboOutputChannel);
    if (IsGC())
    {
        DDX_Control(pDX, IDC_VIEWER_COMBO_FZ_MODE, m_comboMode);
        DDX_Control(pDX, IDC_VIEWER_COMBO_IV_OUTPUT_CHANNEL_2NDCHN, m_comboOutputChannel2nd);
    }
}

void CPageFZ::SetUpEdit(Edit_e eEdit, double lfValue)
{
    const EditSetUp_t& field = EDITS[eEdit];
    CNumericColorEdit* pEdit = GetEdit(eEdit);
    if (!HasEdit(eEdit) || !GetDlgItem(static_cast<int>(field.nID)))
        return;
    pEdit->SubclassEdit(static_cast<int>(field.nID), this, (field.nNegativeKinds & KindBit()) != 0,
                        field.iMaxDigits, field.iDecimals, !field.bReadOnly, lfValue, field.pszName);
    if (field.bProportional)
        pEdit->SetSteps(1, 0.1, 0.01, 0.001);
    else
        pEdit->SetSteps(0, 1.0, 1.0, 1.0);
    if (field.bLimited)
    {
        pEdit->SetMinimum(field.lfMinimum, true);
        pEdit->SetMaximum(field.lfMaximum, true);
    }
    pEdit->RefreshColor(false, true);
}

void CPageFZ::ShowControls(std::initializer_list<UINT> ids, bool bShow)
{
    for (const UINT nID : ids)
        if (CWnd* pWnd = GetDlgItem(static_cast<int>(nID)))
            pWnd->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CPageFZ::EnableControls(std::initializer_list<UINT> ids, bool bEnable)
{
    for (const UINT nID : ids)
        if (CWnd* pWnd = GetDlgItem(static_cast<int>(nID)))
            pWnd->EnableWindow(bEnable ? TRUE : FALSE);
}

void CPageFZ::EnableIVGroup(bool bEnable)
{
    if (CWnd* pGroup = GetDlgItem(IDC_STATIC_IV))
        EnableGroupBoxControls(pGroup, bEnable ? TRUE : FALSE, false);
}

void CPageFZ::SetRecoverControls(bool bEnable)
{
    const auto setMode = [this, bEnable](Edit_e eEdit, UINT nScrollID)
    {
        if (!HasEdit(eEdit) || !GetEdit(eEdit)->GetSafeHwnd())
            return;
        if (bEnable)
            GetEdit(eEdit)->SetEditableMode();
        else
            GetEdit(eEdit)->SetReadOnlyMode();
        EnableControls({nScrollID}, bEnable);
    };
    setMode(EDIT_RECOVER_TIME, IDC_SCROLL_FZ_RECOVER_TIME);
    if (IsIV() || IsGC())
        setMode(EDIT_RECOVER_TIME_OFF, IDC_SCROLL_FZ_RECOVER_TIME_FEEDBACKOFF);
}

BOOL CPageFZ::OnInitDialog()
{
    CCurveFZPropertyPage::OnInitDialog();
    m_bSettingUp = true;
    CCurveAcqSettings* pSettings = GetSettings();
    if (!pSettings || !KindBit())
    {
        m_bSettingUp = false;
        return TRUE;
    }
    CGCSettings* pGC = GetGCSettings();
    CCurveWithIVsAcqSettings* pIVs = GetIVSettings();
    if (IsGC())
        FillModeList();
    if (!IsZV())
    {
        SetUpEdit(EDIT_INITIAL_Z, pSettings->m_lfInitialZMotion);
        if (IsFZ() && !pSettings->m_bFirstForward)
            GetEdit(EDIT_INITIAL_Z)->SetValidRangeNegative(true);
        else
            GetEdit(EDIT_INITIAL_Z)->SetValidRangePositive(true);
        GetEdit(EDIT_INITIAL_Z)->UpdateColor();
    }
    if (IsFZ())
    {
        UpdateOscillationButton();
        AddToolTip(IDC_LABEL_INITIAL_Z,
                   "Moves the tip in the opposite direction from regular FZ motion before measuring.");
    }
    if (!IsZV())
        SetUpEdit(EDIT_RECOVER_TIME, pSettings->m_iRecoverTime);
    if (IsIV() || IsGC())
    {
        SetUpEdit(EDIT_RECOVER_TIME_OFF, pSettings->m_lfRecoverTimeFeedbackOff);
        SetUpEdit(EDIT_OVERVOLTAGE, pSettings->m_iOvervoltage);
        FillOutputChannelList(1);
        if (IsGC())
            FillOutputChannelList(2);
        const bool bBoth = pSettings->IsForwardAndBackward();
        CheckDlgButton(IDC_IV_FORWARD, bBoth ? 0 : 1);
        CheckDlgButton(IDC_IV_BACKWARD_FORWARD, bBoth ? 1 : 0);
        EnableTurnWait();
    }
    if (IsFZ() || IsIZ())
    {
        AddToolTip(IDC_LABEL_Z_FWD, "Moves the tip towards to the sample.");
        AddToolTip(IDC_LABEL_Z_BWD, "Moves the tip away from the sample.");
    }
    if (IsIV())
    {
        CheckDlgButton(IDC_CHECK_MIRROR_BIAS, pSettings->m_b2ndOutputChannelEnabled ? 1 : 0);
        AddToolTip(IDC_CHECK_IV_START_VALUE1,
                   "If checked, IV starts always at this value. If not, IV starts at the closest value.");
    }
    // The forward value; generic curves hold it (and the backward value of a ramp) to the output
    // channel's range and keep what the range leaves.
    const bool bTime = IsGCTimeMode();
    SetUpEdit(EDIT_FORWARD, bTime && pGC ? pGC->GetPulseValue() : pSettings->m_lfInitialValue);
    if (pGC)
    {
        GetEdit(EDIT_FORWARD)->SetName(bTime ? "Pulse value" : "Initial Value");
        CChannel* pOutput = pSettings->GetOutputChannel();
        pSettings->m_lfInitialValue =
            GetEdit(EDIT_FORWARD)
                ->SetRangeFromChannel(pOutput, pOutput ? pOutput->GetUnitName() : CString(), nullptr,
                                      CString());
    }
    SetUpEdit(EDIT_BACKWARD, pSettings->m_lfFinalValue);
    if (pGC)
    {
        GetEdit(EDIT_BACKWARD)->SetName("Final Value");
        if (pGC->IsRampMode())
        {
            CChannel* pOutput = pSettings->GetOutputChannel();
            pSettings->m_lfFinalValue =
                GetEdit(EDIT_BACKWARD)
                    ->SetRangeFromChannel(pOutput, pOutput ? pOutput->GetUnitName() : CString(), nullptr,
                                          CString());
        }
        else
            ShowControls({IDC_LABEL_Z_BWD, IDC_EDIT_FZ_BACKWARD, IDC_SCROLL_FZ_BACKWARD}, false);
        if (bTime)
            CheckDlgButton(IDC_CHECK_MAKE_PULSE, pGC->UseOutputChannel() ? 1 : 0);
    }
    SetUpEdit(EDIT_NUMBER, pSettings->m_iNumberOfCurvesToAcquire);
    if (!IsGC())
        SetUpEdit(EDIT_SAMPLES, pSettings->m_iNumberOfSamples);
    SetUpEdit(EDIT_TOTAL_TIME, 0.0);
    if (IsFZ() || IsIZ() || IsGC())
    {
        SetUpEdit(EDIT_LIMIT, pSettings->m_lfLimitValue);
        const int iLimit = pSettings->GetLimitType();
        CheckDlgButton(IDC_RADIO_FZ_ABSOLUTE_LIMIT,
                       iLimit != CURVE_LIMIT_RELATIVE && iLimit != CURVE_LIMIT_RELATIVE_TO_MIN ? 1 : 0);
        CheckDlgButton(IDC_RADIO_FZ_RELATIVE_LIMIT, iLimit == CURVE_LIMIT_RELATIVE ? 1 : 0);
        CheckDlgButton(IDC_RADIO_FZ_RELATIVE_TO_MIN_LIMIT, iLimit == CURVE_LIMIT_RELATIVE_TO_MIN ? 1 : 0);
        CheckDlgButton(IDC_CHECK_FZ_LIMIT, pSettings->m_bLimitEnable ? 1 : 0);
        FillLimitChannelList();
        FillLimitUnitList();
        if (pGC)
            pSettings->m_lfLimitValue = GetEdit(EDIT_LIMIT)
                                            ->SetRangeFromChannel(pSettings->GetLimitChannel(),
                                                                  pSettings->m_strUnits, nullptr, CString());
    }
    if (pIVs)
    {
        FillIVChannelList();
        FillIVUnitList();
        SetUpEdit(EDIT_IV_NUMBER, pIVs->m_iNumberOfIVs);
        SetUpEdit(EDIT_IV_SAMPLES, pIVs->m_iNumberOfIVSamples);
        SetUpEdit(EDIT_SECOND_BIAS, pIVs->m_lfSecondBiasVoltage);
        SetUpEdit(EDIT_FIRST_BIAS, pIVs->m_lfFirstBiasVoltage);
        SetUpEdit(EDIT_IV_SPEED, 0.0);
        SetUpEdit(EDIT_IV_TIME, 0.0);
        SetUpEdit(EDIT_IV_WAIT_TIME, pIVs->m_lfWaitTimeInIV);
        CheckDlgButton(IDC_CHECK_FZ_IV, pIVs->m_bIVEnable ? 1 : 0);
        if (!pIVs->m_bIVEnable)
            EnableIVGroup(false);
        CheckDlgButton(IDC_RADIO_FIRST_FORWARD, pSettings->m_bFirstForward ? 1 : 0);
        CheckDlgButton(IDC_RADIO_FIRST_BACKWARD, pSettings->m_bFirstForward ? 0 : 1);
        CheckDlgButton(IDC_RADIO_FZ_RESTORE_BIAS_AFTER_IVS, pSettings->m_iRestoreBias == 1 ? 0 : 1);
        CheckDlgButton(IDC_RADIO_FZ_RESTORE_BIAS_BETWEEN_FZS, pSettings->m_iRestoreBias == 1 ? 1 : 0);
        CheckDlgButton(IDC_CHECK_FZ_IV_LIMIT, pSettings->m_bIVLimitEnable ? 1 : 0);
        FillCurvePointsList(m_comboPoints, pSettings->m_iNumberOfPoints);
        FillCurvePointsList(m_comboIVPoints, pIVs->m_iNumberOfIVPoints);
        if (IsIZ())
        {
            CheckDlgButton(IDC_CHECK_FZ_BIAS_VALUE, pSettings->m_cWaitMode != 0 ? 1 : 0);
            SetUpEdit(EDIT_WAIT_TIME, pSettings->m_lfWaitTime);
        }
    }
    if (IsIV() || IsZV() || IsGC())
    {
        FillCurvePointsList(m_comboPoints, pSettings->m_iNumberOfPoints);
        SetUpEdit(EDIT_WAIT_TIME, pSettings->m_lfWaitTime);
        AddToolTip(IDC_STATIC_GC_WAIT_TIME, pGC && pGC->IsRampMode()
                                                ? "Wait time between forward and backward"
                                                : "Measurement time for each curve.");
    }
    m_bSettingUp = false;
    if (pGC)
    {
        SetUpEdit(EDIT_DECAY, pSettings->m_fAmplitudeStepPercent);
        SetUpEdit(EDIT_SECOND_INITIAL, pSettings->m_lf2ndInitialValue);
        SetUpEdit(EDIT_SECOND_FINAL, pSettings->m_lf2ndFinalValue);
        CChannel* p2nd = pSettings->m_p2ndOutputChannel;
        const CString str2ndUnit = p2nd ? p2nd->GetUnitName() : CString();
        pSettings->m_lf2ndInitialValue =
            GetEdit(EDIT_SECOND_INITIAL)->SetRangeFromChannel(p2nd, str2ndUnit, nullptr, CString());
        pSettings->m_lf2ndFinalValue =
            GetEdit(EDIT_SECOND_FINAL)->SetRangeFromChannel(p2nd, str2ndUnit, nullptr, CString());
        CheckDlgButton(IDC_CHECK_ALTERNATE_LIMITS, pSettings->m_bAmplitudeRamp ? 1 : 0);
        CheckDlgButton(IDC_CHECK_GC_SECOND_CHANNEL_ENABLED, pSettings->m_b2ndOutputChannelEnabled ? 1 : 0);
        for (const Edit_e eEdit : {EDIT_SECOND_INITIAL, EDIT_SECOND_FINAL})
            if (pSettings->m_b2ndOutputChannelEnabled)
                GetEdit(eEdit)->SetEditableMode();
            else
                GetEdit(eEdit)->SetReadOnlyMode();
        EnableControls({IDC_SCROLL_GC_INITIAL_VALUE_2NDCHN, IDC_SCROLL_GC_FINAL_VALUE_2NDCHN},
                       pSettings->m_b2ndOutputChannelEnabled);
        const bool bRamp = pGC->IsRampMode();
        SetUpEdit(EDIT_INITIAL_WAIT_TIME, bRamp ? pSettings->m_lfInitialWaitTime : pGC->GetCurveTime());
        GetEdit(EDIT_INITIAL_WAIT_TIME)->SetName(bRamp ? "Initial wait time" : "Curve time");
        GetEdit(EDIT_INITIAL_WAIT_TIME)->SetDecimals(bRamp ? 1 : 3);
        if (bTime)
        {
            GetEdit(EDIT_WAIT_TIME)->SetDecimals(3);
            GetEdit(EDIT_WAIT_TIME)->SetValue(pGC->GetCurveTime(), false, true);
            GetEdit(EDIT_WAIT_TIME)->SetMinimum(0.001, true);
            GetEdit(EDIT_WAIT_TIME)->SetMaximum(4294967295.0, true);
        }
    }
    SetUpEdit(EDIT_SPEED, pSettings->m_lfSpeed);
    CheckDlgButton(IDC_CHECK_STAIRS_VOLTAGE, pSettings->m_bStairs ? 1 : 0);
    CheckDlgButton(IDC_CHECK_FZ_SETTINGS_SMOOTH, pSettings->m_bSmoothAcquiredData ? 1 : 0);
    CheckDlgButton(IDC_CHECK_KEEP_FEEDBACK_ACTIVE, pSettings->m_bKeepFeedbackActive ? 1 : 0);
    if (IsIV())
        CheckDlgButton(IDC_CHECK_IV_START_VALUE1, pSettings->m_bKeepIVOrder ? 1 : 0);
    if (!IsZV())
    {
        CheckDlgButton(IDC_CHECK_RECOVER_ENABLE, pSettings->m_bRecoverTimeEnable ? 1 : 0);
        SetRecoverControls(pSettings->m_bRecoverTimeEnable);
    }
    m_bPageInitialized = true;
    UpdateComputedTimes();
    if (!IsCurveAcquisitionEnabled())
        EnableControls({IDC_BUTTON_FZ_DO_IT}, false);
    EnableLimitControls();
    return TRUE;
}

BOOL CPageFZ::OnSetActive()
{
    const BOOL bResult = CCurveFZPropertyPage::OnSetActive();
    if (IsFZ() || IsIZ())
    {
        FillLimitChannelList();
        FillLimitUnitList();
        if (IsFZ())
            UpdateOscillationButton();
    }
    if (const CCurveAcqSettings* pSettings = GetSettings(); pSettings && GetEdit(EDIT_NUMBER)->GetSafeHwnd())
        GetEdit(EDIT_NUMBER)->SetValue(pSettings->m_iNumberOfCurvesToAcquire, false, true);
    return bResult;
}

void CPageFZ::ShowNumberOfCurves(int iNumber, bool bPost)
{
    CNumericColorEdit* pEdit = GetEdit(EDIT_NUMBER);
    if (!pEdit->GetSafeHwnd())
        return;
    if (bPost)
        pEdit->PostSetValue(iNumber);
    else
    {
        pEdit->SetValue(iNumber);
        pEdit->RefreshColor(false, true);
    }
}

void CPageFZ::ShowAdjustedNumberOfCurves(const CCurveAcqSettings* pSettings)
{
    if (pSettings && pSettings == GetSettings())
        ShowNumberOfCurves(pSettings->m_iNumberOfCurvesToAcquire, true);
}

double CPageFZ::SamplesValue() const
{
    return GetEdit(EDIT_SAMPLES)->GetSafeHwnd() ? GetEdit(EDIT_SAMPLES)->GetValue() : 0.0;
}

LRESULT CPageFZ::OnNumericValueChanged(WPARAM /*wParam*/, LPARAM lParam)
{
    CCurveAcqSettings* pSettings = GetSettings();
    const auto* pEdit = reinterpret_cast<const CNumericEdit*>(lParam);
    if (m_bSettingUp || !pSettings || !pEdit)
        return 0;
    int iEdit = 0;
    while (iEdit < EDIT_COUNT && GetEdit(static_cast<Edit_e>(iEdit)) != pEdit)
        ++iEdit;
    const double lfValue = pEdit->GetValue();
    CGCSettings* pGC = GetGCSettings();
    CCurveWithIVsAcqSettings* pIVs = GetIVSettings();
    bool bTimes = true;
    switch (iEdit)
    {
    case EDIT_FORWARD:
        if (pGC && pGC->IsTimeMode())
            pGC->SetPulseValue(lfValue);
        else
            pSettings->m_lfInitialValue = lfValue;
        if (IsFZ() || IsIZ())
        {
            GetEdit(EDIT_BACKWARD)->SetValue(lfValue);
            pSettings->m_lfInitialValue = lfValue;
            pSettings->m_lfFinalValue = lfValue;
        }
        break;
    case EDIT_BACKWARD:
        pSettings->m_lfFinalValue = lfValue;
        break;
    case EDIT_INITIAL_Z:
        pSettings->m_lfInitialZMotion = lfValue;
        bTimes = false;
        break;
    case EDIT_NUMBER:
        if (CFZSavingOptions* pOptions = GetSavingOptions())
            pOptions->SetNumberOfCurves(static_cast<int>(lfValue));
        pSettings->m_iNumberOfCurves = static_cast<int>(lfValue);
        pSettings->m_iNumberOfCurvesToAcquire = static_cast<int>(lfValue);
        break;
    case EDIT_SAMPLES:
        pSettings->m_iNumberOfSamples = static_cast<int>(lfValue);
        break;
    case EDIT_IV_NUMBER:
    case EDIT_IV_SAMPLES:
    case EDIT_SECOND_BIAS:
    case EDIT_FIRST_BIAS:
    case EDIT_IV_WAIT_TIME:
        bTimes = pIVs != nullptr;
        if (!pIVs)
            break;
        if (iEdit == EDIT_IV_NUMBER)
            pIVs->m_iNumberOfIVs = static_cast<int>(lfValue);
        else if (iEdit == EDIT_IV_SAMPLES)
            pIVs->m_iNumberOfIVSamples = static_cast<int>(lfValue);
        else if (iEdit == EDIT_SECOND_BIAS)
            pIVs->m_lfSecondBiasVoltage = lfValue;
        else if (iEdit == EDIT_FIRST_BIAS)
            pIVs->m_lfFirstBiasVoltage = lfValue;
        else
            pIVs->m_lfWaitTimeInIV = lfValue;
        break;
    case EDIT_LIMIT:
        pSettings->m_lfLimitValue = lfValue;
        bTimes = false;
        break;
    case EDIT_WAIT_TIME:
        if (pGC && pGC->IsTimeMode())
            pGC->SetCurveTime(lfValue);
        else
            pSettings->m_lfWaitTime = lfValue;
        break;
    case EDIT_RECOVER_TIME:
        pSettings->m_iRecoverTime = static_cast<int>(lfValue);
        break;
    case EDIT_RECOVER_TIME_OFF:
        // Whole milliseconds reach the board.
        pSettings->m_lfRecoverTimeFeedbackOff = static_cast<double>(static_cast<long long>(lfValue));
        break;
    case EDIT_OVERVOLTAGE:
        pSettings->m_iOvervoltage = static_cast<int>(lfValue);
        break;
    case EDIT_DECAY:
        pSettings->m_fAmplitudeStepPercent = static_cast<float>(lfValue);
        bTimes = false;
        break;
    case EDIT_SECOND_INITIAL:
        pSettings->m_lf2ndInitialValue = lfValue;
        bTimes = false;
        break;
    case EDIT_SECOND_FINAL:
        pSettings->m_lf2ndFinalValue = lfValue;
        bTimes = false;
        break;
    case EDIT_INITIAL_WAIT_TIME:
        pSettings->m_lfInitialWaitTime = lfValue;
        break;
    default:
        bTimes = false;
        break;
    }
    if (bTimes)
        UpdateComputedTimes();
    return 0;
}

void CPageFZ::OnCheckDoIV()
{
    CCurveWithIVsAcqSettings* pIVs = GetIVSettings();
    if (!pIVs)
        return;
    const bool bOn = IsDlgButtonChecked(IDC_CHECK_FZ_IV) != 0;
    pIVs->m_bIVEnable = bOn;
    EnableIVGroup(bOn);
    if (CWnd* pSheet = GetParent())
        pSheet->SendMessage(WM_CURVE_IVS_CHANGED, 0, 0);
    const CPSFrameFZ* pFrame = GetPSFrame();
    const CModelessPropertySheetFZ* pSheet = pFrame ? pFrame->GetSheet() : nullptr;
    if (CPageDACurveView* pView = pSheet ? pSheet->GetCurveViewPage() : nullptr)
        pView->EnableSaveIV(bOn);
}

void CPageFZ::OnCheckLimit()
{
    if (CCurveAcqSettings* pSettings = GetSettings())
        pSettings->m_bLimitEnable = IsDlgButtonChecked(IDC_CHECK_FZ_LIMIT) != 0;
    EnableLimitControls();
}

void CPageFZ::OnCheckIVLimit()
{
    if (CCurveAcqSettings* pSettings = GetSettings())
        pSettings->m_bIVLimitEnable = IsDlgButtonChecked(IDC_CHECK_FZ_IV_LIMIT) != 0;
    EnableLimitControls();
}

void CPageFZ::OnCheckSmooth()
{
    if (CCurveAcqSettings* pSettings = GetSettings())
        pSettings->m_bSmoothAcquiredData = IsDlgButtonChecked(IDC_CHECK_FZ_SETTINGS_SMOOTH) != 0;
}

void CPageFZ::OnCheckAlternateLimits()
{
    if (CCurveAcqSettings* pSettings = GetSettings())
        pSettings->m_bAmplitudeRamp = IsDlgButtonChecked(IDC_CHECK_ALTERNATE_LIMITS) != 0;
}

void CPageFZ::OnCheckBiasValue()
{
    if (CCurveAcqSettings* pSettings = GetSettings())
        pSettings->m_cWaitMode = IsDlgButtonChecked(IDC_CHECK_FZ_BIAS_VALUE) != 0 ? 1 : 0;
}

void CPageFZ::OnCheckStairsVoltage()
{
    if (CCurveAcqSettings* pSettings = GetSettings())
        pSettings->m_bStairs = IsDlgButtonChecked(IDC_CHECK_STAIRS_VOLTAGE) == 1;
}

void CPageFZ::OnCheckIVStartValue1()
{
    if (CCurveAcqSettings* pSettings = GetSettings())
        pSettings->m_bKeepIVOrder = IsDlgButtonChecked(IDC_CHECK_IV_START_VALUE1) == 1;
}

void CPageFZ::OnCheckKeepFeedbackActive()
{
    CCurveAcqSettings* pSettings = GetSettings();
    if (!pSettings)
        return;
    pSettings->m_bKeepFeedbackActive = IsDlgButtonChecked(IDC_CHECK_KEEP_FEEDBACK_ACTIVE) != 0;
    EnableControls({IDC_EDIT_FZ_INITIAL_Z, IDC_SCROLL_FZ_INITIAL_Z}, !pSettings->m_bKeepFeedbackActive);
}

void CPageFZ::OnCheckMakePulse()
{
    if (CGCSettings* pGC = GetGCSettings())
        pGC->SetUseOutputChannel(IsDlgButtonChecked(IDC_CHECK_MAKE_PULSE) != 0);
}

void CPageFZ::OnCheckSecondChannelEnabled()
{
    CCurveAcqSettings* pSettings = GetSettings();
    if (!pSettings)
        return;
    const bool bOn = IsDlgButtonChecked(IDC_CHECK_GC_SECOND_CHANNEL_ENABLED) != 0;
    if (CWnd* pGroup = GetDlgItem(IDC_STATIC_SECOND_CHANNEL_ENABLED))
        EnableGroupBoxControls(pGroup, bOn ? TRUE : FALSE, false);
    for (const Edit_e eEdit : {EDIT_SECOND_INITIAL, EDIT_SECOND_FINAL})
        if (GetEdit(eEdit)->GetSafeHwnd())
        {
            if (bOn)
                GetEdit(eEdit)->SetEditableMode();
            else
                GetEdit(eEdit)->SetReadOnlyMode();
        }
    pSettings->m_b2ndOutputChannelEnabled = bOn;
}

void CPageFZ::OnCheckMirrorBias()
{
    CCurveAcqSettings* pSettings = GetSettings();
    if (!pSettings)
        return;
    if (pSettings->m_b2ndOutputChannelEnabled)
    {
        pSettings->m_b2ndOutputChannelEnabled = false;
        return;
    }
    const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
    if (!pOutputs || pOutputs->GetChannelCount() <= CURVE_BIAS_OUTPUT_INDEX)
    {
        LogMessage("[CPageFZ::OnCheckMirrorBias] No output channel %d: the bias is not used beside the ramp",
                   CURVE_BIAS_OUTPUT_INDEX);
        CheckDlgButton(IDC_CHECK_MIRROR_BIAS, 0);
        return;
    }
    pSettings->SetOutputChannel(pOutputs->GetChannel(CURVE_BIAS_OUTPUT_INDEX));
    pSettings->m_b2ndOutputChannelEnabled = true;
    pSettings->m_lf2ndInitialValue = 0.0;
    pSettings->m_lf2ndFinalValue = 0.0;
}

void CPageFZ::OnCheckRecoverEnable()
{
    CCurveAcqSettings* pSettings = GetSettings();
    if (!pSettings)
        return;
    pSettings->m_bRecoverTimeEnable = IsDlgButtonChecked(IDC_CHECK_RECOVER_ENABLE) != 0;
    SetRecoverControls(pSettings->m_bRecoverTimeEnable);
    UpdateComputedTimes();
}

void CPageFZ::OnRadioLimit(UINT nID)
{
    if (CCurveAcqSettings* pSettings = GetSettings())
        pSettings->SetLimitType(static_cast<int>(nID - IDC_RADIO_FZ_ABSOLUTE_LIMIT) + CURVE_LIMIT_ABSOLUTE);
}

void CPageFZ::OnRadioRestoreBias(UINT nID)
{
    if (CCurveAcqSettings* pSettings = GetSettings())
        pSettings->m_iRestoreBias = nID == IDC_RADIO_FZ_RESTORE_BIAS_BETWEEN_FZS ? 1 : 0;
}

void CPageFZ::OnRadioFirstForward()
{
    if (CCurveAcqSettings* pSettings = GetSettings())
        pSettings->m_bFirstForward = true;
    GetEdit(EDIT_INITIAL_Z)->SetValidRangePositive(true);
    GetEdit(EDIT_INITIAL_Z)->UpdateColor();
}

void CPageFZ::OnRadioFirstBackward()
{
    if (CCurveAcqSettings* pSettings = GetSettings())
        pSettings->m_bFirstForward = false;
    GetEdit(EDIT_INITIAL_Z)->SetValidRangeNegative(true);
    GetEdit(EDIT_INITIAL_Z)->UpdateColor();
}

void CPageFZ::OnRadioForward()
{
    CCurveAcqSettings* pSettings = GetSettings();
    if (!pSettings || !pSettings->IsForwardAndBackward())
        return;
    pSettings->m_bForwardAndBackward = false;
    CNumericColorEdit* pSpeed = GetEdit(EDIT_SPEED);
    pSpeed->SetValue(pSpeed->GetValue() / 2.0);
    EnableTurnWait();
}

void CPageFZ::OnRadioForwardBackward()
{
    CCurveAcqSettings* pSettings = GetSettings();
    if (!pSettings || pSettings->IsForwardAndBackward())
        return;
    pSettings->m_bForwardAndBackward = true;
    CNumericColorEdit* pSpeed = GetEdit(EDIT_SPEED);
    pSpeed->SetValue(pSpeed->GetValue() * 2.0);
    EnableTurnWait();
}

void CPageFZ::OnButtonActivateOscillation()
{
    m_bOscillation = !m_bOscillation;
    if (CCurveAcqSettings* pSettings = GetSettings())
        pSettings->m_bEnabled = m_bOscillation;
    UpdateOscillationButton();
}

void CPageFZ::UpdateOscillationButton()
{
    CWnd* pButton = GetDlgItem(IDC_BUTTON_FZ_ACTIVATE_OSCILLATION);
    if (!m_bPageInitialized && !m_bSettingUp)
        return;
    if (!pButton)
        return;
    const CScanOptions* pOptions = GetScanOptions();
    const bool bDynamic = pOptions && pOptions->m_bDynamicMode;
    ShowControls({IDC_BUTTON_FZ_ACTIVATE_OSCILLATION, IDC_TEXT_FZ_ACTIVATE_OSCILLATION}, bDynamic);
    if (!bDynamic)
        return;
    SetCheckButtonIcon(static_cast<CButton*>(pButton), m_bOscillation, true, IDI_ICON_DYNAMIC,
                       IDI_ICON_DYNAMIC_NOT, CHECK_BUTTON_ICON_DEFAULT_FRACTION);
    SetDlgItemText(IDC_TEXT_FZ_ACTIVATE_OSCILLATION,
                   m_bOscillation ? "Oscillation on\nduring FZs" : "Oscillation off\nduring FZs");
}

void CPageFZ::OnDestroy()
{
    // A button does not own its picture: the page frees the oscillation icon it set.
    DestroyButtonIcon(static_cast<CButton*>(GetDlgItem(IDC_BUTTON_FZ_ACTIVATE_OSCILLATION)));
    CCurveFZPropertyPage::OnDestroy();
}

void CPageFZ::OnSize(UINT nType, int cx, int cy)
{
    CCurveFZPropertyPage::OnSize(nType, cx, cy);
    UpdateOscillationButton();
}

void CPageFZ::OnButtonDoIt()
{
    if (CWnd* pSheet = GetParent())
        pSheet->SendMessage(WM_CURVE_START_STOP, 0, 0);
}

void CPageFZ::OnSelChangePoints()
{
    CCurveAcqSettings* pSettings = GetSettings();
    const int iPoints = GetChosenCurvePoints(m_comboPoints);
    if (!pSettings || iPoints < 0)
        return;
    pSettings->m_iNumberOfPoints = iPoints;
    UpdateComputedTimes();
}

void CPageFZ::OnSelChangeIVPoints()
{
    CCurveWithIVsAcqSettings* pIVs = GetIVSettings();
    const int iPoints = GetChosenCurvePoints(m_comboIVPoints);
    if (!pIVs || iPoints < 0)
        return;
    pIVs->m_iNumberOfIVPoints = iPoints;
    UpdateComputedTimes();
}

void CPageFZ::OnSelChangeIVChannel()
{
    CCurveWithIVsAcqSettings* pIVs = GetIVSettings();
    if (!pIVs)
        return;
    const CChannelsManager* pInputs = GetChannelsManagerInput();
    pIVs->SetIVChannel(pInputs ? pInputs->FindChannel(m_comboIVChannel.GetSelectedText()) : nullptr);
    FillIVUnitList();
}

void CPageFZ::OnSelChangeIVUnits()
{
    CCurveWithIVsAcqSettings* pIVs = GetIVSettings();
    const int iSelected = m_comboIVUnits.GetCurSel();
    if (!pIVs || iSelected < 0)
        return;
    CString strUnit;
    m_comboIVUnits.GetLBText(iSelected, strUnit);
    pIVs->m_strCurrentUnits = strUnit;
}

void CPageFZ::OnUpdateLimitControls(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsLimitChecked());
}

void CPageFZ::OnUpdateOutputChannel(CCmdUI* pCmdUI)
{
    const CGCSettings* pGC = GetGCSettings();
    pCmdUI->Enable(!(pGC && pGC->IsTimeMode() && !pGC->UseOutputChannel()));
}

void CPageFZ::OnUpdate2ndOutputChannel(CCmdUI* pCmdUI)
{
    const CCurveAcqSettings* pSettings = GetSettings();
    pCmdUI->Enable(pSettings && pSettings->m_b2ndOutputChannelEnabled);
}

void CPageFZ::OnUpdateSecondChannelEnabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetLockIn(0) != nullptr);
}

void CPageFZ::OnUpdateMirrorBias(CCmdUI* pCmdUI)
{
    CCurveAcqSettings* pSettings = GetSettings();
    const CChannel* pOutput = pSettings ? pSettings->GetOutputChannel() : nullptr;
    const int iNumber = pOutput ? pOutput->GetPrimaryNumber() : -1;
    const CHeadSettings* pHead = GetHeadSettings();
    const bool bExternalBias = pHead && pHead->HasExternalBias() && iNumber == 9;
    const bool bEnable = iNumber != 4 && !bExternalBias;
    pCmdUI->Enable(bEnable);
    if (!bEnable && pSettings && pSettings->m_b2ndOutputChannelEnabled)
    {
        CheckDlgButton(IDC_CHECK_MIRROR_BIAS, 0);
        pSettings->m_b2ndOutputChannelEnabled = false;
    }
}

void CPageFZ::WriteListTexts()
{
    CIniFile* pIni = GetKindIniFile();
    const int iKind = GetKindNumber();
    if (!pIni || iKind < 0)
        return;
    const CString strSection = SECTIONS[iKind];
    // A list without a selection writes nothing: its stored number stays.
    const auto writeList = [&](const CComboBox& combo, const char* pszKey)
    {
        if (!combo.GetSafeHwnd() || combo.GetCurSel() < 0)
            return;
        CString strText;
        combo.GetLBText(combo.GetCurSel(), strText);
        pIni->SetString(strSection, pszKey, strText);
    };
    if (IsFZ() || IsIZ() || IsGC())
        writeList(m_comboLimitChannel, "Channel limit");
    if (IsFZ() || IsIZ())
        writeList(m_comboIVPoints, "Number of IV points");
    writeList(m_comboPoints, "Number of points");
    pIni->Save();
}

void CPageFZ::OnClose()
{
    WriteListTexts();
    if (CMainDAFrame* pFrame = GetMainDAFrame())
        if (const UINT nCommand = CPSFrameFZ::GetViewCommand(m_strKind))
            pFrame->SendMessage(WM_COMMAND, nCommand, 0);
}
