#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "common/GuiTest.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/DC.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/MouseCapture.h"
#include "platform/ui/Wnd.h"

namespace
{
constexpr COLORREF GREEN = RGB(0, 200, 0);

// A button that paints itself green and counts its paints and the mouse moves it hears.
class CGreenButton : public CButton
{
public:
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        ++m_iDrawn;
        m_item = *lpDrawItemStruct;
        CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
        pDC->FillSolidRect(&lpDrawItemStruct->rcItem, GREEN);
    }

    int m_iDrawn = 0;
    int m_iMoves = 0;
    DRAWITEMSTRUCT m_item{};

protected:
    void OnMouseMove(UINT, CPoint) { ++m_iMoves; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CGreenButton, CButton)
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

// A parent that counts the WM_DRAWITEM it hands on.
class CParentWnd : public CWnd
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_DRAWITEM)
            ++m_iDrawItems;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int m_iDrawItems = 0;
};

class OwnerDrawButtonRoutingTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_parent.Create(nullptr, "Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    CRect(0, 0, 300, 200), nullptr, 0));
        ASSERT_TRUE(m_button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 110, 60),
                                    &m_parent, 4711));
        PumpPendingMessages();
    }
    void TearDown() override
    {
        m_button.DestroyWindow();
        m_parent.DestroyWindow();
        PumpPendingMessages();
        GuiTest::TearDown();
    }

    CParentWnd m_parent;
    CGreenButton m_button;
};
} // namespace

TEST_F(OwnerDrawButtonRoutingTest, ThePaintGoesThroughTheParentToTheButtonsDrawItem)
{
    m_button.m_iDrawn = 0;
    m_parent.m_iDrawItems = 0;
    m_button.Invalidate();
    m_button.UpdateWindow();
    EXPECT_EQ(m_button.m_iDrawn, 1);
    EXPECT_EQ(m_parent.m_iDrawItems, 1);
    EXPECT_EQ(m_button.m_item.CtlType, ODT_BUTTON);
    EXPECT_EQ(m_button.m_item.CtlID, 4711u);
    EXPECT_EQ(m_button.m_item.hwndItem, m_button.m_hWnd);
    EXPECT_EQ(CRect(m_button.m_item.rcItem), CRect(0, 0, 100, 50));
    PumpPendingMessages();
    CClientDC dc(&m_button);
    EXPECT_EQ(dc.GetPixel(50, 25), GREEN);
}

TEST_F(OwnerDrawButtonRoutingTest, MovesWithoutAButtonPressedReachTheButton)
{
    QWidget* pWidget = m_button.GetWidget();
    ASSERT_NE(pWidget, nullptr);
    EXPECT_TRUE(pWidget->hasMouseTracking());
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), pWidget->mapToGlobal(QPointF(20, 20)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &move);
    EXPECT_EQ(m_button.m_iMoves, 1);
}

TEST_F(OwnerDrawButtonRoutingTest, TheCaptureStaysWithItsWindowUntilReleased)
{
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(SetCapture(m_button.m_hWnd), nullptr);
    EXPECT_EQ(GetCapture(), m_button.m_hWnd);
    EXPECT_EQ(QWidget::mouseGrabber(), m_button.GetWidget());
    EXPECT_EQ(SetCapture(m_parent.m_hWnd), m_button.m_hWnd);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    // A window that goes takes its capture with it.
    SetCapture(m_button.m_hWnd);
    m_button.DestroyWindow();
    EXPECT_EQ(GetCapture(), nullptr);
    ReleaseCapture();
}

TEST_F(OwnerDrawButtonRoutingTest, TheConfinementIsKeptUntilItEnds)
{
    RECT rect;
    EXPECT_FALSE(GetClipCursor(&rect));
    const CRect confinement(5, 6, 70, 80);
    EXPECT_TRUE(ClipCursor(&confinement));
    ASSERT_TRUE(GetClipCursor(&rect));
    EXPECT_EQ(CRect(rect), confinement);
    EXPECT_TRUE(ClipCursor(nullptr));
    EXPECT_FALSE(GetClipCursor(&rect));
}
