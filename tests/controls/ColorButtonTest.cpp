#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "common/GuiTest.h"
#include "controls/ColorButton.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessagePump.h"

namespace
{
constexpr UINT IDD_COLOURS = 0x7C71;
constexpr int IDC_COLOURED = 0x7C72;
constexpr int WIDTH = 60;
constexpr int HEIGHT = 30;
constexpr COLORREF FACE = RGB(192, 192, 192);
constexpr COLORREF CAPTION = RGB(255, 0, 0);
constexpr COLORREF DISABLED_CAPTION = RGB(0x7E, 0x7E, 0x7E);
constexpr COLORREF ORANGE = RGB(0xFF, 0x99, 0x00);

COLORREF Grey(int iLevel)
{
    return RGB(iLevel, iLevel, iLevel);
}

// A colour button on a dialog, drawn into a bitmap of its size where each pixel can be read.
class ColorButtonTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(m_bitmap.CreateBitmap(WIDTH, HEIGHT, 1, 32, nullptr));
        m_pOldBitmap = m_dc.SelectObject(&m_bitmap);
    }
    void TearDown() override
    {
        m_dc.SelectObject(m_pOldBitmap);
        Release();
        GuiTest::TearDown();
    }
    void Release()
    {
        m_pButton.reset();
        if (m_pDialog)
            m_pDialog->DestroyWindow();
        m_pDialog.reset();
        PumpPendingMessages();
    }
    // A new dialog with the owner-drawn item, taken over with the bevel.
    void Attach(int iBevel, const char* pszCaption = "")
    {
        Release();
        m_pDialog = std::make_unique<CDialog>(IDD_COLOURS);
        m_pDialog->SetTemplateSize(200, 100);
        ASSERT_TRUE(m_pDialog->AddItem("Button", pszCaption, BS_OWNERDRAW,
                                       CRect(10, 10, 10 + WIDTH, 10 + HEIGHT), IDC_COLOURED));
        ASSERT_TRUE(m_pDialog->Create(IDD_COLOURS));
        m_pButton = std::make_unique<CColorButton>();
        ASSERT_TRUE(
            m_pButton->AttachToItem(IDC_COLOURED, m_pDialog.get(), FACE, CAPTION, DISABLED_CAPTION, iBevel));
    }
    void Draw(UINT nState)
    {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.itemState = nState;
        item.hDC = m_dc.GetSafeHdc();
        item.rcItem = {0, 0, WIDTH, HEIGHT};
        m_pButton->DrawItem(&item);
    }
    // The box around the pixels that are mostly the caption's red; empty when there are none.
    CRect CaptionInk()
    {
        CRect ink(WIDTH, HEIGHT, 0, 0);
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
            {
                const COLORREF color = m_dc.GetPixel(x, y);
                if (GetRValue(color) > 200 && GetGValue(color) < 90 && GetBValue(color) < 90)
                    ink = CRect(std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y),
                                std::max<LONG>(ink.right, x + 1), std::max<LONG>(ink.bottom, y + 1));
            }
        return ink;
    }
    int Count(COLORREF color)
    {
        int n = 0;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
                n += m_dc.GetPixel(x, y) == color ? 1 : 0;
        return n;
    }

    std::unique_ptr<CDialog> m_pDialog;
    std::unique_ptr<CColorButton> m_pButton;
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
};
} // namespace

TEST_F(ColorButtonTest, TheBevelsRingsGoFromLightOverDarkToSunken)
{
    const struct
    {
        int iBevel;
        // Ring by ring from the outside: the top and left colour, the bottom and right colour.
        std::vector<std::pair<COLORREF, COLORREF>> arrRings;
    } cases[] = {
        {0, {}},
        {1, {{Grey(255), Grey(0x7E)}}},
        {2, {{Grey(255), Grey(127)}, {Grey(223), Grey(85)}}},
        {-1, {{Grey(0x7E), Grey(255)}}},
        {-3, {{Grey(127), Grey(255)}, {Grey(85), Grey(223)}, {Grey(63), Grey(1)}}},
    };
    for (const auto& entry : cases)
    {
        Attach(entry.iBevel);
        Draw(0);
        const int nRings = static_cast<int>(entry.arrRings.size());
        for (int i = 0; i < nRings; ++i)
        {
            const auto& [clrTopLeft, clrBottomRight] = entry.arrRings[static_cast<std::size_t>(i)];
            EXPECT_EQ(m_dc.GetPixel(i, i + 5), clrTopLeft) << entry.iBevel << " ring " << i;
            EXPECT_EQ(m_dc.GetPixel(i + 5, i), clrTopLeft) << entry.iBevel << " ring " << i;
            EXPECT_EQ(m_dc.GetPixel(WIDTH - 1 - i, HEIGHT - 6 - i), clrBottomRight)
                << entry.iBevel << " ring " << i;
            EXPECT_EQ(m_dc.GetPixel(WIDTH - 6 - i, HEIGHT - 1 - i), clrBottomRight)
                << entry.iBevel << " ring " << i;
        }
        EXPECT_EQ(m_dc.GetPixel(nRings, nRings + 5), FACE) << entry.iBevel;
        EXPECT_EQ(m_pButton->GetBevel(), entry.iBevel);
    }
}

TEST_F(ColorButtonTest, APressedFocusedButtonShowsOneSunkenRingAndItsCaptionOnePixelOn)
{
    Attach(2, "W");
    Draw(ODS_FOCUS);
    const CRect rcUp = CaptionInk();
    ASSERT_FALSE(rcUp.IsRectEmpty());
    EXPECT_EQ(m_dc.GetPixel(1, 10), Grey(223));

    Draw(ODS_FOCUS | ODS_SELECTED);
    CRect rcDown = CaptionInk();
    rcDown.OffsetRect(-1, -1);
    EXPECT_EQ(rcDown, rcUp);
    EXPECT_EQ(m_dc.GetPixel(0, 10), Grey(0x7E));
    EXPECT_EQ(m_dc.GetPixel(WIDTH - 1, 10), Grey(255));
    EXPECT_EQ(m_dc.GetPixel(1, 10), FACE);
}

TEST_F(ColorButtonTest, ADisabledButtonDrawsItsFigureInGreyAndKeepsItsCaptionColour)
{
    Attach(2, "W");
    m_pButton->SetColor(1);
    Draw(0);
    EXPECT_GT(Count(ORANGE), 0);
    EXPECT_GT(Count(CAPTION), Count(Grey(0x8C)));
    EXPECT_EQ(Count(CColorButton::DISABLED_FIGURE_COLOR), 0);

    m_pButton->EnableWindow(FALSE);
    Draw(ODS_DISABLED);
    EXPECT_GT(Count(CColorButton::DISABLED_FIGURE_COLOR), 0);
    EXPECT_GT(Count(ORANGE), 0);
    EXPECT_EQ(m_pButton->GetCaptionColor(), CAPTION);
    // The disabled caption is drawn over the normal one.
    EXPECT_TRUE(CaptionInk().IsRectEmpty());

    m_pButton->SetColor(0);
    Draw(ODS_DISABLED);
    EXPECT_EQ(Count(ORANGE), 0);
}

TEST_F(ColorButtonTest, ColoursChangeOnRequestAndAMissingItemKeepsThem)
{
    Attach(1);
    m_pButton->SetFrameColor(RGB(0, 0, 200), true);
    m_pButton->SetCaptionColor(RGB(0, 200, 0), false);
    Draw(0);
    EXPECT_EQ(m_dc.GetPixel(WIDTH / 2, 3), RGB(0, 0, 200));

    CColorButton other;
    EXPECT_FALSE(
        other.AttachToItem(IDC_COLOURED + 9, m_pDialog.get(), RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), 5));
    EXPECT_EQ(other.GetFaceColor(), RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(other.GetCaptionColor(), RGB(0, 0, 0));
    EXPECT_EQ(other.GetBevel(), 2);
}
