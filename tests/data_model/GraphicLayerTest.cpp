#include <gtest/gtest.h>

#include <memory>

#include "common/ProcessLogTest.h"
#include "data/CommonSTMViewInterface.h"
#include "data/GraphicLayer.h"
#include "data/GraphicLayerContours.h"
#include "data/GraphicLayerImageSTM.h"
#include "data/GraphicLayerScalebar.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"

namespace
{
constexpr const char* SECTION = CGraphicLayer::SECTION;

CGraphicLayerScalebar* ScalebarOf(CCommonSTMViewInterface& view)
{
    return dynamic_cast<CGraphicLayerScalebar*>(view.GetLayer(1));
}

CGraphicLayerContours* ContoursOf(CCommonSTMViewInterface& view)
{
    return dynamic_cast<CGraphicLayerContours*>(view.FindLayer(LAYER_NAME_CONTOURS));
}

// A header whose layer section holds the given entries from index 0 on.
void SetEntries(CImageHeader* pHeader, std::initializer_list<const char*> entries, int count)
{
    int index = 0;
    for (const char* pszEntry : entries)
        pHeader->SetString(SECTION, CGraphicLayer::GetLayerKey(index++), pszEntry);
    pHeader->SetInt(SECTION, CGraphicLayer::KEY_NUMBER_OF_LAYERS, count);
}
} // namespace

TEST(GraphicLayerTest, DescriptionsAreRunsOfItems)
{
    CGraphicLayerScalebar scalebar;
    CImageHeader header;
    scalebar.WriteToHeader(&header, 1);
    EXPECT_EQ(header.GetString(SECTION, "Layer 1"), "Name: Scalebar; Active: Yes; ");
    scalebar.SetActive(FALSE);
    scalebar.WriteToHeader(&header, 1);
    EXPECT_EQ(header.GetString(SECTION, "Layer 1"), "Name: Scalebar; Active: No; ");

    CGraphicLayerContours contours;
    contours.WriteToHeader(&header, 2);
    EXPECT_EQ(header.GetString(SECTION, "Layer 2"), "Name: Contours; Number of contours: 10;");

    const struct
    {
        const char* description;
        const char* key;
        const char* value;
    } items[] = {
        {"Name: A; Active: No; ", "Name: ", "A"},
        {"Name: A; Active: No; ", "Active: ", "No"},
        {"Active: No; Name: A", "Name: ", "A"},
        {"Name: A; ", "Active: ", ""},
        {"Name: Contours; Number of contours: 4;", "Number of contours:", " 4"},
        {"name: A; ", "Name: ", ""},
    };
    for (const auto& item : items)
        EXPECT_EQ(CGraphicLayer::GetItem(item.description, item.key), item.value) << item.description;
}

TEST(GraphicLayerTest, ALayerListSurvivesTheHeader)
{
    CImageSTM image;
    CCommonSTMViewInterface saved;
    ASSERT_TRUE(saved.CreateDefaultLayers());
    ASSERT_EQ(saved.GetLayerCount(), 3);
    EXPECT_EQ(saved.GetLayer(0)->GetName(), LAYER_NAME_BASE_IMAGE);
    EXPECT_EQ(saved.GetLayer(1)->GetName(), LAYER_NAME_SCALEBAR);
    EXPECT_EQ(saved.GetLayer(2)->GetName(), LAYER_NAME_CONTOURS);
    EXPECT_FALSE(saved.GetLayer(1)->IsActive());
    EXPECT_FALSE(saved.GetLayer(2)->IsActive());
    EXPECT_EQ(saved.GetLayer(3), nullptr);
    EXPECT_EQ(saved.GetLayer(-1), nullptr);

    // A hidden base image, a shown scale bar and four contours.
    saved.GetLayer(0)->SetActive(FALSE);
    saved.GetLayer(1)->SetActive(TRUE);
    ContoursOf(saved)->SetNumberOfContours(4);
    saved.WriteLayersToHeader(image.GetHeader());
    EXPECT_EQ(image.GetHeader()->GetNumber(SECTION, CGraphicLayer::KEY_NUMBER_OF_LAYERS), 3.0);

    // Through the header's text, as a file holds it.
    CString text;
    image.GetHeader()->BuildText(&text);
    CImageSTM opened;
    ASSERT_TRUE(opened.GetHeader()->ReadFromText(text));

    for (const BOOL bShownByDefault : {FALSE, TRUE})
    {
        CCommonSTMViewInterface view;
        ASSERT_TRUE(view.CreateDefaultLayers());
        view.GetLayer(1)->SetActive(bShownByDefault);
        view.ReadLayersFromHeader(&opened);
        ASSERT_EQ(view.GetLayerCount(), 3);
        // The entry can only hide the scale bar.
        EXPECT_EQ(view.GetLayer(1)->IsActive(), bShownByDefault);
        EXPECT_EQ(ContoursOf(view)->GetNumberOfContours(), 4);
        // Neither the base image's nor the contours' visibility is read back.
        EXPECT_TRUE(view.GetLayer(0)->IsActive());
        EXPECT_FALSE(view.GetLayer(2)->IsActive());
    }

    // A hidden scale bar comes back hidden.
    saved.GetLayer(1)->SetActive(FALSE);
    saved.WriteLayersToHeader(opened.GetHeader());
    CCommonSTMViewInterface view;
    view.CreateDefaultLayers();
    view.GetLayer(1)->SetActive(TRUE);
    view.ReadLayersFromHeader(&opened);
    EXPECT_FALSE(view.GetLayer(1)->IsActive());
}

TEST(GraphicLayerTest, LayersAreCopiedByKind)
{
    CImageSTM image;
    CCommonSTMViewInterface view;
    view.CreateDefaultLayers();

    CGraphicLayerImageSTM* pBase = dynamic_cast<CGraphicLayerImageSTM*>(view.GetLayer(0));
    ASSERT_NE(pBase, nullptr);
    pBase->SetImage(&image);
    pBase->SetForceRedraw(true);
    pBase->SetActive(FALSE);
    std::unique_ptr<CGraphicLayer> pBaseCopy(CGraphicLayer::CreateCopy(pBase));
    CGraphicLayerImageSTM* pBaseCopied = dynamic_cast<CGraphicLayerImageSTM*>(pBaseCopy.get());
    ASSERT_NE(pBaseCopied, nullptr);
    EXPECT_EQ(pBaseCopied->GetName(), LAYER_NAME_BASE_IMAGE);
    EXPECT_FALSE(pBaseCopied->IsActive());
    EXPECT_EQ(pBaseCopied->GetImage(), &image);
    EXPECT_EQ(pBaseCopied->GetView(), &view);
    EXPECT_FALSE(pBaseCopied->GetForceRedraw());

    CGraphicLayerScalebar* pScalebar = ScalebarOf(view);
    pScalebar->SetPosition(CRealPoint(0.7, 0.3));
    pScalebar->SetColor(RGB(255, 0, 0));
    pScalebar->SetDefaultColor(false);
    pScalebar->SetSizeX(0.4);
    pScalebar->SetSizeY(0.1);
    pScalebar->m_bTwoAxes = true;
    std::unique_ptr<CGraphicLayer> pScaleCopy(CGraphicLayer::CreateCopy(pScalebar));
    CGraphicLayerScalebar* pScaleCopied = dynamic_cast<CGraphicLayerScalebar*>(pScaleCopy.get());
    ASSERT_NE(pScaleCopied, nullptr);
    EXPECT_EQ(pScaleCopied->GetPosition(), CRealPoint(0.7, 0.3));
    EXPECT_EQ(pScaleCopied->GetColor(), RGB(255, 0, 0));
    EXPECT_FALSE(pScaleCopied->GetDefaultColor());
    EXPECT_EQ(pScaleCopied->GetSizeX(), 0.4);
    EXPECT_EQ(pScaleCopied->GetSizeY(), 0.1);
    EXPECT_FALSE(pScaleCopied->GetTwoAxes());

    CGraphicLayerContours* pContours = ContoursOf(view);
    pContours->SetActive(TRUE);
    pContours->SetNumberOfContours(3);
    pContours->SetLineColor(RGB(0, 0, 255));
    pContours->SetBackgroundColor(RGB(1, 1, 1));
    pContours->SetShowImage(false);
    pContours->SetExtremes(0.0, 4.0);
    pContours->ComputeLevels();
    pContours->m_bLevelsComputed = true;
    std::unique_ptr<CGraphicLayer> pContoursCopy(CGraphicLayer::CreateCopy(pContours));
    CGraphicLayerContours* pContoursCopied = dynamic_cast<CGraphicLayerContours*>(pContoursCopy.get());
    ASSERT_NE(pContoursCopied, nullptr);
    EXPECT_TRUE(pContoursCopied->IsActive());
    EXPECT_EQ(pContoursCopied->GetNumberOfContours(), 3);
    EXPECT_EQ(pContoursCopied->GetLineColor(), RGB(0, 0, 255));
    EXPECT_EQ(pContoursCopied->GetBackgroundColor(), RGB(1, 1, 1));
    EXPECT_FALSE(pContoursCopied->GetShowImage());
    EXPECT_EQ(pContoursCopied->GetView(), &view);
    EXPECT_FALSE(pContoursCopied->AreLevelsComputed());
    EXPECT_TRUE(pContoursCopied->GetLevels().IsEmpty());

    EXPECT_EQ(CGraphicLayer::CreateCopy(nullptr), nullptr);
}

TEST(GraphicLayerTest, ScalebarEntriesUpdateTheViewsOwnScalebar)
{
    CImageSTM image;
    SetEntries(image.GetHeader(),
               {"Name: Base Image; Active: Yes; ", "Name: Contours; Number of contours: 7;",
                "Name: Grid; Active: Yes; ", "Name: Centers; Active: Yes; ", "",
                "Name: Scalebar; Active: No; "},
               6);
    CCommonSTMViewInterface view;
    view.CreateDefaultLayers();
    view.GetLayer(1)->SetActive(TRUE);
    std::unique_ptr<CArray<CGraphicLayer*>> pRead(
        CGraphicLayer::CreateLayersFromHeader(image.GetHeader(), &view));
    ASSERT_NE(pRead, nullptr);
    EXPECT_TRUE(pRead->IsEmpty());
    EXPECT_FALSE(view.GetLayer(1)->IsActive());
    // Entry 1 is not the contours' own entry: it is not read by the list reader.
    EXPECT_EQ(ContoursOf(view)->GetNumberOfContours(), 10);
}

TEST(GraphicLayerTest, FewerThanTwoLayersReadNothing)
{
    for (const char* pszCount : std::initializer_list<const char*>{"0", "1", "-5", "abc", nullptr})
    {
        CImageSTM image;
        image.GetHeader()->SetString(SECTION, "Layer 1", "Name: Scalebar; Active: No; ");
        if (pszCount)
            image.GetHeader()->SetString(SECTION, CGraphicLayer::KEY_NUMBER_OF_LAYERS, pszCount);
        CCommonSTMViewInterface view;
        view.CreateDefaultLayers();
        view.GetLayer(1)->SetActive(TRUE);
        view.ReadLayersFromHeader(&image);
        EXPECT_TRUE(view.GetLayer(1)->IsActive()) << (pszCount ? pszCount : "no count");
        EXPECT_EQ(view.GetLayerCount(), 3);
    }
}

class GraphicLayerHeaderTest : public ProcessLogTest
{
};

TEST_F(GraphicLayerHeaderTest, DamagedEntriesAreRefusedWithALogLine)
{
    CImageSTM image;
    SetEntries(image.GetHeader(),
               {"Name: Base Image; Active: Yes; ", "Name: Hologram; Active: Yes; ", "Name: ; Active: No; ",
                "no items at all", "Name: Scalebar; Active: No; "},
               5);
    // A view without its default layers has no scale bar at index 1.
    CCommonSTMViewInterface bare;
    std::unique_ptr<CArray<CGraphicLayer*>> pRead(
        CGraphicLayer::CreateLayersFromHeader(image.GetHeader(), &bare));
    ASSERT_NE(pRead, nullptr);
    EXPECT_TRUE(pRead->IsEmpty());
    EXPECT_TRUE(LogContains("Layer 1: unknown kind \"Hologram\" refused"));
    EXPECT_TRUE(LogContains("Layer 2: unknown kind \"\" refused"));
    EXPECT_TRUE(LogContains("Layer 3: unknown kind \"\" refused"));
    EXPECT_TRUE(LogContains("Layer 4: the view has no scale bar to update"));
    pRead.reset(CGraphicLayer::CreateLayersFromHeader(image.GetHeader(), nullptr));
    EXPECT_TRUE(pRead->IsEmpty());

    // A count far beyond any real list is cut to the limit, not walked.
    image.GetHeader()->SetString(SECTION, CGraphicLayer::KEY_NUMBER_OF_LAYERS, "1e12");
    pRead.reset(CGraphicLayer::CreateLayersFromHeader(image.GetHeader(), &bare));
    EXPECT_TRUE(LogContains("layers claimed; the first 1000 are read"));

    // The contours' count is bounded.
    const struct
    {
        const char* count;
        int expected;
        bool bRefused;
    } counts[] = {
        {" 4", 4, false},  {" 0", 0, false},    {" 1000", 1000, false},
        {" -3", 25, true}, {" 1001", 25, true}, {" 1e30", 25, true},
    };
    for (const auto& c : counts)
    {
        CGraphicLayerContours contours;
        contours.SetNumberOfContours(25);
        contours.ReadFromHeader(image.GetHeader(),
                                CString("Name: Contours; Number of contours:") + c.count + ";");
        EXPECT_EQ(contours.GetNumberOfContours(), c.expected) << c.count;
        if (c.bRefused)
        {
            EXPECT_TRUE(LogContains((CString("Number of contours \"") + c.count + "\" refused").GetString()))
                << c.count;
        }
    }
    CGraphicLayerContours contours;
    contours.SetNumberOfContours(25);
    contours.ReadFromHeader(image.GetHeader(), "Name: ; ");
    EXPECT_EQ(contours.GetNumberOfContours(), 10);
    EXPECT_EQ(contours.GetName(), LAYER_NAME_CONTOURS);
    contours.ReadFromHeader(image.GetHeader(), "Name: Level lines; Number of contours: 4;");
    EXPECT_EQ(contours.GetName(), "Level lines");
}

TEST(GraphicLayerContoursTest, LevelsSpanTheExtremes)
{
    CGraphicLayerContours contours;
    EXPECT_FALSE(contours.IsActive());
    const struct
    {
        int nContours;
        double min;
        double max;
        std::vector<double> levels;
    } cases[] = {
        {10, 0.0, 11.0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {0, -1.0, 3.0, {-1, 3}},
        {4, 0.0, 5.0, {0, 1, 2, 3, 4, 5}},
        {-7, 2.0, 2.0, {2, 2}},
    };
    for (const auto& c : cases)
    {
        contours.SetNumberOfContours(c.nContours);
        contours.SetExtremes(c.min, c.max);
        contours.ComputeLevels();
        ASSERT_EQ(contours.GetLevels().GetSize(), static_cast<int>(c.levels.size())) << c.nContours;
        for (int i = 0; i < contours.GetLevels().GetSize(); ++i)
            EXPECT_DOUBLE_EQ(contours.GetLevels()[i], c.levels[i]) << c.nContours << " level " << i;
    }
}

TEST(GraphicLayerContoursTest, PixelsBelowALevelNextToHigherOnesAreOnTheContour)
{
    // Values rise from left to right by column: 0, 1, 2, 3.
    CMx<double> matrix;
    ASSERT_TRUE(matrix.Allocate(4, 2));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            matrix[r][c] = c;
    EXPECT_TRUE(CGraphicLayerContours::IsOnContour(matrix, 0, 0, 0.5));
    EXPECT_FALSE(CGraphicLayerContours::IsOnContour(matrix, 3, 1, 3.0));
    EXPECT_FALSE(CGraphicLayerContours::IsOnContour(matrix, 1, 0, 2.0));

    CImageSTM image;
    image.SetSize(2, 4);
    image.m_mxData = matrix;
    image.UpdateLimits();
    CGraphicLayerContours contours;
    contours.SetActive(TRUE);
    contours.SetImage(&image);
    contours.SetMatrix(&matrix);
    contours.SetNumberOfContours(2);
    contours.SetLineColor(RGB(255, 0, 0));
    contours.SetBackgroundColor(RGB(0, 255, 0));

    // One bitmap row of four 24-bit pixels, grey; pixel j shows matrix column 3 - j.
    const auto colourRow = [&contours](bool bShowImage)
    {
        std::vector<BYTE> bits(12, 128);
        contours.SetShowImage(bShowImage);
        for (int j = 0; j < 4; ++j)
            contours.GetPixelColor(bits.data(), j, 0, j * 3, 4);
        return bits;
    };
    // Levels 0, 1, 2, 3: columns 0, 1 and 2 each have a higher neighbour at their own level.
    const std::vector<BYTE> shown = colourRow(true);
    EXPECT_TRUE(contours.AreLevelsComputed());
    ASSERT_EQ(contours.GetLevels().GetSize(), 4);
    EXPECT_DOUBLE_EQ(contours.GetLevels()[3], 3.0);
    const std::vector<BYTE> expectedShown = {128, 128, 128, 0, 0, 255, 0, 0, 255, 0, 0, 255};
    EXPECT_EQ(shown, expectedShown);
    const std::vector<BYTE> background = colourRow(false);
    const std::vector<BYTE> expectedBackground = {0, 255, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255};
    EXPECT_EQ(background, expectedBackground);

    // A flat image has no contour at all.
    matrix.Fill(5.0);
    EXPECT_EQ(colourRow(true), std::vector<BYTE>(12, 128));
    // Pixels outside the matrix are left alone.
    std::vector<BYTE> bits(3, 7);
    contours.SetShowImage(false);
    contours.GetPixelColor(bits.data(), 0, 5, 0, 4);
    EXPECT_EQ(bits, std::vector<BYTE>(3, 7));
}
