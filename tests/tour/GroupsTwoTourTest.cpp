#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "browser/BrowserDrawingView.h"
#include "browser/BrowserFilters.h"
#include "browser/BrowserFrame.h"
#include "data/CurveIV.h"
#include "data/ImageSTM.h"
#include "data/STMPalette.h"
#include "files/FileItem.h"
#include "platform/kits/ListViewEx.h"
#include "platform/ui/Printing.h"

#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/View.h"
#include "resources/Resource.h"
#include "shell/ZoltDoc.h"
#include "tour/TourControls.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/STMDoc.h"

namespace fs = std::filesystem;

namespace
{
class GroupsTwoTour : public TourTest
{
protected:
    // The marks of the Display menu's looks as the user sees them on opening it, and of their
    // toolbar buttons: "2D", "3D" and "Default", each "+" when marked.
    static std::string DisplayMarks()
    {
        std::string strMarks;
        CWnd* pMain = MainWindow();
        CMenu* pBar = pMain ? pMain->GetMenu() : nullptr;
        CMenu* pDisplay = nullptr;
        for (int i = 0; pBar && i < pBar->GetMenuItemCount(); ++i)
        {
            CString strText;
            pBar->GetMenuString(static_cast<UINT>(i), strText, MF_BYPOSITION);
            if (MenuText(strText) == "Display")
                pDisplay = pBar->GetSubMenu(i);
        }
        if (!pDisplay)
            return "no Display menu";
        if (QMenu* pQMenu = pDisplay->GetQMenu())
            emit pQMenu->aboutToShow();
        PumpPendingMessages();
        for (const UINT nID : {ID_GROUP_DISPLAY_2D, ID_GROUP_DISPLAY_3D, ID_GROUP_DISPLAY_DEFAULT_2D_3D})
        {
            const bool bMenu = (pDisplay->GetMenuState(nID, MF_BYCOMMAND) & MF_CHECKED) != 0;
            bool bButton = false;
            for (CToolBar* pToolBar : ToolBarsWith(nID))
                bButton = bButton || pToolBar->SendMessage(TB_ISBUTTONCHECKED, nID, 0) != 0;
            strMarks += std::string(bMenu ? "+" : "-") + (bButton ? "+" : "-") + " ";
        }
        return strMarks;
    }
};
} // namespace

TEST_F(GroupsTwoTour, AGroupsLookIsMarkedInItsMenuAndBarAndItsPictureGoesToTheClipboard)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "flat.stp"));
    ASSERT_TRUE(Start());
    OnFileDialog(PathText(DataFolder() / "flat.stp"));
    ASSERT_TRUE(Menu("File/Open Images as group..."));
    CMDIChildWnd* pGroup = WindowTitled("(1 files)");
    ASSERT_NE(pGroup, nullptr) << "no group window; there are " << WindowTitles();
    TourPicture_t asSaved;
    ASSERT_TRUE(
        WaitForPicture(ViewOf(pGroup), "the group's image", &TourPicture_t::ShowsSomething, &asSaved));

    // A new group shows its file as it was saved (here flat): Default is marked.
    EXPECT_EQ(DisplayMarks(), "-- -- ++ ");
    ASSERT_TRUE(Menu("Display/3D"));
    ASSERT_TRUE(WaitForPicture(ViewOf(pGroup), "the group in 3D",
                               [&asSaved](const TourPicture_t& now) { return !(now == asSaved); }));
    EXPECT_EQ(DisplayMarks(), "-- ++ -- ");
    // Default from its toolbar button: the file's own look again.
    ASSERT_TRUE(ToolBarButton(ID_GROUP_DISPLAY_DEFAULT_2D_3D));
    ASSERT_TRUE(WaitForPicture(ViewOf(pGroup), "the group as its file says",
                               [&asSaved](const TourPicture_t& now) { return now == asSaved; }));
    EXPECT_EQ(DisplayMarks(), "-- -- ++ ");

    // The 3D settings' OK turns the group to 3D.
    OnDialog("3D Settings and Preview",
             [](CTourControls& dialog) { EXPECT_TRUE(dialog.Press(IDC_BUTTON_3DSETTINGS_OK)); });
    ASSERT_TRUE(Menu("Display/3D Settings and Preview..."));
    EXPECT_EQ(DisplayMarks(), "-- ++ -- ");
    TourPicture_t in3D;
    ASSERT_TRUE(WaitForPicture(
        ViewOf(pGroup), "the group in 3D after its settings",
        [&asSaved](const TourPicture_t& now) { return now.ShowsSomething() && !(now == asSaved); }, &in3D));

    // Copy: the window's picture reaches the desktop's clipboard at the window's size.
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(Menu("Edit/Copy to clipboard"));
    ASSERT_TRUE(WaitFor("the group's picture on the clipboard",
                        [] { return !QGuiApplication::clipboard()->image().isNull(); }));
    const QImage copied = QGuiApplication::clipboard()->image();
    CRect rcClient;
    ViewOf(pGroup)->GetClientRect(&rcClient);
    EXPECT_EQ(copied.width(), rcClient.Width());
    EXPECT_EQ(copied.height(), rcClient.Height());
    // The drawn image, not an empty sheet.
    std::set<QRgb> colours;
    for (int y = 0; y < copied.height(); y += 4)
        for (int x = 0; x < copied.width(); x += 4)
            colours.insert(copied.pixel(x, y));
    EXPECT_GE(colours.size(), 8u);
    ASSERT_TRUE(CloseWindow(pGroup));
}

TEST_F(GroupsTwoTour,
       TheBrowsersThumbnailsPrintWithinTheMarginsSetUpTakeThePaletteChosenAndItsFolderIsRefreshed)
{
    constexpr int IMAGES = 10;
    for (int i = 0; i < IMAGES; ++i)
        ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / ("scan" + std::to_string(i) + ".stp")));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    const std::vector<CString> arrListed = ListedFiles();
    ASSERT_EQ(arrListed.size(), static_cast<std::size_t>(IMAGES));
    auto* pBrowser = dynamic_cast<CBrowserFrame*>(ActiveWindow());
    ASSERT_NE(pBrowser, nullptr);
    CBrowserDrawingView* pThumbnails = pBrowser->GetDrawingView();
    ASSERT_NE(pThumbnails, nullptr);

    // Without thumbnails there is nothing to print.
    EXPECT_FALSE(Menu("File/Print..."));
    ASSERT_TRUE(
        CTourControls(ActiveWindow(), "the browser").Choose(CListViewEx::LIST_VIEW_CONTROL_ID, arrListed[0]));
    ASSERT_TRUE(CTourControls(ActiveWindow(), "the browser").Press(IDC_EXECUTE));
    ASSERT_TRUE(WaitForPicture(pThumbnails, "the thumbnails", &TourPicture_t::ShowsSomething));

    // Page Setup keeps the margins chosen for the printed pages.
    SetPageSetupTestHook(
        [](PAGESETUPDLG* pSetup)
        {
            EXPECT_EQ(pSetup->rtMargin.left, 1000);
            pSetup->rtMargin = {1500, 6000, 1500, 6000};
            return TRUE;
        });
    const ::testing::AssertionResult setUp = Menu("File/Page Setup...");
    SetPageSetupTestHook({});
    ASSERT_TRUE(setUp);
    EXPECT_EQ(pThumbnails->m_rcMargins, CRect(1500, 6000, 1500, 6000));

    // Print and its preview: a PDF of as many pages as the thumbnails fill, each under its header.
    for (const char* pszCommand : {"File/Print...", "File/Print Preview"})
    {
        SCOPED_TRACE(pszCommand);
        const fs::path pdf = DataFolder().parent_path() / (std::string(pszCommand).substr(5, 7) + ".pdf");
        SetPrintDialogTestHook([&pdf](bool) { return PathText(pdf); });
        const ::testing::AssertionResult printed = Menu(pszCommand);
        SetPrintDialogTestHook({});
        ASSERT_TRUE(printed);
        std::ifstream file(pdf, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_EQ(bytes.rfind("%PDF-", 0), 0u) << "no PDF written";
        int nPages = 0;
        for (std::size_t at = bytes.find("/Type /Page\n"); at != std::string::npos;
             at = bytes.find("/Type /Page\n", at + 1))
            ++nPages;
        const int nPerPage = pThumbnails->GetItemsPerPage();
        ASSERT_GT(nPerPage, 0);
        EXPECT_EQ(nPages, (IMAGES - 1) / nPerPage + 1);
        EXPECT_GT(nPages, 1) << nPerPage << " thumbnails a page";
    }

    // The palette editor shows the thumbnails in the palette it ends with: the grey ramp inverted.
    TourPicture_t before;
    ASSERT_TRUE(WaitForPicture(pThumbnails, "the thumbnails", &TourPicture_t::ShowsSomething, &before));
    OnBox("no palette selected", IDOK);
    OnDialog("Palette settings",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_INVERT_PALETTE));
                 EXPECT_TRUE(dialog.Press(IDC_LUT_OK));
             });
    ASSERT_TRUE(Menu("Screen/Palette Settings..."));
    ASSERT_NE(pThumbnails->GetThumbnailPalette(), nullptr);
    ASSERT_TRUE(WaitForPicture(pThumbnails, "the thumbnails in the inverted palette",
                               [&before](const TourPicture_t& now)
                               { return now.ShowsSomething() && !(now == before); }));

    // A palette file for the thumbnails: one that holds no palette is refused, a saved one is taken.
    const fs::path notPalette = DataFolder().parent_path() / "notes.lut";
    std::ofstream(notPalette) << "not a palette";
    OnFileDialog(PathText(notPalette));
    OnBox("not a good palette file", IDOK);
    ASSERT_TRUE(Menu("Screen/Load Palette..."));
    // 768 bytes: red rises and blue falls along the palette.
    const fs::path saved = DataFolder().parent_path() / "rainbow.lut";
    {
        std::ofstream out(saved, std::ios::binary);
        for (int i = 0; i < 256; ++i)
            out << static_cast<char>(i) << '\0' << static_cast<char>(255 - i);
    }
    OnFileDialog(PathText(saved));
    ASSERT_TRUE(Menu("Screen/Load Palette..."));
    ASSERT_NE(pThumbnails->GetThumbnailPalette(), nullptr);
    const PALETTEENTRY entry = pThumbnails->GetThumbnailPalette()->GetEntry(10);
    EXPECT_EQ(entry.peRed, 10);
    EXPECT_EQ(entry.peGreen, 0);
    EXPECT_EQ(entry.peBlue, 245);

    // A file written meanwhile is listed once the folder is refreshed.
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "later.stp"));
    ASSERT_TRUE(Menu("View/Refresh"));
    const std::vector<CString> arrRefreshed = ListedFiles();
    EXPECT_NE(std::find(arrRefreshed.begin(), arrRefreshed.end(), CString("later.stp")), arrRefreshed.end());
    EXPECT_EQ(arrRefreshed.size(), static_cast<std::size_t>(IMAGES + 1));

    // The browser closed and opened again shows the thumbnails in the palette loaded before.
    ASSERT_TRUE(CloseWindow(pBrowser));
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    pBrowser = dynamic_cast<CBrowserFrame*>(ActiveWindow());
    ASSERT_NE(pBrowser, nullptr);
    pThumbnails = pBrowser->GetDrawingView();
    ASSERT_NE(pThumbnails, nullptr);
    ASSERT_NE(pThumbnails->GetThumbnailPalette(), nullptr);
    const auto SameEntry = [&entry](const CSTMPalette* pPalette)
    {
        const PALETTEENTRY now = pPalette->GetEntry(10);
        return now.peRed == entry.peRed && now.peGreen == entry.peGreen && now.peBlue == entry.peBlue;
    };
    EXPECT_TRUE(SameEntry(pThumbnails->GetThumbnailPalette()));
    ASSERT_TRUE(
        CTourControls(ActiveWindow(), "the browser").Choose(CListViewEx::LIST_VIEW_CONTROL_ID, arrListed[0]));
    ASSERT_TRUE(CTourControls(ActiveWindow(), "the browser").Press(IDC_EXECUTE));
    ASSERT_TRUE(WaitFor("the first thumbnail read in the loaded palette",
                        [pThumbnails, &SameEntry]
                        {
                            const auto& arrItems = pThumbnails->GetBrowserDocument()->m_arrFileItems;
                            const auto* pImage = arrItems.empty()
                                                     ? nullptr
                                                     : dynamic_cast<CImageSTM*>(arrItems[0]->GetGraph());
                            return pImage && pImage->GetPalette() && SameEntry(pImage->GetPalette());
                        }));
}

TEST_F(GroupsTwoTour, AGroupOfCurvesTurnsIntoImagesThatTheImageProcessesServeAndTheExportSavesAsImages)
{
    // A curve of eight lines, each a parabola shifted by its line, so that the image has rows that differ.
    {
        CCurveIV curve("V", "nA", 0);
        constexpr int LINES = 8;
        constexpr int POINTS = 32;
        curve.SetSize(LINES, POINTS, true);
        for (int l = 0; l < LINES; ++l)
            for (int i = 0; i < POINTS; ++i)
            {
                const double lfV = -1.0 + 2.0 * i / (POINTS - 1);
                curve.SetPoint(l, i, lfV, lfV * lfV + 0.25 * l);
            }
        curve.UpdateLimits(false);
        ASSERT_TRUE(curve.SaveToFile(PathText(DataFolder() / "lines.iv.cur")));
    }
    ASSERT_TRUE(Start());
    OnFileDialog(PathText(DataFolder() / "lines.iv.cur"));
    ASSERT_TRUE(Menu("File/Open Images as group..."));
    CMDIChildWnd* pGroup = WindowTitled("(1 files)");
    ASSERT_NE(pGroup, nullptr) << "no group window; there are " << WindowTitles();
    TourPicture_t asCurve;
    ASSERT_TRUE(
        WaitForPicture(ViewOf(pGroup), "the group's curve", &TourPicture_t::ShowsSomething, &asCurve));

    // A curve takes no image process and no look of an image; Calibrate has nothing to do here.
    for (const char* pszMenu :
         {"Process/Image/Reverse", "Process/Image/Global Plane", "Display/3D", "Process/Curve/Calibrate"})
        EXPECT_FALSE(Menu(pszMenu)) << pszMenu << " is offered for a curve";

    ASSERT_TRUE(Menu("Process/Curve/Curve to Image"));
    TourPicture_t asImage;
    ASSERT_TRUE(WaitForPicture(
        ViewOf(pGroup), "the group's curve as an image",
        [&asCurve](const TourPicture_t& now) { return now.ShowsSomething() && !(now == asCurve); },
        &asImage));
    EXPECT_FALSE(Menu("Process/Curve/Curve to Image")) << "the image is turned into an image again";
    ASSERT_TRUE(Menu("Process/Image/Reverse"));
    ASSERT_TRUE(WaitForPicture(ViewOf(pGroup), "the group's image reversed",
                               [&asImage](const TourPicture_t& now)
                               { return now.ShowsSomething() && !(now == asImage); }));

    // The export runs the chain over the curve and saves the image it gives as a native file.
    const fs::path exported = DataFolder() / "images";
    OnDialog("Export Group",
             [&exported](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_EXPORT_GROUP_FOLDER, PathText(exported)));
                 EXPECT_TRUE(dialog.Choose(IDC_COMBO_EXPORT_GROUP_FORMAT, "SPM processed Files(*.stp)"));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_EXPORT_GROUP));
                 EXPECT_TRUE(PumpMessagesUntil([&dialog] { return dialog.IsEnabled(IDCANCEL); }, 20000));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Display/Export..."));
    const std::vector<std::string> written = FilesIn(exported);
    ASSERT_EQ(written.size(), 1u) << "the export wrote " << written.size() << " files";
    EXPECT_EQ(written[0].rfind("lines.iv.cur _", 0), 0u) << written[0];
    EXPECT_EQ(fs::path(written[0]).extension(), ".stp") << written[0];

    // The result opens from the browser as an image of the curve's eight lines.
    OnBox("processes applied", IDYES);
    ASSERT_TRUE(CloseWindow(pGroup));
    ASSERT_TRUE(BrowseFolder(exported));
    ASSERT_TRUE(OpenListedFile(written[0].c_str()));
    CMDIChildWnd* pImage = WindowTitled(written[0].c_str());
    ASSERT_NE(pImage, nullptr) << "the exported image opened no window; there are " << WindowTitles();
    ASSERT_TRUE(WaitForPicture(ViewOf(pImage), "the exported image", &TourPicture_t::ShowsSomething));
    const auto* pDoc = dynamic_cast<CSTMDoc*>(ViewOf(pImage)->GetDocument());
    ASSERT_NE(pDoc, nullptr);
    const CGraph* pGraph = pDoc->GetGraph();
    ASSERT_NE(pGraph, nullptr);
    ASSERT_TRUE(pGraph->IsImageSTM());
    EXPECT_EQ(static_cast<const CImageSTM*>(pGraph)->GetRows(), 8);
}
