#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "acquisition/PiezoFile.h"
#include "common/DistortedGrating.h"
#include "controls/CollapsiblePanel.h"
#include "controls/NumericEdit.h"
#include "data/ImageSTM.h"
#include "modes/calibration/DialogLinearize.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "view/ImageDialogsTest.h"

namespace
{
// A linear calibration image of 64 x 64 pixels over 640 nm: features on a square lattice of 10
// pixels from (20, 20).
CImageSTM* NewCalibrationImage()
{
    auto* pImage = new CImageSTM;
    pImage->SetSize(64, 64);
    pImage->ZeroData();
    for (int y = 0; y < 64; y += 10)
        for (int x = 0; x < 64; x += 10)
            pImage->m_mxData[y][x] = 1.0;
    pImage->UpdateLimits();
    pImage->SetXAmplitude(CMeasure(640.0, "nm"));
    pImage->SetYAmplitude(CMeasure(640.0, "nm"));
    pImage->SetZAmplitude(CMeasure(1.0, "nm"));
    pImage->SetLinearCalibrationImage();
    pImage->SetTitle("grating");
    return pImage;
}

class LinearizeDialogTest : public ImageDialogsTest
{
protected:
    int DocumentCount() const { return static_cast<int>(m_pApp->m_pDocTemplateSTM->GetDocuments().size()); }
    CSTMView* OpenGrating()
    {
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(NewCalibrationImage(), false);
        return pDoc ? dynamic_cast<CSTMView*>(pDoc->GetFirstView()) : nullptr;
    }
};
} // namespace

TEST_F(LinearizeDialogTest, ThreeMarksPairTheGratingAndOKOpensTheLinearizedImage)
{
    CSTMView* pView = OpenGrating();
    ASSERT_NE(pView, nullptr);
    const int documents = DocumentCount();
    ASSERT_TRUE(Command(pView, ID_PROCESS_LINEARIZE_PARABOLIC,
                        [&](CDialog* pDialog)
                        {
                            auto* pLinearize = dynamic_cast<CDialogLinearize*>(pDialog);
                            ASSERT_NE(pLinearize, nullptr);
                            EXPECT_FALSE(pDialog->GetDlgItem(IDC_BUTTON_ASSIGN)->IsWindowEnabled());
                            Click(pDialog, IDC_BUTTON_VECTORS);
                            CButtonLinearize& tool = pLinearize->GetTool();
                            tool.ClickAt(CPoint(21, 19));
                            // The origin again adds no mark.
                            tool.ClickAt(CPoint(20, 20));
                            EXPECT_EQ(tool.GetMarkCount(), 0);
                            tool.ClickAt(CPoint(29, 21));
                            tool.ClickAt(CPoint(19, 31));
                            EXPECT_EQ(tool.GetMarkCount(), 2);
                            EXPECT_TRUE(pDialog->GetDlgItem(IDC_BUTTON_ASSIGN)->IsWindowEnabled());
                            EXPECT_DOUBLE_EQ(pLinearize->GetVectorsRatio(), 1.0);
                            EXPECT_NEAR(std::fabs(pLinearize->GetVectorsAngle()), 90.0, 1e-5);
                            // A fourth click changes no mark.
                            tool.ClickAt(CPoint(50, 50));
                            EXPECT_EQ(tool.GetMark(2).x, 20.0);
                            Click(pDialog, IDC_BUTTON_ASSIGN);
                            EXPECT_EQ(tool.GetPairs().GetPairCount(), 7 * 7);
                            Click(pDialog, IDC_BUTTON_FIT);
                            // An undistorted grating: the identity, no mean distance.
                            EXPECT_NEAR(pLinearize->GetA()[1], 1.0, 1e-4);
                            EXPECT_NEAR(pLinearize->GetB()[1], 1.0, 1e-4);
                            EXPECT_EQ(ItemText(pDialog, IDC_STATIC_LINEARIZE_DISTANCE_VALUE).Find("0.00"), 0);
                            Click(pDialog, IDC_BUTTON_LINEARIZE_APPLY);
                            Click(pDialog, IDOK);
                        }));
    ASSERT_EQ(DocumentCount(), documents + 1);
    CDocument* pNewest = m_pApp->m_pDocTemplateSTM->GetDocuments().back();
    const CImageSTM* pResult = dynamic_cast<CSTMView*>(pNewest->GetFirstView())->GetImage();
    ASSERT_NE(pResult, nullptr);
    // The features stay where they were.
    EXPECT_EQ(pResult->m_mxData[30][40], 1.0);
    EXPECT_EQ(pResult->GetTitle().Right(6), CString(" :NLLC"));
}

TEST_F(LinearizeDialogTest, OKBeforeAnyApplyAndCancelAfterOneOpenNoImage)
{
    CSTMView* pView = OpenGrating();
    ASSERT_NE(pView, nullptr);
    const int documents = DocumentCount();
    struct Run_t
    {
        bool bApply;
        UINT nEnd;
    };
    for (const Run_t& run : {Run_t{false, IDOK}, Run_t{true, IDCANCEL}})
    {
        SCOPED_TRACE(run.bApply ? "Apply, Cancel" : "OK");
        ASSERT_TRUE(Command(pView, ID_PROCESS_LINEARIZE_PARABOLIC,
                            [&](CDialog* pDialog)
                            {
                                auto* pLinearize = dynamic_cast<CDialogLinearize*>(pDialog);
                                ASSERT_NE(pLinearize, nullptr);
                                // The right-hand copy is shown, but nothing is corrected yet.
                                EXPECT_NE(pLinearize->GetResultImage(), nullptr);
                                EXPECT_EQ(pLinearize->GetCorrectedImage(), nullptr);
                                if (run.bApply)
                                {
                                    Click(pDialog, IDC_BUTTON_LINEARIZE_APPLY);
                                    EXPECT_NE(pLinearize->GetCorrectedImage(), nullptr);
                                }
                                Click(pDialog, run.nEnd);
                            }));
        EXPECT_EQ(DocumentCount(), documents);
    }
}

// Zero coefficients would fold the image onto its first pixel: Apply waits for a coefficient, typed
// or fitted.
TEST_F(LinearizeDialogTest, ApplyWaitsForACoefficient)
{
    CPiezoFile* pFile = GetPiezoFile();
    ASSERT_NE(pFile, nullptr);
    const float tfZeros[3] = {0.0f, 0.0f, 0.0f};
    pFile->SetCoefficients(tfZeros, tfZeros, tfZeros, tfZeros);
    CSTMView* pView = OpenGrating();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(Command(pView, ID_PROCESS_LINEARIZE_PARABOLIC,
                        [&](CDialog* pDialog)
                        {
                            CWnd* pApply = pDialog->GetDlgItem(IDC_BUTTON_LINEARIZE_APPLY);
                            EXPECT_FALSE(pApply->IsWindowEnabled());
                            auto* pA1 = dynamic_cast<CNumericEdit*>(pDialog->GetDlgItem(IDC_EDIT1_COEA1));
                            ASSERT_NE(pA1, nullptr);
                            pA1->SetValue(1.0);
                            pDialog->SendMessage(WM_NUMERIC_CHANGED, 0, reinterpret_cast<LPARAM>(pA1));
                            EXPECT_TRUE(pApply->IsWindowEnabled());
                            pA1->SetValue(0.0);
                            pDialog->SendMessage(WM_NUMERIC_CHANGED, 0, reinterpret_cast<LPARAM>(pA1));
                            EXPECT_FALSE(pApply->IsWindowEnabled());
                            Click(pDialog, IDCANCEL);
                        }));
}

TEST_F(LinearizeDialogTest, TheRatioAndAngleSetTheSecondVectorAndReadBack)
{
    CSTMView* pView = OpenGrating();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(Command(pView, ID_PROCESS_LINEARIZE_PARABOLIC,
                        [&](CDialog* pDialog)
                        {
                            auto* pLinearize = dynamic_cast<CDialogLinearize*>(pDialog);
                            ASSERT_NE(pLinearize, nullptr);
                            Click(pDialog, IDC_BUTTON_VECTORS);
                            CButtonLinearize& tool = pLinearize->GetTool();
                            tool.ClickAt(CPoint(20, 20));
                            tool.ClickAt(CPoint(30, 20));
                            tool.ClickAt(CPoint(20, 30));
                            for (double angle : {-60.0, 45.0, 120.0})
                            {
                                tool.SetVectorsFromRatioAngle(1.5, angle);
                                EXPECT_NEAR(pLinearize->GetVectorsRatio(), 1.5, 1e-9) << angle;
                                EXPECT_NEAR(pLinearize->GetVectorsAngle(), angle, 1e-6) << angle;
                            }
                            Click(pDialog, IDCANCEL);
                        }));
}

TEST_F(LinearizeDialogTest, AutoOriginFindsTheGratingsCornerAndItsSpacingsButNotOnFivePoints)
{
    CSTMView* pView = OpenGrating();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(Command(pView, ID_PROCESS_LINEARIZE_PARABOLIC,
                        [&](CDialog* pDialog)
                        {
                            auto* pLinearize = dynamic_cast<CDialogLinearize*>(pDialog);
                            ASSERT_NE(pLinearize, nullptr);
                            CButtonLinearize& tool = pLinearize->GetTool();
                            Click(pDialog, IDC_BUTTON_AUTO_ORIGIN);
                            ASSERT_EQ(tool.GetMarkCount(), 2);
                            // X forward, Y down: the corner at column 0, row 0.
                            EXPECT_DOUBLE_EQ(tool.GetMark(0).x, 0.0);
                            EXPECT_DOUBLE_EQ(tool.GetMark(0).y, 0.0);
                            EXPECT_NEAR(tool.GetMark(1).y, 10.0, 1e-9);
                            EXPECT_NEAR(tool.GetMark(2).x, 10.0, 1e-9);
                            EXPECT_FALSE(pDialog->GetDlgItem(IDC_BUTTON_AUTO_ORIGIN)->IsWindowEnabled());
                            Click(pDialog, IDC_BUTTON_ASSIGN);
                            EXPECT_EQ(tool.GetPairs().GetPairCount(), 49);
                            // An exact grating needs no correction.
                            Click(pDialog, IDC_BUTTON_CORRECT_VECTORS);
                            EXPECT_NEAR(tool.GetMark(2).x, 10.0, 1e-9);
                            EXPECT_EQ(tool.GetPairs().GetPairCount(), 49);
                            Click(pDialog, IDCANCEL);
                        }));

    // Five features: too few for the spacing.
    auto* pFew = new CImageSTM;
    pFew->SetSize(32, 32);
    pFew->ZeroData();
    for (int i = 0; i < 5; ++i)
        pFew->m_mxData[4][4 + 5 * i] = 1.0;
    pFew->SetXAmplitude(CMeasure(32.0, "nm"));
    pFew->SetYAmplitude(CMeasure(32.0, "nm"));
    pFew->SetLinearCalibrationImage();
    CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pFew, false);
    auto* pFewView = pDoc ? dynamic_cast<CSTMView*>(pDoc->GetFirstView()) : nullptr;
    ASSERT_NE(pFewView, nullptr);
    ASSERT_TRUE(Command(pFewView, ID_PROCESS_LINEARIZE_PARABOLIC,
                        [&](CDialog* pDialog)
                        {
                            auto* pLinearize = dynamic_cast<CDialogLinearize*>(pDialog);
                            ASSERT_NE(pLinearize, nullptr);
                            Click(pDialog, IDC_BUTTON_AUTO_ORIGIN);
                            EXPECT_EQ(pLinearize->GetTool().GetMarkCount(), CButtonLinearize::MARKS_NONE);
                            EXPECT_TRUE(pDialog->GetDlgItem(IDC_BUTTON_AUTO_ORIGIN)->IsWindowEnabled());
                            Click(pDialog, IDCANCEL);
                        }));
}

TEST_F(LinearizeDialogTest, EliminatingWritesTenThousandAndAddingWritesOne)
{
    CSTMView* pView = OpenGrating();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(Command(pView, ID_PROCESS_LINEARIZE_PARABOLIC,
                        [&](CDialog* pDialog)
                        {
                            auto* pLinearize = dynamic_cast<CDialogLinearize*>(pDialog);
                            ASSERT_NE(pLinearize, nullptr);
                            CButtonLinearize& tool = pLinearize->GetTool();
                            const CImageSTM* pMap = dynamic_cast<const CImageSTM*>(tool.GetGraph());
                            ASSERT_NE(pMap, nullptr);
                            Click(pDialog, IDC_BUTTON_VECTORS);
                            for (CPoint pixel : {CPoint(20, 20), CPoint(30, 20), CPoint(20, 30)})
                                tool.ClickAt(pixel);
                            auto toggle = [&](int nID)
                            {
                                pDialog->CheckDlgButton(nID, pDialog->IsDlgButtonChecked(nID) ? 0 : 1);
                                Click(pDialog, nID);
                            };
                            toggle(IDC_CHECK_ELIMINATE);
                            EXPECT_EQ(ItemText(pDialog, IDC_CHECK_ELIMINATE), "Finish");
                            tool.ClickAt(CPoint(41, 39));
                            EXPECT_EQ(tool.GetEliminationCount(), 1);
                            toggle(IDC_CHECK_ELIMINATE);
                            EXPECT_EQ(pMap->m_mxData[40][40], 10000.0);
                            EXPECT_EQ(ItemText(pDialog, IDC_CHECK_ELIMINATE), "Eliminate Point");

                            toggle(IDC_CHECK_ADD_POINT);
                            tool.ClickAt(CPoint(45, 45));
                            toggle(IDC_CHECK_ADD_POINT);
                            EXPECT_EQ(pMap->m_mxData[45][45], 1.0);

                            // Undo drops a selection under way.
                            toggle(IDC_CHECK_ADD_POINT);
                            tool.ClickAt(CPoint(5, 5));
                            Click(pDialog, IDC_BUTTON_UNDO);
                            EXPECT_EQ(tool.GetAdditionCount(), 0);
                            EXPECT_EQ(pMap->m_mxData[5][5], 0.0);
                            EXPECT_FALSE(pDialog->IsDlgButtonChecked(IDC_CHECK_ADD_POINT));
                            Click(pDialog, IDCANCEL);
                        }));
}

// While a toggle edits the marks nothing corrects or applies the lattice; releasing it gives back only
// what was there before: before any pair exists the fit and the pairs' toggles stay disabled. Undo
// releases every toggle and brings back Apply as it was.
TEST_F(LinearizeDialogTest, AToggleHoldsApplyAndGivesBackOnlyWhatItsPairsAllowAndUndoReleasesThemAll)
{
    CSTMView* pView = OpenGrating();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(Command(
        pView, ID_PROCESS_LINEARIZE_PARABOLIC,
        [&](CDialog* pDialog)
        {
            auto* pLinearize = dynamic_cast<CDialogLinearize*>(pDialog);
            ASSERT_NE(pLinearize, nullptr);
            CButtonLinearize& tool = pLinearize->GetTool();
            const auto enabled = [pDialog](int nID)
            { return pDialog->GetDlgItem(nID)->IsWindowEnabled() != 0; };
            const auto expect = [&](const char* pszWhen, std::initializer_list<std::pair<int, bool>> states)
            {
                for (const auto& [nID, bEnabled] : states)
                    EXPECT_EQ(enabled(nID), bEnabled) << pszWhen << ": control " << nID;
            };
            auto toggle = [&](int nID)
            {
                pDialog->CheckDlgButton(nID, pDialog->IsDlgButtonChecked(nID) ? 0 : 1);
                Click(pDialog, nID);
            };
            Click(pDialog, IDC_BUTTON_VECTORS);
            for (CPoint pixel : {CPoint(20, 20), CPoint(30, 20), CPoint(20, 30)})
                tool.ClickAt(pixel);
            expect("vectors marked", {{IDC_CHECK_ELIMINATE, true},
                                      {IDC_CHECK_ADD_POINT, true},
                                      {IDC_BUTTON_FIT, false},
                                      {IDC_CHECK_ELIMINATE_PAIR, false},
                                      {IDC_BUTTON_LINEARIZE_APPLY, false}});
            toggle(IDC_CHECK_ELIMINATE);
            expect("eliminating before the pairs", {{IDC_BUTTON_VECTORS, false},
                                                    {IDC_CHECK_ADD_POINT, false},
                                                    {IDC_BUTTON_ASSIGN, false},
                                                    {IDC_BUTTON_UNDO, true}});
            toggle(IDC_CHECK_ELIMINATE);
            expect("released before the pairs", {{IDC_BUTTON_VECTORS, true},
                                                 {IDC_CHECK_ADD_POINT, true},
                                                 {IDC_BUTTON_ASSIGN, true},
                                                 {IDC_BUTTON_FIT, false},
                                                 {IDC_CHECK_ELIMINATE_PAIR, false},
                                                 {IDC_CHECK_MANUAL_ASSIGN, false},
                                                 {IDC_BUTTON_UNDO, false}});

            Click(pDialog, IDC_BUTTON_ASSIGN);
            Click(pDialog, IDC_BUTTON_FIT);
            expect("fitted", {{IDC_BUTTON_LINEARIZE_APPLY, true}, {IDC_BUTTON_CORRECT_VECTORS, true}});
            toggle(IDC_CHECK_ADD_POINT);
            expect("adding after the fit", {{IDC_BUTTON_LINEARIZE_APPLY, false},
                                            {IDC_BUTTON_CORRECT_VECTORS, false},
                                            {IDC_BUTTON_FIT, false},
                                            {IDC_CHECK_ELIMINATE, false},
                                            {IDC_CHECK_ELIMINATE_PAIR, false},
                                            {IDC_CHECK_MANUAL_ASSIGN, false}});
            tool.ClickAt(CPoint(5, 5));
            Click(pDialog, IDC_BUTTON_UNDO);
            EXPECT_EQ(tool.GetAdditionCount(), 0);
            for (int nID : {IDC_CHECK_ELIMINATE, IDC_CHECK_ADD_POINT, IDC_CHECK_ELIMINATE_PAIR,
                            IDC_CHECK_MANUAL_ASSIGN})
            {
                EXPECT_TRUE(enabled(nID)) << nID;
                EXPECT_FALSE(pDialog->IsDlgButtonChecked(nID)) << nID;
            }
            EXPECT_EQ(ItemText(pDialog, IDC_CHECK_ADD_POINT), "Add Point");
            expect("undone", {{IDC_BUTTON_LINEARIZE_APPLY, true},
                              {IDC_BUTTON_CORRECT_VECTORS, true},
                              {IDC_BUTTON_FIT, true},
                              {IDC_BUTTON_ASSIGN, true},
                              {IDC_BUTTON_UNDO, false}});

            toggle(IDC_CHECK_MANUAL_ASSIGN);
            expect("assigning by hand", {{IDC_CHECK_ELIMINATE, false},
                                         {IDC_CHECK_ELIMINATE_PAIR, false},
                                         {IDC_BUTTON_FIT, false},
                                         {IDC_BUTTON_LINEARIZE_APPLY, false}});
            toggle(IDC_CHECK_MANUAL_ASSIGN);
            expect("released after the fit", {{IDC_CHECK_ELIMINATE, true},
                                              {IDC_CHECK_ELIMINATE_PAIR, true},
                                              {IDC_BUTTON_FIT, true},
                                              {IDC_BUTTON_LINEARIZE_APPLY, true}});
            // New vectors make the pairs and the fit stale.
            Click(pDialog, IDC_BUTTON_VECTORS);
            expect("marking again", {{IDC_CHECK_ELIMINATE, false},
                                     {IDC_CHECK_ADD_POINT, false},
                                     {IDC_BUTTON_FIT, false},
                                     {IDC_BUTTON_LINEARIZE_APPLY, false}});
            Click(pDialog, IDCANCEL);
        }));
}

// What the tool shows: the features as black crosses, a green marker at a mark while the vectors are marked,
// blue markers at the ideal sites once they are, a red one at a feature chosen for removal and a cyan one at
// a feature chosen for adding.
TEST_F(LinearizeDialogTest, TheToolShowsTheMarksTheIdealSitesAndTheSelections)
{
    CSTMView* pView = OpenGrating();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(Command(pView, ID_PROCESS_LINEARIZE_PARABOLIC,
                        [&](CDialog* pDialog)
                        {
                            auto* pLinearize = dynamic_cast<CDialogLinearize*>(pDialog);
                            ASSERT_NE(pLinearize, nullptr);
                            CButtonLinearize& tool = pLinearize->GetTool();
                            const auto shown = [&tool](CPoint pixel)
                            {
                                tool.Invalidate(FALSE);
                                tool.UpdateWindow();
                                PumpPendingMessages();
                                POINT client = {0, 0};
                                tool.MatrixToClient(&client, pixel.x, pixel.y);
                                CClientDC dc(&tool);
                                return dc.GetPixel(client.x, client.y);
                            };
                            // A feature is a black cross before anything is marked.
                            EXPECT_EQ(shown(CPoint(20, 20)), RGB(0, 0, 0));
                            Click(pDialog, IDC_BUTTON_VECTORS);
                            tool.ClickAt(CPoint(20, 20));
                            EXPECT_EQ(shown(CPoint(20, 20)), RGB(0, 255, 0));
                            EXPECT_NE(shown(CPoint(50, 50)), RGB(0, 0, 255));
                            tool.ClickAt(CPoint(30, 20));
                            tool.ClickAt(CPoint(20, 30));
                            EXPECT_EQ(shown(CPoint(50, 50)), RGB(0, 0, 255)) << "an ideal site";
                            auto toggle = [&](int nID)
                            {
                                pDialog->CheckDlgButton(nID, pDialog->IsDlgButtonChecked(nID) ? 0 : 1);
                                Click(pDialog, nID);
                            };
                            toggle(IDC_CHECK_ELIMINATE);
                            tool.ClickAt(CPoint(41, 39));
                            EXPECT_EQ(shown(CPoint(40, 40)), RGB(255, 0, 0));
                            Click(pDialog, IDC_BUTTON_UNDO);
                            toggle(IDC_CHECK_ADD_POINT);
                            tool.ClickAt(CPoint(45, 45));
                            EXPECT_EQ(shown(CPoint(45, 45)), RGB(0, 255, 255));
                            Click(pDialog, IDCANCEL);
                        }));
}

TEST_F(LinearizeDialogTest, TheFitOfADistortedGratingGivesBackItsDistortionAndApplyStraightensIt)
{
    using namespace distorted_grating;
    CDocument* pDoc = m_pApp->OpenGraphInNewDocument(NewImage(), false);
    auto* pView = pDoc ? dynamic_cast<CSTMView*>(pDoc->GetFirstView()) : nullptr;
    ASSERT_NE(pView, nullptr);
    const Quadratic_t lawX = IdealOfMeasured(STRETCH_X);
    const Quadratic_t lawY = IdealOfMeasured(SHRINK_Y);
    ASSERT_TRUE(Command(pView, ID_PROCESS_LINEARIZE_PARABOLIC,
                        [&](CDialog* pDialog)
                        {
                            auto* pLinearize = dynamic_cast<CDialogLinearize*>(pDialog);
                            ASSERT_NE(pLinearize, nullptr);
                            Click(pDialog, IDC_BUTTON_VECTORS);
                            CButtonLinearize& tool = pLinearize->GetTool();
                            for (CPoint pixel : {CPoint(10, 10), CPoint(20, 10), CPoint(10, 20)})
                                tool.ClickAt(pixel);
                            ASSERT_EQ(tool.GetMarkCount(), 2);
                            Click(pDialog, IDC_BUTTON_ASSIGN);
                            // Every feature whose ideal site lies inside the image is paired, also
                            // where the pitch has shrunk to 6 pixels or grown to 14.
                            EXPECT_EQ(tool.GetPairs().GetPairCount(), CountPairableFeatures());
                            Click(pDialog, IDC_BUTTON_FIT);
                            const float* a = pLinearize->GetA();
                            const float* b = pLinearize->GetB();
                            // The offsets are under a pixel: half a pixel of rounding.
                            EXPECT_NEAR(a[0], lawX.c0, 0.5);
                            EXPECT_NEAR(b[0], lawY.c0, 0.5);
                            EXPECT_NEAR(a[1], lawX.c1, 0.01 * std::fabs(lawX.c1));
                            EXPECT_NEAR(a[2], lawX.c2, 0.01 * std::fabs(lawX.c2));
                            EXPECT_NEAR(b[1], lawY.c1, 0.01 * std::fabs(lawY.c1));
                            EXPECT_NEAR(b[2], lawY.c2, 0.01 * std::fabs(lawY.c2));
                            Click(pDialog, IDC_BUTTON_LINEARIZE_APPLY);
                            Click(pDialog, IDOK);
                        }));
    CDocument* pNewest = m_pApp->m_pDocTemplateSTM->GetDocuments().back();
    ASSERT_NE(pNewest, pDoc);
    const CImageSTM* pResult = dynamic_cast<CSTMView*>(pNewest->GetFirstView())->GetImage();
    ASSERT_NE(pResult, nullptr);
    // The corrected features stand on the regular lattice again, where the measured ones strayed
    // by up to a hundred pixels: within two pixels, as the correction keeps the image's origin (it
    // drops the offsets) and puts each feature on a whole pixel.
    int onLattice = 0;
    int offLattice = 0;
    CountFeaturesOnLattice(*pResult, &onLattice, &offLattice);
    EXPECT_GT(onLattice, 300);
    EXPECT_EQ(offLattice, 0);
}

TEST_F(LinearizeDialogTest, TheToolsFinerOperationsFoldUnderAdvancedAndNoControlCoversAnother)
{
    CSTMView* pView = OpenGrating();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(Command(
        pView, ID_PROCESS_LINEARIZE_PARABOLIC,
        [&](CDialog* pDialog)
        {
            auto* pLinearize = dynamic_cast<CDialogLinearize*>(pDialog);
            ASSERT_NE(pLinearize, nullptr);
            pDialog->UpdateWindow();
            PumpPendingMessages();
            const auto Shown = [&](int nID) { return pDialog->GetDlgItem(nID)->IsWindowVisible() != FALSE; };
            const auto Top = [&](int nID) { return GetRectInParent(pDialog->GetDlgItem(nID)).top; };
            // Folded at first: the marking, the fit and the value sets stay in view.
            EXPECT_FALSE(pLinearize->IsPanelExpanded(static_cast<int>(IDC_LINEARIZE_SEPARATOR)));
            for (int nID : {IDC_BUTTON_AUTO_ORIGIN, IDC_CHECK_ELIMINATE, IDC_BUTTON_UNDO,
                            IDC_EDIT_VECTORS_RATIO, IDC_BUTTON_SET_VECTORS_LINEARIZE})
                EXPECT_FALSE(Shown(nID)) << nID;
            for (int nID : {IDC_BUTTON_VECTORS, IDC_BUTTON_FIT, static_cast<int>(IDC_EDIT1_COEB2),
                            static_cast<int>(IDC_BUTTON_LOADS), IDOK})
                EXPECT_TRUE(Shown(nID)) << nID;
            const int okFolded = Top(IDOK);
            pLinearize->ExpandPanel(static_cast<int>(IDC_LINEARIZE_SEPARATOR), true);
            EXPECT_TRUE(Shown(IDC_BUTTON_AUTO_ORIGIN));
            EXPECT_TRUE(Shown(IDC_CHECK_MANUAL_ASSIGN));
            EXPECT_GT(Top(IDOK), okFolded);

            // Unfolded, no control lies over another (the group boxes enclose theirs).
            std::vector<CWnd*> controls;
            CWnd* pFirst = pDialog->GetWindow(GW_CHILD);
            for (CWnd* pChild = pFirst; pChild;)
            {
                const int nID = pChild->GetDlgCtrlID();
                if (pChild->IsWindowVisible() && nID != static_cast<int>(IDC_LINEARIZE_SEPARATOR) &&
                    nID != static_cast<int>(IDC_STATIC_LINEARIZE_FILE))
                    controls.push_back(pChild);
                pChild = pChild->GetWindow(GW_HWNDNEXT);
                if (pChild == pFirst)
                    break;
            }
            for (std::size_t i = 0; i < controls.size(); ++i)
                for (std::size_t j = i + 1; j < controls.size(); ++j)
                {
                    const RECT a = GetRectInParent(controls[i]);
                    const RECT b = GetRectInParent(controls[j]);
                    EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                        << controls[i]->GetDlgCtrlID() << " covers " << controls[j]->GetDlgCtrlID();
                }
            Click(pDialog, IDCANCEL);
        }));
}
