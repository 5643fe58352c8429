#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "app/ZoltApp.h"
#include "common/MovieFiles.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "data/ButtonPreview.h"
#include "data/Curve.h"
#include "data/ImageMovie.h"
#include "data/ImageSTMAcquired.h"
#include "data/MovFilter.h"
#include "foundation/ImageHeader.h"
#include "movies/DialogMovieAcquisition.h"
#include "movies/DialogMovieAcquisitionInProgress.h"
#include "movies/MovView.h"
#include "movies/MovieAssembly.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/Wnd.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"
#include "view/ButtonLattice.h"
#include "view/CurveView.h"
#include "view/DialogLattice.h"

namespace fs = std::filesystem;

namespace
{
constexpr int SIDE = 64;
constexpr int PERIOD = 8;

// A movie of three frames of 64 x 64 cells, bumps every 8 cells, over 64 nm.
bool WriteBumpsMovie(const fs::path& path)
{
    MovieFile_t file;
    file.iRows = SIDE;
    file.iColumns = SIDE;
    for (int f = 0; f < 3; ++f)
    {
        std::vector<double> frame;
        for (int r = 0; r < SIDE; ++r)
            for (int c = 0; c < SIDE; ++c)
            {
                const double dx = (c % PERIOD) - PERIOD / 2;
                const double dy = (r % PERIOD) - PERIOD / 2;
                frame.push_back(std::exp(-(dx * dx + dy * dy) / 3.0) + f);
            }
        file.frames.push_back(frame);
    }
    file.strGeneralLines = "    Total Time: 3 s\r\n    Z Amplitude: 1 nm\r\n";
    file.strOtherSections = "\r\n[Control]\r\n\r\n    X Amplitude: 64 nm\r\n    Y Amplitude: 64 nm\r\n"
                            "\r\n[Miscellaneous]\r\n\r\n    Maximum: 4\r\n    Minimum: 0\r\n";
    std::ofstream out(path, std::ios::binary);
    out << MovieBytes(file);
    out.close();
    return !out.fail();
}

// A movie run with its drift correction, set up from the Processes toolbar's movie button.
class MovieDriftTour : public TourTest
{
protected:
    CMainDAFrame* Frame() const { return App()->GetMainDAFrame(); }
};

TEST_F(MovieDriftTour, TheToolbarsMovieButtonStartsARunThatCorrelatesItsFramesAndShowsTheCorrelation)
{
    const fs::path saved = DataFolder() / "drift";
    fs::create_directories(saved);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(SaveAcquisitionsInto(saved));
    ASSERT_TRUE(ScanAtLineRate());

    ASSERT_TRUE(ToolBarButton(ID_MOVIE_ACQUISITION));
    CDialogMovieAcquisition* pSetup = Frame()->m_pDialogMovieAcquisition;
    ASSERT_TRUE(pSetup && pSetup->IsWindowVisible()) << "the movie button showed no setup dialog";
    const CTourControls setup(pSetup, "the Movie Acquisition dialog");
    // The run must outlast the tour's look at its correlation. However loaded the machine, the
    // dialog has at most one frame end waiting (those ending meanwhile are skipped), so the pump
    // keeps up with the tour.
    ASSERT_TRUE(setup.Type(IDC_EDIT_NUMBEROFFRAMES, "1000"));
    ASSERT_TRUE(setup.Choose(IDC_COMBO_XYDRIFTCORRECTION, "Correlate first frame"));
    ASSERT_TRUE(setup.Press(ID_BUTTON_START));

    CDialogMovieAcquisitionInProgress* pRun = Frame()->m_pDialogMovieAcquisitionInProgress;
    ASSERT_TRUE(pRun && pRun->IsWindowVisible()) << "Start Movie opened no progress dialog";
    // The drift form of the dialog, with the correlation's place.
    EXPECT_EQ(Title(pRun), "Movie Acquisition");
    const CTourControls run(pRun, "the progress dialog");
    EXPECT_EQ(run.GetText(IDC_EDIT_XYDRIFTCORRECTION), "Correlate first frame");

    // The first frame is the reference; the next ones are measured against it and the scan stays.
    ASSERT_TRUE(WaitForMovieFrames(3, 60000));
    ASSERT_EQ(Frame()->m_pDialogMovieAcquisitionInProgress, pRun) << "the run ended before its third frame";
    const CString strShift = run.GetText(IDC_EDIT_MAXPOSITION);
    EXPECT_EQ(strShift, "( 0.00nm, 0.00nm )");
    EXPECT_FALSE(run.GetText(IDC_EDIT_CURRENTXOFFSET).IsEmpty());
    CWnd* pPreview = run.GetControl(IDC_BUTTON_CORRELATION);
    ASSERT_NE(pPreview, nullptr);
    // The preview holds the correlation of the last frame with the first, of the frame's size (the
    // simulated board scans a flat surface, so it shows one colour).
    auto* pButton = dynamic_cast<CButtonPreview*>(pPreview);
    ASSERT_NE(pButton, nullptr);
    const auto* pCorrelation = dynamic_cast<const CImageSTMAcquired*>(pButton->GetGraph());
    ASSERT_NE(pCorrelation, nullptr) << "the preview shows no correlation";
    EXPECT_EQ(pCorrelation->GetColumns(), pCorrelation->GetRows());
    EXPECT_GT(pCorrelation->GetColumns(), 0);
    EXPECT_TRUE(WaitForPicture(pPreview, "the correlation preview",
                               [](const TourPicture_t& shown) { return !shown.IsEmpty(); }));

    ASSERT_TRUE(run.Press(ID_BUTTON_STOPANDSAVE));
    ASSERT_EQ(Frame()->m_pDialogMovieAcquisitionInProgress, nullptr);
    bool bFound = false;
    for (const std::string& strName : FilesIn(saved))
        if (strName.size() > 4 && strName.substr(strName.size() - 4) == ".MOV")
        {
            const std::unique_ptr<CImageMovie> pMovie = ReadMovieFromFile(PathText(saved / strName));
            ASSERT_NE(pMovie, nullptr) << strName;
            EXPECT_GE(CImageMovie::GetNumberOfFramesInHeader(pMovie->GetHeader()), 3) << strName;
            bFound = true;
        }
    EXPECT_TRUE(bFound) << "the run left no movie";
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(MovieDriftTour, TheLatticeCommandGivesACopyWhoseFramesAllTakeTheMarkedCorrection)
{
    ASSERT_TRUE(WriteBumpsMovie(DataFolder() / "bumps.mpp"));
    ASSERT_TRUE(Start({(DataFolder() / "bumps.mpp").string()}));
    ASSERT_TRUE(WaitFor("the movie window", [this] { return FrontMovie() != nullptr; }));
    CMDIChildWnd* pSource = ActiveWindow();
    // The dialog is titled after the movie.
    const CString strCaption = "Lattice - " + PathText(DataFolder() / "bumps.mpp") + " (nm)";

    // Cancel, and OK without a marked correction, leave the movie alone.
    OnDialog(strCaption, [](CTourControls& dialog) { EXPECT_TRUE(dialog.Press(IDC_LATTICE_CANCEL)); });
    ASSERT_TRUE(Menu("Process/Drift/Lattice"));
    OnDialog(strCaption, [](CTourControls& dialog) { EXPECT_TRUE(dialog.Press(IDC_BUTTON_LATTICE_OK)); });
    OnBox("No lattice correction was marked", IDOK);
    ASSERT_TRUE(Menu("Process/Drift/Lattice"));
    EXPECT_EQ(ActiveWindow(), pSource);

    // The lattice's vectors, then four image points each a cell right of its vertex.
    int iCorrections = 0;
    OnDialog(strCaption,
             [&iCorrections](CTourControls& dialog)
             {
                 auto* pLattice =
                     dynamic_cast<CDialogLattice*>(dialog.GetControl(IDC_LATTICE_IMAGE)->GetParent());
                 ASSERT_NE(pLattice, nullptr);
                 EXPECT_TRUE(dialog.Type(IDC_LATTICE_WIN_SIZE, "5"));
                 EXPECT_TRUE(dialog.Check(IDC_LATTICE_VECTOR, true));
                 CButtonLattice& preview = pLattice->GetLatticePreview();
                 for (const CPoint& point : {CPoint(4, 4), CPoint(12, 4), CPoint(4, 12)})
                     preview.ClickAt(point);
                 // The lattice's vertices are laid when the preview draws.
                 preview.Refresh(FALSE, TRUE);
                 Shown(&preview);
                 EXPECT_TRUE(dialog.Check(IDC_LATTICE_CORRECT, true));
                 for (const CPoint& point : {CPoint(5, 4), CPoint(4, 4), CPoint(13, 4), CPoint(12, 4),
                                             CPoint(5, 12), CPoint(4, 12), CPoint(13, 12), CPoint(12, 12)})
                     preview.ClickAt(point);
                 preview.ApplyPairs();
                 iCorrections = preview.GetCorrections().GetCount();
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_LATTICE_OK));
             });
    ASSERT_TRUE(Menu("Process/Drift/Lattice"));
    EXPECT_EQ(iCorrections, 1);
    ASSERT_TRUE(WaitFor("the corrected copy", [&] { return ActiveWindow() != pSource; })) << WindowTitles();
    CImageMovie* pCopy = FrontMovie();
    ASSERT_NE(pCopy, nullptr);
    ASSERT_EQ(pCopy->GetNumberOfFilters(), 1);
    EXPECT_EQ(pCopy->GetFilters()[0]->GetType(), CMovFilter::KIND_LATTICE);
    EXPECT_NE(Title(ActiveWindow()).Find("lattice"), -1) << Title(ActiveWindow()).GetString();
    // Every frame loads through the correction.
    for (int f = 0; f < 3; ++f)
        EXPECT_TRUE(pCopy->LoadFrame(f)) << f;
}
} // namespace

TEST_F(MovieDriftTour, ADriftCorrectedRunRecordsWhereTheScanStoodAtEachFrameAndItsOffsetsCurveShowsIt)
{
    const fs::path saved = DataFolder() / "drifted";
    fs::create_directories(saved);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(SaveAcquisitionsInto(saved));
    const CTourControls bar(GetTopoDlgBar(), CTopoDlgBar::CAPTION);
    ASSERT_TRUE(bar.Type(IDC_FREQ, "100"));
    ASSERT_TRUE(ScanAtOffsets(200, 20, 30));
    ASSERT_TRUE(ToolBarButton(ID_MOVIE_ACQUISITION));
    const CTourControls setup(Frame()->m_pDialogMovieAcquisition, "the Movie Acquisition dialog");
    ASSERT_TRUE(setup.Type(IDC_EDIT_NUMBEROFFRAMES, "3"));
    ASSERT_TRUE(setup.Choose(IDC_COMBO_XYDRIFTCORRECTION, "Correlate first frame"));
    ASSERT_TRUE(setup.Check(IDC_RADIO_FRAME_SYNCHRONIZATION_AUTO, true));
    ASSERT_TRUE(setup.Press(ID_BUTTON_START));
    ASSERT_TRUE(WaitFor(
        "the run's end after its last frame",
        [this] { return Frame()->m_pDialogMovieAcquisitionInProgress == nullptr; }, 120000));
    // Half of the board's offset word, in which the frame's end reports where the scan stood.
    const double lfWordX = 0.5 / GetMicro()->XOffsetNanometersToDAC(1.0);
    const double lfWordY = 0.5 / GetMicro()->YOffsetNanometersToDAC(1.0);
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
    std::vector<std::string> arrMovies;
    for (const std::string& strName : FilesIn(saved))
        if (strName.ends_with(".MOV"))
            arrMovies.push_back(strName);
    ASSERT_FALSE(arrMovies.empty()) << "the run left no movie";

    // At the desk: the header says how the run corrected, and the offsets curve is where the
    // scan stood (the simulated surface is flat, so the correction never moved it).
    ASSERT_TRUE(Menu("Mode/Image Browser"));
    ASSERT_TRUE(BrowseFolder(saved));
    ASSERT_TRUE(OpenListedFile(arrMovies.front().c_str()));
    CMovView* pView = nullptr;
    ASSERT_TRUE(WaitFor("the movie's window", [&] { return (pView = ShownViewOf<CMovView>()) != nullptr; }));
    CImageHeader* pHeader = pView->GetMovie()->GetHeader();
    EXPECT_EQ(pHeader->GetString("Offset correction", "Frame synchronization"), "Auto");
    EXPECT_EQ(pHeader->GetString("Offset correction", "Reference frame"), "First frame");
    ASSERT_TRUE(Activate(arrMovies.front().c_str()));
    ASSERT_TRUE(MenuOpensAWindow("Process/Extract offsets curve from header", "the offsets curve"));
    const auto* pCurveView = dynamic_cast<CCurveView*>(ActiveView());
    ASSERT_TRUE(pCurveView && pCurveView->GetCurve()) << Title(ActiveWindow()).GetString();
    const CCurve* pCurve = pCurveView->GetCurve();
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(pCurve->GetX(0, i), 20.0, lfWordX) << "frame " << i;
        EXPECT_NEAR(pCurve->GetY(0, i), 30.0, lfWordY) << "frame " << i;
    }
}
