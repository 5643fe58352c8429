#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "common/GuiTest.h"
#include "common/PictureControlTest.h"
#include "common/TemporaryFolder.h"
#include "controls/SplashScreenEx.h"
#include "controls/SplashScreenExStatic.h"
#include "foundation/IniFile.h"
#include "foundation/WindowPlacementText.h"
#include "platform/kits/xImage.h"
#include "platform/ui/DC.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/SystemMetrics.h"
#include "resources/Resource.h"

namespace
{
constexpr COLORREF MAGENTA = RGB(255, 0, 255);

struct AnimateCall_t
{
    DWORD dwTime;
    DWORD dwFlags;
};
std::vector<AnimateCall_t> g_arrAnimations;

BOOL RecordAnimation(HWND hWnd, DWORD dwTime, DWORD dwFlags)
{
    g_arrAnimations.push_back({dwTime, dwFlags});
    CWnd* pWnd = CWnd::FromHandle(hWnd);
    if (pWnd)
        pWnd->ShowWindow((dwFlags & AW_HIDE) ? SW_HIDE : SW_SHOWNA);
    return pWnd != nullptr;
}

// A splash window whose fades are recorded and whose end is noted.
class CProbeSplash : public CSplashScreenEx
{
public:
    explicit CProbeSplash(bool* pbDeleted = nullptr, bool bFades = true) : m_pbDeleted(pbDeleted)
    {
        m_fnAnimateWindow = bFades ? &RecordAnimation : nullptr;
    }
    ~CProbeSplash() override
    {
        if (m_pbDeleted)
            *m_pbDeleted = true;
    }

private:
    bool* m_pbDeleted;
};

// The messages a notify window gets.
class CNotifyProbe : public CWnd
{
public:
    std::vector<std::pair<UINT, WPARAM>> m_arrMessages;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SPLASH_ITEM_CLICKED || message == WM_SPLASH_CLOSE || message == WM_KEYUP)
            m_arrMessages.emplace_back(message, wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A picture of the colours given row by row (top row first).
void MakePicture(CBitmap& bitmap, int iWidth, const std::vector<COLORREF>& arrPixels)
{
    const int iHeight = static_cast<int>(arrPixels.size()) / iWidth;
    const int iRowBytes = (iWidth * 3 + 3) & ~3;
    std::vector<BYTE> bytes(static_cast<std::size_t>(iRowBytes * iHeight), 0);
    for (int y = 0; y < iHeight; ++y)
        for (int x = 0; x < iWidth; ++x)
        {
            const COLORREF colour = arrPixels[static_cast<std::size_t>(y * iWidth + x)];
            BYTE* pPixel = &bytes[static_cast<std::size_t>(y * iRowBytes + x * 3)];
            pPixel[0] = GetBValue(colour);
            pPixel[1] = GetGValue(colour);
            pPixel[2] = GetRValue(colour);
        }
    ASSERT_TRUE(bitmap.CreateBitmap(iWidth, iHeight, 1, 24, bytes.data()));
}

// Magenta with the channel differences given.
COLORREF OffMagenta(int dR, int dG, int dB)
{
    return RGB(255 - dR, dG, 255 - dB);
}

class SplashScreenExTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        g_arrAnimations.clear();
        ASSERT_TRUE(m_notify.CreateEx(0, nullptr, "Owner", WS_POPUP, CRect(100, 90, 700, 390), nullptr, 0));
    }
    void TearDown() override
    {
        for (const HWND hWnd : m_arrMade)
            if (CWnd* pWnd = CWnd::FromHandle(hWnd))
                pWnd->DestroyWindow();
        m_notify.DestroyWindow();
        SetIniFile(nullptr);
        GuiTest::TearDown();
    }

    // A splash window of the shared class with the program's head picture.
    CProbeSplash* Make(DWORD dwStyle, CWnd* pNotify, bool* pbDeleted = nullptr, bool bFades = true,
                       int nTimeout = 0)
    {
        auto* pSplash = new CProbeSplash(pbDeleted, bFades);
        EXPECT_TRUE(pSplash->Create(pNotify, "Text", nTimeout, dwStyle | SPLASH_SHARED_CLASS, 33, 44));
        EXPECT_TRUE(pSplash->SetBitmap(IDB_BITMAP_HEAD, -1, "", MAGENTA));
        m_arrMade.push_back(pSplash->m_hWnd);
        return pSplash;
    }
    static void Mouse(CWnd* pWnd, UINT message, int x, int y, UINT nFlags = 0)
    {
        pWnd->SendMessage(message, nFlags, MAKELPARAM(x, y));
    }

    CNotifyProbe m_notify;
    std::vector<HWND> m_arrMade;
};
} // namespace

TEST_F(SplashScreenExTest, APixelShowsWhenItsDistanceToTheTransparentColourIsAbove60)
{
    const struct
    {
        int dR, dG, dB;
        bool bOpaque;
    } cases[] = {
        {60, 0, 0, false}, {61, 0, 0, true}, {50, 20, 20, false}, {50, 20, 24, true}, {0, 0, 0, false},
        {0, 61, 0, true},  {0, 0, 61, true}, {40, 40, 40, false}, {41, 40, 40, true}, {255, 255, 255, true},
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(CSplashScreenEx::IsOpaque(OffMagenta(testCase.dR, testCase.dG, testCase.dB), MAGENTA),
                  testCase.bOpaque)
            << testCase.dR << ", " << testCase.dG << ", " << testCase.dB;

    // The same rule makes the window's region, pixel by pixel.
    CBitmap picture;
    MakePicture(picture, 3, {OffMagenta(60, 0, 0), OffMagenta(61, 0, 0), OffMagenta(50, 20, 20)});
    CSplashScreenEx splash;
    CRgn region;
    region.Attach(splash.CreateRegionFromBitmap(&picture, MAGENTA, -1, ""));
    EXPECT_FALSE(region.PtInRegion(0, 0));
    EXPECT_TRUE(region.PtInRegion(1, 0));
    EXPECT_FALSE(region.PtInRegion(2, 0));
}

TEST_F(SplashScreenExTest, TheRegionHoldsEachRunOfShownPixelsAndNothingElse)
{
    CSplashScreenEx splash;
    const COLORREF O = RGB(0, 0, 0);
    const COLORREF T = MAGENTA;
    const struct
    {
        const char* what;
        int iWidth;
        std::vector<COLORREF> pixels;
        int iKind;
        RECT box;
    } cases[] = {
        {"all transparent", 3, {T, T, T, T, T, T}, NULLREGION, {0, 0, 0, 0}},
        {"last column", 4, {T, T, T, T, T, T, T, O}, SIMPLEREGION, {3, 1, 4, 2}},
        {"runs", 5, {O, O, T, O, T, T, T, T, T, O}, COMPLEXREGION, {0, 0, 5, 2}},
        {"all shown", 2, {O, O, O, O}, SIMPLEREGION, {0, 0, 2, 2}},
    };
    for (const auto& testCase : cases)
        for (const int nStep : {-1, 1, 7})
        {
            CBitmap picture;
            MakePicture(picture, testCase.iWidth, testCase.pixels);
            CRgn region;
            region.Attach(splash.CreateRegionFromBitmap(&picture, MAGENTA, nStep, ""));
            RECT box{};
            EXPECT_EQ(region.GetRgnBox(&box), testCase.iKind) << testCase.what << nStep;
            EXPECT_EQ(CRect(box), CRect(testCase.box)) << testCase.what << nStep;
            for (std::size_t i = 0; i < testCase.pixels.size(); ++i)
            {
                const int x = static_cast<int>(i) % testCase.iWidth;
                const int y = static_cast<int>(i) / testCase.iWidth;
                EXPECT_EQ(region.PtInRegion(x, y) != FALSE, testCase.pixels[i] == O)
                    << testCase.what << x << y;
            }
        }
    EXPECT_EQ(splash.CreateRegionFromBitmap(nullptr, MAGENTA, -1, ""), nullptr);
    CBitmap none;
    EXPECT_EQ(splash.CreateRegionFromBitmap(&none, MAGENTA, -1, ""), nullptr);
}

TEST_F(SplashScreenExTest, ThePictureGivesTheSizeTheTextPlaceAndTheWindowItsShape)
{
    CProbeSplash* pSplash = Make(0, nullptr);
    CBitmap head;
    ASSERT_TRUE(head.LoadBitmap(IDB_BITMAP_HEAD));
    const CSize size = head.GetBitmapDimension();
    EXPECT_EQ(pSplash->GetPictureSize().cx, size.cx);
    EXPECT_EQ(pSplash->GetPictureSize().cy, size.cy);
    EXPECT_EQ(pSplash->GetTextRect(), CRect(0, 5, size.cx, size.cy));
    CRgn shape;
    ASSERT_TRUE(shape.CreateRectRgn(0, 0, 0, 0));
    EXPECT_NE(GetWindowRgn(pSplash->m_hWnd, shape), RGN_ERROR);

    // A missing picture leaves the rest as it was.
    EXPECT_FALSE(pSplash->SetBitmap(4711, -1, "", MAGENTA));
    EXPECT_EQ(pSplash->GetPictureSize().cx, size.cx);
    EXPECT_EQ(pSplash->GetTextRect(), CRect(0, 5, size.cx, size.cy));
}

TEST_F(SplashScreenExTest, TheWindowTakesItsPlaceByTheFirstPositionStyle)
{
    CBitmap head;
    ASSERT_TRUE(head.LoadBitmap(IDB_BITMAP_HEAD));
    const CSize size = head.GetBitmapDimension();
    CRect rcNotify;
    m_notify.GetWindowRect(&rcNotify);
    const struct
    {
        DWORD dwStyle;
        POINT pt;
    } cases[] = {
        {SPLASH_CENTER_SCREEN,
         {(GetSystemMetrics(SM_CXFULLSCREEN) - size.cx) / 2,
          (GetSystemMetrics(SM_CYFULLSCREEN) - size.cy) / 2}},
        {SPLASH_CENTER_PARENT,
         {rcNotify.left + (rcNotify.Width() - size.cx) / 2,
          rcNotify.top + (rcNotify.Height() - size.cy) / 3}},
        {SPLASH_CENTER_SCREEN | SPLASH_CENTER_PARENT,
         {(GetSystemMetrics(SM_CXFULLSCREEN) - size.cx) / 2,
          (GetSystemMetrics(SM_CYFULLSCREEN) - size.cy) / 2}},
        // Without a stored placement (and here without a name) the default.
        {SPLASH_RESTORE_PLACEMENT, {33, 44}},
        // No position style leaves the position alone.
        {0, {0, 0}},
    };
    for (const auto& testCase : cases)
    {
        CProbeSplash* pSplash = Make(testCase.dwStyle, &m_notify);
        EXPECT_EQ(pSplash->GetPosition().x, testCase.pt.x) << testCase.dwStyle;
        EXPECT_EQ(pSplash->GetPosition().y, testCase.pt.y) << testCase.dwStyle;
        pSplash->Show();
        CRect rect;
        pSplash->GetWindowRect(&rect);
        EXPECT_EQ(rect.left, testCase.pt.x) << testCase.dwStyle;
        EXPECT_EQ(rect.Width(), size.cx) << testCase.dwStyle;
    }
}

TEST_F(SplashScreenExTest, APlacementIsRestoredFromTheSettingsAndKeptWhenTheWindowEnds)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string userPath = folder.WriteFile("Zolt.ini", "[Window placements]\r\n"
                                                              "    Splash screen Bad: 1, 2, 3\r\n");
    CIniFile settings(userPath.c_str(), "", true, "", false, "", false);
    settings.m_bSaveOnDestroy = false;
    settings.m_bWarningsOff = true;
    SetIniFile(&settings);

    const auto placed = [&](const char* pszName)
    {
        auto* pSplash = new CProbeSplash;
        EXPECT_TRUE(
            pSplash->Create(nullptr, nullptr, 0, SPLASH_SHARED_CLASS | SPLASH_RESTORE_PLACEMENT, 7, 8));
        m_arrMade.push_back(pSplash->m_hWnd);
        pSplash->SetPlacementName(pszName);
        EXPECT_TRUE(pSplash->SetBitmap(IDB_BITMAP_HEAD, -1, "", MAGENTA));
        return pSplash;
    };
    CProbeSplash* pMissing = placed("Gamepad");
    EXPECT_EQ(pMissing->GetPlacementName(), "Splash screen Gamepad");
    EXPECT_EQ(pMissing->GetPosition().x, 7);
    EXPECT_EQ(pMissing->GetPosition().y, 8);
    CProbeSplash* pBad = placed("Bad");
    EXPECT_EQ(pBad->GetPosition().x, 7);

    // The window that ends writes where it stood; the next one of the name stands there.
    pMissing->m_bSavePlacement = true;
    pMissing->Show();
    pMissing->SetWindowPos(nullptr, 150, 160, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    pMissing->DestroyWindow();
    WINDOWPLACEMENT placement{};
    ASSERT_TRUE(
        ParseWindowPlacement(settings.GetString("Window placements", "Splash screen Gamepad"), &placement));
    EXPECT_EQ(placement.rcNormalPosition.left, 150);
    EXPECT_EQ(placement.rcNormalPosition.top, 160);
    CProbeSplash* pAgain = placed("Gamepad");
    EXPECT_EQ(pAgain->GetPosition().x, 150);
    EXPECT_EQ(pAgain->GetPosition().y, 160);
}

TEST_F(SplashScreenExTest, FadesPlayOnlyWhenAskedAndWhereTheSystemHasThem)
{
    CProbeSplash* pFaded = Make(SPLASH_FADE_IN | SPLASH_FADE_OUT, nullptr);
    pFaded->Show();
    EXPECT_TRUE(pFaded->IsWindowVisible());
    pFaded->Hide(FALSE);
    EXPECT_FALSE(pFaded->IsWindowVisible());
    ASSERT_EQ(g_arrAnimations.size(), 2u);
    EXPECT_EQ(g_arrAnimations[0].dwTime, 500u);
    EXPECT_EQ(g_arrAnimations[0].dwFlags, AW_BLEND);
    EXPECT_EQ(g_arrAnimations[1].dwTime, 200u);
    EXPECT_EQ(g_arrAnimations[1].dwFlags, AW_HIDE | AW_BLEND);

    g_arrAnimations.clear();
    CProbeSplash* pPlain = Make(0, nullptr);
    pPlain->Show();
    pPlain->Hide(FALSE);
    CProbeSplash* pNoSystemFades = Make(SPLASH_FADE_IN | SPLASH_FADE_OUT, nullptr, nullptr, false);
    pNoSystemFades->Show();
    EXPECT_TRUE(pNoSystemFades->IsWindowVisible());
    pNoSystemFades->Hide(FALSE);
    EXPECT_FALSE(pNoSystemFades->IsWindowVisible());
    EXPECT_TRUE(g_arrAnimations.empty());
}

TEST_F(SplashScreenExTest, AWindowWithATimeOutEndsItselfWhenItsTimerComesFadingOut)
{
    bool bDeleted = false;
    CProbeSplash* pTimed = Make(SPLASH_FADE_OUT, nullptr, &bDeleted, true, 1500);
    pTimed->Show();
    const HWND hWnd = pTimed->m_hWnd;
    // The test is the clock: the timer's message comes now.
    pTimed->SendMessage(WM_TIMER, 0);
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_TRUE(bDeleted);
    ASSERT_EQ(g_arrAnimations.size(), 1u);
    EXPECT_EQ(g_arrAnimations[0].dwFlags, AW_HIDE | AW_BLEND);

    // Without a time-out nothing ends it.
    bool bUntimedDeleted = false;
    CProbeSplash* pUntimed = Make(0, nullptr, &bUntimedDeleted);
    pUntimed->Show();
    PumpPendingMessages();
    EXPECT_TRUE(pUntimed->IsWindowVisible());
    EXPECT_FALSE(bUntimedDeleted);
    // Ended while the flag it sets still lives.
    pUntimed->DestroyWindow();
    EXPECT_TRUE(bUntimedDeleted);
}

TEST_F(SplashScreenExTest, ItemsAreAddedForNewIndexesAndReplacedForKnownOnes)
{
    CProbeSplash* pSplash = Make(0, nullptr);
    pSplash->SetTextColor(RGB(1, 2, 3), FALSE);
    pSplash->SetItemText(5, "first");
    EXPECT_EQ(pSplash->GetItemCount(), 1);
    pSplash->SetItemRect(0, CRect(10, 20, 60, 40));
    EXPECT_EQ(pSplash->GetItemCount(), 1);
    pSplash->SetItemCaption(1, "second");
    EXPECT_EQ(pSplash->GetItemCount(), 2);
    EXPECT_EQ(pSplash->GetItemColor(1), RGB(1, 2, 3));
    EXPECT_EQ(pSplash->ItemFromPoint(10, 20), 0);
    EXPECT_EQ(pSplash->ItemFromPoint(60, 20), -1);
    // The second item's rectangle is empty and holds nothing.
    EXPECT_EQ(pSplash->ItemFromPoint(0, 0), -1);
    pSplash->SetTextColor(RGB(9, 9, 9), FALSE);
    EXPECT_EQ(pSplash->GetItemColor(0), RGB(9, 9, 9));
    EXPECT_EQ(pSplash->GetItemColor(1), RGB(9, 9, 9));
    pSplash->SetTextColor(RGB(7, 7, 7), TRUE);
    EXPECT_EQ(pSplash->GetItemColor(0), RGB(9, 9, 9));
}

TEST_F(SplashScreenExTest, ClickableItemsLightUpUnderTheMouseAndReportTheirClicks)
{
    CProbeSplash* pSplash = Make(0, &m_notify);
    pSplash->SetItemRect(0, CRect(10, 10, 50, 30));
    pSplash->SetItemRect(1, CRect(60, 10, 100, 30));
    pSplash->Show();
    Mouse(pSplash, WM_MOUSEMOVE, 20, 20);
    EXPECT_EQ(pSplash->GetItemColor(0), RGB(0, 0, 0)) << "items are not clickable yet";

    pSplash->m_bItemsClickable = true;
    Mouse(pSplash, WM_MOUSEMOVE, 70, 20);
    EXPECT_EQ(pSplash->GetItemColor(1), SPLASH_ITEM_HOVER_COLOUR);
    EXPECT_EQ(pSplash->GetItemColor(0), RGB(0, 0, 0));
    Mouse(pSplash, WM_MOUSEMOVE, 5, 5);
    EXPECT_EQ(pSplash->GetItemColor(1), RGB(0, 0, 0));
    Mouse(pSplash, WM_MOUSEMOVE, 20, 20);
    pSplash->SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(pSplash->GetItemColor(0), RGB(0, 0, 0));

    Mouse(pSplash, WM_LBUTTONUP, 70, 20);
    Mouse(pSplash, WM_LBUTTONUP, 5, 5);
    pSplash->SendMessage(WM_KEYUP, VK_ESCAPE, MAKELPARAM(1, 0xC000));
    PumpPendingMessages();
    const std::vector<std::pair<UINT, WPARAM>> expected = {{WM_SPLASH_ITEM_CLICKED, 1},
                                                           {WM_KEYUP, VK_ESCAPE}};
    EXPECT_EQ(m_notify.m_arrMessages, expected);
}

TEST_F(SplashScreenExTest, TheCloseAreaTellsTheNotifyWindowOrOnlyHidesTheWindow)
{
    CProbeSplash* pNotified = Make(0, &m_notify);
    pNotified->m_rcClose = CRect(0, 0, 20, 20);
    pNotified->Show();
    Mouse(pNotified, WM_LBUTTONUP, 5, 5);
    PumpPendingMessages();
    ASSERT_EQ(m_notify.m_arrMessages.size(), 1u);
    EXPECT_EQ(m_notify.m_arrMessages[0].first, WM_SPLASH_CLOSE);
    EXPECT_EQ(m_notify.m_arrMessages[0].second, reinterpret_cast<WPARAM>(pNotified->m_hWnd));
    EXPECT_TRUE(pNotified->IsWindowVisible());

    bool bDeleted = false;
    CProbeSplash* pAlone = Make(0, nullptr, &bDeleted);
    pAlone->m_rcClose = CRect(0, 0, 20, 20);
    pAlone->Show();
    Mouse(pAlone, WM_LBUTTONUP, 5, 5);
    EXPECT_FALSE(pAlone->IsWindowVisible());
    EXPECT_FALSE(bDeleted);

    // A splash window that gets the message hides the window it names.
    pAlone->Show();
    pNotified->SendMessage(WM_SPLASH_CLOSE, reinterpret_cast<WPARAM>(pAlone->m_hWnd));
    EXPECT_FALSE(pAlone->IsWindowVisible());
    pNotified->SendMessage(WM_SPLASH_CLOSE, 0);
    // Ended while the flag it sets still lives.
    pAlone->DestroyWindow();
    EXPECT_TRUE(bDeleted);
}

TEST_F(SplashScreenExTest, DraggingMovesTheWholeGroupAndAnEndedWindowLeavesIt)
{
    std::vector<CSplashScreenEx*> group;
    std::vector<CProbeSplash*> windows;
    for (int i = 0; i < 3; ++i)
    {
        CProbeSplash* pSplash = Make(0, nullptr);
        pSplash->Show();
        pSplash->SetWindowPos(nullptr, 100 * i, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        pSplash->m_pDragGroup = &group;
        group.push_back(pSplash);
        windows.push_back(pSplash);
    }
    const auto left = [](CWnd* pWnd)
    {
        CRect rect;
        pWnd->GetWindowRect(&rect);
        return CPoint(rect.left, rect.top);
    };
    Mouse(windows[1], WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    Mouse(windows[1], WM_MOUSEMOVE, 25, 17, MK_LBUTTON);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(left(windows[static_cast<std::size_t>(i)]), CPoint(100 * i + 15, 57)) << i;
    Mouse(windows[1], WM_LBUTTONUP, 25, 17);

    const HWND hEnded = windows[0]->m_hWnd;
    windows[0]->Hide(TRUE);
    EXPECT_FALSE(IsWindow(hEnded));
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group[0], windows[1]);
    Mouse(windows[2], WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    Mouse(windows[2], WM_MOUSEMOVE, 10, 20, MK_LBUTTON);
    EXPECT_EQ(left(windows[1]), CPoint(115, 67));
    EXPECT_EQ(left(windows[2]), CPoint(215, 67));
    // A move without the button held drags nothing.
    Mouse(windows[2], WM_LBUTTONUP, 10, 20);
    Mouse(windows[2], WM_MOUSEMOVE, 40, 40);
    EXPECT_EQ(left(windows[2]), CPoint(215, 67));
    for (CSplashScreenEx* pSplash : group)
        pSplash->m_pDragGroup = nullptr;
}

TEST_F(SplashScreenExTest, AHoverShiftMovesTheWindowByTwoWhileTheMouseIsOverIt)
{
    CProbeSplash* pSplash = Make(0, nullptr);
    pSplash->m_bHoverShift = true;
    pSplash->Show();
    pSplash->SetWindowPos(nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Mouse(pSplash, WM_MOUSEMOVE, 10, 10);
    Mouse(pSplash, WM_MOUSEMOVE, 12, 10);
    CRect rect;
    pSplash->GetWindowRect(&rect);
    EXPECT_EQ(CPoint(rect.left, rect.top), CPoint(42, 32));
    pSplash->SendMessage(WM_MOUSELEAVE);
    pSplash->GetWindowRect(&rect);
    EXPECT_EQ(CPoint(rect.left, rect.top), CPoint(40, 30));
}

TEST_F(SplashScreenExTest, ASecondWindowOfTheClassNeedsTheSharedStyle)
{
    CProbeSplash* pFirst = Make(0, nullptr);
    EXPECT_NE(pFirst->m_hWnd, nullptr);
    auto pSecond = std::make_unique<CProbeSplash>();
    EXPECT_FALSE(pSecond->Create(nullptr, "Second", 0, 0, 0, 0));
    EXPECT_EQ(pSecond->m_hWnd, nullptr);
}

TEST_F(SplashScreenExTest, TheTextsAreDrawnOverThePictureAndANewlineBreaksEvenASingleLine)
{
    CProbeSplash* pSplash = Make(0, nullptr);
    pSplash->m_nTextFormat = DT_LEFT | DT_TOP | DT_SINGLELINE;
    pSplash->SetTextColor(RGB(255, 0, 0), FALSE);
    pSplash->SetItemRect(0, CRect(0, 30, 80, 90));
    const SIZE size = pSplash->GetPictureSize();
    const auto inkRows = [&](const CString& strText)
    {
        pSplash->SetItemText(0, strText);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap canvas;
        canvas.CreateCompatibleBitmap(&dc, size.cx, size.cy);
        CBitmap* pOld = dc.SelectObject(&canvas);
        pSplash->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()));
        int iTop = -1;
        int iBottom = -1;
        for (int y = 30; y < 90; ++y)
            for (int x = 0; x < 80; ++x)
            {
                const COLORREF pixel = dc.GetPixel(x, y);
                if (GetRValue(pixel) > 200 && GetGValue(pixel) < 60 && GetBValue(pixel) < 60)
                {
                    iTop = iTop < 0 ? y : iTop;
                    iBottom = y;
                }
            }
        dc.SelectObject(pOld);
        return iBottom - iTop;
    };
    const int iOneLine = inkRows("Xy");
    const int iTwoLines = inkRows("Xy\nXy");
    EXPECT_GT(iOneLine, 4);
    EXPECT_GT(iTwoLines, iOneLine + 4);
}

using SplashScreenExStaticTest = PictureControlTest;

TEST_F(SplashScreenExStaticTest, APictureControlTakesItsPlaceAndSizeAndIsNotDragged)
{
    auto* pStatic = new CSplashScreenExStatic;
    ASSERT_TRUE(pStatic->SubclassControl(IDC_FIRST, m_pDialog.get(), 1, PICTURE_SIZE_OF_PICTURE));
    const CxImage* pPicture = pStatic->GetPicture();
    ASSERT_NE(pPicture, nullptr);
    pStatic->Attach(m_pDialog.get(), "Searching", 0, 0, 30, 40);
    CRect rect;
    pStatic->GetWindowRect(&rect);
    m_pDialog->ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(30, 40, 30 + static_cast<LONG>(pPicture->GetWidth()),
                          40 + static_cast<LONG>(pPicture->GetHeight())));
    EXPECT_EQ(pStatic->GetPictureSize().cx, static_cast<LONG>(pPicture->GetWidth()));

    pStatic->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    pStatic->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(12, 12));
    CRect after;
    pStatic->GetWindowRect(&after);
    m_pDialog->ScreenToClient(&after);
    EXPECT_EQ(after, rect);
    // It paints its picture and texts without harm.
    pStatic->RedrawWindow();
    PumpPendingMessages();
}
