#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "common/GuiTest.h"
#include "controls/ButtonMaxMinLevel.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessagePump.h"

namespace
{
constexpr UINT IDD_LEVELS = 0x7C61;
constexpr int IDC_LEVEL = 0x7C62;
constexpr COLORREF GREEN = RGB(0, 255, 0);
constexpr COLORREF RED = RGB(255, 0, 0);
constexpr COLORREF BLUE = RGB(0, 0, 255);
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF BACKGROUND = CButtonMaxMinLevel::DEFAULT_BACKGROUND;

// A shown dialog whose one owner-drawn item of the size is the level bar.
class ButtonMaxMinLevelTest : public GuiTest
{
protected:
    void TearDown() override
    {
        if (m_pDialog)
            m_pDialog->DestroyWindow();
        PumpPendingMessages();
        GuiTest::TearDown();
    }
    void Make(int cx, int cy, bool bVertical, bool bScaleStrip = true)
    {
        m_pDialog = std::make_unique<CDialog>(IDD_LEVELS);
        m_pDialog->SetTemplateSize(300, 200);
        ASSERT_TRUE(
            m_pDialog->AddItem("Button", "", BS_OWNERDRAW, CRect(10, 10, 10 + cx, 10 + cy), IDC_LEVEL));
        ASSERT_TRUE(m_pDialog->Create(IDD_LEVELS));
        m_bar.m_bVertical = bVertical;
        m_bar.m_bScaleStrip = bScaleStrip;
        ASSERT_TRUE(m_bar.SubclassDlgItem(IDC_LEVEL, m_pDialog.get()));
        m_pDialog->ShowWindow(SW_SHOW);
        PumpPendingMessages();
    }
    COLORREF Shown(int x, int y)
    {
        CClientDC dc(&m_bar);
        return dc.GetPixel(x, y);
    }

    std::unique_ptr<CDialog> m_pDialog;
    CButtonMaxMinLevel m_bar;
};
} // namespace

TEST(ButtonMaxMinLevelPixelTest, LevelsMapOntoTheSidesPixels)
{
    const struct
    {
        float fLevel;
        int nLength;
        int iExpected;
    } cases[] = {
        {-1.0f, 100, 0}, {1.0f, 100, 99}, {0.0f, 100, 50}, {0.5f, 100, 75},
        {-2.0f, 100, 0}, {0.0f, 0, 0},    {1.0f, 1, 0},    {0.0f, 7, 3},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(CButtonMaxMinLevel::LevelToPixel(entry.fLevel, entry.nLength), entry.iExpected)
            << entry.fLevel << " of " << entry.nLength;
    EXPECT_EQ(CButtonMaxMinLevel::InactiveBackground(BACKGROUND), RGB(231, 231, 200));
    // The lightening keeps the low 8 bits.
    EXPECT_EQ(CButtonMaxMinLevel::InactiveBackground(RGB(240, 10, 7)), RGB(278 & 0xFF, 11, 7));
}

TEST_F(ButtonMaxMinLevelTest, EqualLevelsOnAVerticalBarDrawOneLine)
{
    Make(30, 100, true);
    m_bar.SetLevels(0.0f, 0.0f);
    // The bar area is the right two thirds.
    EXPECT_EQ(Shown(10, 50), GREEN);
    EXPECT_EQ(Shown(29, 50), GREEN);
    EXPECT_EQ(Shown(20, 49), BACKGROUND);
    EXPECT_EQ(Shown(20, 51), BACKGROUND);
    // The strip: black, the zero level across it, the ticks half as long.
    EXPECT_EQ(Shown(0, 50), WHITE);
    EXPECT_EQ(Shown(9, 50), WHITE);
    EXPECT_EQ(Shown(9, 40), BLACK);
    const int iTick = 50 + 50 / 3;
    EXPECT_EQ(Shown(0, iTick), WHITE);
    EXPECT_EQ(Shown(4, iTick), WHITE);
    EXPECT_EQ(Shown(5, iTick), BLACK);
    EXPECT_EQ(Shown(0, 99), WHITE);
    EXPECT_EQ(Shown(0, 0), WHITE);
}

TEST_F(ButtonMaxMinLevelTest, LevelsBeyondTheRangeAreClampedAndFillTheWholeWidth)
{
    Make(120, 30, false);
    m_bar.SetLevels(1.5f, -3.0f);
    EXPECT_EQ(m_bar.GetUpperLevel(), 1.0f);
    EXPECT_EQ(m_bar.GetLowerLevel(), -1.0f);
    EXPECT_EQ(Shown(0, 29), GREEN);
    EXPECT_EQ(Shown(119, 10), GREEN);
    // The strip is the upper third.
    EXPECT_EQ(Shown(30, 9), BLACK);
    EXPECT_EQ(Shown(60, 0), WHITE);
}

TEST_F(ButtonMaxMinLevelTest, AnInactiveBarIsLighterGreyAndShowsNoRange)
{
    Make(120, 30, false);
    m_bar.m_bInactive = true;
    m_bar.SetLevels(0.5f, -0.5f);
    EXPECT_EQ(Shown(60, 20), RGB(231, 231, 200));
    EXPECT_EQ(Shown(10, 5), CButtonMaxMinLevel::INACTIVE_STRIP_COLOR);
}

TEST_F(ButtonMaxMinLevelTest, HeldRangesShowOnlyInColoursOfTheirOwn)
{
    Make(120, 30, false);
    m_bar.m_bShowHeldRanges = true;
    m_bar.SetLevels(0.0f, -0.5f);
    m_bar.SetHeldLevels(1.0f, -1.0f);
    EXPECT_EQ(Shown(110, 20), BACKGROUND);
    m_bar.SetBackgroundColors(BACKGROUND, BLUE, BACKGROUND);
    m_bar.SetLevels(0.0f, -0.5f);
    EXPECT_EQ(Shown(110, 20), BLUE);
    EXPECT_EQ(Shown(40, 20), GREEN);
    // One colour for all hides them again.
    m_bar.SetBackgroundColor(BACKGROUND);
    m_bar.SetLevels(0.0f, -0.5f);
    EXPECT_EQ(Shown(110, 20), BACKGROUND);
}

TEST_F(ButtonMaxMinLevelTest, WithoutTheStripTheRangesTakeTheWholeBarAndTheSecondOneShowsOnRequest)
{
    Make(30, 100, true, false);
    m_bar.SetLevels(0.0f, 0.0f);
    EXPECT_EQ(Shown(0, 50), GREEN);
    m_bar.SetSecondLevels(1.0f, 0.5f);
    EXPECT_EQ(Shown(0, 10), BACKGROUND);
    m_bar.m_bShowSecondRange = true;
    m_bar.SetSecondLevels(1.0f, 0.5f);
    EXPECT_EQ(Shown(0, 10), RED);
    EXPECT_EQ(Shown(0, 50), GREEN);
}

// A live bar is set on every scan line: a level that stays within its pixel draws nothing, while
// a new pixel, flag or colour draws again. The bar is painted over to see whether it was drawn.
TEST_F(ButtonMaxMinLevelTest, OnlyAChangedPictureIsDrawnAgain)
{
    Make(120, 30, false);
    m_bar.SetLevels(0.5f, -0.5f);
    ASSERT_EQ(Shown(60, 20), GREEN);
    const auto PaintOver = [this]
    {
        CClientDC dc(&m_bar);
        dc.FillSolidRect(CRect(0, 0, 120, 30), BLUE);
    };
    const struct
    {
        const char* pszChange;
        std::function<void()> change;
        bool bDrawn;
    } cases[] = {
        {"the same levels", [this] { m_bar.SetLevels(0.5f, -0.5f); }, false},
        {"levels within their pixels", [this] { m_bar.SetLevels(0.5001f, -0.4999f); }, false},
        {"the lower level a pixel on", [this] { m_bar.SetLevels(0.5001f, -0.45f); }, true},
        {"inactive",
         [this]
         {
             m_bar.m_bInactive = true;
             m_bar.SetLevels(0.5001f, -0.45f);
         },
         true},
        {"another bar colour",
         [this, &PaintOver]
         {
             m_bar.m_bInactive = false;
             m_bar.SetLevels(0.5001f, -0.45f);
             PaintOver();
             m_bar.SetBarColor(RED);
             m_bar.SetLevels(0.5001f, -0.45f);
         },
         true},
    };
    for (const auto& test : cases)
    {
        PaintOver();
        test.change();
        EXPECT_EQ(Shown(110, 2) != BLUE, test.bDrawn) << test.pszChange;
    }
    // A repaint draws whatever was last set.
    PaintOver();
    m_bar.Invalidate();
    m_bar.UpdateWindow();
    EXPECT_EQ(Shown(60, 20), RED);
}

TEST(ButtonMaxMinLevelWindowlessTest, SettersWithoutAWindowDrawNothing)
{
    CButtonMaxMinLevel bar;
    bar.SetLevels(0.2f, -0.2f);
    bar.DrawItem(nullptr);
    EXPECT_FLOAT_EQ(bar.GetUpperLevel(), 0.2f);
}
