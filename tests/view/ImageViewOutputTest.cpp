#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <cstring>

#include "common/GuiTest.h"
#include "foundation/SimpleDIB.h"
#include "platform/ui/BitmapInfo.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/Wnd.h"
#include "view/ButtonLUTDraw.h"
#include "view/ImageViewOutput.h"

// The square below the title band: each margin in pixels is resolution x margin / (size x 100).
TEST(ImageViewOutputTest, ThePrintedSquareFollowsTheMarginsAndTheSmallerSide)
{
    struct Case_t
    {
        PrintDevice_t device;
        RECT margins;
        RECT expected;
    };
    // A4 at 300 dpi: 2480 x 3508 pixels on 210 x 297 mm.
    const PrintDevice_t a4 = {2480, 3508, 210, 297, {0, 0, 2480, 3508}};
    const Case_t cases[] = {
        // Margins 0: the square fills the printable area's smaller side.
        {a4, {0, 0, 0, 0}, {0, 0, 2480, 2480}},
        // 20 mm: 2480 x 2000 / 21000 = 236 pixels across, 3508 x 2000 / 29700 = 236 down.
        {a4, {2000, 2000, 2000, 2000}, {236, 236, 236 + 2008, 236 + 2008}},
        // A landscape page: the height is the smaller side.
        {{3508, 2480, 297, 210, {0, 0, 3508, 2480}}, {0, 0, 0, 0}, {0, 0, 2480, 2480}},
        // A printable area that starts inside the sheet.
        {{1000, 1000, 100, 100, {50, 60, 950, 1000}}, {1000, 0, 0, 0}, {150, 60, 950, 860}},
        // A device without a size takes no margin.
        {{800, 600, 0, 0, {0, 0, 800, 600}}, {2000, 2000, 2000, 2000}, {0, 0, 600, 600}},
    };
    for (const Case_t& test : cases)
    {
        const RECT square = ComputePrintSquare(test.device, test.margins);
        EXPECT_EQ(square.left, test.expected.left);
        EXPECT_EQ(square.top, test.expected.top);
        EXPECT_EQ(square.right, test.expected.right);
        EXPECT_EQ(square.bottom, test.expected.bottom);
    }
}

TEST(ImageViewOutputTest, SaveAsFiltersTheirExtensionsAndWhichRenameTheDocument)
{
    const char* extensions[] = {"stp", "stp", "bmp", "jpg", "txt", "txt", "txt", "stp"};
    for (int filter = 1; filter <= 8; ++filter)
        EXPECT_STREQ(GetSaveAsDefaultExtension(filter), extensions[filter - 1]) << filter;
    EXPECT_STREQ(GetSaveAsDefaultExtension(9), "");
    EXPECT_EQ(GetSaveAsKind(3), ESaveAsKind::Bitmap);
    EXPECT_EQ(GetSaveAsKind(8), ESaveAsKind::NativeWithViewSingle);
    EXPECT_EQ(GetSaveAsKind(0), ESaveAsKind::Unknown);
    for (int filter : {1, 2, 8})
        EXPECT_TRUE(IsNativeSave(GetSaveAsKind(filter))) << filter;
    for (int filter : {3, 4, 5, 6, 7, 9})
        EXPECT_FALSE(IsNativeSave(GetSaveAsKind(filter))) << filter;
    EXPECT_STREQ(AppendExtensionOnce("/data/scan", ".bmp"), "/data/scan.bmp");
    EXPECT_STREQ(AppendExtensionOnce("/data/scan.bmp", ".bmp"), "/data/scan.bmp");
    EXPECT_STREQ(AppendExtensionOnce("/data/scan.BMP", ".bmp"), "/data/scan.BMP");
    EXPECT_STREQ(AppendExtensionOnce("/data/scan.bmp.txt", ".bmp"), "/data/scan.bmp.txt.bmp");
}

TEST(ImageViewOutputTest, ThePackedDibPadsItsRowsAndTheScaleBarSitsBesideTheImage)
{
    CSimpleDIB bitmap;
    ASSERT_TRUE(bitmap.Create(5, 3, 24));
    std::memset(bitmap.GetBits(), 7, 16 * 3);
    HGLOBAL hDib = BuildPackedDib(bitmap);
    ASSERT_NE(hDib, nullptr);
    EXPECT_EQ(GlobalSize(hDib), 40u + 16u * 3u);
    const auto* pBytes = static_cast<const BYTE*>(GlobalLock(hDib));
    BITMAPINFOHEADER header = {};
    std::memcpy(&header, pBytes, sizeof(header));
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, 5);
    EXPECT_EQ(header.biBitCount, 24);
    EXPECT_EQ(pBytes[40 + 47], 7);
    GlobalUnlock(hDib);
    GlobalFree(hDib);

    const RECT bar = ColorBarRect(200, 150);
    EXPECT_EQ(bar.left, 210);
    EXPECT_EQ(bar.right, 210 + 42);
    EXPECT_EQ(bar.bottom, 150);
    EXPECT_EQ(PixelsToHimetric(96, 96), 2540);
    EXPECT_EQ(PixelsToHimetric(10, 0), 0);
}

namespace
{
class ColorBarTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_parent.Create(nullptr, "Bar", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 400),
                                    nullptr, 0));
    }
    void TearDown() override
    {
        m_bar.DestroyWindow();
        m_parent.DestroyWindow();
        PumpPendingMessages();
        GuiTest::TearDown();
    }
    CWnd m_parent;
    CButtonLUTDraw m_bar;
};
} // namespace

// The bar of a palette copied with its labels: entry 0 at the bottom, the maximum above the bar
// and the minimum below it.
TEST_F(ColorBarTest, TheCopiedBarShowsTheMaximumAboveAndTheMinimumBelow)
{
    ASSERT_TRUE(
        m_bar.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(40, 40, 100, 340), &m_parent, 100));
    m_bar.m_bRuler = true;
    ASSERT_TRUE(m_bar.CopyToClipboard("MINLABEL", "MAXLABEL"));
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(pData, nullptr);
    const QByteArray svg = pData->data("image/svg+xml");
    ASSERT_FALSE(svg.isEmpty());
    EXPECT_TRUE(svg.contains("<title>Color table</title>"));
    const auto yOf = [&svg](const char* pszText)
    {
        const int at = svg.indexOf(pszText);
        const int start = svg.lastIndexOf("<text", at);
        const int y = svg.indexOf(" y=\"", start);
        return y > 0 && y < at ? svg.mid(y + 4, svg.indexOf('"', y + 4) - y - 4).toDouble() : -1.0;
    };
    const double maxY = yOf("MAXLABEL");
    const double minY = yOf("MINLABEL");
    ASSERT_GE(maxY, 0.0);
    ASSERT_GE(minY, 0.0);
    // The labels' box is trunc(0.075 x 300) = 22 pixels high: the bar runs from 23 to 323.
    EXPECT_LT(maxY, 23.0) << "above the bar";
    EXPECT_GT(minY, 323.0) << "below the bar";
    // The grey bar: dark at the bottom, light at the top.
    const QImage image = qvariant_cast<QImage>(pData->imageData());
    ASSERT_FALSE(image.isNull());
    const int x = image.width() - 5;
    EXPECT_LT(qGray(image.pixel(x, 320)), 10);
    EXPECT_GT(qGray(image.pixel(x, 25)), 245);
}
