#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <utility>

#include "common/GuiTest.h"
#include "common/ProcessLogTest.h"
#include "common/TemporaryFolder.h"
#include "data/CommonSTMViewInterface.h"
#include "data/GraphicLayer.h"
#include "data/GraphicLayerParam.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"

namespace
{
constexpr const char* NEW_LAYER =
    "Name: Parameter; htitle: ; hlabel: ; fixedtext: ; hunit: ; paramlayername: My parameter; htype: 0; "
    "source: 0; showname: No; transparentbackground: Yes; proportionalfontsize: Yes; fontproportion: 0.1; "
    "textcolor: rgb(0, 0, 0); backgroundcolor: rgb(255, 255, 255); position: (0.5, 0.5); "
    "font: -20|0|0|0|0|0|0|0|0|4|0|2|34|Courier New; ";

CGraphicLayerParam* HeaderLayer(CZoltImage* pImage, const char* pszSection, const char* pszKey, int iType,
                                const char* pszUnit = "")
{
    auto* pLayer = new CGraphicLayerParam;
    pLayer->SetSource(CGraphicLayerParam::SOURCE_HEADER);
    pLayer->SetSection(pszSection);
    pLayer->SetKey(pszKey);
    pLayer->SetValueType(iType);
    pLayer->SetUnit(pszUnit);
    pLayer->SetSourceImage(pImage);
    return pLayer;
}

class GraphicLayerParamTest : public ProcessLogTest
{
};
} // namespace

TEST_F(GraphicLayerParamTest, ANewLayerIsWrittenAndReadBackAsItWas)
{
    CImageSTM image;
    CGraphicLayerParam layer;
    EXPECT_EQ(layer.GetName(), "Parameter: My parameter");
    layer.SetActive(FALSE);
    layer.WriteToHeader(image.GetHeader(), 3);
    EXPECT_EQ(image.GetHeader()->GetString(CGraphicLayer::SECTION, "Layer 3"), NEW_LAYER);

    // Through the list reader: the layer comes back shown, linked to the image, equal item by item.
    image.GetHeader()->SetInt(CGraphicLayer::SECTION, CGraphicLayer::KEY_NUMBER_OF_LAYERS, 4);
    CCommonSTMViewInterface view;
    ASSERT_TRUE(view.CreateDefaultLayers());
    view.ReadLayersFromHeader(&image);
    ASSERT_EQ(view.GetLayerCount(), 4);
    auto* pRead = dynamic_cast<CGraphicLayerParam*>(view.GetLayer(3));
    ASSERT_NE(pRead, nullptr);
    EXPECT_TRUE(pRead->IsActive());
    EXPECT_EQ(pRead->GetSourceImage(), &image);
    EXPECT_EQ(pRead->GetDescription(), NEW_LAYER);

    // Every member changed survives, the copy included.
    CGraphicLayerParam changed;
    changed.SetSection("Control");
    changed.SetKey("Set Point");
    changed.SetFixedText("hello");
    changed.SetUnit("mV");
    changed.SetTitle("Bias");
    changed.SetValueType(CGraphicLayerParam::TYPE_MAGNITUDE);
    changed.SetSource(CGraphicLayerParam::SOURCE_HEADER);
    changed.SetShowName(true);
    changed.SetTransparent(false);
    changed.SetProportionalFontSize(false);
    changed.SetFontProportion(0.25);
    changed.SetTextColor(RGB(1, 2, 3));
    changed.SetBackgroundColor(RGB(4, 5, 6));
    changed.SetPosition(CRealPoint(0.125, 0.75));
    changed.SetAngle(45);
    LOGFONT font = changed.GetFont();
    font.lfWeight = 700;
    font.lfItalic = 1;
    changed.SetFont(font);
    CGraphicLayerParam reread;
    reread.ReadFromHeader(image.GetHeader(), changed.GetDescription());
    EXPECT_EQ(reread.GetDescription(), changed.GetDescription());
    EXPECT_EQ(reread.GetAngle(), 45);
    EXPECT_EQ(reread.GetFont().lfWeight, 700);
    std::unique_ptr<CGraphicLayer> pCopy(CGraphicLayer::CreateCopy(&changed));
    auto* pCopied = dynamic_cast<CGraphicLayerParam*>(pCopy.get());
    ASSERT_NE(pCopied, nullptr);
    EXPECT_EQ(pCopied->GetDescription(), changed.GetDescription());
    EXPECT_EQ(pCopied->GetName(), "Parameter: Bias");
    changed.SetTitle("");
    EXPECT_EQ(changed.GetName(), "Parameter");
}

TEST_F(GraphicLayerParamTest, HeaderValuesAreFormattedByTheirType)
{
    CImageSTM image;
    CImageHeader* pHeader = image.GetHeader();
    pHeader->SetString("Control", "Bias", "1.5 V");
    pHeader->SetString("Control", "Up", "2.5");
    pHeader->SetString("Control", "Down", "-2.5");
    pHeader->SetString("Control", "Mode", "Constant current");
    const struct
    {
        const char* key;
        int type;
        const char* unit;
        const char* text;
    } cases[] = {
        {"Bias", CGraphicLayerParam::TYPE_MAGNITUDE, "mV", "1500 mV"},
        {"Bias", CGraphicLayerParam::TYPE_MAGNITUDE, "", "1.5 V"},
        {"Up", CGraphicLayerParam::TYPE_INTEGER, "", "3"},
        {"Down", CGraphicLayerParam::TYPE_INTEGER, "", "-2"},
        {"Bias", CGraphicLayerParam::TYPE_REAL, "", "1.5"},
        {"Mode", CGraphicLayerParam::TYPE_TEXT, "", "Constant current"},
        {"Missing", CGraphicLayerParam::TYPE_TEXT, "", ""},
        {"Missing", CGraphicLayerParam::TYPE_INTEGER, "", "0"},
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<CGraphicLayerParam> pLayer(HeaderLayer(&image, "Control", c.key, c.type, c.unit));
        EXPECT_EQ(pLayer->BuildText(), c.text) << c.key << " " << c.type;
    }
    std::unique_ptr<CGraphicLayerParam> pNamed(HeaderLayer(&image, "Control", "Mode", 0));
    pNamed->SetShowName(true);
    pNamed->SetTitle("Feedback");
    EXPECT_EQ(pNamed->BuildText(), "Feedback: Constant current");
    // No image: nothing; a fixed text needs none.
    pNamed->SetSourceImage(nullptr);
    EXPECT_EQ(pNamed->BuildText(), "");
    pNamed->SetSource(CGraphicLayerParam::SOURCE_FIXED_TEXT);
    pNamed->SetFixedText("Sample A");
    EXPECT_EQ(pNamed->BuildText(), "Sample A");
}

TEST_F(GraphicLayerParamTest, OverAMovieTheValuesFollowTheFrameAndTheHeaderStaysAsItIs)
{
    CImageMovie movie;
    movie.SetNumberOfFrames(11);
    CImageHeader* pHeader = movie.GetHeader();
    pHeader->SetString("Parameters Evolution", "Initial Bias", "1 V");
    pHeader->SetString("Parameters Evolution", "Final Bias", "2 V");
    pHeader->SetString("Parameters Evolution", "Output Channel", "Aux");
    pHeader->SetString("Parameters Evolution", "Initial Aux Value", "0 V");
    pHeader->SetString("Parameters Evolution", "Final Aux Value", "10 V");
    pHeader->SetString("Offsets List", "Frame 007 offset", "(1 nm, 2 nm)");
    pHeader->SetString("Temperature list", "Frame 005", "77 K");

    std::unique_ptr<CGraphicLayerParam> pBias(
        HeaderLayer(&movie, "Parameters Evolution", "{Frame # Bias}", CGraphicLayerParam::TYPE_MAGNITUDE));
    std::unique_ptr<CGraphicLayerParam> pOutput(
        HeaderLayer(&movie, "Parameters Evolution", "{Frame # Output Value}", CGraphicLayerParam::TYPE_REAL));
    std::unique_ptr<CGraphicLayerParam> pOffset(
        HeaderLayer(&movie, "Offsets List", "{Frame # Offset}", CGraphicLayerParam::TYPE_TEXT));
    std::unique_ptr<CGraphicLayerParam> pList(
        HeaderLayer(&movie, "General Info", "{Frame # Temperature}", CGraphicLayerParam::TYPE_TEXT));
    const struct
    {
        int frame;
        const char* bias;
        const char* output;
        const char* offset;
        const char* list;
    } frames[] = {{0, "1 V", "0", "", ""},
                  {5, "1.5 V", "5", "", "77 K"},
                  {7, "1.7 V", "7", "(1 nm, 2 nm)", ""},
                  {10, "2 V", "10", "", ""}};
    CString before;
    pHeader->BuildText(&before);
    for (const auto& f : frames)
    {
        movie.SetCurrentFrame(f.frame, TRUE);
        EXPECT_EQ(pBias->BuildText(), f.bias) << f.frame;
        EXPECT_EQ(pOutput->BuildText(), f.output) << f.frame;
        EXPECT_EQ(pOffset->BuildText(), f.offset) << f.frame;
        EXPECT_EQ(pList->BuildText(), f.list) << f.frame;
    }
    CString after;
    pHeader->BuildText(&after);
    EXPECT_EQ(after, before) << "the movie's header changed while its frames were shown";

    // Ten frames over 60 s: whole seconds.
    movie.SetNumberOfFrames(10);
    movie.SetTotalTime(CMeasure(60.0, "s"));
    std::unique_ptr<CGraphicLayerParam> pTime(
        HeaderLayer(&movie, "General Info", "{Frame # Time}", CGraphicLayerParam::TYPE_MAGNITUDE));
    for (const auto& [frame, text] : {std::pair{0, "0 s"}, {1, "6 s"}, {9, "60 s"}})
    {
        movie.SetCurrentFrame(frame, TRUE);
        EXPECT_EQ(pTime->BuildText(), text) << frame;
    }

    // One frame counts as two; the value of a plain image is looked up as stored.
    movie.SetNumberOfFrames(1);
    movie.SetCurrentFrame(0, TRUE);
    EXPECT_EQ(pBias->BuildText(), "1 V");
    CImageSTM image;
    std::unique_ptr<CGraphicLayerParam> pPlain(
        HeaderLayer(&image, "Parameters Evolution", "{Frame # Bias}", CGraphicLayerParam::TYPE_TEXT));
    EXPECT_EQ(pPlain->BuildText(), "");
    image.GetHeader()->SetString("Parameters Evolution", "{Frame # Bias}", "stored");
    EXPECT_EQ(pPlain->BuildText(), "stored");
}

TEST_F(GraphicLayerParamTest, WordsFollowTheFramesAndBelongToTheImage)
{
    CTemporaryFolder folder;
    const CString path = (folder.Path() / "words.txt").string().c_str();
    {
        std::ofstream file(path.GetString(), std::ios::binary);
        file << "first\r\nsecond\nthird\r\n";
    }
    CImageMovie movie;
    movie.SetNumberOfFrames(5);
    CGraphicLayerParam words;
    words.SetSource(CGraphicLayerParam::SOURCE_WORDS);
    words.SetSourceImage(&movie);
    EXPECT_FALSE(words.LoadWordsFromFile(path + ".missing"));
    ASSERT_TRUE(words.LoadWordsFromFile(path));
    ASSERT_EQ(words.GetWordCount(), 3);
    for (const auto& [frame, text] : {std::pair{0, "first"}, {2, "third"}, {3, ""}, {4, ""}})
    {
        movie.SetCurrentFrame(frame, TRUE);
        EXPECT_EQ(words.BuildText(), text) << frame;
    }

    // Written, read back; a count beyond the words present reads the words.
    CImageHeader header;
    words.WriteToHeader(&header, 3);
    EXPECT_EQ(header.GetNumber(CGraphicLayerParam::SECTION_WORDS, "Number of words"), 3.0);
    EXPECT_EQ(header.GetString(CGraphicLayerParam::SECTION_WORDS, "Text 002"), "third");
    header.SetInt(CGraphicLayerParam::SECTION_WORDS, "Number of words", 1000000);
    CGraphicLayerParam read;
    read.ReadFromHeader(&header, header.GetString(CGraphicLayer::SECTION, "Layer 3"));
    EXPECT_EQ(read.GetWordCount(), 3);
    EXPECT_EQ(read.GetWord(1), "second");
    EXPECT_TRUE(LogContains("1000000 words claimed, 3 present"));

    // A later layer of another source takes the list away.
    CGraphicLayerParam fixed;
    fixed.WriteToHeader(&header, 4);
    EXPECT_FALSE(header.HasSection(CGraphicLayerParam::SECTION_WORDS));
}

class GraphicLayerParamDrawingTest : public GuiTest
{
};

TEST_F(GraphicLayerParamDrawingTest, TheTextHangsFromItsPositionInAFontSizedByTheWidth)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 500, 300);
    CBitmap* pOld = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 500, 300, RGB(255, 255, 255));
    CGraphicLayerParam layer;
    layer.SetFixedText("WWW");
    layer.SetTextColor(RGB(255, 0, 0));
    layer.Draw(&dc, SIZE{500, 300}, 0, 0, 0);
    EXPECT_EQ(layer.GetFont().lfHeight, 50);
    CRect box(500, 300, -1, -1);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 500; ++x)
            if (dc.GetPixel(x, y) == RGB(255, 0, 0))
            {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    ASSERT_LT(box.left, box.right) << "nothing drawn";
    // Its top at half the height, centred on half the width.
    EXPECT_GE(box.top, 150);
    EXPECT_LT(box.top, 170);
    EXPECT_NEAR((box.left + box.right) / 2, 250, 6);
    EXPECT_NE(layer.GetDescription().Find("font: 50|"), -1);

    // Hidden: nothing.
    dc.FillSolidRect(0, 0, 500, 300, RGB(255, 255, 255));
    layer.SetActive(FALSE);
    layer.Draw(&dc, SIZE{500, 300}, 0, 0, 0);
    EXPECT_EQ(dc.GetPixel(250, 170), RGB(255, 255, 255));
    dc.SelectObject(pOld);
}
