#include <gtest/gtest.h>

#include "controls/NumericEdit.h"
#include "data/GraphicLayer.h"
#include "data/GraphicLayerContours.h"
#include "data/ImageSTM.h"
#include "view/DialogContourPlotSettings.h"
#include "view/ImageDialogsTest.h"

namespace
{
class ContourPlotSettingsTest : public ImageDialogsTest
{
protected:
    void SetUp() override
    {
        ImageDialogsTest::SetUp();
        // A ramp of heights 0 … 31 nm with its contours shown.
        m_pView = OpenRamp(32, 32);
        ASSERT_NE(m_pView, nullptr);
        m_pView->SendMessage(WM_COMMAND, ID_DISPLAY_CONTOUR_PLOT);
        m_pLayer = dynamic_cast<CGraphicLayerContours*>(m_pView->FindLayer(LAYER_NAME_CONTOURS));
        ASSERT_NE(m_pLayer, nullptr);
        ASSERT_TRUE(m_pLayer->IsActive());
    }
    static void Type(CDialog* pDialog, int nID, double lfValue)
    {
        auto* pEdit = dynamic_cast<CNumericEdit*>(pDialog->GetDlgItem(nID));
        ASSERT_NE(pEdit, nullptr);
        pEdit->SetValue(lfValue);
        pDialog->SendMessage(WM_NUMERIC_CHANGED, 0, reinterpret_cast<LPARAM>(pEdit));
    }

    CSTMView* m_pView = nullptr;
    CGraphicLayerContours* m_pLayer = nullptr;
};
} // namespace

TEST_F(ContourPlotSettingsTest, NoIntermediateContoursGiveTheTwoExtremesAndTheStepFollowsTheEdits)
{
    CString steps[3];
    ASSERT_TRUE(Command(m_pView, ID_DISPLAY_CONTOUR_PLOT_SETTINGS,
                        [&](CDialog* pDialog)
                        {
                            auto* pSettings = static_cast<CDialogContourPlotSettings*>(pDialog);
                            Type(pDialog, IDC_EDIT_NUMBER_OF_CONTOURS, 0);
                            steps[0] = pSettings->GetHeightPerContourText();
                            Type(pDialog, IDC_EDIT_CONTOUR_MIN_HEIGHT, 1);
                            steps[1] = pSettings->GetHeightPerContourText();
                            Type(pDialog, IDC_EDIT_CONTOUR_MAX_HEIGHT, 21);
                            steps[2] = ItemText(pDialog, IDC_STATIC_HEIGHT_PER_CONTOUR);
                            Click(pDialog, IDOK);
                        }));
    EXPECT_EQ(steps[0], "31 nm");
    EXPECT_EQ(steps[1], "30 nm");
    EXPECT_EQ(steps[2], "20 nm");
    ASSERT_EQ(m_pLayer->GetLevels().GetSize(), 2);
    EXPECT_EQ(m_pLayer->GetLevels()[0], 1.0);
    EXPECT_EQ(m_pLayer->GetLevels()[1], 21.0);
    EXPECT_EQ(m_pView->GetViewType(), 0);
}

TEST_F(ContourPlotSettingsTest, CancelAfterPreviewBringsBackTheValuesAndTheViewType)
{
    ASSERT_TRUE(
        Command(m_pView, ID_DISPLAY_CONTOUR_PLOT_SETTINGS, [](CDialog* pDialog) { Click(pDialog, IDOK); }));
    const int contours = m_pLayer->GetNumberOfContours();
    const int levels = m_pLayer->GetLevels().GetSize();
    const bool bShowImage = m_pLayer->GetShowImage();
    m_pView->SetViewType(1, false);
    int typeInPreview = -1;
    int levelsInPreview = 0;
    ASSERT_TRUE(Command(m_pView, ID_DISPLAY_CONTOUR_PLOT_SETTINGS,
                        [&](CDialog* pDialog)
                        {
                            Type(pDialog, IDC_EDIT_NUMBER_OF_CONTOURS, 3);
                            pDialog->CheckDlgButton(IDC_CHECK_TRANSPARENT_BACKGROUND,
                                                    bShowImage ? BST_UNCHECKED : BST_CHECKED);
                            Click(pDialog, IDC_CHECK_TRANSPARENT_BACKGROUND);
                            Click(pDialog, ID_BUTTON_PREVIEW);
                            typeInPreview = m_pView->GetViewType();
                            levelsInPreview = m_pLayer->GetLevels().GetSize();
                            Click(pDialog, IDCANCEL);
                        }));
    EXPECT_EQ(typeInPreview, 0);
    EXPECT_EQ(levelsInPreview, 5);
    EXPECT_EQ(m_pView->GetViewType(), 1);
    EXPECT_EQ(m_pLayer->GetNumberOfContours(), contours);
    EXPECT_EQ(m_pLayer->GetLevels().GetSize(), levels);
    EXPECT_EQ(m_pLayer->GetShowImage(), bShowImage);
    m_pView->SetViewType(0, false);
}
