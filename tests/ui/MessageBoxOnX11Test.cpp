#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>

#include "common/GuiTest.h"
#include "common/RealXInput.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"

// Keys typed on the X server reach a message box with no window manager to give it the keyboard.
// These run on the X11 leg; offscreen there is no server to type on.
namespace
{
using MessageBoxOnX11Test = GuiTest;

constexpr unsigned int KEYSYM_RETURN = 0xFF0D;
constexpr int EXPOSED_WITHIN_MS = 10000;
constexpr auto ANSWER_WITHIN = std::chrono::seconds(10);
} // namespace

TEST_F(MessageBoxOnX11Test, ReturnTypedWithThePointerOverAnotherWindowAnswersTheBox)
{
    if (!RealXInput::IsAvailable())
        GTEST_SKIP() << "no X server with its test extension";
    // The window the box stands over, under the pointer, as the program's frame would be.
    QWidget behind;
    behind.setGeometry(0, 0, 400, 300);
    behind.show();
    ASSERT_TRUE(RealXInput::WaitUntilExposed(&behind, EXPOSED_WITHIN_MS));
    // The window that had the keyboard goes first, as the detection screen goes before the
    // program's first boxes: the server's focus falls back to the screen.
    {
        QWidget gone;
        gone.setGeometry(500, 500, 100, 100);
        gone.show();
        ASSERT_TRUE(RealXInput::WaitUntilExposed(&gone, EXPOSED_WITHIN_MS));
        gone.activateWindow();
        EXPECT_TRUE(PumpMessagesUntil([&gone] { return gone.isActiveWindow(); }, EXPOSED_WITHIN_MS));
    }
    ASSERT_TRUE(RealXInput::MovePointer(behind.mapToGlobal(QPoint(10, 10))));

    bool bTyped = false;
    bool bTimedOut = false;
    const auto start = std::chrono::steady_clock::now();
    QTimer typist;
    QObject::connect(&typist, &QTimer::timeout,
                     [&]
                     {
                         auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                         if (pBox && !bTyped && pBox->windowHandle() && pBox->windowHandle()->isExposed())
                             bTyped = RealXInput::PressKeys({KEYSYM_RETURN});
                         // A key that never arrives must not leave the box waiting for a person.
                         if (pBox && std::chrono::steady_clock::now() - start > ANSWER_WITHIN)
                         {
                             bTimedOut = true;
                             pBox->reject();
                         }
                     });
    typist.start(20);
    MessageBoxParams_t params;
    params.strText = "Type Return";
    params.strCaption = "Zolt";
    params.uType = MB_YESNO | MB_NOSOUND;
    const int iAnswer = MessageBoxIndirect(params, nullptr, nullptr);
    typist.stop();
    EXPECT_TRUE(bTyped);
    EXPECT_FALSE(bTimedOut);
    EXPECT_EQ(iAnswer, IDYES);
}
