#include <gtest/gtest.h>

#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/View.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/CurveView.h"
#include "view/STMView.h"

namespace
{
constexpr char CAPTION[] = "Function generator";

// The user types a formula, computes it and opens the result as a window of its own.
class FunctionGeneratorTour : public TourTest
{
protected:
    void ExpectFormulaOpensAWindow(const CString& strFormula)
    {
        OnDialog(CAPTION,
                 [strFormula](CTourControls& dialog)
                 {
                     ASSERT_TRUE(dialog.Type(IDC_EDIT_POLYNOMIAL, strFormula));
                     ASSERT_TRUE(dialog.Press(ID_MAKE_PREVIEW));
                     ASSERT_TRUE(PumpMessagesUntil([&] { return dialog.IsEnabled(IDCREATE); }, WAIT_BOUND_MS))
                         << "the formula was not computed: "
                         << dialog.GetText(IDC_EDIT_COMP_RESULTS).GetString();
                     EXPECT_EQ(dialog.GetText(IDC_EDIT_COMP_RESULTS),
                               "Expression compilation was done succesfully.\n");
                     ASSERT_TRUE(dialog.Press(IDCREATE));
                     ASSERT_TRUE(dialog.Press(IDCANCEL));
                 });
    }
};
} // namespace

TEST_F(FunctionGeneratorTour, TheImageViewsFormulaSamplesTheImageIntoANewImage)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    ASSERT_TRUE(Activate("ramp.stp"));
    ExpectFormulaOpensAWindow("2dSPM(x, y) * 2");
    ASSERT_TRUE(Menu("File/Function Generator..."));
    CMDIChildWnd* pWindow = WindowTitled("Generated Function");
    ASSERT_NE(pWindow, nullptr) << WindowTitles();
    const auto* pView = dynamic_cast<CSTMView*>(ViewOf(pWindow));
    ASSERT_NE(pView, nullptr);
    const CImageSTM* pImage = pView->GetImage();
    ASSERT_NE(pImage, nullptr);
    // The ramp's own grid, its values doubled.
    const CImageSTM* pRamp = dynamic_cast<CSTMView*>(ViewOf(WindowTitled("ramp.stp")))->GetImage();
    ASSERT_NE(pRamp, nullptr);
    EXPECT_EQ(pImage->GetColumns(), pRamp->GetColumns());
    EXPECT_NEAR(pImage->GetMaximum() - pImage->GetMinimum(),
                2.0 * (pRamp->GetMaximum() - pRamp->GetMinimum()),
                1e-6 * (1.0 + pRamp->GetMaximum() - pRamp->GetMinimum()));
}

TEST_F(FunctionGeneratorTour, TheCurveViewsFormulaMakesACurve)
{
    ASSERT_TRUE(tour_files::WriteCurve(DataFolder() / "curve.iv.cur"));
    ASSERT_TRUE(Start({(DataFolder() / "curve.iv.cur").string()}));
    ASSERT_TRUE(Activate("curve.iv.cur"));
    ExpectFormulaOpensAWindow("1dSPM(x) + 1");
    ASSERT_TRUE(Menu("File/Function Generator..."));
    CMDIChildWnd* pWindow = WindowTitled("Generated Function");
    ASSERT_NE(pWindow, nullptr) << WindowTitles();
    EXPECT_NE(dynamic_cast<CCurveView*>(ViewOf(pWindow)), nullptr);
}

TEST_F(FunctionGeneratorTour, TheMainFramesFormulaMakesAnImageWithoutAnyDocument)
{
    ASSERT_TRUE(Start());
    ExpectFormulaOpensAWindow("sin(x) * cos(y)");
    ASSERT_TRUE(Menu("File/Function Generator..."));
    EXPECT_NE(WindowTitled("Generated Function"), nullptr) << WindowTitles();
}
