#include <gtest/gtest.h>

#include <vector>

#include "console/DAFrame.h"
#include "platform/ui/CreateContext.h"
#include "platform/ui/Document.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/View.h"
#include "platform/ui/WindowMessages.h"
#include "shell/ZoltDoc.h"
#include "ui/FrameTest.h"

namespace
{
constexpr UINT IDR_PROBE_MAIN = 0x7D41;
constexpr UINT IDR_PROBE_CHILD = 0x7D42;

// A view that switches its window off on a close request, as the extra channel viewers' show
// command does when it is unticked: the frame is hidden, not destroyed.
class CSwitchOffView : public CView
{
public:
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override
    {
        if (auto* pFrame = dynamic_cast<CDAFrame*>(GetParentFrame()); pFrame && m_bRegisters)
            pFrame->m_pCloseHandler = this;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_CHILD_FRAME_CLOSE)
            return CView::WindowProc(message, wParam, lParam);
        ++m_iCloseRequests;
        if (CFrameWnd* pFrame = GetParentFrame())
            pFrame->ShowWindow(SW_HIDE);
        return 0;
    }

    bool m_bRegisters = true;
    int m_iCloseRequests = 0;
};

class ChildDAFrameTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(RegisterMenuResource(IDR_PROBE_MAIN, {{"&File", 0, MF_POPUP, {{"&Open", 1}}}}));
        ASSERT_TRUE(RegisterMenuResource(IDR_PROBE_CHILD, {{"&View", 0, MF_POPUP, {{"&Close", 2}}}}));
        m_pMain = Keep(new CMDIFrameWnd);
        ASSERT_TRUE(m_pMain->LoadFrame(IDR_PROBE_MAIN));
        m_pMain->ShowWindow(SW_SHOW);
        m_pApp->m_pMainWnd = m_pMain;
    }

    // A child frame with a view that registers as its close handler or not, its document titled.
    CDAFrame* OpenChild(bool bRegisters, const char* pszTitle)
    {
        auto* pFrame = new CDAFrame;
        EXPECT_EQ(pFrame->m_pCloseHandler, nullptr);
        if (!pFrame->LoadFrame(IDR_PROBE_CHILD, WS_CHILD | WS_OVERLAPPEDWINDOW, m_pMain))
            return nullptr;
        m_hChild = pFrame->GetSafeHwnd();
        m_doc.m_bAutoDelete = FALSE;
        m_doc.SetTitle("Acquisition");
        m_pView = new CSwitchOffView;
        m_pView->m_bRegisters = bRegisters;
        CCreateContext context;
        context.m_pCurrentDoc = &m_doc;
        EXPECT_TRUE(m_pView->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 80), pFrame,
                                      AFX_IDW_PANE_FIRST, &context));
        m_pView->OnInitialUpdate();
        pFrame->SetWindowText(pszTitle);
        pFrame->ActivateFrame(SW_SHOW);
        PumpPendingMessages();
        return pFrame;
    }
    bool ChildExists(const CDAFrame* pFrame) const { return CWnd::FromHandle(m_hChild) == pFrame; }
    CString Title(const CWnd* pWnd) const
    {
        CString strTitle;
        pWnd->GetWindowText(strTitle);
        return strTitle;
    }
    void TearDown() override
    {
        if (m_hChild)
            if (CWnd* pChild = CWnd::FromHandle(m_hChild))
                pChild->DestroyWindow();
        PumpPendingMessages();
        FrameTest::TearDown();
    }

    CMDIFrameWnd* m_pMain = nullptr;
    CZoltDoc m_doc;
    CSwitchOffView* m_pView = nullptr;
    HWND m_hChild = nullptr;
};

TEST_F(ChildDAFrameTest, TheCloseBoxAsksTheRegisteredViewAndTheFrameStays)
{
    CDAFrame* pFrame = OpenChild(true, "Channels Viewer (2nd)");
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(pFrame->m_pCloseHandler, m_pView);

    pFrame->SendMessage(WM_CLOSE, 0, 0);
    PumpPendingMessages();
    EXPECT_EQ(m_pView->m_iCloseRequests, 1);
    // The view's own command hid it; the close request destroyed nothing.
    EXPECT_TRUE(ChildExists(pFrame));
    EXPECT_FALSE(pFrame->IsWindowVisible());
}

TEST_F(ChildDAFrameTest, WithoutAHandlerTheCloseBoxDoesNothing)
{
    // The general screen, the spectroscopy-imaging view and the ramp plot do not register.
    CDAFrame* pFrame = OpenChild(false, "General Screen");
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(pFrame->m_pCloseHandler, nullptr);

    pFrame->SendMessage(WM_CLOSE, 0, 0);
    PumpPendingMessages();
    EXPECT_EQ(m_pView->m_iCloseRequests, 0);
    EXPECT_TRUE(ChildExists(pFrame));
    EXPECT_TRUE(pFrame->IsWindowVisible());
}

TEST_F(ChildDAFrameTest, TheTitleStaysAsTheViewSetIt)
{
    CDAFrame* pFrame = OpenChild(true, "Channels Viewer (1st)");
    ASSERT_NE(pFrame, nullptr);
    m_doc.SetTitle("Another title");
    pFrame->OnUpdateFrameTitle(TRUE);
    PumpPendingMessages();
    EXPECT_EQ(Title(pFrame), "Channels Viewer (1st)");
}
} // namespace
