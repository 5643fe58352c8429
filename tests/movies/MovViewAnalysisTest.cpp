#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/GraphDocumentsTest.h"
#include "common/MovieFiles.h"
#include "data/GraphicLayer.h"
#include "data/GraphicLayerParam.h"
#include "data/ImageMovie.h"
#include "data/MovFilter.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "foundation/NumberTexts.h"
#include "movies/DialogMovieCreateMovieFromImagesAndMovies.h"
#include "movies/DialogMovieFFT.h"
#include "movies/DialogMovieFlooding.h"
#include "movies/MovPreviewDialog.h"
#include "movies/MovView.h"
#include "movies/MovieInformationToolBar.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/SliderCtrl.h"
#include "process/DialogRotating.h"
#include "resources/Resource.h"
#include "view/STMDoc.h"
#include "view/STMView.h"

namespace
{
class MovViewAnalysisTest : public GraphDocumentsTest
{
protected:
    void TearDown() override
    {
        SetDialogTestHook({});
        CDialogMovieFlooding::ForgetSettings();
        PumpPendingMessages();
        GraphDocumentsTest::TearDown();
    }
    // Frames of 8 x 8 cells over 100 nm: a well of 0 in a plateau of 10 nm, one cell wider in
    // every frame.
    CMovView* OpenMovie(const char* name, int iFrames)
    {
        return OpenFrames(name, iFrames,
                          [](int f, int r, int c) { return r >= 2 && r < 4 && c >= 2 && c < 3 + f; });
    }
    // Frames of 8 x 8 cells over 100 nm, 0 where bWell(frame, row, column) holds and 10 nm elsewhere.
    CMovView* OpenFrames(const char* name, int iFrames, const std::function<bool(int, int, int)>& bWell)
    {
        MovieFile_t file;
        file.iRows = 8;
        file.iColumns = 8;
        for (int f = 0; f < iFrames; ++f)
        {
            std::vector<double> frame;
            for (int r = 0; r < 8; ++r)
                for (int c = 0; c < 8; ++c)
                    frame.push_back(bWell(f, r, c) ? 0.0 : 10.0);
            file.frames.push_back(frame);
        }
        file.strGeneralLines = "    Z Amplitude: 10 nm\r\n";
        file.strOtherSections = "\r\n[Control]\r\n\r\n    X Amplitude: 100 nm\r\n    Y Amplitude: 100 nm\r\n"
                                "\r\n[Miscellaneous]\r\n\r\n    Maximum: 10\r\n"
                                "    Minimum: 0\r\n";
        const std::string path = m_folder.WriteFile(name, MovieBytes(file));
        auto* pDoc = dynamic_cast<CSTMDoc*>(m_pApp->OpenDocumentFile(path.c_str()));
        auto* pView = pDoc ? dynamic_cast<CMovView*>(pDoc->GetFirstView()) : nullptr;
        if (!pView || !pView->GetMovie())
            return nullptr;
        pView->GetMovie()->m_iDelay = 1000000;
        pView->Invalidate(FALSE);
        pView->UpdateWindow();
        PumpPendingMessages();
        return pView;
    }
    size_t OpenMovies() const { return m_pApp->m_pDocTemplateMov->GetDocuments().size(); }
    CMovView* LastMovieView() const
    {
        const CDocument* pDoc = m_pApp->m_pDocTemplateMov->GetDocuments().back();
        return dynamic_cast<CMovView*>(pDoc->GetFirstView());
    }
};

TEST(MovieFloodingAreasTest, ThePixelAreaAndTheDefaultSmallestFeature)
{
    struct Case_t
    {
        int iColumns;
        int iRows;
        double lfSquareAngstroms;
        double lfDefaultPixelAreas;
        int iMinimumPixels;
    };
    // w = 5 x the shorter side / 128: 10 for 256, 3 for 100; the default is w^2 / 100 pixel areas.
    const Case_t cases[] = {
        {256, 256, 1000.0 / 256 * (1000.0 / 256), 1.0, 1},
        {200, 100, 1000.0 / 200 * (1000.0 / 100), 0.09, 0},
    };
    for (const Case_t& c : cases)
    {
        CImageMovie movie;
        movie.SetFrameSize(c.iColumns, c.iRows);
        movie.SetXAmplitude(CMeasure(100.0, "nm"));
        movie.SetYAmplitude(CMeasure(100.0, "nm"));
        const CMeasure pixel = CDialogMovieFlooding::GetPixelArea(movie);
        EXPECT_EQ(pixel.GetUnit(), movie.GetScanArea().GetNormalized().GetUnit()) << c.iColumns;
        EXPECT_NEAR(pixel.GetValue("\xC5\xB2"), c.lfSquareAngstroms, 1e-4) << c.iColumns;
        const CMeasure minimum = CDialogMovieFlooding::GetDefaultMinimumSize(movie);
        EXPECT_NEAR(minimum.GetValue("") / pixel.GetValue(""), c.lfDefaultPixelAreas, 1e-9) << c.iColumns;
        EXPECT_EQ(CDialogMovieFlooding::GetMinimumPixels(minimum.GetValue(""), pixel.GetValue("")),
                  c.iMinimumPixels)
            << c.iColumns;
    }
    EXPECT_NEAR(CDialogMovieFlooding::GetPixelArea(*std::make_unique<CImageMovie>()).GetValue(""), 0.0, 0.0);
    EXPECT_EQ(CDialogMovieFlooding::GetMinimumPixels(5.0, 0.0), 0) << "no pixel area, no pixels";
}

TEST_F(MovViewAnalysisTest, FloodingRecordsEveryFrameAndOpensTheFloodedMovie)
{
    CMovView* pView = OpenMovie("wells.mpp", 5);
    ASSERT_NE(pView, nullptr);
    pView->GetMovie()->SetFirstFrame(2);
    const size_t uBefore = OpenMovies();
    double lfStartHeight = 0.0;
    CString countText;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pFlooding = dynamic_cast<CDialogMovieFlooding*>(pDialog);
            ASSERT_NE(pFlooding, nullptr);
            CString height;
            pDialog->GetDlgItemText(IDC_EDIT_MOVIE_FLOODING_HEIGHT, height);
            lfStartHeight = StringToDouble(height);
            CString label;
            pDialog->GetDlgItemText(IDC_STATIC_MOVIE_FLOODING_HEIGHT, label);
            EXPECT_EQ(label, "Height (nm):");
            const CImageMovie* pFlooded = pFlooding->GetFloodedMovie();
            ASSERT_NE(pFlooded, nullptr);
            CImageHeader& header = *const_cast<CImageMovie*>(pFlooded)->GetHeader();
            // Frames 2 to 4: wells of 6, 8 and 10 cells out of 64.
            for (int f = 2; f < 5; ++f)
            {
                char key[16];
                std::snprintf(key, sizeof(key), "Frame %03d", f);
                EXPECT_NEAR(header.GetNumber(CDialogMovieFlooding::SECTION_AREA_PERCENT, key),
                            2.0 * (1 + f) / 64.0 * 100.0, 1e-6)
                    << f;
                EXPECT_GT(header.GetMeasure(CDialogMovieFlooding::SECTION_AREA, key).GetValue(""), 0.0) << f;
                EXPECT_TRUE(header.HasKey(CDialogMovieFlooding::SECTION_VOLUME, key)) << f;
            }
            EXPECT_FALSE(header.HasKey(CDialogMovieFlooding::SECTION_AREA, "Frame 001"))
                << "frames before the first one are not flooded";
            pDialog->GetDlgItemText(IDC_STATIC_MOVIE_FLOODING_COUNT, countText);
            pDialog->SendMessage(WM_COMMAND, ID_FLOODING_LOAD);
            pDialog->SendMessage(WM_COMMAND, IDCANCEL);
        });
    pView->SendMessage(WM_COMMAND, ID_MOVIE_PROCESS_FLOODING);
    SetDialogTestHook({});
    EXPECT_DOUBLE_EQ(lfStartHeight, 5.0) << "the middle of the movie's range";
    EXPECT_EQ(countText, "1");
    ASSERT_EQ(OpenMovies(), uBefore + 1);
    CImageMovie* pResult = LastMovieView()->GetMovie();
    ASSERT_NE(pResult, nullptr);
    EXPECT_EQ(pResult->GetHeader()->GetString(CDialogMovieFlooding::SECTION_PARAMETERS,
                                              CDialogMovieFlooding::KEY_TYPE),
              "Find Holes");
    EXPECT_EQ(pResult->GetHeader()->GetString(CDialogMovieFlooding::SECTION_PARAMETERS,
                                              CDialogMovieFlooding::KEY_CUT_OFF),
              "5.00 nm");
    ASSERT_EQ(pResult->GetNumberOfFilters(), 1);
    EXPECT_EQ(pResult->GetFilters()[0]->GetType(), CMovFilter::KIND_FLOODING);

    // The second time the dialog starts where the first one ended, hills chosen there included.
    CString stepped;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            CWnd* pBar = pDialog->GetDlgItem(IDC_SCROLLBAR_MOVIE_FLOODING_HEIGHT);
            ASSERT_NE(pBar, nullptr);
            pDialog->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0),
                                 reinterpret_cast<LPARAM>(pBar->m_hWnd));
            pDialog->GetDlgItemText(IDC_EDIT_MOVIE_FLOODING_HEIGHT, stepped);
            pDialog->CheckDlgButton(IDC_FLOODING_FIND_HOLES, BST_UNCHECKED);
            pDialog->CheckDlgButton(IDC_FLOODING_FIND_HILLS, BST_CHECKED);
            pDialog->SendMessage(WM_COMMAND, IDC_FLOODING_FIND_HILLS);
            pDialog->SendMessage(WM_COMMAND, IDCANCEL);
        });
    pView->SendMessage(WM_COMMAND, ID_MOVIE_PROCESS_FLOODING);
    CString label;
    CString height;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            pDialog->GetDlgItemText(IDC_EDIT_MOVIE_FLOODING_HEIGHT, height);
            pDialog->GetDlgItemText(IDC_STATIC_MOVIE_FLOODING_COUNT_LABEL, label);
            pDialog->SendMessage(WM_COMMAND, IDCANCEL);
        });
    pView->SendMessage(WM_COMMAND, ID_MOVIE_PROCESS_FLOODING);
    EXPECT_GT(StringToDouble(stepped), 5.0) << "a step up";
    EXPECT_EQ(height, stepped);
    EXPECT_EQ(label, "Number of Hills");
}

TEST_F(MovViewAnalysisTest, TheFloodingPreviewsPlayAndTheCountFollowsTheFloodedFrameShown)
{
    // Frame f holds f + 1 wells of one cell, apart from each other.
    CMovView* pView =
        OpenFrames("pits.mpp", 3, [](int f, int r, int c) { return r == 1 && c % 3 == 1 && c / 3 <= f; });
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(pView->GetMovie()->m_bContinuousPlay);
    std::vector<CString> counts;
    std::vector<int> actualFrames;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pFlooded =
                dynamic_cast<CButtonPreview*>(pDialog->GetDlgItem(IDC_BUTTON_MOVIE_FLOODING_FLOODED));
            auto* pActual =
                dynamic_cast<CButtonPreview*>(pDialog->GetDlgItem(IDC_BUTTON_MOVIE_FLOODING_ACTUAL));
            ASSERT_NE(pFlooded, nullptr);
            ASSERT_NE(pActual, nullptr);
            auto* pActualMovie = dynamic_cast<CImageMovie*>(pActual->GetGraph());
            ASSERT_NE(pActualMovie, nullptr) << "the movie itself plays, not one of its frames";
            ASSERT_EQ(
                pFlooded->GetGraph(),
                static_cast<const CGraph*>(dynamic_cast<CDialogMovieFlooding*>(pDialog)->GetFloodedMovie()));
            const auto Count = [&]
            {
                CString count;
                pDialog->GetDlgItemText(IDC_STATIC_MOVIE_FLOODING_COUNT, count);
                counts.push_back(count);
            };
            Count();
            for (int i = 0; i < 3; ++i)
            {
                pFlooded->SendMessage(WM_TIMER, CButtonPreview::MOVIE_TIMER_ID, 0);
                pActual->SendMessage(WM_TIMER, CButtonPreview::MOVIE_TIMER_ID, 0);
                PumpPendingMessages();
                Count();
                actualFrames.push_back(pActualMovie->GetCurrentFrame(TRUE));
            }
            pDialog->SendMessage(WM_COMMAND, IDCANCEL);
        });
    pView->SendMessage(WM_COMMAND, ID_MOVIE_PROCESS_FLOODING);
    SetDialogTestHook({});
    EXPECT_EQ(counts, (std::vector<CString>{"1", "2", "3", "1"}));
    EXPECT_EQ(actualFrames, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(pView->GetMovie()->GetCurrentFrame(TRUE), 0) << "the window's own movie is not stepped";
}

TEST_F(MovViewAnalysisTest, TheFourierFilterOpensACopyPerCreateWindow)
{
    CMovView* pView = OpenMovie("fft.mpp", 3);
    ASSERT_NE(pView, nullptr);
    const size_t uBefore = OpenMovies();
    const CImageMovie* pFirst = nullptr;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pFFT = dynamic_cast<CDialogMovieFFT*>(pDialog);
            ASSERT_NE(pFFT, nullptr);
            // Without marks the filtered frames are the frames; twice gives two windows.
            ASSERT_NE(pFFT->CreateFilteredMovie(CMovFilter::FFT_OUTPUT_FILTERED), nullptr);
            pFirst = pFFT->GetResult();
            pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_CW1);
            EXPECT_NE(pFFT->GetResult(), pFirst) << "the first result is replaced";
            pDialog->SendMessage(WM_COMMAND, IDCANCEL);
        });
    pView->SendMessage(WM_COMMAND, ID_MOVIE_PROCESS_FFT);
    SetDialogTestHook({});
    ASSERT_EQ(OpenMovies(), uBefore + 2);
    const CDocument* pFiltered = m_pApp->m_pDocTemplateMov->GetDocuments()[uBefore];
    CImageMovie* pSame = dynamic_cast<CMovView*>(pFiltered->GetFirstView())->GetMovie();
    ASSERT_NE(pSame, nullptr);
    EXPECT_NE(pSame->GetTitle().Find("fft"), -1) << pSame->GetTitle().GetString();
    ASSERT_TRUE(pSame->LoadFrame(1));
    ASSERT_TRUE(pView->GetMovie()->LoadFrame(1));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_NEAR(pSame->GetFrameValue(x, y), pView->GetMovie()->GetFrameValue(x, y), 1e-9);
    CImageMovie* pSpectrum = LastMovieView()->GetMovie();
    ASSERT_TRUE(pSpectrum->LoadFrame(1));
    EXPECT_EQ(pSpectrum->GetFilters()[pSpectrum->GetNumberOfFilters() - 1]->GetFFTSettings().iOutput,
              CMovFilter::FFT_OUTPUT_SPECTRUM);
    EXPECT_NE(pSpectrum->GetXAmplitude().GetUnit(), "nm") << "the spectrum's axes are frequencies";
}

TEST(MovieRotationAngleTest, TheLineTurnsOntoTheReference)
{
    struct Case_t
    {
        POINT end;
        double lfHorizontal;
        double lfVertical;
    };
    // Client rows grow downwards.
    const Case_t cases[] = {
        {{0, 10}, 90.0, 0.0},  {{0, -10}, -90.0, 180.0}, {{-10, 0}, 180.0, 90.0},
        {{10, 0}, 0.0, -90.0}, {{10, 10}, 45.0, -45.0},
    };
    for (const Case_t& c : cases)
    {
        EXPECT_DOUBLE_EQ(
            CMovView::GetRotationDegrees(POINT{0, 0}, c.end, CDialogRotating::ROTATION_HORIZONTAL),
            c.lfHorizontal)
            << c.end.x << " " << c.end.y;
        EXPECT_DOUBLE_EQ(CMovView::GetRotationDegrees(POINT{0, 0}, c.end, CDialogRotating::ROTATION_VERTICAL),
                         c.lfVertical)
            << c.end.x << " " << c.end.y;
    }
}

TEST(MoviePreviewSamplesTest, TenFramesSpreadEvenlyOrAllOfFewer)
{
    EXPECT_EQ(CMovPreviewDialog::SampleOrdinals(25, 25),
              (std::vector<int>{0, 2, 4, 6, 8, 10, 12, 14, 16, 18}));
    EXPECT_EQ(CMovPreviewDialog::SampleOrdinals(7, 7), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(CMovPreviewDialog::SampleOrdinals(120, 120).back(), 108);
    EXPECT_TRUE(CMovPreviewDialog::SampleOrdinals(0, 5).empty());
}

TEST_F(MovViewAnalysisTest, InfoShowsSampledFramesAndRenamesTheMovie)
{
    CMovView* pView = OpenMovie("info.mpp", 7);
    ASSERT_NE(pView, nullptr);
    CImageMovie* pMovie = pView->GetMovie();
    pMovie->EnableFrame(1, false);
    std::vector<CString> captions;
    std::vector<bool> shown;
    CString frames;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pInfo = dynamic_cast<CMovPreviewDialog*>(pDialog);
            ASSERT_NE(pInfo, nullptr);
            for (int i = 0; i < CMovPreviewDialog::SAMPLES; ++i)
            {
                captions.push_back(pInfo->GetCaption(i));
                shown.push_back(pInfo->GetSample(i) != nullptr);
            }
            pDialog->GetDlgItemText(IDC_FLM_INFO_FRAMES, frames);
            pDialog->SetDlgItemText(IDC_GRAPH_PREVIEW_DIALOG_GRAPH_NAME, "renamed");
            pDialog->SendMessage(WM_COMMAND, IDOK);
        });
    pView->SendMessage(WM_COMMAND, ID_DISPLAY_INFO);
    SetDialogTestHook({});
    EXPECT_EQ(frames, "6");
    // Six enabled frames fill buttons 1 to 6; buttons 7, 8, 9 and 0 stay empty.
    EXPECT_EQ(shown, (std::vector<bool>{false, true, true, true, true, true, true, false, false, false}));
    EXPECT_EQ(captions[1].Left(10), "Frame #000");
    EXPECT_EQ(captions[2].Left(10), "Frame #001") << "the ordinal among the enabled frames";
    EXPECT_EQ(pMovie->GetTitle(), "renamed");

    // The browser's factory gives a movie its own preview.
    std::unique_ptr<CDialogGraphPreview> pPreview(
        CreateGraphPreviewDialog(pMovie, 1, pMovie->GetFileName(), nullptr));
    EXPECT_NE(dynamic_cast<CMovPreviewDialog*>(pPreview.get()), nullptr);
}

TEST(MovieInformationToolBarTicksTest, OneTickEveryFiftiethOfTheFrames)
{
    for (const auto& [nFrames, iTicks] :
         {std::pair{120, 3}, std::pair{50, 1}, std::pair{51, 2}, std::pair{1, 1}, std::pair{0, 1}})
        EXPECT_EQ(CMovieInformationToolBar::TickFrequency(nFrames), iTicks) << nFrames;
}

TEST_F(MovViewAnalysisTest, TheInformationToolBarSliderFollowsAndSetsTheFrame)
{
    CMovView* pView = OpenMovie("slider.mpp", 6);
    ASSERT_NE(pView, nullptr);
    PumpPendingMessages();
    CMovieInformationToolBar* pToolBar = CMovView::GetInformationToolBar();
    ASSERT_NE(pToolBar, nullptr);
    CSliderCtrl* pSlider = pToolBar->GetSlider();
    ASSERT_NE(pSlider, nullptr);
    ASSERT_EQ(CMovieInformationToolBar::GetActiveMovieView(), pView);
    // The slider stands over its separator between the playing buttons and the views, none of them
    // under it, also after the bar was laid out anew.
    CRect rcSlider;
    pSlider->GetWindowRect(&rcSlider);
    pToolBar->ScreenToClient(&rcSlider);
    CRect rcLoop;
    pToolBar->GetItemRect(pToolBar->CommandToIndex(ID_DISPLAY_LOOP), &rcLoop);
    CRect rcTopView;
    pToolBar->GetItemRect(pToolBar->CommandToIndex(ID_DISPLAY_TOPVIEW), &rcTopView);
    EXPECT_GE(rcSlider.left, rcLoop.right);
    EXPECT_LE(rcSlider.right, rcTopView.left);
    EXPECT_EQ(rcSlider.Width(), CMovieInformationToolBar::SLIDER_WIDTH);
    EXPECT_EQ(pSlider->GetRangeMin(), 0);
    EXPECT_EQ(pSlider->GetRangeMax(), 5);
    CImageMovie* pMovie = pView->GetMovie();
    pView->SendMessage(WM_COMMAND, ID_DISPLAY_FRAMEBYFRAME);
    pView->SendMessage(WM_COMMAND, ID_DISPLAY_FRAMEUP);
    pView->SendMessage(WM_COMMAND, ID_DISPLAY_FRAMEUP);
    PumpPendingMessages();
    EXPECT_EQ(pSlider->GetPos(), pMovie->GetCurrentFrame(FALSE));
    // A drag changes the frame only when the thumb is let go.
    const int iBefore = pMovie->GetCurrentFrame(FALSE);
    pSlider->MoveTo(4);
    EXPECT_TRUE(pToolBar->IsTracking());
    EXPECT_EQ(pMovie->GetCurrentFrame(FALSE), iBefore);
    pSlider->EndTrack();
    EXPECT_FALSE(pToolBar->IsTracking());
    EXPECT_EQ(pMovie->GetCurrentFrame(FALSE), 4);
    // A message for a movie that is not the active one's is dropped.
    EXPECT_EQ(pToolBar->SendMessage(WM_MOVIE_LOADED, 0, 0), -1);
}

TEST_F(MovViewAnalysisTest, ANewMovieGrowsByOpenImagesAndMovies)
{
    CMovView* pOther = OpenMovie("other.mpp", 5);
    ASSERT_NE(pOther, nullptr);
    OpenImage(8, 1, 0.0, 3.0);
    OpenImage(8, 2, 0.0, 40.0);
    OpenImage(4, 3);
    CMovView* pView = OpenMovie("base.mpp", 10);
    ASSERT_NE(pView, nullptr);
    pView->GetMovie()->SetInitialBias(CMeasure(1.0, "V"));
    pView->GetMovie()->SetFinalBias(CMeasure(2.0, "V"));
    std::string path;
    double lfFramesShown = 0.0;
    int nCandidates = 0;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pNew = dynamic_cast<CDialogMovieCreateMovieFromImagesAndMovies*>(pDialog);
            ASSERT_NE(pNew, nullptr);
            path = pNew->GetMovieFileName().GetString();
            nCandidates = pNew->GetCandidateCount();
            ASSERT_TRUE(pNew->GetMovie());
            EXPECT_EQ(pNew->GetMovie()->GetNumberOfFrames(false), 10) << "a copy of the window's movie";
            pNew->AddToMovie({1, 2, 3});
            CString frames;
            pDialog->GetDlgItemText(IDC_EDIT_MOVIE_FROM_STM_FRAMES, frames);
            lfFramesShown = StringToDouble(frames);
            EXPECT_FALSE(pNew->GetHeader().HasSection(CImageMovie::SECTION_PARAMETERS_EVOLUTION));
            EXPECT_NEAR(pNew->GetHeader().GetNumber("Miscellaneous", "Maximum"), 40.0, 1e-9);
            pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_MOVIE_FROM_STM_AND_MOV_OK);
        });
    const size_t uBefore = OpenMovies();
    pView->SendMessage(WM_COMMAND, ID_PROCESS_MOVIE_FROM_IMAGES_AND_MOVIES);
    SetDialogTestHook({});
    // The window's movie, two images of its frame size, the other movie; not the small image.
    EXPECT_EQ(nCandidates, 4);
    EXPECT_EQ(lfFramesShown, 17.0);
    ASSERT_EQ(OpenMovies(), uBefore + 1) << "OK opens the new movie";
    CImageMovie* pNewMovie = LastMovieView()->GetMovie();
    ASSERT_NE(pNewMovie, nullptr);
    EXPECT_EQ(pNewMovie->GetNumberOfFrames(true), 17);
    ASSERT_TRUE(pNewMovie->LoadFrame(16));
    ASSERT_TRUE(pOther->GetMovie()->LoadFrame(4));
    EXPECT_EQ(pNewMovie->GetFrameValue(0, 2), pOther->GetMovie()->GetFrameValue(0, 2))
        << "the other movie last";

    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            path = dynamic_cast<CDialogMovieCreateMovieFromImagesAndMovies*>(pDialog)
                       ->GetMovieFileName()
                       .GetString();
            pDialog->SendMessage(WM_COMMAND, IDCANCEL);
        });
    pView->SendMessage(WM_COMMAND, ID_PROCESS_MOVIE_FROM_IMAGES_AND_MOVIES);
    EXPECT_FALSE(path.empty());
    EXPECT_FALSE(std::filesystem::exists(path)) << "Cancel deletes the new file";
}

TEST_F(MovViewAnalysisTest, ParameterLayersOfTheFileGoOverTheMovieAndOntoItsFrames)
{
    CMovView* pView = OpenMovie("layers.mpp", 3);
    ASSERT_NE(pView, nullptr);
    CGraphicLayerParam written;
    written.SetFixedText("frame text");
    CImageHeader header;
    written.WriteToHeader(&header, 0);
    header.SetInt(CGraphicLayer::SECTION, CGraphicLayer::KEY_NUMBER_OF_LAYERS, 2);
    header.SetString(CGraphicLayer::SECTION, "Layer 1", "Name: Contours;");
    const int nBefore = pView->GetLayerCount();
    pView->ReadParameterLayers(&header);
    ASSERT_EQ(pView->GetLayerCount(), nBefore + 1) << "only the parameter layer";
    auto* pLayer = dynamic_cast<CGraphicLayerParam*>(pView->GetLayer(nBefore));
    ASSERT_NE(pLayer, nullptr);
    EXPECT_EQ(pLayer->GetFixedText(), "frame text");
    EXPECT_EQ(pLayer->GetSourceImage(), pView->GetMovie());

    GetIniFile()->SetBool("Representation Settings", CMovView::KEY_ADD_PARAMETER_LAYERS, true);
    const size_t uImages = m_pApp->m_pDocTemplateSTM->GetDocuments().size();
    pView->SendMessage(WM_COMMAND, ID_DISPLAY_FRAMEBYFRAME);
    pView->SendMessage(WM_COMMAND, ID_PROCESS_CONVERTFRAMETOSPMIMAGE);
    ASSERT_EQ(m_pApp->m_pDocTemplateSTM->GetDocuments().size(), uImages + 1);
    auto* pImageView =
        dynamic_cast<CSTMView*>(m_pApp->m_pDocTemplateSTM->GetDocuments().back()->GetFirstView());
    ASSERT_NE(pImageView, nullptr);
    bool bFound = false;
    for (int i = 0; i < pImageView->GetLayerCount(); ++i)
        if (auto* pCopy = dynamic_cast<CGraphicLayerParam*>(pImageView->GetLayer(i)))
        {
            bFound = true;
            EXPECT_EQ(pCopy->GetSourceImage(), pImageView->GetImage());
        }
    EXPECT_TRUE(bFound);
}
} // namespace
