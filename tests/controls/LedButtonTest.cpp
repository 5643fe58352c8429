#include <gtest/gtest.h>

#include <memory>

#include "common/GuiTest.h"
#include "controls/LedButton.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessagePump.h"

namespace
{
constexpr UINT IDD_LAMP = 0x7C73;
constexpr int IDC_LAMP = 0x7C74;
constexpr int WIDTH = 60;
constexpr int HEIGHT = 20;

// A lamp button on a dialog, drawn into a bitmap of its size whose pixels can be read.
class LedButtonTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(m_bitmap.CreateBitmap(WIDTH, HEIGHT, 1, 32, nullptr));
        m_pOldBitmap = m_dc.SelectObject(&m_bitmap);
        m_dialog.SetTemplateSize(200, 100);
        ASSERT_TRUE(m_dialog.AddItem("Button", "Active", BS_OWNERDRAW, CRect(10, 10, 10 + WIDTH, 10 + HEIGHT),
                                     IDC_LAMP));
        ASSERT_TRUE(m_dialog.Create(IDD_LAMP));
        ASSERT_TRUE(m_led.AttachToItem(IDC_LAMP, &m_dialog));
    }
    void TearDown() override
    {
        m_dc.SelectObject(m_pOldBitmap);
        m_dialog.DestroyWindow();
        PumpPendingMessages();
        GuiTest::TearDown();
    }
    // The colour at the lamp's centre once drawn.
    COLORREF LampCentre()
    {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.hDC = m_dc.GetSafeHdc();
        item.rcItem = {0, 0, WIDTH, HEIGHT};
        m_led.DrawItem(&item);
        return m_dc.GetPixel(1 + CLedButton::LAMP_SIZE / 2, HEIGHT / 2);
    }

    CDialog m_dialog{IDD_LAMP};
    CLedButton m_led;
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
};
} // namespace

TEST_F(LedButtonTest, TheLampIsDarkUntilLitAndThenInTheColourOfItsState)
{
    const COLORREF dark = LampCentre();
    EXPECT_FALSE(m_led.IsLit());
    EXPECT_EQ(dark, m_led.GetLampColour());
    m_led.SetLit(true);
    const COLORREF on = LampCentre();
    EXPECT_NE(on, dark);
    EXPECT_GT(GetGValue(on), GetRValue(on)) << "on is green";
    m_led.SetColourState(CLedButton::STATE_WAITING);
    const COLORREF waiting = LampCentre();
    EXPECT_NE(waiting, on);
    EXPECT_GT(GetRValue(waiting), GetBValue(waiting)) << "waiting is amber";
    m_led.SetColourState(CLedButton::STATE_ALARM);
    const COLORREF alarm = LampCentre();
    EXPECT_GT(GetRValue(alarm), 2 * GetGValue(alarm)) << "an alarm is red";
    m_led.SetColourState(CLedButton::STATE_WAITING);
    // A state of no colour keeps the last one; dark again whatever the state.
    m_led.SetColourState(7);
    EXPECT_EQ(m_led.GetColourState(), CLedButton::STATE_WAITING);
    m_led.SetLit(false);
    EXPECT_EQ(LampCentre(), dark);
}
