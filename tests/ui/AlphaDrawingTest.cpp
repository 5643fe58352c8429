#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <cstdlib>

#include "common/GuiTest.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/DC.h"
#include "platform/ui/GdiObjectData.h"
#include "platform/ui/WindowImage.h"
#include "platform/ui/Wnd.h"

namespace
{
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF RED = RGB(255, 0, 0);

QRgb PixelOf(const CBitmap& bitmap, int x, int y)
{
    HGDIOBJ__* pData = LookUpGdiHandle(bitmap.m_hObject, GdiKind_t::Bitmap);
    return pData ? pData->pBitmap->ImageForReading().pixel(x, y) : 0;
}

bool Near(int a, int b)
{
    return std::abs(a - b) <= 2;
}

// A layered popup window and memory DCs that draw like its own.
class AlphaDrawingTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_wnd.CreateEx(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, nullptr, "", WS_POPUP,
                                   CRect(10, 10, 50, 30), nullptr, 0));
        m_pWindowDC = m_wnd.GetDC();
        ASSERT_NE(nullptr, m_pWindowDC);
    }
    void TearDown() override
    {
        m_wnd.ReleaseDC(m_pWindowDC);
        m_wnd.DestroyWindow();
        GuiTest::TearDown();
    }

    CWnd m_wnd;
    CDC* m_pWindowDC = nullptr;
};
} // namespace

TEST_F(AlphaDrawingTest, ALayeredPopupHasNoFrameStaysOnTopAndShowsItsAlpha)
{
    const QWidget* pWidget = m_wnd.GetWidget();
    EXPECT_TRUE(pWidget->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(pWidget->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(pWidget->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(Qt::Tool, pWidget->windowType());

    // A popup with a caption keeps its frame; a plain one has no alpha.
    CWnd captioned;
    ASSERT_TRUE(
        captioned.CreateEx(0, nullptr, "Box", WS_POPUP | WS_CAPTION, CRect(0, 0, 20, 20), nullptr, 0));
    EXPECT_FALSE(captioned.GetWidget()->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(captioned.GetWidget()->testAttribute(Qt::WA_TranslucentBackground));
    CClientDC dcPlain(&captioned);
    CBitmap opaque;
    ASSERT_TRUE(opaque.CreateCompatibleBitmap(&dcPlain, 4, 4));
    EXPECT_EQ(qRgb(255, 255, 255), PixelOf(opaque, 0, 0));
}

TEST_F(AlphaDrawingTest, BitmapsLikeTheLayeredWindowsStartTransparentAndDrawOpaque)
{
    CBitmap layer;
    ASSERT_TRUE(layer.CreateCompatibleBitmap(m_pWindowDC, 8, 8));
    EXPECT_EQ(0, qAlpha(PixelOf(layer, 3, 3)));
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(m_pWindowDC));
    CBitmap* pOld = dc.SelectObject(&layer);
    dc.FillSolidRect(0, 0, 4, 8, RED);
    // A bitmap like this one's DC has alpha as well.
    CBitmap second;
    ASSERT_TRUE(second.CreateCompatibleBitmap(&dc, 2, 2));
    dc.SelectObject(pOld);
    EXPECT_EQ(qRgba(255, 0, 0, 255), PixelOf(layer, 1, 1));
    EXPECT_EQ(0, qAlpha(PixelOf(layer, 6, 1)));
    EXPECT_EQ(0, qAlpha(PixelOf(second, 0, 0)));
}

TEST_F(AlphaDrawingTest, AlphaBlendWeighsTheSourceByItsAlphaAndTheConstant)
{
    CBitmap target;
    CBitmap source;
    CDC dcTarget;
    CDC dcSource;
    ASSERT_TRUE(target.CreateCompatibleBitmap(nullptr, 4, 1));
    ASSERT_TRUE(source.CreateCompatibleBitmap(m_pWindowDC, 4, 1));
    ASSERT_TRUE(dcTarget.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(dcSource.CreateCompatibleDC(m_pWindowDC));
    dcTarget.SelectObject(&target);
    dcSource.SelectObject(&source);
    // Red in the first two pixels, nothing (transparent) in the others.
    dcSource.FillSolidRect(0, 0, 2, 1, RED);

    const struct
    {
        BYTE constant;
        BYTE format;
        COLORREF crOpaque;
        COLORREF crTransparent;
    } aCases[] = {
        {255, AC_SRC_ALPHA, RED, WHITE},
        {128, AC_SRC_ALPHA, RGB(255, 127, 127), WHITE},
        // Without the source's alpha every source pixel counts, the transparent ones as black.
        {255, 0, RED, RGB(0, 0, 0)},
        {0, AC_SRC_ALPHA, WHITE, WHITE},
    };
    for (const auto& test : aCases)
    {
        dcTarget.FillSolidRect(0, 0, 4, 1, WHITE);
        ASSERT_TRUE(dcTarget.AlphaBlend(0, 0, 4, 1, &dcSource, 0, 0, 4, 1,
                                        {AC_SRC_OVER, 0, test.constant, test.format}));
        const COLORREF crOpaque = dcTarget.GetPixel(0, 0);
        const COLORREF crTransparent = dcTarget.GetPixel(3, 0);
        EXPECT_TRUE(Near(GetRValue(crOpaque), GetRValue(test.crOpaque)) &&
                    Near(GetGValue(crOpaque), GetGValue(test.crOpaque)))
            << int(test.constant) << " " << std::hex << crOpaque;
        EXPECT_EQ(test.crTransparent, crTransparent) << int(test.constant);
    }
    EXPECT_FALSE(dcTarget.AlphaBlend(0, 0, -4, 1, &dcSource, 0, 0, 4, 1, {AC_SRC_OVER, 0, 255, 0}));
    EXPECT_FALSE(dcTarget.AlphaBlend(0, 0, 4, 1, nullptr, 0, 0, 4, 1, {AC_SRC_OVER, 0, 255, 0}));

    // Onto a layered window the blend keeps what stays see-through.
    dcSource.FillSolidRect(0, 0, 4, 1, RED);
    ASSERT_TRUE(
        m_pWindowDC->AlphaBlend(0, 0, 4, 1, &dcSource, 0, 0, 4, 1, {AC_SRC_OVER, 0, 64, AC_SRC_ALPHA}));
    const QImage& image = GetWindowImage(m_wnd.GetWidget())->ImageForReading();
    EXPECT_TRUE(Near(64, qAlpha(image.pixel(1, 0))));
    EXPECT_EQ(0, qAlpha(image.pixel(10, 10)));
}
