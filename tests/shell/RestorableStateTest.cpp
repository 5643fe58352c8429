#include <gtest/gtest.h>

#include "common/GuiTest.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/MouseCapture.h"
#include "shell/RestorableState.h"

namespace
{
class RestorableStateTest : public GuiTest
{
protected:
    void TearDown() override
    {
        ClipCursor(nullptr);
        GuiTest::TearDown();
    }
};

TEST_F(RestorableStateTest, FocusLossFreesTheDragAndItsReturnConfinesItAgain)
{
    const RECT rectDrag = {10, 20, 210, 220};
    ASSERT_TRUE(ClipCursor(&rectDrag));
    POINT ptStart = {};
    const bool bPointer = GetCursorPos(&ptStart) != FALSE;
    CRestorableState state;
    state.Save();
    RECT rect = {};
    EXPECT_FALSE(GetClipCursor(&rect));
    if (bPointer)
        SetCursorPos(ptStart.x + 40, ptStart.y + 30);
    EXPECT_TRUE(state.Restore());
    ASSERT_TRUE(GetClipCursor(&rect));
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.right, 210);
    EXPECT_EQ(rect.bottom, 220);
    POINT ptNow = {};
    if (bPointer && GetCursorPos(&ptNow))
    {
        EXPECT_EQ(ptNow.x, ptStart.x);
        EXPECT_EQ(ptNow.y, ptStart.y);
    }
    // The stored state is spent: a second return of the focus changes nothing.
    ClipCursor(nullptr);
    EXPECT_FALSE(state.Restore());
    EXPECT_FALSE(GetClipCursor(&rect));
}

TEST_F(RestorableStateTest, AnUnconfinedCursorStaysFreeAndRestoreWithoutSaveDoesNothing)
{
    CRestorableState state;
    EXPECT_FALSE(state.Restore());
    state.Save();
    RECT rect = {};
    EXPECT_TRUE(state.Restore());
    EXPECT_FALSE(GetClipCursor(&rect));
    // A second Save overwrites the first.
    const RECT rectDrag = {0, 0, 50, 60};
    ClipCursor(&rectDrag);
    state.Save();
    state.Save();
    EXPECT_TRUE(state.Restore());
    EXPECT_FALSE(GetClipCursor(&rect));
}
} // namespace
