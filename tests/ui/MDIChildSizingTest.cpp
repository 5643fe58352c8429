#include <gtest/gtest.h>

#include <QMdiSubWindow>

#include <vector>

#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/WindowMessages.h"
#include "ui/FrameTest.h"
#include "ui/MouseDrag.h"

namespace
{
constexpr UINT IDR_SIZING_MAIN = 0x7D41;
constexpr UINT IDR_SIZING_CHILD = 0x7D42;

struct Sizing_t
{
    UINT nEdge;
    CRect rect;
};

// Records every WM_SIZING and makes the proposed rectangle square, keeping the top-left corner.
class CSquaringChild : public CMDIChildWnd
{
public:
    std::vector<Sizing_t> m_arrSizings;

protected:
    LRESULT OnSizing(WPARAM wParam, LPARAM lParam)
    {
        auto* pRect = reinterpret_cast<RECT*>(lParam);
        m_arrSizings.push_back({static_cast<UINT>(wParam), CRect(*pRect)});
        pRect->bottom = pRect->top + (pRect->right - pRect->left);
        return TRUE;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSquaringChild, CMDIChildWnd)
ON_MESSAGE(WM_SIZING, &CSquaringChild::OnSizing)
END_MESSAGE_MAP()

class MDIChildSizingTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(RegisterMenuResource(IDR_SIZING_MAIN, {{"&File", 0, MF_POPUP, {{"&Open", 1}}}}));
        ASSERT_TRUE(RegisterMenuResource(IDR_SIZING_CHILD, {{"&Image", 0, MF_POPUP, {{"&Close", 2}}}}));
        m_pFrame = Keep(new CMDIFrameWnd);
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_SIZING_MAIN));
        m_pFrame->MoveWindow(0, 0, 800, 600);
        m_pFrame->ShowWindow(SW_SHOW);
        m_pApp->m_pMainWnd = m_pFrame;
        m_pChild = new CSquaringChild;
        ASSERT_TRUE(m_pChild->LoadFrame(IDR_SIZING_CHILD, WS_CHILD | WS_OVERLAPPEDWINDOW, m_pFrame));
        m_pChild->ActivateFrame(SW_SHOWNORMAL);
        m_pChild->MoveWindow(50, 40, 300, 200);
        PumpPendingMessages();
        m_pSubWindow = qobject_cast<QMdiSubWindow*>(m_pChild->GetWidget());
        ASSERT_NE(m_pSubWindow, nullptr);
    }

    CRect WindowRect() const
    {
        CRect rect;
        m_pChild->GetWindowRect(&rect);
        return rect;
    }

    CMDIFrameWnd* m_pFrame = nullptr;
    CSquaringChild* m_pChild = nullptr;
    QMdiSubWindow* m_pSubWindow = nullptr;
};

TEST_F(MDIChildSizingTest, DraggingTheFrameSendsTheEdgeAndTheProposalAndAppliesTheAnswer)
{
    const struct
    {
        QPoint ptGrab;
        QPoint offset;
        UINT nEdge;
        int iWidth;
    } drags[] = {{{298, 100}, {60, 0}, WMSZ_RIGHT, 360},
                 {{150, 198}, {0, 30}, WMSZ_BOTTOM, 300},
                 {{298, 198}, {40, 90}, WMSZ_BOTTOMRIGHT, 340},
                 {{1, 100}, {-30, 0}, WMSZ_LEFT, 330}};
    for (const auto& drag : drags)
    {
        m_pChild->MoveWindow(50, 40, 300, 200);
        m_pChild->m_arrSizings.clear();
        const CRect before = WindowRect();
        DragWidget(m_pSubWindow, drag.ptGrab, drag.offset);
        ASSERT_FALSE(m_pChild->m_arrSizings.empty()) << drag.nEdge;
        const Sizing_t& last = m_pChild->m_arrSizings.back();
        EXPECT_EQ(last.nEdge, drag.nEdge);
        // The proposal is the pointer's, in screen coordinates; the square answer is applied.
        EXPECT_EQ(last.rect.Width(), drag.iWidth) << drag.nEdge;
        EXPECT_EQ(last.rect.right, drag.nEdge == WMSZ_LEFT ? before.right : before.left + drag.iWidth);
        const CRect after = WindowRect();
        EXPECT_EQ(after.Width(), drag.iWidth) << drag.nEdge;
        EXPECT_EQ(after.Height(), drag.iWidth) << drag.nEdge;
        EXPECT_EQ(after.top, before.top);
    }
}

TEST_F(MDIChildSizingTest, MovingTheFrameByItsTitleSendsNoSizing)
{
    const CRect before = WindowRect();
    DragWidget(m_pSubWindow, QPoint(150, 10), QPoint(40, 25));
    EXPECT_TRUE(m_pChild->m_arrSizings.empty());
    EXPECT_EQ(WindowRect().Width(), before.Width());
    EXPECT_EQ(WindowRect().Height(), before.Height());
}
} // namespace
