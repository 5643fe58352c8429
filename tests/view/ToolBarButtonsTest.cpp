#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "app/GraphDocumentsTest.h"
#include "app/MainFrame.h"
#include "console/ChannelsView.h"
#include "console/GeneralScreenView.h"
#include "console/MainDAFrame.h"
#include "console/PositionView.h"
#include "console/WebCamView.h"
#include "console/ZoomPreviewView.h"
#include "controls/PPToolTip.h"
#include "litho/LithoCodeView.h"
#include "litho/LithoConfigView.h"
#include "litho/LithoDesignView.h"
#include "litho/MainLithoFrame.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/DC.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/StringResources.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/WindowMessages.h"
#include "remote/ManipulationView.h"
#include "resources/Resource.h"
#include "shell/ToolBarButtons.h"
#include "shell/ZoltToolBar.h"
#include "spectroscopy/SpectroscopyImagingAcquisitionView.h"
#include "view/CurveView.h"
#include "view/STMView.h"

namespace
{
constexpr DWORD WAIT_BOUND_MS = 10000;
constexpr int BUTTON_SIDE = 16;
constexpr COLORREF TRANSPARENT_COLOUR = RGB(255, 0, 255);
constexpr char NOT_AVAILABLE[] = " (not available yet)";

bool MenuHolds(CMenu* pMenu, UINT nID)
{
    for (int i = 0; pMenu && i < pMenu->GetMenuItemCount(); ++i)
        if (pMenu->GetMenuItemID(i) == nID || MenuHolds(pMenu->GetSubMenu(i), nID))
            return true;
    return false;
}

// The command's registered text: the prompt, a line break, the short name.
CString CommandText(UINT nID)
{
    char szText[256] = {};
    AfxLoadString(nID, szText, sizeof(szText));
    return szText;
}

CString ShortName(UINT nID)
{
    const CString strText = CommandText(nID);
    const int nBreak = strText.Find('\n');
    return nBreak >= 0 ? strText.Mid(nBreak + 1) : CString();
}

std::vector<UINT> Commands(const ToolBarButtons_t& toolbar)
{
    std::vector<UINT> arrIDs;
    for (const unsigned nID : toolbar.arrButtons)
        if (nID != BUTTON_SEPARATOR)
            arrIDs.push_back(nID);
    return arrIDs;
}

class ToolBarButtonsTest : public GraphDocumentsTest
{
protected:
    // The windows that show each toolbar: the menus of their kinds and the frame that runs the
    // commands of their buttons.
    struct Home_t
    {
        std::set<UINT> menus;
        CCmdTarget* pTarget = nullptr;
    };
    std::map<UINT, Home_t> ToolBarHomes()
    {
        std::map<UINT, Home_t> homes;
        const auto add =
            [&homes](const std::vector<UINT>& arrBars, std::initializer_list<UINT> menus, CCmdTarget* pTarget)
        {
            for (const UINT nBar : arrBars)
            {
                homes[nBar].menus.insert(menus);
                homes[nBar].pTarget = pTarget;
            }
        };
        CMainFrame* pMain = m_pApp->GetMainFrame();
        for (const UINT nKind : {IDR_STM, IDR_NEWMOVIE, IDR_SPECTROSCOPY_IMAGING, IDR_CITS, IDR_GRAPH_GROUP,
                                 IDR_ISOSURFACE, IDR_LITHO_CURVES, IDR_CITM})
            add(CMainFrame::GetToolBarSet(nKind), {nKind, IDR_MAINFRAME_DEFAULT}, pMain);
        // The curve windows' bars, whose commands their views run: the display states of every
        // kind among them, where each kind's menu names only its own.
        if (!m_pCurveView)
            m_pCurveView = std::make_unique<CCurveView>();
        for (const UINT nKind : {IDR_CURVE, IDR_CURVE_IV, IDR_CURVE_IZ, IDR_CURVE_FZ, IDR_CURVE_ZV,
                                 IDR_CURVE_PROFILE_ACTIVE, IDR_CURVE_HISTOGRAM})
            add(CMainFrame::GetToolBarSet(nKind), {nKind, IDR_MAINFRAME_DEFAULT}, m_pCurveView.get());
        add(CMainFrame::GetToolBarSet(IDR_MAINFRAME_DEFAULT), {IDR_MAINFRAME_DEFAULT}, pMain);
        add(CMainDAFrame::GetToolBarSet(IDR_DAFRAME, false), {IDR_DAFRAME}, m_pApp->GetMainDAFrame());
        // The wizard's bars, one for the tunneling head and one for the others.
        for (const UINT nKind : {IDR_DAFRAME, IDR_DAFRAME_STM})
            add(CMainDAFrame::GetToolBarSet(nKind, true), {nKind}, m_pApp->GetMainDAFrame());
        for (const UINT nKind : {IDR_LITHO_FRAME, IDR_LITHO_CODE, IDR_LITHO_DESIGN})
            add(CMainLithoFrame::GetToolBarSet(nKind), {nKind}, m_pApp->GetMainLithoFrame());
        // The code and design windows' own bars, whose commands their views run.
        CMainLithoFrame* pLitho = m_pApp->GetMainLithoFrame();
        if (!pLitho->GetCodeView())
            pLitho->OnViewCodeWindow();
        if (!pLitho->GetDesignView())
            pLitho->OnViewDesignWindow();
        PumpPendingMessages();
        add({IDR_LITHO_CODE}, {IDR_LITHO_CODE}, pLitho->GetCodeView());
        add({IDR_LITHO_DESIGN_VIEW}, {IDR_LITHO_DESIGN}, pLitho->GetDesignView());
        // The configuration editors' bar, whose commands the editors run.
        pLitho->InitLithoWindows();
        add({IDR_LITHO_DRAW_CONFIG}, {IDR_LITHO_DRAW_CONFIG}, pLitho->GetStartConfigView());
        // The channels viewers' own bar, whose commands their views run.
        if (!m_pChannelsView)
            m_pChannelsView = std::make_unique<CChannelsView>(1);
        add({IDR_CHANNELS}, {}, m_pChannelsView.get());
        // The general screen's bar, whose commands its view runs.
        if (!m_pGeneralScreen)
            m_pGeneralScreen = std::make_unique<CGeneralScreenView>();
        add({IDR_MAIN_CHANNEL}, {}, m_pGeneralScreen.get());
        // The manipulation window's bar, whose commands its view runs.
        if (!m_pManipulationView)
            m_pManipulationView = std::make_unique<CManipulationView>();
        add({IDR_MANIPULATION}, {}, m_pManipulationView.get());
        // The live spectroscopy-imaging map's bar, whose commands its view runs.
        if (!m_pSpectroscopyView)
            m_pSpectroscopyView = std::make_unique<CSpectroscopyImagingAcquisitionView>(1);
        add({IDR_SPECTROSCOPY_IMAGING_ACQUISITION}, {}, m_pSpectroscopyView.get());
        // The position window's bar, whose picks its view runs.
        if (!m_pPositionView)
            m_pPositionView = std::make_unique<CPositionView>();
        add({IDR_POSITION}, {}, m_pPositionView.get());
        // The optical microscope's bar, whose commands its view runs.
        if (!m_pWebCamView)
            m_pWebCamView = std::make_unique<CWebCamView>();
        add({IDR_WEBCAM}, {IDR_WEBCAM}, m_pWebCamView.get());
        // The zoom preview's bar, whose switch its view runs.
        if (!m_pZoomPreviewView)
            m_pZoomPreviewView = std::make_unique<CZoomPreviewView>();
        add({IDR_ZOOM_PREVIEW}, {}, m_pZoomPreviewView.get());
        return homes;
    }
    std::unique_ptr<CWebCamView> m_pWebCamView;
    std::unique_ptr<CChannelsView> m_pChannelsView;
    std::unique_ptr<CPositionView> m_pPositionView;
    std::unique_ptr<CZoomPreviewView> m_pZoomPreviewView;
    std::unique_ptr<CCurveView> m_pCurveView;
    std::unique_ptr<CGeneralScreenView> m_pGeneralScreen;
    std::unique_ptr<CManipulationView> m_pManipulationView;
    std::unique_ptr<CSpectroscopyImagingAcquisitionView> m_pSpectroscopyView;

    CSTMView* OpenImageWindow()
    {
        CImageSTM* pImage = OpenImage(32, 0);
        CView* pView = pImage ? FindView(pImage) : nullptr;
        PumpPendingMessages();
        return dynamic_cast<CSTMView*>(pView);
    }
    CView* FindView(CImageSTM* pImage) const
    {
        for (CDocument* pDoc : m_pApp->m_pDocTemplateSTM->GetDocuments())
            if (auto* pView = dynamic_cast<CSTMView*>(pDoc->GetFirstView());
                pView && pView->GetImage() == pImage)
                return pView;
        return nullptr;
    }
    CZoltToolBar* Bar(UINT nIDResource) const
    {
        return m_pApp->GetRepresentationFrame()->FindToolBar(nIDResource);
    }
    static void Update(CZoltToolBar* pBar) { pBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE); }
    static bool IsChecked(CZoltToolBar* pBar, UINT nID)
    {
        Update(pBar);
        return pBar->SendMessage(TB_ISBUTTONCHECKED, nID) != 0;
    }
    // A press and release of the mouse on the button, as the user clicks it.
    static void Click(CZoltToolBar* pBar, UINT nID)
    {
        Update(pBar);
        ASSERT_TRUE(pBar->SendMessage(TB_ISBUTTONENABLED, nID)) << nID;
        CRect rect;
        pBar->GetItemRect(pBar->CommandToIndex(nID), &rect);
        ASSERT_FALSE(rect.IsRectEmpty()) << nID;
        const QPoint point(rect.left + rect.Width() / 2, rect.top + rect.Height() / 2);
        QWidget* pTarget = pBar->GetWidget()->childAt(point);
        ASSERT_NE(pTarget, nullptr);
        // The frame holds its bars disabled for a moment after it laid them out.
        ASSERT_TRUE(PumpMessagesUntil([pTarget] { return pTarget->isEnabled(); }, WAIT_BOUND_MS));
        const QPoint local = pTarget->mapFrom(pBar->GetWidget(), point);
        QMouseEvent press(QEvent::MouseButtonPress, local, pTarget->mapToGlobal(local), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pTarget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, pTarget->mapToGlobal(local), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pTarget, &release);
    }
    void MenuCommand(UINT nID)
    {
        m_pApp->GetRepresentationFrame()->SendMessage(WM_COMMAND, nID, 0);
        PumpPendingMessages();
    }
};
} // namespace

TEST_F(ToolBarButtonsTest, EveryToolbarHasItsButtonsEachWithAPictureATipAndACommandOfItsWindows)
{
    const std::map<UINT, Home_t> homes = ToolBarHomes();
    for (const ToolBarButtons_t& toolbar : TOOLBAR_BUTTONS)
    {
        SCOPED_TRACE(toolbar.nIDResource);
        std::vector<UINT> arrRegistered;
        ASSERT_TRUE(GetToolBarResource(toolbar.nIDResource, &arrRegistered));
        EXPECT_EQ(arrRegistered, std::vector<UINT>(toolbar.arrButtons.begin(), toolbar.arrButtons.end()));
        const std::vector<UINT> arrCommands = Commands(toolbar);
        ASSERT_FALSE(arrCommands.empty());

        // One picture a button, side by side, none of them empty or of one colour.
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadBitmap(toolbar.nIDResource));
        BITMAP info{};
        ASSERT_TRUE(bitmap.GetBitmap(&info));
        EXPECT_EQ(info.bmHeight, BUTTON_SIDE);
        ASSERT_EQ(info.bmWidth, BUTTON_SIDE * static_cast<int>(arrCommands.size()));
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CBitmap* pOld = dc.SelectObject(&bitmap);
        for (std::size_t i = 0; i < arrCommands.size(); ++i)
        {
            std::set<COLORREF> colours;
            int nDrawn = 0;
            for (int y = 0; y < BUTTON_SIDE; ++y)
                for (int x = 0; x < BUTTON_SIDE; ++x)
                    if (const COLORREF cr = dc.GetPixel(static_cast<int>(i) * BUTTON_SIDE + x, y);
                        cr != TRANSPARENT_COLOUR)
                    {
                        colours.insert(cr);
                        ++nDrawn;
                    }
            EXPECT_GE(nDrawn, BUTTON_SIDE) << "button " << arrCommands[i];
            EXPECT_GE(colours.size(), 2u) << "button " << arrCommands[i];
        }
        dc.SelectObject(pOld);

        const auto home = homes.find(toolbar.nIDResource);
        ASSERT_NE(home, homes.end()) << "no window shows the toolbar";
        for (const UINT nID : arrCommands)
        {
            const CString strText = CommandText(nID);
            const int nBreak = strText.Find('\n');
            EXPECT_GT(nBreak, 0) << nID << " has no prompt";
            EXPECT_FALSE(ShortName(nID).IsEmpty()) << nID << " has no tip";
            bool bKnown = false;
            for (const UINT nMenu : home->second.menus)
            {
                CMenu menu;
                if (menu.LoadMenu(nMenu))
                    bKnown = bKnown || MenuHolds(&menu, nID);
            }
            AFX_CMDHANDLERINFO handler{};
            bKnown = bKnown || (home->second.pTarget &&
                                home->second.pTarget->OnCmdMsg(nID, CN_COMMAND, nullptr, &handler));
            // A button its window only keeps disabled (a camera driver's dialog, which this
            // system's cameras have not) is the window's too.
            bKnown = bKnown || (home->second.pTarget &&
                                home->second.pTarget->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, nullptr, &handler));
            // The code window's Debug button stands for itself: it is only shown pressed.
            bKnown = bKnown || nID == ID_LITHO_DEBUG;
            EXPECT_TRUE(bKnown) << nID << " is neither in its windows' menus nor a command of their window";
        }
    }
}

TEST_F(ToolBarButtonsTest, TheImageWindowsButtonsSayWhichCommandsAreNotAvailableAndKeepThemDisabled)
{
    ASSERT_NE(OpenImageWindow(), nullptr);
    std::set<UINT> available;
    for (const UINT nBar : CMainFrame::GetToolBarSet(IDR_STM))
    {
        SCOPED_TRACE(nBar);
        CZoltToolBar* pBar = Bar(nBar);
        ASSERT_NE(pBar, nullptr);
        std::vector<UINT> arrIDs;
        ASSERT_TRUE(GetToolBarResource(nBar, &arrIDs));
        ASSERT_EQ(pBar->GetCount(), static_cast<int>(arrIDs.size()));
        int nImages = 0;
        ASSERT_TRUE(CImageList::GetImageSize(pBar->GetImageListHandle(), nullptr, nullptr));
        Update(pBar);
        for (int i = 0; i < pBar->GetCount(); ++i)
        {
            const UINT nID = pBar->GetItemID(i);
            if (nID == 0)
                continue;
            UINT nGotID = 0;
            UINT nStyle = 0;
            int iImage = -1;
            pBar->GetButtonInfo(i, nGotID, nStyle, iImage);
            EXPECT_EQ(iImage, nImages++) << nID;
            // The picture the button shows, its magenta ground see-through.
            const QImage picture = CImageList::GetImage(pBar->GetImageListHandle(), iImage).toImage();
            ASSERT_FALSE(picture.isNull()) << nID;
            std::set<QRgb> colours;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    if (qAlpha(picture.pixel(x, y)) == 255)
                        colours.insert(picture.pixel(x, y));
            EXPECT_GE(colours.size(), 2u) << nID;
            EXPECT_FALSE(colours.count(qRgb(255, 0, 255))) << nID;
            const CString strTip = CPPToolTip::GetToolBarButtonTip(pBar, nID);
            if (strTip == ShortName(nID) + NOT_AVAILABLE)
            {
                EXPECT_FALSE(pBar->SendMessage(TB_ISBUTTONENABLED, nID)) << nID;
            }
            else
            {
                EXPECT_EQ(strTip, ShortName(nID)) << nID;
                available.insert(nID);
            }
        }
    }
    for (const UINT nID : std::initializer_list<UINT>{
             ID_ADD_PARAM_LAYER, ID_DISPLAY_TOPVIEW, ID_DISPLAY_3DSETTINGS, ID_SCREEN_LUT_SETTING,
             ID_PROCESS_PROFILE, ID_PROCESS_ZOOM, ID_FILTER_ROTATEANGLE, ID_FILTER_PLANE, ID_FILE_OPEN,
             ID_PROCESS_ROUGHNESS})
        EXPECT_TRUE(available.count(nID)) << nID;
}

TEST_F(ToolBarButtonsTest, TheTopViewButtonDoesWhatItsMenuCommandDoes)
{
    CSTMView* pView = OpenImageWindow();
    ASSERT_NE(pView, nullptr);
    CZoltToolBar* pDimension = Bar(IDR_STM_DIMENSION);
    ASSERT_NE(pDimension, nullptr);
    MenuCommand(ID_DISPLAY_3D);
    ASSERT_NE(pView->GetViewType(), 0);
    EXPECT_TRUE(IsChecked(pDimension, ID_DISPLAY_3D));
    EXPECT_FALSE(IsChecked(pDimension, ID_DISPLAY_TOPVIEW));

    Click(pDimension, ID_DISPLAY_TOPVIEW);
    EXPECT_TRUE(PumpMessagesUntil([pView] { return pView->GetViewType() == 0; }, WAIT_BOUND_MS));
    EXPECT_TRUE(IsChecked(pDimension, ID_DISPLAY_TOPVIEW));
    EXPECT_FALSE(IsChecked(pDimension, ID_DISPLAY_3D));

    // And back in 3D by its button, as the menu's 3D does.
    Click(pDimension, ID_DISPLAY_3D);
    EXPECT_TRUE(PumpMessagesUntil([pView] { return pView->GetViewType() != 0; }, WAIT_BOUND_MS));
}

TEST_F(ToolBarButtonsTest, AMouseToolIsChosenByItsButtonAsByItsMenuCommandAndShowsChecked)
{
    CSTMView* pView = OpenImageWindow();
    ASSERT_NE(pView, nullptr);
    CZoltToolBar* pProcesses = Bar(IDR_STM_PROCESSES);
    ASSERT_NE(pProcesses, nullptr);
    EXPECT_FALSE(IsChecked(pProcesses, ID_PROCESS_PROFILE));

    // In 3D a tool first turns the view to the top.
    MenuCommand(ID_DISPLAY_3D);
    Click(pProcesses, ID_PROCESS_PROFILE);
    ASSERT_TRUE(PumpMessagesUntil([pView] { return pView->GetToolState() == CSTMView::TOOL_STATE_LINE_WAIT; },
                                  WAIT_BOUND_MS));
    EXPECT_EQ(pView->GetToolKind(), CSTMView::TOOL_PROFILE);
    EXPECT_EQ(pView->GetViewType(), 0);
    EXPECT_TRUE(IsChecked(pProcesses, ID_PROCESS_PROFILE));
    EXPECT_FALSE(IsChecked(pProcesses, ID_PROCESS_ZOOM));

    // A right click leaves the tool; the menu command chooses it as the button did.
    pView->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(pView->GetToolState(), CSTMView::TOOL_STATE_IDLE);
    EXPECT_EQ(pView->GetToolKind(), CSTMView::TOOL_NONE);
    EXPECT_FALSE(IsChecked(pProcesses, ID_PROCESS_PROFILE));
    MenuCommand(ID_PROCESS_PROFILE);
    EXPECT_EQ(pView->GetToolState(), CSTMView::TOOL_STATE_LINE_WAIT);
    EXPECT_EQ(pView->GetToolKind(), CSTMView::TOOL_PROFILE);
    EXPECT_TRUE(IsChecked(pProcesses, ID_PROCESS_PROFILE));

    // Zoom takes over from the profile tool.
    Click(pProcesses, ID_PROCESS_ZOOM);
    ASSERT_TRUE(PumpMessagesUntil(
        [pView] { return pView->GetToolState() == CSTMView::TOOL_STATE_RECTANGLE_WAIT; }, WAIT_BOUND_MS));
    EXPECT_NE(pView->GetToolKind(), CSTMView::TOOL_PROFILE);
    EXPECT_TRUE(IsChecked(pProcesses, ID_PROCESS_ZOOM));
    EXPECT_FALSE(IsChecked(pProcesses, ID_PROCESS_PROFILE));
    pView->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(pView->GetToolState(), CSTMView::TOOL_STATE_IDLE);
    EXPECT_FALSE(IsChecked(pProcesses, ID_PROCESS_ZOOM));
}
