#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/ImageSTM.h"
#include "litho/LithoCodeManager.h"
#include "litho/LithoCodeView.h"
#include "litho/LithoDesignDoc.h"
#include "litho/LithoDesignView.h"
#include "litho/MainLithoFrame.h"
#include "litho/instructions/LithoInstBlock.h"
#include "platform/ui/MDIChildWnd.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/STMView.h"

namespace fs = std::filesystem;

namespace
{
// A WSF text export of 16 x 16 heights over 2 um, as the instrument writes it: its first line is
// the file's own name, its header fills the first 300 bytes, then the rows of values.
bool WriteWsfExport(const fs::path& file)
{
    std::string text = file.filename().string() +
                       "\r\nPixels in X: 16\r\nLines in Y: 16\r\nX Range: 2\r\nY Range: 2\r\n"
                       "Display Type:\tZ_DRIVE\r\n";
    text += "Note:" + std::string(300 - text.size(), ' ') + "\r\n";
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            text += std::to_string(5 * c + 2 * r) + (c < 15 ? " " : "\r\n");
    return tour_files::WriteBytes(file, text);
}

// A lithography program of two points, saved as text by the lithography face's code window.
constexpr const char* TWO_POINTS =
    "// two dots\nbegin\n  Point(Point = (10, 20))\n  Point(Point = (30, 40))\nend\n";

class ForeignFilesThreeTour : public TourTest
{
protected:
    static CLithoCodeView* CodeView()
    {
        const CMainLithoFrame* pFrame = GetMainLithoFrame();
        return pFrame ? pFrame->GetCodeView() : nullptr;
    }
};
} // namespace

TEST_F(ForeignFilesThreeTour, AWsfExportBeginningWithItsFileNameOpensFromTheBrowserAsAnImageInMicrometres)
{
    ASSERT_TRUE(WriteWsfExport(DataFolder() / "ledge.wsf"));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    ASSERT_TRUE(OpenListedFile("ledge.wsf"));
    CMDIChildWnd* pWindow = WindowTitled("ledge");
    ASSERT_NE(pWindow, nullptr) << WindowTitles();
    auto* pView = dynamic_cast<CSTMView*>(ViewOf(pWindow));
    ASSERT_NE(pView, nullptr);
    EXPECT_TRUE(WaitForPicture(pView, "the image",
                               [](const TourPicture_t& picture) { return picture.ShowsSomething(); }));
    const CImageSTM* pImage = pView->GetImage();
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(pImage->GetColumns(), 16);
    EXPECT_EQ(pImage->GetRows(), 16);
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("\xB5m"), 2.0);
    EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue("\xB5m"), 2.0);
    // Z_DRIVE heights in nm, both axes reversed: the file's first value, the lowest, lies in the
    // last row's last column.
    EXPECT_DOUBLE_EQ(pImage->GetZAmplitude().GetValue("nm"), 5.0 * 15 + 2.0 * 15);
    EXPECT_DOUBLE_EQ(pImage->m_mxData[15][15], pImage->GetMinimum());
    EXPECT_DOUBLE_EQ(pImage->m_mxData[0][0], pImage->GetMaximum());
}

TEST_F(ForeignFilesThreeTour, ALithographyProgramOpenedInTheAnalysisFaceComesUpInTheLithographyCodeWindow)
{
    const fs::path file = DataFolder() / "dots.litho";
    ASSERT_TRUE(tour_files::WriteBytes(file, TWO_POINTS));
    ASSERT_TRUE(Start());
    ASSERT_FALSE(App()->IsLithographyMode());
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    ASSERT_TRUE(OpenListedFile("dots.litho"));
    ASSERT_TRUE(WaitFor("the lithography face", [this] { return App()->IsLithographyMode(); }));
    CLithoCodeView* pCode = CodeView();
    ASSERT_NE(pCode, nullptr);
    EXPECT_NE(pCode->GetSourceText().Find("Point(Point = (30, 40))"), -1)
        << pCode->GetSourceText().GetString();
    EXPECT_NE(Title(pCode->GetParentFrame()).Find("dots.litho"), -1)
        << Title(pCode->GetParentFrame()).GetString();
    // Applied, the program's two dots are the design's figures.
    ASSERT_TRUE(Menu("Code/Apply"));
    const CLithoCodeManager* pManager = GetLithoCodeManager();
    ASSERT_NE(pManager, nullptr);
    ASSERT_NE(pManager->GetProgram(), nullptr);
    EXPECT_EQ(pManager->GetProgram()->GetChildCount(), 2);
}

TEST_F(ForeignFilesThreeTour, InTheLithographyFaceARecentImageBecomesTheDesignsBackground)
{
    const fs::path ramp = DataFolder() / "ramp.stp";
    ASSERT_TRUE(tour_files::WriteRampImage(ramp));
    ASSERT_TRUE(Start({ramp.string()}));
    ASSERT_NE(WindowTitled("ramp"), nullptr) << WindowTitles();
    ASSERT_TRUE(Menu("Mode/Lithography"));
    const CMainLithoFrame* pFrame = GetMainLithoFrame();
    ASSERT_NE(pFrame, nullptr);
    const CLithoDesignView* pDesign = pFrame->GetDesignView();
    ASSERT_NE(pDesign, nullptr);
    ASSERT_TRUE(Menu(std::vector<std::string>{"File", "1 " + ramp.string()}));
    EXPECT_TRUE(App()->IsLithographyMode());
    const auto* pBackground = dynamic_cast<const CImageSTM*>(pDesign->GetDesignDocument()->GetGraph());
    ASSERT_NE(pBackground, nullptr);
    EXPECT_EQ(pBackground->GetColumns(), 128);
    EXPECT_EQ(pBackground->GetRows(), 64);
    EXPECT_DOUBLE_EQ(pBackground->GetXAmplitude().GetValue("nm"), 100.0);
}

TEST_F(ForeignFilesThreeTour, InTheLithographyFaceAnImageOpenedFromTheBrowserBecomesTheDesignsBackground)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Lithography"));
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    ASSERT_TRUE(OpenListedFile("ramp.stp"));
    EXPECT_TRUE(App()->IsLithographyMode());
    const CMainLithoFrame* pFrame = GetMainLithoFrame();
    const CLithoDesignView* pDesign = pFrame ? pFrame->GetDesignView() : nullptr;
    ASSERT_NE(pDesign, nullptr);
    const auto* pBackground = dynamic_cast<const CImageSTM*>(pDesign->GetDesignDocument()->GetGraph());
    ASSERT_NE(pBackground, nullptr);
    EXPECT_EQ(pBackground->GetColumns(), 128);
    EXPECT_EQ(pBackground->GetRows(), 64);
}
