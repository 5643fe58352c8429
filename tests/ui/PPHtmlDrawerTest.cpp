#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/GuiTest.h"
#include "platform/kits/PPDrawManager.h"
#include "platform/kits/PPHtmlDrawer.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DC.h"
#include "platform/ui/Font.h"
#include "platform/ui/ShellExecute.h"
#include "platform/ui/Wnd.h"

namespace
{
constexpr UINT WM_PROBE_REPAINT = WM_APP + 0x31;
constexpr COLORREF WHITE = RGB(255, 255, 255);

// A memory DC on a white bitmap, with a 16-pixel font.
class CCanvas
{
public:
    CCanvas(int width, int height) : m_width(width), m_height(height)
    {
        m_dc.CreateCompatibleDC(nullptr);
        m_bitmap.CreateCompatibleBitmap(&m_dc, width, height);
        m_pOldBitmap = m_dc.SelectObject(&m_bitmap);
        LOGFONT font{};
        font.lfHeight = -16;
        std::strcpy(font.lfFaceName, "Arial");
        m_font.CreateFontIndirect(&font);
        m_pOldFont = m_dc.SelectObject(&m_font);
    }
    ~CCanvas()
    {
        m_dc.SelectObject(m_pOldFont);
        m_dc.SelectObject(m_pOldBitmap);
    }

    CDC& DC() { return m_dc; }
    // Whether a pixel of the rectangle is mostly of the channel given (0 red, 2 blue).
    bool HasInkOf(const CRect& rect, int iChannel)
    {
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
            {
                const COLORREF colour = m_dc.GetPixel(x, y);
                const int arrChannels[] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
                if (arrChannels[iChannel] > 150 && arrChannels[1] < 80 && arrChannels[2 - iChannel] < 80)
                    return true;
            }
        return false;
    }

private:
    int m_width;
    int m_height;
    CDC m_dc;
    CBitmap m_bitmap;
    CFont m_font;
    CBitmap* m_pOldBitmap = nullptr;
    CFont* m_pOldFont = nullptr;
};

// Counts the drawer's repaint requests.
class CRepaintProbe : public CWnd
{
public:
    int m_iRequests = 0;
    LPARAM m_lLastParam = 0;

protected:
    LRESULT OnProbeRepaint(WPARAM, LPARAM lParam)
    {
        ++m_iRequests;
        m_lLastParam = lParam;
        return 1;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRepaintProbe, CWnd)
ON_MESSAGE(WM_PROBE_REPAINT, &CRepaintProbe::OnProbeRepaint)
END_MESSAGE_MAP()

class PPHtmlDrawerTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        SetShellOpenerTestHook(
            [this](const CArray<CString>& arguments)
            {
                m_arrOpened.push_back(arguments[arguments.GetSize() - 1]);
                return TRUE;
            });
    }
    void TearDown() override
    {
        SetShellOpenerTestHook({});
        GuiTest::TearDown();
    }

    std::vector<CString> m_arrOpened;
    CCanvas m_canvas{400, 200};
    CPPHtmlDrawer m_drawer;
};
} // namespace

TEST_F(PPHtmlDrawerTest, TheTextTakesTheSizeOfItsLinesAndWrapsAtTheWidthGiven)
{
    EXPECT_EQ(m_drawer.PrepareOutput(&m_canvas.DC(), ""), CSize(0, 0));
    EXPECT_EQ(m_drawer.PrepareOutput(nullptr, "text"), CSize(0, 0));
    const CSize one = m_drawer.PrepareOutput(&m_canvas.DC(), "Scan");
    EXPECT_GT(one.cx, 10);
    EXPECT_GE(one.cy, 16);
    EXPECT_EQ(m_drawer.GetPreparedSize(), one);
    const CSize longer = m_drawer.PrepareOutput(&m_canvas.DC(), "Scan finished");
    EXPECT_GT(longer.cx, one.cx);
    EXPECT_EQ(longer.cy, one.cy);
    const CSize two = m_drawer.PrepareOutput(&m_canvas.DC(), "Scan\nfinished");
    EXPECT_GE(two.cy, 2 * one.cy - 2);
    EXPECT_LT(two.cx, longer.cx);
    const CSize wrapped =
        m_drawer.PrepareOutput(&m_canvas.DC(), "Scan finished with a text of many words", 80);
    EXPECT_LE(wrapped.cx, 80);
    EXPECT_GT(wrapped.cy, 2 * one.cy);
    const CSize bold = m_drawer.PrepareOutput(&m_canvas.DC(), "<b>Scan</b>");
    EXPECT_GE(bold.cx, one.cx);
    // The kit's large font sizes are pixels.
    const CSize big = m_drawer.PrepareOutput(&m_canvas.DC(), "<font size=40>Scan</font>");
    EXPECT_GE(big.cy, 40);
}

TEST_F(PPHtmlDrawerTest, IconsShowAtTheirOwnSizeOrTheOneGiven)
{
    const CSize text = m_drawer.PrepareOutput(&m_canvas.DC(), "x");
    const CSize program = m_drawer.PrepareOutput(&m_canvas.DC(), "<icon idres=252 width=40 height=40>x");
    EXPECT_GE(program.cy, 40);
    EXPECT_GE(program.cx, 40 + text.cx);
    CString html;
    html.Format("<icon handle=0x%llX>x",
                static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(LoadIcon(nullptr, IDI_HAND))));
    const CSize handle = m_drawer.PrepareOutput(&m_canvas.DC(), html);
    EXPECT_GE(handle.cy, 32);
    EXPECT_GE(handle.cx, 32 + text.cx);
    // Icons that do not exist are left out.
    EXPECT_EQ(m_drawer.PrepareOutput(&m_canvas.DC(), "<icon handle=0x12345>x<icon idres=4711>"), text);
}

TEST_F(PPHtmlDrawerTest, ALinkIsFoundWhereItWasDrawnAndOpensOnlyWebAndMailTargets)
{
    m_drawer.PrepareOutput(
        &m_canvas.DC(), "<a href=\"https://example.org/zolt\">site</a> and <a href=\"file:///etc\">file</a>");
    const CSize size = m_drawer.GetPreparedSize();
    const CRect rect(50, 60, 50 + size.cx, 60 + size.cy);
    m_drawer.DrawPreparedOutput(&m_canvas.DC(), &rect);
    EXPECT_TRUE(m_canvas.HasInkOf(rect, 2)) << "links are blue";
    const CPoint site(rect.left + 5, rect.top + size.cy / 2);
    const CPoint file(rect.right - 5, rect.top + size.cy / 2);
    EXPECT_EQ(m_drawer.GetLinkAt(site), "https://example.org/zolt");
    EXPECT_EQ(m_drawer.GetLinkAt(file), "file:///etc");
    EXPECT_EQ(m_drawer.GetLinkAt(CPoint(5, 5)), "");
    EXPECT_EQ(m_drawer.GetLinkAt(CPoint(rect.left + size.cx / 2, rect.top + size.cy / 2)), "");

    EXPECT_TRUE(m_drawer.OnLButtonDown(site));
    EXPECT_TRUE(m_drawer.OnLButtonDown(file));
    EXPECT_FALSE(m_drawer.OnLButtonDown(CPoint(5, 5)));
    EXPECT_EQ(m_arrOpened, std::vector<CString>{"https://example.org/zolt"});
}

TEST_F(PPHtmlDrawerTest, TheMouseOverALinkShowsTheHandAndAsksOnceForARepaint)
{
    CRepaintProbe window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    m_drawer.SetCallbackRepaint(window.m_hWnd, WM_PROBE_REPAINT, 77);
    m_drawer.PrepareOutput(&m_canvas.DC(), "<a href=\"mailto:x@example.org\">mail</a>");
    const CSize size = m_drawer.GetPreparedSize();
    const CRect rect(0, 0, size.cx, size.cy);
    m_drawer.DrawPreparedOutput(&m_canvas.DC(), &rect);
    const CPoint link(3, size.cy / 2);

    EXPECT_FALSE(m_drawer.OnSetCursor(window.m_hWnd, CPoint(150, 80)));
    EXPECT_EQ(window.m_iRequests, 0);
    EXPECT_TRUE(m_drawer.OnSetCursor(window.m_hWnd, link));
    EXPECT_TRUE(m_drawer.OnSetCursor(window.m_hWnd, CPoint(link.x + 1, link.y)));
    EXPECT_EQ(window.m_iRequests, 1);
    EXPECT_EQ(window.m_lLastParam, 77);
    EXPECT_EQ(GetWindowCursor(window.m_hWnd), LoadCursor(nullptr, IDC_HAND));
    m_drawer.DrawPreparedOutput(&m_canvas.DC(), &rect);
    EXPECT_TRUE(m_canvas.HasInkOf(rect, 0)) << "the link under the mouse is red";

    EXPECT_FALSE(m_drawer.OnSetCursor(window.m_hWnd, CPoint(150, 80)));
    EXPECT_EQ(window.m_iRequests, 2);
    EXPECT_EQ(GetWindowCursor(window.m_hWnd), nullptr);
    window.DestroyWindow();
}

TEST_F(PPHtmlDrawerTest, TheKitsOwnTagsAndDamagedTextsLayOutWithoutHarm)
{
    const CSize plain = m_drawer.PrepareOutput(&m_canvas.DC(), "Saved");
    EXPECT_EQ(m_drawer.PrepareOutput(&m_canvas.DC(), "<right>Saved</right>").cy, plain.cy);
    EXPECT_EQ(m_drawer.PrepareOutput(&m_canvas.DC(), "<blink><zolt attr=\"x\">Saved</zolt>").cy, plain.cy);
    // A text that is no HTML keeps its signs.
    const CSize signs = m_drawer.PrepareOutput(&m_canvas.DC(), "a < b & c > d");
    EXPECT_GT(signs.cx, m_drawer.PrepareOutput(&m_canvas.DC(), "a  b  c  d").cx);
    const char* damaged[] = {"<",
                             "<a href=",
                             "<icon",
                             "<icon handle=>",
                             "<font size=>",
                             "<table><tr><td>",
                             "</right></right>",
                             "\xB5m \xC5"};
    for (const char* text : damaged)
    {
        m_drawer.PrepareOutput(&m_canvas.DC(), text, 1);
        const CRect rect(0, 0, 100, 50);
        m_drawer.DrawPreparedOutput(&m_canvas.DC(), &rect);
        EXPECT_EQ(m_drawer.GetLinkAt(CPoint(1, 1)), "") << text;
    }
    m_drawer.DrawPreparedOutput(nullptr, nullptr);
}

using PPDrawManagerTest = GuiTest;

TEST_F(PPDrawManagerTest, EffectsRunFromTheBeginThroughTheMiddleToTheEndColour)
{
    constexpr COLORREF RED = RGB(255, 0, 0);
    constexpr COLORREF GREEN = RGB(0, 255, 0);
    constexpr COLORREF BLUE = RGB(0, 0, 255);
    CCanvas canvas(100, 100);
    CDC& dc = canvas.DC();
    CPPDrawManager manager;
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
    EXPECT_TRUE(near(50, 50, GREEN));
    EXPECT_TRUE(near(50, 99, BLUE));

    manager.FillEffect(&dc, EFFECT_DIAGGRADIENT, &rect, RED, GREEN, BLUE);
    EXPECT_TRUE(near(0, 0, RED));
    EXPECT_TRUE(near(99, 99, BLUE));

    // Bands of the granularity, each of one colour.
    manager.FillEffect(&dc, EFFECT_HCGRADIENT, &rect, RED, GREEN, BLUE, 10);
    EXPECT_EQ(dc.GetPixel(0, 0), dc.GetPixel(9, 99));
    EXPECT_NE(dc.GetPixel(9, 0), dc.GetPixel(10, 0));
    EXPECT_EQ(dc.GetPixel(0, 0), RED);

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
