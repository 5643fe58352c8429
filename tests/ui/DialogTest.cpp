#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Brush.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/Static.h"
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

constexpr UINT IDD_COLOURED = 0x7B04;
constexpr UINT IDC_COLOURED_TEXT = 0x7B05;
constexpr UINT IDC_COLOURED_FIELD = 0x7B06;

// A static that answers its parent's question about its colours itself.
class CReflectingStatic : public CStatic
{
public:
    CBrush m_brush{RGB(200, 0, 0)};

protected:
    HBRUSH CtlColor(CDC*, UINT) { return m_brush; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingStatic, CStatic)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

// A dialog that records every question about colours, answers its own background with its brush
// once it has one and leaves the rest to the framework.
class CColouredDialog : public CDialog
{
public:
    CColouredDialog() : CDialog(IDD_COLOURED)
    {
        SetTemplateSize(200, 100);
        AddItem("Static", "Gain", 0, {10, 10, 80, 30}, IDC_COLOURED_TEXT);
        AddItem("Edit", "", 0, {90, 10, 180, 30}, IDC_COLOURED_FIELD);
    }

    std::vector<std::pair<UINT, CWnd*>> m_arrAsked;
    CBrush m_brushBackground;

protected:
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        m_arrAsked.emplace_back(nCtlColor, pWnd);
        if (nCtlColor == CTLCOLOR_DLG && m_brushBackground.GetSafeHandle())
            return m_brushBackground;
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColouredDialog, CDialog)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

// The same dialog painting itself, so that its background is erased through its paint DC.
class CPaintingDialog : public CColouredDialog
{
protected:
    void OnPaint() { CPaintDC dc(this); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintingDialog, CColouredDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

COLORREF Painted(const CWnd* pWnd, int x, int y)
{
    const QRgb rgb = pWnd->GetWidget()->grab().toImage().pixel(x, y);
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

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

TEST_F(DialogTest, EveryKindOfColourQuestionReachesTheOneMapLineAndTheDefaultAsksTheControl)
{
    CColouredDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_COLOURED));
    CReflectingStatic text;
    ASSERT_TRUE(text.SubclassDlgItem(IDC_COLOURED_TEXT, &dialog));
    CClientDC dc(&dialog);
    const auto Ask = [&](UINT message, const CWnd* pWnd)
    {
        return reinterpret_cast<HBRUSH>(dialog.SendMessage(message, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                                           reinterpret_cast<LPARAM>(pWnd->GetSafeHwnd())));
    };
    CWnd* pField = dialog.GetDlgItem(IDC_COLOURED_FIELD);
    EXPECT_EQ(Ask(WM_CTLCOLORSTATIC, &text), static_cast<HBRUSH>(text.m_brush));
    EXPECT_EQ(Ask(WM_CTLCOLOREDIT, pField), nullptr);
    EXPECT_EQ(Ask(WM_CTLCOLORDLG, &dialog), nullptr);
    const std::vector<std::pair<UINT, CWnd*>> arrExpected = {
        {CTLCOLOR_STATIC, &text}, {CTLCOLOR_EDIT, pField}, {CTLCOLOR_DLG, &dialog}};
    EXPECT_EQ(dialog.m_arrAsked, arrExpected);
    dialog.DestroyWindow();
}

TEST_F(DialogTest, ADialogPaintsItsBackgroundWithItsOwnAnswerAboutItself)
{
    CColouredDialog plain;
    CPaintingDialog painting;
    for (CColouredDialog* pDialog : {&plain, static_cast<CColouredDialog*>(&painting)})
    {
        ASSERT_TRUE(pDialog->Create(IDD_COLOURED));
        pDialog->ShowWindow(SW_SHOW);
        const COLORREF before = Painted(pDialog, 150, 80);
        EXPECT_NE(before, RGB(10, 200, 30));
        ASSERT_TRUE(pDialog->m_brushBackground.CreateSolidBrush(RGB(10, 200, 30)));
        pDialog->Invalidate(TRUE);
        EXPECT_EQ(Painted(pDialog, 150, 80), RGB(10, 200, 30));
        pDialog->DestroyWindow();
    }
}
