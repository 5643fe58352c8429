#include <gtest/gtest.h>

#include <vector>

#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "foundation/ImageHeader.h"
#include "process/PropertyPageRecalibrate.h"
#include "process/PropertySheetRecalibrate.h"
#include "view/ImageDialogsTest.h"

namespace
{
class RecalibrationCommandsTest : public ImageDialogsTest
{
protected:
    int DocumentCount() const { return static_cast<int>(m_pApp->m_pDocTemplateSTM->GetDocuments().size()); }
    // The Z page's mode of each recalibration sheet shown; the X amplitude doubled, then OK.
    void AnswerSheets(std::vector<int>* pModes)
    {
        SetDialogTestHook(
            [pModes](CDialog* pDialog)
            {
                if (dynamic_cast<CImageSTMSelectDialog*>(pDialog))
                {
                    Click(pDialog, IDC_T2);
                    Click(pDialog, IDC_T3);
                    Click(pDialog, IDOK);
                    return;
                }
                auto* pSheet = dynamic_cast<CPropertySheetRecalibrate*>(pDialog);
                if (pSheet && pSheet->SetActivePage(0))
                {
                    pModes->push_back(pSheet->GetAxisPage(2) ? pSheet->GetAxisPage(2)->m_iZValue : -1);
                    pSheet->GetAxisPage(0)->ChangeValue(CPropertyPageRecalibrate::VALUE_AMPLITUDE, 200.0);
                }
                pDialog->SendMessage(WM_COMMAND, IDOK);
            });
    }
};
} // namespace

TEST_F(RecalibrationCommandsTest, TheSheetModeFollowsTheHeightsAndSeveralImagesEachGetTheirWindow)
{
    CSTMView* pRelative = OpenRamp(16, 16);
    ASSERT_NE(pRelative, nullptr);
    CSTMView* pAbsolute = OpenRamp(16, 16);
    ASSERT_NE(pAbsolute, nullptr);
    pAbsolute->GetImage()->SetRelativeZValue(false);
    ASSERT_NE(OpenRamp(16, 16), nullptr);
    std::vector<int> modes;
    AnswerSheets(&modes);
    pRelative->SendMessage(WM_COMMAND, ID_FILTER_RECALIBRATE_IMAGE);
    pAbsolute->SendMessage(WM_COMMAND, ID_FILTER_RECALIBRATE_IMAGE);
    PumpPendingMessages();
    const int documents = DocumentCount();
    pRelative->SendMessage(WM_COMMAND, ID_FILTER_RECALIBRATEMULTIPLE_IMAGES);
    SetDialogTestHook({});
    PumpPendingMessages();
    EXPECT_EQ(modes, (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(DocumentCount(), documents + 3);
    const auto& documentsList = m_pApp->m_pDocTemplateSTM->GetDocuments();
    int i = 0;
    for (auto it = documentsList.rbegin(); i < 3; ++it, ++i)
    {
        auto* pView = dynamic_cast<CSTMView*>((*it)->GetFirstView());
        ASSERT_NE(pView, nullptr);
        CImageSTM* pResult = pView->GetImage();
        EXPECT_EQ(pResult->GetHeader()->GetString("General Info", "Image processes"), "Recalibrate") << i;
        EXPECT_NEAR(pResult->GetXAmplitude().GetValue("nm"), 200.0, 1e-9) << i;
    }
    EXPECT_TRUE(m_arrBoxes.empty());
}

TEST_F(RecalibrationCommandsTest, RecalibrateMultipleAloneSaysThereAreNotEnoughImages)
{
    CSTMView* pView = OpenRamp(16, 16);
    ASSERT_NE(pView, nullptr);
    std::vector<int> modes;
    AnswerSheets(&modes);
    pView->SendMessage(WM_COMMAND, ID_FILTER_RECALIBRATEMULTIPLE_IMAGES);
    SetDialogTestHook({});
    EXPECT_TRUE(modes.empty());
    EXPECT_EQ(m_arrBoxes, std::vector<CString>{CImageSTMSelectDialog::NOT_ENOUGH_IMAGES_TEXT});
}
