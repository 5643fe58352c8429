#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <vector>

#include "platform/ui/CmdUI.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuAccelerators.h"
#include "platform/ui/MessagePump.h"
#include "ui/FrameTest.h"

namespace
{
constexpr UINT IDR_KEYS_FRAME = 0x7E21;
constexpr UINT ID_KEYS_OPEN = 0x7E22;
constexpr UINT ID_KEYS_COPY = 0x7E23;
constexpr UINT ID_KEYS_FRAME_UP = 0x7E24;
constexpr UINT ID_KEYS_OFF = 0x7E25;
constexpr UINT ID_KEYS_SETTINGS = 0x7E26;
constexpr UINT ID_KEYS_APPLY = 0x7E27;

class CKeysFrame : public CFrameWnd
{
public:
    std::vector<UINT> m_arrCommands;

protected:
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nID < ID_KEYS_OPEN || nID > ID_KEYS_APPLY)
            return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
        if (nCode == CN_UPDATE_COMMAND_UI)
        {
            static_cast<CCmdUI*>(pExtra)->Enable(nID != ID_KEYS_OFF);
            return TRUE;
        }
        if (nCode == CN_COMMAND && !pHandlerInfo)
            m_arrCommands.push_back(nID);
        return TRUE;
    }
};

// The key goes where the keyboard's focus is: the window is given the focus first.
void Press(CWnd& wnd, Qt::Key key, Qt::KeyboardModifiers modifiers, const char* pszText = "")
{
    wnd.SetFocus();
    PumpPendingMessages();
    QKeyEvent event(QEvent::KeyPress, key, modifiers, QString::fromLatin1(pszText));
    QApplication::sendEvent(wnd.GetWidget(), &event);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(wnd.GetWidget(), &release);
    PumpPendingMessages();
}

class MenuAcceleratorsTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(RegisterMenuResource(
            IDR_KEYS_FRAME, {{"&File", 0, MF_POPUP, {{"&Open...\tCtrl+O", ID_KEYS_OPEN}}},
                             {"&Edit",
                              0,
                              MF_POPUP,
                              {{"&Copy \tCtrl+C", ID_KEYS_COPY},
                               {"&Display", 0, MF_POPUP, {{"Frame &Up \tPgUp", ID_KEYS_FRAME_UP}}},
                               {"&Off\tCtrl+D", ID_KEYS_OFF},
                               {"Se&ttings...\tCtrl+Alt+F10", ID_KEYS_SETTINGS}}}}));
        m_pFrame = Keep(new CKeysFrame);
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_KEYS_FRAME));
        ASSERT_TRUE(m_view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), m_pFrame,
                                  AFX_IDW_PANE_FIRST));
        ASSERT_TRUE(m_edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), &m_view, 1));
        m_pFrame->ActivateFrame();
        PumpPendingMessages();
    }
    void TearDown() override
    {
        m_edit.DestroyWindow();
        m_view.DestroyWindow();
        FrameTest::TearDown();
    }

    CKeysFrame* m_pFrame = nullptr;
    CWnd m_view;
    CEdit m_edit;
};
} // namespace

TEST(MenuAcceleratorKeys, TheTextAfterTheTabNamesTheKey)
{
    const struct
    {
        const char* pszText;
        bool bKey;
        MenuAcceleratorKey_t key;
    } cases[] = {
        {"&Open...\tCtrl+O", true, {'O', true, false, false}},
        {"&Copy \tCtrl+C", true, {'C', true, false, false}},
        {"Paste Pro&file \tCtrl+Shift+V", true, {'V', true, false, true}},
        {"Se&ttings...\tCtrl+Alt+F10", true, {VK_F1 + 9, true, true, false}},
        {"Change &Mode\tctrl + m", true, {'M', true, false, false}},
        {"Frame &Up \tPgUp", true, {VK_PRIOR, false, false, false}},
        {"Frame &Down\tPgDown", true, {VK_NEXT, false, false, false}},
        {"Re&fresh\tF5", true, {VK_F1 + 4, false, false, false}},
        {"&Delete\tDel", true, {VK_DELETE, false, false, false}},
        {"Close\tAlt+F4", true, {VK_F1 + 3, false, true, false}},
        // Typing keeps its characters; names this layer does not know, and texts without a tab.
        {"&One\t1", false, {}},
        {"&Shifted\tShift+A", false, {}},
        {"&Hyper\tHyper+A", false, {}},
        {"&Far\tF25", false, {}},
        {"&Word\tCtrl+Wide", false, {}},
        {"&Open...", false, {}},
        {"&Empty\t", false, {}},
    };
    for (const auto& entry : cases)
    {
        MenuAcceleratorKey_t key;
        EXPECT_EQ(ParseMenuAccelerator(entry.pszText, &key) != FALSE, entry.bKey) << entry.pszText;
        if (entry.bKey)
        {
            EXPECT_TRUE(key == entry.key) << entry.pszText;
        }
    }
}

TEST_F(MenuAcceleratorsTest, AKeyAnItemNamesRunsItsCommandOnceWhileTheItemIsEnabled)
{
    Press(m_view, Qt::Key_O, Qt::ControlModifier);
    Press(m_view, Qt::Key_PageUp, Qt::NoModifier);
    Press(m_view, Qt::Key_F10, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(m_pFrame->m_arrCommands, (std::vector<UINT>{ID_KEYS_OPEN, ID_KEYS_FRAME_UP, ID_KEYS_SETTINGS}));

    // A disabled item's key, a key without its modifier and a key no item names do nothing.
    m_pFrame->m_arrCommands.clear();
    Press(m_view, Qt::Key_D, Qt::ControlModifier);
    Press(m_view, Qt::Key_O, Qt::NoModifier, "o");
    Press(m_view, Qt::Key_F10, Qt::ControlModifier);
    Press(m_view, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(m_pFrame->m_arrCommands.empty());
}

TEST_F(MenuAcceleratorsTest, AFieldKeepsItsTypingKeysButNotTheOthers)
{
    Press(m_edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(m_pFrame->m_arrCommands.empty()) << "Ctrl+C in a field copies its text";
    Press(m_edit, Qt::Key_F10, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(m_pFrame->m_arrCommands, (std::vector<UINT>{ID_KEYS_SETTINGS}));
}

// Keys of the frame's own that no item names: a key an item names stays the item's.
TEST_F(MenuAcceleratorsTest, TheFramesOwnKeysRunTheirCommandsAfterTheMenusItems)
{
    m_pFrame->SetKeyCommands({{{VK_F4}, ID_KEYS_APPLY}, {{VK_PRIOR}, ID_KEYS_APPLY}});
    Press(m_view, Qt::Key_F4, Qt::NoModifier);
    Press(m_edit, Qt::Key_F4, Qt::NoModifier);
    Press(m_view, Qt::Key_PageUp, Qt::NoModifier);
    Press(m_view, Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(m_pFrame->m_arrCommands, (std::vector<UINT>{ID_KEYS_APPLY, ID_KEYS_APPLY, ID_KEYS_FRAME_UP}));
}

TEST_F(MenuAcceleratorsTest, AWindowOfItsOwnDoesNotRunTheFramesKeys)
{
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 50, 50),
                                m_pFrame, 0));
    Press(window, Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(m_pFrame->m_arrCommands.empty());
    window.DestroyWindow();
}
