#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <functional>

#include "common/GuiTest.h"
#include "controls/DialogAskForValue.h"
#include "controls/DialogWithEdit.h"
#include "controls/DlgFlashMsg.h"
#include "controls/NumericEdit.h"
#include "platform/ui/Edit.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/SystemMetrics.h"
#include "resources/Resource.h"

namespace
{
// Runs the dialog modally with the action in place of a person.
INT_PTR RunModal(CDialog& dialog, const std::function<void(CDialog*)>& action)
{
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            action(pDialog);
            if (pDialog->IsWindowVisible())
            {
                ADD_FAILURE() << "the dialog is still open";
                pDialog->EndDialog(-1);
            }
        });
    const INT_PTR result = dialog.DoModal();
    SetDialogTestHook({});
    return result;
}

void HoldKey(CWnd* pWnd, int iKey, Qt::KeyboardModifiers modifiers, bool bDown)
{
    QKeyEvent event(bDown ? QEvent::KeyPress : QEvent::KeyRelease, iKey, bDown ? modifiers : Qt::NoModifier);
    QCoreApplication::sendEvent(pWnd->GetWidget(), &event);
}

CString ItemText(CDialog* pDialog, int nID)
{
    CString text;
    pDialog->GetDlgItemText(nID, text);
    return text;
}

using ValueDialogsTest = GuiTest;
} // namespace

TEST_F(ValueDialogsTest, ACancelledValueKeepsTheInitialValueAndAnOkTakesTheFields)
{
    CDialogAskForValue cancelled("Offset", "Z offset:", "Offset", 2.5);
    CString title, label;
    EXPECT_EQ(RunModal(cancelled,
                       [&](CDialog* pDialog)
                       {
                           pDialog->GetWindowText(title);
                           label = ItemText(pDialog, IDC_STATIC_INSERT_VALUE_VALUE);
                           pDialog->SetDlgItemText(IDC_EDIT_INSERT_VALUE_VALUE, "7");
                           pDialog->SendMessage(WM_COMMAND, IDCANCEL);
                       }),
              IDCANCEL);
    EXPECT_EQ(title, "Offset");
    EXPECT_EQ(label, "Z offset:");
    EXPECT_FALSE(cancelled.WasAccepted());
    EXPECT_DOUBLE_EQ(cancelled.GetValue(), 2.5);

    CDialogAskForValue accepted("Offset", "Z offset:", "Offset", 2.5);
    CString shown;
    EXPECT_EQ(RunModal(accepted,
                       [&](CDialog* pDialog)
                       {
                           shown = ItemText(pDialog, IDC_EDIT_INSERT_VALUE_VALUE);
                           pDialog->SetDlgItemText(IDC_EDIT_INSERT_VALUE_VALUE, "-12.75");
                           pDialog->SendMessage(WM_COMMAND, IDOK);
                       }),
              IDOK);
    EXPECT_EQ(shown, "2.5");
    EXPECT_TRUE(accepted.WasAccepted());
    EXPECT_DOUBLE_EQ(accepted.GetValue(), -12.75);
}

TEST_F(ValueDialogsTest, TheValueStepsByATenthAHundredthWithShiftAndAThousandthWithCtrlOfItself)
{
    CDialogAskForValue dialog("Factor", "Factor:", "Factor", 1.0);
    dialog.SetDecimals(4);
    std::vector<double> steps;
    RunModal(dialog,
             [&](CDialog* pDialog)
             {
                 CNumericEdit* pEdit = dialog.GetNumericEdit();
                 // The keys reach the field that has the focus.
                 pDialog->GetWidget()->activateWindow();
                 PumpPendingMessages();
                 pEdit->SetFocus();
                 steps.push_back(pEdit->Step(true));
                 HoldKey(pEdit, Qt::Key_Shift, Qt::ShiftModifier, true);
                 steps.push_back(pEdit->Step(true));
                 HoldKey(pEdit, Qt::Key_Shift, Qt::ShiftModifier, false);
                 HoldKey(pEdit, Qt::Key_Control, Qt::ControlModifier, true);
                 steps.push_back(pEdit->Step(false));
                 HoldKey(pEdit, Qt::Key_Control, Qt::ControlModifier, false);
                 dialog.SendMessage(WM_COMMAND, IDOK);
             });
    // The steps are relative ones (mode 1): a tenth, a hundredth and a thousandth of the value.
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_NEAR(steps[0], 1.1, 1e-9);
    EXPECT_NEAR(steps[1], 1.1 * 1.01, 1e-9);
    EXPECT_NEAR(steps[2], 1.1 * 1.01 / 1.001, 1e-9);
    EXPECT_NEAR(dialog.GetValue(), 1.1099, 1e-9);
}

TEST_F(ValueDialogsTest, TheTextDialogOpensWithTheCaretAfterTheTextAndTheFocusInTheField)
{
    CDialogWithEdit dialog("Name", "Name of the channel:", nullptr, "Topography");
    int iStart = -1, iEnd = -1;
    bool bFocused = false;
    CString title, label;
    EXPECT_EQ(RunModal(dialog,
                       [&](CDialog* pDialog)
                       {
                           auto* pEdit = dynamic_cast<CEdit*>(pDialog->GetDlgItem(IDC_EDIT_DLG_INPUT_VALUE));
                           ASSERT_NE(pEdit, nullptr);
                           pEdit->GetSel(iStart, iEnd);
                           pDialog->GetWidget()->activateWindow();
                           PumpPendingMessages();
                           bFocused = CWnd::GetFocus() == pEdit;
                           pDialog->GetWindowText(title);
                           label = ItemText(pDialog, IDC_STATIC_DIALOG_EDIT_LABEL);
                           pEdit->SetWindowText("Topography 2");
                           pDialog->SendMessage(WM_COMMAND, IDOK);
                       }),
              IDOK);
    EXPECT_EQ(iStart, 10);
    EXPECT_EQ(iEnd, 10);
    EXPECT_TRUE(bFocused);
    EXPECT_EQ(title, "Name");
    EXPECT_EQ(label, "Name of the channel:");
    EXPECT_EQ(dialog.GetText(), "Topography 2");

    CDialogWithEdit cancelled("Name", "Name:", nullptr, "Topography");
    RunModal(cancelled,
             [](CDialog* pDialog)
             {
                 pDialog->SetDlgItemText(IDC_EDIT_DLG_INPUT_VALUE, "changed");
                 pDialog->SendMessage(WM_COMMAND, IDCANCEL);
             });
    EXPECT_EQ(cancelled.GetText(), "Topography");
}

TEST_F(ValueDialogsTest, AFlashMessageReplacesItsTextAndStaysCentredOnTheScreen)
{
    auto pFlash = std::make_unique<CDlgFlashMsg>();
    ASSERT_TRUE(pFlash->Create(IDD_DIALOG_FLASH_MESSAGE));
    EXPECT_FALSE(pFlash->IsWindowVisible());
    CString caption;
    pFlash->GetWindowText(caption);
    EXPECT_EQ(caption, "Zolt Info");
    EXPECT_EQ(ItemText(pFlash.get(), IDC_STATIC_FLASH_MESSAGE), "");
    CRect rect;
    pFlash->GetWindowRect(&rect);
    EXPECT_EQ(rect.left, GetSystemMetrics(SM_CXSCREEN) / 2 - rect.Width() / 2);
    EXPECT_EQ(rect.top, GetSystemMetrics(SM_CYSCREEN) / 2 - rect.Height() / 2);

    pFlash->ShowMessage("Approaching...");
    EXPECT_TRUE(pFlash->IsWindowVisible());
    EXPECT_EQ(ItemText(pFlash.get(), IDC_STATIC_FLASH_MESSAGE), "Approaching...");
    // The desktop puts its frame around the window as it shows; a new text moves nothing.
    CRect rectShown;
    pFlash->GetWindowRect(&rectShown);
    pFlash->ShowMessage("Retracting...");
    EXPECT_EQ(ItemText(pFlash.get(), IDC_STATIC_FLASH_MESSAGE), "Retracting...");
    CRect rectAgain;
    pFlash->GetWindowRect(&rectAgain);
    EXPECT_EQ(rectAgain, rectShown);
    EXPECT_EQ(rectShown.Width(), rect.Width());
    pFlash->HideMessage();
    EXPECT_FALSE(pFlash->IsWindowVisible());
    const HWND hWnd = pFlash->m_hWnd;
    pFlash.reset();
    EXPECT_FALSE(IsWindow(hWnd));
}
