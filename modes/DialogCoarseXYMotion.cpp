#include "modes/DialogCoarseXYMotion.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/ThreadDSP.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "controls/CollapsiblePanel.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspFirmware.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/SystemHelpers.h"
#include "platform/kits/Joystick.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "resources/Resource.h"

namespace
{
constexpr const char* FIBER_VOLTAGE_KEY = "Fiber voltage";
constexpr const char* JOYSTICK_FREQUENCY_KEY = "Slow frecuency used with joystick";
constexpr const char* OPTICAL_FIBER = "Optical Fiber Motion";
constexpr const char* MIRROR_MOTION = "Mirror motion";
constexpr const char* INERTIAL_BOX_COARSE = "Inertial Box Coarse XY Motion";
constexpr const char* CANTILEVER = "Cantilever";
constexpr const char* PHOTODIODE = "Photodiode";
constexpr int MIRROR_KIND_NUMBER = 16;
constexpr int MIRROR_PARAMETER = 267;
constexpr int DPRAM_WAIT_MS = 5;
constexpr COLORREF WHITE = RGB(255, 255, 255);

constexpr DWORD RADIO = BS_AUTORADIOBUTTON | WS_TABSTOP;
// The room the advanced settings' header takes above them.
constexpr int ADVANCED_GAP = 14;
constexpr int SETTINGS_TOP = 78;
constexpr int ADVANCED_TOP = CDialogApproachBeetle::ADVANCED_TOP - 1;
constexpr int EXTRA_TOP = CDialogApproachBeetle::PANEL_HEIGHT + ADVANCED_GAP;
constexpr const char* SETTINGS_EXTENDED_KEY = "Settings panel extended";
constexpr const char* ADVANCED_EXTENDED_KEY = "Advanced settings panel extended";
// The settings section and, after them, everything from the amplitude limit to the clamps fold away.
const std::vector<CDialog::UnitItem_t> EXTRA_CONTROLS = {
    {"Button", "Settings", BS_GROUPBOX, 4, SETTINGS_TOP, 208,
     CDialogApproachBeetle::ROWS_BOTTOM + 2 - SETTINGS_TOP, IDC_COARSEXY_SEPARATOR_SETTINGS},
    {"Button", "Advanced settings", BS_GROUPBOX, 4, ADVANCED_TOP, 208, EXTRA_TOP - 2 - ADVANCED_TOP,
     IDC_COARSEXY_SEPARATOR_ADVANCED},
    {"Static", "Fiber voltage (V):", SS_LEFT, 8, EXTRA_TOP + 1, 100, 11, IDC_STATIC_FIBER_VOLTAGE},
    {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 112, EXTRA_TOP, 50, 12,
     IDC_EDIT_XY_COARSE_APPROACH_FIBER_VOLTAGE},
    {"ScrollBar", "", SBS_HORZ, 164, EXTRA_TOP, 20, 12, IDC_SCROLL_XY_COARSE_APPROACH_FIBER_VOLTAGE},
    {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 112, EXTRA_TOP, 72, 60,
     IDC_COMBO_COARSE_XY_MIRROR},
    {"Static", "Remote controller frequency (Hz):", SS_LEFT, 8, EXTRA_TOP + 16, 104, 11,
     IDC_STATIC_JOYSTICK_FRECUENCY},
    {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 112, EXTRA_TOP + 15, 50, 12, IDC_EDIT_JOYSTICK_FRECUENCY},
    {"ScrollBar", "", SBS_HORZ, 164, EXTRA_TOP + 15, 20, 12, IDC_SCROLL_JOYSTICK_FRECUENCY},
    {"Static", "X sign:", SS_LEFT, 8, EXTRA_TOP + 31, 40, 10, IDC_STATIC_XSIGN},
    {"Button", "Positive", RADIO | WS_GROUP, 52, EXTRA_TOP + 30, 50, 10, IDC_RADIO_XSIGN_POSITIVE},
    {"Button", "Negative", RADIO, 106, EXTRA_TOP + 30, 50, 10, IDC_RADIO_XSIGN_NEGATIVE},
    {"Static", "Y sign:", SS_LEFT, 8, EXTRA_TOP + 43, 40, 10, IDC_STATIC_YSIGN},
    {"Button", "Positive", RADIO | WS_GROUP, 52, EXTRA_TOP + 42, 50, 10, IDC_RADIO_YSIGN_POSITIVE},
    {"Button", "Negative", RADIO, 106, EXTRA_TOP + 42, 50, 10, IDC_RADIO_YSIGN_NEGATIVE},
};
constexpr int EXTRA_HEIGHT = 58;

bool IsStraightHat(int iPov)
{
    return iPov == 0 || iPov == 9000 || iPov == 18000 || iPov == 27000;
}

// The direction of a straight hat: up +Y, right +X, down -Y, left -X.
int HatDirection(int iPov)
{
    switch (iPov)
    {
    case 0:
        return CDialogApproachBeetle::DIRECTION_PLUS_Y;
    case 9000:
        return CDialogApproachBeetle::DIRECTION_PLUS_X;
    case 18000:
        return -CDialogApproachBeetle::DIRECTION_PLUS_Y;
    case 27000:
        return -CDialogApproachBeetle::DIRECTION_PLUS_X;
    default:
        return CDialogApproachBeetle::DIRECTION_NONE;
    }
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogCoarseXYMotion, CDialogApproachBeetle)
ON_WM_CLOSE()
ON_COMMAND_RANGE(IDC_RADIO_XSIGN_POSITIVE, IDC_RADIO_YSIGN_NEGATIVE, &CDialogCoarseXYMotion::OnSign)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_COARSE_XY_MIRROR, &CDialogCoarseXYMotion::OnMirrorChanged)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogCoarseXYMotion::OnNumericChanged)
ON_MESSAGE(WM_NUMERIC_SCROLLED, &CDialogCoarseXYMotion::OnNumericEntered)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogCoarseXYMotion::OnNumericEntered)
ON_MESSAGE(WM_JOYSTICK_POV, &CDialogCoarseXYMotion::OnJoystickPov)
ON_MESSAGE(WM_JOYSTICK_BUTTON10, &CDialogCoarseXYMotion::OnJoystickButton10)
END_MESSAGE_MAP()

CString CDialogCoarseXYMotion::CoarseKindOf(const CString& strHeadApproach)
{
    if (strHeadApproach == "NC-AFM Interface")
        return OPTICAL_FIBER;
    if (strHeadApproach == "Omicron NC-AFM")
        return MIRROR_MOTION;
    if (strHeadApproach == "Inertial box")
        return INERTIAL_BOX_COARSE;
    return SECTION;
}

CDialogCoarseXYMotion::CDialogCoarseXYMotion()
    : CDialogApproachBeetle(IDD_DIALOG_COARSE_XY_MOTION, CoarseKindOf(GetHeadApproachType()), SECTION,
                            EXTRA_CONTROLS, PANEL_HEIGHT + ADVANCED_GAP + EXTRA_HEIGHT, ADVANCED_GAP),
      m_strCoarseKind(CoarseKindOf(GetHeadApproachType()))
{
    SetPlacementKey("Coarse XY Motion dialog placement");
    const bool bFiber = m_strCoarseKind == OPTICAL_FIBER;
    m_pEditFiberVoltage =
        bFiber ? std::make_unique<CNumericColorEdit>(this, WHITE, RGB(200, 200, 200), RGB(255, 255, 0),
                                                     RGB(255, 255, 200), RGB(0, 0, 0))
               : std::make_unique<CNumericColorEdit>(this, WHITE, WHITE, WHITE, WHITE, RGB(0, 0, 0));
    m_pEditJoystickFrequency =
        std::make_unique<CNumericColorEdit>(this, WHITE, WHITE, WHITE, WHITE, RGB(0, 0, 0));
}

CDialogCoarseXYMotion::~CDialogCoarseXYMotion()
{
    SaveOwnSettings();
}

BOOL CDialogCoarseXYMotion::OnInitDialog()
{
    CDialogApproachBeetle::OnInitDialog();
    CIniFile* pIni = GetIniFile();
    const CString strSection = GetSettingsSection();
    const auto Number = [&](const char* pszKey) { return pIni ? pIni->GetNumber(strSection, pszKey) : 0.0; };
    const CHeadSettings* pHead = GetHeadSettings();
    const double lfLimit = pHead && pHead->m_bLowVoltageControlUnit ? 150.0 : 140.0;
    m_pEditFiberVoltage->SubclassEdit(IDC_EDIT_XY_COARSE_APPROACH_FIBER_VOLTAGE, this, true, 3, 0, true,
                                      Number(FIBER_VOLTAGE_KEY), FIBER_VOLTAGE_KEY, -1,
                                      IDC_SCROLL_XY_COARSE_APPROACH_FIBER_VOLTAGE);
    m_pEditFiberVoltage->SetSteps(1, 0.1, 0.01, 0.001);
    m_pEditFiberVoltage->SetMaximum(lfLimit, true);
    m_pEditFiberVoltage->SetMinimum(-lfLimit, true);
    m_pEditFiberVoltage->SetValue(std::clamp(m_pEditFiberVoltage->GetValue(), -lfLimit, lfLimit));

    for (const int nID : {IDC_STATIC_FIBER_VOLTAGE, IDC_EDIT_XY_COARSE_APPROACH_FIBER_VOLTAGE,
                          IDC_SCROLL_XY_COARSE_APPROACH_FIBER_VOLTAGE, IDC_COMBO_COARSE_XY_MIRROR})
        Show(nID, false);
    const bool bWithoutFrequency = m_strCoarseKind == MIRROR_MOTION || m_strCoarseKind == INERTIAL_BOX_COARSE;
    if (m_strCoarseKind == OPTICAL_FIBER)
    {
        for (const int nID : {IDC_STATIC_FIBER_VOLTAGE, IDC_EDIT_XY_COARSE_APPROACH_FIBER_VOLTAGE,
                              IDC_SCROLL_XY_COARSE_APPROACH_FIBER_VOLTAGE})
            Show(nID, true);
        SetFiberVoltage(m_pEditFiberVoltage->GetValue());
        SetWindowText(OPTICAL_FIBER);
    }
    else if (m_strCoarseKind == MIRROR_MOTION)
    {
        Show(IDC_STATIC_FIBER_VOLTAGE, true);
        SetDlgItemText(IDC_STATIC_FIBER_VOLTAGE, "Mirror:");
        Show(IDC_COMBO_COARSE_XY_MIRROR, true);
        m_comboMirror.ResetContent();
        m_comboMirror.AddString(CANTILEVER);
        m_comboMirror.AddString(PHOTODIODE);
        m_comboMirror.SelectString(-1, PHOTODIODE);
        m_strMirror = PHOTODIODE;
        SetWindowText(MIRROR_MOTION);
    }
    else if (m_strCoarseKind == INERTIAL_BOX_COARSE)
    {
        SetDlgItemText(IDC_STATIC_APPROACH_NAME, SECTION);
        SetWindowText(SECTION);
    }

    m_pEditJoystickFrequency->SubclassEdit(IDC_EDIT_JOYSTICK_FRECUENCY, this, false, 3, 0, true,
                                           Number(JOYSTICK_FREQUENCY_KEY), JOYSTICK_FREQUENCY_KEY, -1,
                                           IDC_SCROLL_JOYSTICK_FRECUENCY);
    m_pEditJoystickFrequency->SetSteps(1, 0.1, 0.01, 0.001);
    m_lfJoystickFrequency = m_pEditJoystickFrequency->GetValue();
    const bool bShowFrequency = !bWithoutFrequency && GetGamepad() != nullptr;
    for (const int nID :
         {IDC_STATIC_JOYSTICK_FRECUENCY, IDC_EDIT_JOYSTICK_FRECUENCY, IDC_SCROLL_JOYSTICK_FRECUENCY})
        Show(nID, bShowFrequency);

    // The coarse motion never approaches the sample.
    CheckDlgButton(IDC_CHECK_BEETLE_AUTO_APPROACH, BST_UNCHECKED);
    for (const int nID : {IDC_CHECK_BEETLE_AUTO_APPROACH, IDC_CHECK_BEETLE_FINE_APPROACH,
                          IDC_BUTTON_BEETLE_FINE_APPROACH_SETTINGS})
        Show(nID, false);

    m_strXSign = pIni && pIni->GetString(strSection, "X sign") == NEGATIVE ? NEGATIVE : POSITIVE;
    m_strYSign = pIni && pIni->GetString(strSection, "Y sign") == NEGATIVE ? NEGATIVE : POSITIVE;
    ShowSigns();
    // Both groups open until the user folds one.
    const auto Extended = [&](const char* pszKey)
    { return !pIni || !pIni->HasKey(strSection, pszKey) || pIni->GetBool(strSection, pszKey); };
    AddPanel(IDC_COARSEXY_SEPARATOR_SETTINGS, Extended(SETTINGS_EXTENDED_KEY), false);
    AddPanel(IDC_COARSEXY_SEPARATOR_ADVANCED, Extended(ADVANCED_EXTENDED_KEY), false);
    SetFocus();
    return TRUE;
}

void CDialogCoarseXYMotion::DoDataExchange(CDataExchange* pDX)
{
    CDialogApproachBeetle::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COMBO_COARSE_XY_MIRROR, m_comboMirror);
}

void CDialogCoarseXYMotion::ShowSigns()
{
    m_bXNegative = m_strXSign == NEGATIVE;
    m_bYNegative = m_strYSign == NEGATIVE;
    CheckRadio(IDC_RADIO_XSIGN_POSITIVE, IDC_RADIO_XSIGN_NEGATIVE,
               m_bXNegative ? IDC_RADIO_XSIGN_NEGATIVE : IDC_RADIO_XSIGN_POSITIVE);
    CheckRadio(IDC_RADIO_YSIGN_POSITIVE, IDC_RADIO_YSIGN_NEGATIVE,
               m_bYNegative ? IDC_RADIO_YSIGN_NEGATIVE : IDC_RADIO_YSIGN_POSITIVE);
}

int CDialogCoarseXYMotion::ApplyAxisSigns(int iDirection) const
{
    if ((std::abs(iDirection) == DIRECTION_PLUS_X && m_bXNegative) ||
        (std::abs(iDirection) == DIRECTION_PLUS_Y && m_bYNegative))
        return -iDirection;
    return iDirection;
}

void CDialogCoarseXYMotion::OnSign(UINT nID)
{
    if (nID == IDC_RADIO_XSIGN_POSITIVE || nID == IDC_RADIO_XSIGN_NEGATIVE)
        m_strXSign = nID == IDC_RADIO_XSIGN_POSITIVE ? POSITIVE : NEGATIVE;
    else
        m_strYSign = nID == IDC_RADIO_YSIGN_POSITIVE ? POSITIVE : NEGATIVE;
    m_bXNegative = m_strXSign == NEGATIVE;
    m_bYNegative = m_strYSign == NEGATIVE;
}

void CDialogCoarseXYMotion::EnableSignButtons(bool bEnable)
{
    for (const int nID : {IDC_RADIO_XSIGN_POSITIVE, IDC_RADIO_XSIGN_NEGATIVE, IDC_RADIO_YSIGN_POSITIVE,
                          IDC_RADIO_YSIGN_NEGATIVE, IDC_COMBO_COARSE_XY_MIRROR})
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(bEnable ? TRUE : FALSE);
}

void CDialogCoarseXYMotion::OnMotionRunning(bool bRunning)
{
    EnableSignButtons(!bRunning);
}

double CDialogCoarseXYMotion::GetGamepadSlowFrequency(double lfSlowFrequency) const
{
    const CJoystick* pGamepad = GetGamepad();
    return pGamepad && IsStraightHat(pGamepad->GetPOV()) ? m_lfJoystickFrequency.load() : lfSlowFrequency;
}

const char* CDialogCoarseXYMotion::GetWaveKindKey() const
{
    return m_strCoarseKind == OPTICAL_FIBER ? "Optical Fiber motion kind" : "XY motion kind";
}

CString CDialogCoarseXYMotion::GetCoarseSection() const
{
    return m_strCoarseKind == MIRROR_MOTION && m_strMirror == CANTILEVER ? LEVER_MIRROR_SECTION : SECTION;
}

void CDialogCoarseXYMotion::WriteMotionParameters(int iDirection)
{
    CDialogApproachBeetle::WriteMotionParameters(iDirection);
    if (GetApproachKindNumber() != MIRROR_KIND_NUMBER)
        return;
    if (CDPRam* pDPRam = GetDPRam())
        pDPRam->SetDPRamParameter(m_strMirror == CANTILEVER ? 0 : 1, MIRROR_PARAMETER);
}

double CDialogCoarseXYMotion::GetFiberVoltage() const
{
    return m_pEditFiberVoltage->GetValue();
}

int CDialogCoarseXYMotion::FiberVoltageToDac(double lfVolts)
{
    return static_cast<int>(lfVolts * 65536.0 / (CDsp::GetDACRangeVolts() * FIBER_AMPLIFIER_GAIN));
}

void CDialogCoarseXYMotion::SetFiberVoltage(double lfVolts)
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam)
        return;
    const int iAck = pDPRam->GetDPRamActionAck();
    const bool bRunning = iAck == DO_APPROACH_BEETLE || iAck == DO_APPROACH_INERTIAL;
    // The photodiode's tune pauses around the change of the output.
    CThreadDSP* pThread = GetThreadDSP();
    const bool bTuning = pThread && pThread->GetAction() == THREAD_DO_PHOTODIODE_TUNE;
    if (bTuning)
        pThread->SetAction(THREAD_DO_NOTHING);
    if (!pDPRam->SetActionAndWait(DO_NOTHING, DPRAM_WAIT_MS))
        LogMessage("[CDialogCoarseXYMotion::SetFiberVoltage] The board did not take DO_NOTHING");
    pDPRam->SetDPRamParameter(FIBER_DAC_OUTPUT, 1);
    pDPRam->SetDPRamParameter(FiberVoltageToDac(lfVolts), 2);
    pDPRam->SetDPRamParameter(std::bit_cast<int>(10.0f), 3);
    pDPRam->SetDPRamParameter(-1, 4);
    pDPRam->SetDPRamParameter(0, 5);
    if (!pDPRam->SetActionAndWait(DO_SET_DAC_VALUE, DPRAM_WAIT_MS))
        LogMessage("[CDialogCoarseXYMotion::SetFiberVoltage] The board did not take the fiber voltage %.1f V",
                   lfVolts);
    m_lfAppliedFiberVoltage = lfVolts;
    m_pEditFiberVoltage->SetValue(lfVolts);
    m_pEditFiberVoltage->RefreshColor(false, true);
    // A motion that ran goes on where it was, the approach panel's or this one's.
    if (bRunning)
    {
        if (IsMoving())
            StartMove(0);
        else if (auto* pApproach = dynamic_cast<CDialogApproachBeetle*>(GetDialogApproachMotor());
                 pApproach && pApproach->IsMoving())
            pApproach->StartMove(0);
    }
    if (bTuning)
        pThread->SetAction(THREAD_DO_PHOTODIODE_TUNE);
}

LRESULT CDialogCoarseXYMotion::OnNumericEntered(WPARAM wParam, LPARAM lParam)
{
    // The fibre takes a voltage entered or stepped, not each key of one being typed.
    if (reinterpret_cast<const CNumericEdit*>(lParam) == m_pEditFiberVoltage.get())
    {
        if (m_strCoarseKind == OPTICAL_FIBER && m_pEditFiberVoltage->GetValue() != m_lfAppliedFiberVoltage)
            SetFiberVoltage(m_pEditFiberVoltage->GetValue());
        return 0;
    }
    return OnNumericChanged(wParam, lParam);
}

LRESULT CDialogCoarseXYMotion::OnNumericChanged(WPARAM wParam, LPARAM lParam)
{
    const auto* pEdit = reinterpret_cast<const CNumericEdit*>(lParam);
    if (pEdit == m_pEditFiberVoltage.get())
        return 0;
    if (pEdit == m_pEditJoystickFrequency.get())
    {
        m_lfJoystickFrequency = m_pEditJoystickFrequency->GetValue();
        m_pEditJoystickFrequency->RefreshColor(false, true);
        return 0;
    }
    return CDialogApproachBeetle::OnNumericChanged(wParam, lParam);
}

void CDialogCoarseXYMotion::OnMirrorChanged()
{
    const int iSelected = m_comboMirror.GetCurSel();
    CString strMirror;
    if (iSelected >= 0)
        m_comboMirror.GetLBText(iSelected, strMirror);
    const bool bCantilever = strMirror == CANTILEVER;
    const CString strOld = bCantilever ? SECTION : LEVER_MIRROR_SECTION;
    const CString strNew = bCantilever ? LEVER_MIRROR_SECTION : SECTION;
    m_strMirror = strMirror;
    SaveCoarseSettings(strOld);
    LoadCoarseSettings(strNew);
}

void CDialogCoarseXYMotion::SaveCoarseSettings(const CString& strSection)
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    pIni->SetNumber(strSection, "Approach's amplitude", GetAmplitudeEdit()->GetValue());
    pIni->SetNumber(strSection, "Approach's number of steps", GetStepsNumberEdit()->GetValue());
    pIni->SetString(strSection, "X sign", m_strXSign);
    pIni->SetString(strSection, "Y sign", m_strYSign);
    WriteMovementModeSetting(strSection);
}

void CDialogCoarseXYMotion::LoadCoarseSettings(const CString& strSection)
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    for (CNumericColorEdit* pEdit : {GetAmplitudeEdit(), GetStepsNumberEdit()})
    {
        pEdit->SetValue(pIni->GetNumber(
            strSection, pEdit == GetAmplitudeEdit() ? "Approach's amplitude" : "Approach's number of steps"));
        pEdit->RefreshColor(false, true);
    }
    m_strXSign = pIni->GetString(strSection, "X sign") == NEGATIVE ? NEGATIVE : POSITIVE;
    m_strYSign = pIni->GetString(strSection, "Y sign") == NEGATIVE ? NEGATIVE : POSITIVE;
    ShowSigns();
    ReadMovementModeSetting(strSection);
}

LRESULT CDialogCoarseXYMotion::OnJoystickPov(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    const CJoystick* pGamepad = GetGamepad();
    if (!pGamepad)
        return 0;
    const int iPrevious = pGamepad->GetPreviousPOV();
    const int iCurrent = pGamepad->GetPOV();
    // The hat's buttons follow the hat: the one it left stops, the one it points at starts.
    if (IsStraightHat(iPrevious))
    {
        PlayBeep(MB_OK);
        PressDirectionButton(ApplyAxisSigns(HatDirection(iPrevious)), false);
    }
    if (IsStraightHat(iCurrent))
    {
        PlayBeep(MB_ICONINFORMATION);
        PressDirectionButton(ApplyAxisSigns(HatDirection(iCurrent)), true);
    }
    else if (!IsFastResponseMode() && GetCurrentDirection() != DIRECTION_NONE)
        PressDirectionButton(GetCurrentDirection(), false);
    return 0;
}

LRESULT CDialogCoarseXYMotion::OnJoystickButton10(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    // The tenth button switches the mirror, while it may change.
    if (m_strCoarseKind != MIRROR_MOTION || !m_comboMirror.GetSafeHwnd() || !m_comboMirror.IsWindowEnabled())
        return 0;
    m_comboMirror.SetCurSel(m_comboMirror.GetCurSel() == 0 ? 1 : 0);
    OnMirrorChanged();
    return 0;
}

void CDialogCoarseXYMotion::OnClose()
{
    if (IsMoving())
    {
        ShowMessage(CANNOT_CLOSE_TEXT);
        return;
    }
    if (IsFastResponseMode())
    {
        SetFastResponseMode(false);
        CheckDlgButton(IDC_BEETLE_CHECK_FAST_RESPONSE, BST_UNCHECKED);
    }
    SetClosing();
    if (m_strCoarseKind == MIRROR_MOTION)
        SaveCoarseSettings(GetCoarseSection());
    else
        SaveSettings();
    // The frame's command closes the panel, once this message is over.
    if (CMainDAFrame* pFrame = GetMainDAFrame(); pFrame && pFrame->GetSafeHwnd())
        pFrame->PostMessage(WM_COMMAND, ID_XY_COARSE_MOTION, 0);
    else
        ShowWindow(SW_HIDE);
}

void CDialogCoarseXYMotion::SaveOwnSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    const CString strSection = GetCoarseSection();
    if (m_strCoarseKind == OPTICAL_FIBER)
        pIni->SetNumber(strSection, FIBER_VOLTAGE_KEY, m_pEditFiberVoltage->GetValue());
    pIni->SetNumber(strSection, JOYSTICK_FREQUENCY_KEY, m_pEditJoystickFrequency->GetValue());
    pIni->SetString(strSection, "X sign", m_strXSign);
    pIni->SetString(strSection, "Y sign", m_strYSign);
    // Only a panel that was laid out knows how its groups were left.
    for (const auto& [nID, pszKey] : {std::pair{IDC_COARSEXY_SEPARATOR_SETTINGS, SETTINGS_EXTENDED_KEY},
                                      std::pair{IDC_COARSEXY_SEPARATOR_ADVANCED, ADVANCED_EXTENDED_KEY}})
        if (const CCollapsiblePanel* pPanel = FindPanel(nID))
            pIni->SetBool(strSection, pszKey, pPanel->IsExpanded());
}
