#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/ForeignBytes.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/View.h"
#include "platform/win/Types.h"
#include "tour/TourTest.h"

namespace fs = std::filesystem;
using namespace foreign_bytes;

namespace
{
bool WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

bool ShowsSomething(const TourPicture_t& picture)
{
    return picture.CountColours() >= 8;
}

// A ramp of 16 x 16 codes in a Selvik pair: the header and its ".dat" beside it.
bool WriteSelvikPair(const fs::path& folder)
{
    std::string codes;
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            codes += Le16(static_cast<unsigned>(1000 * c + 300 * r));
    return WriteBytes(folder / "gold.inf", ":STM data\r\n:data volume(x*y)\r\n16 16\r\n"
                                           ":x_data -> unit; start; end; log flag\r\nnm\r\n0 20 0\r\n") &&
           WriteBytes(folder / "gold.dat", codes);
}

// An Anfatec scan of two channels, each a 16 x 16 ramp of 32-bit integers beside the parameter
// file.
bool WriteAnfatecScan(const fs::path& folder)
{
    std::string values;
    for (int i = 0; i < 256; ++i)
        values += Le32(static_cast<std::uint32_t>(i % 16 * 10 + i / 16));
    std::string parameters = "\r\n;ANFATEC Parameterfile\r\nXScanRange : 2\r\nXPhysUnit  : nm\r\n"
                             "YScanRange : 2\r\nYPhysUnit  : nm\r\nxPixel     : 16\r\nyPixel     : 16\r\n";
    for (const char* channel : {"topo", "amp"})
        parameters += std::string("FileName : ") + channel + ".int\r\nCaption  : " + channel +
                      "\r\nScale    : 0.1\r\nPhysUnit : nm\r\n";
    return WriteBytes(folder / "topo.int", values) && WriteBytes(folder / "amp.int", values) &&
           WriteBytes(folder / "scan.txt", parameters);
}

class InstrumentFilesTour : public TourTest
{
protected:
    // The windows whose titles hold the text, each showing its image.
    ::testing::AssertionResult ShownWindows(const CString& strTitlePart, int nExpected)
    {
        int nFound = 0;
        for (CMDIChildWnd* pWindow : Windows())
            if (Title(pWindow).Find(strTitlePart) >= 0)
            {
                ++nFound;
                if (::testing::AssertionResult shown =
                        WaitForPicture(ViewOf(pWindow), "the image", ShowsSomething);
                    !shown)
                    return shown;
            }
        if (nFound != nExpected)
            return ::testing::AssertionFailure() << nFound << " windows of " << strTitlePart.GetString()
                                                 << "; there are " << WindowTitles();
        return ::testing::AssertionSuccess();
    }
};
} // namespace

TEST_F(InstrumentFilesTour, ASelvikHeaderOpensFromTheBrowserWithItsDataFileAsAnImage)
{
    ASSERT_TRUE(WriteSelvikPair(DataFolder()));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    ASSERT_TRUE(OpenListedFile("gold.inf"));
    EXPECT_TRUE(ShownWindows("gold", 1));
}

TEST_F(InstrumentFilesTour, AnAnfatecParameterFileOpensEachDataFileItNames)
{
    ASSERT_TRUE(WriteAnfatecScan(DataFolder()));
    OnBox("This file contains multiple data. What do you want?", IDNO);
    ASSERT_TRUE(Start({(DataFolder() / "scan.txt").string()}));
    EXPECT_TRUE(ShownWindows("scan Image", 2));
}
