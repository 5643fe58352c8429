#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/ZoltApp.h"
#include "console/MainDAFrame.h"
#include "data/ButtonPreview.h"
#include "data/ImageMovie.h"
#include "data/ImageSTMAcquired.h"
#include "movies/DialogMovieAcquisition.h"
#include "movies/DialogMovieAcquisitionInProgress.h"
#include "movies/MovieAssembly.h"
#include "platform/ui/Wnd.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace fs = std::filesystem;

namespace
{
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
    OnDialog("Saving Options",
             [&saved](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_SAVING_OPTIONS_FOLDER, PathText(saved)));
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_SAVE_ONE));
                 EXPECT_TRUE(dialog.Press(dialog.FindByText("OK")));
             });
    ASSERT_TRUE(Menu("Acquisition/Saving Options..."));

    ASSERT_TRUE(ToolBarButton(ID_MOVIE_ACQUISITION));
    CDialogMovieAcquisition* pSetup = Frame()->m_pDialogMovieAcquisition;
    ASSERT_TRUE(pSetup && pSetup->IsWindowVisible()) << "the movie button showed no setup dialog";
    const CTourControls setup(pSetup, "the Movie Acquisition dialog");
    ASSERT_TRUE(setup.Type(IDC_EDIT_NUMBEROFFRAMES, "400"));
    ASSERT_TRUE(setup.Choose(IDC_COMBO_XYDRIFTCORRECTION, "Correlate first frame"));
    ASSERT_TRUE(setup.Press(ID_BUTTON_START));

    CDialogMovieAcquisitionInProgress* pRun = Frame()->m_pDialogMovieAcquisitionInProgress;
    ASSERT_TRUE(pRun && pRun->IsWindowVisible()) << "Start Movie opened no progress dialog";
    // The drift form of the dialog, with the correlation's place.
    EXPECT_EQ(Title(pRun), "Movie Acquisition");
    const CTourControls run(pRun, "the progress dialog");
    EXPECT_EQ(run.GetText(IDC_EDIT_XYDRIFTCORRECTION), "Correlate first frame");

    // The first frame is the reference; the next ones are measured against it and the scan stays.
    ASSERT_TRUE(WaitFor(
        "three frames of the scan", [pRun] { return pRun->GetFrameCounter() >= 3; }, 60000));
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
} // namespace
