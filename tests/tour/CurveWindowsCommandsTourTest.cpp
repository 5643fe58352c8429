#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/ZoltApp.h"
#include "data/Curve.h"
#include "platform/ui/Document.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/Printing.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/ToolBarTypes.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"
#include "resources/Resource.h"
#include "shell/EditToolBarPage.h"
#include "shell/EditToolBarPropertySheet.h"
#include "shell/ZoltToolBar.h"
#include "tour/CommandCensus.h"
#include "tour/CurveTour.h"
#include "tour/TourFiles.h"
#include "view/CurveView.h"

namespace fs = std::filesystem;

namespace
{
// A kind of curve: the file the tour writes of it, the window it opens in as the census names it,
// and the toolbar of its displays.
struct CurveKind_t
{
    const char* pszName;
    const char* pszExtension;
    bool (*pfnWrite)(const fs::path&);
    const char* pszWindow;
    const char* pszDisplayBar;

    std::string File() const { return std::string(pszName) + "." + pszExtension; }
};

constexpr CurveKind_t CURVE_KINDS[] = {
    {"force", "fz.cur", tour_files::WriteForceCurve, "Analysis/IDR_CURVE_FZ", "FZ Curve Display Toolbar"},
    {"approach", "iz.cur", tour_files::WriteCurrentDistanceCurve, "Analysis/IDR_CURVE_IZ",
     "IZ Curve Display Toolbar"},
    {"spectrum", "zv.cur", tour_files::WriteHeightVoltageCurve, "Analysis/IDR_CURVE_ZV",
     "ZV Curve Display Toolbar"},
    {"line", "prf.cur", tour_files::WriteProfileCurve, "Analysis/IDR_CURVE_PROFILE_ACTIVE",
     "Profile Curve Display Toolbar"},
    {"heights", "dst.cur", tour_files::WriteHistogramCurve, "Analysis/IDR_CURVE_HISTOGRAM",
     "Histogram Toolbar"},
    {"signal", "gen.cur", tour_files::WriteGenericCurve, "Analysis/IDR_CURVE", "Curve Display Toolbar"},
    {"curve", "iv.cur", tour_files::WriteCurve, "Analysis/IDR_CURVE_IV", "IV Curve Display Toolbar"},
};

// The commands of the File, Edit and View menus and of the main toolbar that every kind of curve
// window shares, each run from the window of every kind.
class CurveWindowsCommandsTour : public CurveTour
{
protected:
    static double XRange(const CCurve* pCurve)
    {
        constexpr int LINEAR = CCurve::SCALE_LINEAR;
        return pCurve->GetMaxX(LINEAR, LINEAR) - pCurve->GetMinX(LINEAR, LINEAR);
    }
    ::testing::AssertionResult WriteKind(const CurveKind_t& kind) const
    {
        const fs::path file = DataFolder() / kind.File();
        return kind.pfnWrite(file) ? ::testing::AssertionSuccess()
                                   : ::testing::AssertionFailure() << file << " could not be written";
    }
    // The program started with a file of every kind, each in its window.
    ::testing::AssertionResult StartWithEveryKind()
    {
        std::vector<std::string> arrFiles;
        for (const CurveKind_t& kind : CURVE_KINDS)
        {
            if (::testing::AssertionResult written = WriteKind(kind); !written)
                return written;
            arrFiles.push_back((DataFolder() / kind.File()).string());
        }
        return Start(arrFiles);
    }
    // The kind's window in front, showing its curve; the window in *ppWindow.
    ::testing::AssertionResult ShowKind(const CurveKind_t& kind, CMDIChildWnd** ppWindow = nullptr)
    {
        CMDIChildWnd* pWindow = WindowTitled(kind.File().c_str());
        if (!pWindow)
            return ::testing::AssertionFailure()
                   << "no window shows " << kind.File() << "; there are " << WindowTitles();
        if (::testing::AssertionResult activated = Activate(pWindow); !activated)
            return activated;
        if (CensusWindow(ActiveView()) != kind.pszWindow)
            return ::testing::AssertionFailure()
                   << kind.File() << " shows in " << CensusWindow(ActiveView()) << ", not " << kind.pszWindow;
        if (ppWindow)
            *ppWindow = pWindow;
        return WaitForPicture(ActiveView(), "the curve of " + kind.File(), &TourPicture_t::ShowsSomething);
    }
    // The window closed; No when it asks whether to keep what was never saved.
    ::testing::AssertionResult CloseDiscarding(CMDIChildWnd* pWindow)
    {
        const CView* pView = ViewOf(pWindow);
        if (pView && pView->GetDocument() && pView->GetDocument()->IsModified())
            OnBox("Save changes to", IDNO);
        return CloseWindow(pWindow);
    }
    // The kind's display toolbar among the main window's toolbars; null when it does not show.
    CZoltToolBar* DisplayBar(const CurveKind_t& kind) const
    {
        CArray<CZoltToolBar*>& arrBars = Frame()->GetToolBars();
        for (int i = 0; i < arrBars.GetSize(); ++i)
            if (Title(arrBars[i]) == kind.pszDisplayBar)
                return arrBars[i];
        ADD_FAILURE() << kind.pszDisplayBar << " is not among the main window's toolbars";
        return nullptr;
    }
    bool IsNormalButtonHidden(const CurveKind_t& kind) const
    {
        CZoltToolBar* pBar = DisplayBar(kind);
        return pBar && pBar->SendMessage(TB_ISBUTTONHIDDEN, ID_CURVE_SHOW_NORMAL, 0) != 0;
    }
    // The next dialog is the toolbar editor: a page per toolbar of the window, and on the kind's
    // display toolbar's page the normal display button taken off or put back, which the toolbar
    // shows at once.
    void OnToolbarEditor(const CurveKind_t& kind)
    {
        OnDialog("Edit ToolBar",
                 [this, &kind](CTourControls& sheet)
                 {
                     auto* pSheet = dynamic_cast<CEditToolBarPropertySheet*>(sheet.GetWindow());
                     ASSERT_NE(pSheet, nullptr);
                     EXPECT_EQ(pSheet->GetPageCount(), Frame()->GetToolBars().GetSize());
                     ASSERT_TRUE(ClickTab(pSheet, kind.pszDisplayBar));
                     CEditToolBarPage* pPage = nullptr;
                     for (int i = 0; i < pSheet->GetPageCount(); ++i)
                         if (pSheet->GetActivePage() == pSheet->GetToolBarPage(i))
                             pPage = pSheet->GetToolBarPage(i);
                     ASSERT_NE(pPage, nullptr);
                     const int nButton = DisplayBar(kind)->CommandToIndex(ID_CURVE_SHOW_NORMAL);
                     int iItem = -1;
                     for (int i = 0; i < pPage->GetList().GetCount(); ++i)
                         if (pPage->GetMappedButton(i) == nButton)
                             iItem = i;
                     ASSERT_GE(iItem, 0) << "the page lists no normal display button";
                     const bool bWasHidden = IsNormalButtonHidden(kind);
                     EXPECT_EQ(pPage->IsItemMissing(iItem), bWasHidden);
                     pPage->SelectItem(iItem);
                     pPage->Toggle(true);
                     EXPECT_EQ(pPage->IsItemMissing(iItem), !bWasHidden);
                     EXPECT_EQ(IsNormalButtonHidden(kind), !bWasHidden) << "the toolbar did not change";
                     EXPECT_TRUE(sheet.Press(IDOK));
                 });
    }
    // The print or its preview from the menu, into a PDF file that must hold a page of the curve.
    ::testing::AssertionResult PrintsAPage(const std::string& strItem, bool bPreview, const fs::path& pdf)
    {
        bool bAsked = false;
        bool bAskedForPreview = false;
        SetPrintDialogTestHook(
            [&](bool bForPreview)
            {
                bAsked = true;
                bAskedForPreview = bForPreview;
                return PathText(pdf);
            });
        const ::testing::AssertionResult printed = Menu(strItem);
        SetPrintDialogTestHook({});
        if (!printed)
            return printed;
        if (!bAsked || bAskedForPreview != bPreview)
            return ::testing::AssertionFailure()
                   << strItem << " asked for no " << (bPreview ? "preview" : "printer");
        const std::string bytes = tour_files::ReadBytes(pdf);
        if (bytes.rfind("%PDF-", 0) != 0 || bytes.find("/Type /Page\n") == std::string::npos)
            return ::testing::AssertionFailure() << strItem << " wrote no PDF page";
        // A page with the curve's picture, more than an empty page's few hundred bytes.
        if (bytes.size() <= 2000)
            return ::testing::AssertionFailure()
                   << strItem << " wrote a page of " << bytes.size() << " bytes";
        return ::testing::AssertionSuccess();
    }
};
} // namespace

// From each kind's window File/Open... shows the browser, which opens another file of the kind in
// a window of the kind; Heuristic Open... opens a text file of numbers as a curve.
TEST_F(CurveWindowsCommandsTour, EachKindsWindowOpensFilesFromTheBrowserAndByTheirLayout)
{
    ASSERT_TRUE(tour_files::WriteAsciiPairs(DataFolder() / "pairs.txt"));
    for (const CurveKind_t& kind : CURVE_KINDS)
        ASSERT_TRUE(kind.pfnWrite(DataFolder() / ("other." + std::string(kind.pszExtension))));
    ASSERT_TRUE(StartWithEveryKind());
    for (const CurveKind_t& kind : CURVE_KINDS)
    {
        SCOPED_TRACE(kind.File());
        ASSERT_TRUE(ShowKind(kind));
        const std::string strOther = "other." + std::string(kind.pszExtension);
        ASSERT_TRUE(BrowseFolder(DataFolder()));
        const std::vector<CString> arrListed = ListedFiles();
        EXPECT_NE(std::find(arrListed.begin(), arrListed.end(), CString(strOther.c_str())), arrListed.end());
        ASSERT_TRUE(OpenListedFile(strOther.c_str()));
        CMDIChildWnd* pOther = WindowTitled(strOther.c_str());
        ASSERT_NE(pOther, nullptr) << WindowTitles();
        EXPECT_EQ(CensusWindow(ViewOf(pOther)), kind.pszWindow);
        ASSERT_NE(CurveOf(pOther), nullptr);
        EXPECT_EQ(CurveOf(pOther)->GetNumberOfPoints(0), 21);
        ASSERT_TRUE(CloseWindow(pOther));

        ASSERT_TRUE(ShowKind(kind));
        OnHeuristicOpenAsciiCurve(DataFolder() / "pairs.txt");
        ASSERT_TRUE(Menu("File/Heuristic Open..."));
        CMDIChildWnd* pPairs = WindowTitled("pairs");
        ASSERT_NE(pPairs, nullptr) << WindowTitles();
        const CCurve* pPairsCurve = CurveOf(pPairs);
        ASSERT_NE(pPairsCurve, nullptr);
        ASSERT_EQ(pPairsCurve->GetNumberOfLines(), 2);
        ASSERT_EQ(pPairsCurve->GetNumberOfPoints(0), 3);
        EXPECT_DOUBLE_EQ(pPairsCurve->GetY(0, 2), 4.0);
        EXPECT_DOUBLE_EQ(pPairsCurve->GetY(1, 1), 6.0);
        ASSERT_TRUE(CloseDiscarding(pPairs));
    }
}

// From each kind's window the page's margins are set up, and the print and its preview are a PDF
// page of the curve.
TEST_F(CurveWindowsCommandsTour, EachKindsWindowSetsUpItsPageAndPrintsAndPreviewsIt)
{
    ASSERT_TRUE(StartWithEveryKind());
    for (const CurveKind_t& kind : CURVE_KINDS)
    {
        SCOPED_TRACE(kind.File());
        ASSERT_TRUE(ShowKind(kind));
        bool bAsked = false;
        SetPageSetupTestHook(
            [&bAsked](PAGESETUPDLG* pSetup)
            {
                bAsked = true;
                pSetup->rtMargin = {2000, 2500, 2000, 2500};
                return TRUE;
            });
        const ::testing::AssertionResult setUp = Menu("File/Page Setup...");
        SetPageSetupTestHook({});
        ASSERT_TRUE(setUp);
        EXPECT_TRUE(bAsked) << "no page set-up showed";
        EXPECT_EQ(dynamic_cast<CCurveView*>(ActiveView())->GetPageMargins().top, 2500);

        const fs::path folder = DataFolder().parent_path();
        EXPECT_TRUE(PrintsAPage("File/Print...", false, folder / (std::string(kind.pszName) + ".pdf")));
        EXPECT_TRUE(
            PrintsAPage("File/Print Preview", true, folder / (std::string(kind.pszName) + "-preview.pdf")));
    }
}

// From each kind's window Copy gives the curve's numbers with its picture, Copy as image the
// picture alone.
TEST_F(CurveWindowsCommandsTour, EachKindsWindowCopiesItsCurveAsNumbersAndAsAPicture)
{
    ASSERT_TRUE(StartWithEveryKind());
    QClipboard* pClipboard = QGuiApplication::clipboard();
    for (const CurveKind_t& kind : CURVE_KINDS)
    {
        SCOPED_TRACE(kind.File());
        ASSERT_TRUE(ShowKind(kind));
        pClipboard->clear();
        ASSERT_TRUE(Menu("Edit/Copy to clipboard"));
        ASSERT_TRUE(WaitFor("the curve's numbers on the clipboard",
                            [pClipboard] { return !pClipboard->text().isEmpty(); }));
        const CCurve* pCurve = CurveOf(ActiveWindow());
        const std::string strText = pClipboard->text().toStdString();
        EXPECT_EQ(strText, std::string(pCurve->CopyAsText().GetString()));
        // A row per point, each beginning with its X.
        EXPECT_EQ(std::count(strText.begin(), strText.end(), '\n'), pCurve->GetNumberOfPoints(0) - 1);
        // The program writes its numbers with a point whatever the locale, as its own files do.
        CString strFirstX;
        strFirstX.Format("%f\t", pCurve->GetX(0, 0));
        EXPECT_EQ(strText.rfind(strFirstX.GetString(), 0), 0u) << strText;
        EXPECT_FALSE(pClipboard->image().isNull());
        // The copy carries the curve itself: pasted in the browser it opens in a window of its kind.
        CMDIChildWnd* pWindow = ActiveWindow();
        ASSERT_TRUE(Menu("File/Open..."));
        const std::vector<CMDIChildWnd*> arrBefore = Windows();
        ASSERT_TRUE(Menu("Edit/Paste"));
        CMDIChildWnd* pPasted = ActiveWindow();
        ASSERT_EQ(std::find(arrBefore.begin(), arrBefore.end(), pPasted), arrBefore.end())
            << "the paste opened no window; there are " << WindowTitles();
        EXPECT_EQ(CensusWindow(ViewOf(pPasted)), kind.pszWindow) << Title(pPasted).GetString();
        ASSERT_NE(CurveOf(pPasted), nullptr);
        EXPECT_EQ(CurveOf(pPasted)->CopyAsText(), pCurve->CopyAsText());
        ASSERT_TRUE(CloseDiscarding(pPasted));
        ASSERT_TRUE(Activate(pWindow));

        ASSERT_NO_FATAL_FAILURE(ExpectCopiedAsImageAlone());
    }
}

// From each kind's window the function generator samples the curve at its own points: one added
// to the curve gives a curve of as many points one above it.
TEST_F(CurveWindowsCommandsTour, EachKindsWindowsFunctionGeneratorMakesACurveFromItsCurve)
{
    ASSERT_TRUE(StartWithEveryKind());
    for (const CurveKind_t& kind : CURVE_KINDS)
    {
        SCOPED_TRACE(kind.File());
        ASSERT_TRUE(ShowKind(kind));
        const CCurve* pSource = CurveOf(ActiveWindow());
        OnFunctionGenerator("1dSPM(x) + 1");
        ASSERT_TRUE(Menu("File/Function Generator..."));
        CMDIChildWnd* pGenerated = WindowTitled("Generated Function");
        ASSERT_NE(pGenerated, nullptr) << WindowTitles();
        const CCurve* pCurve = CurveOf(pGenerated);
        ASSERT_NE(pCurve, nullptr);
        ASSERT_EQ(pCurve->GetNumberOfPoints(0), pSource->GetNumberOfPoints(0));
        for (const int i : {0, 5, 15, 20})
        {
            EXPECT_NEAR(pCurve->GetX(0, i), pSource->GetX(0, i), 1e-9) << "point " << i;
            EXPECT_NEAR(pCurve->GetY(0, i), pSource->GetY(0, i) + 1.0, 1e-9) << "point " << i;
        }
        ASSERT_TRUE(CloseDiscarding(pGenerated));
    }
}

namespace
{
struct Face_t
{
    UINT nID;
    const char* pszFace;
    bool (CZoltApp::*pfnIsShown)() const;
};
} // namespace

// From each kind's window the main toolbar's face buttons show the acquisition and the lithography
// faces, and back in the analysis face the window shows its curve as it was left.
TEST_F(CurveWindowsCommandsTour, EachKindsWindowsFaceButtonsReachTheOtherFacesAndTheCurveWaitsForTheReturn)
{
    const Face_t FACES[] = {
        {ID_DATA_ADQUISITION, "the acquisition face", &CZoltApp::IsAcquisitionMode},
        {ID_LITHOGRAPHY, "the lithography face", &CZoltApp::IsLithographyMode},
    };
    ASSERT_TRUE(StartWithEveryKind());
    for (const CurveKind_t& kind : CURVE_KINDS)
    {
        SCOPED_TRACE(kind.File());
        CMDIChildWnd* pWindow = nullptr;
        ASSERT_TRUE(ShowKind(kind, &pWindow));
        const CCurve* pCurve = CurveOf(pWindow);
        for (const Face_t& face : FACES)
        {
            SCOPED_TRACE(face.pszFace);
            ASSERT_TRUE(ToolBarButton(face.nID));
            ASSERT_TRUE(WaitFor(face.pszFace, [this, &face] { return (App()->*face.pfnIsShown)(); }));
            ASSERT_TRUE(ToolBarButton(ID_ACQUISITION_GOBACK));
            ASSERT_TRUE(WaitFor("the analysis face", [this] { return App()->IsRepresentationMode(); }));
            ASSERT_TRUE(ShowKind(kind));
            EXPECT_EQ(ActiveWindow(), pWindow);
            EXPECT_EQ(CurveOf(pWindow), pCurve) << "the window shows the curve it was left with";
        }
    }
}

// From each kind's window Edit Toolbar... shows a page for each of the window's toolbars; the
// kind's normal display button taken off its page leaves the toolbar at once, stays off when the
// toolbar is made anew for another window and back, and put back returns.
TEST_F(CurveWindowsCommandsTour, EachKindsWindowEditsTheButtonsOfItsOwnToolbars)
{
    ASSERT_TRUE(StartWithEveryKind());
    for (std::size_t k = 0; k < std::size(CURVE_KINDS); ++k)
    {
        const CurveKind_t& kind = CURVE_KINDS[k];
        SCOPED_TRACE(kind.File());
        ASSERT_TRUE(ShowKind(kind));
        ASSERT_NE(DisplayBar(kind), nullptr);
        ASSERT_GE(DisplayBar(kind)->CommandToIndex(ID_CURVE_SHOW_NORMAL), 0)
            << kind.pszDisplayBar << " holds no normal display button";
        ASSERT_FALSE(IsNormalButtonHidden(kind));
        for (const bool bTakenOff : {true, false})
        {
            OnToolbarEditor(kind);
            ASSERT_TRUE(Menu("View/Edit Toolbar..."));
            EXPECT_EQ(IsNormalButtonHidden(kind), bTakenOff);
            ASSERT_TRUE(ShowKind(CURVE_KINDS[(k + 1) % std::size(CURVE_KINDS)]));
            ASSERT_TRUE(ShowKind(kind));
            EXPECT_EQ(IsNormalButtonHidden(kind), bTakenOff) << "after the toolbars were made anew";
        }
    }
}

// From each kind's window the end asks about the window's changed curve: Cancel keeps the program
// and the curve, Yes saves it under the name the user gives, and the next start opens that file in
// a window of the kind with the curve as it was changed.
TEST_F(CurveWindowsCommandsTour, TheEndFromEachKindsWindowAsksAboutItsChangedCurveAndSavesItWhenAsked)
{
    for (const CurveKind_t& kind : CURVE_KINDS)
    {
        SCOPED_TRACE(kind.File());
        ASSERT_TRUE(WriteKind(kind));
        ASSERT_TRUE(Start({(DataFolder() / kind.File()).string()}));
        ASSERT_TRUE(ShowKind(kind));
        const double lfXRange = XRange(CurveOf(ActiveWindow()));
        OnDialog("Recalibrate",
                 [](CTourControls& sheet)
                 {
                     EXPECT_TRUE(sheet.Type(IDC_RECALIBRATE_FACTOR, "2"));
                     EXPECT_TRUE(sheet.Press(IDOK));
                 });
        ASSERT_TRUE(Menu("Process/Recalibrate..."));
        CMDIChildWnd* pChanged = ActiveWindow();
        ASSERT_EQ(CensusWindow(ActiveView()), kind.pszWindow);
        CDocument* pDocument = ActiveView()->GetDocument();
        ASSERT_TRUE(pDocument && pDocument->IsModified());
        const CString strQuestion = pDocument->GetTitle() + " not saved.\nDo you want to save it?";

        OnBox(strQuestion, IDCANCEL);
        ASSERT_TRUE(Menu("File/Exit"));
        const std::vector<CMDIChildWnd*> arrShown = Windows();
        ASSERT_NE(std::find(arrShown.begin(), arrShown.end(), pChanged), arrShown.end())
            << "Cancel closed the changed curve; there are " << WindowTitles();
        EXPECT_FALSE(IsQuitPosted());

        const std::string strKept = "kept." + std::string(kind.pszExtension);
        ASSERT_TRUE(Activate(pChanged));
        OnBox(strQuestion, IDYES);
        OnFileDialog(PathText(DataFolder() / strKept));
        ASSERT_TRUE(Menu("File/Exit"));
        int iExitCode = -1;
        ASSERT_TRUE(WaitForExit(&iExitCode));
        EXPECT_EQ(iExitCode, 0);
        ASSERT_TRUE(fs::exists(DataFolder() / strKept)) << "the answer Yes saved nothing";

        ASSERT_TRUE(Start({(DataFolder() / strKept).string()}));
        CMDIChildWnd* pKept = WindowTitled(strKept.c_str());
        ASSERT_NE(pKept, nullptr) << WindowTitles();
        EXPECT_EQ(CensusWindow(ViewOf(pKept)), kind.pszWindow);
        const CCurve* pCurve = CurveOf(pKept);
        ASSERT_NE(pCurve, nullptr);
        EXPECT_NEAR(XRange(pCurve), 2.0 * lfXRange, 1e-9 * lfXRange) << "the curve as recalibrated";
        ASSERT_TRUE(ExitDiscardingChanges(&iExitCode));
    }
}
