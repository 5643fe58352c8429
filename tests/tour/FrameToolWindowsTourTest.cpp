#include <gtest/gtest.h>

#include "app/ZoltApp.h"
#include "console/DialogTessarelDigitalSignals.h"
#include "console/DialogTessarelMonitors.h"
#include "console/MainDAFrame.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The acquisition frame's own tool windows on the simulated board and unit: the control unit's
// digital outputs, its rear BNC monitors and the way back from the wizard to the advanced face.
class FrameToolWindowsTour : public TourTest
{
protected:
    CMainDAFrame* Frame() const { return App() ? App()->GetMainDAFrame() : nullptr; }
    // Whether the frame's list of tool windows, the one its broadcasts reach, holds the dialog.
    bool IsListed(const CDialog* pDialog) const
    {
        const CMainDAFrame* pFrame = Frame();
        for (int i = 0; pFrame && i < pFrame->m_arrayDialog.GetSize(); ++i)
            if (pFrame->m_arrayDialog[i] == pDialog)
                return true;
        return false;
    }
};
} // namespace

TEST_F(FrameToolWindowsTour, TheDigitalSignalsWindowOpensFromItsMenuAndGoesByTheMenuAgainOrItsOkButton)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CMainDAFrame* pFrame = Frame();
    ASSERT_NE(pFrame, nullptr);

    ASSERT_TRUE(Menu("View/Digital signals"));
    CDialogTessarelDigitalSignals* pWindow = pFrame->m_pDialogTessarelDigitalSignals;
    ASSERT_NE(pWindow, nullptr);
    EXPECT_TRUE(pWindow->IsWindowVisible());
    EXPECT_TRUE(IsListed(pWindow));
    CString strCaption;
    pWindow->GetWindowText(strCaption);
    EXPECT_EQ(strCaption, CString(CDialogTessarelDigitalSignals::CAPTION));

    // The second use of the menu closes it, and the broadcasts no longer look for it.
    ASSERT_TRUE(Menu("View/Digital signals"));
    EXPECT_EQ(pFrame->m_pDialogTessarelDigitalSignals, nullptr);
    EXPECT_FALSE(IsListed(pWindow));

    // Its OK button closes it the same way.
    ASSERT_TRUE(Menu("View/Digital signals"));
    pWindow = pFrame->m_pDialogTessarelDigitalSignals;
    ASSERT_NE(pWindow, nullptr);
    CTourControls window(pWindow, CDialogTessarelDigitalSignals::CAPTION);
    ASSERT_TRUE(window.Press(IDC_BUTTON_CLOSE));
    ASSERT_TRUE(WaitFor("the digital signals window closed by its OK button",
                        [pFrame] { return pFrame->m_pDialogTessarelDigitalSignals == nullptr; }));
    EXPECT_FALSE(IsListed(pWindow));
}

TEST_F(FrameToolWindowsTour, TheSimulatedUnitsBncMonitorsOpenTheTessarelRouting)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    OnDialog("Tessarel BNC Monitor",
             [](CTourControls& monitors)
             {
                 EXPECT_TRUE(monitors.Press(CDialogTessarelMonitors::IDC_BIAS));
                 EXPECT_TRUE(monitors.IsChecked(CDialogTessarelMonitors::IDC_BIAS));
                 EXPECT_TRUE(monitors.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Scanning/BNC monitors"));
}

TEST_F(FrameToolWindowsTour, TheAdvancedModeCommandTakesTheWizardFaceBackToTheAdvancedOne)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    CMainDAFrame* pFrame = Frame();
    ASSERT_NE(pFrame, nullptr);
    ASSERT_TRUE(Menu("Acquisition/Wizard Mode"));
    EXPECT_TRUE(pFrame->m_bIsWizardDAFrame);
    // The advanced face tells the way back.
    OnBox("look up for the wizard's blue hat in the toolbar.", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Advanced Mode"));
    EXPECT_FALSE(pFrame->m_bIsWizardDAFrame);
    // The wizard's own item is offered again.
    EXPECT_FALSE(MenuState({"Acquisition", "Wizard Mode"}) & MF_GRAYED);
}
