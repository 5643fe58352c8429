#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/GuiTest.h"
#include "data/CommonSTMViewInterface.h"
#include "data/GraphicLayerCenters.h"
#include "data/GraphicLayerContours.h"
#include "data/GraphicLayerGrid.h"
#include "data/GraphicLayerImageSTM.h"
#include "data/GraphicLayerLattice.h"
#include "data/GraphicLayerLithoCurvesPosition.h"
#include "data/GraphicLayerMovProfiles.h"
#include "data/GraphicLayerParam.h"
#include "data/GraphicLayerPerimeters.h"
#include "data/GraphicLayerProfiles.h"
#include "data/GraphicLayerScalebar.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"

namespace
{
constexpr int SIDE = 100;
constexpr COLORREF WHITE = RGB(255, 255, 255);

// Frame pixels shown twice their size.
class DoublingMovView : public CMovProfilesView
{
public:
    POINT FramePixelToClient(POINT pixel) const override { return {2 * pixel.x, 2 * pixel.y}; }
};

// Recorded curves of given kinds; each marker drawn is noted as "point i" or "stroke i".
class RecordingCurves : public CLithoCurvesMarks
{
public:
    explicit RecordingCurves(std::vector<int> kinds) : m_kinds(std::move(kinds)) {}
    int GetCurvesCount() const override { return static_cast<int>(m_kinds.size()); }
    int GetCurveKind(int i) const override { return m_kinds[i]; }
    void DrawPointMarker(CDC*, SIZE, int i, COLORREF color, POINT offset) const override
    {
        Note("point", i, color, offset);
    }
    void DrawStrokeMarker(CDC*, SIZE, int i, COLORREF color, POINT offset) const override
    {
        Note("stroke", i, color, offset);
    }

    mutable std::vector<std::string> m_marks;

private:
    void Note(const char* pszMarker, int i, COLORREF color, POINT offset) const
    {
        m_marks.push_back(std::string(pszMarker) + " " + std::to_string(i) +
                          (color == RGB(0, 255, 0) ? "" : " not green") +
                          (offset.x == 0 && offset.y == 0 ? "" : " shifted"));
    }

    std::vector<int> m_kinds;
};

class GraphicLayerOverWindowsTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_dc.CreateCompatibleDC(nullptr);
        m_bitmap.CreateCompatibleBitmap(&m_dc, SIDE, SIDE);
        m_pOld = m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(0, 0, SIDE, SIDE, WHITE);
    }
    void TearDown() override
    {
        m_dc.SelectObject(m_pOld);
        GuiTest::TearDown();
    }
    int CountPixels(COLORREF color)
    {
        int count = 0;
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x)
                count += m_dc.GetPixel(x, y) == color ? 1 : 0;
        return count;
    }

    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOld = nullptr;
};
} // namespace

// Fewer than two vertices, no view or an inactive layer draw nothing; three vertices draw two
// segments through the view's mapping in the active profile colour.
TEST_F(GraphicLayerOverWindowsTest, AMovieProfileDrawsItsSegmentsThroughTheView)
{
    const COLORREF active = CGraphicLayerProfiles::ReadProfileColor(
        CGraphicLayerProfiles::KEY_ACTIVE_COLOR, CGraphicLayerProfiles::BUILT_IN_ACTIVE_COLOR);
    DoublingMovView view;
    CGraphicLayerMovProfiles layer;
    EXPECT_EQ(layer.GetName(), "Movie profiles");
    EXPECT_TRUE(layer.GetUseKey1());
    CArray<CPoint> points;
    points.Add(CPoint(5, 5));
    layer.SetPoints(points);
    layer.SetMovView(&view);
    layer.Draw(&m_dc, SIZE{SIDE, SIDE}, 0, 0, 0);
    EXPECT_EQ(CountPixels(WHITE), SIDE * SIDE) << "one vertex";

    points.Add(CPoint(40, 5));
    points.Add(CPoint(40, 45));
    layer.SetPoints(layer.GetPoints()); // its own list stays as it is
    EXPECT_EQ(layer.GetPoints().GetSize(), 1);
    layer.SetPoints(points);
    layer.SetActive(FALSE);
    layer.Draw(&m_dc, SIZE{SIDE, SIDE}, 0, 0, 0);
    EXPECT_EQ(CountPixels(WHITE), SIDE * SIDE) << "inactive";
    layer.SetActive(TRUE);
    layer.SetMovView(nullptr);
    layer.Draw(&m_dc, SIZE{SIDE, SIDE}, 0, 0, 0);
    EXPECT_EQ(CountPixels(WHITE), SIDE * SIDE) << "no view";

    layer.SetMovView(&view);
    layer.Draw(&m_dc, SIZE{SIDE, SIDE}, 0, 0, 0);
    EXPECT_EQ(m_dc.GetPixel(45, 10), active) << "first segment, (10, 10) to (80, 10)";
    EXPECT_EQ(m_dc.GetPixel(80, 50), active) << "second segment, (80, 10) to (80, 90)";
    EXPECT_EQ(m_dc.GetPixel(45, 50), WHITE);
    EXPECT_EQ(m_dc.GetPixel(10, 90), WHITE) << "the polyline is not closed";
    EXPECT_GE(CountPixels(active), 2 * (70 + 80)) << "two pixels wide";
}

// Point curves get the point marker and stroke curves the stroke marker, green and unshifted; other
// kinds are not marked, nor is anything without curves or while hidden.
TEST_F(GraphicLayerOverWindowsTest, CurvePositionsAreMarkedByTheirKind)
{
    RecordingCurves curves({CLithoCurvesMarks::KIND_POINT, CLithoCurvesMarks::KIND_STROKE, 2, -1,
                            CLithoCurvesMarks::KIND_POINT});
    CGraphicLayerLithoCurvesPosition layer;
    EXPECT_EQ(layer.GetName(), "Curves position");
    layer.Draw(&m_dc, SIZE{SIDE, SIDE}, 0, 0, 0);
    layer.SetLithoCurves(&curves);
    layer.SetActive(FALSE);
    layer.Draw(&m_dc, SIZE{SIDE, SIDE}, 0, 0, 0);
    EXPECT_TRUE(curves.m_marks.empty());
    layer.SetActive(TRUE);
    layer.Draw(&m_dc, SIZE{SIDE, SIDE}, 0, 0, 0);
    EXPECT_EQ(curves.m_marks, (std::vector<std::string>{"point 0", "stroke 1", "point 4"}));
}

// Every kind is copied as itself, with its name and active state; a movie profile's copy has neither
// vertices nor view nor keys, while the curve positions and the grid keep their links.
TEST_F(GraphicLayerOverWindowsTest, EveryKindIsCopiedAsItself)
{
    struct GridView : CGridView
    {
        RECT GetGridClientRect() const override { return {0, 0, 1, 1}; }
        CRealPoint ClientToReal(POINT) const override { return {}; }
        POINT RealToClient(const CRealPoint&) const override { return {}; }
    } gridView;
    RecordingCurves curves({});
    DoublingMovView movView;
    const std::vector<std::function<CGraphicLayer*()>> makers = {
        [] { return new CGraphicLayerLattice(LAYER_NAME_LATTICE); },
        [] { return new CGraphicLayerImageSTM; },
        [] { return new CGraphicLayerScalebar; },
        [] { return new CGraphicLayerCenters("Minima"); },
        [] { return new CGraphicLayerPerimeters; },
        [] { return new CGraphicLayerParam; },
        [] { return new CGraphicLayerProfiles; },
        [] { return new CGraphicLayerContours; },
        [&]
        {
            auto* pGrid = new CGraphicLayerGrid(&gridView);
            pGrid->SetStep(10.0, 20.0);
            return pGrid;
        },
        [&]
        {
            auto* pMov = new CGraphicLayerMovProfiles;
            CArray<CPoint> points;
            points.Add(CPoint(1, 2));
            points.Add(CPoint(3, 4));
            pMov->SetPoints(points);
            pMov->SetMovView(&movView);
            pMov->SetKey1(7);
            pMov->SetKey2(8);
            return pMov;
        },
        [&]
        {
            auto* pCurves = new CGraphicLayerLithoCurvesPosition;
            pCurves->SetLithoCurves(&curves);
            return pCurves;
        },
    };
    for (const auto& make : makers)
    {
        std::unique_ptr<CGraphicLayer> pLayer(make());
        pLayer->SetActive(FALSE);
        std::unique_ptr<CGraphicLayer> pCopy(CGraphicLayer::CreateCopy(pLayer.get()));
        ASSERT_NE(pCopy, nullptr) << pLayer->GetRuntimeClassName();
        EXPECT_STREQ(pCopy->GetRuntimeClassName(), pLayer->GetRuntimeClassName());
        EXPECT_EQ(pCopy->GetName(), pLayer->GetName()) << pLayer->GetRuntimeClassName();
        EXPECT_FALSE(pCopy->IsActive()) << pLayer->GetRuntimeClassName();
        if (auto* pGrid = dynamic_cast<CGraphicLayerGrid*>(pCopy.get()))
        {
            EXPECT_EQ(pGrid->GetStep(), CRealPoint(10.0, 20.0));
        }
        if (auto* pMov = dynamic_cast<CGraphicLayerMovProfiles*>(pCopy.get()))
        {
            EXPECT_EQ(pMov->GetPoints().GetSize(), 0);
            EXPECT_EQ(pMov->GetMovView(), nullptr);
            EXPECT_EQ(pMov->GetKey1(), 0);
            EXPECT_EQ(pMov->GetKey2(), 0);
        }
        if (auto* pCurves = dynamic_cast<CGraphicLayerLithoCurvesPosition*>(pCopy.get()))
        {
            EXPECT_EQ(pCurves->GetLithoCurves(), &curves);
        }
    }
}

// All eleven kinds go into the header; the views' own three come back as the new view's, the kinds
// kept with the image (lattice, parameter, profiles) come back as they were written, in their order,
// and the rest (centres, perimeters, grid, movie profiles, curve positions) stay out.
TEST_F(GraphicLayerOverWindowsTest, EveryKindIsWrittenAndOnlyThoseKeptWithTheImageComeBack)
{
    CImageSTM image;
    CCommonSTMViewInterface saved;
    ASSERT_TRUE(saved.CreateDefaultLayers());
    auto* pLattice = new CGraphicLayerLattice(LAYER_NAME_LATTICE);
    pLattice->SetFlagVector(TRUE);
    pLattice->m_lfRelativeX1 = 0.6;
    saved.AddLayer(pLattice);
    saved.AddLayer(new CGraphicLayerCenters);
    saved.AddLayer(new CGraphicLayerPerimeters);
    auto* pParam = new CGraphicLayerParam;
    pParam->SetKey("Bias");
    saved.AddLayer(pParam);
    saved.AddLayer(new CGraphicLayerGrid(static_cast<CGridView*>(nullptr)));
    auto* pProfiles = new CGraphicLayerProfiles;
    CArray<CPoint> points;
    points.Add(CPoint(1, 2));
    points.Add(CPoint(3, 4));
    pProfiles->SetPoints(points);
    saved.AddLayer(pProfiles);
    saved.AddLayer(new CGraphicLayerMovProfiles);
    saved.AddLayer(new CGraphicLayerLithoCurvesPosition);
    ASSERT_EQ(saved.GetLayerCount(), 11);
    saved.WriteLayersToHeader(image.GetHeader());

    CString text;
    image.GetHeader()->BuildText(&text);
    CImageSTM opened;
    ASSERT_TRUE(opened.GetHeader()->ReadFromText(text));
    CCommonSTMViewInterface read;
    ASSERT_TRUE(read.CreateDefaultLayers());
    read.ReadLayersFromHeader(&opened);
    std::vector<std::string> names;
    for (int i = 0; i < read.GetLayerCount(); ++i)
        names.push_back(read.GetLayer(i)->GetName().GetString());
    EXPECT_EQ(names, (std::vector<std::string>{"Base Image", "Scalebar", "Contours", "Lattice",
                                               "Parameter: My parameter", "Profiles"}));

    // Written again, each kept layer's description is the one first written.
    CImageSTM again;
    read.WriteLayersToHeader(again.GetHeader());
    const auto description = [](CImageSTM& from, int index)
    {
        return std::string(
            from.GetHeader()
                ->GetString(CGraphicLayer::SECTION, CGraphicLayer::GetLayerKey(index), "String", false)
                .GetString());
    };
    for (const auto& [savedIndex, readIndex] : {std::pair{3, 3}, std::pair{6, 4}, std::pair{8, 5}})
    {
        EXPECT_FALSE(description(image, savedIndex).empty()) << savedIndex;
        EXPECT_EQ(description(again, readIndex), description(image, savedIndex)) << savedIndex;
    }
}
