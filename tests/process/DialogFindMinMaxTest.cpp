#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "data/GraphicLayerCenters.h"
#include "data/ImageSTM.h"
#include "process/DialogFindMinMax.h"
#include "process/FilterDialogTest.h"
#include "resources/Resource.h"

namespace
{
// columns x rows over 10 nm by 10 nm (Z in nm, absolute heights unless asked).
std::unique_ptr<CImageSTM> MakeImage(int columns, int rows, const std::function<double(int, int)>& value,
                                     bool bRelative = false)
{
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            pImage->m_mxData[r][c] = value(r, c);
    pImage->UpdateLimits();
    pImage->SetXAmplitude(CMeasure(10.0, "nm"));
    pImage->SetYAmplitude(CMeasure(10.0, "nm"));
    pImage->SetZAmplitude(CMeasure(1.0, "nm"));
    pImage->SetRelativeZValue(bRelative);
    return pImage;
}

std::string Bytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class DialogFindMinMaxTest : public FilterDialogTest
{
protected:
    void Open(const CImageSTM* pImage)
    {
        m_pDialog = std::make_unique<CDialogFindMinMax>(pImage, nullptr);
        ASSERT_TRUE(m_pDialog->Create(IDD_DIALOG_FIND_MIN_MAX));
        PumpPendingMessages();
    }
    void TearDown() override
    {
        if (m_pDialog)
            m_pDialog->DestroyWindow();
        m_pDialog.reset();
        FilterDialogTest::TearDown();
    }
    std::unique_ptr<CDialogFindMinMax> m_pDialog;
};
} // namespace

TEST_F(DialogFindMinMaxTest, AnApertureOverTheEdgeSearchesOnlyInsideAndShowsTheMiddleOutside)
{
    auto pImage = MakeImage(10, 10, [](int r, int c) { return r * 10.0 + c; });
    Open(pImage.get());
    // The default aperture: a tenth of the amplitudes, 1 x 1 cells, too small to search.
    EXPECT_FALSE(m_pDialog->GetDlgItem(IDOK)->IsWindowEnabled());
    ASSERT_TRUE(m_pDialog->SetAperture(4.0, 4.0));
    EXPECT_TRUE(m_pDialog->GetDlgItem(IDOK)->IsWindowEnabled());
    ASSERT_EQ(m_pDialog->GetApertureColumns(), 4);
    ASSERT_EQ(m_pDialog->GetApertureRows(), 4);
    m_pDialog->FillSearchArea(0, 0);
    EXPECT_EQ(m_pDialog->GetMinimumPoint(), CPoint(0, 0));
    EXPECT_EQ(m_pDialog->GetMaximumPoint(), CPoint(1, 1));
    const CImageSTM* pArea = m_pDialog->GetSearchArea();
    // Rows and columns -2 and -1 lie outside: the middle of 0 and 11.
    EXPECT_EQ(pArea->m_mxData[0][0], 5.5);
    EXPECT_EQ(pArea->m_mxData[3][1], 5.5);
    EXPECT_EQ(pArea->m_mxData[2][2], 0.0);
    EXPECT_EQ(pArea->m_mxData[3][3], 11.0);
    // A zero is written in the unit the normalisation gives it.
    EXPECT_EQ(m_pDialog->GetExtremaText(), "Min = 0pm, Max = 11nm");

    // A huge typed aperture is held to the image.
    EXPECT_TRUE(m_pDialog->SetAperture(1e12, 1e12));
    EXPECT_EQ(m_pDialog->GetApertureColumns(), 10);
    EXPECT_EQ(m_pDialog->GetApertureRows(), 10);
    // The picture's middle shows column 4 (its columns run from the right edge), so the window
    // of 10 columns starts at column -1.
    m_pDialog->MouseAt(0.5, 0.5);
    EXPECT_EQ(m_pDialog->GetMaximumPoint(), CPoint(8, 9));
    // Outside the preview nothing changes.
    m_pDialog->MouseAt(1.5, 0.5);
    EXPECT_EQ(m_pDialog->GetMaximumPoint(), CPoint(8, 9));
}

TEST_F(DialogFindMinMaxTest, TheFirstOfEqualMinimaInRowThenColumnOrderIsRecorded)
{
    auto pImage =
        MakeImage(8, 8, [](int r, int c) { return (r == 3 && c == 5) || (r == 4 && c == 2) ? -1.0 : 2.0; });
    Open(pImage.get());
    ASSERT_TRUE(m_pDialog->SetAperture(6.0, 6.0));
    m_pDialog->FillSearchArea(4, 4);
    EXPECT_EQ(m_pDialog->GetMinimumPoint(), CPoint(5, 3));
}

TEST_F(DialogFindMinMaxTest, DeletingALineRemovesThatPairFromBothLayers)
{
    auto pImage = MakeImage(10, 10, [](int r, int c) { return r * 10.0 + c; });
    Open(pImage.get());
    ASSERT_TRUE(m_pDialog->SetAperture(3.0, 3.0));
    for (int centre : {2, 4, 6})
    {
        m_pDialog->FillSearchArea(centre, centre);
        m_pDialog->RecordPair();
    }
    ASSERT_EQ(m_pDialog->GetList().GetCount(), 3);
    EXPECT_EQ(m_pDialog->GetList().GetItemText(0), "11nm, 33nm, 22nm");
    ASSERT_TRUE(m_pDialog->GetList().RemoveItem(1));
    ASSERT_EQ(m_pDialog->GetMinima().GetSize(), 2);
    EXPECT_EQ(m_pDialog->GetMinima()[0], CPoint(1, 1));
    EXPECT_EQ(m_pDialog->GetMinima()[1], CPoint(5, 5));
    EXPECT_EQ(m_pDialog->GetMaxima()[1], CPoint(7, 7));
    const CGraphicLayerCenters* pMaxima = m_pDialog->GetMaximaLayer();
    ASSERT_EQ(pMaxima->GetNumberOfCenters(), 2);
    EXPECT_DOUBLE_EQ(pMaxima->GetCenters()[1].x, 7.0 / 9.0);
    EXPECT_EQ(m_pDialog->GetMinimaLayer()->GetNumberOfCenters(), 2);
    // The show boxes switch the layers.
    m_pDialog->CheckDlgButton(IDC_CHECK_FIND_MIN_MAX_SHOW_MIN, 0);
    m_pDialog->OnShowLayers();
    EXPECT_FALSE(m_pDialog->GetMinimaLayer()->IsActive());
    EXPECT_TRUE(m_pDialog->GetMaximaLayer()->IsActive());
}

TEST_F(DialogFindMinMaxTest, TheSavedTextGivesPositionsAndHeightsRelativeToTheMinimum)
{
    // Relative heights: the image's minimum of 100 is taken off, the difference stays.
    auto pImage = MakeImage(
        10, 10, [](int r, int c) { return 100.0 + r + 2.0 * c; }, true);
    pImage->SetXAmplitude(CMeasure(9.0, "nm"));
    pImage->SetYAmplitude(CMeasure(9.0, "nm"));
    Open(pImage.get());
    ASSERT_TRUE(m_pDialog->SetAperture(3.7, 3.7));
    ASSERT_EQ(m_pDialog->GetApertureColumns(), 4);
    // Columns 1 to 4, rows 0 to 3.
    m_pDialog->FillSearchArea(3, 2);
    m_pDialog->RecordPair();
    EXPECT_EQ(m_pDialog->GetExtremaText(), "Min = 2nm, Max = 11nm");
    const auto path = m_folder.Path() / "MinimaMaxima.txt";
    ASSERT_TRUE(m_pDialog->SaveToFile(path.string().c_str()));
    // Minimum at column 1, row 0, maximum at column 4, row 3; 1 nm per column and row, X counted
    // from the last column, which the picture shows at its left edge.
    EXPECT_EQ(Bytes(path),
              "X_min(nm)\tY_min(nm)\tZ_min(nm)\tX_max(nm)\tY_max(nm)\tZ_max(nm)\tZ_diff(nm)\r\n"
              "         8\t         0\t         2\t         5\t         3\t        11\t         9\r\n");
    // A path in a folder that does not exist is refused, nothing written.
    EXPECT_FALSE(m_pDialog->SaveToFile((m_folder.Path() / "none" / "x.txt").string().c_str()));
}

TEST_F(DialogFindMinMaxTest, TinyAndFlatImagesAreSafe)
{
    for (int n : {1, 2})
    {
        auto pImage = MakeImage(n, n, [](int, int) { return 1.0; });
        Open(pImage.get());
        m_pDialog->SetAperture(10.0, 10.0);
        m_pDialog->MouseAt(0.0, 1.0);
        m_pDialog->RecordPair();
        ASSERT_TRUE(m_pDialog->SaveToFile((m_folder.Path() / "tiny.txt").string().c_str()));
        m_pDialog->DestroyWindow();
        m_pDialog.reset();
    }
}
