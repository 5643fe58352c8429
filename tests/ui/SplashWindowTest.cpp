#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <atomic>
#include <memory>

#include "app/ZoltApp.h"
#include "common/GuiTest.h"
#include "common/LogLines.h"
#include "common/TemporaryFolder.h"
#include "foundation/Logger.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/SplashWindow.h"
#include "platform/win/Array.h"
#include "platform/win/Time.h"
#include "ui/BmpFiles.h"

namespace
{
class SplashWindowTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_pApp = std::make_unique<CZoltApp>();
        ASSERT_TRUE(m_folder.IsValid());
    }
    void TearDown() override
    {
        m_pApp.reset();
        GuiTest::TearDown();
    }

    // A picture whose left half is red and right half blue, 8 by 4 pixels.
    CString WriteHalves(const char* name) const
    {
        BmpLayout layout;
        layout.lWidth = 8;
        layout.lHeight = 4;
        const std::string bytes = MakeBmp(layout, [](int x, int) { return x < 4 ? 0xFF0000u : 0x0000FFu; });
        return CString(m_folder.WriteFile(name, bytes).c_str());
    }

    std::unique_ptr<CZoltApp> m_pApp;
    CTemporaryFolder m_folder;
};

bool IsPure(QRgb pixel, int red, int green, int blue)
{
    return std::abs(qRed(pixel) - red) < 40 && std::abs(qGreen(pixel) - green) < 40 &&
           std::abs(qBlue(pixel) - blue) < 40;
}
} // namespace

TEST_F(SplashWindowTest, ThePictureShowsStretchedAndCentredWithoutAFrame)
{
    CSplashWindow splash;
    EXPECT_FALSE(splash.Show(0));
    ASSERT_TRUE(splash.LoadBitmapFile(WriteHalves("halves.bmp")));
    EXPECT_EQ(splash.GetWindowSize().cx, 8);
    splash.SetWindowSize(80, 40);
    ASSERT_TRUE(splash.Show(0));
    ASSERT_TRUE(splash.IsVisible());

    QWidget* pWidget = splash.GetWidget();
    ASSERT_NE(pWidget, nullptr);
    EXPECT_TRUE(pWidget->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(pWidget->windowFlags() & Qt::WindowStaysOnTopHint);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(pWidget->geometry(),
              QRect(screen.x() + (screen.width() - 80) / 2, screen.y() + (screen.height() - 40) / 2, 80, 40));

    const QImage shown = pWidget->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(80, 40));
    EXPECT_TRUE(IsPure(shown.pixel(10, 20), 255, 0, 0));
    EXPECT_TRUE(IsPure(shown.pixel(70, 20), 0, 0, 255));

    splash.CloseNow();
    EXPECT_FALSE(splash.IsVisible());
    EXPECT_EQ(splash.GetWidget(), nullptr);
}

TEST_F(SplashWindowTest, TextsAreDrawnInTheirBoxes)
{
    CSplashWindow splash;
    BmpLayout layout;
    layout.lWidth = 200;
    layout.lHeight = 60;
    DecodedBmp_t black;
    const std::string bytes = MakeBmp(layout, [](int, int) { return 0u; });
    ASSERT_EQ(DecodeBmp(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), &black), BMP_DECODED);
    ASSERT_TRUE(splash.SetPicture(black));
    SplashText_t text;
    text.rect = RECT{100, 10, 190, 40};
    text.strText = "5.0";
    text.iPixelHeight = 20;
    text.iWeight = 600;
    text.crColour = RGB(0, 255, 0);
    text.iAlignment = SPLASH_TEXT_RIGHT;
    splash.AddText(text);
    ASSERT_TRUE(splash.Show(0));

    const QImage shown = splash.GetWidget()->grab().toImage();
    int iInside = 0;
    int iOutside = 0;
    int iLeftmost = 200;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (IsPure(shown.pixel(x, y), 0, 255, 0))
            {
                const bool bInside = x >= 100 && x < 190 && y >= 10 && y < 40;
                (bInside ? iInside : iOutside)++;
                iLeftmost = std::min(iLeftmost, x);
            }
    EXPECT_GT(iInside, 0);
    EXPECT_EQ(iOutside, 0);
    // Right-aligned: a short text keeps to the right end of its box.
    EXPECT_GT(iLeftmost, 145);
}

TEST_F(SplashWindowTest, CloseWaitsOutTheMinimumWhileEventsGoOn)
{
    CSplashWindow splash;
    ASSERT_TRUE(splash.LoadBitmapFile(WriteHalves("halves.bmp")));
    constexpr DWORD MINIMUM_MS = 150;
    // Taken before the splash starts its own clock, so the wait measured here is never shorter.
    const ULONGLONG ullShown = GetTickCount64();
    ASSERT_TRUE(splash.Show(MINIMUM_MS));
    EXPECT_GT(splash.GetRemainingTime(), 0u);
    EXPECT_LE(splash.GetRemainingTime(), MINIMUM_MS);

    auto pbRan = std::make_shared<std::atomic<bool>>(false);
    ASSERT_TRUE(PostToGuiThread([pbRan] { *pbRan = true; }));
    splash.Close();
    EXPECT_GE(GetTickCount64() - ullShown, MINIMUM_MS);
    EXPECT_TRUE(*pbRan);
    EXPECT_FALSE(splash.IsVisible());
    EXPECT_EQ(splash.GetRemainingTime(), 0u);

    // The program may end it early, and a long minimum is bounded.
    ASSERT_TRUE(splash.Show(10 * SPLASH_MAXIMUM_HOLD_MS));
    EXPECT_LE(splash.GetRemainingTime(), SPLASH_MAXIMUM_HOLD_MS);
    const ULONGLONG ullBefore = GetTickCount64();
    splash.CloseNow();
    EXPECT_LT(GetTickCount64() - ullBefore, static_cast<ULONGLONG>(SPLASH_MAXIMUM_HOLD_MS));
    EXPECT_FALSE(splash.IsVisible());
}

TEST_F(SplashWindowTest, AFileThatIsNoPictureShowsNothing)
{
    CSplashWindow splash;
    EXPECT_FALSE(splash.LoadBitmapFile(CString(m_folder.WriteFile("cut.bmp", "BM\x10\0\0\0").c_str())));
    EXPECT_FALSE(splash.LoadBitmapFile(CString((m_folder.Path() / "missing.bmp").string().c_str())));
    EXPECT_TRUE(LogContains("[CSplashWindow::LoadBitmapFile] No picture to show from"));
    EXPECT_FALSE(splash.Show(0));
    EXPECT_FALSE(splash.IsVisible());
    DecodedBmp_t empty;
    EXPECT_FALSE(splash.SetPicture(empty));
}
