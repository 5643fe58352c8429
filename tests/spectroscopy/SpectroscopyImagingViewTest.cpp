#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/RecordingCmdUI.h"
#include "common/SpectroscopyDataSets.h"
#include "data/GraphicLayerProfiles.h"
#include "data/ImageMovie.h"
#include "data/ImageSTMSelectDialog.h"
#include "data/ImageSpectroscopyImaging.h"
#include "foundation/ImageHeader.h"
#include "movies/MovView.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/Printing.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "platform/ui/StandardCommands.h"
#include "platform/ui/WindowMessages.h"
#include "resources/Resource.h"
#include "spectroscopy/DialogSpectroscopyImagingPreview.h"
#include "spectroscopy/SpectroscopyImagingView.h"
#include "spectroscopy/SpectroscopyImagingViewFixture.h"
#include "view/DialogLut.h"
#include "view/STMDoc.h"
#include "view/STMView.h"

TEST_F(SpectroscopyImagingViewTest, TheFourImageLayoutMapsClicksBackwardsAndKeepsItsSpinnersInRange)
{
    auto pMap = Map(4, 6, 3);
    pMap->SetExpandedLayout(true);
    CSpectroscopyImagingView* pView = Open(std::move(pMap));
    ASSERT_TRUE(pView);
    const CImageSpectroscopyImaging* pDataSet = pView->GetImaging();
    EXPECT_EQ(pView->GetCellCount(), 4);
    int c = -1;
    int r = -1;
    pView->ScreenToPixel(POINT{pDataSet->GetCellLeft(0), pDataSet->GetCellTop(0)}, &c, &r);
    EXPECT_EQ(c, 5) << "the left edge of cell 0 is the last column";
    EXPECT_EQ(r, 3) << "its top edge the last row";
    pView->ScreenToPixel(POINT{pDataSet->GetCellLeft(0) + pDataSet->GetCellWidth(0) - 1,
                               pDataSet->GetCellTop(0) + pDataSet->GetCellHeight(0) - 1},
                         &c, &r);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(r, 0);
    for (int k = 0; k < 6; ++k)
        for (int j = 0; j < 4; ++j)
        {
            int cc = -1;
            int rr = -1;
            pView->ScreenToPixel(PixelCentre(pView, k, j), &cc, &rr);
            EXPECT_EQ(cc, k);
            EXPECT_EQ(rr, j);
        }

    CSpinButtonCtrl* pSpinner = pView->GetCellSpinner(0);
    ASSERT_TRUE(pSpinner);
    for (int i = 0; i < 5; ++i)
        pSpinner->Click(1);
    EXPECT_EQ(pDataSet->GetShownImage(0), 3);
    for (int i = 0; i < 7; ++i)
        pSpinner->Click(-1);
    EXPECT_EQ(pDataSet->GetShownImage(0), 1);
    EXPECT_EQ(pView->GetImageOfCell(1), 0);
    EXPECT_EQ(pView->GetImageOfCell(0), -1);

    // Back to the mosaic: the spinners go.
    Command(pView, ID_SPECTROSCOPY_IMAGING_DISPLAY_EXPANDED);
    EXPECT_FALSE(pDataSet->IsExpandedLayout());
    EXPECT_EQ(pView->GetCellSpinner(0), nullptr);
    EXPECT_EQ(pView->GetCellCount(), 4) << "3 ramp points and the topography";
}

TEST_F(SpectroscopyImagingViewTest, DisplayCommandsChangeTheModesAndTheFiltersNeedTheNormalScale)
{
    CSpectroscopyImagingView* pView = Open(Map(3, 3, 5));
    ASSERT_TRUE(pView);
    CImageSpectroscopyImaging* pDataSet = pView->GetImaging();
    Command(pView, ID_SPECTROSCOPY_IMAGING_DISPLAY_DYDX);
    EXPECT_EQ(pDataSet->GetScaleMode(), CImageSpectroscopyImaging::SCALE_DERIVATIVE);
    EXPECT_EQ(Enabled(pView, ID_SPECTROSCOPY_IMAGING_FILTER_REVERSE_CURVES), 0);
    EXPECT_EQ(Enabled(pView, ID_CITS_FILTER_SUBTRACT_IV_OFFSET), 0);
    Command(pView, ID_CITS_DISPLAY_CURRENT);
    EXPECT_EQ(pDataSet->GetScaleMode(), CImageSpectroscopyImaging::SCALE_NONE);
    EXPECT_EQ(Enabled(pView, ID_SPECTROSCOPY_IMAGING_FILTER_REVERSE_CURVES), 1);
    Command(pView, ID_SPECTROSCOPY_IMAGING_FILTER_REVERSE_CURVES);
    EXPECT_DOUBLE_EQ(pDataSet->GetDataValue(2, 1, 4, true), -412);
    EXPECT_DOUBLE_EQ(pDataSet->GetDataValue(2, 1, 4, false), -412);
    Command(pView, ID_SPECTROSCOPY_IMAGING_DISPLAY_GAUSSIANSCALE);
    EXPECT_EQ(pDataSet->GetDisplayMode(), CImageSpectroscopyImaging::DISPLAY_GAUSSIAN);
    EXPECT_EQ(Enabled(pView, ID_PROCESS_SPECTROSCOPY_IMAGING_LATTICE), 1);
    EXPECT_EQ(Enabled(pView, ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_POINT_FANDB), 1);
    EXPECT_EQ(Enabled(pView, ID_DISPLAY_INFO), 1);
    EXPECT_EQ(Enabled(pView, ID_FM_AFM_INVERSION_PROCEDURE), 1);
    EXPECT_EQ(Enabled(pView, ID_PROCESS_SPECTROSCOPY_STIFFNESS_AND_ADHESION), 1);

    // The two menus name the same commands in their own words.
    const auto texts = [](const std::vector<MenuItemTemplate_t>& menu)
    {
        std::vector<CString> all;
        std::vector<const std::vector<MenuItemTemplate_t>*> levels = {&menu};
        while (!levels.empty())
        {
            const auto* pLevel = levels.back();
            levels.pop_back();
            for (const MenuItemTemplate_t& item : *pLevel)
            {
                all.push_back(item.strText);
                levels.push_back(&item.arrPopup);
            }
        }
        return all;
    };
    const std::vector<CString> generic = texts(CSpectroscopyImagingView::BuildMenu(false));
    const std::vector<CString> cits = texts(CSpectroscopyImagingView::BuildMenu(true));
    EXPECT_NE(std::find(generic.begin(), generic.end(), CString("&dY/dX")), generic.end());
    EXPECT_EQ(std::find(generic.begin(), generic.end(), CString("&dI/dV")), generic.end());
    EXPECT_NE(std::find(cits.begin(), cits.end(), CString("&dI/dV")), cits.end());
    EXPECT_NE(std::find(cits.begin(), cits.end(), CString("Create &Movie")), cits.end());
}

TEST_F(SpectroscopyImagingViewTest, CellZeroExtractsTheTopography)
{
    CSpectroscopyImagingView* pView = Open(Map(3, 4, 2), "scan (1 nm).gsi");
    ASSERT_TRUE(pView);
    const std::size_t before = GraphsOf<CImageSTM>(m_pApp->m_pDocTemplateSTM).size();
    Command(pView, ID_SPECTROSCOPY_IMAGING_EXTRACT_IMAGE);
    EXPECT_EQ(pView->GetTool(), CSpectroscopyImagingView::TOOL_EXTRACT);
    const CImageSpectroscopyImaging* pDataSet = pView->GetImaging();
    const RECT cell0 = pDataSet->GetCellRect(0);
    const POINT centre = {(cell0.left + cell0.right) / 2, (cell0.top + cell0.bottom) / 2};
    Mouse(pView, WM_MOUSEMOVE, centre);
    Mouse(pView, WM_LBUTTONDOWN, centre);
    EXPECT_EQ(pView->GetTool(), CSpectroscopyImagingView::TOOL_NONE);
    const std::vector<CImageSTM*> images = GraphsOf<CImageSTM>(m_pApp->m_pDocTemplateSTM);
    ASSERT_EQ(images.size(), before + 1);
    const CImageSTM* pTopography = images.back();
    EXPECT_EQ(pTopography->GetHeader()
                  ->GetString("General Info", "Image processes")
                  .Find("Topography image from scan"),
              0);
    // The title's empty parentheses take the scan size.
    EXPECT_GE(pTopography->GetTitle().Find("(40.0nm x 30.0nm)"), 0) << pTopography->GetTitle().GetString();
    EXPECT_DOUBLE_EQ(pTopography->m_mxData[2][3], 23);

    // A ramp image names its ramp value.
    CSTMView* pRamp = pView->ExtractImage(1);
    ASSERT_TRUE(pRamp);
    EXPECT_EQ(pRamp->GetImage()
                  ->GetHeader()
                  ->GetString("General Info", "Image processes")
                  .Find("Spectroscopy image at -0.500V from scan"),
              0);
    EXPECT_DOUBLE_EQ(pRamp->GetImage()->m_mxData[2][3], 123);
}

TEST_F(SpectroscopyImagingViewTest, SaveAsProposesTheNameOfTheFileTheMapWasReadFrom)
{
    CSpectroscopyImagingView* pView = Open(Map(2, 2, 3), "/data/maps/map.gsi");
    ASSERT_TRUE(pView);
    std::vector<CString> arrProposed;
    SetFileDialogTestHook(
        [&arrProposed](const CFileDialog& dialog)
        {
            arrProposed.push_back(dialog.GetInitialFileName());
            return CString();
        });
    Command(pView, ID_FILE_SAVE_AS);
    SetFileDialogTestHook({});
    EXPECT_EQ(arrProposed, std::vector<CString>{"map"});
}

TEST_F(SpectroscopyImagingViewTest, SavedWithItsSettingsAMapOpensAsItWasShown)
{
    CSpectroscopyImagingView* pView = Open(Map(2, 2, 3));
    ASSERT_TRUE(pView);
    Command(pView, ID_SPECTROSCOPY_IMAGING_DISPLAY_DYDX_NORMALIZED);
    Command(pView, ID_SPECTROSCOPY_IMAGING_DISPLAY_GAUSSIANSCALE);
    Command(pView, ID_SPECTROSCOPY_IMAGING_DISPLAY_EXPANDED);
    ASSERT_TRUE(pView->GetCellSpinner(1));
    pView->GetCellSpinner(1)->Click(1);
    const int iShown = pView->GetImaging()->GetShownImage(1);
    const std::string path = (m_folder.Path() / "shown.gsi").string();
    ASSERT_TRUE(pView->SaveAs(path.c_str(), CSpectroscopyImagingView::SAVE_WITH_SETTINGS));
    EXPECT_EQ(pView->GetDocument()->GetTitle(), "shown.gsi");

    auto* pDoc = dynamic_cast<CSTMDoc*>(m_pApp->OpenDocumentFile(path.c_str()));
    ASSERT_TRUE(pDoc);
    auto* pReopened = dynamic_cast<CSpectroscopyImagingView*>(pDoc->GetFirstView());
    ASSERT_TRUE(pReopened);
    const CImageSpectroscopyImaging* pDataSet = pReopened->GetImaging();
    EXPECT_EQ(pDataSet->GetScaleMode(), CImageSpectroscopyImaging::SCALE_NORMALIZED_DERIVATIVE);
    EXPECT_EQ(pDataSet->GetDisplayMode(), CImageSpectroscopyImaging::DISPLAY_GAUSSIAN);
    EXPECT_TRUE(pDataSet->IsExpandedLayout());
    EXPECT_EQ(pDataSet->GetShownImage(1), iShown);

    const std::string plain = (m_folder.Path() / "plain.gsi").string();
    ASSERT_TRUE(pView->SaveAs(plain.c_str(), CSpectroscopyImagingView::SAVE_WITHOUT_SETTINGS));
    auto* pPlainDoc = dynamic_cast<CSTMDoc*>(m_pApp->OpenDocumentFile(plain.c_str()));
    ASSERT_TRUE(pPlainDoc);
    const auto* pPlain = static_cast<CImageSpectroscopyImaging*>(pPlainDoc->GetGraph());
    EXPECT_EQ(pPlain->GetScaleMode(), CImageSpectroscopyImaging::SCALE_NONE);
    EXPECT_FALSE(pPlain->IsExpandedLayout());

    // The text export renames the document too.
    const std::string text = (m_folder.Path() / "map.txt").string();
    ASSERT_TRUE(pView->SaveAs(text.c_str(), CSpectroscopyImagingView::SAVE_XYZF));
    EXPECT_EQ(pView->GetDocument()->GetTitle(), "map.txt");
    EXPECT_FALSE(pView->GetDocument()->CDocument::IsModified());
}

TEST_F(SpectroscopyImagingViewTest, ASaveThatCannotBeWrittenLeavesTheDocumentModifiedAndNamed)
{
    CSpectroscopyImagingView* pView = Open(Map(2, 2, 2));
    ASSERT_TRUE(pView);
    pView->GetDocument()->SetModifiedFlag(TRUE);
    m_arrBoxes.clear();
    // A folder that takes no file, for root too.
    EXPECT_FALSE(pView->SaveAs("/proc/map.gsi", CSpectroscopyImagingView::SAVE_WITH_SETTINGS));
    EXPECT_TRUE(pView->GetDocument()->CDocument::IsModified());
    EXPECT_EQ(pView->GetDocument()->GetTitle(), "map.gsi");
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0].Find("Could not save the file /proc/map.gsi"), 0);
    EXPECT_FALSE(pView->SaveAs("/proc/map.txt", CSpectroscopyImagingView::SAVE_XYZF));
    EXPECT_TRUE(pView->GetDocument()->CDocument::IsModified());
}

TEST_F(SpectroscopyImagingViewTest, ATopographyReplacedCanBeUndone)
{
    CSpectroscopyImagingView* pView = Open(Map(4, 4, 2));
    ASSERT_TRUE(pView);
    CImageSpectroscopyImaging* pDataSet = pView->GetImaging();
    pDataSet->SetSecondImage(pDataSet->GetTopography());
    OpenImage(4, 30, 100, 200);
    SetDialogTestHook(
        [](CDialog* pDialog)
        {
            if (dynamic_cast<CImageSTMSelectDialog*>(pDialog))
                pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_T2, BN_CLICKED),
                                     reinterpret_cast<LPARAM>(pDialog->GetDlgItem(IDC_T2)->m_hWnd));
            else
                pDialog->EndDialog(IDCANCEL);
        });
    Command(pView, ID_SPECTROSCOPY_IMAGING_REPLACE_TOPO_IMAGE);
    EXPECT_TRUE(pView->IsTopographyReplaced());
    EXPECT_TRUE(pView->GetDocument()->CDocument::IsModified());
    EXPECT_DOUBLE_EQ(pDataSet->GetTopography()->m_mxData[3][3], 200);

    Command(pView, ID_PROCESS_SPECTROSCOPY_RESET_TOPO_IMAGE);
    EXPECT_FALSE(pView->IsTopographyReplaced());
    EXPECT_DOUBLE_EQ(pDataSet->GetTopography()->m_mxData[3][3], 33);
    m_arrBoxes.clear();
    Command(pView, ID_PROCESS_SPECTROSCOPY_RESET_TOPO_IMAGE);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], "The 'map.gsi' already has the original topography image.");
}

TEST_F(SpectroscopyImagingViewTest, TheZoomToolOpensTheRegionDraggedAsANewMap)
{
    CSpectroscopyImagingView* pView = Open(Map(5, 6, 2));
    ASSERT_TRUE(pView);
    const std::size_t before =
        GraphsOf<CImageSpectroscopyImaging>(m_pApp->m_pDocTemplateSpectroscopyImaging).size();
    Command(pView, ID_PROCESS_SPECTROSCOPY_ZOOM);
    EXPECT_EQ(pView->GetTool(), CSpectroscopyImagingView::TOOL_ZOOM);
    // From pixel (4, 1) to pixel (2, 3): the same region whichever corner comes first.
    Mouse(pView, WM_MOUSEMOVE, PixelCentre(pView, 4, 1));
    Mouse(pView, WM_LBUTTONDOWN, PixelCentre(pView, 4, 1));
    Mouse(pView, WM_MOUSEMOVE, PixelCentre(pView, 2, 3));
    Mouse(pView, WM_LBUTTONUP, PixelCentre(pView, 2, 3));
    PumpPendingMessages();
    const auto maps = GraphsOf<CImageSpectroscopyImaging>(m_pApp->m_pDocTemplateSpectroscopyImaging);
    ASSERT_EQ(maps.size(), before + 1);
    const CImageSpectroscopyImaging* pZoom = maps.back();
    EXPECT_EQ(pZoom->GetTitle(), "map.gsi :zoom");
    EXPECT_EQ(pZoom->GetNumberOfColumns(), 3);
    EXPECT_EQ(pZoom->GetNumberOfRows(), 3);
    EXPECT_DOUBLE_EQ(pZoom->GetDataValue(0, 0, 1, true), 112);
}

TEST_F(SpectroscopyImagingViewTest, ThePaletteEditorsOKColoursTheMapAndItsTopographyAndCancelKeepsThem)
{
    CSpectroscopyImagingView* pView = Open(Map(5, 6, 2));
    ASSERT_TRUE(pView);
    CImageSpectroscopyImaging* pDataSet = pView->GetImaging();
    ASSERT_TRUE(pDataSet->SetPalette(nullptr));
    const PALETTEENTRY first = pDataSet->GetPalette()->GetEntry(0);
    for (const int nEnd : {IDCANCEL, IDC_LUT_OK})
    {
        SCOPED_TRACE(nEnd);
        bool bShown = false;
        SetDialogTestHook(
            [nEnd, &bShown](CDialog* pDialog)
            {
                bShown = dynamic_cast<CDialogLut*>(pDialog) != nullptr;
                pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_INVERT_PALETTE);
                pDialog->SendMessage(WM_COMMAND, nEnd);
            });
        Command(pView, ID_SCREEN_LUT_SETTING);
        SetDialogTestHook({});
        EXPECT_TRUE(bShown);
        const int expected = nEnd == IDC_LUT_OK ? 255 - first.peRed : first.peRed;
        EXPECT_EQ(pDataSet->GetPalette()->GetEntry(0).peRed, expected);
        ASSERT_NE(pDataSet->GetTopography(), nullptr);
        ASSERT_NE(pDataSet->GetTopography()->GetPalette(), nullptr);
        if (nEnd == IDC_LUT_OK)
        {
            EXPECT_EQ(pDataSet->GetTopography()->GetPalette()->GetEntry(0).peRed, expected);
        }
    }
}

TEST_F(SpectroscopyImagingViewTest, TheProfileToolOpensTheTopographyAndTheCrossSection)
{
    CSpectroscopyImagingView* pView = Open(Map(6, 8, 3));
    ASSERT_TRUE(pView);
    const std::size_t before = GraphsOf<CImageSTM>(m_pApp->m_pDocTemplateSTM).size();
    Command(pView, ID_PROCESS_PROFILE);
    EXPECT_EQ(pView->GetTool(), CSpectroscopyImagingView::TOOL_PROFILE_FIRST);
    Mouse(pView, WM_MOUSEMOVE, PixelCentre(pView, 1, 2));
    Mouse(pView, WM_LBUTTONDOWN, PixelCentre(pView, 1, 2));
    EXPECT_EQ(pView->GetTool(), CSpectroscopyImagingView::TOOL_PROFILE_SECOND);
    Mouse(pView, WM_MOUSEMOVE, PixelCentre(pView, 6, 2));
    Mouse(pView, WM_LBUTTONDOWN, PixelCentre(pView, 6, 2));
    PumpPendingMessages();
    const auto images = GraphsOf<CImageSTM>(m_pApp->m_pDocTemplateSTM);
    ASSERT_EQ(images.size(), before + 2) << "the topography and the cross section";
    const CImageSTM* pSection = images.back();
    EXPECT_EQ(pSection->GetRows(), 3);
    EXPECT_EQ(pSection->GetColumns(), 6);
    // Columns 1 to 6 of row 2 at ramp point 2.
    std::vector<double> row(pSection->m_mxData[2], pSection->m_mxData[2] + 6);
    std::sort(row.begin(), row.end());
    EXPECT_EQ(row, (std::vector<double>{221, 222, 223, 224, 225, 226}));
    auto* pTopographyView = dynamic_cast<CSTMView*>(m_pApp->FindViewOfGraph(images[images.size() - 2]));
    ASSERT_TRUE(pTopographyView);
    EXPECT_TRUE(pTopographyView->FindLayer(LAYER_NAME_PROFILES));
}

TEST_F(SpectroscopyImagingViewTest, AProfileDrawnWithShiftKeepsToItsStartsRowOrColumn)
{
    // The map's value at (column, row, point) is 100 point + 10 row + column; the cross section's
    // row of point 2 holds the pixels the profile crossed.
    struct Case_t
    {
        const char* pszName;
        int c1;
        int r1;
        std::vector<double> expected;
    } cases[] = {
        {"nearer the start's row", 6, 3, {221, 222, 223, 224, 225, 226}},
        {"nearer the start's column", 2, 5, {221, 231, 241, 251}},
    };
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.pszName);
        CSpectroscopyImagingView* pView = Open(Map(6, 8, 3));
        ASSERT_TRUE(pView);
        Command(pView, ID_PROCESS_PROFILE);
        Mouse(pView, WM_MOUSEMOVE, PixelCentre(pView, 1, 2));
        Mouse(pView, WM_LBUTTONDOWN, PixelCentre(pView, 1, 2));
        const POINT end = PixelCentre(pView, test.c1, test.r1);
        QWidget* pWidget = pView->GetWidget();
        QMouseEvent shifted(QEvent::MouseMove, QPointF(end.x, end.y),
                            pWidget->mapToGlobal(QPointF(end.x, end.y)), Qt::NoButton, Qt::NoButton,
                            Qt::ShiftModifier);
        QApplication::sendEvent(pWidget, &shifted);
        Mouse(pView, WM_LBUTTONDOWN, end);
        QMouseEvent released(QEvent::MouseMove, QPointF(end.x, end.y),
                             pWidget->mapToGlobal(QPointF(end.x, end.y)), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
        QApplication::sendEvent(pWidget, &released);
        PumpPendingMessages();
        const auto images = GraphsOf<CImageSTM>(m_pApp->m_pDocTemplateSTM);
        ASSERT_FALSE(images.empty());
        const CImageSTM* pSection = images.back();
        ASSERT_EQ(pSection->GetRows(), 3);
        ASSERT_EQ(pSection->GetColumns(), static_cast<int>(test.expected.size()));
        std::vector<double> row(pSection->m_mxData[2], pSection->m_mxData[2] + pSection->GetColumns());
        std::sort(row.begin(), row.end());
        EXPECT_EQ(row, test.expected);
    }
}

TEST_F(SpectroscopyImagingViewTest, AProfileEndingWhereItStartsOpensTheTopographyAloneWithItsLayer)
{
    CSpectroscopyImagingView* pView = Open(Map(6, 8, 3));
    ASSERT_TRUE(pView);
    const std::size_t before = GraphsOf<CImageSTM>(m_pApp->m_pDocTemplateSTM).size();
    Command(pView, ID_PROCESS_PROFILE);
    for (int i = 0; i < 2; ++i)
    {
        Mouse(pView, WM_MOUSEMOVE, PixelCentre(pView, 3, 3));
        Mouse(pView, WM_LBUTTONDOWN, PixelCentre(pView, 3, 3));
    }
    PumpPendingMessages();
    EXPECT_EQ(pView->GetTool(), CSpectroscopyImagingView::TOOL_NONE);
    const auto images = GraphsOf<CImageSTM>(m_pApp->m_pDocTemplateSTM);
    ASSERT_EQ(images.size(), before + 1) << "the topography but no cross section";
    auto* pTopographyView = dynamic_cast<CSTMView*>(m_pApp->FindViewOfGraph(images.back()));
    ASSERT_TRUE(pTopographyView);
    EXPECT_TRUE(pTopographyView->FindLayer(LAYER_NAME_PROFILES));
}

TEST_F(SpectroscopyImagingViewTest, CreateMovieMakesAFramePerRampPoint)
{
    auto pMap = Map(2, 3, 4);
    for (int k = 0; k < 4; ++k)
        pMap->SetImageMaxMin(k, -1.0 - k, -10.0 - k);
    CSpectroscopyImagingView* pView = Open(std::move(pMap));
    ASSERT_TRUE(pView);
    const std::string path = (m_folder.Path() / "ramp.mpp").string();
    ASSERT_TRUE(pView->CreateMovie(path.c_str()));
    PumpPendingMessages();
    const auto movies = GraphsOf<CImageMovie>(m_pApp->m_pDocTemplateMov);
    ASSERT_EQ(movies.size(), 1u);
    CImageMovie* pMovie = movies[0];
    EXPECT_EQ(pMovie->GetNumberOfFrames(true), 4);
    EXPECT_DOUBLE_EQ(pMovie->GetMaximum(), -1) << "the largest of negative maxima";
    EXPECT_DOUBLE_EQ(pMovie->GetMinimum(), -13);
    EXPECT_EQ(pMovie->GetEvolvingOutputChannel(), "Bias");
    EXPECT_DOUBLE_EQ(pMovie->GetInitialOutputValue().GetValue("V"), -1);
    EXPECT_DOUBLE_EQ(pMovie->GetFinalOutputValue().GetValue("V"), 0.5);
    CImageSpectroscopyImaging* pDataSet = pView->GetImaging();
    for (int k = 0; k < 4; ++k)
    {
        ASSERT_TRUE(pMovie->LoadFrame(k));
        std::unique_ptr<CImageSTM> pDisplay(pDataSet->CreateDisplayImage(k));
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_DOUBLE_EQ(pMovie->GetFrameValue(c, r), pDisplay->m_mxData[r][c]) << k << r << c;
    }
    EXPECT_FALSE(pView->CreateMovie("/proc/ramp.mpp"));
}

TEST_F(SpectroscopyImagingViewTest, PrintingGivesOnePageAndCopyGivesThePictureBesideTheMap)
{
    CSpectroscopyImagingView* pView = Open(Map(3, 4, 2));
    ASSERT_TRUE(pView);

    // Page Setup keeps the margins chosen and leaves them on cancel.
    SetPageSetupTestHook(
        [](PAGESETUPDLG* pSetup)
        {
            EXPECT_EQ(pSetup->rtMargin.left, 1000) << "10 mm at first";
            pSetup->rtMargin = {500, 600, 700, 800};
            return TRUE;
        });
    pView->OnFilePageSetup();
    EXPECT_EQ(pView->m_rectMargins.top, 600);
    EXPECT_EQ(pView->m_rectMargins.bottom, 800);
    SetPageSetupTestHook(
        [](PAGESETUPDLG* pSetup)
        {
            pSetup->rtMargin = {0, 0, 0, 0};
            return FALSE;
        });
    pView->OnFilePageSetup();
    EXPECT_EQ(pView->m_rectMargins.left, 500);

    // The printout is a single page, and the window shows its own layout again afterwards.
    const CImageSpectroscopyImaging* pDataSet = pView->GetImaging();
    const int iCellWidth = pDataSet->GetCellWidth(0);
    const std::filesystem::path pdf = m_folder.Path() / "map.pdf";
    SetPrintDialogTestHook([&](bool) { return CString(pdf.string().c_str()); });
    pView->OnFilePrintCommand();
    std::ifstream file(pdf, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
    const std::size_t page = bytes.find("/Type /Page\n");
    EXPECT_NE(page, std::string::npos);
    EXPECT_EQ(bytes.find("/Type /Page\n", page + 1), std::string::npos) << "one page";
    EXPECT_EQ(pDataSet->GetCellWidth(0), iCellWidth);

    // Copy: the picture as a bitmap and the map in the program's format, which pastes as the map.
    pView->OnCopyToClipboard();
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(pData, nullptr);
    EXPECT_TRUE(pData->hasFormat(CLIPBOARD_DIB_MIME_TYPE));
    EXPECT_TRUE(pData->hasFormat(CLIPBOARD_FORMAT_GRAPH));
    const std::size_t before =
        GraphsOf<CImageSpectroscopyImaging>(m_pApp->m_pDocTemplateSpectroscopyImaging).size();
    ASSERT_TRUE(OpenClipboard(nullptr));
    CGraph::PasteFromClipboard();
    CloseClipboard();
    PumpPendingMessages();
    const auto maps = GraphsOf<CImageSpectroscopyImaging>(m_pApp->m_pDocTemplateSpectroscopyImaging);
    ASSERT_EQ(maps.size(), before + 1);
    const CImageSpectroscopyImaging* pCopy = maps.back();
    EXPECT_EQ(pCopy->GetNumberOfColumns(), 4);
    EXPECT_EQ(pCopy->GetNumberOfPointsPerRamp(), 2);
    EXPECT_DOUBLE_EQ(pCopy->GetDataValue(3, 2, 1, true), pDataSet->GetDataValue(3, 2, 1, true));
}

// The map's copy leaves its file in the clipboard folder; when another window takes the
// clipboard, the representation frame empties the folder.
TEST_F(SpectroscopyImagingViewTest, LosingTheClipboardEmptiesTheClipboardFolder)
{
    CSpectroscopyImagingView* pView = Open(Map(3, 4, 2));
    ASSERT_TRUE(pView);
    const std::filesystem::path folder = CGraph::GetClipboardFolder().GetString();
    pView->OnCopyToClipboard();
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "large.gsi") << "map";

    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, nullptr, 0, CRect(0, 0, 1, 1), nullptr, 0));
    ASSERT_TRUE(OpenClipboard(other.GetSafeHwnd()));
    EmptyClipboard();
    CloseClipboard();
    PumpPendingMessages();
    EXPECT_FALSE(std::filesystem::exists(folder / "large.gsi"));
    other.DestroyWindow();
}

TEST_F(SpectroscopyImagingViewTest, TheInformationShowsTheFiguresOfACopyAndItsOKRenamesTheDocument)
{
    // A ramp from +1 V down to -1 V: its -1 V end is the minimum.
    auto pMap = MakeDataSet(
        4, 5, 3, [](int c, int r, int k) { return c + r + k; }, [](int k) { return 1.0 - k; });
    const CString strLong = "a map with a name of forty characters.gs";
    ASSERT_EQ(strLong.GetLength(), 40);
    CSpectroscopyImagingView* pView = Open(std::move(pMap));
    ASSERT_TRUE(pView);
    CImageSpectroscopyImaging* pDataSet = pView->GetImaging();
    pDataSet->SetTitle(strLong);
    pDataSet->SetScaleMode(CImageSpectroscopyImaging::SCALE_DERIVATIVE);
    bool bShown = false;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pInfo = dynamic_cast<CDialogSpectroscopyImagingPreview*>(pDialog);
            bShown = pInfo != nullptr;
            if (pInfo)
            {
                CString strText;
                pDialog->GetWindowText(strText);
                EXPECT_EQ(strText, "Info: " + strLong);
                pDialog->GetDlgItemText(IDC_STATIC_FILENAME_FRAME, strText);
                EXPECT_EQ(strText, strLong.Left(35) + "...");
                pDialog->GetDlgItemText(IDC_STATIC_MIN_RAMP_VALUE, strText);
                EXPECT_EQ(strText, "-1 V");
                pDialog->GetDlgItemText(IDC_MAX_RAMP_VALUE, strText);
                EXPECT_EQ(strText, "1 V");
                pDialog->GetDlgItemText(IDC_STATIC_NUM_IMAGE_POINTS, strText);
                EXPECT_EQ(strText, "5");
                pDialog->GetDlgItemText(IDC_STATIC_NUM_RAMP_POINTS, strText);
                EXPECT_EQ(strText, "3");
                pDialog->SetDlgItemText(IDC_GRAPH_PREVIEW_DIALOG_GRAPH_NAME, "short");
            }
            pDialog->SendMessage(WM_COMMAND, IDOK);
        });
    Command(pView, ID_DISPLAY_INFO);
    SetDialogTestHook({});
    EXPECT_TRUE(bShown);
    // The dialog prepared its copy: the window's map keeps its scale.
    EXPECT_EQ(pDataSet->GetScaleMode(), CImageSpectroscopyImaging::SCALE_DERIVATIVE);
    EXPECT_EQ(pDataSet->GetTitle(), "short");
}
