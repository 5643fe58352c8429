#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/GraphDocumentsTest.h"
#include "data/ImageSTM.h"
#include "foundation/UnitTexts.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/WindowMessages.h"
#include "resources/Resource.h"
#include "shell/ZoltMainFrame.h"
#include "view/ButtonEquali.h"
#include "view/DialogEquali.h"
#include "view/STMView.h"

namespace
{
constexpr int SIDE = 20;

// Heights in nm: 90 % of the values at 5, 5 % at 0 and 5 % at 10; or, spread, 0 .. 9 evenly;
// or flat at 3; or the first with a missing value (NaN) in place of one 5 in 20.
double Height(int iKind, int r, int c)
{
    const int i = r * SIDE + c;
    if (iKind == 3)
        return i % 20 == 2 ? std::nan("") : Height(0, r, c);
    if (iKind == 0)
        return i % 20 == 0 ? 0.0 : i % 20 == 1 ? 10.0 : 5.0;
    if (iKind == 1)
        return i % 10;
    return 3.0;
}

class DialogEqualiTest : public GraphDocumentsTest
{
protected:
    CSTMView* OpenHeights(int iKind)
    {
        auto* pImage = new CImageSTM;
        pImage->SetSize(SIDE, SIDE);
        for (int r = 0; r < SIDE; ++r)
            for (int c = 0; c < SIDE; ++c)
                pImage->m_mxData[r][c] = Height(iKind, r, c);
        pImage->UpdateLimits();
        pImage->SetZAmplitude(CMeasure(1, "nm"));
        pImage->UpdateZAmplitude();
        pImage->SetXAmplitude(CMeasure(100, "nm"));
        pImage->SetYAmplitude(CMeasure(100, "nm"));
        pImage->SetTitle("heights");
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pImage, false);
        return pDoc ? dynamic_cast<CSTMView*>(pDoc->GetFirstView()) : nullptr;
    }
    static void Click(CDialog* pDialog, int nID)
    {
        pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                             reinterpret_cast<LPARAM>(pDialog->GetDlgItem(nID)->m_hWnd));
    }
    // A mouse button on the chart at the client x, the cursor there; the change is handled.
    static void ClickChart(CButtonEquali& chart, UINT message, int x)
    {
        POINT point = {x, 5};
        chart.ClientToScreen(&point);
        SetCursorPos(point.x, point.y);
        chart.SendMessage(message, 0, MAKELPARAM(x, 5));
        PumpPendingMessages();
    }
    static std::pair<double, double> Limits(CDialogEquali* pDialog)
    {
        double upper = 0.0;
        double lower = 0.0;
        pDialog->GetChart().GetLimits(&upper, &lower);
        return {lower, upper};
    }
    // "Equalize" from the view's menu, the action inside, then the button.
    void Run(CSTMView* pView, const std::function<void(CDialogEquali*)>& action, int nEndID = IDOK)
    {
        bool bRan = false;
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                if (auto* pEquali = dynamic_cast<CDialogEquali*>(pDialog))
                {
                    bRan = true;
                    PumpPendingMessages();
                    action(pEquali);
                    Click(pEquali, nEndID);
                }
            });
        pView->SendMessage(WM_COMMAND, ID_PROCESS_FILTER_EQUALIZE);
        SetDialogTestHook({});
        PumpPendingMessages();
        EXPECT_TRUE(bRan);
    }
    CString Pane(int nPane) const { return m_pApp->GetRepresentationFrame()->GetStatusText(nPane); }
};
} // namespace

TEST_F(DialogEqualiTest, TheDefaultWindowIsTheMeanTwoDeviationsEachWayCutToTheDataAndOkOpensTheClampedImage)
{
    const double sigma = std::sqrt(0.1 * 25.0);
    // 380 values: 20 at 0, 20 at 10 and 340 at 5.
    const double sigmaWithoutNaN = std::sqrt(40.0 * 25.0 / 380.0);
    const struct
    {
        int iKind;
        double lfLower;
        double lfUpper;
        std::vector<std::pair<int, int>> bins;
    } cases[] = {
        // Bin 100 of the maximum is the last one.
        {0, (5.0 - 2 * sigma) / 10.0, (5.0 + 2 * sigma) / 10.0, {{0, 20}, {50, 360}, {99, 20}}},
        {1, 0.0, 1.0, {{0, 40}, {11, 40}, {99, 40}, {50, 0}}},
        // A flat image counts everything in bin 0, keeps 0 and 1 and stays as it is.
        {2, 0.0, 1.0, {{0, 400}, {1, 0}}},
        // Missing values are neither counted nor in the mean and stay missing in the result.
        {3,
         (5.0 - 2 * sigmaWithoutNaN) / 10.0,
         (5.0 + 2 * sigmaWithoutNaN) / 10.0,
         {{0, 20}, {50, 340}, {99, 20}}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.iKind);
        CSTMView* pView = OpenHeights(test.iKind);
        ASSERT_NE(pView, nullptr);
        const size_t documents = m_pApp->m_pDocTemplateSTM->GetDocuments().size();
        double lower = 0.0;
        double upper = 0.0;
        Run(pView,
            [&](CDialogEquali* pDialog)
            {
                EXPECT_EQ(Pane(0), CDialogEquali::STATUS_INSTRUCTION);
                const auto [lowerFraction, upperFraction] = Limits(pDialog);
                EXPECT_NEAR(lowerFraction, test.lfLower, 1e-12);
                EXPECT_NEAR(upperFraction, test.lfUpper, 1e-12);
                for (const auto& [bin, count] : test.bins)
                    EXPECT_EQ(pDialog->GetHistogram()[bin], count) << "bin " << bin;
                lower = pDialog->GetLowerHeight();
                upper = pDialog->GetUpperHeight();
            });
        EXPECT_EQ(Pane(0), "Ready");
        ASSERT_EQ(m_pApp->m_pDocTemplateSTM->GetDocuments().size(), documents + 1);
        CSTMView* pResultView =
            dynamic_cast<CSTMView*>(m_pApp->m_pDocTemplateSTM->GetDocuments().back()->GetFirstView());
        ASSERT_NE(pResultView, nullptr);
        const CImageSTM* pResult = pResultView->GetImage();
        const CImageSTM* pSource = pView->GetImage();
        for (int r = 0; r < SIDE; ++r)
            for (int c = 0; c < SIDE; ++c)
            {
                const double height = Height(test.iKind, r, c);
                if (std::isnan(height))
                {
                    EXPECT_TRUE(std::isnan(pSource->m_mxData[r][c]));
                    EXPECT_TRUE(std::isnan(pResult->m_mxData[r][c])) << r << ", " << c;
                    continue;
                }
                EXPECT_EQ(pSource->m_mxData[r][c], height);
                const double expected = test.iKind == 2 ? 3.0 : std::clamp(height, lower, upper);
                EXPECT_NEAR(pResult->m_mxData[r][c], expected, 1e-9) << r << ", " << c;
            }
    }
}

TEST_F(DialogEqualiTest, TheMouseMovesALimitOnlyOnItsOwnSideAndDefaultEqualizeRestoresTheWindow)
{
    CSTMView* pView = OpenHeights(0);
    ASSERT_NE(pView, nullptr);
    Run(
        pView,
        [this, pView](CDialogEquali* pDialog)
        {
            CButtonEquali& chart = pDialog->GetChart();
            CRect client;
            chart.GetClientRect(&client);
            const int width = client.Width();
            ASSERT_GT(width, 100);
            const auto start = Limits(pDialog);
            const int upperX = static_cast<int>(width * start.second);
            const int lowerX = static_cast<int>(width * start.first);
            // The left button at or right of the upper line, the right one at or left of the lower.
            ClickChart(chart, WM_LBUTTONDOWN, upperX);
            ClickChart(chart, WM_LBUTTONDOWN, upperX + 5);
            ClickChart(chart, WM_RBUTTONDOWN, lowerX);
            ClickChart(chart, WM_RBUTTONDOWN, lowerX - 5);
            EXPECT_EQ(Limits(pDialog), start);

            ClickChart(chart, WM_LBUTTONDOWN, width / 4);
            ClickChart(chart, WM_RBUTTONDOWN, width / 2);
            const auto moved = Limits(pDialog);
            EXPECT_DOUBLE_EQ(moved.first, (width / 4) / static_cast<double>(width));
            EXPECT_DOUBLE_EQ(moved.second, (width / 2) / static_cast<double>(width));
            EXPECT_NEAR(CButtonEquali::GetDrawnLowerX(), width / 4, 1);
            EXPECT_NEAR(CButtonEquali::GetDrawnUpperX(), width / 2, 1);
            // The result follows at once, from the source.
            EXPECT_NEAR(pDialog->GetUpperHeight(), 10.0 * moved.second, 1e-9);
            EXPECT_NEAR(pDialog->GetResult()->GetMaximum(), 10.0 * moved.second, 1e-9);
            EXPECT_NEAR(pDialog->GetResult()->GetMinimum(), 10.0 * moved.first, 1e-9);
            EXPECT_EQ(Pane(1), CButtonEquali::LimitsText(pView->GetImage(), moved.first, moved.second));

            Click(pDialog, IDC_BUTTON_DEFAULT_EQU);
            EXPECT_EQ(Limits(pDialog), start);
            EXPECT_NEAR(pDialog->GetResult()->GetMaximum(), 10.0 * start.second, 1e-9);
        },
        IDCANCEL);
}

TEST_F(DialogEqualiTest, TheLimitsReadAsHeightsWithTheirUnits)
{
    CSTMView* pView = OpenHeights(1);
    ASSERT_NE(pView, nullptr);
    CImageSTM* pImage = pView->GetImage();
    pImage->m_mxData[0][0] = 10.0;
    pImage->UpdateLimits();
    EXPECT_EQ(CButtonEquali::LimitsText(pImage, 0.125, 0.34), "(1.25 nm,3.40 nm)");
    // Each height takes its own prefix.
    EXPECT_EQ(CButtonEquali::LimitsText(pImage, 0.0, 0.05),
              CString("(0.00 pm,5.00 ") + UNIT_TEXT_ANGSTROM + ")");
}
