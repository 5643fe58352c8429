#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

#include <vector>

#include "platform/ui/Bitmap.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/DC.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/ToolBar.h"
#include "ui/FrameTest.h"

namespace
{
constexpr UINT BAR_ID = 0xE830;
constexpr UINT ID_OPEN = 0x7E01;
constexpr UINT ID_LOCKED = 0x7E02;
constexpr UINT ID_MODE = 0x7E03;
constexpr UINT ID_ORPHAN = 0x7E04;
constexpr UINT ID_CHECK = 0x7E05;
constexpr UINT ID_BAR_OWN = 0x7E06;
constexpr DWORD WAIT_BOUND_MS = 10000;

// A frame that handles the bar's commands, disables ID_LOCKED, checks ID_MODE and records the
// drop-down notifications of its bars. ID_ORPHAN has no handler anywhere.
class CToolFrame : public CFrameWnd
{
public:
    std::vector<UINT> m_arrCommands;
    std::vector<NMTOOLBAR> m_arrDropDowns;

protected:
    void OnCommandRange(UINT nID) { m_arrCommands.push_back(nID); }
    void OnUpdateLocked(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    void OnUpdateMode(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    void OnUpdateBarOwn(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        const auto* pNotify = reinterpret_cast<const NMTOOLBAR*>(lParam);
        if (pNotify && pNotify->hdr.code == TBN_DROPDOWN)
        {
            m_arrDropDowns.push_back(*pNotify);
            *pResult = TBDDRET_DEFAULT;
            return TRUE;
        }
        return CFrameWnd::OnNotify(wParam, lParam, pResult);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CToolFrame, CFrameWnd)
ON_COMMAND_RANGE(ID_OPEN, ID_MODE, &CToolFrame::OnCommandRange)
ON_COMMAND_RANGE(ID_CHECK, ID_BAR_OWN, &CToolFrame::OnCommandRange)
ON_UPDATE_COMMAND_UI(ID_LOCKED, &CToolFrame::OnUpdateLocked)
ON_UPDATE_COMMAND_UI(ID_MODE, &CToolFrame::OnUpdateMode)
ON_UPDATE_COMMAND_UI(ID_BAR_OWN, &CToolFrame::OnUpdateBarOwn)
END_MESSAGE_MAP()

// A bar whose own update handler disables ID_BAR_OWN before the frame's would enable it.
class COwnUpdateBar : public CToolBar
{
protected:
    void OnUpdateOwn(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnUpdateBar, CToolBar)
ON_UPDATE_COMMAND_UI(ID_BAR_OWN, &COwnUpdateBar::OnUpdateOwn)
END_MESSAGE_MAP()

class ToolBarTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        m_pFrame = Keep(new CToolFrame);
        ASSERT_TRUE(
            m_pFrame->Create(nullptr, "Toolbars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
        // Images give the buttons their size; magenta is transparent.
        ASSERT_TRUE(m_bitmap.CreateBitmap(16 * 8, 16, 1, 32, nullptr));
        ASSERT_TRUE(m_images.Create(16, 16, ILC_COLOR16 | ILC_MASK, 8, 0));
        ASSERT_EQ(m_images.Add(&m_bitmap, RGB(255, 0, 255)), 0);
    }

    // Made, given the images and docked at the top of the frame.
    void Dock(CToolBar& bar, const std::vector<UINT>& arrIDs)
    {
        ASSERT_TRUE(bar.Create(m_pFrame, WS_CHILD | WS_VISIBLE | CBRS_TOP, BAR_ID));
        bar.SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_images.GetSafeHandle()));
        ASSERT_TRUE(bar.SetButtons(arrIDs.data(), static_cast<int>(arrIDs.size())));
        bar.EnableDocking(CBRS_ALIGN_ANY);
        m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
        m_pFrame->DockControlBar(&bar);
        PumpPendingMessages();
    }

    // A press (and release) on the button at the index, at its left or right edge.
    static void Press(CToolBar& bar, int nIndex, bool bRightEdge, bool bRelease = true)
    {
        CRect rect;
        bar.GetItemRect(nIndex, &rect);
        ASSERT_FALSE(rect.IsRectEmpty());
        const QPoint point(bRightEdge ? rect.right - 2 : rect.left + 2, rect.top + rect.Height() / 2);
        // A disabled button lets the mouse through to the bar.
        QWidget* pTarget = bar.GetWidget()->childAt(point);
        if (!pTarget)
            pTarget = bar.GetWidget();
        const QPoint local = pTarget->mapFrom(bar.GetWidget(), point);
        QMouseEvent press(QEvent::MouseButtonPress, local, pTarget->mapToGlobal(local), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pTarget, &press);
        if (!bRelease)
            return;
        QMouseEvent release(QEvent::MouseButtonRelease, local, pTarget->mapToGlobal(local), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pTarget, &release);
    }

    bool CommandsAre(const std::vector<UINT>& arrExpected) const
    {
        const CToolFrame* pFrame = m_pFrame;
        return PumpMessagesUntil([pFrame, &arrExpected] { return pFrame->m_arrCommands == arrExpected; },
                                 WAIT_BOUND_MS) != FALSE;
    }

    CToolFrame* m_pFrame = nullptr;
    CBitmap m_bitmap;
    CImageList m_images;
};
} // namespace

TEST_F(ToolBarTest, ButtonsAreInsertedDeletedHiddenAndDescribed)
{
    CToolBar bar;
    Dock(bar, {ID_OPEN, ID_TOOLBAR_SEPARATOR, ID_LOCKED, ID_MODE});
    EXPECT_EQ(bar.SendMessage(TB_BUTTONCOUNT), 4);
    EXPECT_EQ(bar.CommandToIndex(ID_LOCKED), 2);
    EXPECT_EQ(bar.GetItemID(1), ID_TOOLBAR_SEPARATOR);
    EXPECT_EQ(bar.GetButtonStyle(1) & 0xFF, TBBS_SEPARATOR);
    // The buttons take the images in order; the separator none.
    UINT nID = 0;
    UINT nStyle = 0;
    int iImage = 0;
    bar.GetButtonInfo(3, nID, nStyle, iImage);
    EXPECT_EQ(nID, ID_MODE);
    EXPECT_EQ(nStyle, TBBS_BUTTON);
    EXPECT_EQ(iImage, 2);

    TBBUTTON check{3, static_cast<int>(ID_CHECK), TBSTATE_ENABLED | TBSTATE_CHECKED, TBSTYLE_CHECK, 0, 0};
    ASSERT_TRUE(bar.SendMessage(TB_INSERTBUTTON, 1, reinterpret_cast<LPARAM>(&check)));
    EXPECT_EQ(bar.CommandToIndex(ID_LOCKED), 3);
    TBBUTTON read{};
    ASSERT_TRUE(bar.SendMessage(TB_GETBUTTON, 1, reinterpret_cast<LPARAM>(&read)));
    EXPECT_EQ(read.idCommand, static_cast<int>(ID_CHECK));
    EXPECT_TRUE(bar.SendMessage(TB_ISBUTTONCHECKED, ID_CHECK));
    // An index past the end appends.
    TBBUTTON last{4, static_cast<int>(ID_ORPHAN), TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0};
    ASSERT_TRUE(bar.SendMessage(TB_INSERTBUTTON, 99, reinterpret_cast<LPARAM>(&last)));
    EXPECT_EQ(bar.CommandToIndex(ID_ORPHAN), 5);

    EXPECT_FALSE(bar.SendMessage(TB_DELETEBUTTON, 6));
    EXPECT_FALSE(bar.SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(-1)));
    ASSERT_TRUE(bar.SendMessage(TB_DELETEBUTTON, 5));
    EXPECT_EQ(bar.GetCount(), 5);
    EXPECT_EQ(bar.CommandToIndex(ID_ORPHAN), -1);

    // A hidden button keeps its place but has no rectangle.
    CRect rect;
    bar.GetItemRect(3, &rect);
    EXPECT_FALSE(rect.IsRectEmpty());
    ASSERT_TRUE(bar.SendMessage(TB_HIDEBUTTON, ID_LOCKED, MAKELPARAM(TRUE, 0)));
    EXPECT_TRUE(bar.SendMessage(TB_ISBUTTONHIDDEN, ID_LOCKED));
    EXPECT_TRUE(bar.GetButtonStyle(3) & TBBS_HIDDEN);
    bar.GetItemRect(3, &rect);
    EXPECT_TRUE(rect.IsRectEmpty());
    EXPECT_FALSE(bar.SendMessage(TB_HIDEBUTTON, ID_ORPHAN, MAKELPARAM(TRUE, 0)));
    ASSERT_TRUE(bar.SendMessage(TB_HIDEBUTTON, ID_LOCKED, MAKELPARAM(FALSE, 0)));
    EXPECT_FALSE(bar.SendMessage(TB_ISBUTTONHIDDEN, ID_LOCKED));

    // Button information goes back unchanged; a button can become a separator.
    bar.GetButtonInfo(1, nID, nStyle, iImage);
    EXPECT_EQ(nStyle, TBBS_CHECKBOX | TBBS_CHECKED);
    bar.SetButtonInfo(1, nID, nStyle, 5);
    bar.GetButtonInfo(1, nID, nStyle, iImage);
    EXPECT_EQ(nID, ID_CHECK);
    EXPECT_EQ(nStyle, TBBS_CHECKBOX | TBBS_CHECKED);
    EXPECT_EQ(iImage, 5);
    bar.SetButtonInfo(4, 0, TBBS_SEPARATOR, 0);
    EXPECT_EQ(bar.GetItemID(4), 0u);
    bar.GetItemRect(4, &rect);
    EXPECT_FALSE(rect.IsRectEmpty());
    // Out of range: nothing is read or set.
    bar.GetButtonInfo(9, nID, nStyle, iImage);
    EXPECT_EQ(nID, 0u);
    EXPECT_EQ(iImage, -1);
    bar.SetButtonInfo(9, ID_OPEN, TBBS_BUTTON, 0);
    EXPECT_EQ(bar.GetCount(), 5);
    bar.DestroyWindow();
}

TEST_F(ToolBarTest, RegisteredButtonsLoadAndReplaceTheBarsButtons)
{
    ASSERT_TRUE(RegisterToolBarResource(0x7E50, {ID_MODE, ID_TOOLBAR_SEPARATOR, ID_OPEN}));
    EXPECT_FALSE(RegisterToolBarResource(0, {ID_OPEN}));
    CToolBar bar;
    Dock(bar, {ID_LOCKED});
    ASSERT_TRUE(bar.LoadToolBar(0x7E50));
    EXPECT_EQ(bar.GetCount(), 3);
    EXPECT_EQ(bar.CommandToIndex(ID_LOCKED), -1);
    EXPECT_EQ(bar.CommandToIndex(ID_OPEN), 2);
    EXPECT_FALSE(bar.LoadToolBar(0x7E51));
    EXPECT_EQ(bar.GetCount(), 3);
    bar.DestroyWindow();
}

TEST_F(ToolBarTest, ClicksBecomeTheFramesCommandsAndUpdateHandlersSetTheButtons)
{
    COwnUpdateBar bar;
    Dock(bar, {ID_OPEN, ID_LOCKED, ID_MODE, ID_ORPHAN, ID_BAR_OWN});
    TBBUTTON check{0, static_cast<int>(ID_CHECK), TBSTATE_ENABLED, TBSTYLE_CHECK, 0, 0};
    ASSERT_TRUE(bar.SendMessage(TB_INSERTBUTTON, 5, reinterpret_cast<LPARAM>(&check)));

    Press(bar, 0, false);
    EXPECT_TRUE(CommandsAre({ID_OPEN}));
    // A check button changes its state with the click.
    Press(bar, 5, false);
    EXPECT_TRUE(CommandsAre({ID_OPEN, ID_CHECK}));
    EXPECT_TRUE(bar.SendMessage(TB_ISBUTTONCHECKED, ID_CHECK));
    // A command posted to the bar goes on to the frame like a click.
    ASSERT_TRUE(bar.PostMessage(WM_COMMAND, MAKEWPARAM(ID_MODE, 0), 0));
    EXPECT_TRUE(CommandsAre({ID_OPEN, ID_CHECK, ID_MODE}));

    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_TRUE(bar.SendMessage(TB_ISBUTTONENABLED, ID_OPEN));
    EXPECT_FALSE(bar.SendMessage(TB_ISBUTTONENABLED, ID_LOCKED));
    EXPECT_TRUE(bar.SendMessage(TB_ISBUTTONCHECKED, ID_MODE));
    // No handler anywhere: disabled. The bar's own handler is asked before the frame's.
    EXPECT_FALSE(bar.SendMessage(TB_ISBUTTONENABLED, ID_ORPHAN));
    EXPECT_FALSE(bar.SendMessage(TB_ISBUTTONENABLED, ID_BAR_OWN));

    // A disabled button sends nothing.
    Press(bar, 1, false);
    PumpPendingMessages();
    EXPECT_EQ(m_pFrame->m_arrCommands.size(), 3u);
    bar.DestroyWindow();
}

TEST_F(ToolBarTest, ADropDownPressNotifiesTheOwnerInsteadOfClicking)
{
    CToolBar bar;
    Dock(bar, {ID_OPEN, ID_MODE});
    bar.SetButtonStyle(1, bar.GetButtonStyle(1) | TBBS_DROPDOWN);

    // Without drawn arrows the whole button drops down.
    Press(bar, 1, false);
    ASSERT_EQ(m_pFrame->m_arrDropDowns.size(), 1u);
    const NMTOOLBAR& first = m_pFrame->m_arrDropDowns[0];
    EXPECT_EQ(first.hdr.code, TBN_DROPDOWN);
    EXPECT_EQ(first.hdr.hwndFrom, bar.GetSafeHwnd());
    EXPECT_EQ(first.hdr.idFrom, BAR_ID);
    EXPECT_EQ(first.iItem, static_cast<int>(ID_MODE));
    CRect rect;
    bar.GetItemRect(1, &rect);
    EXPECT_EQ(CRect(first.rcButton), rect);
    PumpPendingMessages();
    EXPECT_TRUE(m_pFrame->m_arrCommands.empty());

    // With them only the arrow does; the rest of the button clicks.
    EXPECT_EQ(bar.SendMessage(TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS), 0);
    Press(bar, 1, true);
    EXPECT_EQ(m_pFrame->m_arrDropDowns.size(), 2u);
    Press(bar, 1, false);
    EXPECT_TRUE(CommandsAre({ID_MODE}));
    EXPECT_EQ(m_pFrame->m_arrDropDowns.size(), 2u);

    // A plain button never drops down.
    Press(bar, 0, true);
    EXPECT_TRUE(CommandsAre({ID_MODE, ID_OPEN}));
    EXPECT_EQ(m_pFrame->m_arrDropDowns.size(), 2u);
    bar.DestroyWindow();
}

TEST_F(ToolBarTest, ImageListsCutBitmapsAndABarForgetsAListThatWent)
{
    CBitmap strip;
    ASSERT_TRUE(strip.CreateBitmap(40, 16, 1, 32, nullptr));
    {
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CBitmap* pOld = dc.SelectObject(&strip);
        dc.FillSolidRect(0, 0, 20, 16, RGB(255, 0, 255));
        dc.SelectObject(pOld);
    }
    CImageList list;
    EXPECT_FALSE(list.Create(0, 16, ILC_MASK, 1, 0));
    ASSERT_TRUE(list.Create(20, 16, ILC_MASK, 2, 0));
    EXPECT_FALSE(list.Create(20, 16, ILC_MASK, 2, 0));
    EXPECT_EQ(list.Add(&strip, RGB(255, 0, 255)), 0);
    EXPECT_EQ(list.Add(nullptr, 0), -1);
    EXPECT_EQ(list.GetImageCount(), 2);
    const QImage first = CImageList::GetImage(list, 0).toImage();
    const QImage second = CImageList::GetImage(list, 1).toImage();
    EXPECT_EQ(qAlpha(first.pixel(5, 5)), 0);
    EXPECT_EQ(qAlpha(second.pixel(5, 5)), 255);
    EXPECT_TRUE(CImageList::GetImage(list, 2).isNull());

    CToolBar bar;
    Dock(bar, {ID_OPEN});
    EXPECT_EQ(bar.SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list.GetSafeHandle())),
              reinterpret_cast<LRESULT>(m_images.GetSafeHandle()));
    EXPECT_EQ(bar.SendMessage(TB_GETIMAGELIST), reinterpret_cast<LRESULT>(list.GetSafeHandle()));
    list.DeleteImageList();
    EXPECT_EQ(bar.SendMessage(TB_GETIMAGELIST), 0);
    bar.DestroyWindow();
}
