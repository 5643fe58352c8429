#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "app/MainFrame.h"
#include "app/ZoltApp.h"
#include "common/GuiTest.h"
#include "common/ProgramFolderTest.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "foundation/Dump.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/StringResources.h"
#include "resources/Resource.h"
#include "shell/ToolbarHelpers.h"
#include "shell/ZoltMainFrame.h"
#include "shell/ZoltToolBar.h"

namespace fs = std::filesystem;

namespace
{
constexpr DWORD WAIT_BOUND_MS = 10000;
constexpr UINT ID_TOOLBAR_FIRST = 0x7D50;
constexpr UINT ID_TOOLBAR_SECOND = 0x7D51;
constexpr UINT ID_DRAW = 0x7D60;
constexpr UINT ID_LINE = 0x7D61;
constexpr UINT ID_CIRCLE = 0x7D62;
constexpr UINT ID_ZOOM = 0x7D63;
constexpr UINT ID_ELSEWHERE = 0x7D64;
// No bitmap resource has this number.
constexpr UINT KEY_IMAGE = 0x7D70;
constexpr UINT KEY_FIRST_IMAGE = 0x7D71;

// A toolbar whose drawing buttons form a group, with a key that names image 0, and that records
// the commands that reach it.
class CGroupToolBar : public CZoltToolBar
{
public:
    using CZoltToolBar::CZoltToolBar;

    void MakeDrawingGroup()
    {
        auto* pGroup = new CArray<_ToolBarButtonInfo>;
        pGroup->Add({ID_DRAW, true});
        pGroup->Add({ID_LINE, true});
        pGroup->Add({ID_CIRCLE, false});
        m_arrGroups.Add(pGroup);
        m_arrGroupCurrent.Add(ID_DRAW);
    }
    void MapKeyToFirstImage() { m_mapImageIndex[static_cast<WORD>(KEY_FIRST_IMAGE)] = 0; }

    std::vector<UINT> m_arrCommands;

protected:
    void OnDrawing(UINT nID) { m_arrCommands.push_back(nID); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CGroupToolBar, CZoltToolBar)
ON_COMMAND_RANGE(ID_DRAW, ID_CIRCLE, &CGroupToolBar::OnDrawing)
END_MESSAGE_MAP()

// What the drop-down menu offered.
struct MenuItem_t
{
    UINT nID;
    CString strText;
    bool bChecked;
};

// The program started in a folder of its own, with its representation frame shown.
class ToolbarHelpersTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ASSERT_TRUE(StartProgram("Toolbar"));
        m_pFrame = m_pApp->GetMainFrame();
        ASSERT_NE(m_pFrame, nullptr);
        ASSERT_TRUE(
            RegisterToolBarResource(ID_TOOLBAR_FIRST, {ID_DRAW, ID_LINE, ID_TOOLBAR_SEPARATOR, ID_CIRCLE}));
        ASSERT_TRUE(RegisterToolBarResource(ID_TOOLBAR_SECOND, {ID_ZOOM}));
        RegisterStringResource(ID_DRAW, "Draws freely\nFree hand");
        RegisterStringResource(ID_LINE, "Line");
    }
    void TearDown() override
    {
        SetTrackPopupMenuTestHook({});
        if (m_pApp)
            m_pApp->SetLithographyMode(false);
        ProgramFolderTest::TearDown();
    }

    // A toolbar docked in the frame, which owns it from then on.
    CGroupToolBar* AddToolBar(CZoltMainFrame* pFrame, UINT nIDResource)
    {
        auto* pBar = new CGroupToolBar(nIDResource);
        pFrame->GetToolBars().Add(pBar);
        EXPECT_TRUE(pBar->CreateEx(pFrame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                                   CRect(0, 0, 0, 0), nIDResource));
        EXPECT_TRUE(pBar->LoadToolBar(nIDResource));
        pBar->EnableDocking(CBRS_ALIGN_ANY);
        pFrame->EnableDocking(CBRS_ALIGN_ANY);
        pFrame->DockControlBar(pBar);
        return pBar;
    }

    // The flags of every button, "h" hidden, "." shown.
    static CString Flags(const CZoltToolBar& bar)
    {
        CString strFlags;
        for (int i = 0; i < bar.GetButtonFlagCount(); ++i)
            strFlags += bar.IsButtonHidden(i) ? "h" : ".";
        return strFlags;
    }
    // Which buttons the control hides, likewise.
    static CString Shown(const CZoltToolBar& bar)
    {
        CString strShown;
        for (int i = 0; i < bar.GetCount(); ++i)
            strShown += (bar.GetButtonStyle(i) & TBBS_HIDDEN) ? "h" : ".";
        return strShown;
    }

    CMainFrame* m_pFrame = nullptr;
};
} // namespace

TEST_F(ToolbarHelpersTest, SeparatorsAndDeletionsKeepTheButtonFlagsInStep)
{
    CGroupToolBar* pBar = AddToolBar(m_pFrame, ID_TOOLBAR_FIRST);
    ASSERT_EQ(pBar->GetButtonFlagCount(), 4);
    EXPECT_EQ(Flags(*pBar), "....");
    pBar->SetButtonHidden(3, TRUE);
    EXPECT_EQ(Shown(*pBar), "...h");

    ASSERT_TRUE(InsertToolbarSeparator(pBar, 1));
    EXPECT_EQ(pBar->GetCount(), 5);
    EXPECT_EQ(pBar->GetItemID(1), ID_TOOLBAR_SEPARATOR);
    EXPECT_EQ(Flags(*pBar), "....h");
    EXPECT_EQ(Shown(*pBar), "....h");
    EXPECT_TRUE(pBar->IsWindowVisible());
    EXPECT_FALSE(InsertToolbarSeparator(nullptr, 0));

    // The control refuses an index it has no button for: nothing changes.
    EXPECT_FALSE(DeleteToolbarButton(pBar, 5));
    EXPECT_FALSE(DeleteToolbarButton(pBar, -1));
    EXPECT_FALSE(DeleteToolbarButton(nullptr, 0));
    EXPECT_EQ(pBar->GetButtonFlagCount(), 5);
    ASSERT_TRUE(DeleteToolbarButton(pBar, 0));
    EXPECT_EQ(pBar->GetCount(), 4);
    EXPECT_EQ(Flags(*pBar), "...h");
    EXPECT_EQ(pBar->CommandToIndex(ID_CIRCLE), 3);
    EXPECT_TRUE(pBar->IsButtonHidden(3));

    // Hiding sets the hidden-in-group flag too, so showing again leaves the button hidden.
    pBar->SetButtonHidden(0, TRUE, TRUE);
    pBar->SetButtonHidden(0, FALSE);
    EXPECT_FALSE(pBar->IsButtonHidden(0));
    EXPECT_TRUE(pBar->IsButtonNotListed(0));
    EXPECT_EQ(Shown(*pBar), "h..h");
    // Out of range: refused, and nothing changes.
    pBar->SetButtonHidden(7, TRUE);
    pBar->RemoveButtonFlags(7);
    EXPECT_FALSE(pBar->IsButtonHidden(7));
    EXPECT_FALSE(pBar->IsButtonNotListed(-1));
    EXPECT_EQ(pBar->GetButtonFlagCount(), 4);
}

TEST_F(ToolbarHelpersTest, AButtonTakesTheImageOfAKeyAndKeepsItsCommandAndStyle)
{
    CGroupToolBar* pBar = AddToolBar(m_pFrame, ID_TOOLBAR_FIRST);
    // The program's bitmaps of 64 x 48 pixels: four images of 16 pixels each.
    // Without the bar's own list no image is recorded.
    pBar->AddImage(IDB_BITMAP_HEAD_WITH_LASER);
    EXPECT_EQ(pBar->GetImageIndex(IDB_BITMAP_HEAD_WITH_LASER), -1);
    EXPECT_FALSE(pBar->SetImageLists(16, KEY_IMAGE));
    ASSERT_TRUE(pBar->SetImageLists(16, IDB_BITMAP_HEAD));
    pBar->AddImage(IDB_BITMAP_HEAD_WITH_LASER);
    EXPECT_EQ(pBar->GetImageIndex(IDB_BITMAP_HEAD_WITH_LASER), 4);
    // A bitmap that is missing adds nothing.
    pBar->AddImage(KEY_IMAGE);
    EXPECT_EQ(pBar->GetImageIndex(KEY_IMAGE), -1);
    pBar->MapKeyToFirstImage();
    EXPECT_EQ(pBar->GetImageIndex(KEY_FIRST_IMAGE), -1);

    pBar->SendMessage(TB_CHECKBUTTON, ID_LINE, MAKELPARAM(TRUE, 0));
    UINT nStyleBefore = 0;
    UINT nID = 0;
    int iImage = 0;
    pBar->GetButtonInfo(1, nID, nStyleBefore, iImage);
    ASSERT_TRUE(SetToolbarButtonImage(pBar, 1, IDB_BITMAP_HEAD_WITH_LASER));
    UINT nStyle = 0;
    pBar->GetButtonInfo(1, nID, nStyle, iImage);
    EXPECT_EQ(nID, ID_LINE);
    EXPECT_EQ(nStyle, nStyleBefore);
    EXPECT_EQ(iImage, 4);

    // A missing key and image 0 count as missing: the image stays.
    for (const UINT nKey : {KEY_FIRST_IMAGE, KEY_IMAGE + 100})
    {
        EXPECT_TRUE(SetToolbarButtonImage(pBar, 0, nKey));
        pBar->GetButtonInfo(0, nID, nStyle, iImage);
        EXPECT_EQ(iImage, 0);
    }
    EXPECT_FALSE(SetToolbarButtonImage(nullptr, 0, IDB_BITMAP_HEAD_WITH_LASER));
}

TEST_F(ToolbarHelpersTest, TheShownFacesToolbarWithTheCommandShowsItsGroupsMenu)
{
    CGroupToolBar* pFirst = AddToolBar(m_pFrame, ID_TOOLBAR_FIRST);
    CGroupToolBar* pSecond = AddToolBar(m_pFrame, ID_TOOLBAR_SECOND);
    EXPECT_EQ(FindToolbarWithCommand(&m_pFrame->GetToolBars(), ID_ZOOM), pSecond);
    EXPECT_EQ(FindToolbarWithCommand(&m_pFrame->GetToolBars(), ID_CIRCLE), pFirst);
    EXPECT_EQ(FindToolbarWithCommand(&m_pFrame->GetToolBars(), ID_ELSEWHERE), nullptr);
    EXPECT_EQ(FindToolbarWithCommand(nullptr, ID_ZOOM), nullptr);

    pFirst->MakeDrawingGroup();
    EXPECT_EQ(pFirst->FindGroup(ID_CIRCLE), 0);
    EXPECT_EQ(pFirst->FindGroup(ID_ZOOM), -1);
    EXPECT_EQ(pFirst->GetButtonText(ID_DRAW), "Free hand");
    EXPECT_EQ(pFirst->GetButtonText(ID_LINE), "Line");
    EXPECT_EQ(pFirst->GetButtonText(ID_CIRCLE), "");
    EXPECT_EQ(pFirst->GetButtonText(ID_ELSEWHERE), "");
    EXPECT_EQ(pFirst->GetButtonText(0), "Separator");

    std::vector<MenuItem_t> arrItems;
    UINT nChoice = ID_CIRCLE;
    int iShown = 0;
    SetTrackPopupMenuTestHook(
        [&](CMenu* pMenu)
        {
            ++iShown;
            arrItems.clear();
            for (int i = 0; i < pMenu->GetMenuItemCount(); ++i)
            {
                CString strText;
                pMenu->GetMenuString(static_cast<UINT>(i), strText, MF_BYPOSITION);
                arrItems.push_back(
                    {pMenu->GetMenuItemID(i), strText,
                     (pMenu->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0});
            }
            return nChoice;
        });

    // No member is checked: the pressed button's item carries the tick. The choice runs.
    ShowToolbarDropDownMenu(ID_LINE, nullptr, 0);
    ASSERT_EQ(iShown, 1);
    ASSERT_EQ(arrItems.size(), 3u);
    EXPECT_EQ(arrItems[0].strText, "Free hand");
    EXPECT_FALSE(arrItems[0].bChecked);
    EXPECT_TRUE(arrItems[1].bChecked);
    EXPECT_EQ(arrItems[2].nID, ID_CIRCLE);
    EXPECT_TRUE(PumpMessagesUntil([pFirst] { return pFirst->m_arrCommands == std::vector<UINT>{ID_CIRCLE}; },
                                  WAIT_BOUND_MS));

    // A checked member carries it; a member the user hid is not offered.
    pFirst->SendMessage(TB_CHECKBUTTON, ID_CIRCLE, MAKELPARAM(TRUE, 0));
    pFirst->SetButtonHidden(0, TRUE);
    nChoice = 0;
    ShowToolbarDropDownMenu(ID_LINE, nullptr, 0);
    ASSERT_EQ(arrItems.size(), 2u);
    EXPECT_EQ(arrItems[0].nID, ID_LINE);
    EXPECT_FALSE(arrItems[0].bChecked);
    EXPECT_TRUE(arrItems[1].bChecked);

    // A command in no group, or on no toolbar of the face, shows nothing.
    ShowToolbarDropDownMenu(ID_ZOOM, nullptr, 0);
    ShowToolbarDropDownMenu(ID_ELSEWHERE, nullptr, 0);
    EXPECT_EQ(iShown, 2);

    // The lithography face looks at its own frame's toolbars only; a view's toolbar counts in
    // the acquisition face only.
    auto pViewBar = std::make_unique<CGroupToolBar>(ID_TOOLBAR_FIRST);
    ASSERT_TRUE(pViewBar->CreateEx(m_pFrame));
    ASSERT_TRUE(pViewBar->LoadToolBar(ID_TOOLBAR_FIRST));
    pViewBar->MakeDrawingGroup();
    CZoltMainFrame* pLitho = m_pApp->GetMainFrameOfKind(MAIN_FRAME_LITHOGRAPHY);
    ASSERT_NE(pLitho, nullptr);
    m_pApp->SetLithographyMode(true);
    ShowToolbarDropDownMenu(ID_LINE, pViewBar.get(), 0);
    EXPECT_EQ(iShown, 2);
    CGroupToolBar* pLithoBar = AddToolBar(pLitho, ID_TOOLBAR_FIRST);
    pLithoBar->MakeDrawingGroup();
    ShowToolbarDropDownMenu(ID_LINE, nullptr, 0);
    EXPECT_EQ(iShown, 3);
    EXPECT_EQ(arrItems.size(), 3u);
}
