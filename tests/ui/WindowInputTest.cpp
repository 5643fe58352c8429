#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFontInfo>
#include <QWidget>

#include <cstring>
#include <vector>

#include "common/GuiTest.h"
#include "platform/ui/AnimateWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Font.h"
#include "platform/ui/KeyboardInput.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/MouseTracking.h"

namespace
{
constexpr UINT ID_FIRST = 101;
constexpr UINT ID_SECOND = 102;
constexpr UINT ID_THIRD = 103;

// Notes its buttons' clicks and the mouse leaving it.
class CInputProbe : public CDialog
{
public:
    std::vector<UINT> m_arrClicks;
    int m_iLeaves = 0;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        if (HIWORD(wParam) == BN_CLICKED)
            m_arrClicks.push_back(LOWORD(wParam));
        return TRUE;
    }
    LRESULT OnMouseLeave(WPARAM, LPARAM)
    {
        ++m_iLeaves;
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CInputProbe, CDialog)
ON_MESSAGE(WM_MOUSELEAVE, &CInputProbe::OnMouseLeave)
END_MESSAGE_MAP()

class WindowInputTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_dialog.SetTemplateSize(300, 100);
        for (const UINT nID : {ID_FIRST, ID_SECOND, ID_THIRD})
            ASSERT_TRUE(m_dialog.AddItem("Button", "Press", WS_TABSTOP,
                                         {10 + 90 * static_cast<LONG>(nID - ID_FIRST), 10,
                                          90 + 90 * static_cast<LONG>(nID - ID_FIRST), 40},
                                         nID));
        ASSERT_TRUE(m_dialog.Create(0));
        m_dialog.ShowWindow(SW_SHOW);
        m_dialog.GetWidget()->activateWindow();
        PumpPendingMessages();
    }
    void TearDown() override
    {
        m_dialog.DestroyWindow();
        GuiTest::TearDown();
    }

    CInputProbe m_dialog;
};
} // namespace

TEST_F(WindowInputTest, APostedSpaceBarClicksTheButtonWhenItIsLetGo)
{
    CWnd* pButton = m_dialog.GetDlgItem(ID_SECOND);
    ASSERT_NE(nullptr, pButton);
    ASSERT_TRUE(PostKeyEvent(pButton->m_hWnd, WM_KEYDOWN, VK_SPACE));
    PumpPendingMessages();
    EXPECT_TRUE(m_dialog.m_arrClicks.empty());
    ASSERT_TRUE(PostKeyEvent(pButton->m_hWnd, WM_KEYUP, VK_SPACE));
    PumpPendingMessages();
    EXPECT_EQ(m_dialog.m_arrClicks, std::vector<UINT>{ID_SECOND});

    EXPECT_FALSE(PostKeyEvent(pButton->m_hWnd, WM_KEYDOWN, 'A'));
    EXPECT_FALSE(PostKeyEvent(pButton->m_hWnd, WM_CHAR, VK_SPACE));
    EXPECT_FALSE(PostKeyEvent(nullptr, WM_KEYDOWN, VK_SPACE));
}

TEST_F(WindowInputTest, NextDialogControlMovesTheFocusAlongTheTabOrderBothWays)
{
    CWnd* pFirst = m_dialog.GetDlgItem(ID_FIRST);
    pFirst->SetFocus();
    PumpPendingMessages();
    ASSERT_EQ(CWnd::GetFocus(), pFirst);
    m_dialog.SendMessage(WM_NEXTDLGCTL, 0, 0);
    EXPECT_EQ(CWnd::GetFocus(), m_dialog.GetDlgItem(ID_SECOND));
    m_dialog.SendMessage(WM_NEXTDLGCTL, 0, 0);
    EXPECT_EQ(CWnd::GetFocus(), m_dialog.GetDlgItem(ID_THIRD));
    m_dialog.SendMessage(WM_NEXTDLGCTL, 1, 0);
    EXPECT_EQ(CWnd::GetFocus(), m_dialog.GetDlgItem(ID_SECOND));
    // With the low word of lParam set, wParam names the control.
    m_dialog.SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pFirst->m_hWnd), TRUE);
    EXPECT_EQ(CWnd::GetFocus(), pFirst);
}

TEST_F(WindowInputTest, LeaveTrackingPostsOneMessageAndCanBeArmedAgain)
{
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_dialog.m_hWnd, 0};
    ASSERT_TRUE(TrackMouseEvent(&track));
    ASSERT_TRUE(TrackMouseEvent(&track));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(m_dialog.GetWidget(), &leave);
    QCoreApplication::sendEvent(m_dialog.GetWidget(), &leave);
    PumpPendingMessages();
    EXPECT_EQ(m_dialog.m_iLeaves, 1);

    ASSERT_TRUE(TrackMouseEvent(&track));
    QCoreApplication::sendEvent(m_dialog.GetWidget(), &leave);
    PumpPendingMessages();
    EXPECT_EQ(m_dialog.m_iLeaves, 2);

    TRACKMOUSEEVENT hover{sizeof(TRACKMOUSEEVENT), 0x1, m_dialog.m_hWnd, 0};
    EXPECT_FALSE(TrackMouseEvent(&hover));
    TRACKMOUSEEVENT none{sizeof(TRACKMOUSEEVENT), TME_LEAVE, nullptr, 0};
    EXPECT_FALSE(TrackMouseEvent(&none));
    EXPECT_FALSE(TrackMouseEvent(nullptr));
}

TEST_F(WindowInputTest, AControlShowsTheFontItIsGivenAndTellsWhichItIs)
{
    CWnd* pButton = m_dialog.GetDlgItem(ID_FIRST);
    EXPECT_EQ(nullptr, pButton->GetFont());
    CFont font;
    LOGFONT logFont{};
    logFont.lfHeight = -23;
    logFont.lfWeight = FW_BOLD;
    std::strcpy(logFont.lfFaceName, "Arial");
    ASSERT_TRUE(font.CreateFontIndirect(&logFont));
    pButton->SetFont(&font);
    EXPECT_EQ(&font, pButton->GetFont());
    EXPECT_EQ(QFontInfo(pButton->GetWidget()->font()).pixelSize(), 23);
    EXPECT_TRUE(pButton->GetWidget()->font().bold());
    pButton->SetFont(nullptr);
    EXPECT_EQ(nullptr, pButton->GetFont());
    EXPECT_FALSE(pButton->GetWidget()->font().bold());
}

TEST_F(WindowInputTest, AWindowWithoutAFadeShowsAndHidesAtOnce)
{
    CWnd* pButton = m_dialog.GetDlgItem(ID_THIRD);
    EXPECT_FALSE(AnimateWindow(pButton->m_hWnd, 200, 0)) << "shown already";
    EXPECT_TRUE(AnimateWindow(pButton->m_hWnd, 200, AW_HIDE));
    EXPECT_FALSE(pButton->IsWindowVisible());
    EXPECT_TRUE(AnimateWindow(pButton->m_hWnd, 0, AW_BLEND));
    EXPECT_TRUE(pButton->IsWindowVisible());
    EXPECT_DOUBLE_EQ(pButton->GetWidget()->windowOpacity(), 1.0);
    EXPECT_FALSE(AnimateWindow(nullptr, 0, AW_BLEND));
}
