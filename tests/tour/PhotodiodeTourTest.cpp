#include <gtest/gtest.h>

#include <fstream>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/ThreadDSP.h"
#include "app/ZoltApp.h"
#include "console/DialogPhotodiode.h"
#include "console/MainDAFrame.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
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
    if (bLaserWasOff)
        OnBox("Caution! Laser will be turned on for photodiode tune", IDOK);
    ASSERT_TRUE(window.Press(IDC_CHECK_TUNE));
    CThreadDSP* pThread = GetThreadDSP();
    ASSERT_NE(pThread, nullptr);
    EXPECT_EQ(pThread->GetAction(), THREAD_DO_PHOTODIODE_TUNE);
    EXPECT_TRUE(pUnit->IsLaserOn());
    EXPECT_TRUE(window.IsChecked(IDC_RADIO_PHOTODIODE_LASER_ON));
    // The thread's first readings give the button back, the power in its status pane.
    ASSERT_TRUE(WaitFor("the tune's readings", [&] { return window.IsEnabled(IDC_CHECK_TUNE); }));
    EXPECT_TRUE(WaitFor("the power shown", [] { return !StatusPane(3).IsEmpty(); }));
    ASSERT_TRUE(window.Press(IDC_CHECK_TUNE));
    EXPECT_NE(pThread->GetAction(), THREAD_DO_PHOTODIODE_TUNE);
    EXPECT_TRUE(WaitFor("the tune's end", [&] { return window.IsEnabled(IDC_CHECK_TUNE); }));

    // The laser goes off from the window.
    ASSERT_TRUE(window.Press(IDC_RADIO_PHOTODIODE_LASER_OFF));
    EXPECT_FALSE(pUnit->IsLaserOn());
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
