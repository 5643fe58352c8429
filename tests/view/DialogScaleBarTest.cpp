#include <gtest/gtest.h>

#include "controls/NumericColorEdit.h"
#include "data/GraphicLayerScalebar.h"
#include "data/ImageSTM.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "view/DialogScaleBar.h"
#include "view/ImageDialogsTest.h"

namespace
{
using Picker = CButtonPreviewWithTools;

class DialogScaleBarTest : public ImageDialogsTest
{
protected:
    void TearDown() override
    {
        SetColorDialogTestHook({});
        ImageDialogsTest::TearDown();
    }
    // A flat 32 x 32 image of the given widths, shown with its scale bar.
    CSTMView* OpenImage(const CMeasure& x, const CMeasure& y)
    {
        auto* pImage = new CImageSTM;
        pImage->SetSize(32, 32);
        for (int r = 0; r < 32; ++r)
            for (int c = 0; c < 32; ++c)
                pImage->m_mxData[r][c] = r + c;
        pImage->UpdateLimits();
        pImage->SetXAmplitude(x);
        pImage->SetYAmplitude(y);
        pImage->SetZAmplitude(CMeasure(1.0, "nm"));
        pImage->SetTitle("bar");
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pImage, false);
        auto* pView = pDoc ? dynamic_cast<CSTMView*>(pDoc->GetFirstView()) : nullptr;
        if (pView && pView->GetScaleBarLayer())
            pView->GetScaleBarLayer()->SetActive(TRUE);
        return pView;
    }
    // The scale-bar command with the dialog handed to the test.
    bool Edit(CSTMView* pView, const std::function<void(CDialogScaleBar*)>& hand)
    {
        return Command(pView, ID_STM_DISPLAY_EDIT_SCALE_BAR,
                       [&](CDialog* pDialog)
                       {
                           auto* pScaleBar = dynamic_cast<CDialogScaleBar*>(pDialog);
                           ASSERT_NE(pScaleBar, nullptr);
                           hand(pScaleBar);
                       });
    }
    static CNumericColorEdit* Edit(CDialog* pDialog, int nID)
    {
        return dynamic_cast<CNumericColorEdit*>(pDialog->GetDlgItem(nID));
    }
    // A size typed into its field and the field left.
    static void TypeSize(CDialog* pDialog, int nID, double lfValue)
    {
        CNumericColorEdit* pEdit = Edit(pDialog, nID);
        ASSERT_NE(pEdit, nullptr);
        pEdit->SetValue(lfValue);
        pDialog->SendMessage(WM_NUMERIC_FOCUS_LOST, 0, reinterpret_cast<LPARAM>(pEdit));
    }
    static double ShownValue(CDialog* pDialog, int nID) { return Edit(pDialog, nID)->GetValue(); }
    // More than a pixel of the preview, where the places are tested in whole pixels.
    static constexpr double PIXEL = 0.01;
};
} // namespace

TEST_F(DialogScaleBarTest, TheArrowsShowTheirPicturesAndTheirStepsStopAtTheMarginAndTheCornersStayInside)
{
    CSTMView* pView = OpenRamp();
    ASSERT_NE(pView, nullptr);
    pView->GetScaleBarLayer()->SetActive(TRUE);
    ASSERT_TRUE(
        Edit(pView,
             [&](CDialogScaleBar* pDialog)
             {
                 // Every move button shows its picture (a picture missing from the
                 // program would leave a blank button).
                 for (UINT nID = IDC_BUTTON_EDIT_SCALE_BAR_UP; nID <= IDC_BUTTON_EDIT_SCALE_BAR_CENTER; ++nID)
                     EXPECT_NE(pDialog->GetDlgItem(nID)->SendMessage(BM_GETIMAGE, IMAGE_ICON), 0) << nID;
                 // A bar of 20 %: its middle keeps 1.1 x 10 % from each side.
                 const double limit = 1.0 - 1.1 * 0.1;
                 for (int i = 0; i < 200; ++i)
                     Click(pDialog, IDC_BUTTON_EDIT_SCALE_BAR_RIGHT);
                 const CRealPoint right = pDialog->GetPosition();
                 EXPECT_GT(right.x, limit - PIXEL);
                 EXPECT_LE(right.x, limit + CDialogScaleBar::STEP + PIXEL);
                 EXPECT_EQ(pView->GetScaleBarPosition(), right);

                 Click(pDialog, IDC_BUTTON_EDIT_SCALE_BAR_TOP_UP_LEFT);
                 const CRealPoint corner = pDialog->GetPosition();
                 for (double coordinate : {corner.x, corner.y})
                 {
                     EXPECT_GT(coordinate, 0.11 - CDialogScaleBar::STEP - PIXEL);
                     EXPECT_LE(coordinate, 0.11 + CDialogScaleBar::STEP + PIXEL);
                 }
                 EXPECT_EQ(pView->GetScaleBarPosition(), corner);
                 // Up is refused in the corner, so the diagonal does not move at all,
                 // while a plain step to the right does.
                 Click(pDialog, IDC_BUTTON_EDIT_SCALE_BAR_UP_RIGHT);
                 EXPECT_EQ(pDialog->GetPosition(), corner);
                 Click(pDialog, IDC_BUTTON_EDIT_SCALE_BAR_RIGHT);
                 EXPECT_NEAR(pDialog->GetPosition().x, corner.x + CDialogScaleBar::STEP, 1e-12);
                 Click(pDialog, IDC_BUTTON_EDIT_SCALE_BAR_DOWN_RIGHT);
                 EXPECT_NEAR(pDialog->GetPosition().x, corner.x + 2 * CDialogScaleBar::STEP, 1e-12);
                 EXPECT_NEAR(pDialog->GetPosition().y, corner.y + CDialogScaleBar::STEP, 1e-12);

                 Click(pDialog, IDC_BUTTON_EDIT_SCALE_BAR_TOP_DOWN_RIGHT);
                 const CRealPoint far = pDialog->GetPosition();
                 EXPECT_GT(far.x, 0.5);
                 EXPECT_GT(far.y, 0.5);
                 EXPECT_LE(far.x, 1.0);
                 EXPECT_LE(far.y, 1.0);
                 Click(pDialog, IDC_BUTTON_EDIT_SCALE_BAR_CENTER);
                 EXPECT_EQ(pView->GetScaleBarPosition(), CRealPoint(0.5, 0.5));
                 Click(pDialog, ID_SCALE_OK);
             }));
    EXPECT_EQ(pView->GetScaleBarPosition(), CRealPoint(0.5, 0.5));
}

TEST_F(DialogScaleBarTest, ALongerBarNearTheRightEdgeIsPushedLeftAndAOneAxisBarFollowsX)
{
    CSTMView* pView = OpenRamp();
    ASSERT_NE(pView, nullptr);
    pView->GetScaleBarLayer()->SetActive(TRUE);
    bool bYShown = true;
    ASSERT_TRUE(Edit(pView,
                     [&](CDialogScaleBar* pDialog)
                     {
                         EXPECT_FALSE(pDialog->HasTwoAxes());
                         bYShown = pDialog->GetDlgItem(IDC_Y_AXIS_MEASURE)->IsWindowVisible();
                         for (int i = 0; i < 200; ++i)
                             Click(pDialog, IDC_BUTTON_EDIT_SCALE_BAR_RIGHT);
                         TypeSize(pDialog, IDC_X_AXIS_MEASURE, 60.0);
                         // The bar's middle keeps 1.1 x 30 % from the right side now.
                         const double limit = 1.0 - 1.1 * 0.3;
                         EXPECT_LE(pDialog->GetPosition().x, limit + PIXEL);
                         EXPECT_GT(pDialog->GetPosition().x, limit - CDialogScaleBar::STEP - PIXEL);
                         EXPECT_EQ(pView->GetScaleBarPosition(), pDialog->GetPosition());
                         // Beyond the limits the field holds its maximum.
                         TypeSize(pDialog, IDC_X_AXIS_MEASURE, 80.0);
                         EXPECT_EQ(ShownValue(pDialog, IDC_X_AXIS_MEASURE), 60.0);
                         TypeSize(pDialog, IDC_X_AXIS_MEASURE, 30.0);
                         Click(pDialog, ID_SCALE_OK);
                     }));
    EXPECT_FALSE(bYShown);
    EXPECT_DOUBLE_EQ(pView->GetScaleBarLayer()->GetSizeX(), 0.3);
    EXPECT_DOUBLE_EQ(pView->GetScaleBarLayer()->GetSizeY(), 0.3);
}

TEST_F(DialogScaleBarTest, ABarOfTwoArmsSetsItsYSizeApart)
{
    // Pixels of 100 nm / 32 across and 50 nm / 32 down are not square: two arms.
    CSTMView* pView = OpenImage(CMeasure(100.0, "nm"), CMeasure(50.0, "nm"));
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(Edit(pView,
                     [&](CDialogScaleBar* pDialog)
                     {
                         ASSERT_TRUE(pDialog->HasTwoAxes());
                         EXPECT_TRUE(pDialog->GetDlgItem(IDC_Y_AXIS_MEASURE)->IsWindowVisible());
                         TypeSize(pDialog, IDC_Y_AXIS_MEASURE, 40.0);
                         TypeSize(pDialog, IDC_X_AXIS_MEASURE, 25.0);
                         Click(pDialog, ID_SCALE_OK);
                     }));
    EXPECT_DOUBLE_EQ(pView->GetScaleBarLayer()->GetSizeX(), 0.25);
    EXPECT_DOUBLE_EQ(pView->GetScaleBarLayer()->GetSizeY(), 0.4);
}

TEST_F(DialogScaleBarTest, AbsoluteSizesAreLengthsOfTheImageAndTurnBackIntoPercent)
{
    CSTMView* pView = OpenImage(CMeasure(1.0, "\xB5m"), CMeasure(1.0, "\xB5m"));
    ASSERT_NE(pView, nullptr);
    double absolute = 0.0;
    double percent = 0.0;
    double typed = 0.0;
    CString labels[2];
    CString unit;
    bool bUnitShownInPercent = true;
    ASSERT_TRUE(Edit(pView,
                     [&](CDialogScaleBar* pDialog)
                     {
                         bUnitShownInPercent = pDialog->GetDlgItem(IDC_X_AXIS_UNIT)->IsWindowVisible();
                         labels[0] = ItemText(pDialog, IDC_X_AXIS);
                         Choose(pDialog, IDC_COMBO_SCALE_TYPE, 1);
                         absolute = ShownValue(pDialog, IDC_X_AXIS_MEASURE);
                         labels[1] = ItemText(pDialog, IDC_X_AXIS);
                         unit = ItemText(pDialog, IDC_X_AXIS_UNIT);
                         // Half a micrometre of an image one micrometre wide is half of it.
                         TypeSize(pDialog, IDC_X_AXIS_MEASURE, 0.5);
                         typed = pDialog->GetSizeXPercent();
                         TypeSize(pDialog, IDC_X_AXIS_MEASURE, 0.2);
                         Choose(pDialog, IDC_COMBO_SCALE_TYPE, 0);
                         percent = ShownValue(pDialog, IDC_X_AXIS_MEASURE);
                         Click(pDialog, ID_SCALE_OK);
                     }));
    EXPECT_FALSE(bUnitShownInPercent);
    EXPECT_EQ(labels[0], "X axis % :");
    EXPECT_EQ(labels[1], "X axis:");
    EXPECT_EQ(unit, "\xB5m");
    EXPECT_DOUBLE_EQ(absolute, 0.2);
    EXPECT_DOUBLE_EQ(typed, 50.0);
    EXPECT_DOUBLE_EQ(percent, 20.0);

    // An image less than a thousandth of its unit wide offers percentages only (a unit without
    // prefixes keeps the small value).
    CSTMView* pTiny = OpenImage(CMeasure(0.0005, "a.u."), CMeasure(0.0005, "a.u."));
    ASSERT_NE(pTiny, nullptr);
    bool bTypeEnabled = true;
    ASSERT_TRUE(Edit(pTiny,
                     [&](CDialogScaleBar* pDialog)
                     {
                         bTypeEnabled = pDialog->GetDlgItem(IDC_COMBO_SCALE_TYPE)->IsWindowEnabled();
                         Click(pDialog, ID_SCALE_OK);
                     }));
    EXPECT_FALSE(bTypeEnabled);
}

TEST_F(DialogScaleBarTest, CancelAfterSeveralChangesPutsTheLayerBackAsItWas)
{
    CSTMView* pView = OpenRamp();
    ASSERT_NE(pView, nullptr);
    CGraphicLayerScalebar* pBefore = pView->GetScaleBarLayer();
    pBefore->SetActive(TRUE);
    const CGraphicLayerScalebar kept(pBefore);
    SetColorDialogTestHook(
        [](CHOOSECOLORA& choice)
        {
            choice.rgbResult = RGB(252, 40, 40);
            return TRUE;
        });
    COLORREF shownColor = 0;
    bool bDefaultAfterChoice = true;
    ASSERT_TRUE(Edit(pView,
                     [&](CDialogScaleBar* pDialog)
                     {
                         Click(pDialog, IDC_BUTTON_SCALE_BAR_COLOR);
                         bDefaultAfterChoice = pView->GetScaleBarLayer()->GetDefaultColor();
                         shownColor = pDialog->GetPicker().m_crMarker;
                         TypeSize(pDialog, IDC_X_AXIS_MEASURE, 45.0);
                         Click(pDialog, IDC_BUTTON_EDIT_SCALE_BAR_TOP_UP_RIGHT);
                         Click(pDialog, IDC_CHECK_SHOW_SCALE_BAR);
                         EXPECT_FALSE(pView->GetScaleBarLayer()->IsActive());
                         Click(pDialog, IDCANCEL);
                     }));
    EXPECT_FALSE(bDefaultAfterChoice);
    EXPECT_EQ(shownColor, RGB(252, 40, 40));
    const CGraphicLayerScalebar* pAfter = pView->GetScaleBarLayer();
    ASSERT_NE(pAfter, nullptr);
    EXPECT_EQ(pView->GetLayer(1), pAfter);
    EXPECT_TRUE(pAfter->IsActive());
    EXPECT_EQ(pAfter->GetPosition(), kept.GetPosition());
    EXPECT_EQ(pAfter->GetSizeX(), kept.GetSizeX());
    EXPECT_EQ(pAfter->GetSizeY(), kept.GetSizeY());
    EXPECT_EQ(pAfter->GetColor(), kept.GetColor());
    EXPECT_EQ(pAfter->GetDefaultColor(), kept.GetDefaultColor());
}

TEST_F(DialogScaleBarTest, AClickInThePreviewPlacesTheBarUnlessItWouldLeaveTheImage)
{
    CSTMView* pView = OpenRamp();
    ASSERT_NE(pView, nullptr);
    pView->GetScaleBarLayer()->SetActive(TRUE);
    CRealPoint placed;
    ASSERT_TRUE(Edit(pView,
                     [&](CDialogScaleBar* pDialog)
                     {
                         Picker& picker = pDialog->GetPicker();
                         CRect plot;
                         picker.GetPlotRect(&plot, TRUE);
                         // Half way across, a quarter of the way up from the bottom.
                         const int x = plot.left + plot.Width() / 2;
                         const int y = plot.top + plot.Height() * 3 / 4;
                         picker.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
                         picker.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
                         PumpPendingMessages();
                         placed = pView->GetScaleBarPosition();
                         // At the left edge the bar would stick out.
                         picker.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(plot.left + 1, y));
                         picker.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(plot.left + 1, y));
                         PumpPendingMessages();
                         EXPECT_EQ(pView->GetScaleBarPosition(), placed);
                         Click(pDialog, ID_SCALE_OK);
                     }));
    EXPECT_NEAR(placed.x, 0.5, 0.02);
    EXPECT_NEAR(placed.y, 0.75, 0.02);
}
