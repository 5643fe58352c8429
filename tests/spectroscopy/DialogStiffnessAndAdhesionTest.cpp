#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "app/DocumentHelpers.h"
#include "data/CurveFZ.h"
#include "data/ImageSTM.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"
#include "spectroscopy/DialogStiffnessAndAdhesion.h"
#include "spectroscopy/SpectroscopyImagingViewFixture.h"

namespace
{
using Dialog_t = CDialogStiffnessAndAdhesion;

void Click(CDialog* pDialog, int nID)
{
    pDialog->SendMessage(WM_COMMAND, static_cast<WPARAM>(nID), 0);
    PumpPendingMessages();
}

bool IsEnabled(CDialog* pDialog, int nID)
{
    return pDialog->GetDlgItem(nID)->IsWindowEnabled() != FALSE;
}

class DialogStiffnessAndAdhesionTest : public SpectroscopyImagingViewTest
{
protected:
    void SetUp() override
    {
        SpectroscopyImagingViewTest::SetUp();
        Dialog_t::DirectionWarningOff() = false;
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrBoxes.push_back(params.strText);
                if (m_bTickDontShowAgain && params.pbResult)
                    *params.pbResult = true;
                return IDOK;
            });
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        Dialog_t::DirectionWarningOff() = false;
        SpectroscopyImagingViewTest::TearDown();
    }
    // Force curves over a ramp of 0 .. 100 nm in 101 points: y = value(c, r, k), in nA.
    CSpectroscopyImagingView* OpenForceVolume(int rows, int columns, const char* direction,
                                              const std::function<double(int, int, int)>& value)
    {
        auto pDataSet = MakeDataSet(
            rows, columns, 101, value, [](int k) { return 1.0 * k; }, "nm", "nA");
        pDataSet->SetSpectroscopyDirection(direction);
        return Open(std::move(pDataSet));
    }
    // The window's command; the dialog gets the action, then Cancel when it is still open.
    bool Run(CSpectroscopyImagingView* pView, const std::function<void(Dialog_t*)>& action)
    {
        bool bRan = false;
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                auto* pOwn = dynamic_cast<Dialog_t*>(pDialog);
                if (!pOwn || bRan)
                    return;
                bRan = true;
                PumpPendingMessages();
                action(pOwn);
                if (pOwn->GetSafeHwnd() && pOwn->IsWindowVisible())
                    pOwn->EndDialog(IDCANCEL);
            });
        Command(pView, ID_PROCESS_SPECTROSCOPY_STIFFNESS_AND_ADHESION);
        SetDialogTestHook({});
        return bRan;
    }
    std::vector<CString> m_arrBoxes;
    bool m_bTickDontShowAgain = false;
};
} // namespace

// The average curve divides each index's sum by rows x columns (64 x 128: 8192); in the automatic
// window the window fields and the curve preview are disabled, and another point changes the
// curve and its window but not the maps.
TEST_F(DialogStiffnessAndAdhesionTest, TheAverageCurveAndTheAutomaticWindow)
{
    CSpectroscopyImagingView* pView = OpenForceVolume(
        64, 128, "Backward", [](int c, int r, int k) { return c == 0 && r == 0 ? 8193.0 + k : 1.0 + k; });
    ASSERT_NE(pView, nullptr);
    EXPECT_TRUE(Run(pView,
                    [](Dialog_t* pDialog)
                    {
                        const CCurveFZ* pCurve = pDialog->GetSelectedCurve();
                        ASSERT_NE(pCurve, nullptr);
                        ASSERT_EQ(pCurve->GetNumberOfPoints(0), 101);
                        EXPECT_DOUBLE_EQ(pCurve->GetY(0, 0), 2.0);
                        EXPECT_DOUBLE_EQ(pCurve->GetY(0, 50), 52.0);
                        for (int nID : {IDC_START, IDC_LENGTH, IDC_BUTTON_CURVE, IDC_ROW, IDC_COL})
                            EXPECT_FALSE(IsEnabled(pDialog, nID)) << nID;
                        const CImageSTM* pStiffness = pDialog->GetStiffnessMap();
                        ASSERT_NE(pStiffness, nullptr);
                        ASSERT_NE(pDialog->GetAdhesionMap(), nullptr);
                        Click(pDialog, IDC_RADIO_CURVE_USER);
                        EXPECT_TRUE(IsEnabled(pDialog, IDC_ROW));
                        EXPECT_EQ(pDialog->GetRow(), 32);
                        EXPECT_EQ(pDialog->GetColumn(), 64);
                        EXPECT_DOUBLE_EQ(pDialog->GetSelectedCurve()->GetY(0, 0), 1.0);
                        EXPECT_EQ(pDialog->GetStiffnessMap(), pStiffness);
                    }));
    // A backward set asks nothing.
    EXPECT_TRUE(m_arrBoxes.empty());
}

// Start and Length keep the window's lower edge: Start 10 with Start 0 and Length 30 gives
// Length 20, Start 40 gives 0; every entry computes the stiffness map again.
TEST_F(DialogStiffnessAndAdhesionTest, StartKeepsTheLowerEdgeOfTheWindow)
{
    CSpectroscopyImagingView* pView =
        OpenForceVolume(4, 4, "Backward", [](int c, int, int k) { return (c + 1) * 0.5 * k; });
    ASSERT_NE(pView, nullptr);
    EXPECT_TRUE(Run(pView,
                    [](Dialog_t* pDialog)
                    {
                        Click(pDialog, IDC_RADIO_USER);
                        EXPECT_TRUE(IsEnabled(pDialog, IDC_START));
                        pDialog->EnterStart(0.0);
                        pDialog->EnterLength(30.0);
                        const CImageSTM* pBefore = pDialog->GetStiffnessMap();
                        pDialog->EnterStart(10.0);
                        EXPECT_DOUBLE_EQ(pDialog->GetLength(), 20.0);
                        EXPECT_NE(pDialog->GetStiffnessMap(), pBefore);
                        pDialog->EnterStart(0.0);
                        EXPECT_DOUBLE_EQ(pDialog->GetLength(), 30.0);
                        pDialog->EnterStart(40.0);
                        EXPECT_DOUBLE_EQ(pDialog->GetLength(), 0.0);
                        // The markers follow: 0 .. 30 from the top of the ramp is 0.7 .. 1.
                        pDialog->EnterStart(0.0);
                        pDialog->EnterLength(30.0);
                        EXPECT_NEAR(pDialog->GetCurvePreview().m_ptLeftMarker.x, 0.7, 1e-12);
                        EXPECT_NEAR(pDialog->GetCurvePreview().m_ptRightMarker.x, 1.0, 1e-12);
                        // Each column's curve rises 0.5 (c + 1) nA per nm.
                        const CImageSTM* pStiffness = pDialog->GetStiffnessMap();
                        ASSERT_NE(pStiffness, nullptr);
                        for (int c = 0; c < 4; ++c)
                            EXPECT_NEAR(pStiffness->m_mxData[1][c], 0.5 * (c + 1), 1e-9) << c;
                    }));
}

// A ramp of -50 .. 50 nm: the window's fractions run from its start, where the curve preview
// draws the curve from. The curve rises 1 nA per nm below 0 and 3 above.
TEST_F(DialogStiffnessAndAdhesionTest, OnARampThatDoesNotStartAtZeroTheWindowIsWhereItIsDrawn)
{
    auto pDataSet = MakeDataSet(
        4, 4, 101, [](int, int, int k) { return k < 50 ? k - 50.0 : 3.0 * (k - 50); },
        [](int k) { return k - 50.0; }, "nm", "nA");
    pDataSet->SetSpectroscopyDirection("Backward");
    CSpectroscopyImagingView* pView = Open(std::move(pDataSet));
    ASSERT_NE(pView, nullptr);
    EXPECT_TRUE(Run(pView,
                    [](Dialog_t* pDialog)
                    {
                        // Automatic: from the lowest point, -50 nm, up to the last third's start,
                        // 17 nm: 33 nm below the top, 67 long.
                        EXPECT_NEAR(pDialog->GetCurvePreview().m_ptLeftMarker.x, 0.0, 1e-12);
                        EXPECT_NEAR(pDialog->GetCurvePreview().m_ptRightMarker.x, 0.67, 1e-12);
                        EXPECT_DOUBLE_EQ(pDialog->GetStart(), 33.0);
                        EXPECT_DOUBLE_EQ(pDialog->GetLength(), 67.0);
                        // 20 .. 50 nm lies on the steep part, at 0.7 .. 1 of the drawn ramp.
                        Click(pDialog, IDC_RADIO_USER);
                        pDialog->EnterStart(0.0);
                        pDialog->EnterLength(30.0);
                        EXPECT_NEAR(pDialog->GetCurvePreview().m_ptLeftMarker.x, 0.7, 1e-12);
                        EXPECT_NEAR(pDialog->GetCurvePreview().m_ptRightMarker.x, 1.0, 1e-12);
                        const CImageSTM* pStiffness = pDialog->GetStiffnessMap();
                        ASSERT_NE(pStiffness, nullptr);
                        EXPECT_NEAR(pStiffness->m_mxData[2][1], 3.0, 1e-9);
                        // -40 .. -10 nm on the gentle part.
                        pDialog->EnterStart(60.0);
                        pDialog->EnterLength(30.0);
                        EXPECT_NEAR(pDialog->GetCurvePreview().m_ptLeftMarker.x, 0.1, 1e-12);
                        EXPECT_NEAR(pDialog->GetCurvePreview().m_ptRightMarker.x, 0.4, 1e-12);
                        EXPECT_NEAR(pDialog->GetStiffnessMap()->m_mxData[2][1], 1.0, 1e-9);
                    }));
}

// OK opens "stiffness" with its maximum minus minimum in the curve's Y unit over its X unit, and
// "adhesion" with the set's spectroscopy amplitude.
TEST_F(DialogStiffnessAndAdhesionTest, OKOpensBothMapsWithTheirAmplitudes)
{
    CSpectroscopyImagingView* pView = OpenForceVolume(
        3, 5, "Backward", [](int c, int r, int k) { return (c + 1) * 0.1 * std::fabs(k - 50.0) - r; });
    ASSERT_NE(pView, nullptr);
    std::unique_ptr<CArray<CDocument*>> pBefore(GetAllDocuments());
    EXPECT_TRUE(Run(pView, [](Dialog_t* pDialog) { Click(pDialog, ID_STIFFNESS_ADHESION_OK); }));
    std::unique_ptr<CArray<CDocument*>> pAfter(GetAllDocuments());
    ASSERT_EQ(pAfter->GetSize(), pBefore->GetSize() + 2);
    // The two new image documents, by their titles.
    auto imageTitled = [&](const char* title) -> const CImageSTM*
    {
        for (int i = 0; i < pAfter->GetSize(); ++i)
            if (auto* pDoc = dynamic_cast<CSTMDoc*>(pAfter->GetAt(i)))
                if (auto* pImage = dynamic_cast<const CImageSTM*>(pDoc->GetGraph()))
                    if (pImage->GetTitle() == title)
                        return pImage;
        return nullptr;
    };
    const CImageSTM* maps[] = {imageTitled("stiffness"), imageTitled("adhesion")};
    ASSERT_NE(maps[0], nullptr);
    ASSERT_NE(maps[1], nullptr);
    EXPECT_EQ(maps[0]->GetZAmplitude().GetUnit(), (CMeasure(1, "nA") / CMeasure(1, "nm")).GetUnit());
    EXPECT_NEAR(maps[0]->GetZAmplitude().GetValue(""), maps[0]->GetMaximum() - maps[0]->GetMinimum(), 1e-9);
    EXPECT_EQ(maps[1]->GetZAmplitude(), CMeasure(1, "nA"));
}

// A forward set is warned of once, and not again in the run once the box's check box was ticked;
// a ramp without extent refuses the dialog.
TEST_F(DialogStiffnessAndAdhesionTest, TheDirectionWarningAndAFlatRamp)
{
    CSpectroscopyImagingView* pView =
        OpenForceVolume(2, 2, "Forward", [](int, int, int k) { return 1.0 * k; });
    ASSERT_NE(pView, nullptr);
    m_bTickDontShowAgain = true;
    EXPECT_TRUE(Run(pView, [](Dialog_t*) {}));
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], Dialog_t::DIRECTION_WARNING);
    EXPECT_TRUE(Run(pView, [](Dialog_t*) {}));
    EXPECT_EQ(m_arrBoxes.size(), 1u);

    auto pFlat = MakeDataSet(
        2, 2, 5, [](int, int, int k) { return 1.0 * k; }, [](int) { return 3.0; }, "nm");
    CSpectroscopyImagingView* pFlatView = Open(std::move(pFlat), "flat.gsi");
    ASSERT_NE(pFlatView, nullptr);
    EXPECT_FALSE(Run(pFlatView, [](Dialog_t*) {}));
    ASSERT_EQ(m_arrBoxes.size(), 2u);
    EXPECT_EQ(m_arrBoxes[1], Dialog_t::FLAT_RAMP_TEXT);
}
