#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "browser/BrowserDrawingView.h"
#include "browser/BrowserFrame.h"
#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "data/LithoCurves.h"
#include "files/FileItem.h"
#include "files/GraphReader.h"
#include "foundation/FormattedString.h"
#include "foundation/ImageHeader.h"
#include "foundation/Measure.h"
#include "foundation/ZoltStream.h"
#include "litho/LithoCurvesView.h"
#include "platform/kits/ListViewEx.h"
#include "platform/ui/Document.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/File.h"
#include "resources/Resource.h"
#include "shell/ZoltDoc.h"
#include "tour/TourControls.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/CurveView.h"
#include "view/STMView.h"

namespace fs = std::filesystem;

namespace
{
// A lithography-curves file of a run (two strokes and a ramp at one point, over a 16 x 16 image of
// 100 nm) opened from the command line and worked on from its window's menus.
class LithoCurvesTour : public TourTest
{
protected:
    static std::unique_ptr<CCurve> Curve(int points, const char* pYText)
    {
        auto pCurve = std::make_unique<CCurve>("nm", "nA", 0);
        pCurve->SetSize(1, points, true);
        for (int i = 0; i < points; ++i)
            pCurve->SetPoint(0, i, i * 50.0 / (points - 1), i % 3);
        pCurve->SetYAxisText(CFormattedString(pYText, false));
        pCurve->UpdateLimits(false);
        return pCurve;
    }
    static void Stroke(CCurve* pCurve, double y)
    {
        pCurve->GetHeader()->SetRealPoint(CLithoCurves::SECTION_POSITION, CLithoCurves::KEY_START_POINT, 10,
                                          y);
        pCurve->GetHeader()->SetRealPoint(CLithoCurves::SECTION_POSITION, CLithoCurves::KEY_END_POINT, 60, y);
    }
    static bool WriteRun(const fs::path& path)
    {
        CLithoCurves curves;
        curves.SetBaseImage(tour_files::MakeLithoBaseImage());
        for (double y : {20.0, 30.0})
        {
            auto pStroke = Curve(11, "Z[#y]");
            Stroke(pStroke.get(), y);
            curves.AddCurve(std::move(pStroke));
        }
        auto pRamp = Curve(5, "I[#y]");
        pRamp->GetHeader()->SetRealPoint(CLithoCurves::SECTION_POSITION, CLithoCurves::KEY_ACQUISITION_POINT,
                                         80, 80);
        curves.AddCurve(std::move(pRamp));
        return curves.SaveToFile(path.string().c_str());
    }
    // A ramp of 4 points taken at (x, y) nm, written as a curve file.
    static ::testing::AssertionResult WriteRamp(const fs::path& path, double x, double y)
    {
        std::unique_ptr<CCurve> pCurve = Curve(4, "I[#y]");
        pCurve->GetHeader()->SetRealPoint(CLithoCurves::SECTION_POSITION, CLithoCurves::KEY_ACQUISITION_POINT,
                                          x, y);
        CFile file;
        if (!file.Open(path.string().c_str(), CFile::modeCreate | CFile::modeWrite) || !pCurve->Write(&file))
            return ::testing::AssertionFailure() << "could not write " << path;
        file.Close();
        return ::testing::AssertionSuccess();
    }
    static int CountGreen(const TourPicture_t& picture)
    {
        int n = 0;
        for (COLORREF pixel : picture.arrPixels)
            n += pixel == RGB(0, 255, 0) ? 1 : 0;
        return n;
    }
    CLithoCurvesView* CurvesView() const
    {
        return dynamic_cast<CLithoCurvesView*>(ViewOf(WindowTitled("run")));
    }
    static CMDIChildWnd* Window(CView* pView) { return dynamic_cast<CMDIChildWnd*>(pView->GetParentFrame()); }
    // The client position of a point in nm over the window's 100 nm image.
    static POINT ClientOf(CView* pView, double x, double y)
    {
        CRect client;
        pView->GetClientRect(&client);
        return POINT{static_cast<int>(client.Width() * x / 100.0),
                     static_cast<int>(client.Height() * (1.0 - y / 100.0))};
    }
};
} // namespace

TEST_F(LithoCurvesTour, ALithographyCurvesFileOpensInItsWindowAndEachCommandOpensWhatItExtracts)
{
    const fs::path run = DataFolder() / "run.litho.curves";
    ASSERT_TRUE(WriteRun(run));
    ASSERT_TRUE(Start({run.string()}));
    CLithoCurvesView* pView = CurvesView();
    ASSERT_NE(pView, nullptr) << "the file opened no curves window; there are " << WindowTitles();
    ASSERT_EQ(pView->GetLithoCurves()->GetCurveCount(), 3);
    TourPicture_t shown;
    ASSERT_TRUE(WaitForPicture(
        pView, "the image with its green marks",
        [](const TourPicture_t& picture) { return picture.CountColours() >= 8 && CountGreen(picture) > 20; },
        &shown));

    // Layers: the marks hidden, never deleted, then back when the dialog is cancelled.
    std::vector<CString> entries;
    OnDialog("Layers",
             [&entries](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Choose(IDC_COMBO_LAYER_ACTIVE, "1: Curves position"));
                 EXPECT_TRUE(dialog.Check(IDC_LAYER_VISIBLE, false));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_DELETE_LAYER));
                 entries = dialog.GetItems(IDC_COMBO_LAYER_ACTIVE);
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    OnBox("Can not delete the Curves position layer.\nYou can only hide it.", IDOK);
    ASSERT_TRUE(Menu("Display/Graphic Layers Settings..."));
    EXPECT_EQ(entries, (std::vector<CString>{"0: Base Image", "1: Curves position"}));
    ASSERT_TRUE(WaitForPicture(pView, "the image without marks",
                               [](const TourPicture_t& picture) { return CountGreen(picture) == 0; }));
    OnDialog("Layers",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Choose(IDC_COMBO_LAYER_ACTIVE, "1: Curves position"));
                 EXPECT_TRUE(dialog.Check(IDC_LAYER_VISIBLE, true));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Display/Graphic Layers Settings..."));
    EXPECT_TRUE(WaitForPicture(pView, "the image still without marks",
                               [](const TourPicture_t& picture) { return CountGreen(picture) == 0; }));
    OnDialog("Layers",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Choose(IDC_COMBO_LAYER_ACTIVE, "1: Curves position"));
                 EXPECT_TRUE(dialog.Check(IDC_LAYER_VISIBLE, true));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Display/Graphic Layers Settings..."));
    ASSERT_TRUE(WaitForPicture(pView, "the marks again",
                               [](const TourPicture_t& picture) { return CountGreen(picture) > 20; }));

    // Process: every curve, all in one, the joined strokes, the image.
    const std::size_t before = Windows().size();
    ASSERT_TRUE(Menu("Process/Extract all curves"));
    EXPECT_EQ(Windows().size(), before + 3);
    EXPECT_NE(WindowTitled("Curve 3 from run"), nullptr) << WindowTitles();

    ASSERT_TRUE(Activate(Window(pView)));
    ASSERT_TRUE(Menu("Process/Extract all curves to a view"));
    auto* pAll = dynamic_cast<CCurveView*>(ViewOf(WindowTitled("All curves from run")));
    ASSERT_NE(pAll, nullptr) << WindowTitles();
    EXPECT_EQ(pAll->GetCurve()->GetNumberOfLines(), 3);
    EXPECT_EQ(pAll->GetCurve()->GetNumberOfPoints(-1), 11);
    EXPECT_EQ(pAll->GetCurve()->GetYAxisText(false).GetText(), "Y[#y]");

    ASSERT_TRUE(Activate(Window(pView)));
    const std::size_t beforeJoin = Windows().size();
    ASSERT_TRUE(Menu("Process/Extract overlapping curve"));
    ASSERT_EQ(Windows().size(), beforeJoin + 1);
    auto* pJoined = dynamic_cast<CCurveView*>(ActiveView());
    ASSERT_NE(pJoined, nullptr) << WindowTitles();
    EXPECT_EQ(pJoined->GetCurve()->GetNumberOfPoints(0), 22);
    EXPECT_DOUBLE_EQ(pJoined->GetCurve()->GetX(0, 21), 100.0);

    ASSERT_TRUE(Activate(Window(pView)));
    // From the window's bar.
    ASSERT_TRUE(ToolBarButton(ID_LITHO_CURVES_EXTRACT_IMAGESTM));
    auto* pImage = dynamic_cast<CSTMView*>(ViewOf(WindowTitled("Image from run")));
    ASSERT_NE(pImage, nullptr) << WindowTitles();
    EXPECT_EQ(pImage->GetImage()->GetColumns(), 16);

    // Extract curve: the point curve picked by the mouse opens, a right click leaves the mode.
    ASSERT_TRUE(Activate(Window(pView)));
    ASSERT_TRUE(Menu("Process/Extract curve"));
    EXPECT_TRUE(pView->IsExtractMode());
    EXPECT_EQ(StatusPane(0), CLithoCurvesView::STATUS_EXTRACT);
    const POINT ramp = ClientOf(pView, 80, 80);
    pView->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(ramp.x, ramp.y));
    EXPECT_EQ(pView->GetHoveredCurve(), 2);
    ASSERT_TRUE(WaitForPicture(pView, "the hovered mark in red",
                               [](const TourPicture_t& picture)
                               {
                                   for (COLORREF pixel : picture.arrPixels)
                                       if (pixel == CLithoCurvesView::HOVER_COLOR)
                                           return true;
                                   return false;
                               }));
    const std::size_t beforePick = Windows().size();
    ASSERT_TRUE(Do("a click on the ramp's mark",
                   [&]
                   {
                       tour_input::Click(pView, &ramp);
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_FALSE(pView->IsExtractMode());
    EXPECT_EQ(Windows().size(), beforePick + 1);
    EXPECT_NE(WindowTitled("Curve 3 from run"), nullptr);

    ASSERT_TRUE(Activate(Window(pView)));
    ASSERT_TRUE(Menu("Process/Extract curve"));
    const POINT stroke = ClientOf(pView, 30, 30);
    pView->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(stroke.x, stroke.y));
    EXPECT_EQ(pView->GetHoveredCurve(), 1);
    pView->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(stroke.x, stroke.y));
    EXPECT_FALSE(pView->IsExtractMode());
    EXPECT_EQ(pView->GetHoveredCurve(), -1);
    EXPECT_EQ(StatusPane(0), "");

    // File: saved under a new name, the window takes it, and it reads back.
    const fs::path saved = DataFolder() / "saved.litho.curves";
    OnFileDialog(PathText(saved));
    ASSERT_TRUE(Menu("File/Save As..."));
    ASSERT_TRUE(fs::exists(saved)) << ::testing::PrintToString(FilesIn(DataFolder()));
    EXPECT_EQ(pView->GetLithoCurves()->GetTitle().Left(18), "saved.litho.curves");

    // Info: the base image's figures, a curve shown in its own preview, the name given to the window.
    OnDialog(pView->GetLithoCurves()->GetTitle(),
             [](CTourControls& dialog)
             {
                 EXPECT_EQ(dialog.GetText(IDC_STATIC_LITHO_CURVES_COUNT), "3");
                 EXPECT_EQ(dialog.GetText(IDC_STATIC_LITHO_CURVES_COLUMNS), "16");
                 EXPECT_EQ(dialog.GetText(IDC_STATIC_LITHO_CURVES_X_AMPLITUDE_LABEL), "X Amplitude [nm]:");
                 EXPECT_EQ(dialog.GetText(IDC_STATIC_LITHO_CURVES_X_AMPLITUDE), "100.000");
                 EXPECT_EQ(dialog.GetText(IDC_STATIC_LITHO_CURVES_MAXIMUM), "30.000");
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_LITHO_CURVE_NUMBER, "3"));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_PREVIEW_CURVE));
                 EXPECT_TRUE(dialog.Type(IDC_GRAPH_PREVIEW_DIALOG_GRAPH_NAME, "renamed run"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    OnDialog("Info", [](CTourControls& curve) { EXPECT_TRUE(curve.Press(IDCANCEL)); });
    ASSERT_TRUE(Menu("Display/Info..."));
    EXPECT_EQ(pView->GetLithoCurves()->GetTitle(), "renamed run");

    CZoltStream stream;
    ASSERT_TRUE(stream.Open(saved.string().c_str()));
    CGraph* pRead = nullptr;
    int iCount = 0;
    GetGraphReader()->ReadSingleGraph(&stream, &pRead, &iCount, -1);
    std::unique_ptr<CGraph> pOwned(pRead);
    ASSERT_TRUE(pRead && pRead->IsLithoCurves());
    EXPECT_EQ(static_cast<CLithoCurves*>(pRead)->GetCurveCount(), 3);
}

TEST_F(LithoCurvesTour, AttachMoreCurvesCopiesTheOpenCurvesTakenOverTheImageIntoTheFile)
{
    const fs::path run = DataFolder() / "run.litho.curves";
    ASSERT_TRUE(WriteRun(run));
    // A ramp taken inside the image, and one outside it.
    const struct
    {
        const char* name;
        double x;
    } ramps[] = {{"inside.cur", 40}, {"outside.cur", 400}};
    std::vector<std::string> arguments = {run.string()};
    for (const auto& ramp : ramps)
    {
        ASSERT_TRUE(WriteRamp(DataFolder() / ramp.name, ramp.x, 40));
        arguments.push_back((DataFolder() / ramp.name).string());
    }
    ASSERT_TRUE(Start(arguments));
    CLithoCurvesView* pView = CurvesView();
    ASSERT_NE(pView, nullptr) << WindowTitles();
    ASSERT_TRUE(Activate(Window(pView)));

    std::vector<CString> offered;
    OnDialog("SPM IMAGE Selection",
             [&offered](CTourControls& select)
             {
                 offered.push_back(select.GetText(IDC_T1));
                 offered.push_back(select.GetText(IDC_T2));
                 EXPECT_TRUE(select.Press(IDC_T1));
                 EXPECT_TRUE(select.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Attach more curves"));
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_NE(offered[0].Find("inside.cur"), -1) << offered[0].GetString();
    EXPECT_EQ(offered[1], "");
    ASSERT_EQ(pView->GetLithoCurves()->GetCurveCount(), 4);
    EXPECT_EQ(pView->GetLithoCurves()->GetCurveKind(3), CLithoCurves::KIND_POINT);
    EXPECT_TRUE(pView->GetDocument()->IsModified());

    // With the inside curve's window closed nothing is left to attach.
    ASSERT_TRUE(CloseWindow(WindowTitled("inside.cur")));
    ASSERT_TRUE(Activate(Window(pView)));
    OnBox(CLithoCurves::MESSAGE_NO_CURVES_OVER_IMAGE, IDOK);
    ASSERT_TRUE(Menu("Process/Attach more curves"));
}

// From an image window: the open curves taken over the image, chosen, make a new lithography-curves
// document over a copy of the image; with none open the user is told.
TEST_F(LithoCurvesTour, AttachCurvesToImageMakesLithographyCurvesOfTheImageAndTheChosenCurves)
{
    const fs::path image = DataFolder() / "base.stp";
    ASSERT_TRUE(tour_files::MakeLithoBaseImage()->SaveToFile(image.string().c_str()));
    ASSERT_TRUE(WriteRamp(DataFolder() / "inside.cur", 40, 40));
    ASSERT_TRUE(WriteRamp(DataFolder() / "outside.cur", 400, 40));
    ASSERT_TRUE(Start(
        {image.string(), (DataFolder() / "inside.cur").string(), (DataFolder() / "outside.cur").string()}));
    CMDIChildWnd* pImageWindow = WindowTitled("base");
    ASSERT_NE(pImageWindow, nullptr) << WindowTitles();
    ASSERT_TRUE(Activate(pImageWindow));

    std::vector<CString> offered;
    OnDialog("SPM IMAGE Selection",
             [&offered](CTourControls& select)
             {
                 offered.push_back(select.GetText(IDC_T1));
                 offered.push_back(select.GetText(IDC_T2));
                 EXPECT_TRUE(select.Press(IDC_T1));
                 EXPECT_TRUE(select.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Attach Curves to Image"));
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_NE(offered[0].Find("inside.cur"), -1) << offered[0].GetString();
    EXPECT_EQ(offered[1], "");
    auto* pView = dynamic_cast<CLithoCurvesView*>(ViewOf(WindowTitled("Image to LithoCurve")));
    ASSERT_NE(pView, nullptr) << "no lithography-curves window; there are " << WindowTitles();
    const CLithoCurves* pCurves = pView->GetLithoCurves();
    ASSERT_EQ(pCurves->GetCurveCount(), 1);
    EXPECT_EQ(pCurves->GetCurveKind(0), CLithoCurves::KIND_POINT);
    ASSERT_NE(pCurves->GetBaseImage(), nullptr);
    EXPECT_EQ(pCurves->GetBaseImage()->GetColumns(), 16);
    EXPECT_TRUE(pView->GetDocument()->IsModified());
    EXPECT_TRUE(WaitForPicture(pView, "the image and its curve's mark",
                               [](const TourPicture_t& shown) { return shown.ShowsSomething(); }));

    ASSERT_TRUE(CloseWindow(WindowTitled("inside.cur")));
    ASSERT_TRUE(Activate(pImageWindow));
    OnBox(CLithoCurves::MESSAGE_NO_CURVES_OVER_IMAGE, IDOK);
    ASSERT_TRUE(Menu("Process/Attach Curves to Image"));
}

TEST_F(LithoCurvesTour, ALithographyCurvesFileInTheBrowserShowsItsMarksAndItsInfoLoadsIt)
{
    ASSERT_TRUE(WriteRun(DataFolder() / "run.litho.curves"));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    ASSERT_TRUE(CTourControls(ActiveWindow(), "the browser")
                    .Choose(CListViewEx::LIST_VIEW_CONTROL_ID, "run.litho.curves"));
    ASSERT_TRUE(CTourControls(ActiveWindow(), "the browser").Press(IDC_EXECUTE));
    auto* pBrowser = dynamic_cast<CBrowserFrame*>(ActiveWindow());
    ASSERT_NE(pBrowser, nullptr) << "the browser left the front";
    CBrowserDrawingView* pThumbnails = pBrowser->GetDrawingView();
    ASSERT_TRUE(WaitForPicture(pThumbnails, "the thumbnail with its green marks",
                               [](const TourPicture_t& picture) { return CountGreen(picture) > 10; }));
    const auto& items = pThumbnails->GetBrowserDocument()->m_arrFileItems;
    const auto item =
        std::find_if(items.begin(), items.end(),
                     [](const auto& pItem) { return pItem->GetPath().Right(16) == "run.litho.curves"; });
    ASSERT_NE(item, items.end());
    ASSERT_TRUE(WaitFor("the file read for its thumbnail", [&] { return (*item)->GetGraph() != nullptr; }));
    OnDialog("Preview : run.litho.curves",
             [](CTourControls& info)
             {
                 EXPECT_EQ(info.GetText(IDC_STATIC_LITHO_CURVES_COUNT), "3");
                 EXPECT_EQ(info.GetText(IDC_STATIC_LITHO_CURVES_ROWS), "16");
                 EXPECT_TRUE(info.Press(IDOK));
             });
    const CRect rcItem = (*item)->m_rect;
    const POINT ptItem = {rcItem.left + rcItem.Width() / 2, rcItem.top + rcItem.Height() / 2};
    ASSERT_TRUE(Do("a click on the file's thumbnail",
                   [&]
                   {
                       tour_input::Click(pThumbnails, &ptItem);
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_NE(dynamic_cast<CLithoCurvesView*>(ViewOf(WindowTitled("run.litho.curves"))), nullptr)
        << "Load opened no curves window; there are " << WindowTitles();
}
