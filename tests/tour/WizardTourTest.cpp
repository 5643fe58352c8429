#include <gtest/gtest.h>

#include <fstream>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "modes/wizard/DialogWizardDA.h"
#include "modes/wizard/WizardDAData.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The acquisition in wizard mode on the simulated board, as a new user meets it.
class WizardTour : public TourTest
{
protected:
    // The user left wizard mode as the default acquisition, without being asked again.
    void ChooseWizardMode() const
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Acquisition Settings]\n\n    Advanced acquisition as default: No\n"
                "    Ask for the default acquisition every time?: No\n";
    }
};
} // namespace

TEST_F(WizardTour, TheWizardBarSetsTheImageQualityOfTheRunningScan)
{
    ChooseWizardMode();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CMainDAFrame* pFrame = GetMainDAFrame();
    ASSERT_NE(pFrame, nullptr);
    ASSERT_TRUE(pFrame->m_bIsWizardDAFrame) << "the saved choice did not start wizard mode";
    auto* pBar = dynamic_cast<CDialogWizardDA*>(pFrame->m_pWizardDialogDA);
    ASSERT_NE(pBar, nullptr) << "the acquisition made no wizard bar";
    ASSERT_TRUE(WaitFor("the wizard bar shown", [&] { return pBar->IsWindowVisible() != FALSE; }));
    ASSERT_NE(GetWizardDAData(), nullptr) << "the acquisition document has no wizard data";
    const CTourControls bar(pBar, "the wizard bar");
    EXPECT_EQ(Title(pBar), CString(CDialogWizardDA::CAPTION));

    ASSERT_TRUE(Do("Optimum quality", [&] { return bar.Press(IDC_RADIO_Q_OPTIMUM); }));
    const CTopo* pTopo = GetTopo();
    ASSERT_NE(pTopo, nullptr);
    EXPECT_EQ(pTopo->m_iPoints, 1024);
    EXPECT_EQ(GetWizardDAData()->m_iQuality, WIZARD_QUALITY_OPTIMUM);
    ASSERT_TRUE(Do("Preview quality", [&] { return bar.Press(IDC_RADIO_Q_PREVIEW); }));
    EXPECT_EQ(pTopo->m_iPoints, 256);
    // The scan takes the speed the board allows nearest to the preset's.
    EXPECT_NEAR(pTopo->m_lfFrequency, 3.0, 0.05);

    // The position moves keep the scan where the buttons say.
    const double lfSize = pTopo->GetSize();
    ASSERT_TRUE(Do("Move right", [&] { return bar.Press(IDC_WIZARD_BUTTON_RIGHT); }));
    EXPECT_NEAR(GetXOffset(), 0.1 * lfSize, 1e-6);
    ASSERT_TRUE(Do("Center", [&] { return bar.Press(IDC_WIZARD_BUTTON_CENTER); }));
    EXPECT_NEAR(GetXOffset(), 0.0, 1e-9);

    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
