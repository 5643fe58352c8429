#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/CitsFileBytes.h"
#include "data/ImageSpectroscopyImaging.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/View.h"
#include "spectroscopy/SpectroscopyImagingView.h"
#include "tour/TourTest.h"

namespace fs = std::filesystem;

namespace
{
bool WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

class SpectroscopyTour : public TourTest
{
protected:
    // The map window whose title holds the text, showing its cells.
    ::testing::AssertionResult ShownMap(const CString& strTitlePart, int nPoints)
    {
        CMDIChildWnd* pWindow = WindowTitled(strTitlePart);
        auto* pView = pWindow ? dynamic_cast<CSpectroscopyImagingView*>(ViewOf(pWindow)) : nullptr;
        if (!pView || !pView->GetImaging())
            return ::testing::AssertionFailure()
                   << "no map window " << strTitlePart.GetString() << "; there are " << WindowTitles();
        if (pView->GetImaging()->GetNumberOfPointsPerRamp() != nPoints)
            return ::testing::AssertionFailure()
                   << pView->GetImaging()->GetNumberOfPointsPerRamp() << " points";
        return WaitForPicture(pView, "the map's cells",
                              [](const TourPicture_t& picture) { return picture.CountColours() >= 8; });
    }
};
} // namespace

TEST_F(SpectroscopyTour, AnOlderNativeCitsFileAndABinaryOneOpenAsMapsFromTheCommandLine)
{
    ASSERT_TRUE(WriteBytes(DataFolder() / "older.gsi", cits_bytes::NativeCits(8, 8, 5)));
    ASSERT_TRUE(WriteBytes(DataFolder() / "probe.stm", cits_bytes::SiblingTopography(8)));
    ASSERT_TRUE(WriteBytes(DataFolder() / "probe.cit", cits_bytes::BinaryCits4096(8, 8, 6)));
    ASSERT_TRUE(Start({(DataFolder() / "older.gsi").string(), (DataFolder() / "probe.cit").string()}));
    EXPECT_TRUE(ShownMap("older", 5));
    EXPECT_TRUE(ShownMap("probe.cit", 6));
}
