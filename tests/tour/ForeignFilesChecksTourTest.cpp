#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "controls/CustomTabCtrl.h"
#include "data/ImageSTM.h"
#include "files/ForeignBytes.h"
#include "formats/DialogHeuristicOpen.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/STMView.h"

namespace fs = std::filesystem;
using foreign_bytes::Le16;

namespace
{
// A stack of an instrument no reader knows: 8 header bytes holding the number of images, the
// columns and the rows as little-endian 16-bit integers, then 3 images of 4 rows of 8 columns of
// 16-bit values; pixel (r, c) of image k holds 100 k + 10 r + c.
constexpr unsigned STACK_IMAGES = 3;
constexpr unsigned STACK_ROWS = 4;
constexpr unsigned STACK_COLUMNS = 8;

bool WriteStack(const fs::path& path)
{
    std::string bytes = Le16(STACK_IMAGES) + Le16(STACK_COLUMNS) + Le16(STACK_ROWS) + Le16(0);
    for (unsigned k = 0; k < STACK_IMAGES; ++k)
        for (unsigned r = 0; r < STACK_ROWS; ++r)
            for (unsigned c = 0; c < STACK_COLUMNS; ++c)
                bytes += Le16(100 * k + 10 * r + c);
    return tour_files::WriteBytes(path, bytes);
}

class ForeignFilesChecksTour : public TourTest
{
protected:
    // The first pixel of the image the heuristic open previews; -1 without a preview.
    static double PreviewedFirstPixel(const CTourControls& dialog)
    {
        const auto* pDialog = dynamic_cast<const CDialogHeuristicOpen*>(dialog.GetWindow());
        const auto* pImage = pDialog ? dynamic_cast<const CImageSTM*>(pDialog->GetPreviewGraph()) : nullptr;
        return pImage && pImage->GetRows() > 0 && pImage->GetColumns() > 0 ? pImage->m_mxData[0][0] : -1.0;
    }
};
} // namespace

// The user types the number of the image to look at: the preview shows that image, and a number
// beyond the last image shows the last one; the Z amplitude field shows the previewed span unless
// the user gives an amplitude of their own.
TEST_F(ForeignFilesChecksTour, AnImageNumberTypedInTheHeuristicOpenPreviewsThatImageOrTheLast)
{
    ASSERT_TRUE(WriteStack(DataFolder() / "stack.img"));
    ASSERT_TRUE(Start());
    OnDialog("Heuristic open",
             [this](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_FILE_NAME, PathText(DataFolder() / "stack.img")));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_HEADER_SIZE, "8"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_HEURISTIC_OPEN_NUM_COLUMNS, "8"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_HEURISTIC_OPEN_NUM_ROWS, "4"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_HEURISTIC_OPEN_NUM_IMAGES, "3"));
                 // The heights as stored: the Z amplitude is each image's span.
                 EXPECT_TRUE(dialog.Check(IDC_CHECK_CUSTOM_Z_AMPLITUDE, false));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_IMAGE_INDEX_TO_SEE, "1"));
                 EXPECT_EQ(PreviewedFirstPixel(dialog), 100.0);
                 // The field does not keep the 7: it shows the number of the last image.
                 EXPECT_FALSE(dialog.Type(IDC_EDIT_IMAGE_INDEX_TO_SEE, "7"));
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_IMAGE_INDEX_TO_SEE), "2");
                 EXPECT_EQ(PreviewedFirstPixel(dialog), 200.0);
                 // A Z amplitude of the user's own is kept aside while the previewed span shows.
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_Z_AMP), "37");
                 EXPECT_FALSE(dialog.IsEnabled(IDC_EDIT_Z_AMP));
                 EXPECT_TRUE(dialog.Check(IDC_CHECK_CUSTOM_Z_AMPLITUDE, true));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_Z_AMP, "500"));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_PREVIEW));
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_Z_AMP), "500");
                 EXPECT_TRUE(dialog.Check(IDC_CHECK_CUSTOM_Z_AMPLITUDE, false));
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_Z_AMP), "37");
                 EXPECT_TRUE(dialog.Check(IDC_CHECK_CUSTOM_Z_AMPLITUDE, true));
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_Z_AMP), "500");
                 EXPECT_TRUE(dialog.IsEnabled(IDC_EDIT_Z_AMP));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("File/Heuristic Open..."));
    EXPECT_TRUE(Windows().empty()) << WindowTitles();
}

// The layout stands in the file's own header: on the advanced pages, each reached by its tab, the
// user has the numbers of images, columns and rows read from their offsets. The preview steps
// around the images the file announces, and Load opens each of them.
TEST_F(ForeignFilesChecksTour, TheHeuristicOpensAdvancedPagesReadTheLayoutFromTheFilesHeader)
{
    ASSERT_TRUE(WriteStack(DataFolder() / "stack.img"));
    ASSERT_TRUE(Start());
    OnDialog("Heuristic open",
             [this](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_FILE_NAME, PathText(DataFolder() / "stack.img")));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_HEADER_SIZE, "8"));
                 EXPECT_TRUE(dialog.Check(IDC_CHECK_FIXED_HEADER_SIZE, true));
                 EXPECT_TRUE(dialog.Check(IDC_CHECK_CUSTOM_Z_AMPLITUDE, false));
                 // The known units stand in alphabetical order; the heights are in picometres.
                 const std::vector<CString> units = dialog.GetItems(IDC_COMBO_Z_UNIT);
                 const auto At = [&units](const char* pszUnit)
                 { return std::find(units.begin(), units.end(), CString(pszUnit)) - units.begin(); };
                 EXPECT_LT(At("A"), At("nm"));
                 EXPECT_LT(At("nm"), At("pm"));
                 EXPECT_LT(At("pm"), At("V"));
                 EXPECT_EQ(dialog.GetText(IDC_COMBO_Z_UNIT), "nm");
                 EXPECT_TRUE(dialog.Choose(IDC_COMBO_Z_UNIT, "pm"));
                 auto* pTabs = dynamic_cast<CCustomTabCtrl*>(dialog.GetControl(IDC_TAB_HEURISTIC));
                 ASSERT_NE(pTabs, nullptr);
                 const struct
                 {
                     const char* pszPage;
                     const char* pszOffset;
                 } pages[] = {{"# images", "0"}, {"# columns", "2"}, {"# rows", "4"}};
                 for (const auto& page : pages)
                 {
                     ASSERT_TRUE(ClickTabOf(pTabs, page.pszPage));
                     PumpPendingMessages();
                     EXPECT_FALSE(dialog.IsEnabled(IDC_EDIT_HEURISTIC_ADV_OFFSET)) << page.pszPage;
                     EXPECT_TRUE(dialog.Check(IDC_CHECK_HEURISTIC_USE_DEFAULT, false)) << page.pszPage;
                     EXPECT_TRUE(dialog.Type(IDC_EDIT_HEURISTIC_ADV_OFFSET, page.pszOffset)) << page.pszPage;
                     EXPECT_EQ(dialog.GetText(IDC_COMBO_HEURISTIC_ADV_TYPE), "Integer (16 bits)")
                         << page.pszPage;
                     EXPECT_TRUE(dialog.IsEnabled(IDC_CHECK_HEURISTIC_ADVANCED_BIG_ENDIAN)) << page.pszPage;
                 }
                 // One byte has no byte order.
                 EXPECT_TRUE(dialog.Choose(IDC_COMBO_HEURISTIC_ADV_TYPE, "Integer (8 bits)"));
                 EXPECT_FALSE(dialog.IsEnabled(IDC_CHECK_HEURISTIC_ADVANCED_BIG_ENDIAN));
                 EXPECT_TRUE(dialog.Choose(IDC_COMBO_HEURISTIC_ADV_TYPE, "Integer (16 bits)"));
                 EXPECT_TRUE(dialog.IsEnabled(IDC_CHECK_HEURISTIC_ADVANCED_BIG_ENDIAN));
                 // The edits still say one image of one pixel; the file says three.
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_HEURISTIC_OPEN_NUM_IMAGES), "1");
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_DECREASE_IMAGE_INDEX));
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_IMAGE_INDEX_TO_SEE), "2");
                 EXPECT_EQ(PreviewedFirstPixel(dialog), 200.0);
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_Z_AMP), "37");
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_INCREASE_IMAGE_INDEX));
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_IMAGE_INDEX_TO_SEE), "0");
                 EXPECT_EQ(PreviewedFirstPixel(dialog), 0.0);
                 // Return on a page is the dialog's own: it loads.
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_HEURISTIC_ADV_OFFSET, "4\n"));
             });
    ASSERT_TRUE(Menu("File/Heuristic Open..."));
    std::set<double> firstPixels;
    for (CMDIChildWnd* pWindow : Windows())
    {
        const auto* pView = dynamic_cast<CSTMView*>(ViewOf(pWindow));
        const CImageSTM* pImage = pView ? pView->GetImage() : nullptr;
        ASSERT_NE(pImage, nullptr) << Title(pWindow).GetString();
        EXPECT_NE(Title(pWindow).Find("stack"), -1) << Title(pWindow).GetString();
        ASSERT_EQ(pImage->GetRows(), static_cast<int>(STACK_ROWS));
        ASSERT_EQ(pImage->GetColumns(), static_cast<int>(STACK_COLUMNS));
        EXPECT_DOUBLE_EQ(pImage->m_mxData[STACK_ROWS - 1][STACK_COLUMNS - 1] - pImage->m_mxData[0][0], 37.0);
        EXPECT_EQ(pImage->GetZAmplitude().GetUnit(), "pm");
        EXPECT_DOUBLE_EQ(pImage->GetZAmplitude().GetValue("pm"), 37.0);
        firstPixels.insert(pImage->m_mxData[0][0]);
    }
    EXPECT_EQ(firstPixels, (std::set<double>{0.0, 100.0, 200.0})) << WindowTitles();
}
