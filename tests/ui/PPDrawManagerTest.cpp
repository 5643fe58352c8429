#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>

#include "common/GuiTest.h"
#include "platform/kits/PPDrawManager.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Brush.h"
#include "platform/ui/DC.h"
#include "platform/ui/GdiObjectData.h"
#include "platform/ui/Wnd.h"

namespace
{
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BEGIN = RGB(255, 255, 224);
constexpr COLORREF MIDDLE = RGB(0, 128, 255);
constexpr COLORREF END = RGB(255, 215, 0);

int Distance(COLORREF a, COLORREF b)
{
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
           std::abs(GetBValue(a) - GetBValue(b));
}

QRgb PixelOf(const CBitmap& bitmap, int x, int y)
{
    return LookUpGdiHandle(bitmap.m_hObject, GdiKind_t::Bitmap)->pBitmap->ImageForReading().pixel(x, y);
}

// A memory DC on a bitmap; with alpha when made like a layered window's.
class CCanvas
{
public:
    CCanvas(int width, int height, CDC* pLike = nullptr)
    {
        m_dc.CreateCompatibleDC(pLike);
        m_bitmap.CreateCompatibleBitmap(pLike, width, height);
        m_pOld = m_dc.SelectObject(&m_bitmap);
    }
    ~CCanvas() { m_dc.SelectObject(m_pOld); }

    CBitmap m_bitmap;
    CDC m_dc;
    CBitmap* m_pOld = nullptr;
};

using PPDrawManagerTest = GuiTest;
} // namespace

TEST_F(PPDrawManagerTest, EffectsRunFromTheBeginThroughTheMiddleToTheEnd)
{
    const CPPDrawManager manager;
    CCanvas canvas(90, 90);
    CDC& dc = canvas.m_dc;
    const RECT rect = {0, 0, 90, 90};
    const struct
    {
        int nEffect;
        POINT ptBegin;
        POINT ptMiddle;
        POINT ptEnd;
        COLORREF crMiddle;
    } aCases[] = {
        {EFFECT_HGRADIENT, {0, 45}, {45, 45}, {89, 45}, RGB(255, 235, 112)},
        {EFFECT_VGRADIENT, {45, 0}, {45, 45}, {45, 89}, RGB(255, 235, 112)},
        {EFFECT_HCGRADIENT, {0, 45}, {45, 45}, {89, 45}, MIDDLE},
        {EFFECT_VCGRADIENT, {45, 0}, {45, 45}, {45, 89}, MIDDLE},
        {EFFECT_DIAGGRADIENT, {0, 0}, {89, 0}, {89, 89}, MIDDLE},
        {EFFECT_METAL, {45, 0}, {45, 30}, {45, 89}, MIDDLE},
        // A bump has the begin colour at both edges and the end along the middle.
        {EFFECT_HBUMP, {0, 45}, {89, 45}, {45, 45}, BEGIN},
        {EFFECT_VBUMP, {45, 0}, {45, 89}, {45, 45}, BEGIN},
    };
    for (const auto& test : aCases)
    {
        manager.FillEffect(&dc, test.nEffect, &rect, BEGIN, MIDDLE, END);
        EXPECT_LE(Distance(BEGIN, dc.GetPixel(test.ptBegin)), 16) << test.nEffect;
        EXPECT_LE(Distance(test.crMiddle, dc.GetPixel(test.ptMiddle)), 16) << test.nEffect;
        EXPECT_LE(Distance(END, dc.GetPixel(test.ptEnd)), 16) << test.nEffect;
    }
    // The solid fill and an effect the kit does not know take the begin colour.
    for (const int nEffect : {EFFECT_SOLID, 99, -1})
    {
        manager.FillEffect(&dc, nEffect, &rect, BEGIN, MIDDLE, END);
        EXPECT_EQ(BEGIN, dc.GetPixel(89, 89)) << nEffect;
    }
}

TEST_F(PPDrawManagerTest, TheGrainIsFixedSmallAndGreyWithoutColouring)
{
    const CPPDrawManager manager;
    CCanvas first(40, 40);
    CCanvas second(40, 40);
    const RECT rect = {0, 0, 40, 40};
    const COLORREF crGrey = RGB(128, 128, 128);
    manager.FillEffect(&first.m_dc, EFFECT_SOLID, &rect, crGrey, crGrey, crGrey, 40, 0);
    manager.FillEffect(&second.m_dc, EFFECT_SOLID, &rect, crGrey, crGrey, crGrey, 40, 0);
    bool bVaries = false;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
        {
            const COLORREF crPixel = first.m_dc.GetPixel(x, y);
            ASSERT_EQ(crPixel, second.m_dc.GetPixel(x, y));
            EXPECT_LE(std::abs(GetRValue(crPixel) - 128), 5);
            EXPECT_EQ(GetRValue(crPixel), GetGValue(crPixel));
            EXPECT_EQ(GetRValue(crPixel), GetBValue(crPixel));
            bVaries = bVaries || crPixel != crGrey;
        }
    EXPECT_TRUE(bVaries);
    manager.FillEffect(&first.m_dc, EFFECT_SOLID, &rect, crGrey, crGrey, crGrey, 40, 10);
    bool bTinted = false;
    for (int x = 0; x < 40; ++x)
        bTinted = bTinted || GetRValue(first.m_dc.GetPixel(x, 0)) != GetBValue(first.m_dc.GetPixel(x, 0));
    EXPECT_TRUE(bTinted);
}

TEST_F(PPDrawManagerTest, AShadowIsBlackWithTheMasksDarknessAsAlphaAndSpreadsWhenSoft)
{
    CWnd layered;
    ASSERT_TRUE(layered.CreateEx(WS_EX_LAYERED, nullptr, "", WS_POPUP, CRect(0, 0, 60, 60), nullptr, 0));
    CDC* pWindowDC = layered.GetDC();
    CCanvas mask(20, 20);
    CBrush grey(RGB(128, 128, 128));
    const RECT rectDark = {5, 5, 15, 15};
    mask.m_dc.FillRect(&rectDark, &grey);
    const CPPDrawManager manager;

    CCanvas hard(60, 60, pWindowDC);
    manager.DrawShadow(&hard.m_dc, 10, 10, 20, 20, &mask.m_bitmap, FALSE, 7, 7);
    EXPECT_EQ(qRgba(0, 0, 0, 127), qUnpremultiply(PixelOf(hard.m_bitmap, 20, 20)));
    EXPECT_EQ(0, qAlpha(PixelOf(hard.m_bitmap, 14, 14)));
    EXPECT_EQ(0, qAlpha(PixelOf(hard.m_bitmap, 25, 25)));

    CCanvas soft(60, 60, pWindowDC);
    manager.DrawShadow(&soft.m_dc, 10, 10, 20, 20, &mask.m_bitmap, TRUE, 7, 7);
    const int nCentre = qAlpha(PixelOf(soft.m_bitmap, 20, 20));
    const int nEdge = qAlpha(PixelOf(soft.m_bitmap, 15, 20));
    const int nSpilt = qAlpha(PixelOf(soft.m_bitmap, 10, 20));
    EXPECT_GT(nCentre, nEdge);
    EXPECT_GT(nEdge, nSpilt);
    EXPECT_GT(nSpilt, 0);
    EXPECT_EQ(0, qAlpha(PixelOf(soft.m_bitmap, 2, 20)));

    // A white mask casts nothing; an opaque target darkens under a shadow.
    CCanvas white(20, 20);
    CCanvas none(60, 60, pWindowDC);
    manager.DrawShadow(&none.m_dc, 0, 0, 20, 20, &white.m_bitmap, TRUE, 3, 3);
    EXPECT_EQ(0, qAlpha(PixelOf(none.m_bitmap, 10, 10)));
    CCanvas paper(60, 60);
    manager.DrawShadow(&paper.m_dc, 10, 10, 20, 20, &mask.m_bitmap, FALSE, 0, 0);
    EXPECT_EQ(RGB(128, 128, 128), paper.m_dc.GetPixel(20, 20));
    manager.DrawShadow(&paper.m_dc, 10, 10, 20, 20, nullptr, TRUE, 1, 1);
    layered.ReleaseDC(pWindowDC);
    layered.DestroyWindow();
}

TEST_F(PPDrawManagerTest, EffectsRunFromTheBeginThroughTheMiddleToTheEndColour)
{
    constexpr COLORREF RED = RGB(255, 0, 0);
    constexpr COLORREF GREEN = RGB(0, 255, 0);
    constexpr COLORREF BLUE = RGB(0, 0, 255);
    CCanvas canvas(100, 100);
    CDC& dc = canvas.m_dc;
    const CPPDrawManager manager;
    const CRect rect(0, 0, 100, 100);
    const auto near = [&](int x, int y, COLORREF colour)
    {
        const COLORREF pixel = dc.GetPixel(x, y);
        return std::abs(GetRValue(pixel) - GetRValue(colour)) < 16 &&
               std::abs(GetGValue(pixel) - GetGValue(colour)) < 16 &&
               std::abs(GetBValue(pixel) - GetBValue(colour)) < 16;
    };

    manager.FillEffect(&dc, EFFECT_HGRADIENT, &rect, RED, GREEN, BLUE);
    EXPECT_TRUE(near(0, 50, RED));
    EXPECT_TRUE(near(99, 50, BLUE));
    EXPECT_FALSE(near(50, 50, GREEN)) << "two colours only";

    manager.FillEffect(&dc, EFFECT_VGRADIENT, &rect, RED, GREEN, BLUE);
    EXPECT_TRUE(near(50, 0, RED));
    EXPECT_TRUE(near(50, 99, BLUE));
    EXPECT_FALSE(near(50, 50, GREEN)) << "two colours only";

    manager.FillEffect(&dc, EFFECT_VCGRADIENT, &rect, RED, GREEN, BLUE);
    EXPECT_TRUE(near(50, 0, RED));
    EXPECT_TRUE(near(50, 50, GREEN));
    EXPECT_TRUE(near(50, 99, BLUE));

    manager.FillEffect(&dc, EFFECT_DIAGGRADIENT, &rect, RED, GREEN, BLUE);
    EXPECT_TRUE(near(0, 0, RED));
    EXPECT_TRUE(near(99, 99, BLUE));

    // A grain leaves the gradient's colours where they are.
    manager.FillEffect(&dc, EFFECT_HCGRADIENT, &rect, RED, GREEN, BLUE, 10);
    EXPECT_TRUE(near(0, 50, RED));
    EXPECT_TRUE(near(50, 50, GREEN));
    EXPECT_TRUE(near(99, 50, BLUE));

    for (const int nEffect : {EFFECT_SOLID, 4711, -2})
    {
        manager.FillEffect(&dc, nEffect, &rect, GREEN, RED, BLUE);
        EXPECT_EQ(dc.GetPixel(0, 0), GREEN) << nEffect;
        EXPECT_EQ(dc.GetPixel(99, 99), GREEN) << nEffect;
    }
    // Nothing to fill is nothing to do.
    const CRect empty(10, 10, 10, 50);
    manager.FillEffect(&dc, EFFECT_HGRADIENT, &empty, WHITE, WHITE, WHITE);
    manager.FillEffect(nullptr, EFFECT_HGRADIENT, &rect, WHITE, WHITE, WHITE);
    manager.FillEffect(&dc, EFFECT_HGRADIENT, nullptr, WHITE, WHITE, WHITE);
    EXPECT_EQ(dc.GetPixel(10, 20), GREEN);
}
