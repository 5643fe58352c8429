#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "GraphsReadFixture.h"
#include "common/MessageBoxRecorder.h"
#include "common/NativeFileBytes.h"
#include "data/Curve.h"
#include "data/CurveIV.h"
#include "data/ImageSTM.h"
#include "data/LithoCurves.h"
#include "foundation/ImageHeader.h"
#include "foundation/Measure.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/Array.h"

namespace
{
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A base image of rows x columns over 200 x 100 nm, value r * 10 + c.
std::unique_ptr<CImageSTM> BaseImage(int rows, int columns)
{
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            pImage->m_mxData[r][c] = r * 10.0 + c + 0.25;
    pImage->SetZAmplitude(CMeasure(1.0, "nm"));
    pImage->UpdateZAmplitude();
    pImage->SetXAmplitude(CMeasure(200.0, "nm"));
    pImage->SetYAmplitude(CMeasure(100.0, "nm"));
    pImage->UpdateLimits();
    return pImage;
}

// A curve of the lines (each its own points: X = i, Y = line * 100 + i) in a matrix of the width.
std::unique_ptr<CCurve> LineCurve(std::unique_ptr<CCurve> pCurve, const std::vector<int>& points, int width)
{
    pCurve->SetSize(static_cast<int>(points.size()), width, true);
    for (int l = 0; l < static_cast<int>(points.size()); ++l)
    {
        for (int i = 0; i < width; ++i)
            pCurve->SetPoint(l, i, i * 1.5, l * 100.0 + i);
        pCurve->SetNumberOfPoints(l, points[static_cast<std::size_t>(l)]);
    }
    pCurve->UpdateLimits(false);
    return pCurve;
}

std::unique_ptr<CCurve> GenericCurve(const std::vector<int>& points, int width)
{
    return LineCurve(std::make_unique<CCurve>("nm", "nA", 0), points, width);
}

void SetPoint(CCurve* pCurve, const char* pKey, double x, double y)
{
    pCurve->GetHeader()->SetRealPoint(CLithoCurves::SECTION_POSITION, pKey, x, y);
}

// A stroke from (x0, y0) to (x1, y1) nm with its points evenly along X, Y = i, and the Y axis text.
std::unique_ptr<CCurve> Stroke(double x0, double y0, double x1, double y1, int points, const char* pYText)
{
    auto pCurve = std::make_unique<CCurve>("nm", "nA", 0);
    pCurve->SetSize(1, points, true);
    for (int i = 0; i < points; ++i)
    {
        const double t = points > 1 ? static_cast<double>(i) / (points - 1) : 0.0;
        pCurve->SetPoint(0, i, x0 + t * (x1 - x0), i);
    }
    pCurve->SetYAxisText(CFormattedString(pYText, false));
    SetPoint(pCurve.get(), CLithoCurves::KEY_START_POINT, x0, y0);
    SetPoint(pCurve.get(), CLithoCurves::KEY_END_POINT, x1, y1);
    pCurve->UpdateLimits(false);
    return pCurve;
}

class LithoCurvesFileTest : public GraphsReadFixture
{
protected:
    void SetUp() override
    {
        GraphsReadFixture::SetUp();
        RecordMessageBoxes(&m_arrBoxes);
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        GraphsReadFixture::TearDown();
    }

    // A point curve, a stroke curve of two lines of the first line's points and 5 points in width
    // 5, and one without a position, over a 2 x 3 base image.
    static std::unique_ptr<CLithoCurves> ThreeCurves(int iFirstLinePoints = 5)
    {
        auto pCurves = std::make_unique<CLithoCurves>();
        pCurves->SetBaseImage(BaseImage(2, 3));
        auto pPoint = GenericCurve({4}, 4);
        SetPoint(pPoint.get(), CLithoCurves::KEY_ACQUISITION_POINT, 150.0, 75.0);
        pCurves->AddCurve(std::move(pPoint));
        auto pStroke = LineCurve(std::make_unique<CCurveIV>("V", "nA", 0), {iFirstLinePoints, 5}, 5);
        SetPoint(pStroke.get(), CLithoCurves::KEY_START_POINT, 0.0, 0.0);
        SetPoint(pStroke.get(), CLithoCurves::KEY_END_POINT, 199.0, 99.0);
        pCurves->AddCurve(std::move(pStroke));
        pCurves->AddCurve(GenericCurve({2}, 2));
        return pCurves;
    }

    std::string Save(CLithoCurves* pCurves, const std::string& name)
    {
        const std::string path = (m_folder.Path() / name).string();
        EXPECT_TRUE(pCurves->SaveToFile(path.c_str()));
        return ReadBytes(path);
    }

    // The file read through the format table: the object, or null with the result.
    CLithoCurves* Read(const std::string& bytes, int* pResult = nullptr)
    {
        const int result = ReadAll("read.litho.curves", bytes);
        if (pResult)
            *pResult = result;
        if (result != GRAPH_READ_OK || m_graphs.GetSize() != 1)
            return nullptr;
        return dynamic_cast<CLithoCurves*>(m_graphs[0]);
    }

    std::vector<CString> m_arrBoxes;
};
} // namespace

TEST_F(LithoCurvesFileTest, ASavedFileReadsBackAndSavesAgainToTheSameBytes)
{
    auto pCurves = ThreeCurves();
    const std::string bytes = Save(pCurves.get(), "first.litho.curves");
    EXPECT_EQ(bytes.rfind("Zolt file copyright ZQK\r\nZolt Lithography curves\r\nImage header size: ", 0),
              0u);
    // The stroke curve stores its matrix width for both lines.
    EXPECT_NE(bytes.find("IV curve file\r\n"), std::string::npos);

    CLithoCurves* pRead = Read(bytes);
    ASSERT_NE(pRead, nullptr);
    ASSERT_NE(pRead->GetBaseImage(), nullptr);
    EXPECT_EQ(pRead->GetBaseImage()->GetRows(), 2);
    EXPECT_EQ(pRead->GetBaseImage()->GetColumns(), 3);
    EXPECT_EQ(pRead->GetBaseImage()->m_mxData[1][2], 12.25);
    ASSERT_EQ(pRead->GetCurveCount(), 3);
    EXPECT_TRUE(pRead->GetCurve(1)->IsCurveIV());
    EXPECT_EQ(pRead->GetCurve(1)->GetNumberOfLines(), 2);
    EXPECT_EQ(pRead->GetCurve(1)->GetNumberOfPoints(0), 5);
    EXPECT_EQ(pRead->GetCurve(1)->GetNumberOfPoints(1), 5);
    EXPECT_EQ(pRead->GetCurve(1)->GetY(1, 4), 104.0);
    EXPECT_EQ(pRead->GetCurve(1)->GetX(0, 3), 4.5);
    EXPECT_EQ(pRead->GetCurveKind(0), CLithoCurves::KIND_POINT);
    EXPECT_EQ(pRead->GetCurveKind(1), CLithoCurves::KIND_STROKE);
    EXPECT_EQ(pRead->GetCurveKind(2), CLithoCurves::KIND_NO_POSITION);

    EXPECT_EQ(Save(pRead, "second.litho.curves"), bytes);
    EXPECT_TRUE(m_arrBoxes.empty());

    // A shorter line is stored in the matrix width and read back with its own count, so that its
    // padding is not taken for points.
    pCurves = ThreeCurves(3);
    const std::string shorter = Save(pCurves.get(), "shorter.litho.curves");
    pRead = Read(shorter);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetCurve(1)->GetNumberOfPoints(-1), 5);
    EXPECT_EQ(pRead->GetCurve(1)->GetNumberOfPoints(0), 3);
    EXPECT_EQ(pRead->GetCurve(1)->GetNumberOfPoints(1), 5);
    EXPECT_EQ(pRead->GetCurve(1)->GetY(0, 4), 4.0);
}

TEST_F(LithoCurvesFileTest, ABaseImageAloneIsAnObjectWithoutCurvesAndNoImageIsNoFile)
{
    auto pCurves = std::make_unique<CLithoCurves>();
    pCurves->SetBaseImage(BaseImage(3, 2));
    CLithoCurves* pRead = Read(Save(pCurves.get(), "alone.litho.curves"));
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetCurveCount(), 0);

    CLithoCurves empty;
    const std::string path = (m_folder.Path() / "none.litho.curves").string();
    EXPECT_FALSE(empty.SaveToFile(path.c_str()));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(LithoCurvesFileTest, DamagedCurvesEndTheReadingAfterTheCurvesBeforeThem)
{
    auto pCurves = ThreeCurves();
    const std::string bytes = Save(pCurves.get(), "whole.litho.curves");
    const std::size_t second = bytes.find("IV curve file\r\n");
    const std::size_t third = bytes.find("Generic curve file\r\n", second);
    ASSERT_NE(third, std::string::npos);
    auto withCount = [&](const char* pKey, const std::string& value)
    {
        std::string damaged = bytes;
        const std::string key = std::string("    ") + pKey + ": ";
        const std::size_t at = damaged.find(key, second);
        const std::size_t end = damaged.find("\r\n", at);
        return damaged.replace(at + key.size(), end - at - key.size(), value);
    };
    struct Case
    {
        const char* name;
        std::string bytes;
        int curves;
    };
    const Case cases[] = {
        {"truncated in the second curve's points", bytes.substr(0, third - 8), 1},
        {"truncated in the second curve's header", bytes.substr(0, second + 30), 1},
        {"points beyond the file", withCount("Number of points", "500"), 1},
        {"lines beyond the file", withCount("Number of lines", "2147483647"), 1},
        {"points at the top of the int range", withCount("Number of points", "2147483647"), 1},
        {"negative lines", withCount("Number of lines", "-2"), 1},
        {"an unknown kind line",
         bytes.substr(0, second) + "Histogram curve file\r\n" + bytes.substr(second + 15), 1},
        {"garbage after the last curve", bytes + "\x01\x02garbage", 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int result = -1;
        CLithoCurves* pRead = Read(c.bytes, &result);
        EXPECT_EQ(result, GRAPH_READ_OK);
        ASSERT_NE(pRead, nullptr);
        EXPECT_EQ(pRead->GetCurveCount(), c.curves);
    }
    // Without its whole base image the file is not read.
    const std::size_t block = static_cast<std::size_t>(std::stoi(bytes.substr(bytes.find("size: ") + 6)));
    int result = -1;
    EXPECT_EQ(Read(bytes.substr(0, block + 20), &result), nullptr);
    EXPECT_EQ(result, GRAPH_READ_UNREADABLE);
}

TEST_F(LithoCurvesFileTest, AnOldStyleCurveBlockReadsWithVersionTwoAndAMissingEndStopsIt)
{
    auto pCurves = std::make_unique<CLithoCurves>();
    pCurves->SetBaseImage(BaseImage(1, 1));
    const std::string base = Save(pCurves.get(), "base.litho.curves");
    const std::string header = "======\r\nX axis unit: V\r\nY axis unit: nA\r\nNumber of lines: 1\r\n"
                               "Number of points: 2\r\n";
    const std::string points = ValueBlock(std::vector<double>{0.5, 1.0, 1.5, -2.0});
    CLithoCurves* pRead = Read(base + header + "======\r\n" + points);
    ASSERT_NE(pRead, nullptr);
    ASSERT_EQ(pRead->GetCurveCount(), 1);
    EXPECT_EQ(pRead->GetCurve(0)->GetVersion(), "2.0");
    EXPECT_EQ(pRead->GetCurve(0)->GetXUnit(), "V");
    EXPECT_EQ(pRead->GetCurve(0)->GetY(0, 1), -2.0);

    pRead = Read(base + header + points);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetCurveCount(), 0);
}

TEST_F(LithoCurvesFileTest, KindsCountsAndPixelsFollowThePositionKeys)
{
    CLithoCurves curves;
    curves.SetBaseImage(BaseImage(10, 20));
    struct Case
    {
        const char* name;
        std::vector<const char*> keys;
        double x, y;
        int kind;
        CPoint pixel;
    };
    const Case cases[] = {
        {"both kinds of keys",
         {"Acquisition point", "Lithography Start Point", "Lithography End Point"},
         150,
         75,
         CLithoCurves::KIND_POINT,
         CPoint(15, 7)},
        {"a start alone", {"Lithography Start Point"}, 0, 0, CLithoCurves::KIND_NO_POSITION, CPoint(0, 0)},
        {"a stroke",
         {"Lithography Start Point", "Lithography End Point"},
         0,
         0,
         CLithoCurves::KIND_STROKE,
         CPoint(0, 0)},
        {"beyond the image", {"Acquisition point"}, 900, -30, CLithoCurves::KIND_POINT, CPoint(19, 0)},
        {"at the far corner", {"Acquisition point"}, 200, 100, CLithoCurves::KIND_POINT, CPoint(19, 9)},
    };
    for (const Case& c : cases)
    {
        auto pCurve = GenericCurve({2}, 2);
        for (const char* pKey : c.keys)
            SetPoint(pCurve.get(), pKey, c.x, c.y);
        curves.AddCurve(std::move(pCurve));
    }
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
    {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(curves.GetCurveKind(i), cases[i].kind);
        EXPECT_EQ(curves.GetAcquisitionPixel(i), cases[i].pixel);
    }
    EXPECT_EQ(curves.GetCurveCount(CLithoCurves::KIND_NO_POSITION), 5);
    EXPECT_EQ(curves.GetCurveCount(CLithoCurves::KIND_POINT), 3);
    EXPECT_EQ(curves.GetCurveCount(CLithoCurves::KIND_STROKE), 1);
    EXPECT_EQ(curves.GetCurveKind(5), CLithoCurves::KIND_NO_POSITION);
    CArray<CPoint> pixels;
    curves.GetLinePixels(1, &pixels);
    EXPECT_EQ(pixels.GetSize(), 0);
    curves.GetLinePixels(2, &pixels);
    EXPECT_EQ(pixels.GetSize(), 2);

    // Without a positive amplitude every point is the first pixel.
    curves.GetBaseImage()->SetXAmplitude(CMeasure(0.0, "nm"));
    EXPECT_EQ(curves.GetAcquisitionPixel(0), CPoint(0, 0));
    CLithoCurves withoutImage;
    EXPECT_EQ(withoutImage.PointToPixel(10, 10), CPoint(0, 0));
}

TEST_F(LithoCurvesFileTest, OverlappingStrokesJoinIntoOneProfileOfEachQuantity)
{
    CLithoCurves curves;
    curves.SetTitle("run 3");
    curves.SetBaseImage(BaseImage(4, 4));
    curves.AddCurve(Stroke(0, 0, 100, 0, 11, "Z[#y]"));
    auto pPoint = GenericCurve({3}, 3);
    SetPoint(pPoint.get(), CLithoCurves::KEY_ACQUISITION_POINT, 1, 1);
    curves.AddCurve(std::move(pPoint));
    curves.AddCurve(Stroke(100, 0, 200, 0, 11, "Z[#y]"));
    curves.AddCurve(Stroke(0, 0, 50, 0, 1, "Current[#y]"));
    curves.AddCurve(Stroke(0, 0, 50, 0, 3, "Current[#y]"));

    CArray<CCurve*> joined;
    ASSERT_TRUE(curves.ExtractOverlappingCurves(&joined));
    ASSERT_EQ(joined.GetSize(), 2);
    std::unique_ptr<CCurve> pZ(joined[0]);
    std::unique_ptr<CCurve> pCurrent(joined[1]);
    ASSERT_EQ(pZ->GetNumberOfPoints(0), 22);
    EXPECT_EQ(pZ->GetXUnit(), "nm");
    EXPECT_EQ(pZ->GetXAxisText(false).GetText(), "Distance[#x]");
    EXPECT_EQ(pZ->GetYAxisText(false).GetText(), "Z[#y]");
    EXPECT_EQ(pZ->GetTitle(), "run 3");
    EXPECT_DOUBLE_EQ(pZ->GetX(0, 0), 0.0);
    EXPECT_DOUBLE_EQ(pZ->GetX(0, 10), 100.0);
    EXPECT_DOUBLE_EQ(pZ->GetX(0, 11), 100.0);
    EXPECT_DOUBLE_EQ(pZ->GetX(0, 21), 200.0);
    EXPECT_EQ(pZ->GetY(0, 21), 10.0);
    // A one-point stroke joins as one point at the offset, of no length.
    ASSERT_EQ(pCurrent->GetNumberOfPoints(0), 4);
    EXPECT_DOUBLE_EQ(pCurrent->GetX(0, 0), 0.0);
    EXPECT_DOUBLE_EQ(pCurrent->GetX(0, 1), 0.0);
    EXPECT_DOUBLE_EQ(pCurrent->GetX(0, 3), 50.0);
    EXPECT_FALSE(curves.ExtractOverlappingCurves(nullptr));
}

TEST_F(LithoCurvesFileTest, AFailedSaveTellsWhyAndACopySavesTheSameFile)
{
    auto pCurves = ThreeCurves();
    const std::string missing = (m_folder.Path() / "no folder" / "x.litho.curves").string();
    EXPECT_FALSE(pCurves->SaveToFile(missing.c_str()));
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0].Find(CLithoCurves::MESSAGE_SAVE_FAILED), 0) << m_arrBoxes[0].GetString();

    // A copy is the same file.
    const std::string bytes = Save(pCurves.get(), "original.litho.curves");
    std::unique_ptr<CGraph> pCopy(CGraph::CreateCopy(pCurves.get()));
    ASSERT_TRUE(pCopy && pCopy->IsLithoCurves());
    EXPECT_EQ(Save(static_cast<CLithoCurves*>(pCopy.get()), "copy.litho.curves"), bytes);
}
