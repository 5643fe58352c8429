#include <gtest/gtest.h>

#include "data/3DParam.h"
#include "data/CommonSTMViewInterface.h"
#include "data/GraphDocumentOpener.h"
#include "data/GraphicLayerScalebar.h"
#include "data/ImageSTM.h"
#include "data/STMPalette.h"
#include "data/TitleSize.h"
#include "foundation/ImageHeader.h"
#include "platform/ui/View.h"

namespace
{
void SetSize(CImageSTM& image, const char* title, double xNanometres, double yNanometres)
{
    image.SetTitle(title);
    image.SetXAmplitude(CMeasure(xNanometres, "nm"));
    image.SetYAmplitude(CMeasure(yNanometres, "nm"));
}

void Fill(CImageSTM& image, int rows, int columns, double value)
{
    image.SetSize(rows, columns);
    image.m_mxData.Fill(value);
}
} // namespace

TEST(ImageSTMTitlesTest, TitlesCarryTheScanSize)
{
    const struct
    {
        const char* title;
        int index;
        const char* suffix;
        const char* expected;
    } cases[] = {
        {"scan.top", 1, "", "scan Image 2.top (500.0nm x 200.0nm)"},
        {"scan.top", 1, "Forward", "scan Image Forward.top (500.0nm x 200.0nm)"},
        {"scan", 0, "", "scan Image 1. (500.0nm x 200.0nm)"},
        {"scan.tar.gz", 4, "", "scan Image 5.tar.gz (500.0nm x 200.0nm)"},
        {"scan.top", -1, "", "scan.top (500.0nm x 200.0nm)"},
        {"scan.top", -1, "Forward", "scan.top (500.0nm x 200.0nm) - Forward"},
    };
    for (const auto& test : cases)
    {
        CImageSTM image;
        SetSize(image, test.title, 500.0, 200.0);
        image.BuildTitle(test.index, test.suffix);
        EXPECT_EQ(image.GetTitle(), test.expected);
    }

    // Each amplitude takes its own prefix.
    CImageSTM image;
    SetSize(image, "big.stp", 2500.0, 0.25);
    image.GetHeader()->SetMeasure("Control", "Y Amplitude", CMeasure(2.5, "\xC5"));
    image.BuildTitle(-1, "");
    EXPECT_EQ(image.GetTitle(), "big.stp (2.5\xB5m x 2.5\xC5)");
}

TEST(ImageSTMTitlesTest, TheSizeGroupFollowsTheAmplitudes)
{
    CImageSTM image;
    SetSize(image, "scan.top", 500.0, 200.0);
    image.BuildTitle(-1, "Forward");
    image.SetXAmplitude(CMeasure(1000.0, "nm"));
    image.SetYAmplitude(CMeasure(1.0, "\xB5m"));
    image.AddProcess("Flatten");
    EXPECT_EQ(image.GetTitle(), "scan.top (1.0\xB5m x 1.0\xB5m) - Forward :Flatten");
    image.SetXAmplitude(CMeasure(20.0, "nm"));
    UpdateTitleSize(&image);
    EXPECT_EQ(image.GetTitle(), "scan.top (20.0nm x 1.0\xB5m) - Forward :Flatten");
    EXPECT_EQ(image.GetHeader()->GetString("General Info", "Image processes"), "Flatten");
}

TEST(ImageSTMTitlesTest, ImagesMadeFromSpectroscopyImagingSets)
{
    CImageSTM source;
    source.SetSourceName("map.cits");
    source.SetAcquisitionChannel("Current");
    source.SetAcquisitionPrimaryChannel("Topography");

    for (const bool bYAverage : {false, true})
    {
        CImageSTM image;
        SetSize(image, "", 10.0, 10.0);
        image.SetSize(2, 2);
        image.m_mxData.Fill(3.0);
        image.m_mxData[1][1] = -4.0;
        image.Init3dModesImage(&source, bYAverage, "map");
        EXPECT_EQ(image.GetTitle(), bYAverage ? "Y Average 3dModes from map (10.0nm x 10.0nm)"
                                              : "3dModes from map (10.0nm x 10.0nm)");
        EXPECT_EQ(image.GetSourceName(), "map.cits");
        EXPECT_EQ(image.GetAcquisitionChannel(), "Current");
        EXPECT_EQ(image.GetAcquisitionPrimaryChannel(), "Topography");
        EXPECT_EQ(image.GetMinimum(), -4.0);
        EXPECT_EQ(image.GetMaximum(), 3.0);
    }
}

TEST(ImageSTMTitlesTest, ViewSettingsGoIntoTheHeaderAndComeBack)
{
    CImageSTM image;
    Fill(image, 2, 2, 1.0);
    CSTMPalette red;
    red.FillAllEntries(RGB(200, 0, 0));
    red.CreateControlPointsFromPalette();
    image.SetPalette(&red);
    image.SetViewType(1);
    image.Get3DParam().m_fScaleZ = 4.0f;
    image.WriteViewSettings();
    CImageHeader* pHeader = image.GetHeader();
    EXPECT_TRUE(CSTMPalette::HasPaletteSections(pHeader));
    EXPECT_TRUE(pHeader->HasSection(C3DParam::SECTION));
    EXPECT_EQ(pHeader->GetString("Miscellaneous", "View type"), "3d");
    // Without a view there is no document title and no scale bar to write.
    EXPECT_FALSE(pHeader->HasKey("Miscellaneous", "Document title"));
    EXPECT_FALSE(pHeader->HasSection("Scale Bar Settings"));

    CImageSTM copy(&image);
    copy.SetPalette(nullptr);
    copy.SetViewType(0);
    copy.Set3DParam(C3DParam());
    copy.ReadViewSettings();
    EXPECT_EQ(copy.GetViewType(), 1);
    EXPECT_EQ(copy.GetPalette()->GetColor(100), RGB(200, 0, 0));
    EXPECT_EQ(copy.Get3DParam().m_fScaleZ, 4.0f);

    image.SetViewType(0);
    image.WriteViewSettings();
    EXPECT_EQ(pHeader->GetString("Miscellaneous", "View type"), "2d");
    pHeader->SetString("Miscellaneous", "Document title", "kept");
    image.RemoveViewSettings();
    EXPECT_FALSE(CSTMPalette::HasPaletteSections(pHeader));
    EXPECT_FALSE(pHeader->HasSection("Red Info"));
    EXPECT_FALSE(pHeader->HasSection(C3DParam::SECTION));
    EXPECT_FALSE(pHeader->HasKey("Miscellaneous", "View type"));
    EXPECT_EQ(pHeader->GetString("Miscellaneous", "Document title"), "kept");

    // Without the entries the image keeps its 3D parameters and shows in 2D.
    image.Get3DParam().m_fScaleZ = 2.0f;
    image.SetViewType(1);
    image.ReadViewSettings();
    EXPECT_EQ(image.GetViewType(), 0);
    EXPECT_EQ(image.Get3DParam().m_fScaleZ, 2.0f);
    EXPECT_EQ(image.GetTitle(), "");
}

namespace
{
constexpr const char* SCALE_BAR = CGraphicLayerScalebar::SECTION_SETTINGS;

// An image view as the data model sees it: a window with a layer list.
class CLayeredView : public CView, public CCommonSTMViewInterface
{
public:
    void OnDraw(CDC*) override {}
};

// Stands in for the application's documents: one image shown by one view.
class CShowingOpener : public CGraphDocumentOpener
{
public:
    bool OpenDocumentFile(const CString&, int) override { return false; }
    bool OpenMovieWithFilters(const CString&, const CString&) override { return false; }
    CView* FindViewOfGraph(const CGraph* pGraph) override { return pGraph == m_pShown ? m_pView : nullptr; }

    const CGraph* m_pShown = nullptr;
    CView* m_pView = nullptr;
};

class ImageSTMViewSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_view.CreateDefaultLayers());
        m_opener.m_pShown = &m_image;
        m_opener.m_pView = &m_view;
        SetGraphDocumentOpener(&m_opener);
        Fill(m_image, 2, 2, 1.0);
    }
    void TearDown() override { SetGraphDocumentOpener(nullptr); }

    CGraphicLayerScalebar* ScaleBar() { return m_view.GetScaleBarLayer(); }
    CImageHeader* Header() { return m_image.GetHeader(); }

    CImageSTM m_image;
    CLayeredView m_view;
    CShowingOpener m_opener;
};
} // namespace

TEST_F(ImageSTMViewSettingsTest, TheShownScaleBarGoesIntoTheHeaderAndOutAgain)
{
    ASSERT_NE(ScaleBar(), nullptr);
    ScaleBar()->SetPosition(CRealPoint(0.75, 0.125));
    ScaleBar()->SetSizeX(0.5);
    ScaleBar()->SetSizeY(0.25);
    ScaleBar()->SetColor(RGB(10, 20, 30));
    ScaleBar()->SetDefaultColor(false);
    m_image.WriteViewSettings();
    ASSERT_TRUE(Header()->HasSection(SCALE_BAR));
    const CRealPoint position = Header()->GetRealPoint(SCALE_BAR, "Position");
    EXPECT_EQ(position.x, 0.75);
    EXPECT_EQ(position.y, 0.125);
    EXPECT_EQ(Header()->GetNumber(SCALE_BAR, "Size X"), 0.5);
    EXPECT_EQ(Header()->GetNumber(SCALE_BAR, "Size Y"), 0.25);
    EXPECT_EQ(Header()->GetColor(SCALE_BAR, "Color"), RGB(10, 20, 30));
    EXPECT_FALSE(Header()->GetBool(SCALE_BAR, "Default Color"));
    // The other entries are written as before.
    EXPECT_EQ(Header()->GetString("Miscellaneous", "View type"), "2d");
    EXPECT_TRUE(Header()->HasSection(C3DParam::SECTION));

    m_image.RemoveViewSettings();
    EXPECT_FALSE(Header()->HasSection(SCALE_BAR));
    EXPECT_FALSE(Header()->HasKey("Miscellaneous", "View type"));
}

TEST_F(ImageSTMViewSettingsTest, AViewTakesTheScaleBarOfTheHeader)
{
    Header()->SetRealPoint(SCALE_BAR, "Position", 0.3, 0.6);
    Header()->SetNumber(SCALE_BAR, "Size X", 0.45);
    Header()->SetNumber(SCALE_BAR, "Size Y", 0.35);
    Header()->SetColor(SCALE_BAR, "Color", RGB(1, 2, 3));
    Header()->SetBool(SCALE_BAR, "Default Color", false);

    // Without a view the image alone reads its settings.
    m_image.ReadViewSettings();
    EXPECT_EQ(ScaleBar()->GetPosition().x, 0.2);
    EXPECT_EQ(ScaleBar()->GetSizeX(), CGraphicLayerScalebar::DEFAULT_SIZE);

    m_image.ReadViewSettings(&m_view);
    EXPECT_EQ(ScaleBar()->GetPosition().x, 0.3);
    EXPECT_EQ(ScaleBar()->GetPosition().y, 0.6);
    EXPECT_EQ(ScaleBar()->GetSizeX(), 0.45);
    EXPECT_EQ(ScaleBar()->GetSizeY(), 0.35);
    EXPECT_EQ(ScaleBar()->GetColor(), RGB(1, 2, 3));
    EXPECT_FALSE(ScaleBar()->GetDefaultColor());

    // What one view writes, a fresh view reads back.
    ScaleBar()->SetPosition(CRealPoint(0.9, 0.05));
    m_image.WriteViewSettings();
    CLayeredView reopened;
    ASSERT_TRUE(reopened.CreateDefaultLayers());
    m_image.ReadViewSettings(&reopened);
    EXPECT_EQ(reopened.GetScaleBarLayer()->GetPosition().x, 0.9);
    EXPECT_EQ(reopened.GetScaleBarLayer()->GetPosition().y, 0.05);
    EXPECT_EQ(reopened.GetScaleBarLayer()->GetSizeX(), 0.45);
}

TEST_F(ImageSTMViewSettingsTest, WithoutAScaleBarShownTheSectionIsLeftAlone)
{
    Header()->SetRealPoint(SCALE_BAR, "Position", 0.3, 0.6);
    // An image no view shows.
    CImageSTM other(&m_image);
    other.RemoveViewSettings();
    EXPECT_TRUE(other.GetHeader()->HasSection(SCALE_BAR));
    other.WriteViewSettings();
    EXPECT_EQ(other.GetHeader()->GetRealPoint(SCALE_BAR, "Position").x, 0.3);

    // A view whose list holds no scale bar at its place: neither written, removed nor read.
    CLayeredView bare;
    m_opener.m_pView = &bare;
    m_image.WriteViewSettings();
    EXPECT_EQ(Header()->GetRealPoint(SCALE_BAR, "Position").x, 0.3);
    m_image.ReadViewSettings(&bare);
    m_image.RemoveViewSettings();
    EXPECT_TRUE(Header()->HasSection(SCALE_BAR));
    bare.AddLayer(new CGraphicLayerScalebar(LAYER_NAME_SCALEBAR));
    m_image.RemoveViewSettings();
    EXPECT_TRUE(Header()->HasSection(SCALE_BAR));
}

TEST(ImageSTMTitlesTest, OnlyTwoSpellingsOfTheViewTypeMean3D)
{
    const struct
    {
        const char* text;
        int viewType;
    } cases[] = {{"3d", 1}, {"3D", 1}, {"2d", 0}, {"3-d", 0}, {"three d", 0}, {"3d view", 0}, {"", 0}};
    for (const auto& test : cases)
    {
        CImageSTM image;
        image.SetViewType(1 - test.viewType);
        image.GetHeader()->SetString("Miscellaneous", "View type", test.text);
        image.ReadViewSettings();
        EXPECT_EQ(image.GetViewType(), test.viewType) << test.text;
    }
}

TEST(ImageSTMTitlesTest, CenterMaps)
{
    const struct
    {
        double other;
        const char* cached;
        bool bCenterMap;
        const char* written;
    } cases[] = {
        {10000.0, "", true, "Yes"},   {2.0, "", false, "No"},      {2.0, "yEs", true, "yEs"},
        {1.0, "NO", false, "NO"},     {2.0, "maybe", false, "No"}, {10000.0, "maybe", true, "Yes"},
        {1.0000001, "", false, "No"}, {-10000.0, "", false, "No"},
    };
    for (const auto& test : cases)
    {
        CImageSTM image;
        Fill(image, 3, 4, 1.0);
        image.m_mxData[2][3] = test.other;
        if (test.cached[0] != '\0')
            image.GetHeader()->SetString("Miscellaneous", "Center map", test.cached);
        EXPECT_EQ(image.IsCenterMap(), test.bCenterMap) << test.other << " " << test.cached;
        EXPECT_EQ(image.GetHeader()->GetString("Miscellaneous", "Center map"), test.written);
    }

    CImageSTM empty;
    EXPECT_TRUE(empty.IsCenterMap());
    EXPECT_EQ(empty.GetHeader()->GetString("Miscellaneous", "Center map"), "Yes");
    // A copy asks again.
    CImageSTM copy(&empty);
    EXPECT_FALSE(copy.GetHeader()->HasKey("Miscellaneous", "Center map"));
}
