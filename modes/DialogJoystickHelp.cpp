#include "modes/DialogJoystickHelp.h"

#include <cstdlib>
#include <iterator>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "controls/SplashScreenEx.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "modes/DialogApproach.h"
#include "platform/kits/Joystick.h"
#include "platform/ui/WaitCursor.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"

namespace
{
constexpr COLORREF MAGENTA = RGB(255, 0, 255);
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr int POLL_MS = 50;
constexpr UINT REPEAT_PERIOD_MS = 25;
constexpr UINT RUMBLE_MS = 500;
constexpr int RUMBLE_FORCE = 10000;
constexpr int STICK_ZONE = 1000;
constexpr DWORD PICTURE_STYLE = SPLASH_SHARED_CLASS;
constexpr DWORD BUBBLE_STYLE = SPLASH_SHARED_CLASS | SPLASH_CENTER_PARENT;

constexpr CDialogJoystickHelp::Item_t WINGMAN_ITEMS[] = {
    {0, 0, "L2 Trigger"},   {0, 1, "L1 Trigger"},    {0, 2, "Mode button"}, {0, 3, "8-way D-pad"},
    {0, 4, "Start button"}, {2, 6, "Left stick"},    {4, 6, "Right stick"}, {6, 0, "R2 Trigger"},
    {6, 1, "R1 Trigger"},   {6, 2, "Rumble button"}, {6, 3, "Z Button"},    {6, 4, "Y Button"},
    {6, 5, "X Button"},     {8, 1, "Throttle"},      {8, 3, "C Button"},    {8, 4, "B Button"},
    {8, 5, "A Button"},     {8, 6, "EXIT"}};
constexpr CDialogJoystickHelp::Item_t RUMBLEPAD_ITEMS[] = {
    {0, 0, "7 Trigger"}, {0, 1, "5 Trigger"},  {0, 2, "Mode button"}, {0, 3, "8-way D-pad"},
    {0, 4, "9 button"},  {2, 6, "Left stick"}, {4, 6, "Right stick"}, {6, 0, "8 Trigger"},
    {6, 1, "6 Trigger"}, {6, 2, "Vibration"},  {7, 3, "4 Button"},    {8, 4, "3 Button"},
    {7, 5, "2 Button"},  {6, 4, "1 Button"},   {8, 6, "EXIT"},        {8, 2, "10 Button"}};

// The bubble slots: the message that opens one, the item whose click opens it on each model, and
// its titles.
struct Slot_t
{
    UINT message;
    int iItem1;
    int iItem2;
    const char* pszTitle1;
    const char* pszTitle2;
};
constexpr UINT NO_MESSAGE = 0;
constexpr int SLOT_HAT = 11;
constexpr int SLOT_LEFT_STICK = 12;
constexpr int SLOT_RIGHT_STICK = 13;
constexpr Slot_t SLOTS[CDialogJoystickHelp::BUBBLE_COUNT] = {
    {WM_JOYSTICK_A, 16, 13, "A button description", "1 button description"},
    {WM_JOYSTICK_B, 15, 12, "B button description", "2 button description"},
    {WM_JOYSTICK_C, 14, -1, "C button description", "C button description"},
    {WM_JOYSTICK_X, 12, 11, "X button description", "3 button description"},
    {WM_JOYSTICK_Y, 11, 10, "Y button description", "4 button description"},
    {WM_JOYSTICK_Z, 10, -1, "Z button description", "Z button description"},
    {WM_JOYSTICK_START, 4, 4, "Start button description", "9 button description"},
    {WM_JOYSTICK_L1, 1, 1, "L1 trigger description", "5 trigger description"},
    {WM_JOYSTICK_L2, 0, 0, "L2 trigger description", "7 trigger description"},
    {WM_JOYSTICK_R1, 8, 8, "R1 trigger description", "6 trigger description"},
    {WM_JOYSTICK_R2, 7, 7, "R2 trigger description", "8 trigger description"},
    {WM_JOYSTICK_POV, 3, 3, "8-way D-pad description", "8-way D-pad description"},
    {NO_MESSAGE, 5, 5, "Left analog stick description", "Left analog stick description"},
    {NO_MESSAGE, 6, 6, "Right analog stick description", "Right analog stick description"},
    {NO_MESSAGE, 13, -1, "Throttle description", "Throttle description"},
    {WM_JOYSTICK_BUTTON10, -1, 15, "10 button description", "10 button description"},
};
constexpr const char* HAT_TITLE = "8-way pad description";

constexpr const char* SINGLE_MOTOR_TYPES[] = {"DC Motor",
                                              "Burleigh",
                                              "Inertial box",
                                              "Molecular Imaging Interface",
                                              "Molecular Imaging Interface Steps",
                                              "Veeco"};
constexpr const char* MULTI_MOTOR_TYPES[] = {"Multiple Motor", "Multiple Piezomotor", "Multiple DC Motor",
                                             "Multiple DC Motor B", "Pellumar"};

template <std::size_t N> bool IsOneOf(const CString& strName, const char* const (&names)[N])
{
    for (const char* pszName : names)
        if (strName == pszName)
            return true;
    return false;
}

bool IsSingleMotor(const CDialogJoystickHelp::Context_t& c)
{
    return IsOneOf(c.strApproachType, SINGLE_MOTOR_TYPES);
}

bool IsVoltageGroup(const CDialogJoystickHelp::Context_t& c)
{
    return IsSingleMotor(c) && c.strApproachType != "Inertial box";
}

bool IsMultiMotor(const CDialogJoystickHelp::Context_t& c)
{
    return IsOneOf(c.strApproachType, MULTI_MOTOR_TYPES);
}

CString Modifier(const CDialogJoystickHelp::Context_t& c)
{
    return c.iModel == CDialogJoystickHelp::MODEL_WINGMAN ? "Start" : "9";
}

CString Format(const char* pszFormat, auto... args)
{
    CString strText;
    strText.Format(pszFormat, args...);
    return strText;
}

// The description of a motion button: the inertial direction, or the multi-motor head's motor.
CString Motion(const CDialogJoystickHelp::Context_t& c, const char* pszVerb, const char* pszPreposition,
               const char* pszDirection, const char* pszButton, int iMotor)
{
    if (c.bInertial)
        return Format(
            "Begins or stops the motion in %s direction, like if '%s' button was pressed. By default "
            "the motion starts pressing once and stops pressing again. With %s button pressed the "
            "motion is performed only while pressing the button, and stops when releasing it.",
            pszDirection, pszDirection, Modifier(c).GetString());
    if (IsMultiMotor(c))
        return Format(
            "%s the tip %s the sample moving only motor number %i, like if button '%s' was pressed.", pszVerb,
            pszPreposition, iMotor, pszButton);
    return "";
}

CString Label(const CDialogJoystickHelp::Context_t& c, const char* pszDirection, const char* pszButton)
{
    if (c.bInertial)
        return pszDirection;
    return IsMultiMotor(c) ? pszButton : "";
}

CString CoarseMotionText(const CDialogJoystickHelp::Context_t& c)
{
    return c.bOpticalFiber ? Format("Optical Fiber Motion. Moves the optical fiber in the selected direction "
                                    "with the selected "
                                    "parameters while pressing the pad. If %s button is pressed, the "
                                    "frequency parameter will be "
                                    "reduced to a fifth of the regular value.",
                                    Modifier(c).GetString())
                           : Format("Coarse XY Motion. Moves the sample in the selected direction with the "
                                    "selected parameters "
                                    "while pressing the pad. If %s button is pressed, the frequency "
                                    "parameter will be reduced to "
                                    "a fifth of the regular value.",
                                    Modifier(c).GetString());
}

CString StickText(const CDialogJoystickHelp::Context_t& c, const char* pszAxis)
{
    return Format(
        "Moves in the X or %s directions. The frequency parameter is modified to move faster while the "
        "displacement of the stick is higher. If %s button is pressed, the frequency parameter will be "
        "reduced to a fifth of the regular value.",
        pszAxis, Modifier(c).GetString());
}

// The approach triggers: the single motor's buttons, all motors of a multi-motor head, or the
// Omicron NC-AFM's approach.
CString TriggerDescription(const CDialogJoystickHelp::Context_t& c, bool bApproach)
{
    if (IsSingleMotor(c))
        return Format("%s the tip %s the sample like if button %s was pressed.",
                      bApproach ? "Approaches" : "Withdraws", bApproach ? "to" : "from",
                      bApproach ? "Approach" : "Withdraw");
    if (IsMultiMotor(c))
        return Format("%s the tip %s the sample moving all motors, like if button '%s' was pressed.",
                      bApproach ? "Withdraws" : "Approaches", bApproach ? "from" : "to",
                      bApproach ? "Z+" : "Z-");
    if (c.strApproachType == "Omicron NC-AFM")
        return Format("%s the tip.", bApproach ? "Approaches" : "Withdraws");
    return "";
}

CString TriggerLabel(const CDialogJoystickHelp::Context_t& c, bool bApproach)
{
    if (IsSingleMotor(c) || c.strApproachType == "Omicron NC-AFM")
        return bApproach ? "Approach" : "Withdraw";
    if (IsMultiMotor(c))
        return bApproach ? "Z+" : "Z-";
    return "";
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogJoystickHelp, CDialog)
ON_WM_CLOSE()
ON_WM_TIMER()
ON_MESSAGE(WM_JOYSTICK_POV, &CDialogJoystickHelp::OnJoystickPov)
ON_MESSAGE(WM_JOYSTICK_STICK, &CDialogJoystickHelp::OnJoystickStick)
ON_MESSAGE(WM_SPLASH_ITEM_CLICKED, &CDialogJoystickHelp::OnItemClicked)
#define ON_HELP_BUTTON(message)                                                                              \
    {                                                                                                        \
        static_cast<UINT>(message), 0, 0, 0, ZOLT_MAP_HANDLER(return pThis->OnGamepadButton(message);)       \
    }                                                                                                        \
    ,
ON_HELP_BUTTON(WM_JOYSTICK_L1)
ON_HELP_BUTTON(WM_JOYSTICK_R1)
ON_HELP_BUTTON(WM_JOYSTICK_L2)
ON_HELP_BUTTON(WM_JOYSTICK_R2)
ON_HELP_BUTTON(WM_JOYSTICK_A)
ON_HELP_BUTTON(WM_JOYSTICK_B)
ON_HELP_BUTTON(WM_JOYSTICK_C)
ON_HELP_BUTTON(WM_JOYSTICK_X)
ON_HELP_BUTTON(WM_JOYSTICK_Y)
ON_HELP_BUTTON(WM_JOYSTICK_Z)
ON_HELP_BUTTON(WM_JOYSTICK_START)
ON_HELP_BUTTON(WM_JOYSTICK_BUTTON10)
#undef ON_HELP_BUTTON
END_MESSAGE_MAP()

CDialogJoystickHelp::CDialogJoystickHelp(int iModel)
    : CDialog(IDD_DIALOG_JOYSTICKHELP, nullptr),
      m_iModel(iModel == MODEL_RUMBLEPAD ? MODEL_RUMBLEPAD : MODEL_WINGMAN)
{
    SetTemplateInDialogUnits(20, 10, {});
}

CDialogJoystickHelp::~CDialogJoystickHelp()
{
    ClosePicture();
    if (CJoystick* pFrameGamepad = GetJoystick(); pFrameGamepad && m_bRecordedPolling)
        pFrameGamepad->SetPolling(m_bFramePolling);
}

BOOL CDialogJoystickHelp::CreateModeless(CWnd* pParent)
{
    return Create(IDD_DIALOG_JOYSTICKHELP, pParent);
}

const CDialogJoystickHelp::Item_t* CDialogJoystickHelp::GetItem(int iModel, int iItem)
{
    if (iItem < 0 || iItem >= GetItemCount(iModel))
        return nullptr;
    return iModel == MODEL_RUMBLEPAD ? &RUMBLEPAD_ITEMS[iItem] : &WINGMAN_ITEMS[iItem];
}

int CDialogJoystickHelp::GetItemCount(int iModel)
{
    return iModel == MODEL_RUMBLEPAD ? static_cast<int>(std::size(RUMBLEPAD_ITEMS))
                                     : static_cast<int>(std::size(WINGMAN_ITEMS));
}

CRect CDialogJoystickHelp::CellRect(int iColumn, int iRow)
{
    return CRect(80 * iColumn + 10, 53 * iRow + 36, 80 * iColumn + 150, 53 * iRow + 63);
}

CString CDialogJoystickHelp::GetShortLabel(const Context_t& c, int iItem)
{
    const bool bWingman = c.iModel == MODEL_WINGMAN;
    const bool bNotStm = c.strMicroscopeType != "STM";
    switch (iItem)
    {
    case 0:
        return bNotStm ? "Laser OFF" : "";
    case 1:
        return bNotStm ? "Laser ON" : "";
    case 2:
        return bWingman ? "Must be in green mode" : "Must be in turned off";
    case 3:
    case 5:
        return c.bOpticalFiber ? "Optical Fiber Motion" : "Coarse XY Motion";
    case 4:
        return "Modifies the behaviour \nof other buttons";
    case 6:
        return c.bInertial ? "Approach" : "";
    case 7:
        return TriggerLabel(c, true);
    case 8:
        return TriggerLabel(c, false);
    case 9:
        return "Enable/disable the vibration";
    case 10:
        return bWingman ? Label(c, "Z+", "Z3+") : Label(c, "Y+", "Z2+");
    case 11:
        return bWingman ? Label(c, "Y+", "Z2+") : Label(c, "X+", "Z1+");
    case 12:
        return bWingman ? Label(c, "X+", "Z1+") : Label(c, "Y-", "Z2-");
    case 13:
        if (!bWingman)
            return Label(c, "X-", "Z1-");
        if (IsVoltageGroup(c))
            return "Motor voltage";
        return c.bInertial ? "Approach frecuency" : "";
    case 14:
        return bWingman ? Label(c, "Z-", "Z3-") : "Close this window";
    case 15:
        if (bWingman)
            return Label(c, "Y-", "Z2-");
        if (c.strApproachType == "Omicron NC-AFM")
            return "Changes the \n active mirror";
        return c.strApproachType == "Inch Walker" ? "Releases/Presses \n the clamps" : "";
    case 16:
        return bWingman ? Label(c, "X-", "Z1-") : "";
    case 17:
        return bWingman ? "Close this window" : "";
    default:
        return "";
    }
}

CString CDialogJoystickHelp::GetDescription(const Context_t& c, int iItem)
{
    const bool bWingman = c.iModel == MODEL_WINGMAN;
    const bool bNotStm = c.strMicroscopeType != "STM";
    switch (iItem)
    {
    case 0:
        return bNotStm ? "Turns the laser OFF In conjunction with L1 button, starts tuning the photodiode."
                       : "";
    case 1:
        return bNotStm ? "Turns the laser ON In conjunction with L2 button, starts tuning the photodiode."
                       : "";
    case 2:
    case 9:
        return GetShortLabel(c, iItem);
    case 3:
        return CoarseMotionText(c);
    case 4:
        return "Modifies the regular behaviour of other buttons and must be pressed before using the "
               "cordless "
               "controller for initializations. For more details of using it as a modifier, please refer to "
               "the "
               "corresponding button.";
    case 5:
        return bWingman
                   ? StickText(c, "Y")
                   : Format("Coarse XY Motion. Moves the sample in the selected direction with the selected "
                            "parameters while pressing the pad. If %s button is pressed, the frequency "
                            "parameter will be reduced determinated by the inclination of the stick .",
                            Modifier(c).GetString());
    case 6:
        return c.bInertial ? StickText(c, "Z") : "";
    case 7:
        return TriggerDescription(c, true);
    case 8:
        return TriggerDescription(c, false);
    case 10:
        return bWingman ? Motion(c, "Withdraws", "from", "Z+", "Z3+", 3)
                        : Motion(c, "Withdraws", "from", "Y+", "Z2+", 2);
    case 11:
        return bWingman ? Motion(c, "Withdraws", "from", "Y+", "Z2+", 2)
                        : Motion(c, "Withdraws", "from", "X+", "Z1+", 1);
    case 12:
        return bWingman ? Motion(c, "Withdraws", "from", "X+", "Z1+", 1)
                        : Motion(c, "Approaches", "to", "Y-", "Z2-", 2);
    case 13:
        if (!bWingman)
            return Motion(c, "Approaches", "to", "X-", "Z1-", 1);
        if (IsVoltageGroup(c))
            return "Selects the motor voltage from a minimum value of 5 V to a maximum of 10 V in linear "
                   "steps.";
        return c.bInertial
                   ? Format("Select the %s frequency parameter of the approach from a minimum value of 25 Hz "
                            "to 2500 Hz",
                            c.strApproachType == "Inertial" ? "slow" : "")
                   : "";
    case 14:
        return bWingman ? Motion(c, "Approaches", "to", "Z-", "Z3-", 3) : "";
    case 15:
        if (bWingman)
            return Motion(c, "Approaches", "to", "Y-", "Z2-", 2);
        if (c.strApproachType == "Omicron NC-AFM")
            return "Changes the active mirror in the Omicron NC-AFM approach.";
        return c.strApproachType == "Inch Walker" ? "Releases / Presses the Inch Walker clamps." : "";
    case 16:
        return bWingman ? Motion(c, "Approaches", "to", "X-", "Z1-", 1) : "";
    default:
        return "";
    }
}

CDialogJoystickHelp::Context_t CDialogJoystickHelp::CurrentContext(int iModel)
{
    Context_t context;
    context.iModel = iModel;
    if (const CHeadSettings* pHead = GetHeadSettings())
    {
        context.strMicroscopeType = pHead->GetType();
        context.strApproachType = pHead->GetApproach();
        context.bInertial = pHead->HasInertialApproach();
    }
    // The coarse XY panel tells the motion it serves.
    if (const CMainDAFrame* pFrame = GetMainDAFrame())
        if (const auto* pCoarse = dynamic_cast<const CDialogApproach*>(pFrame->GetCoarseXYMotionPanel()))
            context.bOpticalFiber = pCoarse->GetApproachType() == "Optical Fiber Motion";
    return context;
}

BOOL CDialogJoystickHelp::OnInitDialog()
{
    CDialog::OnInitDialog();
    CWaitCursor wait;
    m_context = CurrentContext(m_iModel);
    const CCommonApp* pApp = GetCommonApp();
    if (CJoystick* pFrameGamepad = GetJoystick(); pFrameGamepad && pApp && pApp->IsAcquisitionMode())
    {
        m_bFramePolling = pFrameGamepad->IsPolling();
        m_bRecordedPolling = true;
        pFrameGamepad->SetPolling(false);
    }
    const CString strTitle = m_iModel == MODEL_WINGMAN ? "Joystick WingMan Help" : "Joystick RumblePad Help";
    CIniFile* pIni = GetIniFile();
    const bool bStored = pIni && pIni->HasKey("Window placements", "Splash screen " + strTitle);
    m_pPicture = new CSplashScreenEx;
    if (!m_pPicture->Create(this, strTitle, 0,
                            PICTURE_STYLE | (bStored ? SPLASH_RESTORE_PLACEMENT : SPLASH_CENTER_SCREEN), 0,
                            0))
    {
        LogMessage("[CDialogJoystickHelp::OnInitDialog] The gamepad's picture could not be shown");
        delete m_pPicture;
        m_pPicture = nullptr;
    }
    else
    {
        m_pPicture->SetPlacementName(strTitle);
        m_pPicture->m_bSavePlacement = true;
        m_pPicture->m_bItemsClickable = true;
        m_pPicture->SetBitmap(m_iModel == MODEL_WINGMAN ? IDB_JOYSTICK_HELP_WINGMAN
                                                        : IDB_JOYSTICK_HELP_RUMBLEPAD,
                              -1, "", MAGENTA);
        m_pPicture->SetTextColor(WHITE, TRUE);
        m_pPicture->SetTextColor(WHITE, FALSE);
        m_pPicture->SetTextFont("Verdana", 70, 1, 2);
        m_pPicture->SetTextFont("Verdana", 70, 0, 0);
        for (int i = 0; i < GetItemCount(m_iModel); ++i)
        {
            const Item_t* pItem = GetItem(m_iModel, i);
            m_pPicture->SetItemCaption(i, pItem->pszName);
            m_pPicture->SetItemRect(i, CellRect(pItem->iColumn, pItem->iRow));
            m_pPicture->SetItemText(i, GetShortLabel(m_context, i));
        }
        m_pPicture->Show();
    }
    // A gamepad of the help's own, which the frame's pause leaves free; a short rumble says hello.
    m_pGamepad = std::make_unique<CJoystick>(GetSafeHwnd(), POLL_MS);
    if (m_pGamepad->IsConnected())
    {
        m_pGamepad->SetForce(RUMBLE_FORCE, RUMBLE_FORCE);
        SetTimer(RUMBLE_TIMER, RUMBLE_MS);
        SetTimer(REPEAT_TIMER, REPEAT_PERIOD_MS);
    }
    else
        m_pGamepad.reset();
    return TRUE;
}

void CDialogJoystickHelp::OnTimer(UINT_PTR nIDEvent)
{
    if (!m_pGamepad)
        return;
    if (nIDEvent == RUMBLE_TIMER)
    {
        KillTimer(RUMBLE_TIMER);
        m_pGamepad->SetForce(0, 0);
    }
    else if (nIDEvent == REPEAT_TIMER)
        m_pGamepad->RepeatTick(1, 50, 1050);
}

void CDialogJoystickHelp::ClosePicture()
{
    for (CSplashScreenEx*& pBubble : m_arrBubbles)
    {
        if (pBubble && pBubble->GetSafeHwnd())
            pBubble->Hide(TRUE);
        else
            delete pBubble;
        pBubble = nullptr;
    }
    if (m_pPicture && m_pPicture->GetSafeHwnd())
        m_pPicture->Hide(TRUE);
    else
        delete m_pPicture;
    m_pPicture = nullptr;
}

void CDialogJoystickHelp::OnClose()
{
    KillTimer(REPEAT_TIMER);
    KillTimer(RUMBLE_TIMER);
    if (m_pGamepad)
        m_pGamepad->StopPolling();
    ClosePicture();
    ShowWindow(SW_HIDE);
}

CSplashScreenEx* CDialogJoystickHelp::GetBubble(int iSlot) const
{
    return iSlot >= 0 && iSlot < BUBBLE_COUNT ? m_arrBubbles[static_cast<std::size_t>(iSlot)] : nullptr;
}

bool CDialogJoystickHelp::IsBubbleShown(int iSlot) const
{
    const CSplashScreenEx* pBubble = GetBubble(iSlot);
    return pBubble && pBubble->GetSafeHwnd() && pBubble->IsWindowVisible();
}

CString CDialogJoystickHelp::GetBubbleTitle(int iSlot) const
{
    return GetBubble(iSlot) ? m_arrBubbleTitles[static_cast<std::size_t>(iSlot)] : CString();
}

CString CDialogJoystickHelp::GetBubbleText(int iSlot) const
{
    return GetBubble(iSlot) ? m_arrBubbleTexts[static_cast<std::size_t>(iSlot)] : CString();
}

void CDialogJoystickHelp::ShowBubble(int iSlot, const CString& strTitle, const CString& strText, bool bShow)
{
    if (!m_pPicture || iSlot < 0 || iSlot >= BUBBLE_COUNT)
        return;
    const auto i = static_cast<std::size_t>(iSlot);
    if (!m_arrBubbles[i])
    {
        if (!bShow)
            return;
        auto* pBubble = new CSplashScreenEx;
        if (!pBubble->Create(m_pPicture, strTitle, 0, BUBBLE_STYLE, 0, 0))
        {
            delete pBubble;
            return;
        }
        pBubble->SetBitmap(IDB_SPLASH_PANEL, -1, "", MAGENTA);
        pBubble->SetTextFont("Verdana", 85, 1, 2);
        pBubble->SetTextFont("Verdana", 85, 0, 0);
        pBubble->SetTextColor(WHITE, FALSE);
        pBubble->SetItemRect(0, CRect(18, 40, 323, 107));
        pBubble->SetItemText(0, strText);
        pBubble->m_rcClose = CRect(302, 6, 319, 23);
        m_arrBubbles[i] = pBubble;
        m_arrBubbleTitles[i] = strTitle;
        m_arrBubbleTexts[i] = strText;
    }
    CSplashScreenEx* pBubble = m_arrBubbles[i];
    if (bShow)
        pBubble->Show();
    else if (pBubble->IsWindowVisible())
        pBubble->Hide(FALSE);
}

void CDialogJoystickHelp::ShowSlot(int iSlot, bool bShow, bool bFromHat)
{
    const Slot_t& slot = SLOTS[iSlot];
    // A slot without a cell on this model tells what its control does on the other.
    int iItem = m_iModel == MODEL_WINGMAN ? slot.iItem1 : slot.iItem2;
    if (iItem < 0)
        iItem = m_iModel == MODEL_WINGMAN ? slot.iItem2 : slot.iItem1;
    const CString strTitle =
        bFromHat ? HAT_TITLE : (m_iModel == MODEL_WINGMAN ? slot.pszTitle1 : slot.pszTitle2);
    ShowBubble(iSlot, strTitle, GetDescription(m_context, iItem), bShow);
}

int CDialogJoystickHelp::SlotOfItem(int iItem) const
{
    for (int i = 0; i < BUBBLE_COUNT; ++i)
        if ((m_iModel == MODEL_WINGMAN ? SLOTS[i].iItem1 : SLOTS[i].iItem2) == iItem)
            return i;
    return -1;
}

LRESULT CDialogJoystickHelp::OnGamepadButton(UINT message)
{
    if (!m_pGamepad || (message == WM_JOYSTICK_BUTTON10 && m_iModel != MODEL_RUMBLEPAD))
        return 0;
    for (int i = 0; i < BUBBLE_COUNT; ++i)
        if (SLOTS[i].message == message)
            ShowSlot(i, m_pGamepad->IsButtonPressed(message), false);
    return 0;
}

LRESULT CDialogJoystickHelp::OnJoystickPov(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (m_pGamepad)
        ShowSlot(SLOT_HAT, m_pGamepad->GetPOV() != -1, true);
    return 0;
}

LRESULT CDialogJoystickHelp::OnJoystickStick(WPARAM wParam, LPARAM /*lParam*/)
{
    if (!m_pGamepad)
        return 0;
    const int iStick = wParam == 2 ? 2 : 1;
    const POINT position = m_pGamepad->GetStickPosition(iStick);
    ShowSlot(iStick == 2 ? SLOT_RIGHT_STICK : SLOT_LEFT_STICK,
             std::abs(position.x) >= STICK_ZONE || std::abs(position.y) >= STICK_ZONE, false);
    return 0;
}

void CDialogJoystickHelp::ClickItem(int iItem)
{
    const int iExit = m_iModel == MODEL_WINGMAN ? 17 : 14;
    if (iItem == iExit)
    {
        if (CMainDAFrame* pFrame = GetMainDAFrame(); pFrame && pFrame->GetSafeHwnd())
            pFrame->PostMessage(WM_COMMAND, ID_JOYSTICK_HELP, 0);
        return;
    }
    const int iSlot = SlotOfItem(iItem);
    if (iSlot < 0)
        return;
    ShowSlot(iSlot, !IsBubbleShown(iSlot), false);
}

LRESULT CDialogJoystickHelp::OnItemClicked(WPARAM wParam, LPARAM /*lParam*/)
{
    ClickItem(static_cast<int>(wParam));
    return 0;
}
