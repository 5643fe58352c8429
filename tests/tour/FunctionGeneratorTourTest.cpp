#include <gtest/gtest.h>

#include <functional>

#include "controls/PPToolTip.h"
#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "litho/expression/DialogPolynomial.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/RichEditCtrl.h"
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
    // "Apply" computes the formula; the run is over for the user when the button reads "Apply"
    // again (its worker ends a moment before the dialog hears it).
    static ::testing::AssertionResult ApplyAndWait(const CTourControls& dialog)
    {
        if (::testing::AssertionResult pressed = dialog.Press(ID_MAKE_PREVIEW); !pressed)
            return pressed;
        if (!PumpMessagesUntil([&] { return dialog.GetText(ID_MAKE_PREVIEW) == "Apply"; }, WAIT_BOUND_MS))
            return ::testing::AssertionFailure() << "the formula's run never ended";
        return ::testing::AssertionSuccess();
    }
};
} // namespace

TEST_F(FunctionGeneratorTour, TheImageViewsFormulaSamplesTheImageIntoANewImage)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    ASSERT_TRUE(Activate("ramp.stp"));
    OnFunctionGenerator("2dSPM(x, y) * 2");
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
    OnFunctionGenerator("1dSPM(x) + 1");
    ASSERT_TRUE(Menu("File/Function Generator..."));
    CMDIChildWnd* pWindow = WindowTitled("Generated Function");
    ASSERT_NE(pWindow, nullptr) << WindowTitles();
    EXPECT_NE(dynamic_cast<CCurveView*>(ViewOf(pWindow)), nullptr);
}

TEST_F(FunctionGeneratorTour, TheMainFramesFormulaMakesAnImageWithoutAnyDocument)
{
    ASSERT_TRUE(Start());
    OnFunctionGenerator("sin(x) * cos(y)");
    ASSERT_TRUE(Menu("File/Function Generator..."));
    EXPECT_NE(WindowTitled("Generated Function"), nullptr) << WindowTitles();
}

TEST_F(FunctionGeneratorTour, TheEditorWritesTheFormulaEachSymbolShowsItsHelpAndBadFormulasSayWhy)
{
    ASSERT_TRUE(Start());
    OnDialog(CAPTION,
             [this](CTourControls& dialog)
             {
                 auto* pDialog = dynamic_cast<CDialogPolynomial*>(dialog.GetWindow());
                 ASSERT_NE(pDialog, nullptr);
                 auto* pExpression = dynamic_cast<CRichEditCtrl*>(dialog.GetControl(IDC_EDIT_POLYNOMIAL));
                 ASSERT_NE(pExpression, nullptr);
                 // A function opened from the list takes the selection as its argument.
                 ASSERT_TRUE(dialog.Type(IDC_EDIT_POLYNOMIAL, "x+1"));
                 pExpression->SetSel(0, 3);
                 ASSERT_TRUE(dialog.Open(IDC_LIST_FUNCTIONS, "sin"));
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_POLYNOMIAL), "sin( x+1 )");
                 // A symbol chosen in the list shows its help.
                 ASSERT_TRUE(dialog.Choose(IDC_LIST_FUNCTIONS, "sqrt"));
                 EXPECT_TRUE(WaitFor("the help of sqrt",
                                     [pDialog]
                                     {
                                         return pDialog->GetToolTip()->GetDisplayedRecord().strText.Find(
                                                    "<h2><font color=black>sqrt</font></h2>") >= 0;
                                     }));
                 // The calculator's keys write at the caret.
                 ASSERT_TRUE(dialog.Type(IDC_EDIT_POLYNOMIAL, ""));
                 for (const UINT nKey : {IDC_BUTTON_FG_2, IDC_BUTTON_PRD, IDC_BUTTON_FG_PI})
                     ASSERT_TRUE(dialog.Press(nKey));
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_POLYNOMIAL), "2*PI");
                 // Formulas that cannot be computed say why and make nothing to open.
                 const struct
                 {
                     const char* pszFormula;
                     const char* pszResults;
                 } bad[] = {
                     {"sin( |#| )", "Error. Expression constructed incorrectly."},
                     {"x +", "Error. Expression constructed incorrectly."},
                     {"sum(x, 1, 2, 1, x)", "Error. Variable: x is already declared."},
                     {"2dSPMMin()", "Error. There is not a default image."},
                 };
                 for (const auto& row : bad)
                 {
                     ASSERT_TRUE(dialog.Type(IDC_EDIT_POLYNOMIAL, row.pszFormula));
                     ASSERT_TRUE(ApplyAndWait(dialog));
                     EXPECT_EQ(dialog.GetText(IDC_EDIT_COMP_RESULTS), row.pszResults) << row.pszFormula;
                     EXPECT_FALSE(dialog.IsEnabled(IDCREATE)) << row.pszFormula;
                 }
                 // One that compiles but meets a division by zero on its grid says so in a box.
                 OnBox("Division by zero.", IDOK);
                 ASSERT_TRUE(dialog.Type(IDC_EDIT_POLYNOMIAL, "1/(x - x)"));
                 ASSERT_TRUE(ApplyAndWait(dialog));
                 EXPECT_FALSE(dialog.IsEnabled(IDCREATE));
                 // The keys' formula is computed and may be opened.
                 ASSERT_TRUE(dialog.Type(IDC_EDIT_POLYNOMIAL, "2*PI"));
                 ASSERT_TRUE(dialog.Press(ID_MAKE_PREVIEW));
                 ASSERT_TRUE(PumpMessagesUntil([&] { return dialog.IsEnabled(IDCREATE); }, WAIT_BOUND_MS))
                     << dialog.GetText(IDC_EDIT_COMP_RESULTS).GetString();
                 ASSERT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("File/Function Generator..."));
}

TEST_F(FunctionGeneratorTour, TheCurveViewsFormulasSampleTheCurveAsComputedByHand)
{
    // The curve holds y = x^2 at 21 points from -1 V to 1 V.
    ASSERT_TRUE(tour_files::WriteCurve(DataFolder() / "parabola.iv.cur"));
    ASSERT_TRUE(Start({(DataFolder() / "parabola.iv.cur").string()}));
    ASSERT_TRUE(Activate("parabola.iv.cur"));
    OnDialog(CAPTION,
             [](CTourControls& dialog)
             {
                 auto* pDialog = dynamic_cast<CDialogPolynomial*>(dialog.GetWindow());
                 ASSERT_NE(pDialog, nullptr);
                 EXPECT_EQ(pDialog->GetMode(), FUNCTION_GENERATOR_FX);
                 EXPECT_DOUBLE_EQ(pDialog->GetMinX(), -1.0);
                 EXPECT_DOUBLE_EQ(pDialog->GetMaxX(), 1.0);
                 ASSERT_TRUE(dialog.Type(IDC_EDIT_X_POINTS, "5"));
                 const struct
                 {
                     const char* pszFormula;
                     double (*pfnByHand)(double);
                 } rows[] = {
                     {"1dSPM(x)", [](double x) { return x * x; }},
                     {"1dSPM(x) - x^2", [](double) { return 0.0; }},
                     {"1dSPMMax() - 1dSPMMin()", [](double) { return 1.0; }},
                     {"sum(i, 1, 10, 1, i) * x", [](double x) { return 55.0 * x; }},
                     {"prod(k, 1, 5, 1, k) + 1dSPM(-x)", [](double x) { return 120.0 + x * x; }},
                     {"if(x > 0, 2.0, 0.0)", [](double x) { return x > 0.0 ? 2.0 : 0.0; }},
                     // A curve holds numbers: a Boolean result gives zeros.
                     {"x > 0", [](double) { return 0.0; }},
                 };
                 for (const auto& row : rows)
                 {
                     ASSERT_TRUE(dialog.Type(IDC_EDIT_POLYNOMIAL, row.pszFormula));
                     ASSERT_TRUE(ApplyAndWait(dialog));
                     // Each formula's own curve: a failed one would leave the last in the preview.
                     ASSERT_EQ(dialog.GetText(IDC_EDIT_COMP_RESULTS),
                               "Expression compilation was done succesfully.\n")
                         << row.pszFormula;
                     const auto* pCurve = dynamic_cast<const CCurve*>(pDialog->GetPreviewGraph());
                     ASSERT_NE(pCurve, nullptr)
                         << row.pszFormula << ": " << dialog.GetText(IDC_EDIT_COMP_RESULTS).GetString();
                     ASSERT_EQ(pCurve->GetNumberOfPoints(0), 5) << row.pszFormula;
                     for (int i = 0; i < 5; ++i)
                     {
                         const double x = -1.0 + 0.5 * i;
                         EXPECT_NEAR(pCurve->GetX(0, i), x, 1e-9) << row.pszFormula;
                         EXPECT_NEAR(pCurve->GetY(0, i), row.pfnByHand(x), 1e-9)
                             << row.pszFormula << " at " << x;
                     }
                 }
                 ASSERT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("File/Function Generator..."));
}

TEST_F(FunctionGeneratorTour, TheImageViewsFormulasGiveHandComputedImagesAndPolarCoordinatesRefuseTheImage)
{
    // The ramp: 64 rows by 128 columns over 100 nm by 50 nm.
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    ASSERT_TRUE(Activate("ramp.stp"));
    const CImageSTM* pRamp = dynamic_cast<CSTMView*>(ViewOf(WindowTitled("ramp.stp")))->GetImage();
    ASSERT_NE(pRamp, nullptr);
    const double lfRange = pRamp->GetMaximum() - pRamp->GetMinimum();
    OnDialog(CAPTION,
             [lfRange](CTourControls& dialog)
             {
                 auto* pDialog = dynamic_cast<CDialogPolynomial*>(dialog.GetWindow());
                 ASSERT_NE(pDialog, nullptr);
                 EXPECT_EQ(pDialog->GetMode(), FUNCTION_GENERATOR_FXY);
                 EXPECT_DOUBLE_EQ(pDialog->GetMaxX() - pDialog->GetMinX(), 100.0);
                 EXPECT_DOUBLE_EQ(pDialog->GetMaxY() - pDialog->GetMinY(), 50.0);
                 const double lfMinX = pDialog->GetMinX();
                 const double lfMinY = pDialog->GetMinY();
                 // A grid of 5 by 3 points, not the image's aspect.
                 ASSERT_TRUE(dialog.Check(IDC_CHECK_KEEP_ASPECT_RATIO, false));
                 ASSERT_TRUE(dialog.Type(IDC_EDIT_X_POINTS, "5"));
                 ASSERT_TRUE(dialog.Type(IDC_EDIT_Y_POINTS, "3"));
                 // Row r and column c: x falls from Max X along the columns, y grows along the rows.
                 const struct
                 {
                     const char* pszFormula;
                     std::function<double(double x, double y)> fnByHand;
                 } rows[] = {
                     {"x", [](double x, double) { return x; }},
                     {"y * 2", [](double, double y) { return 2.0 * y; }},
                     {"2dSPMMax() - 2dSPMMin()", [lfRange](double, double) { return lfRange; }},
                     {"2dSPM(x, y) - 2dSPM(x, y) + x * y", [](double x, double y) { return x * y; }},
                 };
                 for (const auto& row : rows)
                 {
                     ASSERT_TRUE(dialog.Type(IDC_EDIT_POLYNOMIAL, row.pszFormula));
                     ASSERT_TRUE(ApplyAndWait(dialog));
                     ASSERT_EQ(dialog.GetText(IDC_EDIT_COMP_RESULTS),
                               "Expression compilation was done succesfully.\n")
                         << row.pszFormula;
                     const auto* pImage = dynamic_cast<const CImageSTM*>(pDialog->GetPreviewGraph());
                     ASSERT_NE(pImage, nullptr) << row.pszFormula;
                     ASSERT_EQ(pImage->GetColumns(), 5);
                     ASSERT_EQ(pImage->GetRows(), 3);
                     for (int r = 0; r < 3; ++r)
                         for (int c = 0; c < 5; ++c)
                         {
                             const double x = lfMinX + 25.0 * (4 - c);
                             const double y = lfMinY + 25.0 * r;
                             EXPECT_NEAR(pImage->m_mxData[r][c], row.fnByHand(x, y), 1e-4)
                                 << row.pszFormula << " at row " << r << ", column " << c;
                         }
                 }
                 // In polar coordinates the image cannot be sampled.
                 ASSERT_TRUE(dialog.Press(IDC_RADIO_FRA));
                 ASSERT_TRUE(dialog.Type(IDC_EDIT_POLYNOMIAL, "2dSPM(r, theta)"));
                 ASSERT_TRUE(ApplyAndWait(dialog));
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_COMP_RESULTS),
                           "Error. You cannot use a SPM instruction in polars coords.");
                 ASSERT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("File/Function Generator..."));
}
