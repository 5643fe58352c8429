#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QWidget>

#include "common/RealXInput.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessagePump.h"
#include "ui/FrameTest.h"

// The keyboard follows the frame that the program shows in place of another (the faces hand over
// so), with no window manager to give it: its menus open from the keys. These run on the X11 leg;
// offscreen there is no server to type on.
namespace
{
constexpr UINT IDR_FIRST_FRAME = 0x7E21;
constexpr UINT IDR_SECOND_FRAME = 0x7E22;
constexpr UINT ID_FOCUS_PROBE = 0x7E23;
constexpr unsigned int KEYSYM_ALT_L = 0xFFE9;
constexpr unsigned int KEYSYM_F = 0x0066;
constexpr unsigned int KEYSYM_ESCAPE = 0xFF1B;
constexpr int WITHIN_MS = 10000;

using WindowFocusOnX11Test = FrameTest;

CFrameWnd* MakeFrame(UINT nID)
{
    auto* pFrame = new CFrameWnd;
    if (!pFrame->LoadFrame(nID))
    {
        delete pFrame;
        return nullptr;
    }
    return pFrame;
}
} // namespace

TEST_F(WindowFocusOnX11Test, TheFrameHandedOverToTakesTheKeyboardAndItsMenuOpensFromTheKeys)
{
    if (!RealXInput::IsAvailable())
        GTEST_SKIP() << "no X server with its test extension";
    for (const UINT nID : {IDR_FIRST_FRAME, IDR_SECOND_FRAME})
        ASSERT_TRUE(RegisterMenuResource(nID, {{"&File", 0, MF_POPUP, {{"&Probe", ID_FOCUS_PROBE}}}}));
    CFrameWnd* pFirst = Keep(MakeFrame(IDR_FIRST_FRAME));
    CFrameWnd* pSecond = Keep(MakeFrame(IDR_SECOND_FRAME));
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    pFirst->MoveWindow(0, 0, 600, 400);
    pFirst->ShowWindow(SW_SHOW);
    ASSERT_TRUE(RealXInput::WaitUntilExposed(pFirst->GetWidget(), WITHIN_MS));
    ASSERT_TRUE(RealXInput::MovePointer({300, 200}));
    EXPECT_TRUE(PumpMessagesUntil([pFirst] { return pFirst->GetWidget()->isActiveWindow(); }, WITHIN_MS));

    ASSERT_TRUE(pFirst->HandOverTo(pSecond));
    ASSERT_TRUE(RealXInput::WaitUntilExposed(pSecond->GetWidget(), WITHIN_MS));
    EXPECT_TRUE(PumpMessagesUntil([pSecond] { return pSecond->GetWidget()->isActiveWindow(); }, WITHIN_MS));
    ASSERT_TRUE(RealXInput::PressKeys({KEYSYM_ALT_L, KEYSYM_F}));
    const auto MenuOpen = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; };
    EXPECT_TRUE(PumpMessagesUntil(MenuOpen, WITHIN_MS));
    if (MenuOpen())
    {
        RealXInput::PressKeys({KEYSYM_ESCAPE});
        PumpMessagesUntil([&MenuOpen] { return !MenuOpen(); }, WITHIN_MS);
    }
}
