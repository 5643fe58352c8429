#include "foundation/FormattedString.h"

#include <vector>

#include <gtest/gtest.h>

#include <cstring>

#include "common/GuiTest.h"
#include "common/InkBox.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/Font.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/RichEditCtrl.h"

namespace
{
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF RED = RGB(255, 0, 0);

TEST(FormattedStringTest, PlainTextFollowsTheGrammar)
{
    struct Case
    {
        const char* coded;
        const char* plain;
    };
    const Case cases[] = {
        {"a^^b", "a^b"},
        {"a^xb", "axb"},
        {"ab^", "ab"},
        {"m^2", "m2"},
        {"m^23s", "m23s"},
        {"^{H^2O^}", "H2O"},
        {"^@a^#^[b^]^{c^}", "abc"},
        {"[x]{y}", "[x]{y}"},
        {"^^[", "^["},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFormattedString(c.coded, false).GetPlainText(), c.plain) << c.coded;
}

TEST(FormattedStringTest, EscapingDoublesCaretsBeforeReplacingSuperscriptDigits)
{
    EXPECT_EQ(CFormattedString("x\xB2 ^", true).GetText(), "x^[2^] ^^");
    EXPECT_EQ(CFormattedString("\xB9\xB3", true).GetText(), "^[1^]^[3^]");
    EXPECT_EQ(CFormattedString("a^b", true).GetPlainText(), "a^b");
    EXPECT_EQ((CFormattedString("a^[", false) + CFormattedString("2^]", false)).GetText(), "a^[2^]");
}

TEST(FormattedStringTest, PositionsMapBetweenPlainAndCodedText)
{
    const CFormattedString text("a^^b^[c^]", false);
    int carets = -1;
    EXPECT_EQ(text.PlainToCodedIndex(0, &carets), 0);
    EXPECT_EQ(carets, 0);
    // The literal caret sits at its first caret.
    EXPECT_EQ(text.PlainToCodedIndex(1, &carets), 1);
    EXPECT_EQ(carets, 1);
    EXPECT_EQ(text.PlainToCodedIndex(2), 3);
    EXPECT_EQ(text.PlainToCodedIndex(3), 6);
    EXPECT_EQ(text.PlainToCodedIndex(-1), -1);
    EXPECT_EQ(text.PlainToCodedIndex(4, &carets), 8) << "beyond the plain text: the last coded position";
    EXPECT_EQ(carets, 1);
    EXPECT_EQ(CFormattedString("ab^^", false).PlainToCodedIndex(9), 2) << "the first caret of a final ^^";

    EXPECT_EQ(text.CodedToPlainIndex(0), 0);
    EXPECT_EQ(text.CodedToPlainIndex(1), 1);
    EXPECT_EQ(text.CodedToPlainIndex(2), 1);
    // Inside a code: the character before it.
    EXPECT_EQ(text.CodedToPlainIndex(5), 2);
    EXPECT_EQ(text.CodedToPlainIndex(6), 3);
    EXPECT_EQ(text.CodedToPlainIndex(8), 3);
    EXPECT_EQ(text.CodedToPlainIndex(9), -1);
    EXPECT_EQ(text.CodedToPlainIndex(-1), -1);
}

TEST(FormattedStringTest, InsertedTextIsEscapedAndPlacedByEitherPosition)
{
    CFormattedString text("a^[b^]", false);
    text.InsertText("^", 1, true);
    EXPECT_EQ(text.GetText(), "a^[^^b^]");
    text.InsertText("z", 99, true);
    EXPECT_EQ(text.GetText(), "a^[^^b^]z") << "appended beyond the last plain character";
    text.InsertText("x\xB2", 0, false);
    EXPECT_EQ(text.GetText(), "x^[2^]a^[^^b^]z");
    EXPECT_EQ(text.GetPlainText(), "x2a^bz");
}

TEST(FormattedStringTest, ApplyFormatMergesSplitsAndNormalises)
{
    constexpr int SUB = CFormattedString::FORMAT_SUBSCRIPT;
    constexpr int SUPER = CFormattedString::FORMAT_SUPERSCRIPT;
    constexpr int SYMBOL = CFormattedString::FORMAT_SYMBOL;
    struct Case
    {
        const char* coded;
        int start;
        int end;
        int type;
        const char* expected;
    };
    const Case cases[] = {
        {"abcd", 1, 3, SUPER, "a^[bc^]d"},
        // Inside a subscript run: closed before, reopened after, no empty runs at either edge.
        {"^{abcd^}", 1, 3, SUPER, "^{a^}^[bc^]^{d^}"},
        {"^{abcd^}", 0, 2, SUPER, "^[ab^]^{cd^}"},
        {"^{abcd^}", 2, 4, SUPER, "^{ab^}^[cd^]"},
        {"^[abc^]", 1, 2, SUB, "^[a^]^{b^}^[c^]"},
        // Overlapping and touching runs of the style become one.
        {"a^[bc^]de", 2, 4, SUPER, "a^[bcd^]e"},
        {"a^[b^]cd", 2, 3, SUPER, "a^[bc^]d"},
        {"^[a^]b^[c^]", 1, 2, SUPER, "^[abc^]"},
        {"^{ab^}", 0, 2, SUB, "^{ab^}"},
        // Symbol runs never nest, and the sizes inside them stay.
        {"^@ab^#cd", 1, 3, SYMBOL, "^@abc^#d"},
        {"^@a^@b^#c^#", 0, 1, SYMBOL, "^@ab^#c"},
        {"x^[2^]", 0, 2, SYMBOL, "^@x^[2^]^#"},
        {"ab", 0, 1, 7, "^@a^#b"},
        // Clamped to the plain text; an empty range changes nothing.
        {"abc", -5, 1, SUPER, "^[a^]bc"},
        {"abc", 2, 50, SUB, "ab^{c^}"},
        {"abc", 1, 1, SUPER, "abc"},
        {"abc", 5, 9, SUPER, "abc"},
        // A final lone caret stays last; literal carets and escapes keep their two characters.
        {"ab^", 0, 2, SUPER, "^[ab^]^"},
        {"a^^b", 1, 2, SUPER, "a^[^^^]b"},
        {"m^2s", 0, 1, SUB, "^{m^}^2s"},
        // The digits of a caret's superscript run outside the range stay superscript.
        {"x^23", 1, 2, SUPER, "x^[^23^]"},
        {"x^23", 2, 3, SUB, "x^2^{3^}"},
        {"a^234", 2, 3, SUB, "a^2^{3^}^[4^]"},
        {"x^23", 1, 2, SYMBOL, "x^@^2^#^3"},
        {"x^23", 0, 1, SYMBOL, "^@x^#^23"},
    };
    // Each plain character's format as (superscript, subscript, Symbol) bits.
    const auto formats = [](const CFormattedString& text)
    {
        std::vector<int> bits(static_cast<size_t>(text.GetPlainText().GetLength()), 0);
        for (const CFormattedString::Run_t& run : text.GetRuns())
            for (int i = run.iStart; i < run.iStart + run.iLength; ++i)
                bits[static_cast<size_t>(i)] =
                    (run.bSuperscript ? 1 : 0) | (run.bSubscript ? 2 : 0) | (run.bSymbol ? 4 : 0);
        return bits;
    };
    for (const Case& c : cases)
    {
        CFormattedString text(c.coded, false);
        const std::vector<int> before = formats(text);
        EXPECT_EQ(text.ApplyFormat(c.start, c.end, c.type), c.expected) << c.coded;
        // Characters outside the range keep their format.
        const std::vector<int> after = formats(text);
        for (int i = 0; i < static_cast<int>(before.size()); ++i)
            if (i < c.start || i >= c.end)
            {
                EXPECT_EQ(after[static_cast<size_t>(i)], before[static_cast<size_t>(i)])
                    << c.coded << " at " << i;
            }
        EXPECT_EQ(text.GetText(), c.expected);
        EXPECT_EQ(text.GetPlainText(), CFormattedString(c.coded, false).GetPlainText()) << c.coded;
        // Twice over the same range: the same single pair of codes.
        EXPECT_EQ(text.ApplyFormat(c.start, c.end, c.type), c.expected) << c.coded << " twice";
    }
}

// Drawing on a white memory bitmap with a font of character height 18.
class FormattedStringDrawTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(m_bitmap.CreateCompatibleBitmap(&m_dc, SIDE, SIDE));
        m_pOld = m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(0, 0, SIDE, SIDE, WHITE);
        m_font = LOGFONT{};
        m_font.lfHeight = -18;
        std::strcpy(m_font.lfFaceName, "Arial");
    }
    void TearDown() override
    {
        m_dc.SelectObject(m_pOld);
        GuiTest::TearDown();
    }

    // The width of the text in the font of the given height and face.
    int Width(const char* text, LONG lHeight, const char* face = "Arial")
    {
        LOGFONT font = m_font;
        font.lfHeight = lHeight;
        std::strcpy(font.lfFaceName, face);
        CFont measured;
        EXPECT_TRUE(measured.CreateFontIndirect(&font));
        CFont* pOld = m_dc.SelectObject(&measured);
        const int width = m_dc.GetTextExtent(text).cx;
        m_dc.SelectObject(pOld);
        return width;
    }
    // max(|2 x small height|, height of "L" - 2).
    int LineHeight()
    {
        CFont normal;
        EXPECT_TRUE(normal.CreateFontIndirect(&m_font));
        CFont* pOld = m_dc.SelectObject(&normal);
        const int height = m_dc.GetTextExtent("L").cy - 2;
        m_dc.SelectObject(pOld);
        return std::max(22, height);
    }
    CSize Measure(const char* coded, int angle = 0)
    {
        return CFormattedString(coded, false).Draw(&m_dc, CRect(0, 0, SIDE, SIDE), m_font, angle, RED, false);
    }
    CRect DrawAt(const char* coded, const CRect& rect, int angle = 0)
    {
        m_dc.FillSolidRect(0, 0, SIDE, SIDE, WHITE);
        CFormattedString(coded, false).Draw(&m_dc, rect, m_font, angle, RED, true);
        return InkBox(m_dc, CRect(0, 0, SIDE, SIDE));
    }

    static constexpr int SIDE = 160;
    // floor(0.6 x -18).
    static constexpr LONG SMALL = -11;
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOld = nullptr;
    LOGFONT m_font;
};

TEST_F(FormattedStringDrawTest, PiecesAreMeasuredInTheirFonts)
{
    const int L = LineHeight();
    EXPECT_EQ(Measure(""), CSize(0, L));
    EXPECT_EQ(Measure("a^^b").cx, Width("a^b", -18));
    EXPECT_EQ(Measure("a^xb").cx, Width("axb", -18));
    EXPECT_EQ(Measure("ab^").cx, Width("ab", -18)) << "a lone caret is dropped";
    // Shorthand digits are small, the character after them normal again, also inside a subscript.
    EXPECT_EQ(Measure("m^2").cx, Width("m", -18) + Width("2", SMALL));
    EXPECT_EQ(Measure("m^23s").cx, Width("m", -18) + Width("23", SMALL) + Width("s", -18));
    EXPECT_EQ(Measure("^{H^2O^}").cx, Width("H", SMALL) + Width("2", SMALL) + Width("O", -18));
    // A closing code of either size ends any size.
    EXPECT_EQ(Measure("^{a^]b").cx, Width("a", SMALL) + Width("b", -18));
    EXPECT_EQ(Measure("^@ab^#c").cx, Width("ab", -18, "Symbol") + Width("c", -18));
    EXPECT_EQ(Measure("^@^[a^]^#").cx, Width("a", SMALL, "Symbol"));
}

TEST_F(FormattedStringDrawTest, LinesStackByTheLineHeight)
{
    const int L = LineHeight();
    EXPECT_EQ(Measure("ab\r\ncdef"), CSize(Width("cdef", -18), 2 * L));
    EXPECT_EQ(Measure("ab\ncdef", 180), CSize(Width("cdef", -18), 2 * L));
    EXPECT_EQ(Measure("ab\ncdef", 90), CSize(Width("cdef", -18), L + L - 2));
    EXPECT_EQ(Measure("ab\ncdef", 270).cy, L + L - 2);
    EXPECT_EQ(Measure("wide\nw").cx, Width("wide", -18)) << "the widest line";
}

TEST_F(FormattedStringDrawTest, DrawsFromTheCornerOfItsAngleAndLowersSubscripts)
{
    const CRect rect(20, 30, 140, 150);
    EXPECT_TRUE(DrawAt("", rect).IsRectEmpty()) << "an empty text draws nothing";
    CFormattedString("ab", false).Draw(&m_dc, rect, m_font, 0, RED, false);
    EXPECT_TRUE(InkBox(m_dc, CRect(0, 0, SIDE, SIDE)).IsRectEmpty()) << "measuring draws nothing";

    const CRect normal = DrawAt("xx", rect);
    ASSERT_FALSE(normal.IsRectEmpty());
    EXPECT_GE(normal.left, rect.left);
    EXPECT_GE(normal.top, rect.top);
    EXPECT_LT(normal.top, rect.top + 18);
    bool bRed = false;
    for (int x = normal.left; x < normal.right && !bRed; ++x)
        for (int y = normal.top; y < normal.bottom && !bRed; ++y)
            bRed = m_dc.GetPixel(x, y) == RED;
    EXPECT_TRUE(bRed) << "drawn in the given colour";

    // A subscript is moved down by 18 - 11 = 7; a superscript sits at the top of the line.
    const CRect sub = DrawAt("^{xx^}", rect);
    const CRect super = DrawAt("^[xx^]", rect);
    EXPECT_GT(sub.bottom, super.bottom + 5);
    EXPECT_LT(super.bottom, normal.bottom);

    // The other angles start at the bottom-left, bottom-right and top-right corners; the glyphs
    // turn with the escapement.
    m_font.lfEscapement = m_font.lfOrientation = 900;
    const CRect up = DrawAt("xxxx", rect, 90);
    EXPECT_LE(up.bottom, rect.bottom);
    EXPECT_GT(up.bottom, rect.bottom - 10);
    EXPECT_LT(up.left, rect.left + 25);
    m_font.lfEscapement = m_font.lfOrientation = 1800;
    const CRect down = DrawAt("xxxx", rect, 180);
    EXPECT_LE(down.right, rect.right);
    EXPECT_GT(down.right, rect.right - 10);
    EXPECT_GT(down.top, rect.bottom - 25);
    m_font.lfEscapement = m_font.lfOrientation = 2700;
    const CRect right = DrawAt("xxxx", rect, 270);
    EXPECT_GE(right.top, rect.top);
    EXPECT_LT(right.top, rect.top + 10);
    EXPECT_GT(right.right, rect.right - 25);
}

class FormattedStringRichEditTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // A frame deletes itself with its window.
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Rich", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 200)));
        ASSERT_TRUE(m_edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 40), m_pFrame, 0x7E21));
    }
    void TearDown() override
    {
        m_edit.DestroyWindow();
        if (m_pFrame->GetSafeHwnd())
            m_pFrame->DestroyWindow();
        PumpPendingMessages();
        GuiTest::TearDown();
    }
    CFrameWnd* m_pFrame = nullptr;
    CRichEditCtrl m_edit;
};

TEST_F(FormattedStringRichEditTest, FormatsTravelThroughTheEditAndBack)
{
    m_edit.SetWindowText("old text");
    m_edit.SetSel(1, 3);
    const CFormattedString text("a^[2^]^{i^}^@p^#^^", false);
    text.ToRichEdit(&m_edit);
    CString shown;
    m_edit.GetWindowText(shown);
    EXPECT_EQ(shown, "a2ip^");
    long nStart = 0;
    long nEnd = 0;
    m_edit.GetSel(nStart, nEnd);
    EXPECT_EQ(nStart, 1);
    EXPECT_EQ(nEnd, 3) << "the selection stays";

    struct Expected
    {
        int index;
        DWORD effects;
        bool bSymbol;
    };
    const Expected expected[] = {
        {0, 0, false}, {1, CFE_SUPERSCRIPT, false}, {2, CFE_SUBSCRIPT, false}, {3, 0, true}, {4, 0, false}};
    for (const Expected& e : expected)
    {
        m_edit.SetSel(e.index, e.index + 1);
        CHARFORMAT2 format;
        m_edit.GetSelectionCharFormat(format);
        EXPECT_EQ(format.dwEffects & (CFE_SUPERSCRIPT | CFE_SUBSCRIPT), e.effects) << e.index;
        EXPECT_EQ(std::strcmp(format.szFaceName, "Symbol") == 0, e.bSymbol) << e.index;
    }

    CFormattedString read;
    read.FromRichEdit(&m_edit);
    EXPECT_EQ(read.GetText(), "a^[2^]^{i^}^@p^#^^");
    EXPECT_EQ(read.GetPlainText(), text.GetPlainText());

    // No window: nothing happens either way.
    CRichEditCtrl unmade;
    text.ToRichEdit(&unmade);
    read.FromRichEdit(&unmade);
    read.FromRichEdit(nullptr);
    EXPECT_EQ(read.GetText(), "a^[2^]^{i^}^@p^#^^");
}

TEST_F(FormattedStringRichEditTest, ReadingTheTextKeepsTheFormatChosenAtTheCaretForWhatIsTypedNext)
{
    m_edit.SetWindowText("Bias");
    m_edit.SetSel(4, 4);
    CHARFORMAT2 raised;
    raised.dwMask = CFM_SUBSCRIPT;
    raised.dwEffects = CFE_SUPERSCRIPT;
    ASSERT_TRUE(m_edit.SetSelectionCharFormat(raised));
    CFormattedString read;
    read.FromRichEdit(&m_edit);
    EXPECT_EQ(read.GetText(), "Bias");
    long nStart = 0;
    long nEnd = 0;
    m_edit.GetSel(nStart, nEnd);
    EXPECT_EQ(nStart, 4);
    EXPECT_EQ(nEnd, 4);
    CHARFORMAT2 caret;
    m_edit.GetSelectionCharFormat(caret);
    EXPECT_EQ(caret.dwEffects & (CFE_SUPERSCRIPT | CFE_SUBSCRIPT), static_cast<DWORD>(CFE_SUPERSCRIPT));
    m_edit.ReplaceSel("2");
    read.FromRichEdit(&m_edit);
    EXPECT_EQ(read.GetText(), "Bias^[2^]");
}
} // namespace
