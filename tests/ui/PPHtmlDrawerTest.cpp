#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/GuiTest.h"
#include "common/InkBox.h"
#include "platform/kits/PPHtmlDrawer.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DC.h"
#include "platform/ui/Font.h"
#include "platform/ui/ShellExecute.h"
#include "platform/ui/StringResources.h"
#include "platform/ui/Wnd.h"
#include "resources/Resource.h"

namespace
{
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr UINT WM_LINK = WM_APP + 0x321;
constexpr UINT WM_REDRAW = WM_APP + 0x322;

POINT Centre(const CRect& rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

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

// Records what the drawer's callbacks send.
class CCallbackWnd : public CWnd
{
public:
    std::vector<std::string> m_arrLinks;
    int m_nRedraws = 0;
    LPARAM m_lLastRedrawParam = 0;

protected:
    LRESULT OnLink(WPARAM wParam, LPARAM lParam)
    {
        m_arrLinks.emplace_back(reinterpret_cast<const char*>(wParam));
        return lParam;
    }
    LRESULT OnRedraw(WPARAM, LPARAM lParam)
    {
        ++m_nRedraws;
        m_lLastRedrawParam = lParam;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCallbackWnd, CWnd)
ON_MESSAGE(WM_LINK, &CCallbackWnd::OnLink)
ON_MESSAGE(WM_REDRAW, &CCallbackWnd::OnRedraw)
END_MESSAGE_MAP()

class PPHtmlDrawerTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The desktop's opener is not started: the hook takes the address it would get.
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

    CSize Prepare(const CString& strHtml, int nMaxWidth = 0)
    {
        return m_drawer.PrepareOutput(&m_dc, strHtml, nMaxWidth);
    }
    // Draws the prepared text on white and answers the box of what is not white in the rows.
    CRect DrawAndFindInk(int nTop = 0, int nBottom = HEIGHT)
    {
        m_dc.FillSolidRect(0, 0, WIDTH, HEIGHT, WHITE);
        const RECT rect = {0, 0, WIDTH, HEIGHT};
        m_drawer.DrawPreparedOutput(&m_dc, &rect);
        return InkBox(m_dc, CRect(0, nTop, WIDTH, nBottom));
    }
    bool AnyPixel(const std::function<bool(COLORREF)>& test)
    {
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
                if (test(m_dc.GetPixel(x, y)))
                    return true;
        return false;
    }

    static constexpr int WIDTH = 300;
    static constexpr int HEIGHT = 120;
    CCanvas m_canvas{WIDTH, HEIGHT};
    CDC& m_dc = m_canvas.DC();
    std::vector<CString> m_arrOpened;
    CPPHtmlDrawer m_drawer;
};
} // namespace

TEST_F(PPHtmlDrawerTest, TextIsMeasuredAndWrapsAtTheWidthAsked)
{
    EXPECT_EQ(CSize(0, 0), Prepare(""));
    const CSize sizeLine = Prepare("Scan the surface");
    EXPECT_GT(sizeLine.cx, 40);
    EXPECT_GT(sizeLine.cy, 5);
    EXPECT_EQ(sizeLine, m_drawer.GetPreparedSize());
    const CSize sizeBreak = Prepare("Scan<br>the surface");
    EXPECT_LT(sizeBreak.cx, sizeLine.cx);
    EXPECT_GT(sizeBreak.cy, sizeLine.cy);
    EXPECT_EQ(sizeBreak, Prepare("Scan\nthe surface"));
    const CSize sizeWrapped = Prepare("Scan the surface", sizeLine.cx / 2 + 5);
    EXPECT_LE(sizeWrapped.cx, sizeLine.cx / 2 + 5);
    EXPECT_GT(sizeWrapped.cy, sizeLine.cy);
    // A width to spare leaves the text as wide as it is.
    EXPECT_EQ(sizeLine, Prepare("Scan the surface", 1000));
    EXPECT_EQ(CSize(0, 0), m_drawer.PrepareOutput(nullptr, "Scan", 0));
}

TEST_F(PPHtmlDrawerTest, UnknownOrBrokenTagsGiveThePlainText)
{
    const CSize sizePlain = Prepare("Approach the tip");
    const char* const arrMarkups[] = {
        "<blink>Approach</blink> the tip",
        "<script>Approach</script> <marquee loop=3>the tip</marquee>",
        "<img src=\"file:///etc/passwd\">Approach the tip",
        "Approach <frobnicate a=\"1\" b='2' c=3 d>the tip</frobnicate>",
        "<a>Approach</a> the tip",
        "Approach the tip</b></i></right></a>",
        "<icon idres=nonsense>Approach the tip<icon>",
    };
    for (const char* pszMarkup : arrMarkups)
        EXPECT_EQ(sizePlain, Prepare(pszMarkup)) << pszMarkup;

    // A '<' that opens no tag is text, and text cut off inside a tag still shows.
    EXPECT_GT(Prepare("1 < 2").cx, Prepare("1 2").cx);
    EXPECT_EQ(Prepare("a <").cx, Prepare("a &lt;").cx);
    for (const char* pszBroken : {"<", "<<<>>>", "<b", "<font color=>x", "<table><tr><td>x", "</",
                                  "<icon idres=999999 width=14 height=14>", "<a href=>x", "\x80\xff<\xe9>"})
    {
        Prepare(pszBroken);
        DrawAndFindInk();
    }
}

TEST_F(PPHtmlDrawerTest, IconsComeOnlyFromTheProgramsEmbeddedIcons)
{
    const CSize sizeIcon = Prepare("<icon idres=812 width=14 height=14>");
    EXPECT_EQ(14, sizeIcon.cx);
    EXPECT_GE(sizeIcon.cy, 14);
    DrawAndFindInk();
    // The condition-met icon is green.
    EXPECT_TRUE(AnyPixel([](COLORREF cr) { return GetGValue(cr) > GetRValue(cr) + 60; }));
    EXPECT_EQ(32, Prepare("<icon idres=812>").cx);
    EXPECT_EQ(CSize(0, 0), Prepare("<icon idres=12345 width=14 height=14>"));
}

TEST_F(PPHtmlDrawerTest, BitmapsComeFromTheProgramsEmbeddedBitmapsAtTheirOwnOrTheGivenSize)
{
    // The position window's Z tip: three bars, the danger one light red.
    const CSize size = Prepare("<bmp idres=15230>");
    EXPECT_EQ(192, size.cx);
    EXPECT_GE(size.cy, 112);
    DrawAndFindInk();
    EXPECT_TRUE(AnyPixel([](COLORREF cr) { return cr == RGB(252, 150, 150); }));
    EXPECT_EQ(96, Prepare("<bmp idres=15230 width=96 height=56>").cx);
    // An icon's number is no bitmap, and a bitmap's number no icon.
    EXPECT_EQ(CSize(0, 0), Prepare("<bmp idres=812>"));
    EXPECT_EQ(CSize(0, 0), Prepare("<icon idres=15230>"));
    EXPECT_EQ(CSize(0, 0), Prepare("<bmp idres=nonsense>"));
}

TEST_F(PPHtmlDrawerTest, BlocksAlignAgainstTheWidestLineInTheDCsTextColour)
{
    const CSize size = Prepare("R<br>The widest line of all");
    const int nFirstLine = size.cy / 2;
    const CRect rectLeft = DrawAndFindInk(0, nFirstLine);
    Prepare("<right>R</right><br>The widest line of all");
    const CRect rectRight = DrawAndFindInk(0, nFirstLine);
    Prepare("<center>R</center><br>The widest line of all");
    const CRect rectCentre = DrawAndFindInk(0, nFirstLine);
    EXPECT_LT(rectLeft.right, size.cx / 4);
    EXPECT_GT(rectRight.left, size.cx * 3 / 4);
    EXPECT_LE(rectRight.right, size.cx + 1);
    EXPECT_GT(rectCentre.left, size.cx / 3);
    EXPECT_LT(rectCentre.right, size.cx * 2 / 3);

    m_dc.SetTextColor(RGB(200, 0, 0));
    Prepare("Red");
    m_dc.SetTextColor(RGB(0, 0, 0));
    DrawAndFindInk();
    EXPECT_TRUE(AnyPixel([](COLORREF cr) { return GetRValue(cr) > 150 && GetGValue(cr) < 100; }));
}

TEST_F(PPHtmlDrawerTest, LinksShowTheHandSendTheirTextOrOpenOnlyWebAndMailAddresses)
{
    CCallbackWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "Links", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    m_drawer.SetCallbackHyperlink(wnd.m_hWnd, WM_LINK, 7);
    m_drawer.SetCallbackRepaint(wnd.m_hWnd, WM_REDRAW, 0);
    const struct
    {
        const char* pszHtml;
        std::vector<std::string> arrSent;
        std::vector<CString> arrOpened;
    } aCases[] = {
        {"<a msg=\"show details\">More</a>", {"show details"}, {}},
        {"<a href=\"https://example.org/zolt\">More</a>", {}, {"https://example.org/zolt"}},
        {"<a href=\"mailto:support@example.org\">More</a>", {}, {"mailto:support@example.org"}},
        {"<a href=\"file:///bin/sh\">More</a>", {}, {}},
        {"<a href=\"/usr/bin/xterm\">More</a>", {}, {}},
    };
    for (const auto& test : aCases)
    {
        wnd.m_arrLinks.clear();
        m_arrOpened.clear();
        Prepare(test.pszHtml);
        const CRect rectInk = DrawAndFindInk();
        const POINT ptLink = Centre(rectInk);
        EXPECT_TRUE(m_drawer.OnLButtonDown(ptLink)) << test.pszHtml;
        EXPECT_EQ(test.arrSent, wnd.m_arrLinks) << test.pszHtml;
        EXPECT_EQ(test.arrOpened, m_arrOpened) << test.pszHtml;
        EXPECT_FALSE(m_drawer.OnLButtonDown({rectInk.right + 50, rectInk.bottom + 30}));
    }

    // The link under the mouse takes the hover colour, which asks for one redraw.
    Prepare("Go <a msg=\"go\">there</a>");
    const CRect rectInk = DrawAndFindInk();
    const POINT ptLink = {rectInk.right - 3, Centre(rectInk).y};
    EXPECT_TRUE(m_drawer.OnSetCursor(wnd.m_hWnd, ptLink));
    EXPECT_EQ(LoadCursor(nullptr, IDC_HAND), GetWindowCursor(wnd.m_hWnd));
    EXPECT_EQ(1, wnd.m_nRedraws);
    EXPECT_TRUE(m_drawer.OnSetCursor(wnd.m_hWnd, ptLink));
    EXPECT_EQ(1, wnd.m_nRedraws);
    DrawAndFindInk();
    EXPECT_TRUE(AnyPixel([](COLORREF cr) { return GetRValue(cr) > 150 && GetBValue(cr) < 100; }));
    EXPECT_FALSE(m_drawer.OnSetCursor(wnd.m_hWnd, {1, 1}));
    EXPECT_EQ(nullptr, GetWindowCursor(wnd.m_hWnd));
    EXPECT_EQ(2, wnd.m_nRedraws);
    wnd.DestroyWindow();
}

TEST_F(PPHtmlDrawerTest, AResourceTextGivesItsPartAfterTheFirstBreak)
{
    constexpr UINT ID_SHORT = 0x7A51;
    constexpr UINT ID_PROMPT_ONLY = 0x7A52;
    ASSERT_TRUE(RegisterStringResource(ID_SHORT, "Starts the scan\nScan\nagain"));
    ASSERT_TRUE(RegisterStringResource(ID_PROMPT_ONLY, "Starts the scan"));
    EXPECT_EQ("Scan\nagain", CPPHtmlDrawer::GetResourceShortText(ID_SHORT));
    EXPECT_EQ("", CPPHtmlDrawer::GetResourceShortText(ID_PROMPT_ONLY));
    EXPECT_EQ("", CPPHtmlDrawer::GetResourceShortText(0x7A53));
}

TEST_F(PPHtmlDrawerTest, TheTextTakesTheSizeOfItsLinesAndWrapsAtTheWidthGiven)
{
    EXPECT_EQ(m_drawer.PrepareOutput(&m_dc, ""), CSize(0, 0));
    EXPECT_EQ(m_drawer.PrepareOutput(nullptr, "text"), CSize(0, 0));
    const CSize one = m_drawer.PrepareOutput(&m_dc, "Scan");
    EXPECT_GT(one.cx, 10);
    EXPECT_GE(one.cy, 16);
    EXPECT_EQ(m_drawer.GetPreparedSize(), one);
    const CSize longer = m_drawer.PrepareOutput(&m_dc, "Scan finished");
    EXPECT_GT(longer.cx, one.cx);
    EXPECT_EQ(longer.cy, one.cy);
    const CSize two = m_drawer.PrepareOutput(&m_dc, "Scan\nfinished");
    EXPECT_GE(two.cy, 2 * one.cy - 2);
    EXPECT_LT(two.cx, longer.cx);
    const CSize wrapped = m_drawer.PrepareOutput(&m_dc, "Scan finished with a text of many words", 80);
    EXPECT_LE(wrapped.cx, 80);
    EXPECT_GT(wrapped.cy, 2 * one.cy);
    const CSize bold = m_drawer.PrepareOutput(&m_dc, "<b>Scan</b>");
    EXPECT_GE(bold.cx, one.cx);
    // The kit's large font sizes are pixels.
    const CSize big = m_drawer.PrepareOutput(&m_dc, "<font size=40>Scan</font>");
    EXPECT_GE(big.cy, 40);
}

TEST_F(PPHtmlDrawerTest, IconsShowAtTheirOwnSizeOrTheOneGiven)
{
    const CSize text = m_drawer.PrepareOutput(&m_dc, "x");
    const CSize program = m_drawer.PrepareOutput(&m_dc, "<icon idres=252 width=40 height=40>x");
    EXPECT_GE(program.cy, 40);
    EXPECT_GE(program.cx, 40 + text.cx);
    CString html;
    html.Format("<icon handle=0x%llX>x",
                static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(LoadIcon(nullptr, IDI_HAND))));
    const CSize handle = m_drawer.PrepareOutput(&m_dc, html);
    EXPECT_GE(handle.cy, 32);
    EXPECT_GE(handle.cx, 32 + text.cx);
    // Icons that do not exist are left out.
    EXPECT_EQ(m_drawer.PrepareOutput(&m_dc, "<icon handle=0x12345>x<icon idres=4711>"), text);
}

TEST_F(PPHtmlDrawerTest, ALinkIsFoundWhereItWasDrawnAndOpensOnlyWebAndMailTargets)
{
    m_drawer.PrepareOutput(
        &m_dc, "<a href=\"https://example.org/zolt\">site</a> and <a href=\"file:///etc\">file</a>");
    const CSize size = m_drawer.GetPreparedSize();
    const CRect rect(50, 60, 50 + size.cx, 60 + size.cy);
    m_drawer.DrawPreparedOutput(&m_dc, &rect);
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
    CCallbackWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    m_drawer.SetCallbackRepaint(window.m_hWnd, WM_REDRAW, 77);
    m_drawer.PrepareOutput(&m_dc, "<a href=\"mailto:x@example.org\">mail</a>");
    const CSize size = m_drawer.GetPreparedSize();
    const CRect rect(0, 0, size.cx, size.cy);
    m_drawer.DrawPreparedOutput(&m_dc, &rect);
    const CPoint link(3, size.cy / 2);

    EXPECT_FALSE(m_drawer.OnSetCursor(window.m_hWnd, CPoint(150, 80)));
    EXPECT_EQ(window.m_nRedraws, 0);
    EXPECT_TRUE(m_drawer.OnSetCursor(window.m_hWnd, link));
    EXPECT_TRUE(m_drawer.OnSetCursor(window.m_hWnd, CPoint(link.x + 1, link.y)));
    EXPECT_EQ(window.m_nRedraws, 1);
    EXPECT_EQ(window.m_lLastRedrawParam, 77);
    EXPECT_EQ(GetWindowCursor(window.m_hWnd), LoadCursor(nullptr, IDC_HAND));
    m_drawer.DrawPreparedOutput(&m_dc, &rect);
    EXPECT_TRUE(m_canvas.HasInkOf(rect, 0)) << "the link under the mouse is red";

    EXPECT_FALSE(m_drawer.OnSetCursor(window.m_hWnd, CPoint(150, 80)));
    EXPECT_EQ(window.m_nRedraws, 2);
    EXPECT_EQ(GetWindowCursor(window.m_hWnd), nullptr);
    window.DestroyWindow();
}

TEST_F(PPHtmlDrawerTest, TheKitsOwnTagsAndDamagedTextsLayOutWithoutHarm)
{
    const CSize plain = m_drawer.PrepareOutput(&m_dc, "Saved");
    EXPECT_EQ(m_drawer.PrepareOutput(&m_dc, "<right>Saved</right>").cy, plain.cy);
    EXPECT_EQ(m_drawer.PrepareOutput(&m_dc, "<blink><zolt attr=\"x\">Saved</zolt>").cy, plain.cy);
    // A text that is no HTML keeps its signs.
    const CSize signs = m_drawer.PrepareOutput(&m_dc, "a < b & c > d");
    EXPECT_GT(signs.cx, m_drawer.PrepareOutput(&m_dc, "a  b  c  d").cx);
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
        m_drawer.PrepareOutput(&m_dc, text, 1);
        const CRect rect(0, 0, 100, 50);
        m_drawer.DrawPreparedOutput(&m_dc, &rect);
        EXPECT_EQ(m_drawer.GetLinkAt(CPoint(1, 1)), "") << text;
    }
    m_drawer.DrawPreparedOutput(nullptr, nullptr);
}
