#include <gtest/gtest.h>

#include <QMenu>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/ZoltApp.h"
#include "common/CitsFileBytes.h"
#include "common/SpectroscopyDataSets.h"
#include "litho/LithoCodeView.h"
#include "litho/LithoConfigView.h"
#include "litho/MainLithoFrame.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/ToolBarTypes.h"
#include "platform/ui/Wnd.h"
#include "resources/Resource.h"
#include "tour/CommandCensus.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"

namespace fs = std::filesystem;

namespace
{
constexpr UINT FACE_ITEMS[] = {ID_ACQUISITION_GOBACK, ID_DATA_ADQUISITION, ID_LITHOGRAPHY};

// The face items of the menu bar and of the toolbars shown that carry a mark, each popup opened
// on the way as the user opens it.
struct Marks_t
{
    std::set<UINT> menu;
    std::set<UINT> buttons;
    // Where the menu bar offers each face item, as the user reads the path.
    std::map<UINT, std::vector<std::string>> paths;
    int nButtons = 0;
};

// Every window of the faces marks the face in front in the menu item and the toolbar button that
// choose it, and only that face; choosing it again leaves the face and its window as they were.
class FaceMarksTour : public TourTest
{
protected:
    static Marks_t MarksShown(CWnd* pMain)
    {
        Marks_t marks;
        const std::function<void(CMenu*, const std::vector<std::string>&)> walk =
            [&](CMenu* pMenu, const std::vector<std::string>& arrPath)
        {
            for (int i = 0; i < pMenu->GetMenuItemCount(); ++i)
            {
                CString strText;
                pMenu->GetMenuString(static_cast<UINT>(i), strText, MF_BYPOSITION);
                std::vector<std::string> arrItem = arrPath;
                arrItem.push_back(MenuText(strText));
                if (CMenu* pSub = pMenu->GetSubMenu(i))
                {
                    if (QMenu* pQMenu = pSub->GetQMenu())
                        emit pQMenu->aboutToShow();
                    PumpPendingMessages();
                    walk(pSub, arrItem);
                    continue;
                }
                const UINT nID = pMenu->GetMenuItemID(i);
                if (std::find(std::begin(FACE_ITEMS), std::end(FACE_ITEMS), nID) == std::end(FACE_ITEMS))
                    continue;
                marks.paths[nID] = arrItem;
                if (pMenu->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED)
                    marks.menu.insert(nID);
            }
        };
        if (CMenu* pBar = pMain ? pMain->GetMenu() : nullptr)
            walk(pBar, {});
        for (CToolBar* pBar : ToolBars())
        {
            if (!pBar->IsWindowVisible())
                continue;
            for (UINT nFace : FACE_ITEMS)
                if (pBar->CommandToIndex(nFace) >= 0 && !pBar->SendMessage(TB_ISBUTTONHIDDEN, nFace, 0))
                {
                    ++marks.nButtons;
                    if (pBar->SendMessage(TB_ISBUTTONCHECKED, nFace, 0))
                        marks.buttons.insert(nFace);
                }
        }
        return marks;
    }

    ::testing::AssertionResult MarksOnly(UINT nFace, const std::string& strWhere)
    {
        const Marks_t marks = MarksShown(MainWindow());
        if (marks.paths.empty() && marks.nButtons == 0)
            return ::testing::AssertionFailure() << strWhere << " offers no face item";
        const std::set<UINT> only = {nFace};
        if (!marks.paths.empty() && marks.menu != only)
            return ::testing::AssertionFailure() << strWhere << " marks " << marks.menu.size()
                                                 << " menu items, not only " << TourIdName(nFace);
        if (marks.nButtons > 0 && marks.buttons != only)
            return ::testing::AssertionFailure() << strWhere << " marks " << marks.buttons.size()
                                                 << " buttons, not only " << TourIdName(nFace);
        return ::testing::AssertionSuccess();
    }

    // The face item of the face in front, from the menu and then from the button: the window in
    // front stays, and so does the mark.
    void ChooseTheFaceShown(UINT nFace, const std::string& strWindow)
    {
        ASSERT_EQ(CensusWindow(ActiveView()), strWindow);
        EXPECT_TRUE(MarksOnly(nFace, strWindow));
        const CString strFront = Title(ActiveWindow());
        const Marks_t marks = MarksShown(MainWindow());
        if (const auto it = marks.paths.find(nFace); it != marks.paths.end())
        {
            ASSERT_TRUE(Menu(it->second));
            EXPECT_EQ(CensusWindow(ActiveView()), strWindow);
            EXPECT_EQ(Title(ActiveWindow()), strFront);
            EXPECT_TRUE(MarksOnly(nFace, strWindow + " after its menu item"));
        }
        ASSERT_TRUE(ToolBarButton(nFace));
        EXPECT_EQ(CensusWindow(ActiveView()), strWindow);
        EXPECT_EQ(Title(ActiveWindow()), strFront);
        EXPECT_TRUE(MarksOnly(nFace, strWindow + " after its button"));
    }
};
} // namespace

TEST_F(FaceMarksTour, EveryWindowOfTheAnalysisFaceMarksTheImageBrowserAndChoosingItKeepsTheWindowInFront)
{
    struct Window_t
    {
        const char* pszWindow;
        std::function<::testing::AssertionResult()> open;
    };
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "marks.stp"));
    ASSERT_TRUE(tour_files::WriteCurve(DataFolder() / "marks.cur"));
    ASSERT_TRUE(tour_files::WriteForceCurve(DataFolder() / "marks.fz.cur"));
    ASSERT_TRUE(tour_files::WriteProfileCurve(DataFolder() / "marks.prf.cur"));
    ASSERT_TRUE(tour_files::WriteHistogramCurve(DataFolder() / "marks.dst.cur"));
    ASSERT_TRUE(tour_files::WriteCurrentDistanceCurve(DataFolder() / "marks.iz.cur"));
    ASSERT_TRUE(tour_files::WriteHeightVoltageCurve(DataFolder() / "marks.zv.cur"));
    ASSERT_TRUE(tour_files::WriteGenericCurve(DataFolder() / "marks.gen.cur"));
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "marks.gsi", cits_bytes::NativeCits(8, 8, 5)));
    auto pMap = MakeDataSet(
        6, 6, 4, [](int c, int r, int k) { return c + 10 * r + 100 * k; }, [](int k) { return 0.5 * k - 1; });
    ASSERT_TRUE(pMap->SaveToFile(PathText(DataFolder() / "ramps.gsi"), pMap->GetTopography()));
    ASSERT_TRUE(tour_files::WriteMovie(DataFolder() / "marks.mpp"));
    ASSERT_TRUE(tour_files::WriteBallVolume(DataFolder() / "marks.ldos"));
    ASSERT_TRUE(tour_files::WriteLithoCurves(DataFolder() / "marks.litho.curves"));
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "marks.cim", cits_bytes::BinaryCitm(16, 16)));
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "marks.stm", cits_bytes::SiblingTopography(16)));
    const std::vector<Window_t> arrWindows = {
        {"Analysis", [] { return ::testing::AssertionSuccess(); }},
        {"Analysis/IDR_STM", [this] { return OpenDocument(DataFolder() / "marks.stp"); }},
        {"Analysis/IDR_CURVE_IV", [this] { return OpenDocument(DataFolder() / "marks.cur"); }},
        {"Analysis/IDR_CURVE_FZ", [this] { return OpenDocument(DataFolder() / "marks.fz.cur"); }},
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE",
         [this] { return OpenDocument(DataFolder() / "marks.prf.cur"); }},
        {"Analysis/IDR_CURVE_HISTOGRAM", [this] { return OpenDocument(DataFolder() / "marks.dst.cur"); }},
        {"Analysis/IDR_CURVE_IZ", [this] { return OpenDocument(DataFolder() / "marks.iz.cur"); }},
        {"Analysis/IDR_CURVE_ZV", [this] { return OpenDocument(DataFolder() / "marks.zv.cur"); }},
        {"Analysis/IDR_CURVE", [this] { return OpenDocument(DataFolder() / "marks.gen.cur"); }},
        {"Analysis/IDR_GRAPH_GROUP",
         [this]
         {
             OnFileDialog(PathText(DataFolder() / "marks.stp"));
             return Menu("File/Open Images as group...");
         }},
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", [this] { return OpenDocument(DataFolder() / "ramps.gsi"); }},
        {"Analysis/IDR_CITS", [this] { return OpenDocument(DataFolder() / "marks.gsi"); }},
        {"Analysis/IDR_CITM", [this] { return OpenDocument(DataFolder() / "marks.cim"); }},
        {"Analysis/IDR_NEWMOVIE", [this] { return OpenDocument(DataFolder() / "marks.mpp"); }},
        {"Analysis/IDR_ISOSURFACE", [this] { return OpenDocument(DataFolder() / "marks.ldos"); }},
        {"Analysis/IDR_LITHO_CURVES", [this] { return OpenDocument(DataFolder() / "marks.litho.curves"); }},
        {"Analysis/IDR_BROWSER", [this] { return Menu("File/Open..."); }},
    };
    ASSERT_TRUE(Start());
    for (const Window_t& window : arrWindows)
    {
        SCOPED_TRACE(window.pszWindow);
        // Each window opens from the main window alone, as the group's command is only there.
        for (CMDIChildWnd* pWindow : Windows())
            ASSERT_TRUE(CloseWindow(pWindow));
        ASSERT_TRUE(window.open());
        ChooseTheFaceShown(ID_ACQUISITION_GOBACK, window.pszWindow);
    }
}

TEST_F(FaceMarksTour, TheMarkFollowsTheFaceFromTheAnalysisToTheAcquisitionToTheLithographyAndBack)
{
    ASSERT_TRUE(Start());
    EXPECT_TRUE(MarksOnly(ID_ACQUISITION_GOBACK, "the analysis face"));
    ASSERT_TRUE(StartSimulatedAcquisition());
    ChooseTheFaceShown(ID_DATA_ADQUISITION, "Acquisition");

    ASSERT_TRUE(Menu("Mode/Lithography"));
    ChooseTheFaceShown(ID_LITHOGRAPHY, "Lithography/IDR_LITHO_DESIGN");
    // The lithography face's code and start-configuration windows mark it as its design does.
    const CMainLithoFrame* pLitho = GetMainLithoFrame();
    ASSERT_NE(pLitho, nullptr);
    ASSERT_TRUE(Menu("View/Source code"));
    ASSERT_NE(pLitho->GetCodeView(), nullptr);
    ASSERT_TRUE(Activate(dynamic_cast<CMDIChildWnd*>(pLitho->GetCodeView()->GetParentFrame())));
    ChooseTheFaceShown(ID_LITHOGRAPHY, "Lithography/IDR_LITHO_CODE");
    ASSERT_TRUE(Menu("View/Edit start draw conf"));
    ASSERT_NE(pLitho->GetStartConfigView(), nullptr);
    ASSERT_TRUE(Activate(dynamic_cast<CMDIChildWnd*>(pLitho->GetStartConfigView()->GetParentFrame())));
    ChooseTheFaceShown(ID_LITHOGRAPHY, "Lithography/IDR_LITHO_DRAW_CONFIG");

    ASSERT_TRUE(Menu("File/Acquisition"));
    EXPECT_TRUE(MarksOnly(ID_DATA_ADQUISITION, "the acquisition face back from the lithography"));
    ASSERT_TRUE(ToolBarButton(ID_ACQUISITION_GOBACK));
    EXPECT_TRUE(MarksOnly(ID_ACQUISITION_GOBACK, "the analysis face back from the acquisition"));
    ASSERT_TRUE(ToolBarButton(ID_LITHOGRAPHY));
    EXPECT_TRUE(MarksOnly(ID_LITHOGRAPHY, "the lithography face from the analysis"));
    ASSERT_TRUE(Menu("File/Representation"));
    EXPECT_TRUE(MarksOnly(ID_ACQUISITION_GOBACK, "the analysis face back from the lithography"));

    ASSERT_TRUE(Menu("Mode/Acquisition"));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
