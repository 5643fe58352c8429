#include <gtest/gtest.h>

#include <vector>

#include "platform/win/String.h"
#include "platform/win/VideoCapture.h"

// The kernel's video devices, whatever this machine has: the list is read without a fault, and
// no place outside it opens.
TEST(VideoCaptureTest, TheKernelsDevicesOpenOnlyAtTheirPlaces)
{
    CVideoCaptureSystem* pSystem = GetVideoCaptureSystem();
    ASSERT_NE(pSystem, nullptr);
    const std::vector<CString> arrNames = pSystem->ListDevices();
    EXPECT_EQ(pSystem->OpenDevice(-1), nullptr);
    EXPECT_EQ(pSystem->OpenDevice(static_cast<int>(arrNames.size())), nullptr);
}

// A system installed in its place answers until it is taken out again.
TEST(VideoCaptureTest, AnInstalledSystemStandsInForTheKernels)
{
    class CNoDevices : public CVideoCaptureSystem
    {
    public:
        std::vector<CString> ListDevices() override { return {"Test camera"}; }
        std::unique_ptr<CVideoCaptureDevice> OpenDevice(int) override { return nullptr; }
    };
    CVideoCaptureSystem* pKernel = GetVideoCaptureSystem();
    CNoDevices installed;
    SetVideoCaptureSystem(&installed);
    EXPECT_EQ(GetVideoCaptureSystem(), &installed);
    EXPECT_EQ(GetVideoCaptureSystem()->ListDevices(), std::vector<CString>{"Test camera"});
    SetVideoCaptureSystem(nullptr);
    EXPECT_EQ(GetVideoCaptureSystem(), pKernel);
}
