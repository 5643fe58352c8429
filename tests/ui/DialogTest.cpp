#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/WinApp.h"
#include "ui/FrameTest.h"

namespace
{
constexpr UINT IDD_PROBE = 0x7B01;
constexpr UINT IDD_INNER = 0x7B02;
constexpr UINT ID_DIALOG_PROBE = 0x7B03;
constexpr int IDABORT_AT_START = 77;

class CProbeDialog : public CDialog
{
public:
    explicit CProbeDialog(UINT nIDTemplate = IDD_PROBE, CWnd* pParentWnd = nullptr)
        : CDialog(nIDTemplate, pParentWnd)
    {
    }

    std::vector<std::string> m_arrEvents;
    bool m_bValid = true;
    int m_iEndAtStart = 0;

protected:
    BOOL OnInitDialog() override
    {
        m_arrEvents.push_back("init");
        const BOOL bResult = CDialog::OnInitDialog();
        if (m_iEndAtStart)
            EndDialog(m_iEndAtStart);
        return bResult;
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        m_arrEvents.push_back(pDX->m_bSaveAndValidate ? "save" : "load");
        if (pDX->m_bSaveAndValidate && !m_bValid)
            pDX->Fail();
    }
    void OnCancel() override
    {
        m_arrEvents.push_back("cancel");
        CDialog::OnCancel();
    }
    void OnProbe() { m_arrEvents.push_back("probe"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeDialog, CDialog)
ON_COMMAND(ID_DIALOG_PROBE, &CProbeDialog::OnProbe)
END_MESSAGE_MAP()

class DialogTest : public FrameTest
{
protected:
    void TearDown() override
    {
        SetDialogTestHook({});
        FrameTest::TearDown();
    }

    static void PressKey(CDialog* pDialog, int iKey)
    {
        QKeyEvent press(QEvent::KeyPress, iKey, Qt::NoModifier);
        QCoreApplication::sendEvent(pDialog->GetWidget(), &press);
    }
};
} // namespace

TEST_F(DialogTest, DoModalAnswersWithWhatEndsTheDialog)
{
    struct Case
    {
        const char* name;
        std::function<void(CDialog*)> action;
        INT_PTR expected;
    };
    const std::vector<Case> cases = {
        {"EndDialog", [](CDialog* pDialog) { pDialog->EndDialog(42); }, 42},
        {"OK", [](CDialog* pDialog) { pDialog->SendMessage(WM_COMMAND, IDOK, 0); }, IDOK},
        {"Cancel", [](CDialog* pDialog) { pDialog->SendMessage(WM_COMMAND, IDCANCEL, 0); }, IDCANCEL},
        {"Escape", [](CDialog* pDialog) { PressKey(pDialog, Qt::Key_Escape); }, IDCANCEL},
        {"Enter", [](CDialog* pDialog) { PressKey(pDialog, Qt::Key_Return); }, IDOK},
        {"close button", [](CDialog* pDialog) { pDialog->GetWidget()->close(); }, IDCANCEL},
    };
    for (const Case& test : cases)
    {
        CProbeDialog dialog;
        bool bShownModal = false;
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                bShownModal = pDialog == &dialog && pDialog->IsModal() && pDialog->IsWindowVisible() &&
                              QApplication::activeModalWidget() == pDialog->GetWidget();
                test.action(pDialog);
            });
        EXPECT_EQ(dialog.DoModal(), test.expected) << test.name;
        EXPECT_TRUE(bShownModal) << test.name;
        EXPECT_EQ(dialog.m_hWnd, nullptr) << test.name;
        EXPECT_FALSE(dialog.IsModal()) << test.name;
        ASSERT_FALSE(dialog.m_arrEvents.empty());
        EXPECT_EQ(dialog.m_arrEvents.front(), "init") << test.name;
    }
}

TEST_F(DialogTest, OkWaitsForValidDataAndInitDialogMayEndAtOnce)
{
    CProbeDialog dialog;
    dialog.m_bValid = false;
    int iCalls = 0;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            ++iCalls;
            pDialog->SendMessage(WM_COMMAND, IDOK, 0);
            // The data did not pass: the dialog is still there for the person to mend it.
            EXPECT_TRUE(pDialog->IsWindowVisible());
            pDialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(iCalls, 1);
    EXPECT_EQ(dialog.m_arrEvents, (std::vector<std::string>{"init", "load", "save", "cancel"}));

    CProbeDialog atStart;
    atStart.m_iEndAtStart = IDABORT_AT_START;
    iCalls = 0;
    EXPECT_EQ(atStart.DoModal(), IDABORT_AT_START);
    EXPECT_EQ(iCalls, 0) << "never shown";
    // The object can run again.
    atStart.m_iEndAtStart = 0;
    SetDialogTestHook([](CDialog* pDialog) { pDialog->EndDialog(5); });
    EXPECT_EQ(atStart.DoModal(), 5);
}

TEST_F(DialogTest, DialogsNestAndTheInnerEndsFirst)
{
    std::vector<std::string> arrOrder;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            if (pDialog->GetDlgCtrlID() == static_cast<int>(IDD_PROBE))
            {
                CProbeDialog inner(IDD_INNER, pDialog);
                arrOrder.push_back("outer shown");
                arrOrder.push_back("inner " + std::to_string(inner.DoModal()));
                EXPECT_TRUE(pDialog->IsModal());
                pDialog->EndDialog(IDOK);
            }
            else
                pDialog->EndDialog(IDNO);
        });
    CProbeDialog outer;
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_EQ(arrOrder, (std::vector<std::string>{"outer shown", "inner " + std::to_string(IDNO)}));
}

TEST_F(DialogTest, CommandsGoToTheDialogThenItsParentThenTheApplication)
{
    auto* pFrame = Keep(new CFrameWnd);
    ASSERT_TRUE(pFrame->Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    CProbeDialog dialog(IDD_PROBE, pFrame);
    ASSERT_TRUE(dialog.Create(IDD_PROBE));
    EXPECT_EQ(dialog.GetParent(), pFrame);
    dialog.SendMessage(WM_COMMAND, ID_DIALOG_PROBE, 0);
    dialog.SendMessage(WM_COMMAND, CFrameTestApp::ID_APP_PROBE, 0);
    EXPECT_EQ(dialog.m_arrEvents, (std::vector<std::string>{"init", "load", "probe"}));
    EXPECT_EQ(m_pApp->m_arrCommands, std::vector<UINT>{CFrameTestApp::ID_APP_PROBE});
    dialog.DestroyWindow();
}

TEST_F(DialogTest, AModelessDialogHidesOnEndAndGoesWithDestroyWindow)
{
    CProbeDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_PROBE));
    EXPECT_EQ(dialog.m_arrEvents, (std::vector<std::string>{"init", "load"}));
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_FALSE(dialog.IsModal());
    EXPECT_NE(dialog.GetWidget()->windowModality(), Qt::ApplicationModal);
    dialog.ShowWindow(SW_SHOW);
    EXPECT_TRUE(dialog.IsWindowVisible());
    // Only one window per object.
    EXPECT_FALSE(dialog.Create(IDD_PROBE));
    EXPECT_EQ(dialog.DoModal(), -1);

    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_TRUE(IsWindow(dialog.m_hWnd));
    dialog.ShowWindow(SW_SHOW);
    dialog.GetWidget()->close();
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_TRUE(IsWindow(dialog.m_hWnd));
    EXPECT_TRUE(dialog.DestroyWindow());
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST_F(DialogTest, NoDialogRunsOnceTheApplicationIsEnding)
{
    SetDialogTestHook([](CDialog* pDialog) { pDialog->EndDialog(IDOK); });
    PostQuitMessage(3);
    CProbeDialog dialog;
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_TRUE(dialog.m_arrEvents.empty());
    // The loop takes the quit, and dialogs run again.
    EXPECT_EQ(m_pApp->Run(), 3);
    EXPECT_EQ(dialog.DoModal(), IDOK);
}
