#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "LiveViewFixture.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "common/ClipboardHolder.h"
#include "common/EchoingThread.h"
#include "common/TemporaryFolder.h"
#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "files/GraphReader.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "foundation/PathHelpers.h"
#include "foundation/ZoltStream.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"

namespace
{
// The texts of a menu's entries, "-" for a separator.
std::vector<CString> Texts(const CMenu* pMenu)
{
    std::vector<CString> arrTexts;
    for (int i = 0; pMenu && i < pMenu->GetMenuItemCount(); ++i)
    {
        CString strText;
        pMenu->GetMenuString(static_cast<UINT>(i), strText, MF_BYPOSITION);
        arrTexts.push_back(
            pMenu->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR ? CString("-") : strText);
    }
    return arrTexts;
}

// The submenu of the entry of that text; null without one.
CMenu* SubMenu(const CMenu* pMenu, const char* pszText)
{
    const std::vector<CString> arrTexts = Texts(pMenu);
    for (size_t i = 0; i < arrTexts.size(); ++i)
        if (arrTexts[i] == pszText)
            return pMenu->GetSubMenu(static_cast<int>(i));
    return nullptr;
}

// The general screen in a window of its own over the test document; its menus answered by the
// test's choice.
class ChannelsContextMenuTest : public LiveViewTest
{
protected:
    void SetUp() override
    {
        LiveViewTest::SetUp();
        SetSavingOptions(&m_saving);
        m_saving.SetName("sample");
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Main Channel", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     CRect(0, 0, 300, 300)));
        // A view deletes itself with its window.
        m_pView = new CGeneralScreenView;
        m_pView->Initialize(0);
        ASSERT_TRUE(m_pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 250, 250), m_pFrame,
                                    AFX_IDW_PANE_FIRST));
        ShowTheChannel(*m_pView);
    }
    void TearDown() override
    {
        SetTrackPopupMenuTestHook({});
        if (m_pFrame && m_pFrame->GetSafeHwnd())
            m_pFrame->DestroyWindow();
        SetSavingOptions(nullptr);
        LiveViewTest::TearDown();
    }
    // Opens window 0's menu; the hook looks at it and picks the command.
    void OpenMenu(const std::function<UINT(CMenu*)>& choose)
    {
        SetTrackPopupMenuTestHook(choose);
        m_pView->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_pView->GetSafeHwnd()), 0);
        SetTrackPopupMenuTestHook({});
    }
    // The id of the item of that text in the popup; 0 without one.
    static UINT ItemID(const CMenu* pMenu, const char* pszText)
    {
        const std::vector<CString> arrTexts = Texts(pMenu);
        for (size_t i = 0; i < arrTexts.size(); ++i)
            if (arrTexts[i] == pszText)
                return pMenu->GetMenuItemID(static_cast<int>(i));
        return 0;
    }
    CViewerSettings& Window() { return *m_pView->GetWindowSettings(0); }

    CSavingOptions m_saving;
    CFrameWnd* m_pFrame = nullptr;
    CGeneralScreenView* m_pView = nullptr;
};

TEST_F(ChannelsContextMenuTest, TheGeneralScreensMenuFollowsTheWindowsState)
{
    // A second channel neither acquired nor shown by a layout, and one with two units shown.
    AddTestInputChannel(*m_doc.GetChannelsManagerInput(), "Hidden", 2, 2, CString(), PRIMARY_GROUP_STANDARD,
                        false, 1.0);
    Window().GetChannelSettings(1)->SetShown(false);
    Window().GetChannelSettings(0)->m_strFilter = "Plane";
    std::vector<CString> arrTop;
    std::vector<CString> arrSecond;
    std::vector<CString> arrChannels;
    std::vector<CString> arrLoad;
    UINT nSecondEnable = 0;
    UINT nFft = 0;
    UINT nPlane = 0;
    UINT nForwardBackward = 0;
    OpenMenu(
        [&](CMenu* pMenu)
        {
            arrTop = Texts(pMenu);
            arrSecond = Texts(SubMenu(pMenu, "2nd Channel"));
            arrChannels = Texts(SubMenu(pMenu, "Channel"));
            arrLoad = Texts(SubMenu(pMenu, "Load configuration"));
            nSecondEnable = pMenu->GetMenuState(ID_ENABLE_2ND_CHANNEL, MF_BYCOMMAND);
            nFft = pMenu->GetMenuState(ID_CHANNELS_FILTER_FFT, MF_BYCOMMAND);
            nPlane = pMenu->GetMenuState(ID_CHANNELS_FILTER_PLANE, MF_BYCOMMAND);
            nForwardBackward = pMenu->GetMenuState(ID_CHANNELS_DIRECTION_FORWARD_BACKWARD, MF_BYCOMMAND);
            return 0U;
        });
    for (const CString& strText : arrTop)
    {
        EXPECT_NE(strText, "From Selected Channel");
        EXPECT_NE(strText, "To Selected Channel");
    }
    ASSERT_EQ(arrTop.size(), 19U);
    EXPECT_EQ(arrTop[14], "Load configuration");
    EXPECT_EQ(arrTop[15], "-");
    EXPECT_EQ(arrTop[16], "Copy");
    EXPECT_EQ(arrTop.back(), "Copy Image");
    // Trace 1 hidden: only its switch, greyed outside the oscilloscope.
    EXPECT_EQ(arrSecond, std::vector<CString>{"Enable 2nd Channel"});
    EXPECT_TRUE(nSecondEnable & MF_GRAYED);
    // The image filters only, the window's own checked.
    EXPECT_EQ(nFft, MENU_ITEM_NOT_FOUND);
    EXPECT_TRUE(nPlane & MF_CHECKED);
    EXPECT_TRUE(nForwardBackward & MF_GRAYED);
    EXPECT_EQ(arrChannels, std::vector<CString>{"Channel 1"});
    // No layout file beside the layouts' file: "Other..." alone.
    EXPECT_EQ(arrLoad, std::vector<CString>{"Other..."});

    // In the oscilloscope the 2nd trace's switch is there to use, and the line filters too.
    Window().SetOsci(true);
    OpenMenu(
        [&](CMenu* pMenu)
        {
            nSecondEnable = pMenu->GetMenuState(ID_ENABLE_2ND_CHANNEL, MF_BYCOMMAND);
            nFft = pMenu->GetMenuState(ID_CHANNELS_FILTER_FFT, MF_BYCOMMAND);
            return ID_ENABLE_2ND_CHANNEL;
        });
    EXPECT_FALSE(nSecondEnable & MF_GRAYED);
    EXPECT_NE(nFft, MENU_ITEM_NOT_FOUND);
    EXPECT_TRUE(Window().GetChannelSettings(1)->IsShown());
    OpenMenu([&](CMenu* pMenu) { return arrSecond = Texts(SubMenu(pMenu, "2nd Channel")), 0U; });
    EXPECT_EQ(arrSecond.size(), 5U);
}

TEST_F(ChannelsContextMenuTest, AChosenUnitFilterOrDirectionChangesTheWindowsTrace)
{
    CChannelInput* pTwoUnits = AddTestInputChannel(*m_doc.GetChannelsManagerInput(), "Topography", 3, 3,
                                                   CString(), PRIMARY_GROUP_STANDARD, false, 1.0);
    pTwoUnits->SetUnit("nm", 10.0, 0.0, -1);
    pTwoUnits->SetEnabled(true);
    ASSERT_EQ(pTwoUnits->GetUnitCount(), 2);
    const CString strLastUnit = pTwoUnits->GetUnitName(pTwoUnits->GetUnitCount() - 1);
    OpenMenu(
        [&](CMenu* pMenu)
        {
            CMenu* pUnits = SubMenu(SubMenu(pMenu, "Channel"), "Topography");
            return pUnits ? ItemID(pUnits, strLastUnit) : 0U;
        });
    EXPECT_EQ(Window().GetChannelSettings(0)->GetChannel(), pTwoUnits);
    EXPECT_EQ(Window().GetChannelSettings(0)->GetUnit(), strLastUnit);
    // The new channel and unit are the checked ones next time.
    UINT nState = 0;
    OpenMenu(
        [&](CMenu* pMenu)
        {
            CMenu* pUnits = SubMenu(SubMenu(pMenu, "Channel"), "Topography");
            nState = pUnits ? pUnits->GetMenuState(ItemID(pUnits, strLastUnit), MF_BYCOMMAND) : 0;
            return ID_CHANNELS_FILTER_DERI;
        });
    EXPECT_TRUE(nState & MF_CHECKED);
    EXPECT_EQ(Window().GetChannelSettings(0)->m_strFilter, "Deri");

    // The view's own commands come through its messages.
    OpenMenu([](CMenu*) { return ID_CHANNELS_DIRECTION_BACKWARD; });
    OpenMenu([](CMenu*) { return ID_CHANNELS_SAVE; });
    const bool bSaved = Window().IsSave();
    PumpMessagesUntil(
        [&] { return Window().GetChannelSettings(0)->GetDirection() == 1 && Window().IsSave() != bSaved; },
        5000);
    EXPECT_EQ(Window().GetChannelSettings(0)->GetDirection(), 1);
    OpenMenu([](CMenu*) { return ID_CHANNELS_OSCI; });
    EXPECT_TRUE(PumpMessagesUntil([&] { return Window().IsOsci(); }, 5000));
}

TEST_F(ChannelsContextMenuTest, TheFirstAndTheLastLayoutFileOfTheFolderLoad)
{
    CTemporaryFolder folder;
    for (const char* pszName : {"alpha.view", "beta.view", "omega.view", "notes.txt"})
        std::ofstream(folder.Path() / pszName) << "[General Settings]\n";
    CChannelsViewerManager& layouts = *GetChannelsViewerManager();
    const CString strFolder = folder.Path().string().c_str();
    const CString strOldIni = CIniFile::GetIniFolder();
    CIniFile::SetIniFolder(strFolder);
    layouts.LoadLayoutFiles();
    CIniFile::SetIniFolder(strOldIni);
    layouts.LoadLayout(AppendPathName(strFolder, "beta.view"));
    ASSERT_EQ(layouts.GetLayoutFileName(), AppendPathName(strFolder, "beta.view"));
    for (const char* pszName : {"alpha", "omega"})
    {
        std::vector<CString> arrLoad;
        OpenMenu(
            [&](CMenu* pMenu)
            {
                CMenu* pLoad = SubMenu(pMenu, "Load configuration");
                arrLoad = Texts(pLoad);
                return ItemID(pLoad, pszName);
            });
        EXPECT_EQ(arrLoad, (std::vector<CString>{"Other...", "-", "alpha", "beta", "omega"}));
        EXPECT_EQ(layouts.GetLayoutFileName(), AppendPathName(strFolder, CString(pszName) + ".view"))
            << pszName;
    }
    // A command past the files loads nothing.
    std::vector<ChannelAndUnitSel_t> arrNoItems;
    m_pView->ExecuteContextCommand(0, CParentChannelsView::FIRST_CONTEXT_ITEM_ID + 7, arrNoItems,
                                   {"alpha.view"});
    EXPECT_EQ(layouts.GetLayoutFileName(), AppendPathName(strFolder, "omega.view"));
}

TEST_F(ChannelsContextMenuTest, CopyImagePutsTheAcquiredImageOnTheClipboardAndSaysSoOnceIfAsked)
{
    SetImage({10, 20, 30, 40}, true);
    int nBoxes = 0;
    SetMessageBoxTestHook(
        [&](const MessageBoxParams_t& params)
        {
            ++nBoxes;
            EXPECT_TRUE(params.strText.Find("successfully copied to the clipboard") >= 0) << params.strText;
            // Not again for this run.
            return IDOK | static_cast<int>(MB_CHECKBOXCHECKED);
        });
    OpenMenu([](CMenu*) { return ID_COPY_ACQ_IMAGE_CLIPBOARD; });
    EXPECT_EQ(nBoxes, 1);
    // The clipboard's block: the image's name and its native file.
    CTemporaryFolder folder;
    const std::filesystem::path path = folder.Path() / "pasted.stp";
    ASSERT_TRUE(OpenClipboard(nullptr));
    const HANDLE hBlock = GetClipboardData(RegisterClipboardFormatA(CLIPBOARD_FORMAT_GRAPH));
    const auto* pBytes = hBlock ? static_cast<const BYTE*>(GlobalLock(hBlock)) : nullptr;
    _sClipboardGraph_t header{};
    if (pBytes && GlobalSize(hBlock) >= sizeof(header))
    {
        std::memcpy(&header, pBytes, sizeof(header));
        if (header.bDataIncluded && GlobalSize(hBlock) >= sizeof(header) + header.ullDataLength)
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(pBytes + sizeof(header)),
                       static_cast<std::streamsize>(header.ullDataLength));
        GlobalUnlock(hBlock);
    }
    CloseClipboard();
    EXPECT_STREQ(header.szFileName, "sample - Channel 1");
    const CString strPath = path.string().c_str();
    CZoltStream stream;
    ASSERT_TRUE(stream.Open(strPath));
    const CGraphReader reader;
    CGraph* pGraph = nullptr;
    ASSERT_EQ(reader.ReadSingleGraph(&stream, &pGraph, nullptr, GRAPH_FILE_TYPE_NONE), GRAPH_READ_OK);
    std::unique_ptr<CGraph> pOwned(pGraph);
    ASSERT_TRUE(pGraph->IsImageSTM());
    const auto* pImage = static_cast<CImageSTM*>(pGraph);
    EXPECT_EQ(pImage->GetColumns(), 4);

    OpenMenu([](CMenu*) { return ID_COPY_ACQ_IMAGE_CLIPBOARD; });
    EXPECT_EQ(nBoxes, 1) << "asked not to show it again";

    // A busy clipboard is said so and nothing is copied.
    const CHeldOnOtherThread held = HoldTheClipboard();
    SetMessageBoxTestHook(
        [&](const MessageBoxParams_t& params)
        {
            EXPECT_EQ(params.strText, "Error when opening clipboard!");
            ++nBoxes;
            return IDOK;
        });
    EXPECT_FALSE(m_pView->CopyImageToClipboard(Window()));
    EXPECT_EQ(nBoxes, 2);
}

TEST_F(ChannelsContextMenuTest, NoImageNoCopy)
{
    // No image of the trace's channel, and no channel at all.
    EXPECT_EQ(CParentChannelsView::MakeAcquiredCopy(Window()), nullptr);
    SetImage({1, 2}, false);
    Window().GetChannelSettings(0)->SetDirection(VIEWER_DIRECTION_BACKWARD);
    EXPECT_NE(CParentChannelsView::MakeAcquiredCopy(Window()), nullptr)
        << "the backward image without a forward one";
    Window().GetChannelSettings(0)->SetChannel(nullptr);
    EXPECT_EQ(CParentChannelsView::MakeAcquiredCopy(Window()), nullptr);
}
} // namespace

namespace
{
TEST_F(ChannelsContextMenuTest, TheScanLineToolTakesTheLineUnderTheClickAndTheRightButtonGivesUp)
{
    CTopo topo;
    SetTopo(&topo);
    CEchoingThread thread;
    SetThreadDSP(&thread.Get());
    thread.Get().SetAction(THREAD_DO_SCANXY);
    m_board.m_iNumPoints = 256;
    m_board.m_iNumPointScanLine = 77;
    const RECT image = m_pView->GetImageRect(0);
    const auto click = [this](UINT message, int iY)
    { m_pView->SendMessage(message, 0, MAKELPARAM(m_pView->GetImageRect(0).left + 3, iY)); };

    // Chosen from the menu, the tool waits for the click; the top edge is line 0.
    OpenMenu([](CMenu*) { return ID_CHANNELS_SCAN_LINE; });
    ASSERT_TRUE(PumpMessagesUntil([this] { return m_pView->IsScanLineToolActive(); }, 5000));
    click(WM_LBUTTONDOWN, image.top);
    EXPECT_FALSE(m_pView->IsScanLineToolActive());
    EXPECT_EQ(m_board.m_iNumPointScanLine, 0);
    EXPECT_EQ(thread.Get().GetAction(), THREAD_DO_SCANXY) << "the scan goes on from the line";
    // The middle of the image, the last line at the bottom edge.
    EXPECT_NEAR(m_pView->ScanLineAt((image.top + image.bottom) / 2), 128, 1);
    EXPECT_EQ(m_pView->ScanLineAt(image.bottom), 255);

    // The right button gives up: no line taken and no menu, until the next right click.
    m_board.m_iNumPointScanLine = 77;
    m_pView->SendMessage(WM_COMMAND, ID_CHANNELS_SCAN_LINE, 0);
    ASSERT_TRUE(m_pView->IsScanLineToolActive());
    int nMenus = 0;
    SetTrackPopupMenuTestHook([&](CMenu*) { return ++nMenus, 0U; });
    click(WM_RBUTTONDOWN, image.top);
    m_pView->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_pView->GetSafeHwnd()), 0);
    EXPECT_FALSE(m_pView->IsScanLineToolActive());
    EXPECT_EQ(nMenus, 0);
    m_pView->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_pView->GetSafeHwnd()), 0);
    EXPECT_EQ(nMenus, 1);
    EXPECT_EQ(m_board.m_iNumPointScanLine, 77);
    SetThreadDSP(nullptr);
    SetTopo(nullptr);
}
} // namespace

TEST_F(ChannelsContextMenuTest, TheConfigurationIsSavedAsAndLoadedFromAFileOfTheUsersChoice)
{
    CTemporaryFolder folder;
    const CString strFile = AppendPathName(folder.Path().string().c_str(), "mine.view");
    SetFileDialogTestHook([&](const CFileDialog&) { return strFile; });
    CChannelsViewerManager& layouts = *GetChannelsViewerManager();
    layouts.LoadLayoutFiles();
    Window().GetChannelSettings(0)->m_lfRange = 42.0;
    OpenMenu([&](CMenu* pMenu) { return ItemID(pMenu, "Save configuration as ..."); });
    PumpPendingMessages();
    ASSERT_TRUE(std::filesystem::exists(folder.Path() / "mine.view"));

    // Changed since, the layouts come back from the file.
    Window().GetChannelSettings(0)->m_lfRange = 7.0;
    OpenMenu([&](CMenu* pMenu) { return ItemID(SubMenu(pMenu, "Load configuration"), "Other..."); });
    PumpPendingMessages();
    EXPECT_EQ(layouts.GetLayoutFileName(), strFile);
    EXPECT_DOUBLE_EQ(Window().GetChannelSettings(0)->m_lfRange, 42.0);
    SetFileDialogTestHook(nullptr);
}
