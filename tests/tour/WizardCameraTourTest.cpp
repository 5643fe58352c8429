#include <gtest/gtest.h>

#include "common/TestVideoCapture.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/WebCamView.h"
#include "foundation/IniFile.h"
#include "platform/ui/Document.h"
#include "resources/Resource.h"
#include "tour/WizardSheetTour.h"

namespace
{
// The optical microscope's camera from the wizard's toolbar.
using WizardCameraTour = WizardSheetTour;

CWebCamView* CameraView()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    CDocument* pDoc = pFrame ? pFrame->m_pWebCamDoc : nullptr;
    return pDoc ? dynamic_cast<CWebCamView*>(pDoc->GetFirstView()) : nullptr;
}
} // namespace

TEST_F(WizardCameraTour, TheToolbarsCameraConnectsTheFirstCameraOrSaysThereIsNoneAndClosesAgain)
{
    PrepareWizardFace();
    ASSERT_NE(BarWith(ID_BUTTON_WIZARD_WEBCAM), nullptr) << "the wizard's toolbar has no camera button";
    {
        // No camera answers: the wizard says so in its own box and the window goes at once.
        CTestVideoCapture none({});
        OnBox("Is not possible to connect to the optical microscope", IDOK);
        ASSERT_TRUE(ToolBarButton(ID_BUTTON_WIZARD_WEBCAM));
        EXPECT_EQ(GetMainDAFrame()->m_pWebCamDoc, nullptr);
        EXPECT_FALSE(ButtonState(ID_BUTTON_WIZARD_WEBCAM, TB_ISBUTTONCHECKED));
    }
    // The wizard connects the first camera without asking, keeps it as the default, and the
    // button closes the window again.
    CTestVideoCapture camera({"Microscope camera", "Second camera"});
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_WIZARD_WEBCAM));
    ASSERT_NE(CameraView(), nullptr);
    EXPECT_TRUE(CameraView()->IsPreviewing());
    EXPECT_EQ(GetIniFile()->GetString(CWebCamView::SECTION, CWebCamView::KEY_DEFAULT_DRIVER),
              "Microscope camera");
    EXPECT_TRUE(ButtonState(ID_BUTTON_WIZARD_WEBCAM, TB_ISBUTTONCHECKED));
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_WIZARD_WEBCAM));
    EXPECT_EQ(CameraView(), nullptr);
    EXPECT_FALSE(ButtonState(ID_BUTTON_WIZARD_WEBCAM, TB_ISBUTTONCHECKED));
}
