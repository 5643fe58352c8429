#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "acquisition/3dModes.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ThreadDSP.h"
#include "app/ZoltApp.h"
#include "console/Dialog3dModes.h"
#include "console/DialogPhotodiode.h"
#include "console/MainDAFrame.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The red of the beam in the laser's picture while the laser is on.
constexpr COLORREF LASER_BEAM = RGB(230, 20, 20);

bool ShowsBeam(const TourPicture_t& shown)
{
    return std::ranges::find(shown.arrPixels, LASER_BEAM) != shown.arrPixels.end();
}

// The photodiode window on the simulated board and unit, as the microscopist aligns the laser on
// a force-microscope head.
class PhotodiodeTour : public TourTest
{
protected:
    void UseHead(int iHead) const
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Heads]\n\n    Active head: " << iHead << "\n";
    }
    CDialogPhotodiode* Window() const
    {
        const CMainDAFrame* pFrame = App() ? App()->GetMainDAFrame() : nullptr;
        return pFrame ? pFrame->m_pDialogPhotodiode : nullptr;
    }
};
} // namespace

TEST_F(PhotodiodeTour, TheTuneStreamsTheSpotUntilTheButtonIsReleasedAndTheWindowCloses)
{
    UseHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    EXPECT_FALSE(Menu("View/Photodiode"));
    ASSERT_TRUE(StartSimulatedAcquisition());
    CElectronics* pUnit = GetElectronics();
    ASSERT_NE(pUnit, nullptr);
    const bool bLaserWasOff = !pUnit->IsLaserOn();
    // No second head is in use.
    EXPECT_FALSE(Menu("View/Photodiode (2nd head)"));
    ASSERT_TRUE(Menu("View/Photodiode"));
    CDialogPhotodiode* pWindow = Window();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_TRUE(pWindow->IsWindowVisible());
    CTourControls window(pWindow, "Photodiode");
    CThreadDSP* pThread = GetThreadDSP();
    ASSERT_NE(pThread, nullptr);
    // A 3D mode stepping Z holds it: the tune asks to end the mode, and without a yes stays off.
    ASSERT_TRUE(Menu("View/3d Modes"));
    CDialog3dModes* pModesBar = GetDialog3dModes();
    ASSERT_NE(pModesBar, nullptr);
    const CTourControls modesBar(pModesBar, CDialog3dModes::CAPTION);
    ASSERT_TRUE(modesBar.Choose(IDC_COMBO_SLOW_SCAN_CHANNEL, "Z"));
    ASSERT_TRUE(modesBar.Press(IDC_BUTTON_3D_MODES_ACTIVE));
    const C3dModes* pModes = Get3dModes();
    ASSERT_NE(pModes, nullptr);
    ASSERT_TRUE(pModes->IsActive());
    OnBox("This will stop 3d Modes.", IDNO);
    ASSERT_TRUE(window.Press(IDC_CHECK_TUNE));
    EXPECT_TRUE(pModes->IsActive());
    EXPECT_FALSE(window.IsChecked(IDC_CHECK_TUNE));
    EXPECT_NE(pThread->GetAction(), THREAD_DO_PHOTODIODE_TUNE);
    OnBox("This will stop 3d Modes.", IDYES);
    if (bLaserWasOff)
        OnBox("Caution! Laser will be turned on for photodiode tune", IDOK);
    ASSERT_TRUE(window.Press(IDC_CHECK_TUNE));
    EXPECT_FALSE(pModes->IsActive());
    EXPECT_TRUE(modesBar.ShowsPicture(IDC_BUTTON_3D_MODES_ACTIVE, IDI_ICON_RED));
    EXPECT_EQ(pThread->GetAction(), THREAD_DO_PHOTODIODE_TUNE);
    EXPECT_TRUE(pUnit->IsLaserOn());
    EXPECT_TRUE(window.IsChecked(IDC_RADIO_PHOTODIODE_LASER_ON));
    CStaticBitmap& laser = pWindow->GetLaserPicture();
    EXPECT_EQ(laser.GetBitmapID(), static_cast<UINT>(IDB_BITMAP_PHOTODIODE_LASER_ON));
    EXPECT_TRUE(WaitForPicture(&laser, "the laser's beam", ShowsBeam));
    // The thread's first readings give the button back, the power in its status pane.
    ASSERT_TRUE(WaitFor("the tune's readings", [&] { return window.IsEnabled(IDC_CHECK_TUNE); }));
    EXPECT_TRUE(WaitFor("the power shown", [] { return !StatusPane(3).IsEmpty(); }));
    ASSERT_TRUE(window.Press(IDC_CHECK_TUNE));
    EXPECT_NE(pThread->GetAction(), THREAD_DO_PHOTODIODE_TUNE);
    EXPECT_TRUE(WaitFor("the tune's end", [&] { return window.IsEnabled(IDC_CHECK_TUNE); }));

    // The laser goes off from the window.
    ASSERT_TRUE(window.Press(IDC_RADIO_PHOTODIODE_LASER_OFF));
    EXPECT_FALSE(pUnit->IsLaserOn());
    EXPECT_EQ(laser.GetBitmapID(), static_cast<UINT>(IDB_BITMAP_PHOTODIODE_LASER_OFF));
    EXPECT_TRUE(WaitForPicture(&laser, "the laser without its beam",
                               [](const TourPicture_t& shown)
                               { return !ShowsBeam(shown) && shown.CountColours() >= 3; }));
    // The command again closes the window.
    ASSERT_TRUE(Menu("View/Photodiode"));
    EXPECT_EQ(Window(), nullptr);
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(PhotodiodeTour, AnStmHeadHasNoPhotodiode)
{
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Heads]\n\n    Active head: 0\n    Head 0 Type: STM\n";
    }
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    EXPECT_FALSE(Menu("View/Photodiode"));
    EXPECT_FALSE(Menu("View/Photodiode (2nd head)"));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

// The tune borrows the DSP thread from the scan; however the window goes, by its command or by its
// close box, the scan gets the thread back.
TEST_F(PhotodiodeTour, ClosingTheWindowDuringATuneGivesTheThreadBackToTheScan)
{
    UseHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(ScanAtLineRate());
    CThreadDSP* pThread = GetThreadDSP();
    ASSERT_NE(pThread, nullptr);
    ASSERT_EQ(pThread->GetAction(), THREAD_DO_SCANXY);
    for (const bool bByCommand : {true, false})
    {
        ASSERT_TRUE(Menu("View/Photodiode"));
        CDialogPhotodiode* pWindow = Window();
        ASSERT_NE(pWindow, nullptr);
        const CTourControls window(pWindow, "Photodiode");
        if (!GetElectronics()->IsLaserOn())
            OnBox("Caution! Laser will be turned on for photodiode tune", IDOK);
        ASSERT_TRUE(window.Press(IDC_CHECK_TUNE));
        ASSERT_EQ(pThread->GetAction(), THREAD_DO_PHOTODIODE_TUNE);
        ASSERT_TRUE(WaitFor("the tune's readings", [&] { return window.IsEnabled(IDC_CHECK_TUNE); }));
        if (bByCommand)
        {
            ASSERT_TRUE(Menu("View/Photodiode"));
        }
        else
            ASSERT_TRUE(CloseWindow(pWindow));
        EXPECT_TRUE(WaitFor("the window gone", [&] { return Window() == nullptr; })) << bByCommand;
        EXPECT_EQ(pThread->GetAction(), THREAD_DO_SCANXY)
            << (bByCommand ? "by its command" : "by its close box");
    }
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
