#include <gtest/gtest.h>

#include <QAction>
#include <QIcon>
#include <QMenu>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "app/MainFrame.h"
#include "app/ZoltApp.h"
#include "common/GuiTest.h"
#include "common/ProgramFolderTest.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "foundation/Dump.h"
#include "foundation/IniFile.h"
#include "foundation/MenuHelpers.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/StringResources.h"
#include "resources/Resource.h"
#include "shell/ToolbarHelpers.h"
#include "shell/ToolbarNames.h"
#include "shell/ZoltMainFrame.h"
#include "shell/ZoltToolBar.h"

namespace fs = std::filesystem;

namespace
{
constexpr DWORD WAIT_BOUND_MS = 10000;
// "Image Processes Toolbar" in the settings.
constexpr UINT BAR = IDR_STM_PROCESSES;
constexpr const char* SECTION = "Image Processes Toolbar";
constexpr const char* HIDE_SHOW = "Toolbars Hide/Show Button";
// Numbers no toolbar of the program carries, whose texts would replace the test's.
constexpr UINT ID_FREE = 32818;
constexpr UINT ID_LINE = 32819;
constexpr UINT ID_CIRCLE = 32820;
constexpr UINT ID_LINE_WIDTH = 32821;
constexpr UINT ID_ZOOM = 32822;
constexpr UINT ID_PAN = 32823;
constexpr UINT ID_NAMELESS = 32824;
constexpr UINT SEP = ID_TOOLBAR_SEPARATOR;

// A toolbar that records the commands that reach it.
class CRecordingToolBar : public CZoltToolBar
{
public:
    using CZoltToolBar::CZoltToolBar;
    std::vector<UINT> m_arrCommands;

protected:
    void OnDrawing(UINT nID) { m_arrCommands.push_back(nID); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingToolBar, CZoltToolBar)
ON_COMMAND_RANGE(ID_FREE, ID_NAMELESS, &CRecordingToolBar::OnDrawing)
END_MESSAGE_MAP()

// The program started in a folder of its own whose toolbar settings the test writes first.
class ZoltToolBarTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        RegisterStringResource(ID_FREE, "Draws freely\nFree");
        RegisterStringResource(ID_LINE, "Draws a line\nLine");
        RegisterStringResource(ID_CIRCLE, "Draws a circle\nCircle");
        RegisterStringResource(ID_LINE_WIDTH, "Sets the width\nLine width");
        RegisterStringResource(ID_ZOOM, "Zooms\nZoom");
        RegisterStringResource(ID_PAN, "Pans\nPan");
    }
    void TearDown() override
    {
        SetTrackPopupMenuTestHook({});
        ProgramFolderTest::TearDown();
    }

    // Writes the user's and the shipped toolbar settings, then starts the program.
    void Start(const char* pszUser, const char* pszDefaults = "")
    {
        std::ofstream(m_folder.Path() / "Ini" / "Toolbar.ini", std::ios::binary) << pszUser;
        std::ofstream(m_folder.Path() / "Ini" / "DefaultToolbar.ini", std::ios::binary) << pszDefaults;
        ASSERT_TRUE(StartProgram("ZoltToolBar"));
        m_pFrame = m_pApp->GetMainFrame();
        ASSERT_NE(m_pFrame, nullptr);
    }

    // A bar of the frame made as the frames make theirs; the frame owns it.
    CRecordingToolBar* AddBar(const std::vector<UINT>& arrIDs, CZoltToolBar* pBeside = nullptr)
    {
        EXPECT_TRUE(RegisterToolBarResource(BAR, arrIDs));
        auto* pBar = new CRecordingToolBar(BAR);
        m_pFrame->GetToolBars().Add(pBar);
        EXPECT_TRUE(
            pBar->CreateInFrame(BAR, CBRS_ALIGN_TOP, m_pFrame, pBeside, 0, IDB_BITMAP_HEAD, 16, TRUE));
        return pBar;
    }
    // The frame lets the bar go: its groups are written.
    void DropBar(CZoltToolBar* pBar)
    {
        CArray<CZoltToolBar*>& arrBars = m_pFrame->GetToolBars();
        for (int i = 0; i < arrBars.GetSize(); ++i)
            if (arrBars[i] == pBar)
                arrBars.RemoveAt(i);
        delete pBar;
    }
    CString Setting(const CString& strSection, const CString& strKey) const
    {
        return m_pApp->GetToolbarIniFile()->GetString(strSection, strKey);
    }

    // Which buttons the control shows, "." shown, "h" hidden, by index.
    static CString Shown(const CZoltToolBar& bar)
    {
        CString strShown;
        for (int i = 0; i < bar.GetCount(); ++i)
            strShown += (bar.GetButtonStyle(i) & TBBS_HIDDEN) ? "h" : ".";
        return strShown;
    }
    static std::vector<UINT> Members(const CZoltToolBar& bar, int nGroup, bool bVisibleOnly = false)
    {
        std::vector<UINT> arrMembers;
        if (const CArray<_ToolBarButtonInfo>* pGroup = bar.GetGroup(nGroup))
            for (const _ToolBarButtonInfo& member : *pGroup)
                if (!bVisibleOnly || member.bVisible)
                    arrMembers.push_back(member.nID);
        return arrMembers;
    }

    CMainFrame* m_pFrame = nullptr;
};

// The frame shows the command's prompt in its status bar.
CString StatusText(const CZoltMainFrame* pFrame)
{
    return pFrame->GetStatusText(0);
}
} // namespace

TEST_F(ZoltToolBarTest, AGroupLineIsReadAndWrittenBackByteForByte)
{
    const char* pszLine0 = "Default visible button: Line; Non visible buttons: Circle; Free, Line, Circle";
    const char* pszLine1 = "Default visible button: Zoom; Non visible buttons: ; Zoom, Pan";
    Start((CString("[Image Processes Toolbar]\nGroup0: ") + pszLine0 + "\nGroup1: " + pszLine1 + "\n")
              .GetString());
    CRecordingToolBar* pBar = AddBar({ID_FREE, ID_LINE, ID_CIRCLE, SEP, ID_ZOOM, ID_PAN});
    EXPECT_EQ(Members(*pBar, 0), (std::vector<UINT>{ID_FREE, ID_LINE, ID_CIRCLE}));
    EXPECT_EQ(Members(*pBar, 0, true), (std::vector<UINT>{ID_FREE, ID_LINE}));
    EXPECT_EQ(Members(*pBar, 1), (std::vector<UINT>{ID_ZOOM, ID_PAN}));
    EXPECT_EQ(pBar->GetGroup(2), nullptr);
    // Each slot shows its default button, with the drop-down arrow.
    EXPECT_EQ(Shown(*pBar), "h.h..h");
    EXPECT_TRUE(pBar->GetButtonStyle(1) & TBBS_DROPDOWN);
    EXPECT_FALSE(pBar->GetButtonStyle(3) & TBBS_DROPDOWN);

    m_pApp->GetToolbarIniFile()->SetString(SECTION, "Group0", "");
    DropBar(pBar);
    EXPECT_EQ(Setting(SECTION, "Group0"), pszLine0);
    EXPECT_EQ(Setting(SECTION, "Group1"), pszLine1);
}

TEST_F(ZoltToolBarTest, HidingTheSlotsButtonGivesTheSlotToTheFirstMemberShown)
{
    CString strSettings;
    strSettings.Format(
        "[Image Processes Toolbar]\nGroup0: Default visible button: Line; Non visible buttons: ; "
        "Free, Line, Circle\n[%s]\nImage Processes Toolbar Hide: %u\n",
        HIDE_SHOW, ID_LINE);
    Start(strSettings);
    CRecordingToolBar* pBar = AddBar({ID_FREE, ID_LINE, ID_CIRCLE});
    EXPECT_EQ(Shown(*pBar), ".hh");
    EXPECT_TRUE(pBar->IsButtonHidden(1));

    // Hiding the shown member by hand moves the slot on.
    pBar->SetButtonHidden(0, TRUE);
    EXPECT_EQ(Shown(*pBar), "hh.");
    // Hidden by the user, a member stays hidden even when chosen.
    pBar->SelectGroupButton(ID_LINE);
    EXPECT_EQ(Shown(*pBar), "hh.");
    // With every member hidden nothing shows, and the slot keeps its last button.
    pBar->SetButtonHidden(2, TRUE);
    EXPECT_EQ(Shown(*pBar), "hhh");
    // Shown again, the member is still hidden in its group, which then gives it the slot.
    pBar->SetButtonHidden(2, FALSE);
    EXPECT_EQ(Shown(*pBar), "hh.");
    DropBar(pBar);
    EXPECT_EQ(Setting(SECTION, "Group0"),
              "Default visible button: Circle; Non visible buttons: ; Free, Line, Circle");
}

TEST_F(ZoltToolBarTest, GroupLinesNameTheirMembersByText)
{
    // Group 1 is missing, so group 2 is never read; "Line" is a part of "Line width"; the
    // separator matches the default only; the nameless button joins nothing.
    Start("[Image Processes Toolbar]\n"
          "Group0: Default visible button: Separator; Non visible buttons: ; Line width, Separator\n"
          "Group2: Default visible button: Zoom; Non visible buttons: ; Zoom, Pan\n");
    CRecordingToolBar* pBar = AddBar({ID_FREE, ID_LINE, SEP, ID_LINE_WIDTH, ID_NAMELESS, ID_ZOOM, ID_PAN});
    EXPECT_EQ(Members(*pBar, 0), (std::vector<UINT>{ID_LINE, SEP, ID_LINE_WIDTH}));
    EXPECT_EQ(pBar->GetGroup(1), nullptr);
    EXPECT_EQ(pBar->FindGroup(ID_ZOOM), -1);
    EXPECT_EQ(pBar->FindGroup(ID_NAMELESS), -1);
    EXPECT_EQ(pBar->FindGroup(ID_FREE), -1);
}

TEST_F(ZoltToolBarTest, DamagedGroupLinesMakeNoGroupsAndCrashNothing)
{
    Start("[Image Processes Toolbar]\n"
          "Group0: Default visible button: Nothing; Non visible buttons: Pan; Zoom, Pan\n"
          "Group1: ;;;;Default visible button: \n"
          "Group2: Free\n"
          "Group3: Non visible buttons: Non visible buttons: Default visible button: \xFF\xFE;;\n"
          "Group4: Default visible button: Circle; Non visible buttons: ; Circle, Circle, Circle\n");
    CRecordingToolBar* pBar = AddBar({ID_FREE, ID_LINE, ID_CIRCLE, ID_ZOOM, ID_PAN});
    // A default that names no button gives the slot to the first member.
    EXPECT_EQ(Members(*pBar, 0), (std::vector<UINT>{ID_ZOOM, ID_PAN}));
    EXPECT_EQ(Members(*pBar, 0, true), (std::vector<UINT>{ID_ZOOM}));
    // The others name fewer than two buttons.
    EXPECT_EQ(pBar->GetGroup(1), nullptr);
    EXPECT_EQ(Shown(*pBar), "....h");
    DropBar(pBar);
    EXPECT_EQ(Setting(SECTION, "Group0"),
              "Default visible button: Zoom; Non visible buttons: Pan; Zoom, Pan");
    // Lines of groups that were not made stay as they were.
    EXPECT_EQ(Setting(SECTION, "Group2"), "Free");
}

TEST_F(ZoltToolBarTest, TheMenuRunsItsChoiceAndANotVisibleMemberKeepsTheSlotsButton)
{
    Start("[Image Processes Toolbar]\n"
          "Group0: Default visible button: Free; Non visible buttons: Circle; Free, Line, Circle\n");
    CRecordingToolBar* pBar = AddBar({ID_FREE, ID_LINE, ID_CIRCLE});
    std::vector<CString> arrTexts;
    std::vector<bool> arrIcons;
    UINT nChoice = ID_CIRCLE;
    SetTrackPopupMenuTestHook(
        [&](CMenu* pMenu)
        {
            arrTexts.clear();
            arrIcons.clear();
            for (int i = 0; i < pMenu->GetMenuItemCount(); ++i)
            {
                CString strText;
                pMenu->GetMenuString(static_cast<UINT>(i), strText, MF_BYPOSITION);
                arrTexts.push_back(strText);
                arrIcons.push_back(!pMenu->GetQMenu()->actions().at(i)->icon().isNull());
            }
            return nChoice;
        });
    // The drop-down arrow reaches the frame, which finds the bar of the button.
    ShowToolbarDropDownMenu(ID_FREE, nullptr, 0);
    EXPECT_EQ(arrTexts, (std::vector<CString>{"Free", "Line", "Circle"}));
    EXPECT_EQ(arrIcons, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(PumpMessagesUntil([pBar] { return pBar->m_arrCommands == std::vector<UINT>{ID_CIRCLE}; },
                                  WAIT_BOUND_MS));
    EXPECT_EQ(Shown(*pBar), ".hh");

    // With a toolbar for the icons, the items that are its buttons show their images.
    ASSERT_TRUE(RegisterToolBarResource(IDB_BITMAP_HEAD, {ID_LINE, ID_CIRCLE}));
    nChoice = ID_LINE;
    ShowToolbarDropDownMenu(ID_FREE, nullptr, IDB_BITMAP_HEAD);
    EXPECT_EQ(arrIcons, (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(PumpMessagesUntil(
        [pBar] {
            return pBar->m_arrCommands == std::vector<UINT>{ID_CIRCLE, ID_LINE};
        },
        WAIT_BOUND_MS));
    EXPECT_EQ(Shown(*pBar), "h.h");
}

TEST_F(ZoltToolBarTest, TheHideAndShowListsDecideInTheirOrder)
{
    // Free: in the user's Hide and Show, hidden. Line: shipped Hide, user's Show, shown. Circle:
    // shipped Hide only. Zoom: shipped Show only. Pan: named only inside longer numbers and as a
    // separator's number, kept.
    CString strUser;
    strUser.Format("[%s]\nImage Processes Toolbar Hide: %u;Separator2;Separator4;328061\n"
                   "Image Processes Toolbar Show: %u;%u;Separator%u\n",
                   HIDE_SHOW, ID_FREE, ID_FREE, ID_LINE, ID_PAN);
    CString strDefaults;
    strDefaults.Format("[%s]\nImage Processes Toolbar Hide: %u, %u\nImage Processes Toolbar Show: %u\n",
                       HIDE_SHOW, ID_LINE, ID_CIRCLE, ID_ZOOM);
    Start(strUser, strDefaults);
    CRecordingToolBar* pBar = AddBar({SEP, ID_FREE, SEP, ID_LINE, SEP, ID_CIRCLE, SEP, ID_ZOOM, SEP, ID_PAN});
    // The second and the fourth separator as loaded are gone, and the flags with them.
    ASSERT_EQ(pBar->GetCount(), 8);
    EXPECT_EQ(pBar->GetButtonFlagCount(), 8);
    const std::vector<UINT> arrExpected = {SEP, ID_FREE, ID_LINE, SEP, ID_CIRCLE, ID_ZOOM, SEP, ID_PAN};
    for (int i = 0; i < pBar->GetCount(); ++i)
        EXPECT_EQ(pBar->GetItemID(i), arrExpected[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(Shown(*pBar), ".h..h...");
    EXPECT_TRUE(pBar->IsButtonHidden(1));
    EXPECT_FALSE(pBar->IsButtonHidden(2));
    EXPECT_FALSE(pBar->IsButtonNotListed(1));
}

TEST_F(ZoltToolBarTest, SeparatorNumbersCountTheSeparatorsOfTheBarAsLoaded)
{
    Start("");
    CRecordingToolBar* pBar = AddBar({ID_FREE, SEP, ID_LINE, SEP, ID_CIRCLE, SEP});
    const struct
    {
        const char* pszHide;
        std::vector<UINT> arrLeft;
    } arrCases[] = {
        {"Separator0", {ID_FREE, ID_LINE, SEP, ID_CIRCLE, SEP}},
        {"Separator1", {ID_FREE, ID_LINE, SEP, ID_CIRCLE, SEP}},
        {"Separator3", {ID_FREE, SEP, ID_LINE, SEP, ID_CIRCLE}},
        {"Separator1;Separator3", {ID_FREE, ID_LINE, SEP, ID_CIRCLE}},
        // Beyond the bar's separators nothing goes; the word without a number counts as 0.
        {"Separator9", {ID_FREE, SEP, ID_LINE, SEP, ID_CIRCLE, SEP}},
        {"Separator", {ID_FREE, ID_LINE, SEP, ID_CIRCLE, SEP}},
    };
    for (const auto& testCase : arrCases)
    {
        m_pApp->GetToolbarIniFile()->SetString(HIDE_SHOW, "Image Processes Toolbar Hide", testCase.pszHide);
        ApplyToolbarHideShowSettings(pBar, BAR);
        std::vector<UINT> arrLeft;
        for (int i = 0; i < pBar->GetCount(); ++i)
            arrLeft.push_back(pBar->GetItemID(i));
        EXPECT_EQ(arrLeft, testCase.arrLeft) << testCase.pszHide;
        EXPECT_EQ(pBar->GetButtonFlagCount(), pBar->GetCount()) << testCase.pszHide;
    }
}

TEST_F(ZoltToolBarTest, TheBarShowsPromptsAndTakesItsStatesFromConditions)
{
    Start("");
    CRecordingToolBar* pBar = AddBar({ID_FREE, SEP, ID_LINE});
    m_pFrame->SetStatusText("Ready", 0, TRUE);
    CRect rect;
    pBar->GetItemRect(2, &rect);
    pBar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(rect.left + 2, rect.top + 2));
    EXPECT_EQ(StatusText(m_pFrame), "Draws a line");
    // Off the buttons the prompt stays; leaving the bar brings the frame's text back.
    pBar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
    EXPECT_EQ(StatusText(m_pFrame), "Draws a line");
    pBar->SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(StatusText(m_pFrame), "Ready");

    EXPECT_EQ(pBar->GetToolTipHeader(ID_FREE), "");
    EXPECT_EQ(pBar->GetButtonText(ID_NAMELESS), "");
    EXPECT_EQ(pBar->GetImageIndex(IDB_BITMAP_HEAD), -1);

    // A press disables every frame's toolbars until the frame's timer enables them again.
    pBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    EXPECT_FALSE(pBar->IsWindowEnabled());
    EXPECT_TRUE(PumpMessagesUntil([pBar] { return pBar->IsWindowEnabled() != FALSE; }, WAIT_BOUND_MS));
    EXPECT_TRUE(pBar->IsItemEnabled(pBar->GetSafeHwnd(), 0, ID_FREE));
    pBar->SendMessage(TB_ENABLEBUTTON, ID_FREE, MAKELPARAM(FALSE, 0));
    EXPECT_FALSE(pBar->IsItemEnabled(pBar->GetSafeHwnd(), 0, ID_FREE));
}

TEST_F(ZoltToolBarTest, AViewsBarLoadsItsOwnButtonsAndImages)
{
    Start("[Image Processes Toolbar]\n"
          "Group0: Default visible button: Line; Non visible buttons: ; Free, Line\n");
    ASSERT_TRUE(RegisterToolBarResource(BAR, {ID_FREE, ID_LINE}));
    CZoltToolBar bar(BAR);
    EXPECT_TRUE(bar.Create(m_pFrame));
    EXPECT_EQ(bar.GetCount(), 2);
    EXPECT_FALSE(bar.GetBarStyle() & CBRS_GRIPPER);
    // Its groups are the caller's to prepare.
    EXPECT_EQ(Shown(bar), "..");
    bar.InitGroups();
    EXPECT_EQ(Shown(bar), "h.");
    // The bitmap of the bar's resource id gives the buttons their images.
    EXPECT_NE(bar.SendMessage(TB_GETIMAGELIST), 0);
    // A resource id that names no bitmap: the buttons keep no images.
    ASSERT_TRUE(RegisterToolBarResource(BAR + 2000, {ID_FREE}));
    CZoltToolBar plain(BAR + 2000);
    EXPECT_TRUE(plain.Create(m_pFrame));
    EXPECT_EQ(plain.SendMessage(TB_GETIMAGELIST), 0);
    CZoltToolBar missing(BAR + 1000);
    EXPECT_FALSE(missing.Create(m_pFrame));
    bar.DestroyWindow();
    plain.DestroyWindow();
    missing.DestroyWindow();
}

namespace
{
// An application whose acquisition frame may run its wizard and whose head has a type.
class CNamingApp : public CCommonApp
{
public:
    bool IsAcquisitionWizard() const override { return m_bWizard; }
    CString GetActiveHeadType() const override { return m_strHeadType; }
    bool m_bWizard = false;
    CString m_strHeadType;
};
} // namespace

TEST(ToolbarNames, NamesFollowTheTablesTheWizardAndTheHead)
{
    CNamingApp app;
    ASSERT_EQ(GetCommonApp(), &app);
    EXPECT_EQ(GetToolbarName(IDR_MAINFRAME_DEFAULT), "Main Representation Toolbar");
    EXPECT_EQ(GetToolbarName(IDR_STM_PROCESSES), "Image Processes Toolbar");
    EXPECT_EQ(GetToolbarName(IDR_POSITION), "Position Toolbar");
    EXPECT_EQ(GetToolbarName(1), "");
    EXPECT_EQ(GetToolbarName(IDR_MAIN_CHANNEL), "Main Channel Toolbar DA");
    app.m_bWizard = true;
    EXPECT_EQ(GetToolbarName(IDR_MAIN_CHANNEL), "Main Channel Toolbar DAW");
    EXPECT_EQ(GetToolbarName(IDR_WEBCAM), "Optical Microscope Toolbar DAW");
    app.m_strHeadType = "MFM";
    EXPECT_EQ(GetToolbarName(IDR_DAFRAME_GENERAL), "Mfm Toolbar General");
    app.m_strHeadType = "AFM";
    EXPECT_EQ(GetToolbarName(IDR_DAFRAME_PROCESSES), "Afm Toolbar Processes");
    app.m_strHeadType = "stm";
    EXPECT_EQ(GetToolbarName(IDR_DAFRAME_GENERAL), "Afm Toolbar General");

    EXPECT_EQ(GetRepresentationName(IDR_DAFRAME, false), "Acquisition - Advanced");
    EXPECT_EQ(GetRepresentationName(IDR_DAFRAME, true), "Acquisition - Wizard");
    EXPECT_EQ(GetRepresentationName(IDR_DAFRAME_WIZARD, false), "Acquisition - Wizard");
    EXPECT_EQ(GetRepresentationName(IDR_STM, true), "Representation - Image STM");
    EXPECT_EQ(GetRepresentationName(IDR_LITHO_DRAW_CONFIG, false), "Lithography - Code");
    EXPECT_EQ(GetRepresentationName(IDR_STM_PROCESSES, false), "");

    EXPECT_EQ(GetChannelUserName(2), "3d Modes");
    EXPECT_EQ(GetChannelUserName(11), "Thermovoltage");
    EXPECT_EQ(GetChannelUserName(12), "");
    EXPECT_EQ(GetChannelUserName(-1), "");
}

using MenuTextTest = GuiTest;

TEST_F(MenuTextTest, AMenusItemTextIsFoundDepthFirst)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreateMenu());
    CMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    sub.AppendMenu(MF_STRING, ID_LINE, "&Line in the submenu");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), "&Draw");
    menu.AppendMenu(MF_STRING, ID_LINE, "Line at the top");
    menu.AppendMenu(MF_STRING, ID_ZOOM, "Zoom");
    EXPECT_EQ(FindMenuItemText(&menu, ID_LINE), "&Line in the submenu");
    EXPECT_EQ(FindMenuItemText(&menu, ID_ZOOM), "Zoom");
    EXPECT_EQ(FindMenuItemText(&menu, ID_PAN), "");
    EXPECT_EQ(FindMenuItemText(nullptr, ID_ZOOM), "");
}
