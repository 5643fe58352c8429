#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <functional>
#include <vector>

#include "common/GuiTest.h"
#include "platform/kits/Joystick.h"
#include "platform/kits/PPMessageBox.h"
#include "platform/kits/PPMessageBoxTemplate.h"
#include "platform/ui/Button.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/Static.h"
#include "platform/ui/StringResources.h"
#include "platform/ui/SystemMetrics.h"

// Last: the input event codes are macros that would rename members of the program's headers.
#include "common/ScriptedGamepad.h"

namespace
{
using BoxAction = std::function<void(CPPMessageBoxTemplate* pBox)>;

// The acquisition face's reader while a test shows that face.
CJoystick* g_pFaceGamepad = nullptr;

CJoystick* FaceGamepad()
{
    return g_pFaceGamepad;
}

MessageBoxParams_t Params(UINT type, const char* text = "Question")
{
    MessageBoxParams_t params;
    params.strText = text;
    params.strCaption = "Zolt";
    params.uType = type | MB_NOSOUND;
    return params;
}

std::vector<CString> ButtonTexts(const CPPMessageBoxTemplate* pBox)
{
    std::vector<CString> texts;
    for (const int iKind : pBox->GetButtonKinds())
    {
        CString text;
        pBox->GetButton(iKind)->GetWindowText(text);
        texts.push_back(text);
    }
    return texts;
}

CRect ClientRectOf(CPPMessageBoxTemplate* pBox, CWnd* pControl)
{
    CRect rect;
    pControl->GetWindowRect(&rect);
    pBox->ScreenToClient(&rect);
    return rect;
}

// A key as the keyboard gives it to the control that has the focus.
void PressKey(CPPMessageBoxTemplate* pBox, int iKey)
{
    QWidget* pTarget = QApplication::focusWidget();
    if (!pTarget || !pBox->GetWidget()->isAncestorOf(pTarget))
        pTarget = pBox->GetWidget();
    QKeyEvent press(QEvent::KeyPress, iKey, Qt::NoModifier);
    QCoreApplication::sendEvent(pTarget, &press);
}

// Boxes shown for real, acted on once they show as a person in front of them would.
class PPMessageBoxTest : public GuiTest
{
protected:
    void TearDown() override
    {
        SetDialogTestHook({});
        SetMessageBoxGamepadSource(nullptr);
        g_pFaceGamepad = nullptr;
        GuiTest::TearDown();
    }

    // Runs the box with the action; a box the action leaves open fails the test and is ended.
    int Run(const MessageBoxParams_t& params, const BoxAction& action, CString* pLabel = nullptr)
    {
        int iShown = 0;
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                auto* pBox = dynamic_cast<CPPMessageBoxTemplate*>(pDialog);
                ++iShown;
                if (!pBox)
                {
                    ADD_FAILURE() << "not a rich box";
                    pDialog->EndDialog(-1);
                    return;
                }
                action(pBox);
                if (pBox->IsWindowVisible())
                {
                    ADD_FAILURE() << "the box is still open";
                    pBox->EndDialog(-1);
                }
            });
        const int iResult = RunMessageBox(params, pLabel);
        EXPECT_EQ(iShown, 1);
        return iResult;
    }
};
} // namespace

TEST_F(PPMessageBoxTest, EscapeAndTheCloseBoxAnswerCancelOnlyWhereTheSetAllowsIt)
{
    const struct
    {
        UINT type;
        // The button to press when Escape and the close box do nothing.
        int iChoice;
    } cases[] = {
        {MB_OK, 0},
        {MB_OKCANCEL, 0},
        {MB_ABORTRETRYIGNORE, IDRETRY},
        {MB_YESNOCANCEL, 0},
        {MB_YESNO, IDYES},
        {MB_RETRYCANCEL, 0},
        {MB_CANCELTRYCONTINUE, 0},
        {MB_CONTINUEABORT, IDABORT},
        {MB_SKIPSKIPALLCANCEL, 0},
        {MB_IGNOREIGNOREALLCANCEL, 0},
    };
    for (const auto& testCase : cases)
        for (const bool bEscape : {true, false})
        {
            bool bOpenAfterwards = false;
            const int iResult = Run(Params(testCase.type),
                                    [&](CPPMessageBoxTemplate* pBox)
                                    {
                                        if (bEscape)
                                            PressKey(pBox, Qt::Key_Escape);
                                        else
                                            pBox->SendMessage(WM_CLOSE);
                                        bOpenAfterwards = pBox->IsWindowVisible();
                                        if (bOpenAfterwards && testCase.iChoice)
                                            pBox->GetButton(testCase.iChoice)->Click();
                                    });
            EXPECT_EQ(iResult, testCase.iChoice ? testCase.iChoice : IDCANCEL) << testCase.type << bEscape;
            EXPECT_EQ(bOpenAfterwards, testCase.iChoice != 0) << testCase.type << bEscape;
        }
}

TEST_F(PPMessageBoxTest, EachSetHasItsButtonsInOrderWithTheirLabels)
{
    const struct
    {
        UINT type;
        std::vector<const char*> labels;
    } cases[] = {
        {MB_OK, {"&OK"}},
        {MB_ABORTRETRYIGNORE, {"A&bort", "&Retry", "&Ignore"}},
        {MB_YESNOCANCEL | MB_YESTOALL | MB_NOTOALL, {"&Yes", "Yes to &all", "&No", "No &to all", "&Cancel"}},
        {MB_YESNO | MB_NOTOALL, {"&Yes", "&No", "No &to all"}},
        {MB_CANCELTRYCONTINUE, {"&Cancel", "Try a&gain", "Contin&ue"}},
        {MB_CONTINUEABORT, {"Contin&ue", "A&bort"}},
        {MB_SKIPSKIPALLCANCEL, {"&Skip", "Skip a&ll", "&Cancel"}},
        {MB_IGNOREIGNOREALLCANCEL | MB_HELP, {"&Ignore", "Ignor&e all", "&Cancel", "&Help"}},
        // The to-all bits add nothing where there is no Yes or No.
        {MB_OKCANCEL | MB_YESTOALL, {"&OK", "&Cancel"}},
        {0xA | MB_HELP, {"&Help"}},
        {0xF, {}},
    };
    for (const auto& testCase : cases)
    {
        std::vector<CString> texts;
        Run(Params(testCase.type | MB_NORESOURCE),
            [&](CPPMessageBoxTemplate* pBox)
            {
                texts = ButtonTexts(pBox);
                pBox->SendMessage(WM_COMMAND, IDCANCEL);
                if (pBox->IsWindowVisible())
                    pBox->EndDialog(IDCANCEL);
            });
        ASSERT_EQ(texts.size(), testCase.labels.size()) << testCase.type;
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(texts[i], testCase.labels[i]) << testCase.type;
    }
}

TEST_F(PPMessageBoxTest, ASetWithoutButtonsClosesWithEscape)
{
    EXPECT_EQ(Run(Params(0xC), [](CPPMessageBoxTemplate* pBox) { pBox->SendMessage(WM_CLOSE); }), IDCANCEL);
}

TEST_F(PPMessageBoxTest, HelpOpensNothingAndLeavesTheBoxOpen)
{
    bool bOpenAfterHelp = false;
    const int iResult = Run(Params(MB_OK | MB_HELP),
                            [&](CPPMessageBoxTemplate* pBox)
                            {
                                pBox->GetButton(IDHELP)->Click();
                                bOpenAfterHelp = pBox->IsWindowVisible();
                                pBox->GetButton(IDOK)->Click();
                            });
    EXPECT_TRUE(bOpenAfterHelp);
    EXPECT_EQ(iResult, IDOK);
}

TEST_F(PPMessageBoxTest, AFiveSecondCountdownShowsEachSecondAndEndsWithYes)
{
    std::vector<CString> shown;
    CString pressed;
    MessageBoxParams_t params = Params(MB_YESNO);
    params.iTimeoutSeconds = 5;
    const int iResult = Run(
        params,
        [&](CPPMessageBoxTemplate* pBox)
        {
            // The test is the clock: the box's own timer stays out of it.
            pBox->KillTimer(CPPMessageBoxTemplate::COUNTDOWN_TIMER);
            CButton* pYes = pBox->GetButton(IDYES);
            for (int i = 0; i < 5; ++i)
            {
                CString text;
                pYes->GetWindowText(text);
                shown.push_back(text);
                pBox->SendMessage(WM_TIMER, CPPMessageBoxTemplate::COUNTDOWN_TIMER);
            }
            CString text;
            pYes->GetWindowText(text);
            shown.push_back(text);
        },
        &pressed);
    EXPECT_EQ(iResult, IDYES);
    EXPECT_EQ(pressed, "&Yes");
    const std::vector<CString> expected = {"&Yes = 5", "&Yes = 4", "&Yes = 3",
                                           "&Yes = 2", "&Yes = 1", "&Yes"};
    EXPECT_EQ(shown, expected);
}

TEST_F(PPMessageBoxTest, AClickBeforeTheEndOfTheCountdownClosesAtOnce)
{
    MessageBoxParams_t params = Params(MB_YESNO | MB_DEFBUTTON2);
    params.iTimeoutSeconds = 5;
    CString text;
    const int iResult = Run(params,
                            [&](CPPMessageBoxTemplate* pBox)
                            {
                                pBox->KillTimer(CPPMessageBoxTemplate::COUNTDOWN_TIMER);
                                pBox->SendMessage(WM_TIMER, CPPMessageBoxTemplate::COUNTDOWN_TIMER);
                                pBox->GetButton(IDNO)->GetWindowText(text);
                                pBox->GetButton(IDYES)->Click();
                            });
    EXPECT_EQ(text, "&No = 4");
    EXPECT_EQ(iResult, IDYES);
}

TEST_F(PPMessageBoxTest, TheDefaultButtonIsTheOneNamedOrTheFirst)
{
    const struct
    {
        UINT type;
        int iDefault;
    } cases[] = {
        {MB_YESNOCANCEL, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON4, IDYES},
        {MB_OK | MB_HELP | MB_DEFBUTTON2, IDHELP},
        {MB_OK | 0xF00, IDOK},
    };
    for (const auto& testCase : cases)
    {
        int iDefault = 0;
        const int iResult = Run(Params(testCase.type),
                                [&](CPPMessageBoxTemplate* pBox)
                                {
                                    iDefault = pBox->GetDefaultKind();
                                    // Enter presses the default button; Help alone would not close.
                                    PressKey(pBox, Qt::Key_Return);
                                    if (pBox->IsWindowVisible())
                                        pBox->GetButton(IDOK)->Click();
                                });
        EXPECT_EQ(iDefault, testCase.iDefault) << testCase.type;
        EXPECT_EQ(iResult, testCase.iDefault == IDHELP ? IDOK : testCase.iDefault) << testCase.type;
    }
}

TEST_F(PPMessageBoxTest, ARuleOfOkDisablesOkOnlyWhileTheCheckBoxIsTicked)
{
    MessageBoxParams_t params = Params(MB_OKCANCEL | MB_CHECKBOX);
    params.uDisabledButtons = MB_DISABLE_OK;
    std::vector<bool> okEnabled;
    std::vector<bool> cancelEnabled;
    const int iResult =
        Run(params,
            [&](CPPMessageBoxTemplate* pBox)
            {
                const auto note = [&]
                {
                    okEnabled.push_back(pBox->GetButton(IDOK)->IsWindowEnabled() != FALSE);
                    cancelEnabled.push_back(pBox->GetButton(IDCANCEL)->IsWindowEnabled() != FALSE);
                };
                note();
                pBox->GetCheckBox()->Click();
                note();
                // A click on the label ticks the box as well.
                const CRect rcLabel = ClientRectOf(pBox, pBox->GetCheckBoxLabel());
                pBox->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rcLabel.left + 2, rcLabel.top + 2));
                note();
                pBox->GetButton(IDOK)->Click();
            });
    EXPECT_EQ(okEnabled, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(cancelEnabled, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(iResult, IDOK);
}

TEST_F(PPMessageBoxTest, TheRuleDoesNotRunAsTheBoxOpens)
{
    MessageBoxParams_t params = Params(MB_YESNO | MB_CHECKBOX | MB_CHECKBOXCHECKED);
    params.uDisabledButtons = MB_DISABLE_YES | MB_DISABLE_NO;
    bool bYesEnabled = false;
    bool bNoEnabledAfterUntick = true;
    Run(params,
        [&](CPPMessageBoxTemplate* pBox)
        {
            bYesEnabled = pBox->GetButton(IDYES)->IsWindowEnabled() != FALSE;
            pBox->GetCheckBox()->Click();
            pBox->GetCheckBox()->Click();
            bNoEnabledAfterUntick = pBox->GetButton(IDNO)->IsWindowEnabled() != FALSE;
            pBox->GetCheckBox()->Click();
            pBox->GetButton(IDYES)->Click();
        });
    EXPECT_TRUE(bYesEnabled);
    EXPECT_FALSE(bNoEnabledAfterUntick);
}

TEST_F(PPMessageBoxTest, ATickedCheckBoxIsToldThroughTheByteAndTheCheckedBit)
{
    const struct
    {
        UINT type;
        const char* name;
        bool bTickAtEnd;
        int iResult;
        bool bByte;
    } cases[] = {
        {MB_OK | MB_CHECKBOX, "Zolt", true, IDOK, true},
        {MB_OK | MB_CHECKBOX, "Zolt", false, IDOK, false},
        {MB_OK | MB_CHECKBOX, "", true, IDOK, false},
        {MB_OK | MB_CHECKBOX | MB_CHECKBOXCHECKED, "Zolt", true, IDOK | static_cast<int>(MB_CHECKBOXCHECKED),
         true},
        {MB_OK | MB_CHECKBOX | MB_CHECKBOXCHECKED, "Zolt", false, IDOK, false},
    };
    for (const auto& testCase : cases)
    {
        bool bByte = false;
        MessageBoxParams_t params = Params(testCase.type);
        params.strCheckBoxName = testCase.name;
        params.pbResult = &bByte;
        const int iResult =
            Run(params,
                [&](CPPMessageBoxTemplate* pBox)
                {
                    pBox->GetCheckBox()->SetCheck(testCase.bTickAtEnd ? BST_CHECKED : BST_UNCHECKED);
                    pBox->GetButton(IDOK)->Click();
                });
        EXPECT_EQ(iResult, testCase.iResult) << testCase.type << testCase.name << testCase.bTickAtEnd;
        EXPECT_EQ(bByte, testCase.bByte) << testCase.type << testCase.name << testCase.bTickAtEnd;
    }
    // The byte is never cleared.
    bool bByte = true;
    MessageBoxParams_t params = Params(MB_OK | MB_CHECKBOX);
    params.strCheckBoxName = "Zolt";
    params.pbResult = &bByte;
    Run(params, [](CPPMessageBoxTemplate* pBox) { pBox->GetButton(IDOK)->Click(); });
    EXPECT_TRUE(bByte);
}

TEST_F(PPMessageBoxTest, ButtonsAndTheCheckBoxTakeTheirPlacesInTheLayout)
{
    const struct
    {
        UINT type;
        int iAlignment;
    } cases[] = {
        {MB_YESNOCANCEL | MB_CHECKBOX | MB_CHECKBOXUNDERBUTTONS, MESSAGE_BOX_ALIGN_LEFT},
        {MB_YESNOCANCEL | MB_CHECKBOX, MESSAGE_BOX_ALIGN_RIGHT},
        {MB_OKCANCEL, MESSAGE_BOX_ALIGN_CENTRE},
    };
    for (const auto& testCase : cases)
    {
        MessageBoxParams_t params = Params(testCase.type, "A message of some length to lay out");
        params.iButtonAlignment = testCase.iAlignment;
        Run(params,
            [&](CPPMessageBoxTemplate* pBox)
            {
                CRect rcClient;
                pBox->GetClientRect(&rcClient);
                std::vector<CRect> buttons;
                for (const int iKind : pBox->GetButtonKinds())
                    buttons.push_back(ClientRectOf(pBox, pBox->GetButton(iKind)));
                for (const CRect& rect : buttons)
                {
                    EXPECT_GE(rect.Width(), CPPMessageBoxTemplate::MINIMUM_BUTTON_WIDTH);
                    EXPECT_GE(rect.Height(), CPPMessageBoxTemplate::MINIMUM_BUTTON_HEIGHT);
                    EXPECT_EQ(rect.Width(), buttons.front().Width());
                    EXPECT_EQ(rect.Height(), buttons.front().Height());
                    EXPECT_EQ(rect.top, buttons.front().top);
                }
                for (std::size_t i = 1; i < buttons.size(); ++i)
                    EXPECT_EQ(buttons[i].left, buttons[i - 1].right + CPPMessageBoxTemplate::BUTTON_GAP);
                switch (testCase.iAlignment)
                {
                case MESSAGE_BOX_ALIGN_LEFT:
                    EXPECT_EQ(buttons.front().left, CPPMessageBoxTemplate::BUTTON_GAP);
                    break;
                case MESSAGE_BOX_ALIGN_RIGHT:
                    EXPECT_EQ(buttons.back().right, rcClient.right - CPPMessageBoxTemplate::BUTTON_GAP);
                    break;
                default:
                    EXPECT_LE(std::abs(buttons.front().left - (rcClient.right - buttons.back().right)), 1);
                    break;
                }
                if (CButton* pCheckBox = pBox->GetCheckBox())
                {
                    const CRect rcCheck = ClientRectOf(pBox, pCheckBox);
                    const CRect rcLabel = ClientRectOf(pBox, pBox->GetCheckBoxLabel());
                    EXPECT_EQ(rcCheck.left, CPPMessageBoxTemplate::CHECK_BOX_LEFT);
                    EXPECT_EQ(rcCheck.Width(), CPPMessageBoxTemplate::CHECK_BOX_SIZE);
                    EXPECT_EQ(rcLabel.left, 29);
                    EXPECT_EQ(rcLabel.top, rcCheck.top);
                    if (testCase.type & MB_CHECKBOXUNDERBUTTONS)
                    {
                        EXPECT_EQ(rcCheck.bottom, rcClient.bottom - CPPMessageBoxTemplate::CONTROL_MARGIN);
                        EXPECT_EQ(buttons.front().bottom,
                                  rcCheck.top - CPPMessageBoxTemplate::CONTROL_MARGIN);
                    }
                    else
                    {
                        EXPECT_EQ(buttons.front().bottom,
                                  rcClient.bottom - CPPMessageBoxTemplate::CONTROL_MARGIN);
                        EXPECT_EQ(rcCheck.bottom,
                                  buttons.front().top - CPPMessageBoxTemplate::CONTROL_MARGIN);
                    }
                }
                else
                    EXPECT_EQ(buttons.front().bottom,
                              rcClient.bottom - CPPMessageBoxTemplate::CONTROL_MARGIN);
                EXPECT_GE(buttons.front().top, pBox->GetMessageAreaHeight());
                pBox->EndDialog(IDCANCEL);
            });
    }
}

TEST_F(PPMessageBoxTest, TheMessageIsPutBesideTheIconAndRightAlignedWhenAsked)
{
    const struct
    {
        UINT type;
        const char* start;
        const char* end;
    } cases[] = {
        {MB_OK, "Saved", "Saved"},
        {MB_OK | MB_RIGHT, "<right>Saved</right>", "<right>Saved</right>"},
        {MB_OK | MB_ICONQUESTION, "<table cellpadding=5><tr><td width=32><icon handle=0x",
         "></td><td>Saved</td></tr></table>"},
        {MB_OK | MB_ICONHAND | MB_RIGHT, "<table cellpadding=5><tr><td width=32><icon handle=0x",
         "></td><td><right>Saved</right></td></tr></table>"},
        // No such icon, and a user icon without a resource: no icon.
        {MB_OK | 0x50, "Saved", "Saved"},
        {MB_OK | MB_USERICON, "Saved", "Saved"},
    };
    for (const auto& testCase : cases)
    {
        CString html;
        HICON hIcon = nullptr;
        Run(Params(testCase.type, "Saved"),
            [&](CPPMessageBoxTemplate* pBox)
            {
                html = pBox->GetMessageHtml();
                hIcon = pBox->GetIcon();
                pBox->GetButton(IDOK)->Click();
            });
        EXPECT_EQ(html.Left(CString(testCase.start).GetLength()), testCase.start) << html.GetString();
        EXPECT_EQ(html.Right(CString(testCase.end).GetLength()), testCase.end) << html.GetString();
        EXPECT_EQ(hIcon != nullptr, html.Find("<icon") >= 0);
    }
}

TEST_F(PPMessageBoxTest, AUserIconComesFromTheProgramsIconsAtItsOwnSize)
{
    constexpr WORD IDI_ICON_GREEN = 208;
    MessageBoxParams_t params = Params(MB_OK | MB_USERICON);
    params.lpszUserIcon = MAKEINTRESOURCEA(IDI_ICON_GREEN);
    SIZE size{};
    Run(params,
        [&](CPPMessageBoxTemplate* pBox)
        {
            GetIconSize(pBox->GetIcon(), &size);
            pBox->GetButton(IDOK)->Click();
        });
    EXPECT_EQ(size.cx, 48);
}

TEST_F(PPMessageBoxTest, ButtonLabelsComeFromTheMapThenTheStringsThenTheDefault)
{
    ASSERT_TRUE(RegisterStringResource(9007, "&Ja"));
    MessageBoxParams_t params = Params(MB_YESNO);
    params.buttonTexts = {{IDNO, "&Keep"}};
    EXPECT_EQ(CPPMessageBoxTemplate::GetButtonText(params, IDNO, "Other"), "&Keep");
    EXPECT_EQ(CPPMessageBoxTemplate::GetButtonText(params, IDYES, "Other"), "&Ja");
    EXPECT_EQ(CPPMessageBoxTemplate::GetButtonText(params, IDOK, "Other"), "Other");
    EXPECT_EQ(CPPMessageBoxTemplate::GetButtonText(params, IDOK, ""), "&OK");
    EXPECT_EQ(CPPMessageBoxTemplate::GetButtonText(params, 0x1000000, ""), "Do not show again");
    EXPECT_EQ(CPPMessageBoxTemplate::GetButtonText(params, 4711, ""), "");
    params.uType |= MB_NORESOURCE;
    EXPECT_EQ(CPPMessageBoxTemplate::GetButtonText(params, IDYES, ""), "&Yes");
    RegisterStringResource(9007, "");
}

TEST_F(PPMessageBoxTest, WithoutACaptionTheBoxTakesItsOwnersTitleElseError)
{
    CWnd owner;
    ASSERT_TRUE(
        owner.CreateEx(0, nullptr, "Scan \xB5m", WS_POPUP | WS_CAPTION, CRect(0, 0, 400, 300), nullptr, 0));
    const struct
    {
        HWND hOwner;
        const char* caption;
    } cases[] = {{owner.m_hWnd, "Scan \xB5m"}, {nullptr, "Error"}};
    for (const auto& testCase : cases)
    {
        MessageBoxParams_t params = Params(MB_OK);
        params.strCaption.Empty();
        params.hOwner = testCase.hOwner;
        CString caption;
        Run(params,
            [&](CPPMessageBoxTemplate* pBox)
            {
                pBox->GetWindowText(caption);
                pBox->GetButton(IDOK)->Click();
            });
        EXPECT_EQ(caption, testCase.caption);
    }
    owner.DestroyWindow();
}

TEST_F(PPMessageBoxTest, TheFacesGamepadIsTakenOverWhileTheBoxIsOpenAndGivenBack)
{
    CGameInput::SetDeviceFolder("");
    for (const bool bWasActive : {true, false})
    {
        CJoystick faceGamepad(nullptr, 40);
        faceGamepad.SetPolling(bWasActive);
        g_pFaceGamepad = &faceGamepad;
        SetMessageBoxGamepadSource(FaceGamepad);
        bool bActiveWhileOpen = true;
        CJoystick* pBoxGamepad = &faceGamepad;
        Run(Params(MB_OK),
            [&](CPPMessageBoxTemplate* pBox)
            {
                bActiveWhileOpen = faceGamepad.IsPolling();
                pBoxGamepad = pBox->GetGamepad();
                pBox->GetButton(IDOK)->Click();
            });
        EXPECT_FALSE(bActiveWhileOpen);
        EXPECT_EQ(faceGamepad.IsPolling(), bWasActive);
        // No gamepad is found, so the box has no reader of its own.
        EXPECT_EQ(pBoxGamepad, nullptr);
    }
    CGameInput::SetDeviceFolder("/dev/input");
}

TEST_F(PPMessageBoxTest, AnAttachedGamepadGetsTheBoxsOwnReaderWhoseButtonPressesTheFocusedOne)
{
    CGameInput::SetDeviceFolder("");
    CScriptedGamepad pad(CScriptedGamepad::Description("Logitech Cordless RumblePad 2"));
    CJoystick* pBoxGamepad = nullptr;
    const int iAnswer =
        Run(Params(MB_YESNO),
            [&](CPPMessageBoxTemplate* pBox)
            {
                pBoxGamepad = pBox->GetGamepad();
                ASSERT_NE(pBoxGamepad, nullptr);
                pBox->GetWidget()->activateWindow();
                PumpPendingMessages();
                pBox->GetButton(IDNO)->SetFocus();
                // Button A, pressed and let go, through the box's own reader.
                pad.Button(0, true);
                PumpMessagesUntil([&] { return pBoxGamepad->IsButtonPressed(WM_JOYSTICK_A); }, 5000);
                pad.Button(0, false);
                PumpMessagesUntil([&] { return !pBox->IsWindowVisible(); }, 5000);
            });
    EXPECT_NE(pBoxGamepad, nullptr);
    EXPECT_EQ(iAnswer, IDNO);
    CGameInput::RemoveScriptedDevices();
    CGameInput::SetDeviceFolder("/dev/input");
}

TEST_F(PPMessageBoxTest, GamepadButtonsPressTheFocusedButtonAndTheHatAndStickMoveTheFocus)
{
    std::vector<int> focused;
    const int iResult =
        Run(Params(MB_YESNOCANCEL),
            [&](CPPMessageBoxTemplate* pBox)
            {
                pBox->GetWidget()->activateWindow();
                PumpPendingMessages();
                pBox->GetButton(IDYES)->SetFocus();
                const auto note = [&]
                {
                    const CWnd* pFocus = CWnd::GetFocus();
                    focused.push_back(pFocus ? pFocus->GetDlgCtrlID() : 0);
                };
                pBox->SendMessage(WM_JOYSTICK_POV, 9000);
                note();
                pBox->SendMessage(WM_JOYSTICK_STICK_STEP, 1, MAKELPARAM(0, 3000));
                note();
                pBox->SendMessage(WM_JOYSTICK_POV, 27000);
                note();
                pBox->SendMessage(WM_JOYSTICK_POV, 18000);
                pBox->SendMessage(WM_JOYSTICK_STICK_STEP, 1, MAKELPARAM(3000, 0));
                note();
                pBox->SendMessage(WM_JOYSTICK_STICK_STEP, 1,
                                  MAKELPARAM(0, static_cast<WORD>(static_cast<short>(-3000))));
                note();
                // Any gamepad button presses the focused one: Yes.
                pBox->SendMessage(WM_JOYSTICK_L2, 1);
                pBox->SendMessage(WM_JOYSTICK_L2, 0);
                for (int i = 0; i < 100 && pBox->IsWindowVisible(); ++i)
                    PumpNextMessages(100);
            });
    EXPECT_EQ(focused, (std::vector<int>{IDNO, IDCANCEL, IDNO, IDNO, IDYES}));
    EXPECT_EQ(iResult, IDYES);
}

TEST_F(PPMessageBoxTest, TheTestHookAnswersInPlaceOfTheBoxWithTheSameRules)
{
    const struct
    {
        UINT type;
        const char* name;
        int iHookAnswer;
        int iResult;
        const char* label;
        bool bByte;
    } cases[] = {
        {MB_YESNO, "Zolt", IDNO, IDNO, "&No", false},
        {MB_YESNO | MB_CHECKBOX, "Zolt", IDYES | static_cast<int>(MB_CHECKBOXCHECKED), IDYES, "&Yes", true},
        {MB_YESNO | MB_CHECKBOX | MB_CHECKBOXCHECKED, "Zolt", IDYES | static_cast<int>(MB_CHECKBOXCHECKED),
         IDYES | static_cast<int>(MB_CHECKBOXCHECKED), "&Yes", true},
        {MB_YESNO | MB_CHECKBOX, "", IDYES | static_cast<int>(MB_CHECKBOXCHECKED), IDYES, "&Yes", false},
        // Without a check box a tick means nothing.
        {MB_YESNO, "Zolt", IDYES | static_cast<int>(MB_CHECKBOXCHECKED), IDYES, "&Yes", false},
        {MB_OK, "Zolt", 0, 0, "", false},
    };
    for (const auto& testCase : cases)
    {
        std::vector<MessageBoxParams_t> asked;
        SetMessageBoxTestHook(
            [&](const MessageBoxParams_t& params)
            {
                asked.push_back(params);
                return testCase.iHookAnswer;
            });
        bool bByte = false;
        MessageBoxParams_t params = Params(testCase.type, "Overwrite?");
        params.strCheckBoxName = testCase.name;
        params.pbResult = &bByte;
        CString label;
        const DWORD dwResult =
            RunOnWorkerWithEvents([&] { return static_cast<DWORD>(RunMessageBox(params, &label)); });
        EXPECT_EQ(dwResult, static_cast<DWORD>(testCase.iResult)) << testCase.type;
        EXPECT_EQ(label, testCase.label) << testCase.type;
        EXPECT_EQ(bByte, testCase.bByte) << testCase.type;
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].strText, "Overwrite?");
    }
}

TEST_F(PPMessageBoxTest, DamagedMessagesAndOddValuesStillGiveABoxThatAnswers)
{
    const char* texts[] = {
        "",
        "<b><i>unclosed <a href=",
        "<icon handle=0xZZZ><icon handle=0x1><icon idres=-4><icon idres=999999 width=-1>",
        "<font size=abc face=><font size=99999999999>big</font>",
        "<table><tr><td><table><tr><td>deep</td></tr></table>",
        "a < b && c > d",
    };
    for (const char* text : texts)
    {
        MessageBoxParams_t params = Params(MB_OK | MB_ICONERROR | MB_RIGHT, text);
        params.iBackgroundEffect = 4711;
        params.iButtonAlignment = -3;
        params.iTimeoutSeconds = -8;
        params.uDisabledButtons = 0xFFFFFFFF;
        EXPECT_EQ(Run(params,
                      [](CPPMessageBoxTemplate* pBox)
                      {
                          pBox->SendMessage(WM_MSGBOX_REPAINT_REQUEST);
                          pBox->RedrawWindow();
                          pBox->GetButton(IDOK)->Click();
                      }),
                  IDOK)
            << text;
    }
}
