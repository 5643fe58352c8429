#include <gtest/gtest.h>

#include <memory>

#include "common/GuiTest.h"
#include "controls/DialogResizing.h"
#include "controls/StatusBarInDialog.h"
#include "controls/ZoltStatusBar.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/RichEditCtrl.h"
#include "platform/ui/SystemColors.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"

namespace
{
constexpr UINT IDR_STATUS_FRAME = 0x7C71;
constexpr UINT IDD_STATUS = 0x7C72;
constexpr UINT IDC_APPLY = 0x7C73;
constexpr int REPRESENTATION_PANES = 4;
constexpr int ACQUISITION_PANES = 5;
constexpr int GAP_LENGTH = 17;

// The representation and acquisition frames, each with its status bar; one of them is shown.
class CFacesApp : public CCommonApp
{
public:
    bool IsAcquisitionMode() const override { return m_bAcquisition; }
    CZoltMainFrame* GetCurrentMainFrame() const override
    {
        return m_bAcquisition ? m_pAcquisition : m_pRepresentation;
    }

    CZoltMainFrame* m_pRepresentation = nullptr;
    CZoltMainFrame* m_pAcquisition = nullptr;
    bool m_bAcquisition = false;
};

class DialogWithStatusTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_pApp = std::make_unique<CFacesApp>();
        ASSERT_TRUE(RegisterMenuResource(IDR_STATUS_FRAME, {{"&File", 0, MF_POPUP, {{"E&xit", 1}}}}));
        m_pApp->m_pRepresentation = MakeFrame(REPRESENTATION_PANES);
        m_pApp->m_pAcquisition = MakeFrame(ACQUISITION_PANES);
        m_dialog.SetTemplateSize(300, 200);
        ASSERT_TRUE(m_dialog.AddItem("Button", "Apply", 0, {20, 150, 100, 170}, IDC_APPLY));
    }
    void TearDown() override
    {
        m_dialog.DestroyWindow();
        for (CZoltMainFrame* pFrame : {m_pApp->m_pRepresentation, m_pApp->m_pAcquisition})
            if (pFrame)
                pFrame->DestroyWindow();
        PumpPendingMessages();
        m_pApp.reset();
        GuiTest::TearDown();
    }
    static CZoltMainFrame* MakeFrame(int nPanes)
    {
        auto* pFrame = new CZoltMainFrame;
        EXPECT_TRUE(pFrame->LoadFrame(IDR_STATUS_FRAME));
        pFrame->MoveWindow(0, 0, 1000, 300);
        EXPECT_TRUE(pFrame->CreateStatusBar(nPanes));
        for (int i = 0; i < nPanes; ++i)
        {
            CString strText;
            strText.Format("Frame pane %d", i);
            pFrame->SetStatusText(strText, i, TRUE);
        }
        return pFrame;
    }
    // The dialog made in the face, maximised or restored.
    void Create(bool bAcquisition)
    {
        m_pApp->m_bAcquisition = bAcquisition;
        ASSERT_TRUE(m_dialog.Create(IDD_STATUS));
        m_dialog.ShowWindow(SW_SHOW);
        PumpPendingMessages();
    }
    void Show(int nCmdShow)
    {
        m_dialog.ShowWindow(nCmdShow);
        PumpPendingMessages();
    }
    CStatusBarInDialog* Line() const { return m_dialog.GetStatusLine(); }
    CRichEditCtrl* Pane(int nPane) const
    {
        return dynamic_cast<CRichEditCtrl*>(CWnd::FromHandle(Line()->GetPaneWindow(nPane)));
    }
    CString PaneShown(int nPane) const
    {
        CString strText;
        Pane(nPane)->GetWindowText(strText);
        return strText;
    }
    CRect PanePlace(int nPane) const
    {
        RECT rect;
        Line()->GetPaneRect(nPane, &rect);
        m_dialog.ScreenToClient(&rect);
        return rect;
    }
    CRect Client() const
    {
        CRect rect;
        m_dialog.GetClientRect(&rect);
        return rect;
    }
    // A line of 4 panes of 10 pixels, so that any real text is too wide for them.
    void CreateNarrowLine()
    {
        Create(false);
        Line()->Move(0, 40, DIALOG_STATUS_LINE_HEIGHT, TRUE);
    }

    std::unique_ptr<CFacesApp> m_pApp;
    CDialogResizing m_dialog{IDD_STATUS};
};
} // namespace

TEST_F(DialogWithStatusTest, AMaximisedDialogShowsOnePaneForEachPaneOfItsFaceAlongItsBottom)
{
    struct Case_t
    {
        bool bAcquisition;
        int nPanes;
    };
    for (const Case_t& face : {Case_t{true, ACQUISITION_PANES}, Case_t{false, REPRESENTATION_PANES}})
    {
        SCOPED_TRACE(face.nPanes);
        Create(face.bAcquisition);
        ASSERT_EQ(Line()->GetPaneCount(), face.nPanes);
        EXPECT_FALSE(Pane(0)->IsWindowVisible());
        Show(SW_SHOWMAXIMIZED);
        ASSERT_TRUE(m_dialog.IsZoomed());
        EXPECT_TRUE(m_dialog.IsAttached());
        EXPECT_EQ(m_pApp->GetCurrentMainFrame()->m_pMaximizedDlg, static_cast<CDialogWithStatus*>(&m_dialog));
        const CRect rcClient = Client();
        const int iWidth = rcClient.Width() / face.nPanes;
        for (int i = 0; i < face.nPanes; ++i)
        {
            EXPECT_TRUE(Pane(i)->IsWindowVisible());
            EXPECT_EQ(PanePlace(i), CRect(i * iWidth, rcClient.bottom - DIALOG_STATUS_LINE_HEIGHT,
                                          (i + 1) * iWidth, rcClient.bottom - 1));
            EXPECT_EQ(Line()->GetPaneText(i), m_pApp->GetCurrentMainFrame()->GetStatusText(i));
        }
        // The controls keep to the space above the line.
        CRect rcApply;
        m_dialog.GetDlgItem(IDC_APPLY)->GetWindowRect(&rcApply);
        m_dialog.ScreenToClient(&rcApply);
        EXPECT_LE(rcApply.bottom, rcClient.bottom - DIALOG_STATUS_LINE_HEIGHT);
        m_dialog.DestroyWindow();
        EXPECT_EQ(m_pApp->GetCurrentMainFrame()->m_pMaximizedDlg, nullptr);
    }
}

TEST_F(DialogWithStatusTest, RestoringHidesTheLineAndStopsTheMirroringUntilTheNextMaximising)
{
    Create(false);
    CZoltMainFrame* pFrame = m_pApp->m_pRepresentation;
    Show(SW_SHOWMAXIMIZED);
    pFrame->SetStatusText("Scanning", 1, FALSE);
    EXPECT_EQ(Line()->GetPaneText(1), "Scanning");

    Show(SW_RESTORE);
    EXPECT_FALSE(m_dialog.IsAttached());
    EXPECT_EQ(pFrame->m_pMaximizedDlg, nullptr);
    for (int i = 0; i < REPRESENTATION_PANES; ++i)
        EXPECT_FALSE(Pane(i)->IsWindowVisible());
    pFrame->SetStatusText("Idle", 1, FALSE);
    EXPECT_EQ(Line()->GetPaneText(1), "Scanning");

    Show(SW_SHOWMAXIMIZED);
    EXPECT_EQ(Line()->GetPaneText(1), "Idle");
    EXPECT_TRUE(Pane(1)->IsWindowVisible());
}

TEST_F(DialogWithStatusTest, TheFrameADialogWasMaximisedOverForgetsItWhateverFaceIsShownAtItsEnd)
{
    Create(true);
    Show(SW_SHOWMAXIMIZED);
    ASSERT_EQ(m_pApp->m_pAcquisition->m_pMaximizedDlg, static_cast<CDialogWithStatus*>(&m_dialog));
    // The user goes to another face, and the dialog is restored and ends there.
    m_pApp->m_bAcquisition = false;
    Show(SW_RESTORE);
    EXPECT_EQ(m_pApp->m_pAcquisition->m_pMaximizedDlg, nullptr);

    m_pApp->m_bAcquisition = true;
    Show(SW_SHOWMAXIMIZED);
    m_pApp->m_bAcquisition = false;
    m_dialog.DestroyWindow();
    EXPECT_EQ(m_pApp->m_pAcquisition->m_pMaximizedDlg, nullptr);
    // The frame writes its texts on, with nothing to mirror them into.
    m_pApp->m_pAcquisition->SetStatusText("Approaching", 0, FALSE);
    EXPECT_EQ(m_pApp->m_pAcquisition->GetStatusText(0), "Approaching");

    // A frame that goes before the dialog is not touched at the dialog's end.
    m_pApp->m_bAcquisition = true;
    ASSERT_TRUE(m_dialog.Create(IDD_STATUS));
    Show(SW_SHOWMAXIMIZED);
    ASSERT_TRUE(m_dialog.IsAttached());
    m_pApp->m_pAcquisition->DestroyWindow();
    m_pApp->m_pAcquisition = nullptr;
    PumpPendingMessages();
    m_dialog.DestroyWindow();
    EXPECT_FALSE(m_dialog.IsAttached());
}

TEST_F(DialogWithStatusTest, ATextTooWideGetsTheGapAndRotatesOneCharacterATickAndWraps)
{
    CreateNarrowLine();
    const CString strText = "Tip approach";
    Line()->SetText(strText, 0);
    ASSERT_TRUE(Line()->IsPaneScrolling(0));
    const CString strStored = Line()->GetPaneText(0);
    ASSERT_EQ(strStored.GetLength(), strText.GetLength() + GAP_LENGTH);
    EXPECT_EQ(strStored, strText + STATUSBAR_MARQUEE_GAP);
    EXPECT_EQ(PaneShown(0), strStored);
    for (int iTick = 1; iTick <= strStored.GetLength(); ++iTick)
    {
        Line()->OnTimerTick();
        const int iShift = iTick % strStored.GetLength();
        ASSERT_EQ(PaneShown(0), strStored.Mid(iShift) + strStored.Left(iShift)) << iTick;
    }
    // A pane whose text fits does not move.
    Line()->Move(0, 4000, DIALOG_STATUS_LINE_HEIGHT, TRUE);
    Line()->SetText("Ok", 2);
    EXPECT_FALSE(Line()->IsPaneScrolling(2));
    Line()->OnTimerTick();
    EXPECT_EQ(PaneShown(2), "Ok");
}

TEST_F(DialogWithStatusTest, TheSameOrAContainedTextNeitherRestartsTheScrollingNorRecolours)
{
    CreateNarrowLine();
    Line()->SetText("Tip approach", 0);
    Line()->OnTimerTick();
    Line()->OnTimerTick();
    const CString strShown = PaneShown(0);
    for (const char* pszAgain : {"Tip approach", "approach", "  Tip  "})
    {
        Line()->SetText(pszAgain, 0);
        EXPECT_EQ(PaneShown(0), strShown) << pszAgain;
        EXPECT_EQ(Pane(0)->GetBackgroundColor(), RGB(255, 255, 255));
    }
    // A new text starts from its beginning.
    Line()->SetText("Retracting", 0);
    EXPECT_EQ(PaneShown(0).Find("Retracting"), 0);
}

TEST_F(DialogWithStatusTest, AnEmptyTextTakesTheButtonFaceATabbedOneIsCentredWithoutItsTab)
{
    Create(false);
    Line()->Move(0, 4000, DIALOG_STATUS_LINE_HEIGHT, TRUE);
    Line()->SetText("", 1);
    EXPECT_EQ(Pane(1)->GetBackgroundColor(), GetSysColor(COLOR_BTNFACE));
    Line()->SetText("   Ready", 1);
    EXPECT_EQ(Pane(1)->GetBackgroundColor(), RGB(255, 255, 255));
    EXPECT_EQ(Line()->GetPaneText(1), "Ready");

    Line()->SetText("\tCentred", 2);
    EXPECT_EQ(Line()->GetPaneText(2), "Centred");
    PARAFORMAT paragraph;
    Pane(2)->GetParaFormat(paragraph);
    EXPECT_EQ(paragraph.wAlignment, PFA_CENTER);
    // The pane stays centred for its later texts; the others stay left.
    Line()->SetText("Later", 2);
    Pane(2)->GetParaFormat(paragraph);
    EXPECT_EQ(paragraph.wAlignment, PFA_CENTER);
    Pane(1)->GetParaFormat(paragraph);
    EXPECT_EQ(paragraph.wAlignment, PFA_LEFT);
}

TEST_F(DialogWithStatusTest, PanesThatDoNotExistAreLeftAlone)
{
    Create(false);
    for (int nPane : {-1, REPRESENTATION_PANES, 40})
    {
        Line()->SetText("Nowhere", nPane);
        Line()->ShowPaneText(nPane);
        EXPECT_EQ(Line()->GetPaneWindow(nPane), nullptr);
        EXPECT_EQ(Line()->GetPaneText(nPane), "");
        RECT rect = {1, 2, 3, 4};
        Line()->GetPaneRect(nPane, &rect);
        EXPECT_EQ(CRect(rect), CRect(0, 0, 0, 0));
    }
    // The frame of the acquisition face has a fifth pane that a representation line lacks.
    m_pApp->m_bAcquisition = true;
    Show(SW_SHOWMAXIMIZED);
    m_pApp->m_pAcquisition->SetStatusText("Fifth", ACQUISITION_PANES - 1, TRUE);
    EXPECT_EQ(Line()->GetPaneCount(), REPRESENTATION_PANES);
}
