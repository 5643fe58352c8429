#include <gtest/gtest.h>

#include "data/3DParam.h"
#include "data/ImageSTM.h"
#include "data/STMPalette.h"
#include "data/TitleSize.h"
#include "foundation/ImageHeader.h"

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
