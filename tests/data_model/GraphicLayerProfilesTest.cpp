#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "common/GuiTest.h"
#include "common/ProcessLogTest.h"
#include "data/CommonSTMViewInterface.h"
#include "data/GraphicLayer.h"
#include "data/GraphicLayerProfiles.h"
#include "data/ImageSTM.h"
#include "data_model/ImageTestImages.h"
#include "foundation/ImageHeader.h"
#include "foundation/WindowPlacementText.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"

namespace
{
constexpr const char* TWO_POINTS = "Name: Profiles; Active: Yes; Number of Points: 2; Points 0: ^10,20.; "
                                   "Points 1: ^30,40.; Using Influence Radius: No; ";

CArray<CPoint> PointsOf(std::initializer_list<CPoint> points)
{
    CArray<CPoint> array;
    for (const CPoint& point : points)
        array.Add(point);
    return array;
}

void ExpectPoints(const CGraphicLayerProfiles& layer, std::initializer_list<CPoint> expected)
{
    ASSERT_EQ(layer.GetPoints().GetSize(), static_cast<int>(expected.size()));
    int i = 0;
    for (const CPoint& point : expected)
    {
        EXPECT_EQ(layer.GetPoints()[i].x, point.x) << "point " << i;
        EXPECT_EQ(layer.GetPoints()[i].y, point.y) << "point " << i;
        ++i;
    }
}

// A list that records the profiles handed to it for their windows.
class CRecordingList : public CCommonSTMViewInterface
{
public:
    void RestoreProfile(CGraphicLayerProfiles* pLayer) override
    {
        ++m_iRestored;
        pLayer->SetCurveWindowPending(false);
    }
    int m_iRestored = 0;
};

class GraphicLayerProfilesTest : public ProcessLogTest
{
};
} // namespace

TEST_F(GraphicLayerProfilesTest, DescriptionsRoundTripWithOffsetsAndBounds)
{
    CGraphicLayerProfiles layer;
    layer.SetPoints(PointsOf({CPoint(10, 20), CPoint(30, 40)}));
    EXPECT_EQ(layer.GetDescription(), TWO_POINTS);

    // Read into images of two sizes: the points move by the offset and stay inside the image.
    const struct
    {
        int size;
        CPoint first;
        CPoint second;
    } images[] = {{64, CPoint(15, 25), CPoint(35, 45)}, {40, CPoint(15, 25), CPoint(35, 39)}};
    for (const auto& c : images)
    {
        auto pImage = MakeTestImage(c.size, c.size, {});
        CGraphicLayerProfiles read;
        read.SetImage(pImage.get());
        EXPECT_TRUE(read.SetFromDescription(TWO_POINTS, 5, 5));
        ExpectPoints(read, {c.first, c.second});
        EXPECT_TRUE(read.IsActive());
        EXPECT_FALSE(read.IsUsingInfluenceRadius());
        EXPECT_TRUE(read.IsCurveWindowPending());
    }

    // The influence settings: the mean hides the significant points.
    layer.SetUsingInfluenceRadius(true);
    layer.SetInfluenceRadius(3);
    layer.SetShowSignificantPoints(true);
    layer.SetInfluenceRadiusLookFor(CGraphicLayerProfiles::LOOK_FOR_MEAN);
    EXPECT_FALSE(layer.IsShowingSignificantPoints());
    layer.SetActive(FALSE);
    const CString described = layer.GetDescription();
    EXPECT_NE(described.Find("Active: No; "), -1);
    EXPECT_NE(described.Find("Using Influence Radius: Yes; Number of Influence Radius Points: 3; "
                             "Type of Look for Curve :2; "),
              -1)
        << described.GetString();
    CGraphicLayerProfiles read;
    read.SetShowSignificantPoints(true);
    EXPECT_TRUE(read.SetFromDescription(described, 0, 0));
    EXPECT_FALSE(read.IsActive());
    EXPECT_TRUE(read.IsUsingInfluenceRadius());
    EXPECT_EQ(read.GetInfluenceRadius(), 3);
    EXPECT_EQ(read.GetInfluenceRadiusLookFor(), CGraphicLayerProfiles::LOOK_FOR_MEAN);
    EXPECT_FALSE(read.IsShowingSignificantPoints());
    EXPECT_EQ(read.GetDescription(), described);
}

TEST_F(GraphicLayerProfilesTest, DamagedDescriptionsStopWhereTheyFail)
{
    // A count far beyond the items present reads the items and says so.
    CGraphicLayerProfiles claimed;
    CString inflated(TWO_POINTS);
    inflated.Replace("Number of Points: 2", "Number of Points: 1000000");
    EXPECT_TRUE(claimed.SetFromDescription(inflated, 0, 0));
    ExpectPoints(claimed, {CPoint(10, 20), CPoint(30, 40)});
    EXPECT_TRUE(LogContains("1000000 points claimed, 2 present"));

    // An empty coordinate keeps the previous point's.
    CGraphicLayerProfiles partial;
    EXPECT_TRUE(
        partial.SetFromDescription("Name: Profiles; Active: Yes; Number of Points: 3; Points 0: ^,7.; "
                                   "Points 1: ^4,.; Points 2: ^9,1.; ",
                                   0, 0));
    ExpectPoints(partial, {CPoint(0, 7), CPoint(4, 7), CPoint(9, 1)});

    const struct
    {
        const char* description;
        const char* name;
        BOOL bActive;
    } refused[] = {
        {"Name: ; Active: Yes; Number of Points: 2; ", "Profiles", TRUE},
        {"Name: Mine; Active: Maybe; Number of Points: 2; ", "Mine", TRUE},
        {"Name: Mine; Active: No; Points 0: ^1,2.; ", "Mine", FALSE},
        {"Name: Mine; Number of Points: 1; ", "Mine", TRUE},
    };
    for (const auto& c : refused)
    {
        CGraphicLayerProfiles layer;
        layer.SetPoints(PointsOf({CPoint(1, 1)}));
        EXPECT_FALSE(layer.SetFromDescription(c.description, 0, 0)) << c.description;
        EXPECT_EQ(layer.GetName(), c.name) << c.description;
        EXPECT_EQ(layer.IsActive(), c.bActive) << c.description;
        // The points are never reached.
        ExpectPoints(layer, {CPoint(1, 1)});
    }
}

// A radius from a damaged header or a pasted text is a loop of 2r + 1 pixels at every sample: one
// of two billion overflowed that count and ran the profile on nearly without end.
TEST_F(GraphicLayerProfilesTest, InfluenceRadiiFromHeadersAndPastedTextsStayWithinTheImages)
{
    const struct
    {
        const char* radius;
        int expected;
    } cases[] = {
        {"7", 7},
        {"-5", 0},
        {"2000000000", CGraphicLayerProfiles::MAX_INFLUENCE_RADIUS},
        {"1e300", CGraphicLayerProfiles::MAX_INFLUENCE_RADIUS},
    };
    auto pImage = MakeTestImage(8, 8, {});
    pImage->SetXAmplitude(CMeasure(8.0, "nm"));
    pImage->SetYAmplitude(CMeasure(8.0, "nm"));
    for (const auto& c : cases)
    {
        CString described(TWO_POINTS);
        described.Replace("Using Influence Radius: No; ", "Using Influence Radius: Yes; Number of Influence "
                                                          "Radius Points: " +
                                                              CString(c.radius) +
                                                              "; Type of Look for Curve :0; ");
        CGraphicLayerProfiles read;
        read.SetImage(pImage.get());
        ASSERT_TRUE(read.SetFromDescription(described, 0, 0)) << c.radius;
        EXPECT_EQ(read.GetInfluenceRadius(), c.expected) << c.radius;

        CString text = "XUnit: nm\r\nYUnit: nm\r\nNumber of points: 2\r\nUsing influence radius: Yes\r\n"
                       "Number of influence radius points: " +
                       CString(c.radius) + "\r\nType of look for curve: 1\r\n1 2\r\n5 6\r\n";
        CGraphicLayerProfiles::ProfileText_t profile;
        ASSERT_TRUE(CGraphicLayerProfiles::ParseProfileText(text, &profile)) << c.radius;
        CGraphicLayerProfiles pasted;
        pasted.SetImage(pImage.get());
        ASSERT_TRUE(pasted.SetFromText(profile, 0, 0)) << c.radius;
        EXPECT_TRUE(pasted.IsUsingInfluenceRadius());
        EXPECT_EQ(pasted.GetInfluenceRadius(), c.expected) << c.radius;

        // A look type the sampling does not know looks for the maximum.
        CString unknownLook(described);
        unknownLook.Replace("Type of Look for Curve :0; ", "Type of Look for Curve :7; ");
        CGraphicLayerProfiles unknown;
        ASSERT_TRUE(unknown.SetFromDescription(unknownLook, 0, 0)) << c.radius;
        EXPECT_EQ(unknown.GetInfluenceRadiusLookFor(), CGraphicLayerProfiles::LOOK_FOR_MAXIMUM);
        EXPECT_EQ(pasted.GetInfluenceRadiusLookFor(), CGraphicLayerProfiles::LOOK_FOR_MINIMUM);

        // The profile is sampled along the image, looking as far as the radius allows.
        int count = 0;
        pImage->SampleProfileSegment(0, 0, 0, 7, 7, &count, false, nullptr, &read);
        EXPECT_EQ(count, 8) << c.radius;
    }
}

TEST_F(GraphicLayerProfilesTest, TheHeaderKeepsTheLayerAtItsIndexWithItsWindowPlacement)
{
    CImageSTM image;
    CCommonSTMViewInterface saved;
    ASSERT_TRUE(saved.CreateDefaultLayers());
    auto* pProfile = new CGraphicLayerProfiles;
    pProfile->SetPoints(PointsOf({CPoint(1, 2), CPoint(3, 4), CPoint(5, 6)}));
    ASSERT_TRUE(saved.AddLayer(pProfile));
    saved.WriteLayersToHeader(image.GetHeader());
    // No window: no placement.
    EXPECT_FALSE(image.GetHeader()->HasKey(CGraphicLayerProfiles::SECTION_PLACEMENT, "Profile 3 placement"));
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    placement.showCmd = 1;
    placement.rcNormalPosition = {10, 20, 310, 220};
    image.GetHeader()->SetString(CGraphicLayerProfiles::SECTION_PLACEMENT, "Profile 3 placement",
                                 FormatWindowPlacement(placement));

    CString text;
    image.GetHeader()->BuildText(&text);
    CImageSTM opened;
    ASSERT_TRUE(opened.GetHeader()->ReadFromText(text));
    CRecordingList view;
    ASSERT_TRUE(view.CreateDefaultLayers());
    view.ReadLayersFromHeader(&opened);
    ASSERT_EQ(view.GetLayerCount(), 4);
    auto* pRead = dynamic_cast<CGraphicLayerProfiles*>(view.GetLayer(3));
    ASSERT_NE(pRead, nullptr);
    ExpectPoints(*pRead, {CPoint(1, 2), CPoint(3, 4), CPoint(5, 6)});
    EXPECT_EQ(pRead->GetHeaderIndex(), 3);
    EXPECT_EQ(pRead->GetView(), &view);
    WINDOWPLACEMENT read{};
    ASSERT_TRUE(pRead->GetPlacement(&read));
    EXPECT_EQ(read.rcNormalPosition.left, 10);
    EXPECT_EQ(read.rcNormalPosition.bottom, 220);

    // The copy keeps the points but not where the layer came from.
    std::unique_ptr<CGraphicLayer> pCopy(CGraphicLayer::CreateCopy(pRead));
    auto* pCopied = dynamic_cast<CGraphicLayerProfiles*>(pCopy.get());
    ASSERT_NE(pCopied, nullptr);
    ExpectPoints(*pCopied, {CPoint(1, 2), CPoint(3, 4), CPoint(5, 6)});
    EXPECT_EQ(pCopied->GetHeaderIndex(), -1);
    EXPECT_FALSE(pCopied->GetPlacement(&read));

    // The first draw hands the read layer to its view once.
    ASSERT_TRUE(CGuiApplication::StartForTests());
    auto pImage = MakeTestImage(8, 8, {});
    pImage->m_sizeDrawn = SIZE{80, 80};
    pRead->SetImage(pImage.get());
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 80, 80);
    CBitmap* pOld = dc.SelectObject(&bitmap);
    pRead->Draw(&dc, SIZE{80, 80}, 0, 0, 0);
    pRead->Draw(&dc, SIZE{80, 80}, 0, 0, 0);
    EXPECT_EQ(view.m_iRestored, 1);
    dc.SelectObject(pOld);
}

class GraphicLayerProfilesDrawingTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_pImage = MakeTestImage(11, 11, {});
        m_pImage->m_sizeDrawn = SIZE{101, 101};
        m_dc.CreateCompatibleDC(nullptr);
        m_bitmap.CreateCompatibleBitmap(&m_dc, 121, 121);
        m_pOld = m_dc.SelectObject(&m_bitmap);
        m_layer.SetImage(m_pImage.get());
    }
    void TearDown() override
    {
        m_dc.SelectObject(m_pOld);
        GuiTest::TearDown();
    }
    void Clear() { m_dc.FillSolidRect(0, 0, 121, 121, RGB(0, 0, 0)); }
    int Count(COLORREF color)
    {
        int n = 0;
        for (int y = 0; y < 121; ++y)
            for (int x = 0; x < 121; ++x)
                n += m_dc.GetPixel(x, y) == color ? 1 : 0;
        return n;
    }

    std::unique_ptr<CImageSTM> m_pImage;
    CGraphicLayerProfiles m_layer;
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOld = nullptr;
};

TEST_F(GraphicLayerProfilesDrawingTest, SegmentsTakeTheColourOfTheSelection)
{
    // Row 0 of the matrix is the bottom row of the picture; the origin shifts the drawing.
    m_layer.SetPoints(PointsOf({CPoint(0, 0), CPoint(10, 0)}));
    Clear();
    m_layer.Draw(&m_dc, SIZE{101, 101}, 0, 10, 10);
    EXPECT_EQ(m_dc.GetPixel(60, 110), m_layer.GetDefaultColor());
    EXPECT_EQ(m_dc.GetPixel(60, 100), RGB(0, 0, 0));
    EXPECT_EQ(Count(m_layer.GetActiveColor()), 0);

    m_layer.SetSelected(true);
    Clear();
    m_layer.Draw(&m_dc, SIZE{101, 101}, 0, 10, 10);
    EXPECT_EQ(m_dc.GetPixel(60, 110), m_layer.GetActiveColor());
    EXPECT_EQ(Count(m_layer.GetDefaultColor()), 0);

    // Hidden, it draws nothing.
    m_layer.SetActive(FALSE);
    Clear();
    m_layer.Draw(&m_dc, SIZE{101, 101}, 0, 10, 10);
    EXPECT_EQ(Count(m_layer.GetActiveColor()), 0);
}

TEST_F(GraphicLayerProfilesDrawingTest, DegeneratePathsAndSignificantPointsDraw)
{
    // A zero-length segment, a single point and no point draw without harm.
    for (const auto& points :
         {PointsOf({CPoint(5, 5), CPoint(5, 5)}), PointsOf({CPoint(5, 5)}), PointsOf({})})
    {
        m_layer.SetPoints(points);
        Clear();
        m_layer.Draw(&m_dc, SIZE{101, 101}, 0, 0, 0);
    }

    // Significant points, counted from the right edge, are circles of the layer's colour.
    m_layer.SetPoints(PointsOf({CPoint(0, 5), CPoint(10, 5)}));
    m_layer.SetShowSignificantPoints(true);
    m_layer.AddSignificantPoints(PointsOf({CPoint(2, 0)}));
    Clear();
    m_layer.Draw(&m_dc, SIZE{101, 101}, 0, 0, 0);
    // Column 10 - 2 = 8, row 0 at the bottom: (80, 100); the circle's rim two pixels off.
    EXPECT_EQ(m_dc.GetPixel(78, 100), m_layer.GetDefaultColor());
    EXPECT_EQ(m_dc.GetPixel(82, 100), m_layer.GetDefaultColor());
    EXPECT_EQ(m_dc.GetPixel(80, 97), RGB(0, 0, 0));
}

// A text pasted over an image without a width or a height has nowhere to go: refused, the layer kept.
TEST_F(GraphicLayerProfilesTest, APasteOverAnImageOfZeroExtentIsRefused)
{
    CGraphicLayerProfiles::ProfileText_t profile;
    profile.strXUnit = "nm";
    profile.strYUnit = "nm";
    profile.points.Add(CRealPoint(10.0, 20.0));
    profile.points.Add(CRealPoint(30.0, 40.0));
    struct Case
    {
        double lfX;
        double lfY;
        bool bPasted;
    };
    for (const Case& c : {Case{100.0, 100.0, true}, Case{0.0, 100.0, false}, Case{100.0, 0.0, false}})
    {
        CImageSTM image;
        image.SetSize(11, 11);
        image.SetXAmplitude(CMeasure(c.lfX, "nm"));
        image.SetYAmplitude(CMeasure(c.lfY, "nm"));
        CGraphicLayerProfiles layer;
        layer.SetImage(&image);
        layer.SetPoints(PointsOf({CPoint(1, 1), CPoint(2, 2)}));
        EXPECT_EQ(layer.SetFromText(profile, 0, 0), c.bPasted) << c.lfX << " x " << c.lfY;
        if (c.bPasted)
            ExpectPoints(layer, {CPoint(1, 2), CPoint(3, 4)});
        else
            ExpectPoints(layer, {CPoint(1, 1), CPoint(2, 2)});
    }
}

// The line's geometry: the point of it nearest to a click, its lengths, its markers and its turns.
TEST_F(GraphicLayerProfilesTest, TheLineProjectsMeasuresPlacesItsMarkersAndTurnsInsideTheImage)
{
    CImageSTM image;
    image.SetSize(41, 41);
    image.SetXAmplitude(CMeasure(41, "nm"));
    image.SetYAmplitude(CMeasure(41, "nm"));
    CGraphicLayerProfiles layer;
    layer.SetImage(&image);
    layer.SetPoints(PointsOf({CPoint(10, 10), CPoint(30, 10), CPoint(30, 30)}));

    // The nearest point truncated; an end vertex at least as near stands for itself.
    const struct
    {
        CPoint click;
        CPoint expected;
        int segment;
    } projections[] = {
        {{20, 15}, {20, 10}, 0}, {{5, 3}, {10, 10}, 0},   {{25, 21}, {30, 21}, 1},
        {{35, 40}, {30, 30}, 2}, {{40, 10}, {30, 10}, 0}, {{17, 12}, {17, 10}, 0},
    };
    for (const auto& projection : projections)
    {
        int segment = -9;
        EXPECT_EQ(layer.ProjectPoint(projection.click, &segment), projection.expected)
            << projection.click.x << ", " << projection.click.y;
        EXPECT_EQ(segment, projection.segment);
    }

    // The distance to the line, across a segment or to an end.
    EXPECT_DOUBLE_EQ(layer.GetDistanceTo(CPoint(20, 15)), 5.0);
    EXPECT_DOUBLE_EQ(layer.GetDistanceTo(CPoint(35, 40)), std::hypot(5.0, 10.0));

    // Lengths in nanometres (one a point) while X and Y convert, else in matrix points.
    EXPECT_TRUE(layer.HasRealLengths());
    EXPECT_DOUBLE_EQ(layer.GetLength(), 40.0);
    EXPECT_DOUBLE_EQ(layer.GetLengthTo(CRealPoint(30, 20), 1), 30.0);
    image.SetYAmplitude(CMeasure(0.0205, "\xB5m"));
    EXPECT_DOUBLE_EQ(layer.GetLength(), 30.0);
    image.SetYAmplitude(CMeasure(2, "V"));
    EXPECT_FALSE(layer.HasRealLengths());
    EXPECT_DOUBLE_EQ(layer.GetLength(), 40.0);

    // A marker at three quarters lies on the second segment, halfway down it.
    layer.SetMarker(1, 0.75);
    const CRealPoint marker = layer.PlaceMarker(1);
    EXPECT_DOUBLE_EQ(marker.x, 30.0);
    EXPECT_DOUBLE_EQ(marker.y, 20.0);
    EXPECT_EQ(layer.GetCrosses().GetSegmentIndex(1), 1);
    EXPECT_DOUBLE_EQ(layer.GetCrosses().GetOffsetInSegment(1), 10.0);

    // A quarter turn about (30, 20) fits; half a turn about (10, 10) would leave the image.
    CArray<CPoint> rotated;
    EXPECT_TRUE(
        layer.RotateAbout(layer.GetPoints(), &rotated, CPoint(30, 30), CPoint(40, 20), CPoint(30, 20)));
    ExpectPoints(layer, {CPoint(40, 0), CPoint(40, 20), CPoint(20, 20)});
    EXPECT_EQ(rotated.GetSize(), 3);
    CArray<CPoint> start;
    start.Copy(layer.GetPoints());
    EXPECT_FALSE(layer.RotateAbout(start, &rotated, CPoint(0, 10), CPoint(20, 10), CPoint(10, 10)));
    ExpectPoints(layer, {CPoint(40, 0), CPoint(40, 20), CPoint(20, 20)});

    // The state a profile window hands over; the layer keeps its own visibility.
    CGraphicLayerProfiles other;
    other.SetPoints(PointsOf({CPoint(1, 2), CPoint(3, 4)}));
    other.SetMeasuring(true);
    other.SetActive(FALSE);
    layer.SetActive(TRUE);
    layer.CopyState(other);
    EXPECT_TRUE(layer.IsActive());
    EXPECT_TRUE(layer.IsMeasuring());
    ExpectPoints(layer, {CPoint(1, 2), CPoint(3, 4)});
}
