#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ZoltApp.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "data/ImageMovie.h"
#include "foundation/NumberTexts.h"
#include "movies/DialogMovieAcquisition.h"
#include "movies/DialogMovieAcquisitionInProgress.h"
#include "movies/MovView.h"
#include "movies/MovieAssembly.h"
#include "platform/ui/MDIChildWnd.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"

namespace fs = std::filesystem;

namespace
{
// A movie recorded from the acquisition face while the simulated board scans.
class MovieAcquisitionTour : public TourTest
{
protected:
    CMainDAFrame* Frame() const { return App()->GetMainDAFrame(); }

    // The movie files ("... .MOV") in the folder.
    static std::vector<std::string> MoviesIn(const fs::path& folder)
    {
        std::vector<std::string> arrMovies;
        for (const std::string& strName : FilesIn(folder))
            if (strName.size() > 4 && strName.substr(strName.size() - 4) == ".MOV")
                arrMovies.push_back(strName);
        return arrMovies;
    }

    ::testing::AssertionResult StartAndSaveInto(const fs::path& folder)
    {
        if (auto result = Start(); !result)
            return result;
        if (auto result = StartSimulatedAcquisition(); !result)
            return result;
        if (auto result = ScanAtLineRate(); !result)
            return result;
        return SaveAcquisitionsInto(folder);
    }
};
} // namespace

TEST_F(MovieAcquisitionTour, TheSetupDialogStartsARunThatWritesEveryFrameOfTheScanIntoAMovieThatReopens)
{
    const fs::path saved = DataFolder() / "movies";
    ASSERT_TRUE(StartAndSaveInto(saved));

    ASSERT_TRUE(Menu("View/Movie Acquisition"));
    CDialogMovieAcquisition* pSetup = Frame()->m_pDialogMovieAcquisition;
    ASSERT_TRUE(pSetup && pSetup->IsWindowVisible()) << "View > Movie Acquisition showed no setup dialog";
    EXPECT_EQ(Title(pSetup), "Movie Acquisition");
    const CTourControls setup(pSetup, "the Movie Acquisition dialog");
    // More than the most frames is held at the most.
    EXPECT_FALSE(setup.Type(IDC_EDIT_NUMBEROFFRAMES, "6000")) << "the field kept 6000 frames";
    EXPECT_EQ(setup.GetText(IDC_EDIT_NUMBEROFFRAMES), "5000");
    // Far more frames than the tour waits for: a short run would be over before its third frame
    // is looked at.
    ASSERT_TRUE(setup.Type(IDC_EDIT_NUMBEROFFRAMES, "1000"));
    ASSERT_TRUE(setup.Check(IDC_CHECK_PARAMETER_EVOLUTION, true));
    ASSERT_TRUE(setup.Type(IDC_EDIT_FINAL_BIAS, "150"));
    ASSERT_TRUE(setup.Press(ID_BUTTON_START));

    // The run opened at once, with the files of the displayed channels.
    CDialogMovieAcquisitionInProgress* pRun = Frame()->m_pDialogMovieAcquisitionInProgress;
    ASSERT_TRUE(pRun && pRun->IsWindowVisible()) << "Start Movie opened no progress dialog";
    EXPECT_EQ(Title(pRun), "Movie Acquisition in Progress");
    const CTourControls run(pRun, "the progress dialog");
    EXPECT_EQ(run.GetText(IDC_EDIT_NUMBEROFFRAMES), "1000");
    EXPECT_EQ(run.GetText(IDC_EDIT_IN_PROGRESS_FINAL_BIAS), "150.00");
    EXPECT_FALSE(MoviesIn(saved).empty()) << "the run made no movie file";
    ASSERT_TRUE(
        WaitFor("the setup dialog to go", [this] { return Frame()->m_pDialogMovieAcquisition == nullptr; }));
    // Every frame keeps the scan the run started with: the scan bar and the position window wait.
    EXPECT_TRUE(WaitFor("the scan bar greyed", [] { return !GetTopoDlgBar()->IsWindowEnabled(); }));
    const ::testing::AssertionResult position = Menu("View/Position");
    EXPECT_FALSE(position);
    EXPECT_NE(std::string(position.message()).find("is disabled"), std::string::npos) << position.message();

    // Three frames of the scan, then Stop & Save keeps them.
    ASSERT_TRUE(WaitForMovieFrames(3, 60000));
    ASSERT_EQ(Frame()->m_pDialogMovieAcquisitionInProgress, pRun) << "the run ended before its third frame";
    ASSERT_TRUE(run.Press(ID_BUTTON_STOPANDSAVE));
    ASSERT_EQ(Frame()->m_pDialogMovieAcquisitionInProgress, nullptr) << "Stop & Save left the run going";
    EXPECT_TRUE(WaitFor("the scan bar back", [] { return GetTopoDlgBar()->IsWindowEnabled() != FALSE; }));
    const std::vector<std::string> arrMovies = MoviesIn(saved);
    ASSERT_FALSE(arrMovies.empty());
    for (const std::string& strName : arrMovies)
    {
        const std::unique_ptr<CImageMovie> pMovie = ReadMovieFromFile(PathText(saved / strName));
        ASSERT_NE(pMovie, nullptr) << strName << " does not read back as a movie";
        const int nFrames = CImageMovie::GetNumberOfFramesInHeader(pMovie->GetHeader());
        EXPECT_GE(nFrames, 3) << strName;
        EXPECT_GT(pMovie->GetNumberOfColumnsInHeader(), 0) << strName;
        EXPECT_TRUE(pMovie->LoadFrame(nFrames - 1)) << strName << ": the last frame counted does not load";
        // The bias went a 999th of the way to 150 mV per frame (the header keeps six digits).
        const double lfInitial = pMovie->GetInitialBias().GetValue("mV");
        EXPECT_NEAR(pMovie->GetFinalBias().GetValue("mV"),
                    lfInitial + (150.0 - lfInitial) / 999.0 * (nFrames - 1), 1e-3)
            << strName;
    }
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(MovieAcquisitionTour, CancelAnsweredYesDeletesTheMovieFilesAndTheCommandOpensTheSetupAgain)
{
    const fs::path saved = DataFolder() / "cancelled";
    ASSERT_TRUE(StartAndSaveInto(saved));
    ASSERT_TRUE(Menu("View/Movie Acquisition"));
    CDialogMovieAcquisition* pSetup = Frame()->m_pDialogMovieAcquisition;
    ASSERT_NE(pSetup, nullptr);
    const CTourControls setup(pSetup, "the Movie Acquisition dialog");
    ASSERT_TRUE(setup.Type(IDC_EDIT_NUMBEROFFRAMES, "1000"));
    ASSERT_TRUE(setup.Press(ID_BUTTON_START));
    ASSERT_TRUE(WaitFor("the progress dialog of the run",
                        [this] { return Frame()->m_pDialogMovieAcquisitionInProgress != nullptr; }));
    ASSERT_FALSE(MoviesIn(saved).empty());

    // No keeps the run going; Yes ends it and takes its files away.
    OnBox("Do you really want to cancel?", IDNO);
    ASSERT_TRUE(CTourControls(Frame()->m_pDialogMovieAcquisitionInProgress, "the progress dialog")
                    .Press(ID_BUTTON_CANCEL));
    ASSERT_NE(Frame()->m_pDialogMovieAcquisitionInProgress, nullptr) << "No ended the run";
    OnBox("Do you really want to cancel?", IDYES);
    ASSERT_TRUE(CTourControls(Frame()->m_pDialogMovieAcquisitionInProgress, "the progress dialog")
                    .Press(ID_BUTTON_CANCEL));
    ASSERT_TRUE(WaitFor("the run to end",
                        [this] { return Frame()->m_pDialogMovieAcquisitionInProgress == nullptr; }));
    EXPECT_TRUE(MoviesIn(saved).empty()) << "Cancel left the movie files";

    ASSERT_TRUE(Menu("View/Movie Acquisition"));
    EXPECT_NE(Frame()->m_pDialogMovieAcquisition, nullptr)
        << "the command does not open the setup after a run";
    ASSERT_TRUE(Menu("View/Movie Acquisition"));
    EXPECT_EQ(Frame()->m_pDialogMovieAcquisition, nullptr) << "the command does not close the setup";

    // A run the acquisition's finish overtakes ends as Stop & Save would.
    ASSERT_TRUE(Menu("View/Movie Acquisition"));
    ASSERT_NE(Frame()->m_pDialogMovieAcquisition, nullptr);
    ASSERT_TRUE(CTourControls(Frame()->m_pDialogMovieAcquisition, "the Movie Acquisition dialog")
                    .Press(ID_BUTTON_START));
    ASSERT_NE(Frame()->m_pDialogMovieAcquisitionInProgress, nullptr);
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
    EXPECT_EQ(Frame()->m_pDialogMovieAcquisitionInProgress, nullptr) << "the run outlived the acquisition";
    EXPECT_FALSE(MoviesIn(saved).empty()) << "the finish took the movie files away";
}

TEST_F(MovieAcquisitionTour, TheSetupFollowsTheScanBarsBiasAndAShortRunEndsByItselfWithItsBiasRamp)
{
    const fs::path saved = DataFolder() / "ramp";
    ASSERT_TRUE(StartAndSaveInto(saved));
    ASSERT_TRUE(Menu("View/Movie Acquisition"));
    const CTourControls setup(Frame()->m_pDialogMovieAcquisition, "the Movie Acquisition dialog");
    ASSERT_TRUE(setup.Type(IDC_EDIT_NUMBEROFFRAMES, "3"));
    ASSERT_TRUE(setup.Check(IDC_CHECK_PARAMETER_EVOLUTION, true));
    ASSERT_TRUE(setup.Type(IDC_EDIT_FINAL_BIAS, "300"));
    // A bias sent from the scan bar while the setup is open is where the ramp now starts.
    const CTourControls bar(GetTopoDlgBar(), CTopoDlgBar::CAPTION);
    ASSERT_TRUE(bar.Type(IDC_BIAS, "200"));
    ASSERT_TRUE(bar.Press(IDSEND));
    EXPECT_TRUE(WaitFor("the increment from the new bias",
                        [&] { return StringToDouble(setup.GetText(IDC_EDIT_BIAS_INCREMENT)) == 50.0; }))
        << setup.GetText(IDC_EDIT_BIAS_INCREMENT).GetString();
    ASSERT_TRUE(setup.Press(ID_BUTTON_START));
    const CTourControls run(Frame()->m_pDialogMovieAcquisitionInProgress, "the progress dialog");
    EXPECT_EQ(run.GetText(IDC_EDIT_MOV_ACQUISITION_BIAS_INCREMENT), "50.0000");

    // Its three frames stored, the run ends by itself and keeps its file.
    ASSERT_TRUE(WaitFor(
        "the run's end after its last frame",
        [this] { return Frame()->m_pDialogMovieAcquisitionInProgress == nullptr; }, 120000));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
    const std::vector<std::string> arrMovies = MoviesIn(saved);
    ASSERT_FALSE(arrMovies.empty()) << "the run kept no movie";

    // Opened at the desk, the movie's frames step the bias from 200 mV to 300 mV.
    ASSERT_TRUE(Menu("Mode/Image Browser"));
    ASSERT_TRUE(BrowseFolder(saved));
    ASSERT_TRUE(OpenListedFile(arrMovies.front().c_str()));
    CMovView* pView = nullptr;
    ASSERT_TRUE(WaitFor("the movie's window", [&] { return (pView = ShownViewOf<CMovView>()) != nullptr; }));
    CImageMovie* pMovie = pView->GetMovie();
    ASSERT_NE(pMovie, nullptr);
    ASSERT_EQ(pMovie->GetNumberOfFrames(false), 3);
    EXPECT_GT(pMovie->GetTotalTime().GetValue("s"), 0.0);
    EXPECT_DOUBLE_EQ(pMovie->GetInitialBias().GetValue("mV"), 200.0);
    EXPECT_DOUBLE_EQ(pMovie->GetFinalBias().GetValue("mV"), 300.0);
    for (int f = 0; f < 3; ++f)
        EXPECT_NEAR(pMovie->GetBiasAtFrame(f).GetValue("mV"), 200.0 + 50.0 * f, 1e-6) << "frame " << f;
    for (int f = 0; f < 3; ++f)
        EXPECT_TRUE(pMovie->LoadFrame(f)) << "frame " << f;
}

TEST_F(MovieAcquisitionTour, AMovieFileThatExistsIsReplacedOnlyWhenTheUserSaysYes)
{
    const fs::path saved = DataFolder() / "again";
    ASSERT_TRUE(StartAndSaveInto(saved));
    // The setup for a long run; the answers to the boxes Start brings are given before it.
    const auto StartMovie = [this](int iAnswers, int iAnswer)
    {
        if (::testing::AssertionResult opened = Menu("View/Movie Acquisition"); !opened)
            return opened;
        const CTourControls setup(Frame()->m_pDialogMovieAcquisition, "the Movie Acquisition dialog");
        if (::testing::AssertionResult typed = setup.Type(IDC_EDIT_NUMBEROFFRAMES, "1000"); !typed)
            return typed;
        for (int i = 0; i < iAnswers; ++i)
            OnBox("ALREADY EXITS\nREPLACE ?", iAnswer);
        return setup.Press(ID_BUTTON_START);
    };
    // A cancelled run takes its files away and leaves the file number as it was: the next run
    // takes the same names, where files of the user's now lie.
    ASSERT_TRUE(StartMovie(0, IDYES));
    const std::vector<std::string> arrMovies = MoviesIn(saved);
    ASSERT_FALSE(arrMovies.empty());
    OnBox("Do you really want to cancel?", IDYES);
    ASSERT_TRUE(CTourControls(Frame()->m_pDialogMovieAcquisitionInProgress, "the progress dialog")
                    .Press(ID_BUTTON_CANCEL));
    ASSERT_TRUE(WaitFor("the run to end",
                        [this] { return Frame()->m_pDialogMovieAcquisitionInProgress == nullptr; }));
    const std::string strKept = "a file of the user's";
    for (const std::string& strName : arrMovies)
        ASSERT_TRUE(tour_files::WriteBytes(saved / strName, strKept));

    // No: the run does not start and the files stay as they were.
    ASSERT_TRUE(StartMovie(1, IDNO));
    EXPECT_TRUE(WaitFor("the refused run to close",
                        [this] { return Frame()->m_pDialogMovieAcquisitionInProgress == nullptr; }));
    for (const std::string& strName : arrMovies)
        EXPECT_EQ(tour_files::ReadBytes(saved / strName), strKept) << strName;

    // Yes to each: the run writes its movies over them.
    ASSERT_TRUE(StartMovie(static_cast<int>(arrMovies.size()), IDYES));
    ASSERT_NE(Frame()->m_pDialogMovieAcquisitionInProgress, nullptr) << "Yes did not start the run";
    ASSERT_TRUE(WaitForMovieFrames(1, 60000));
    ASSERT_TRUE(CTourControls(Frame()->m_pDialogMovieAcquisitionInProgress, "the progress dialog")
                    .Press(ID_BUTTON_STOPANDSAVE));
    for (const std::string& strName : arrMovies)
    {
        const std::unique_ptr<CImageMovie> pMovie = ReadMovieFromFile(PathText(saved / strName));
        ASSERT_NE(pMovie, nullptr) << strName << " is not the run's movie";
        EXPECT_GE(CImageMovie::GetNumberOfFramesInHeader(pMovie->GetHeader()), 1) << strName;
    }
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
