#include "console/ChannelsView.h"

#include <algorithm>
#include <array>

#include "acquisition/AcquisitionSettings.h"
#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/ChannelsViewerSettings.h"
#include "acquisition/FastAcqModeSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ViewerChannelSettings.h"
#include "acquisition/ViewerSettings.h"
#include "console/ConsoleAccessors.h"
#include "console/DAFrame.h"
#include "console/DialogViewerSettings.h"
#include "console/Layer.h"
#include "console/MainDAFrame.h"
#include "foundation/Logger.h"
#include "foundation/ParametersFile.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Menu.h"
#include "resources/Resource.h"
#include "shell/SquareMDIChildWnd.h"
#include "shell/ZoltToolBar.h"

namespace
{
// A viewer's views, each with its own range edit, scroll bar and auto-scale button.
constexpr UINT VIEWS = 16;

// The number-of-views commands and the numbers they choose.
struct ViewsCommand_t
{
    UINT nID;
    int n;
};
constexpr ViewsCommand_t VIEWS_COMMANDS[] = {
    {ID_CHANNELS_NUMBER_OF_CHANNELS_1, 1},   {ID_CHANNELS_NUMBER_OF_CHANNELS_2, 2},
    {ID_CHANNELS_NUMBER_OF_CHANNELS_3, 3},   {ID_CHANNELS_NUMBER_OF_CHANNELS_4, 4},
    {ID_CHANNELS_NUMBER_OF_CHANNELS_6, 6},   {ID_CHANNELS_NUMBER_OF_CHANNELS_8, 8},
    {ID_CHANNELS_NUMBER_OF_CHANNELS_9, 9},   {ID_CHANNELS_NUMBER_OF_CHANNELS_12, 12},
    {ID_CHANNELS_NUMBER_OF_CHANNELS_15, 15}, {ID_CHANNELS_NUMBER_OF_CHANNELS_16, 16},
};

int ViewsOfCommand(UINT nID)
{
    for (const ViewsCommand_t& command : VIEWS_COMMANDS)
        if (command.nID == nID)
            return command.n;
    return 0;
}
} // namespace

BEGIN_MESSAGE_MAP(CChannelsView, CParentChannelsView)
ON_WM_CREATE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_CONTEXTMENU()
// Its views' menu goes through the viewer settings bar, in place of the general screen's handling.
ON_COMMAND_RANGE(ID_CHANNELS_OSCI, ID_CHANNELS_OSCI, &CChannelsView::OnViewCommand)
ON_COMMAND_RANGE(ID_CHANNELS_SAVE, ID_CHANNELS_SAVE, &CChannelsView::OnViewCommand)
ON_COMMAND_RANGE(ID_CHANNELS_DIRECTION_FORWARD, ID_CHANNELS_DIRECTION_FORWARD_BACKWARD,
                 &CChannelsView::OnViewCommand)
ON_COMMAND_RANGE(ID_CHANNELS_DIRECTION_FORWARD_2, ID_CHANNELS_DIRECTION_FORWARD_BACKWARD_2,
                 &CChannelsView::OnViewCommand)
ON_COMMAND_RANGE(ID_CHANNELS_NUMBER_OF_CHANNELS_1, ID_CHANNELS_NUMBER_OF_CHANNELS_16,
                 &CChannelsView::OnNumberOfViews)
ON_UPDATE_COMMAND_UI_RANGE(ID_CHANNELS_NUMBER_OF_CHANNELS_1, ID_CHANNELS_NUMBER_OF_CHANNELS_16,
                           &CChannelsView::OnUpdateNumberOfViews)
ON_COMMAND_RANGE(ID_CHANNELS_LAYOUT_HORIZONTAL, ID_CHANNELS_LAYOUT_VERTICAL,
                 &CChannelsView::OnLayoutOrientation)
ON_UPDATE_COMMAND_UI_RANGE(ID_CHANNELS_LAYOUT_HORIZONTAL, ID_CHANNELS_LAYOUT_VERTICAL,
                           &CChannelsView::OnUpdateLayoutOrientation)
ON_MESSAGE(WM_CHILD_FRAME_CLOSE, &CChannelsView::OnChildFrameClose)
ON_COMMAND_RANGE(IDC_BUTTON_AUTO_SCALE_00, IDC_BUTTON_AUTO_SCALE_00 + VIEWS - 1,
                 &CChannelsView::OnAutoScaleButton)
END_MESSAGE_MAP()

CChannelsView::CChannelsView(int iWindow)
{
    Initialize(iWindow);
}

CChannelsView::~CChannelsView() = default;

int CChannelsView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CParentChannelsView::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_pToolBar = std::make_unique<CZoltToolBar>(IDR_CHANNELS);
    if (!m_pToolBar->Create(GetParentFrame()))
    {
        LogMessage("[CChannelsView::OnCreate] The channels viewer's toolbar could not be made");
        m_pToolBar.reset();
    }
    // Each view's range edit, scroll bar and auto-scale button, numbered from view 0's.
    std::array<UINT, VIEWS> edits{}, scrollBars{}, buttons{};
    for (UINT i = 0; i < VIEWS; ++i)
    {
        edits[i] = IDC_EDIT_CHANNELS_VIEWER_00 + i;
        scrollBars[i] = IDC_SCROLL_CHANNELS_VIEWER_00 + i;
        buttons[i] = IDC_BUTTON_AUTO_SCALE_00 + i;
    }
    CreateControls(edits.data(), scrollBars.data(), buttons.data());
    return 0;
}

void CChannelsView::OnInitialUpdate()
{
    if (IsInitialised())
        return;
    CParentChannelsView::OnInitialUpdate();
    if (CFrameWnd* pFrame = GetParentFrame(); pFrame && pFrame->GetSafeHwnd())
    {
        pFrame->SetWindowText(GetViewerIndex() == 2 ? CHANNELS_VIEWER_2_TITLE : CHANNELS_VIEWER_1_TITLE);
        if (auto* pSquare = dynamic_cast<CSquareMDIChildWnd*>(pFrame))
            pSquare->EnableRatioAtFullWidth();
    }
}

void CChannelsView::OnNewLine(CDC* pDC, int iLine)
{
    OnLineAcquired(pDC, iLine);
}

int CChannelsView::GetTextFontSize() const
{
    const CAcquisitionSettings* pSettings = GetAcquisitionSettings();
    return pSettings ? pSettings->m_iChannelsViewerFontSize : CParentChannelsView::GetTextFontSize();
}

CString CChannelsView::GetWindowPlacementKey() const
{
    switch (GetViewerIndex())
    {
    case 1:
        return "Channels window placement";
    case 2:
        return "Second channels window placement";
    default:
        return CString();
    }
}

void CChannelsView::UpdateLayerVisibility()
{
    const CFastAcqModeSettings* pFast = GetFastAcqModeSettings();
    const bool bArrows = !pFast || !pFast->IsActive();
    // Every view made, the ones the layout shows now and the ones it may show next.
    for (int iWindow = 0; iWindow < GetImageCount(); ++iWindow)
    {
        const CViewerSettings* pSettings = GetWindowSettings(iWindow);
        if (pSettings && !pSettings->IsOsci() && FindLayer(LAYER_KIND_ARROW, iWindow))
            SetLayerActive(LAYER_KIND_ARROW, bArrows, iWindow);
    }
}

CChannelsViewerSettings* CChannelsView::GetLayout() const
{
    const CChannelsViewerManager* pManager = GetChannelsViewerManager();
    return pManager ? pManager->GetSettings(GetViewerIndex()) : nullptr;
}

void CChannelsView::GetGridSize(int* piColumns, int* piRows) const
{
    const CChannelsViewerSettings* pLayout = GetLayout();
    *piColumns = pLayout ? std::max(pLayout->GetColumns(), 1) : 1;
    *piRows = pLayout ? std::max(pLayout->GetRows(), 1) : 1;
}

void CChannelsView::GetGridPosition(int iWindow, int* piColumn, int* piRow) const
{
    *piColumn = *piRow = 0;
    const CChannelsViewerSettings* pLayout = GetLayout();
    if (!pLayout)
        return;
    for (int iRow = 0; iRow < pLayout->GetRows(); ++iRow)
        for (int iColumn = 0; iColumn < pLayout->GetColumns(); ++iColumn)
            if (pLayout->GetViewIndex(iColumn, iRow) == iWindow)
            {
                *piColumn = iColumn;
                *piRow = iRow;
                return;
            }
}

int CChannelsView::FindCell(int x, int y, int iWidth, int iHeight, int iColumns, int iRows, int* piColumn,
                            int* piRow)
{
    if (iWidth <= 0 || iHeight <= 0 || iColumns <= 0 || iRows <= 0)
        return -1;
    const float fCellWidth = static_cast<float>(iWidth) / static_cast<float>(iColumns);
    const float fCellHeight = static_cast<float>(iHeight) / static_cast<float>(iRows);
    *piColumn = std::clamp(static_cast<int>(static_cast<float>(x) / fCellWidth), 0, iColumns - 1);
    *piRow = std::clamp(static_cast<int>(static_cast<float>(y) / fCellHeight), 0, iRows - 1);
    return 0;
}

int CChannelsView::FindViewAt(POINT point) const
{
    const CChannelsViewerSettings* pLayout = GetLayout();
    if (!pLayout)
        return -1;
    CRect client;
    GetClientRect(&client);
    int iColumn = 0;
    int iRow = 0;
    if (FindCell(point.x, point.y, client.Width(), client.Height(), pLayout->GetColumns(), pLayout->GetRows(),
                 &iColumn, &iRow) < 0)
        return -1;
    const int iView = pLayout->GetViewIndex(iColumn, iRow);
    return iView >= 0 && iView < pLayout->GetNumberOfViews() ? iView : -1;
}

BOOL CChannelsView::SwapViews(int iFrom, int iTo)
{
    const CChannelsViewerSettings* pLayout = GetLayout();
    const int n = pLayout ? pLayout->GetNumberOfViews() : 0;
    if (iFrom == iTo || iFrom < 0 || iTo < 0 || iFrom >= n || iTo >= n)
        return FALSE;
    CViewerSettings* pFrom = pLayout->GetView(iFrom);
    CViewerSettings* pTo = pLayout->GetView(iTo);
    if (!pFrom || !pTo)
        return FALSE;
    // Each view's settings written under the other's section name and read back there; the two
    // files live in memory only, so nothing is left on disk on any path.
    CParametersFile fileFrom;
    CParametersFile fileTo;
    pFrom->Write(fileFrom);
    pTo->Write(fileTo);
    fileFrom.SetSectionOfAllEntries(pTo->GetSectionName());
    fileTo.SetSectionOfAllEntries(pFrom->GetSectionName());
    pFrom->Read(fileTo);
    pTo->Read(fileFrom);
    CreateLayeredImages();
    Relayout(true);
    return TRUE;
}

void CChannelsView::OnLButtonDown(UINT /*nFlags*/, CPoint point)
{
    m_iDraggedView = FindViewAt(point);
    // The clicked view is the one the viewer settings bar edits.
    if (CDialogViewerSettings* pBar = GetDialogViewerSettings(); pBar && m_iDraggedView >= 0)
        pBar->SelectView(GetViewerIndex(), m_iDraggedView);
}

void CChannelsView::OnLButtonUp(UINT /*nFlags*/, CPoint point)
{
    if (m_iDraggedView < 0)
        return;
    const int iFrom = m_iDraggedView;
    m_iDraggedView = -1;
    SwapViews(iFrom, FindViewAt(point));
}

BOOL CChannelsView::SendViewToGeneralScreen(POINT point)
{
    const CChannelsViewerSettings* pLayout = GetLayout();
    const CChannelsViewerManager* pManager = GetChannelsViewerManager();
    const CChannelsViewerSettings* pScreenLayout = pManager ? pManager->GetSettings(0) : nullptr;
    CMainDAFrame* pFrame = GetMainDAFrame();
    CParentChannelsView* pScreen = pFrame ? pFrame->GetChannelViewer(0) : nullptr;
    const int iView = FindViewAt(point);
    const CViewerSettings* pSource = pLayout && iView >= 0 ? pLayout->GetView(iView) : nullptr;
    CViewerSettings* pTarget = pScreenLayout ? pScreenLayout->GetView(0) : nullptr;
    if (!pSource || !pTarget || !pScreen)
        return FALSE;
    pTarget->CopyFrom(*pSource);
    pScreen->CreateLayeredImages();
    pScreen->Enable3DImageLayer(true);
    pScreen->Relayout(true);
    if (CDialogViewerSettings* pBar = GetDialogViewerSettings())
        pBar->Refresh();
    return TRUE;
}

void CChannelsView::OnLButtonDblClk(UINT /*nFlags*/, CPoint point)
{
    m_iDraggedView = -1;
    SendViewToGeneralScreen(point);
}

void CChannelsView::OnContextMenu(CWnd* /*pWnd*/, CPoint point)
{
    CPoint client = point;
    ScreenToClient(&client);
    const int iView = FindViewAt(client);
    const CChannelsViewerSettings* pLayout = GetLayout();
    const CViewerSettings* pView = pLayout && iView >= 0 ? pLayout->GetView(iView) : nullptr;
    CDialogViewerSettings* pBar = GetDialogViewerSettings();
    if (!pView || !pBar)
        return;
    pBar->SelectView(GetViewerIndex(), iView);
    const auto checked = [](bool bCheck) { return MF_STRING | (bCheck ? MF_CHECKED : 0U); };
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    menu.AppendMenu(checked(pView->IsOsci()), ID_CHANNELS_OSCI, "Osci");
    menu.AppendMenu(checked(pView->IsSave()), ID_CHANNELS_SAVE, "Save");
    static const char* const DIRECTION_TEXTS[] = {"Forward", "Backward", "Forward and Backward"};
    for (int iSlot = 0; iSlot < CViewerSettings::CHANNEL_SLOTS; ++iSlot)
    {
        const CViewerChannelSettings* pSlot = pView->GetChannelSettings(iSlot);
        if (!pSlot || (iSlot == 1 && !pSlot->IsShown()))
            continue;
        menu.AppendMenu(MF_SEPARATOR);
        // Both directions at once only in the oscilloscope.
        const int iDirections = pView->IsOsci() ? 3 : 2;
        for (int iDirection = 0; iDirection < iDirections; ++iDirection)
            menu.AppendMenu(checked(pSlot->GetDirection() == iDirection),
                            (iSlot == 0 ? ID_CHANNELS_DIRECTION_FORWARD : ID_CHANNELS_DIRECTION_FORWARD_2) +
                                static_cast<UINT>(iDirection),
                            iSlot == 0 ? CString(DIRECTION_TEXTS[iDirection])
                                       : CString("2nd channel: ") + DIRECTION_TEXTS[iDirection]);
    }
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CChannelsView::OnViewCommand(UINT nID)
{
    CDialogViewerSettings* pBar = GetDialogViewerSettings();
    if (!pBar || !pBar->IsShowing(GetViewerIndex(), -1))
        return;
    if (nID == ID_CHANNELS_OSCI)
        pBar->ToggleOsci();
    else if (nID == ID_CHANNELS_SAVE)
        pBar->ToggleSave();
    else if (nID >= ID_CHANNELS_DIRECTION_FORWARD_2)
        pBar->SetDirection(static_cast<int>(nID - ID_CHANNELS_DIRECTION_FORWARD_2), 1);
    else if (nID >= ID_CHANNELS_DIRECTION_FORWARD)
        pBar->SetDirection(static_cast<int>(nID - ID_CHANNELS_DIRECTION_FORWARD), 0);
}

void CChannelsView::OnNumberOfViews(UINT nID)
{
    if (CChannelsViewerSettings* pLayout = GetLayout(); pLayout && ViewsOfCommand(nID) > 0)
        pLayout->SetNumberOfViews(ViewsOfCommand(nID));
}

void CChannelsView::OnUpdateNumberOfViews(CCmdUI* pCmdUI)
{
    const CChannelsViewerSettings* pLayout = GetLayout();
    const int n = ViewsOfCommand(pCmdUI->m_nID);
    pCmdUI->Enable(pLayout && n > 0 ? TRUE : FALSE);
    // A number of views that is not offered counts as 16.
    const int iShown = pLayout ? pLayout->GetNumberOfViews() : 0;
    const bool bOffered =
        std::any_of(std::begin(VIEWS_COMMANDS), std::end(VIEWS_COMMANDS),
                    [iShown](const ViewsCommand_t& command) { return command.n == iShown; });
    pCmdUI->SetCheck(pLayout && (bOffered ? n == iShown : n == 16) ? 1 : 0);
}

void CChannelsView::OnLayoutOrientation(UINT nID)
{
    if (CChannelsViewerSettings* pLayout = GetLayout())
        pLayout->SetHorizontal(nID == ID_CHANNELS_LAYOUT_HORIZONTAL);
}

void CChannelsView::OnUpdateLayoutOrientation(CCmdUI* pCmdUI)
{
    const CChannelsViewerSettings* pLayout = GetLayout();
    pCmdUI->Enable(pLayout ? TRUE : FALSE);
    pCmdUI->SetCheck(
        pLayout && pLayout->IsHorizontal() == (pCmdUI->m_nID == ID_CHANNELS_LAYOUT_HORIZONTAL) ? 1 : 0);
}

LRESULT CChannelsView::OnChildFrameClose(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (CChannelsViewerSettings* pLayout = GetLayout())
        pLayout->SetVisible(false);
    return 0;
}
