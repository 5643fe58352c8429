#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/LogLines.h"
#include "common/ProcessLogTest.h"
#include "common/SourceFolders.h"
#include "common/TemporaryFolder.h"
#include "foundation/ProgramFolders.h"
#include "litho/LithoDesignView.h"
#include "litho/LithoSettings.h"
#include "litho/compiler/LithoCompiler.h"
#include "litho/expression/PolynomialMember.h"
#include "litho/expression/PolynomialTree.h"
#include "litho/instructions/LithoFont.h"
#include "litho/instructions/LithoFontCache.h"
#include "litho/instructions/LithoInstChar.h"
#include "litho/instructions/LithoInstLine.h"
#include "litho/instructions/LithoInstText.h"
#include "litho/run/LithoProgram.h"
#include "litho/run/LithoRuntime.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/MessageBox.h"

namespace
{
constexpr const char* HEAD = "Zolt file copyright ZQK\r\nZolt Lithography font file\r\n";

// "A" 2 high and 1 wide with an advance of 1.5, "B" a blank of advance 1, "-" one stroke.
const std::string SMALL_FONT = std::string(HEAD) + "Character 'A':\r\n"
                                                   "    Amplitude (1.5, 2)\r\n"
                                                   "    begin\r\n"
                                                   "        Line (Begin = (0, 0), End = (0.5, 2))\r\n"
                                                   "        Line (End = (1, 0))\r\n"
                                                   "    end\r\n"
                                                   "Character 'B':\r\n"
                                                   "    Amplitude (1, 2)\r\n"
                                                   "    begin\r\n"
                                                   "    end\r\n"
                                                   "Character '-':\r\n"
                                                   "    Amplitude (1, 2)\r\n"
                                                   "    begin\r\n"
                                                   "        Line (Begin = (0, 1), End = (1, 1))\r\n"
                                                   "    end\r\n";

_PolynomialMember* Number(double lfValue, const char* pszText)
{
    _PolynomialMember* pNumber = NewFloatMember(lfValue);
    SetText(pNumber, pszText);
    return pNumber;
}

CRealPoint EndOf(const CLithoInstruction* pInstruction)
{
    CRealPoint end;
    EXPECT_TRUE(dynamic_cast<const CLithoInstLine*>(pInstruction)->EvaluateEndPoint(nullptr, &end));
    return end;
}

CRealPoint BeginOf(const CLithoInstruction* pInstruction)
{
    CRealPoint begin;
    EXPECT_TRUE(dynamic_cast<const CLithoInstLine*>(pInstruction)->EvaluateStartPoint(nullptr, &begin));
    return begin;
}

int CountGlyphs(const CLithoInstBlock& block)
{
    int count = 0;
    for (int i = 0; i < block.GetChildCount(); ++i)
    {
        const auto* pInner = dynamic_cast<const CLithoInstBlock*>(block.GetChild(i));
        count += dynamic_cast<const CLithoInstChar*>(pInner) ? 1 : pInner ? CountGlyphs(*pInner) : 0;
    }
    return count;
}

int CountStrokes(const CLithoInstBlock& block)
{
    int count = 0;
    for (int i = 0; i < block.GetChildCount(); ++i)
    {
        const auto* pInner = dynamic_cast<const CLithoInstBlock*>(block.GetChild(i));
        count += pInner ? CountStrokes(*pInner) : 1;
    }
    return count;
}

// A lithography folder of its own with a font cache, the settings and a design view of 100 nm;
// message boxes are answered and kept.
class LithoFontTest : public ProcessLogTest
{
protected:
    void SetUp() override
    {
        ProcessLogTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        SetLithoFolder(m_folder.Path().string().c_str());
        SetLithoFontCache(&m_cache);
        m_settings.SetSize(CMeasure(100.0, "nm"));
        SetLithoSettings(&m_settings);
        m_view.SetClientRect(RECT{0, 0, 101, 101});
        m_view.SetDesignSize(m_settings.GetSize());
        SetLithoDesignView(&m_view);
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_messages.push_back(params.strText);
                m_types.push_back(params.uType);
                return IDOK;
            });
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        SetLithoDesignView(nullptr);
        SetLithoSettings(nullptr);
        SetLithoFontCache(nullptr);
        SetLithoFolder("");
        ProcessLogTest::TearDown();
    }

    CString Write(const std::string& name, const std::string& bytes) const
    {
        return m_folder.WriteFile(name, bytes).c_str();
    }
    std::unique_ptr<CLithoInstBlock> Compile(const std::string& text)
    {
        CLithoCompiler compiler;
        std::unique_ptr<CLithoInstBlock> pRoot(compiler.CompileText(text.c_str()));
        for (int i = 0; i < compiler.GetErrorCount(); ++i)
            m_errors.push_back(compiler.GetError(i));
        return pRoot;
    }

    CTemporaryFolder m_folder;
    CLithoFontCache m_cache;
    CLithoSettings m_settings;
    CLithoDesignView m_view;
    std::vector<CString> m_messages;
    std::vector<UINT> m_types;
    std::vector<CString> m_errors;
};
} // namespace

TEST_F(LithoFontTest, FontFilesAreRecognisedByTheirFirstTwoLines)
{
    struct Case_t
    {
        const char* pszBytes;
        bool bFont;
    } const cases[] = {
        {"Zolt file copyright ZQK\nZolt Lithography font file\n", true},
        {"ZOLT FILE COPYRIGHT KORVANE and more\r\nzolt lithography FONT FILE 2\r\n", true},
        {"Zolt file copyright Zolt solutions\nZolt Lithography font file", true},
        {"Zolt file copyright Nobody\nZolt Lithography font file\n", false},
        {"Zolt file copyright ZQK\nZolt Lithography\n", false},
        {"Zolt file copyright ZQK\n", false},
        {"", false},
    };
    int index = 0;
    for (const Case_t& test : cases)
    {
        const CString path = Write("case" + std::to_string(index++) + ".fnt", test.pszBytes);
        EXPECT_EQ(CLithoFont::IsFontFile(path), test.bFont) << test.pszBytes;
        CLithoFont font;
        EXPECT_EQ(font.Load(path), test.bFont ? 0 : -1) << test.pszBytes;
    }
    CLithoFont font;
    EXPECT_FALSE(CLithoFont::IsFontFile(Write("x", "") + "-missing"));
    EXPECT_EQ(font.Load(m_folder.Path().string().c_str()), -1);
}

TEST_F(LithoFontTest, DamagedSectionsAddNothingAndTheLoadGoesOn)
{
    const std::string text = std::string(HEAD) +
                             // No quote: the header does not scan; its strokes are skipped.
                             "Character A:\r\n    Amplitude (9, 9)\r\n    begin\r\n"
                             "        Line (End = (9, 9))\r\n    end\r\n"
                             // A byte of 128 or more names no code.
                             "Character '\xE9':\r\n    Amplitude (9, 9)\r\n    begin\r\n"
                             "        Line (End = (9, 9))\r\n    end\r\n"
                             "Some line between sections\r\n"
                             // The space, an amplitude that does not scan, bad strokes, END.
                             "Character ' ':\r\n    Amplitude 3\r\n    begin\r\n"
                             "        Line (End = (1, ))\r\n"
                             "        Move (Point = (1, 1))\r\n"
                             "        // a Lonely comment\r\n"
                             "        x = 1; LINE (begin = (0, 0), end = (2, 0))\r\n"
                             "        Point (Point = (1, 1))\r\n"
                             "    END\r\n"
                             // "end" without its four blanks is a stroke line, dropped.
                             "Character 'x':\r\n    Amplitude (0.5, 1)\r\n    begin\r\n"
                             "end\r\n"
                             "        Line (Begin = (0, 0), End = (1, 1))\r\n"
                             "    End\r\n"
                             // Cut in the middle of its strokes.
                             "Character 'y':\r\n    Amplitude (0.25, 1)\r\n    begin\r\n"
                             "        Line (Begin = (0, 0), End = (0, 1))\r\n"
                             "        Line (End = (1";
    CLithoFont font;
    ASSERT_EQ(font.Load(Write("damaged.fnt", text)), 0);
    EXPECT_EQ(font.GetAmplitude('A'), CRealPoint(0.0, 0.0));
    EXPECT_EQ(font.GetGlyph('A'), nullptr);
    EXPECT_EQ(font.GetAmplitude(' '), CRealPoint(0.0, 0.0));
    ASSERT_NE(font.GetGlyph(' '), nullptr);
    ASSERT_EQ(font.GetGlyph(' ')->GetChildCount(), 1);
    EXPECT_EQ(EndOf(font.GetGlyph(' ')->GetChild(0)), CRealPoint(2.0, 0.0));
    EXPECT_EQ(font.GetGlyph(' ')->GetChild(0)->GetTokenCount(), 0);
    ASSERT_NE(font.GetGlyph('x'), nullptr);
    EXPECT_EQ(font.GetAmplitude('x'), CRealPoint(0.5, 1.0));
    EXPECT_EQ(font.GetGlyph('x')->GetChildCount(), 1);
    ASSERT_NE(font.GetGlyph('y'), nullptr);
    EXPECT_EQ(font.GetGlyph('y')->GetChildCount(), 1);
    EXPECT_TRUE(LogContains("Section skipped"));
    EXPECT_TRUE(LogContains("Stroke dropped"));
    // Codes outside the table.
    EXPECT_EQ(font.GetGlyph(128), nullptr);
    EXPECT_EQ(font.GetAmplitude(-1), CRealPoint(0.0, 0.0));

    // A file cut at every byte loads or is refused, never more.
    const std::string whole = SMALL_FONT;
    for (std::size_t length = 0; length <= whole.size(); length += 7)
    {
        CLithoFont cut;
        const int result = cut.Load(Write("cut.fnt", whole.substr(0, length)));
        EXPECT_TRUE(result == 0 || result == -1);
        EXPECT_LE(cut.GetGlyph('A') ? cut.GetGlyph('A')->GetChildCount() : 0, 2);
    }

    // A code read again replaces its glyph.
    CLithoFont again;
    ASSERT_EQ(again.Load(Write("small.fnt", SMALL_FONT)), 0);
    ASSERT_EQ(again.Load(Write("again.fnt", std::string(HEAD) + "Character 'A':\r\n    Amplitude (3, 4)\r\n"
                                                                "    begin\r\n    end\r\n")),
              0);
    EXPECT_EQ(again.GetAmplitude('A'), CRealPoint(3.0, 4.0));
    EXPECT_TRUE(again.GetGlyph('A')->IsEmpty());
    EXPECT_EQ(again.GetAmplitude('-'), CRealPoint(1.0, 2.0));
}

TEST_F(LithoFontTest, TheShippedFontHoldsEveryLetterDigitAndCommonPunctuation)
{
    const std::string path = ResourcesDir() + "/Litho/Normal.fnt";
    CLithoFont font;
    ASSERT_EQ(font.Load(path.c_str()), 0);
    std::ifstream in(path);
    std::stringstream contents;
    contents << in.rdbuf();
    int written = 0;
    for (std::size_t at = contents.str().find("Line ("); at != std::string::npos;
         at = contents.str().find("Line (", at + 1))
        ++written;
    int loaded = 0;
    for (int code = 0; code < CLithoFont::CHARACTER_COUNT; ++code)
        loaded += font.GetGlyph(code) ? font.GetGlyph(code)->GetChildCount() : 0;
    EXPECT_EQ(loaded, written);
    EXPECT_EQ(font.GetAmplitude('A').y, 1.0);
    const std::string drawn =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,:;!?-+=/()'\"*%";
    for (char character : drawn)
    {
        ASSERT_NE(font.GetGlyph(character), nullptr) << character;
        EXPECT_FALSE(font.GetGlyph(character)->IsEmpty()) << character;
        EXPECT_GT(font.GetAmplitude(character).x, 0.0) << character;
    }
    EXPECT_GT(font.GetAmplitude(' ').x, 0.0);
}

TEST_F(LithoFontTest, LinesAreLaidOutAlongThePenAndScaledToTheHeightOfA)
{
    CLithoFont font;
    ASSERT_EQ(font.Load(Write("small.fnt", SMALL_FONT)), 0);
    // Unscaled into a plain block: glyphs at the pen, a blank keeps its box.
    CLithoInstBlock block;
    font.BuildTextLine("AB-\xC4", 0.0, &block);
    ASSERT_EQ(block.GetChildCount(), 4);
    const auto* pA = dynamic_cast<const CLithoInstChar*>(block.GetChild(0));
    const auto* pB = dynamic_cast<const CLithoInstChar*>(block.GetChild(1));
    const auto* pDash = dynamic_cast<const CLithoInstChar*>(block.GetChild(2));
    const auto* pHigh = dynamic_cast<const CLithoInstChar*>(block.GetChild(3));
    ASSERT_TRUE(pA && pB && pDash && pHigh);
    EXPECT_EQ(BeginOf(pA->GetChild(0)), CRealPoint(0.0, 0.0));
    EXPECT_TRUE(pB->IsEmpty());
    EXPECT_EQ(pB->GetFirstCorner(), CRealPoint(1.5, 2.0));
    EXPECT_EQ(pB->GetSecondCorner(), CRealPoint(2.5, 0.0));
    EXPECT_EQ(EndOf(pDash->GetChild(0)), CRealPoint(3.5, 1.0));
    // A byte of 128 or more is code 0: an empty glyph without advance.
    EXPECT_TRUE(pHigh->IsEmpty());
    EXPECT_EQ(pHigh->GetFirstCorner(), CRealPoint(3.5, 0.0));

    // A text centres each line on its position; size 10 makes "A" 10 high.
    CLithoInstText text;
    font.BuildTextLine("AA", 10.0, &text);
    ASSERT_EQ(text.GetChildCount(), 2);
    CRealPoint topLeft;
    CRealPoint bottomRight;
    text.GetBoundingBox(&topLeft, &bottomRight);
    // The glyphs span 0 to 12.5 scaled; the block's extent is 12.5, half of it to the left.
    EXPECT_DOUBLE_EQ(topLeft.x, -6.25);
    EXPECT_DOUBLE_EQ(topLeft.y, 10.0);
    EXPECT_DOUBLE_EQ(bottomRight.x, 6.25);
    EXPECT_DOUBLE_EQ(bottomRight.y, 0.0);

    // A font without a height for "A" lays out unscaled, with a log line.
    CLithoFont flat;
    ASSERT_EQ(
        flat.Load(Write("flat.fnt", std::string(HEAD) + "Character '-':\r\n    Amplitude (1, 2)\r\n"
                                                        "    begin\r\n"
                                                        "        Line (Begin = (0, 1), End = (1, 1))\r\n"
                                                        "    end\r\n")),
        0);
    CLithoInstBlock unscaled;
    flat.BuildTextLine("-", 10.0, &unscaled);
    EXPECT_EQ(EndOf(dynamic_cast<const CLithoInstBlock*>(unscaled.GetChild(0))->GetChild(0)),
              CRealPoint(1.0, 1.0));
    EXPECT_TRUE(LogContains("no height"));
    CLithoInstBlock glyph;
    flat.AppendGlyph('-', 10.0, &glyph);
    EXPECT_EQ(EndOf(glyph.GetChild(0)), CRealPoint(1.0, 1.0));
    font.AppendGlyph('-', 10.0, &glyph);
    EXPECT_EQ(EndOf(glyph.GetChild(1)), CRealPoint(5.0, 5.0));
}

TEST_F(LithoFontTest, TextsWithBreaksGetOneNestedTextPerLineOneHeightOfALower)
{
    CLithoFont font;
    ASSERT_EQ(font.Load(Write("small.fnt", SMALL_FONT)), 0);
    struct Case_t
    {
        const char* pszText;
        int iNested;
        int iGlyphs;
    } const cases[] = {
        {"", 0, 0},
        {"A", 0, 1},
        // A break that ends the text stays in it: its characters get their (empty) glyphs.
        {"A\\n", 0, 3},
        {"A\n", 0, 2},
        {"A\\nA", 2, 2},
        {"-\nA\\n-", 3, 3},
    };
    for (const Case_t& test : cases)
    {
        CLithoInstBlock block;
        font.BuildText(test.pszText, 10.0, &block);
        int nested = 0;
        for (int i = 0; i < block.GetChildCount(); ++i)
            nested += dynamic_cast<const CLithoInstText*>(block.GetChild(i)) != nullptr;
        EXPECT_EQ(nested, test.iNested) << test.pszText;
        EXPECT_EQ(CountGlyphs(block), test.iGlyphs) << test.pszText;
    }
    CLithoInstBlock block;
    font.BuildText("A\\nA", 10.0, &block);
    ASSERT_EQ(block.GetChildCount(), 2);
    const auto* pFirst = dynamic_cast<const CLithoInstText*>(block.GetChild(0));
    const auto* pSecond = dynamic_cast<const CLithoInstText*>(block.GetChild(1));
    ASSERT_TRUE(pFirst && pSecond);
    CRealPoint first;
    CRealPoint second;
    ASSERT_TRUE(pFirst->GetPosition(&first));
    ASSERT_TRUE(pSecond->GetPosition(&second));
    EXPECT_EQ(first, CRealPoint(0.0, 0.0));
    EXPECT_EQ(second, CRealPoint(0.0, -10.0));
    CRealPoint topLeft;
    pSecond->GetBoundingBox(&topLeft, nullptr);
    EXPECT_DOUBLE_EQ(topLeft.y, 0.0);
    EXPECT_DOUBLE_EQ(topLeft.x, -2.5);
}

TEST_F(LithoFontTest, TheCacheKeepsEachFontOnceUnderItsAbsoluteName)
{
    Write("Small.fnt", SMALL_FONT);
    CLithoFont* pFont = m_cache.GetFont("Small.fnt");
    ASSERT_NE(pFont, nullptr);
    CString absolute = CString(m_folder.Path().string().c_str()) + "/small.FNT";
    EXPECT_EQ(m_cache.Find(absolute), pFont);
    EXPECT_EQ(m_cache.GetFont(absolute), pFont);
    EXPECT_EQ(m_cache.Find("Other.fnt"), nullptr);
    // Not loaded, not cached: a later call tries again.
    EXPECT_EQ(m_cache.GetFont("Later.fnt"), nullptr);
    Write("Later.fnt", SMALL_FONT);
    EXPECT_NE(m_cache.GetFont("Later.fnt"), nullptr);
    // A font is never read again.
    Write("Small.fnt", "changed");
    EXPECT_EQ(m_cache.GetFont("Small.fnt"), pFont);

    // The settings' font file changes only to one that loads.
    EXPECT_EQ(m_settings.GetFontFile(), CString(m_folder.Path().string().c_str()) + "/Normal.fnt");
    EXPECT_EQ(m_settings.GetDefaultFont(), nullptr);
    EXPECT_FALSE(m_settings.SetFontFile("Missing.fnt"));
    EXPECT_TRUE(m_settings.SetFontFile(absolute));
    EXPECT_EQ(m_settings.GetDefaultFont(), pFont);
}

TEST_F(LithoFontTest, TextStatementsBecomeGlyphBlocksAtTheirPosition)
{
    Write("Normal.fnt", SMALL_FONT);
    const auto pRoot = Compile("begin\r\n    Text (Text = \"A-\", Position = (10, 5), Size = 10)\r\nend");
    ASSERT_TRUE(pRoot) << (m_errors.empty() ? CString() : m_errors[0]);
    auto* pText = dynamic_cast<CLithoInstText*>(pRoot->GetChild(0));
    ASSERT_NE(pText, nullptr);
    EXPECT_EQ(pText->GetBlockKind(), LITHO_BLOCK_TEXT);
    EXPECT_EQ(pText->GetText(), CString("A-"));
    EXPECT_EQ(pText->GetChildCount(), 2);
    CRealPoint topLeft;
    CRealPoint bottomRight;
    pText->GetBoundingBox(&topLeft, &bottomRight);
    // 12.5 wide, centred on x = 10; the baseline at y = 5.
    EXPECT_DOUBLE_EQ(topLeft.x, 3.75);
    EXPECT_DOUBLE_EQ(topLeft.y, 15.0);
    EXPECT_DOUBLE_EQ(bottomRight.x, 16.25);
    EXPECT_DOUBLE_EQ(bottomRight.y, 5.0);
    EXPECT_TRUE(pText->HasDrawing());
    EXPECT_EQ(pText->GetSourceCode(1, true),
              CString("    Text (text = \"A-\", position = (10, 5), size = 10, font = \"Normal.fnt\")"));
    EXPECT_TRUE(m_messages.empty());

    // Drawn into a bitmap of the 100 nm design: the dash's stroke at y = 10 nm.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 101, 101);
    CBitmap* pOld = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 101, 101, RGB(255, 255, 255));
    const CRealPoint extent(100.0, 100.0);
    pText->Draw(&dc, SIZE{101, 101}, POINT{0, 0}, &extent, 1);
    EXPECT_NE(dc.GetPixel(63, 40), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(40, 40), RGB(255, 255, 255));
    dc.SelectObject(pOld);

    // A hit on a stroke selects the text's strokes.
    EXPECT_GE(pText->HitTest(CRealPoint(14.0, 10.0), nullptr, false), 0.0);
    EXPECT_TRUE(pText->IsSelected());

    // The expansion gives the strokes in plain blocks.
    LithoProgram_t program;
    CStringArray report;
    LithoNode_t** ppExpanded = LithoExpandNode(pText->GetNode(), &program, &report);
    ASSERT_NE(ppExpanded, nullptr);
    ASSERT_NE(ppExpanded[0], nullptr);
    auto* pExpanded = dynamic_cast<CLithoInstBlock*>(CLithoInstruction::GetInstruction(ppExpanded[0]));
    ASSERT_NE(pExpanded, nullptr);
    EXPECT_EQ(pExpanded->GetBlockKind(), LITHO_BLOCK_PLAIN);
    EXPECT_EQ(CountStrokes(*pExpanded), 3);
    LithoDeleteNodeList(ppExpanded);
}

TEST_F(LithoFontTest, TextStatementArgumentsAndTheirErrors)
{
    Write("Normal.fnt", SMALL_FONT);
    struct Case_t
    {
        const char* pszStatement;
        const char* pszError;
    } const cases[] = {
        {"Text (Text = \"A\", Size = 2)", "Error. Argument \"Position\" is NOT OPTIONAL.\n"},
        {"Text (Size = 2)", "Error. Argument \"Text\" is NOT OPTIONAL.\n"},
        {"Text (Text = 3, Position = (0, 0), Size = 2)", nullptr},
        {"Text (Text = \"A\", Position = (0, 0), Size = 2, Font = \"Normal.fnt\", Stretch = 2)", ""},
    };
    for (const Case_t& test : cases)
    {
        m_errors.clear();
        const auto pRoot = Compile(std::string("begin\r\n") + test.pszStatement + "\r\nend");
        if (test.pszError && *test.pszError)
        {
            EXPECT_FALSE(pRoot);
            ASSERT_EQ(m_errors.size(), 1u) << test.pszStatement;
            EXPECT_GT(m_errors[0].Find(test.pszError), 0) << m_errors[0];
        }
        else if (test.pszError)
            EXPECT_TRUE(pRoot) << test.pszStatement;
        else
            EXPECT_FALSE(pRoot) << test.pszStatement;
    }
    // A program cut inside a point argument fails without reading past its last token.
    for (const char* pszCut : {"begin\r\nText (Text = \"A\", Position = (1", "begin\r\nLine (End = (1, 2"})
    {
        m_errors.clear();
        EXPECT_FALSE(Compile(pszCut)) << pszCut;
        EXPECT_FALSE(m_errors.empty()) << pszCut;
    }
}

TEST_F(LithoFontTest, SourceTextOfTexts)
{
    Write("Normal.fnt", SMALL_FONT);
    Write("Small.fnt", SMALL_FONT);
    struct Case_t
    {
        const char* pszStatement;
        const char* pszSource;
    } const cases[] = {
        {"Text (Text = 'say \"A\"', Position = (0, 0), Size = 1)",
         "Text (text = 'say \"A\"', position = (0, 0), size = 1, font = \"Normal.fnt\")"},
        {"Text (Text = \"A\", Position = (1, 2), Size = 3, Stretch = 2, Font = \"Small.fnt\")",
         "Text (text = \"A\", position = (1, 2), size = 3, stretch = 2, font = \"Small.fnt\")"},
        {"Text (Text = \"A\", Position = (0, 0), Size = 1, Stretch = 1)",
         "Text (text = \"A\", position = (0, 0), size = 1, font = \"Normal.fnt\")"},
    };
    for (const Case_t& test : cases)
    {
        const auto pRoot = Compile(std::string("begin\r\n") + test.pszStatement + "\r\nend");
        ASSERT_TRUE(pRoot) << test.pszStatement;
        EXPECT_EQ(pRoot->GetChild(0)->GetSourceCode(0, true), CString(test.pszSource));
    }
    // A font given as a full path regenerates with its file name.
    const std::string full = m_folder.Path().string() + "/Small.fnt";
    const auto pRoot =
        Compile("begin\r\nText (Text = \"A\", Position = (0, 0), Size = 1, Font = \"" + full + "\")\r\nend");
    ASSERT_TRUE(pRoot);
    EXPECT_EQ(pRoot->GetChild(0)->GetSourceCode(0, true),
              CString("Text (text = \"A\", position = (0, 0), size = 1, font = \"Small.fnt\")"));
}

TEST_F(LithoFontTest, MovingScalingRotatingAndCopyingATextKeepItsGlyphsInStep)
{
    Write("Normal.fnt", SMALL_FONT);
    CLithoInstText text;
    // Stretch 2: the glyphs are twice as wide.
    text.SetContents("A", Number(10.0, "10"), Number(4.0, "4"), Number(5.0, "5"), Number(2.0, "2"), "");
    CRealPoint topLeft;
    CRealPoint bottomRight;
    text.GetBoundingBox(&topLeft, &bottomRight);
    EXPECT_DOUBLE_EQ(topLeft.x, 4.0 - 5.0);
    EXPECT_DOUBLE_EQ(bottomRight.x, 4.0 + 5.0);
    EXPECT_DOUBLE_EQ(topLeft.y, 15.0);

    text.Move(10.0, 0.0);
    CRealPoint position;
    ASSERT_TRUE(text.GetPosition(&position));
    EXPECT_EQ(position, CRealPoint(14.0, 5.0));
    EXPECT_EQ(
        text.GetSourceCode(0, true),
        CString("Text (text = \"A\", position = (14, 5), size = 10, stretch = 2, font = \"Normal.fnt\")"));

    text.Scale(2.0, 1.0);
    ASSERT_TRUE(text.GetPosition(&position));
    EXPECT_EQ(position, CRealPoint(28.0, 5.0));
    EXPECT_EQ(
        text.GetSourceCode(0, true),
        CString("Text (text = \"A\", position = (28, 5), size = 10, stretch = 4, font = \"Normal.fnt\")"));
    text.GetBoundingBox(&topLeft, &bottomRight);
    EXPECT_DOUBLE_EQ(topLeft.x, 28.0 - 10.0);
    EXPECT_DOUBLE_EQ(bottomRight.x, 28.0 + 10.0);

    text.Rotate(90.0);
    CRealPoint rotated;
    text.GetBoundingBox(&rotated, nullptr);
    EXPECT_EQ(rotated, topLeft);

    // The copy lays its glyphs out again, at the same place.
    const std::unique_ptr<CLithoInstruction> pCopy(text.CreateCopy());
    auto* pCopied = dynamic_cast<CLithoInstText*>(pCopy.get());
    ASSERT_NE(pCopied, nullptr);
    EXPECT_EQ(pCopied->GetChildCount(), 1);
    CRealPoint copiedTopLeft;
    CRealPoint copiedBottomRight;
    pCopied->GetBoundingBox(&copiedTopLeft, &copiedBottomRight);
    EXPECT_NEAR(copiedTopLeft.x, topLeft.x, 1e-9);
    EXPECT_NEAR(copiedBottomRight.x, bottomRight.x, 1e-9);
    EXPECT_EQ(pCopied->GetSourceCode(0, true), text.GetSourceCode(0, true));

    // A position of variables leaves the glyphs where the layout put them, and the text unmovable.
    CLithoInstText variable;
    variable.SetContents("A", NewFloatMember(10.0), NewVariableMember(99, "x0"), NewFloatMember(5.0), nullptr,
                         "");
    EXPECT_FALSE(variable.GetPosition(nullptr));
    variable.GetBoundingBox(&topLeft, nullptr);
    EXPECT_DOUBLE_EQ(topLeft.x, -2.5);
    variable.Move(1.0, 1.0);
    variable.GetBoundingBox(&rotated, nullptr);
    EXPECT_EQ(rotated, topLeft);
}

TEST_F(LithoFontTest, MissingFontsFallBackToTheDefaultOrLayOutNothing)
{
    // Neither the named nor the default font: no glyphs.
    CLithoInstText none;
    none.SetContents("A", NewFloatMember(1.0), NewFloatMember(0.0), NewFloatMember(0.0), nullptr,
                     "Missing.fnt");
    EXPECT_TRUE(none.IsEmpty());
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(m_messages[0], CString("Could not load font \"Missing.fnt\". Default font will be used."));
    EXPECT_EQ(m_messages[1], CString("Font not found."));
    EXPECT_EQ(m_types[1] & MB_ICONMASK, MB_ICONHAND);
    const std::unique_ptr<CLithoInstruction> pCopy(none.CreateCopy());
    EXPECT_TRUE(dynamic_cast<CLithoInstBlock*>(pCopy.get())->IsEmpty());

    // The default font stands in for one that does not load.
    m_messages.clear();
    Write("Normal.fnt", SMALL_FONT);
    CLithoInstText fallback;
    fallback.SetContents("AA", NewFloatMember(1.0), NewFloatMember(0.0), NewFloatMember(0.0), nullptr,
                         "Missing.fnt");
    EXPECT_EQ(fallback.GetChildCount(), 2);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(fallback.GetFontName(), CString("Missing.fnt"));

    // A size of variables lays out nothing and says nothing.
    m_messages.clear();
    CLithoInstText variable;
    variable.SetContents("A", NewVariableMember(99, "s"), NewFloatMember(0.0), NewFloatMember(0.0), nullptr,
                         "");
    EXPECT_TRUE(variable.IsEmpty());
    EXPECT_TRUE(m_messages.empty());
    EXPECT_TRUE(variable.GetText().IsEmpty());
}
