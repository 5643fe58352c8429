#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/GraphDocumentsTest.h"
#include "common/MovieFiles.h"
#include "data/Curve.h"
#include "data/ImageMovie.h"
#include "foundation/IniFile.h"
#include "foundation/NumberTexts.h"
#include "movies/DialogMovParticleMovementAnalysis.h"
#include "movies/MovParticleMovementAnalysisSettingsDialog.h"
#include "movies/MovView.h"
#include "movies/ParticleMovement.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "shell/ZoltMainFrame.h"
#include "view/STMDoc.h"

namespace
{
// A frame of 40 x 30 cells holding a bump of height 5 centred at the cell, on a slope.
CMx<double> BumpFrame(int cx, int cy, double lfSlope = 0.0)
{
    CMx<double> frame(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            frame[y][x] = 5.0 * std::exp(-((x - cx) * (x - cx) + (y - cy) * (y - cy)) / 8.0) + lfSlope * x;
    return frame;
}

TEST(ParticleMovementTest, TheGaussianWeightIsOneAtTheStartAndOneOverKAtTheReference)
{
    EXPECT_DOUBLE_EQ(GaussianWeight(0.0, 3.0, 0.5), 1.0);
    EXPECT_NEAR(GaussianWeight(3.0, 3.0, 0.5), 2.0, 1e-12);
    EXPECT_NEAR(GaussianWeight(3.0, 3.0, 0.25), 4.0, 1e-12);
    for (const double k : {0.0, -0.5, 1.0})
        EXPECT_EQ(GaussianWeight(2.0, 3.0, k), 1.0) << k;
    EXPECT_EQ(GaussianWeight(2.0, 0.0, 0.5), 1.0) << "no reference length";
}

TEST(ParticleMovementTest, TheTemplateRangeKeepsTwelveCellsAtTheBorders)
{
    const struct
    {
        int p;
        int n;
        int iHalf;
        int iFirst;
        int iLast;
    } cases[] = {{2, 40, 6, 0, 11}, {37, 40, 6, 28, 39}, {20, 40, 6, 14, 26}, {6, 40, 9, 0, 12}};
    for (const auto& c : cases)
    {
        int iFirst = -1;
        int iLast = -1;
        ParticleTemplateRange(c.p, c.n, c.iHalf, &iFirst, &iLast);
        EXPECT_EQ(iFirst, c.iFirst) << c.p;
        EXPECT_EQ(iLast, c.iLast) << c.p;
    }
}

TEST(ParticleMovementTest, TheBumpIsFoundWhereItMovedByEitherMethod)
{
    const CMx<double> first = BumpFrame(12, 10, 0.2);
    const CMx<double> next = BumpFrame(16, 13, 0.2);
    for (const int iMethod : {ParticleAnalysisSettings_t::METHOD_DIFFERENCE_SQUARE,
                              ParticleAnalysisSettings_t::METHOD_CORRELATION})
    {
        ParticleAnalysisSettings_t settings;
        settings.iMethod = iMethod;
        settings.bPlane = true;
        settings.bInfluenceRadius = true;
        settings.iInfluenceCells = 8;
        const CMx<double> tmpl = CutParticleTemplate(first, 7, 5, 17, 15, settings);
        ASSERT_EQ(tmpl.GetWidth(), 11);
        ASSERT_EQ(tmpl.GetHeight(), 11);
        const POINT found = FindParticle(next, tmpl, POINT{12, 10}, settings);
        EXPECT_EQ(found.x, 16) << iMethod;
        EXPECT_EQ(found.y, 13) << iMethod;
        // A radius too small to reach it keeps the search near the last position.
        settings.iInfluenceCells = 1;
        const POINT near = FindParticle(next, tmpl, POINT{12, 10}, settings);
        EXPECT_LE(std::abs(near.x - 12), 1) << iMethod;
        EXPECT_LE(std::abs(near.y - 10), 1) << iMethod;
    }
    // A template larger than the frame finds nothing: the last position stays.
    const CMx<double> huge(50, 50);
    const POINT kept = FindParticle(next, huge, POINT{3, 4}, ParticleAnalysisSettings_t{});
    EXPECT_EQ(kept.x, 3);
    EXPECT_EQ(kept.y, 4);
}

TEST(ParticleMovementTest, TheTransformedCorrelationSumsAreThePatchesProducts)
{
    // Odd sides, so the padding to a power of two and the last origins both matter.
    CMx<double> frame(13, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x)
            frame[y][x] = std::sin(0.7 * x + 1.3 * y) + 0.1 * x * y;
    CMx<double> tmpl(5, 3);
    for (int v = 0; v < 3; ++v)
        for (int u = 0; u < 5; ++u)
            tmpl[v][u] = std::cos(0.4 * u - 0.9 * v) - 0.2 * u;
    const CMx<double> sums = CorrelationSums(frame, tmpl);
    ASSERT_EQ(sums.GetWidth(), 9);
    ASSERT_EQ(sums.GetHeight(), 7);
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 9; ++j)
        {
            double lfExpected = 0.0;
            for (int v = 0; v < 3; ++v)
                for (int u = 0; u < 5; ++u)
                    lfExpected += frame[i + v][j + u] * tmpl[v][u];
            EXPECT_NEAR(sums[i][j], lfExpected, 1e-9) << j << ", " << i;
        }
    EXPECT_EQ(CorrelationSums(tmpl, frame).GetWidth(), 0) << "a template larger than the frame";
    // A side past 2048 would take transforms of 4096 x 4096: the search goes patch by patch instead.
    const CMx<double> wide(2049, 1);
    EXPECT_EQ(CorrelationSums(wide, CMx<double>(1, 1)).GetWidth(), 0);
}

TEST(ParticleMovementTest, AWideCorrelationSearchFindsTheBumpWhereANarrowOneDoes)
{
    // A frame wide enough that the search over all of it goes through the Fourier transform, while
    // a small radius compares patch by patch: both must find the bump on its slope.
    // Plain products favour the high side of a slope, so only the plane's case has one.
    constexpr int SIDE = 128;
    const struct
    {
        bool bPlane;
        bool bOffset;
        double lfSlope;
    } levels[] = {{false, false, 0.0}, {true, false, 0.05}, {false, true, 0.0}};
    for (const auto& l : levels)
    {
        CMx<double> frame(SIDE, SIDE);
        CMx<double> source(SIDE, SIDE);
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x)
            {
                const double lfSlope = l.lfSlope * x - 0.6 * l.lfSlope * y;
                frame[y][x] = 5.0 * std::exp(-((x - 90) * (x - 90) + (y - 41) * (y - 41)) / 30.0) + lfSlope +
                              0.3 * std::sin(0.9 * x) * std::cos(1.1 * y);
                source[y][x] = 5.0 * std::exp(-((x - 60) * (x - 60) + (y - 70) * (y - 70)) / 30.0) + lfSlope;
            }
        ParticleAnalysisSettings_t settings;
        settings.iMethod = ParticleAnalysisSettings_t::METHOD_CORRELATION;
        settings.bPlane = l.bPlane;
        settings.bOffset = l.bOffset;
        const CMx<double> tmpl = CutParticleTemplate(source, 45, 55, 75, 85, settings);
        ASSERT_EQ(tmpl.GetWidth(), 31);
        settings.bInfluenceRadius = false;
        const POINT wide = FindParticle(frame, tmpl, POINT{60, 70}, settings);
        settings.bInfluenceRadius = true;
        settings.iInfluenceCells = 3;
        const POINT narrow = FindParticle(frame, tmpl, POINT{90, 41}, settings);
        EXPECT_EQ(narrow.x, 90) << l.bPlane << l.bOffset;
        EXPECT_EQ(narrow.y, 41) << l.bPlane << l.bOffset;
        EXPECT_EQ(wide.x, narrow.x) << l.bPlane << l.bOffset;
        EXPECT_EQ(wide.y, narrow.y) << l.bPlane << l.bOffset;
    }
}

class ParticleMovementDialogsTest : public GraphDocumentsTest
{
protected:
    void TearDown() override
    {
        SetDialogTestHook({});
        PumpPendingMessages();
        GraphDocumentsTest::TearDown();
    }
    CMovView* OpenMovie(const char* name, const std::string& amplitudes, int iFrames)
    {
        MovieFile_t file;
        file.iRows = 30;
        file.iColumns = 40;
        for (int f = 0; f < iFrames; ++f)
        {
            const CMx<double> frame = BumpFrame(12 + 2 * f, 10 + f);
            std::vector<double> values;
            for (int r = 0; r < 30; ++r)
                for (int c = 0; c < 40; ++c)
                    values.push_back(frame[r][39 - c]);
            file.frames.push_back(values);
        }
        file.strGeneralLines = "    Total Time: 4 s\r\n";
        file.strOtherSections = "\r\n[Control]\r\n\r\n" + amplitudes;
        const std::string path = m_folder.WriteFile(name, MovieBytes(file));
        auto* pDoc = dynamic_cast<CSTMDoc*>(m_pApp->OpenDocumentFile(path.c_str()));
        auto* pView = pDoc ? dynamic_cast<CMovView*>(pDoc->GetFirstView()) : nullptr;
        if (!pView || !pView->GetMovie())
            return nullptr;
        pView->GetMovie()->m_iDelay = 1000000;
        pView->Invalidate(FALSE);
        pView->UpdateWindow();
        PumpPendingMessages();
        pView->SendMessage(WM_COMMAND, ID_DISPLAY_FRAMEBYFRAME);
        pView->SendMessage(WM_COMMAND, ID_DISPLAY_FIRSTFRAME);
        return pView;
    }
};

TEST_F(ParticleMovementDialogsTest, TheResultsShowTheMeanMovementAndTheDistances)
{
    CMovView* pView = OpenMovie("track.mpp", "    X Amplitude: 100 nm\r\n    Y Amplitude: 100 nm\r\n", 3);
    ASSERT_NE(pView, nullptr);
    CImageMovie* pMovie = pView->GetMovie();
    pMovie->SetCurrentFrame(2, TRUE);
    CDialogMovParticleMovementAnalysis dialog(
        pMovie, {CRealPoint(0, 0), CRealPoint(0.5, 0), CRealPoint(0.5, 0.5)}, nullptr);
    EXPECT_EQ(dialog.GetAverageText(), "Average of the particle movement:  50.000000 nm");
    EXPECT_EQ(dialog.GetFramesText(), "Measured Frames:  3");
    std::unique_ptr<CCurve> pDistance = dialog.BuildCurve(CDialogMovParticleMovementAnalysis::PLOT_D_OF_T);
    ASSERT_TRUE(pDistance);
    ASSERT_EQ(pDistance->GetNumberOfPoints(0), 3);
    EXPECT_NEAR(pDistance->GetY(0, 0), 0.0, 1e-9);
    EXPECT_NEAR(pDistance->GetY(0, 1), 50.0, 1e-9);
    EXPECT_NEAR(pDistance->GetY(0, 2), 70.7107, 1e-4);
    // The times of the three frames that end at the current one.
    EXPECT_NEAR(pDistance->GetX(0, 2), 4.0, 1e-9);
    std::unique_ptr<CCurve> pBoth = dialog.BuildCurve(CDialogMovParticleMovementAnalysis::PLOT_XY_OF_T);
    ASSERT_TRUE(pBoth);
    EXPECT_EQ(pBoth->GetNumberOfLines(), 2);

    CDialogMovParticleMovementAnalysis single(pMovie, {CRealPoint(0.25, 0.25)}, nullptr);
    EXPECT_EQ(single.GetFramesText(), "Measured Frames:  1");
    EXPECT_EQ(single.GetAverageText().Left(std::strlen("Average of the particle movement:  0.000000 ")),
              "Average of the particle movement:  0.000000 ");

    // At the last frame no more points can be added; Exit ends with the exit flag.
    bool bAddEnabled = true;
    CString readout;
    CPoint readoutPoint(-1, -1);
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            bAddEnabled =
                pDialog->GetDlgItem(ID_MOV_PARTICLE_MOVEMENT_ANALYSIS_ADD_MORE_POINTS)->IsWindowEnabled();
            pDialog->SendMessage(WM_COMMAND, IDC_RADIO_PARTICLE_MOV_ANALYSIS_DISTANCE_RESPECT_T);
            // The mouse over the middle of the plot reads the time and the distance there.
            CWnd* pPlot = pDialog->GetDlgItem(IDC_BUTTON_PARTICLE_MOVEMENT_ANALYSIS_SHOW_CURVE);
            ASSERT_NE(pPlot, nullptr);
            pPlot->UpdateWindow();
            PumpPendingMessages();
            CRect rcClient;
            pPlot->GetClientRect(&rcClient);
            const CPoint middle((rcClient.left + rcClient.right) / 2, (rcClient.top + rcClient.bottom) / 2);
            pPlot->PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(middle.x, middle.y));
            PumpPendingMessages();
            readoutPoint = dialog.GetCrosshairPoint();
            if (CZoltMainFrame* pFrame = m_pApp->GetRepresentationFrame())
                readout = pFrame->GetStatusText(1);
            pDialog->SendMessage(WM_COMMAND, ID_MOV_PARTICLE_MOVEMENT_ANALYSIS_EXIT);
        });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(bAddEnabled);
    EXPECT_EQ(dialog.GetContinueFlag(), CDialogMovParticleMovementAnalysis::CONTINUE_EXIT);
    ASSERT_NE(dialog.GetShownCurve(), nullptr);
    EXPECT_NE(dialog.GetShownCurve()->GetTitle().Find("d(t) from "), -1);
    EXPECT_NE(readoutPoint, CPoint(-1, -1));
    EXPECT_EQ(readout.Find("Point: ("), 0) << readout.GetString();
    EXPECT_NE(readout.Find("s, "), -1) << readout.GetString();
    EXPECT_EQ(readout.Right(3), "nm)") << readout.GetString();
}

TEST_F(ParticleMovementDialogsTest, TheSettingsLimitTheRadiusAndKeepTheSymbolSizes)
{
    CMovView* pView = OpenMovie("wide.mpp", "    X Amplitude: 2 \xB5m\r\n    Y Amplitude: 1 \xB5m\r\n", 2);
    ASSERT_NE(pView, nullptr);
    CString label;
    CString lineWidth;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            pDialog->GetDlgItemText(IDC_CHECK_PERFORM_MOVIE_PARTICLE_MOVEMENT_ANALYSIS_USING_INFLUENCE_RADIUS,
                                    label);
            pDialog->GetDlgItemText(IDC_EDIT_PARTICLE_MOVEMENT_ANALYSIS_LINE_WIDTH, lineWidth);
            EXPECT_FALSE(
                pDialog->GetDlgItem(IDC_EDIT_PARTICLE_MOVEMENT_ANALYSIS_LINE_WIDTH)->IsWindowEnabled())
                << "Auto";
            pDialog->CheckDlgButton(IDC_PARTICLE_MOV_ANALYSIS_SETTINGS_CORRELATION, BST_UNCHECKED);
            pDialog->CheckDlgButton(IDC_PARTICLE_MOV_ANALYSIS_SETTINGS_DIFFERENCE_SQUARE, BST_CHECKED);
            pDialog->SendMessage(WM_COMMAND, IDC_PARTICLE_MOV_ANALYSIS_SETTINGS_DIFFERENCE_SQUARE);
            EXPECT_TRUE(
                pDialog
                    ->GetDlgItem(
                        IDC_CHECK_PERFORM_MOVIE_PARTICLE_MOVEMENT_ANALYSIS_USING_GAUSSIAN_EMPHASIZE_CENTERS_VALUES)
                    ->IsWindowEnabled());
            pDialog->SendMessage(WM_COMMAND, IDOK);
        });
    CMovParticleMovementAnalysisSettingsDialog dialog(pView->GetMovie(), nullptr);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(label, "Influence Radius (\xB5m):");
    EXPECT_EQ(StringToDouble(lineWidth), 3.0);
    EXPECT_DOUBLE_EQ(dialog.GetRadiusLimit(), 1.0);
    EXPECT_EQ(dialog.GetSettings().iMethod, ParticleAnalysisSettings_t::METHOD_DIFFERENCE_SQUARE);
    EXPECT_EQ(dialog.GetSettings().iReferenceFrame, ParticleAnalysisSettings_t::REFERENCE_FIRST_FRAME);
    ASSERT_NE(GetIniFile(), nullptr);
    EXPECT_EQ(GetIniFile()->GetNumber("Representation Settings",
                                      CMovParticleMovementAnalysisSettingsDialog::KEY_CROSS_LENGTH),
              6.0);
}

TEST_F(ParticleMovementDialogsTest, TheToolFollowsTheBumpFrameByFrame)
{
    CMovView* pView = OpenMovie("run.mpp", "    X Amplitude: 40 nm\r\n    Y Amplitude: 30 nm\r\n", 4);
    ASSERT_NE(pView, nullptr);
    SetDialogTestHook(
        [](CDialog* pDialog)
        {
            pDialog->CheckDlgButton(IDC_PARTICLE_MOV_ANALYSIS_SETTINGS_CORRELATION, BST_UNCHECKED);
            pDialog->CheckDlgButton(IDC_PARTICLE_MOV_ANALYSIS_SETTINGS_DIFFERENCE_SQUARE, BST_CHECKED);
            pDialog->CheckDlgButton(IDC_CHECK_PERFORM_MOVIE_PARTICLE_MOVEMENT_ANALYSIS_USING_INFLUENCE_RADIUS,
                                    BST_UNCHECKED);
            pDialog->SendMessage(WM_COMMAND, IDOK);
        });
    pView->SendMessage(WM_COMMAND, ID_MOVIE_PROCESS_PARTICLE_MOVEMENT_ANALYSIS);
    SetDialogTestHook({});
    ASSERT_EQ(pView->GetCurrentTool(), CMovView::TOOL_PARTICLE);
    const POINT click = pView->MatrixToClient(12, 10);
    const POINT corner = pView->MatrixToClient(18, 16);
    pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(click.x, click.y));
    pView->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(corner.x, corner.y));
    pView->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(corner.x, corner.y));
    ASSERT_EQ(pView->GetParticleTemplate().GetWidth(), 13);
    pView->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(click.x, click.y));
    EXPECT_EQ(pView->GetParticlePosition().x, 14);
    EXPECT_EQ(pView->GetParticlePosition().y, 11);
    pView->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(click.x, click.y));
    EXPECT_EQ(pView->GetParticlePosition().x, 16);
    EXPECT_EQ(pView->GetParticleTrack().size(), 2u);
    size_t uMeasured = 0;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pResults = dynamic_cast<CDialogMovParticleMovementAnalysis*>(pDialog);
            ASSERT_NE(pResults, nullptr);
            uMeasured = pView->GetParticleTrack().size();
            pDialog->SendMessage(WM_COMMAND, ID_MOV_PARTICLE_MOVEMENT_ANALYSIS_EXIT);
        });
    pView->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(click.x, click.y));
    EXPECT_EQ(uMeasured, 3u) << "the position of the frame shown counts";
    EXPECT_EQ(pView->GetCurrentTool(), CMovView::TOOL_NOTHING);
}
} // namespace
