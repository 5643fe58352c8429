#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/Static.h"
#include "ui/FrameTest.h"

namespace
{
// The rows of the label's picture in which its text draws, top to bottom.
std::vector<bool> InkedRows(CStatic& label)
{
    const QImage image = label.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::vector<bool> arrRows(static_cast<std::size_t>(image.height()), false);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                arrRows[static_cast<std::size_t>(y)] = true;
    return arrRows;
}

// The separate bands of inked rows: the lines of text.
int CountBands(const std::vector<bool>& arrRows)
{
    int iBands = 0;
    for (std::size_t y = 0; y < arrRows.size(); ++y)
        if (arrRows[y] && (y == 0 || !arrRows[y - 1]))
            ++iBands;
    return iBands;
}

bool InkedInTopQuarter(const std::vector<bool>& arrRows)
{
    for (std::size_t y = 0; y < arrRows.size() / 4; ++y)
        if (arrRows[y])
            return true;
    return false;
}

using StaticWrapTest = FrameTest;
} // namespace

TEST_F(StaticWrapTest, AWrappedLabelBreaksItsTextIntoLinesFromTheTopAndAnUnwrappedOneKeepsOneLine)
{
    auto* pFrame = Keep(new CFrameWnd);
    ASSERT_TRUE(pFrame->Create(nullptr, "Labels", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    CStatic label;
    ASSERT_TRUE(label.Create("one two three four five six seven eight nine ten", WS_VISIBLE | SS_LEFT,
                             CRect(0, 0, 90, 120), pFrame, 100));
    pFrame->ShowWindow(SW_SHOW);
    PumpPendingMessages();

    // One line, in the middle of the height.
    std::vector<bool> arrRows = InkedRows(label);
    EXPECT_EQ(CountBands(arrRows), 1);
    EXPECT_FALSE(InkedInTopQuarter(arrRows));

    label.SetWordWrap(true);
    PumpPendingMessages();
    arrRows = InkedRows(label);
    EXPECT_GE(CountBands(arrRows), 3) << "the words break into lines";
    EXPECT_TRUE(InkedInTopQuarter(arrRows)) << "the lines begin at the top";

    label.SetWordWrap(false);
    PumpPendingMessages();
    EXPECT_EQ(CountBands(InkedRows(label)), 1);
    label.DestroyWindow();
}
