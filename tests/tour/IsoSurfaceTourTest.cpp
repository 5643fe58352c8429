#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "browser/BrowserDrawingView.h"
#include "browser/BrowserFrame.h"
#include "common/VolumeDataSets.h"
#include "data/ImageIsoSurface.h"
#include "data/ImageSTM.h"
#include "files/FileItem.h"
#include "platform/kits/ListViewEx.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/TabCtrl.h"
#include "platform/win/File.h"
#include "resources/Resource.h"
#include "shell/ZoltDoc.h"
#include "shell/ZoltMultiDocTemplate.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"
#include "view/STMDoc.h"
#include "view/STMView.h"
#include "view3d/IsoSurfaceView.h"

namespace fs = std::filesystem;

namespace
{
// A volume image (an LDOS grid with its atom file beside it) opened and worked on from the
// iso-surface window's menus, toolbars and dialogs, and previewed from the browser.
class IsoSurfaceTour : public TourTest
{
protected:
    // A ball of 12 points a side in a 10 Bohr cube, and two carbon atoms in its ".XV" file.
    static bool WriteBall(const fs::path& ldos)
    {
        std::unique_ptr<CImageIsoSurface> pBall = MakeBallVolume(12, 10.0);
        {
            CFile file;
            if (!file.Open(ldos.string().c_str(), CFile::modeCreate | CFile::modeWrite) ||
                !pBall->Serialize(&file))
                return false;
        }
        fs::path xv = ldos;
        xv.replace_extension(".XV");
        std::ofstream atoms(xv);
        atoms << "10.0 0.0 0.0\n0.0 10.0 0.0\n0.0 0.0 10.0\n2\n"
              << "1 6 2.5 5.0 5.0 0 0 0\n1 6 7.5 5.0 5.0 0 0 0\n";
        return static_cast<bool>(atoms);
    }
    static bool ShowsSomething(const TourPicture_t& picture) { return picture.CountColours() >= 8; }

    static CMDIChildWnd* Window(CView* pView) { return dynamic_cast<CMDIChildWnd*>(pView->GetParentFrame()); }
    CIsoSurfaceView* SurfaceView() const { return dynamic_cast<CIsoSurfaceView*>(ActiveView()); }
    // The number of open iso-surface windows.
    std::size_t SurfaceWindows() const { return App()->m_pDocTemplateIsoSurface->GetDocuments().size(); }
};
} // namespace

TEST_F(IsoSurfaceTour, AVolumeOpensAsASurfaceWithItsAtomsAndEveryCommandOfItsWindowWorks)
{
    const fs::path ldos = DataFolder() / "ball.ldos";
    ASSERT_TRUE(WriteBall(ldos));
    ASSERT_TRUE(Start({ldos.string()}));
    CIsoSurfaceView* pView = SurfaceView();
    ASSERT_NE(pView, nullptr) << "the grid opened no iso-surface window; there are " << WindowTitles();
    CImageIsoSurface* pSurface = pView->GetSurface();
    ASSERT_NE(pSurface, nullptr);
    EXPECT_EQ(pSurface->m_iAtoms, 2);
    TourPicture_t first;
    ASSERT_TRUE(WaitForPicture(pView, "the surface", ShowsSomething, &first));

    // Display: the iso value, applied, then taken on OK.
    OnDialog("Change isovalue",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_ISOVALUE, "0.2"));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_ISOVALUE_APPLY));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_ISOVALUE_OK));
             });
    ASSERT_TRUE(Menu("Display/Change Isovalue..."));
    EXPECT_DOUBLE_EQ(pSurface->m_lfIsoValue, 0.2);
    ASSERT_TRUE(WaitForPicture(pView, "the larger surface",
                               [&first](const TourPicture_t& shown) { return !(shown == first); }));

    OnDialog("3D Settings and Preview",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_CELLS_V1, "2"));
                 EXPECT_TRUE(dialog.Choose(IDC_COMBO_DISPLAYTYPE_ISOSURFACE, "Isosurface + Atoms + Bonds"));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_3DSETTINGS_OK));
             });
    ASSERT_TRUE(ToolBarButton(ID_DISPLAY_3DSETTINGS));
    EXPECT_EQ(pSurface->m_iCellsV1, 2);
    EXPECT_EQ(pSurface->m_3DParam.m_iDisplayType, CImageIsoSurface::DISPLAY_SURFACE_ATOMS_BONDS);

    OnDialog("Atoms and Bonds Settings",
             [](CTourControls& dialog)
             {
                 EXPECT_EQ(dialog.GetText(IDC_BUTTON_SPHERE_QUALITY), "Medium");
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_SPHERE_QUALITY));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_ISOSURFACE_CHANGE_ATOMS_BONDS_OK));
             });
    ASSERT_TRUE(Menu("Display/Atoms and Bonds Settings..."));
    EXPECT_EQ(pSurface->m_iSphereQuality, 10);

    OnDialog("Info",
             [](CTourControls& dialog)
             {
                 EXPECT_EQ(dialog.GetText(IDC_STATIC_ISOSURFACE_MESH), "12x12x12");
                 EXPECT_EQ(dialog.GetText(IDC_STATIC_ISOSURFACE_ISOVALUE), "0.2");
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Display/Info..."));

    // Screen: the palette and the Z scale, cancelled.
    OnDialog("Palette settings", [](CTourControls& dialog) { EXPECT_TRUE(dialog.Press(IDCANCEL)); });
    ASSERT_TRUE(Menu("Screen/Palette Settings..."));
    OnDialog("Z scale control", [](CTourControls& dialog) { EXPECT_TRUE(dialog.Press(IDCANCEL)); });
    ASSERT_TRUE(Menu("Screen/Z Scale Control"));

    // Process: each opens a new window.
    ASSERT_TRUE(ToolBarButton(ID_PROCESS_FILTER_DUPLICATE));
    ASSERT_EQ(SurfaceWindows(), 2U);
    for (const char* pszCommand : {"Process/Reverse Z", "Process/Change X for Z", "Process/Change Y for Z"})
    {
        ASSERT_TRUE(Activate(Window(pView)));
        ASSERT_TRUE(Menu(pszCommand));
    }
    EXPECT_EQ(SurfaceWindows(), 5U);
    EXPECT_NE(WindowTitled("x for z"), nullptr) << WindowTitles();

    ASSERT_TRUE(Activate(Window(pView)));
    OnDialog("Center LDOS data",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_ISOSURFACE_OFFSET_Z, "3"));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_ISOSURFACE_CENTER_APPLY));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_ISOSURFACE_CENTER_OK));
             });
    ASSERT_TRUE(Menu("Process/Center LDOS Data..."));
    EXPECT_EQ(SurfaceWindows(), 6U);

    ASSERT_TRUE(Activate(Window(pView)));
    OnDialog("Create STM type isosurface",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_STM_IMAGE_POINTS, "32"));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_CREATE_STM_TYPE_ISOSURFACE_APPLY));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_CREATE_STM_TYPE_ISOSURFACE_OK));
             });
    ASSERT_TRUE(ToolBarButton(ID_PROCESS_FILTER_CREATE_STM_TYPE_IMAGE));
    auto* pImageView = dynamic_cast<CSTMView*>(ActiveView());
    ASSERT_NE(pImageView, nullptr) << "no image window came; there are " << WindowTitles();
    ASSERT_NE(pImageView->GetImage(), nullptr);
    EXPECT_EQ(pImageView->GetImage()->GetColumns(), 32);
    EXPECT_TRUE(WaitForPicture(pImageView, "the STM-type image", ShowsSomething));

    // File: the grid saved under a new name reads back as a surface.
    ASSERT_TRUE(Activate(Window(pView)));
    const fs::path saved = DataFolder() / "saved.ldos";
    OnFileDialog(PathText(saved));
    ASSERT_TRUE(Menu("File/Save As..."));
    ASSERT_TRUE(fs::exists(saved)) << "the files there: " << ::testing::PrintToString(FilesIn(DataFolder()));
    std::ifstream in(saved, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes.substr(0, 2), "KH");
    // The start byte, the cell and mesh records, 54 records of 32 values, the end byte.
    EXPECT_EQ(bytes.size(), 1U + 74 + 18 + 54 * (128 + 2) + 1);
    EXPECT_EQ(pSurface->GetTitle().Left(10), "saved.ldos");
}

TEST_F(IsoSurfaceTour, AVolumeFileClickedInTheBrowserShowsItsInfoAndLoadOpensIt)
{
    ASSERT_TRUE(WriteBall(DataFolder() / "ball.ldos"));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    ASSERT_TRUE(
        CTourControls(ActiveWindow(), "the browser").Choose(CListViewEx::LIST_VIEW_CONTROL_ID, "ball.ldos"));
    ASSERT_TRUE(CTourControls(ActiveWindow(), "the browser").Press(IDC_EXECUTE));
    auto* pBrowser = dynamic_cast<CBrowserFrame*>(ActiveWindow());
    ASSERT_NE(pBrowser, nullptr) << "the browser left the front";
    CBrowserDrawingView* pThumbnails = pBrowser->GetDrawingView();
    ASSERT_TRUE(WaitForPicture(pThumbnails, "the surface's thumbnail", ShowsSomething));
    const auto& items = pThumbnails->GetBrowserDocument()->m_arrFileItems;
    const auto item =
        std::find_if(items.begin(), items.end(),
                     [](const auto& pItem) { return pItem->GetPath().Right(9) == "ball.ldos"; });
    ASSERT_NE(item, items.end());
    // A thumbnail clicked before its file is read opens the file instead of its Info.
    ASSERT_TRUE(
        WaitFor("the surface's file read for its thumbnail", [&] { return (*item)->GetGraph() != nullptr; }));
    OnDialog("Preview : ball.ldos",
             [](CTourControls& info)
             {
                 EXPECT_EQ(info.GetText(IDC_STATIC_ISOSURFACE_MESH), "12x12x12");
                 EXPECT_TRUE(info.Press(IDOK));
             });
    const CRect rcSurface = (*item)->m_rect;
    const POINT ptSurface = {rcSurface.left + rcSurface.Width() / 2, rcSurface.top + rcSurface.Height() / 2};
    ASSERT_TRUE(Do("a click on the surface's thumbnail",
                   [&]
                   {
                       tour_input::Click(pThumbnails, &ptSurface);
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_NE(WindowTitled("ball.ldos"), nullptr) << "Load opened no window; there are " << WindowTitles();
}

TEST_F(IsoSurfaceTour, TheInitialIsoValueSetInTheSettingsSheetHoldsForGridsOpenedLater)
{
    const fs::path ldos = DataFolder() / "ball.ldos";
    ASSERT_TRUE(WriteBall(ldos));
    ASSERT_TRUE(Start({ldos.string()}));
    ASSERT_NE(SurfaceView(), nullptr) << WindowTitles();
    const double lfFirst = SurfaceView()->GetSurface()->m_lfIsoValue;
    bool bFound = false;
    OnDialog("Settings",
             [&bFound](CTourControls& sheet)
             {
                 auto* pSheet = dynamic_cast<CPropertySheet*>(sheet.GetWindow());
                 ASSERT_TRUE(pSheet);
                 CTabCtrl* pTabs = pSheet->GetTabControl();
                 for (int i = 0; i < pTabs->GetItemCount(); ++i)
                     if (pTabs->GetItemText(i) == "SIESTA LDOS IsoSurface Settings")
                     {
                         RECT item{};
                         pTabs->GetItemRect(i, &item);
                         const POINT centre{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
                         tour_input::Click(pTabs, &centre);
                     }
                 bFound = sheet.GetControl(IDC_EDIT_INITIAL_ISOVALUE) != nullptr &&
                          sheet.GetControl(IDC_EDIT_INITIAL_ISOVALUE)->IsWindowVisible();
                 if (bFound)
                 {
                     EXPECT_TRUE(sheet.Type(IDC_EDIT_INITIAL_ISOVALUE, "0.35"));
                 }
                 EXPECT_TRUE(sheet.Press(IDOK));
             });
    ASSERT_TRUE(Menu("File/Representation Settings..."));
    ASSERT_TRUE(bFound);
    // The open surface keeps its own; the grid opened again starts with the new one.
    EXPECT_EQ(SurfaceView()->GetSurface()->m_lfIsoValue, lfFirst);
    const fs::path again = DataFolder() / "again.ldos";
    fs::copy_file(ldos, again);
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    ASSERT_TRUE(OpenListedFile("again.ldos"));
    ASSERT_TRUE(WaitFor("the second surface", [] { return WindowTitled("again.ldos") != nullptr; }))
        << WindowTitles();
    auto* pAgain = dynamic_cast<CIsoSurfaceView*>(ViewOf(WindowTitled("again.ldos")));
    ASSERT_NE(pAgain, nullptr);
    EXPECT_DOUBLE_EQ(pAgain->GetSurface()->m_lfIsoValue, 0.35);
}
