#include <gtest/gtest.h>

#include <vector>

#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "foundation/ImageHeader.h"
#include "foundation/MeasurePair.h"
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

// An axis without width cannot give a factor: its record carries the page's two new values as they
// are, while an axis with width gets the factor and offset that map its old range onto the new.
TEST_F(RecalibrationCommandsTest, AnAxisOfZeroWidthKeepsThePagesValuesAndTheOthersGetAFactor)
{
    CSTMView* pView = OpenRamp(16, 16);
    ASSERT_NE(pView, nullptr);
    CImageSTM* pImage = pView->GetImage();
    pImage->SetXAmplitude(CMeasure(0.0, "nm"));
    double lfXMinimum = -1.0;
    double lfXMaximum = -1.0;
    CString strXUnit;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pSheet = dynamic_cast<CPropertySheetRecalibrate*>(pDialog);
            if (pSheet && pSheet->SetActivePage(0) && pSheet->GetAxisPage(0) && pSheet->SetActivePage(1) &&
                pSheet->GetAxisPage(1))
            {
                CPropertyPageRecalibrate* pX = pSheet->GetAxisPage(0);
                pX->ChangeValue(CPropertyPageRecalibrate::VALUE_MAXIMUM, 40.0);
                lfXMinimum = pX->m_dMinDest;
                lfXMaximum = pX->m_dMaxDest;
                strXUnit = pX->m_strUnit;
                pSheet->GetAxisPage(1)->ChangeValue(CPropertyPageRecalibrate::VALUE_AMPLITUDE, 300.0);
            }
            pDialog->SendMessage(WM_COMMAND, IDOK);
        });
    MeasurePair_t x;
    MeasurePair_t y;
    MeasurePair_t z;
    bool bLink = true;
    int iZMode = -1;
    ASSERT_TRUE(CSTMView::GetRecalibrationParameters(pImage, false, &x, &y, &z, &bLink, &iZMode, pView));
    SetDialogTestHook({});
    EXPECT_TRUE(x.GetFlag());
    EXPECT_DOUBLE_EQ(x.GetFirst().GetValue(nullptr), lfXMinimum);
    EXPECT_DOUBLE_EQ(x.GetSecond().GetValue(nullptr), lfXMaximum);
    EXPECT_EQ(x.GetFirst().GetUnit(), strXUnit);
    EXPECT_FALSE(y.GetFlag());
    EXPECT_NEAR(y.GetFirst().GetValue(nullptr), 3.0, 1e-9) << "100 nm become 300 nm";
    EXPECT_EQ(iZMode, 0) << "the ramp's heights are relative";
    // Without an output nothing is asked.
    bool bAsked = false;
    SetDialogTestHook([&](CDialog*) { bAsked = true; });
    EXPECT_FALSE(
        CSTMView::GetRecalibrationParameters(pImage, false, &x, nullptr, &z, &bLink, &iZMode, pView));
    SetDialogTestHook({});
    EXPECT_FALSE(bAsked);
}
