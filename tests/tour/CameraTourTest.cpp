#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/SavingOptions.h"
#include "common/TestVideoCapture.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/WebCamView.h"
#include "devices/WebCamWrapper.h"
#include "foundation/IniFile.h"
#include "platform/kits/xImage.h"
#include "platform/ui/Document.h"
#include "platform/ui/FrameWnd.h"
#include "resources/Resource.h"
#include "shell/ZoltToolBar.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
constexpr UINT CAMERA_COMMANDS[] = {ID_WEBCAM_RESET_SIZE,
                                    ID_WEBCAM_KEEP_ASPECT_RATIO,
                                    ID_WEBCAM_START,
                                    ID_WEBCAM_PAUSE,
                                    ID_WEBCAM_STOP,
                                    ID_WEBCAM_RECORD,
                                    ID_BUTTON_WEBCAM_SAVE_PICTURE,
                                    ID_WEBCAM_VIDEO_SOURCE,
                                    ID_WEBCAM_VIDEO_FORMAT,
                                    ID_WEBCAM_VIDEO_DISPLAY,
                                    ID_WEBCAM_DX_CONFIGURATION,
                                    ID_WEBCAM_VIDEO_COMPRESSION};

std::vector<BYTE> ReadFile(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The optical microscope's camera window of the acquisition face, opened from its toolbar button
// and its View menu item, over a camera the tour drives.
class CameraTour : public TourTest
{
protected:
    static CWebCamView* View()
    {
        const CMainDAFrame* pFrame = GetMainDAFrame();
        CDocument* pDoc = pFrame ? pFrame->m_pWebCamDoc : nullptr;
        return pDoc ? dynamic_cast<CWebCamView*>(pDoc->GetFirstView()) : nullptr;
    }
    static CWnd* Window() { return View() ? View()->GetParentFrame() : nullptr; }
    static bool IsEnabled(UINT nID)
    {
        return View() && View()->GetToolBar() && View()->GetToolBar()->IsButtonEnabled(nID);
    }
    // A click on the camera toolbar's button, which must be enabled.
    ::testing::AssertionResult Click(UINT nID)
    {
        return Do("a click on the camera toolbar's button " + std::to_string(nID),
                  [nID]
                  {
                      CZoltToolBar* pBar = View() ? View()->GetToolBar() : nullptr;
                      if (!pBar)
                          return ::testing::AssertionFailure() << "the window has no toolbar";
                      if (!pBar->IsButtonEnabled(nID))
                          return ::testing::AssertionFailure() << "the button is disabled";
                      pBar->PostMessage(WM_COMMAND, nID, 0);
                      return ::testing::AssertionSuccess();
                  });
    }
    ::testing::AssertionResult Frame(CTestVideoCapture* pCamera, int iCounter)
    {
        return Do("a frame from the camera",
                  [pCamera, iCounter]
                  {
                      return pCamera->PushFrame(iCounter)
                                 ? ::testing::AssertionSuccess()
                                 : ::testing::AssertionFailure() << "the camera does not stream";
                  });
    }
};

TEST_F(CameraTour, TheWindowShowsTheCameraSavesSnapshotsAndRecordsMovies)
{
    CTestVideoCapture camera({"Microscope camera"});
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());

    // No camera chosen yet: the window says so and only Settings works.
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_WEBCAM));
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(Title(Window()), CString("Optical Microscope"));
    for (UINT nID : CAMERA_COMMANDS)
        EXPECT_FALSE(IsEnabled(nID)) << nID;
    EXPECT_TRUE(IsEnabled(ID_WEBCAM_VIDEO_ADVANCED_SETTINGS));

    // Settings: the camera is connected at once and kept as the default.
    OnDialog("Optical Microscope Settings",
             [](CTourControls& dialog)
             {
                 EXPECT_EQ(dialog.GetItems(IDC_LIST_WEBCAM_DRIVERS),
                           std::vector<CString>{"Microscope camera"});
                 EXPECT_TRUE(dialog.Choose(IDC_LIST_WEBCAM_DRIVERS, "Microscope camera"));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_WEBCAM_DRIVER_CONNECT));
                 EXPECT_TRUE(dialog.Check(IDC_CHECK_WEBCAM_DRIVER_AUTOCONNECT, true));
                 EXPECT_TRUE(dialog.Check(IDC_CHECK_WEBCAM_USE_DEFAULT_NAME, true));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Click(ID_WEBCAM_VIDEO_ADVANCED_SETTINGS));
    ASSERT_TRUE(View()->IsPreviewing());
    EXPECT_EQ(GetIniFile()->GetString(CWebCamView::SECTION, CWebCamView::KEY_DEFAULT_DRIVER),
              "Microscope camera");
    EXPECT_EQ(camera.GetLastFrameTime(), 666666);

    // The live picture.
    ASSERT_TRUE(Frame(&camera, 1));
    EXPECT_TRUE(WaitForPicture(Window(), "the camera's picture",
                               [](const TourPicture_t& shown) { return shown.CountColours() > 20; }));
    EXPECT_TRUE(IsEnabled(ID_WEBCAM_PAUSE));
    EXPECT_FALSE(IsEnabled(ID_WEBCAM_START));
    EXPECT_FALSE(IsEnabled(ID_WEBCAM_VIDEO_FORMAT));

    // Reset size: the picture at the video's own size; the aspect ratio then keeps it.
    ASSERT_TRUE(Click(ID_WEBCAM_RESET_SIZE));
    CRect client;
    View()->GetClientRect(&client);
    EXPECT_EQ(client.Width(), CTestVideoCapture::WIDTH);
    EXPECT_EQ(client.Height(), CTestVideoCapture::HEIGHT);
    ASSERT_TRUE(Click(ID_WEBCAM_KEEP_ASPECT_RATIO));
    View()->GetClientRect(&client);
    EXPECT_EQ(client.Width() * CTestVideoCapture::HEIGHT, client.Height() * CTestVideoCapture::WIDTH);

    // Two snapshots take consecutive numbers of the acquired images, and the next image goes on.
    CSavingOptions* pOptions = GetSavingOptions();
    ASSERT_NE(pOptions, nullptr);
    const std::filesystem::path first = std::string(pOptions->GetCurrentFilePath().GetString()) + ".bmp";
    OnBox("Saved successfully", IDOK);
    ASSERT_TRUE(Click(ID_BUTTON_WEBCAM_SAVE_PICTURE));
    ASSERT_TRUE(Frame(&camera, 2));
    const std::filesystem::path second = std::string(pOptions->GetCurrentFilePath().GetString()) + ".bmp";
    EXPECT_NE(first, second);
    OnBox("Saved successfully", IDOK);
    ASSERT_TRUE(Click(ID_BUTTON_WEBCAM_SAVE_PICTURE));
    const CString strNext = pOptions->GetNumber();
    EXPECT_EQ(CSavingOptions::ParseNumber(strNext),
              CSavingOptions::ParseNumber(
                  CString(second.stem().string().substr(second.stem().string().rfind('_') + 1).c_str())) +
                  1);
    for (const std::filesystem::path& snapshot : {first, second})
    {
        const std::vector<BYTE> arrFile = ReadFile(snapshot);
        CxImage image;
        ASSERT_TRUE(image.Decode(arrFile.data(), static_cast<DWORD>(arrFile.size()), CXIMAGE_FORMAT_BMP))
            << snapshot;
        EXPECT_EQ(image.GetWidth(), static_cast<DWORD>(CTestVideoCapture::WIDTH));
    }
    EXPECT_NE(ReadFile(first), ReadFile(second));

    // The compression: "No compression" asks first, and No keeps the dialog; Motion JPEG is kept.
    OnDialog("Video Compression",
             [](CTourControls& dialog)
             {
                 EXPECT_EQ(dialog.GetItems(IDC_LIST_WEBCAM_CODECS),
                           (std::vector<CString>{"No compression", "Motion JPEG"}));
                 EXPECT_TRUE(dialog.Choose(IDC_LIST_WEBCAM_CODECS, "No compression"));
                 EXPECT_TRUE(dialog.Press(IDOK));
                 EXPECT_TRUE(dialog.GetWindow()->IsWindowVisible()) << "No closed the dialog";
                 EXPECT_TRUE(dialog.Choose(IDC_LIST_WEBCAM_CODECS, "Motion JPEG"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    OnBox("the resulting capture file will be HUGE", IDNO);
    ASSERT_TRUE(Click(ID_WEBCAM_VIDEO_COMPRESSION));
    EXPECT_EQ(View()->GetCamera()->GetCompression(), "Motion JPEG");

    // Pause and start again.
    ASSERT_TRUE(Click(ID_WEBCAM_PAUSE));
    EXPECT_EQ(Title(Window()), CString("Optical Microscope (Paused)"));
    EXPECT_FALSE(camera.IsStreaming());
    ASSERT_TRUE(Click(ID_WEBCAM_START));
    EXPECT_TRUE(camera.IsStreaming());

    // A movie: while it records only Stop works, and closing asks first.
    const std::filesystem::path movie = std::string(pOptions->GetCurrentFilePath().GetString()) + ".avi";
    ASSERT_TRUE(Click(ID_WEBCAM_RECORD));
    EXPECT_TRUE(View()->IsRecording());
    EXPECT_EQ(Title(Window()), CString("Optical Microscope (Recording...)"));
    EXPECT_FALSE(IsEnabled(ID_WEBCAM_VIDEO_ADVANCED_SETTINGS));
    EXPECT_TRUE(IsEnabled(ID_WEBCAM_STOP));
    for (int i = 10; i < 13; ++i)
        ASSERT_TRUE(Frame(&camera, i));
    OnBox("Still recording. Stop?", IDCANCEL);
    ASSERT_TRUE(CloseWindow(Window()));
    ASSERT_NE(View(), nullptr);
    EXPECT_TRUE(View()->IsRecording());
    ASSERT_TRUE(Frame(&camera, 13));
    ASSERT_TRUE(Click(ID_WEBCAM_STOP));
    EXPECT_TRUE(View()->IsPreviewing());
    const std::vector<BYTE> arrMovie = ReadFile(movie);
    ASSERT_GT(arrMovie.size(), 52u) << movie;
    DWORD dwFrames = 0;
    std::memcpy(&dwFrames, &arrMovie[48], sizeof(dwFrames));
    EXPECT_EQ(dwFrames, 4u);
    // Motion JPEG: every frame a JPEG picture.
    EXPECT_NE(std::string(arrMovie.begin(), arrMovie.end()).find("MJPG"), std::string::npos);

    // The View menu closes the window; opened again, it connects the default camera.
    ASSERT_TRUE(Menu("View/Optical Microscope"));
    EXPECT_EQ(View(), nullptr);
    EXPECT_EQ(GetIniFile()->GetString(CWebCamView::SECTION, CWebCamView::KEY_CODEC), "Motion JPEG");
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_WEBCAM));
    ASSERT_NE(View(), nullptr);
    EXPECT_TRUE(View()->IsPreviewing());
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_WEBCAM));
    EXPECT_EQ(View(), nullptr);
}

TEST_F(CameraTour, WithoutACameraTheWindowSaysSo)
{
    CTestVideoCapture camera({});
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/Optical Microscope"));
    ASSERT_NE(View(), nullptr);
    // A black window with a white text.
    EXPECT_TRUE(WaitForPicture(View(), "the text that no camera is there",
                               [](const TourPicture_t& shown)
                               { return shown.CountColours() >= 2 && shown.At(0, 0) == RGB(0, 0, 0); }));
    for (UINT nID : CAMERA_COMMANDS)
        EXPECT_FALSE(IsEnabled(nID)) << nID;
    OnDialog("Optical Microscope Settings",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.GetItems(IDC_LIST_WEBCAM_DRIVERS).empty());
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Click(ID_WEBCAM_VIDEO_ADVANCED_SETTINGS));
    ASSERT_TRUE(CloseWindow(Window()));
    EXPECT_EQ(View(), nullptr);
}
} // namespace
