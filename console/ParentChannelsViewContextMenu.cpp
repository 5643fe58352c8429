// The context menu of a live channel window and the copy of its image to the clipboard.
#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/Comments.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ViewerChannelSettings.h"
#include "acquisition/ViewerSettings.h"
#include "acquisition/ZoomPreviewSettings.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogViewerSettings.h"
#include "console/MainDAFrame.h"
#include "console/ParentChannelsView.h"
#include "console/ZoomPreviewView.h"
#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMAcquired.h"
#include "foundation/FileFolderHelpers.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"

namespace
{
// The positions of the menu's entries that are reached by position.
constexpr int POSITION_CHANNEL = 0;
constexpr int POSITION_SECOND_CHANNEL = 8;
constexpr int POSITION_LOAD_CONFIGURATION = 14;
constexpr int POSITION_BEFORE_SELECTED_CHANNEL = 15;
constexpr char LAYOUT_EXTENSION[] = "view";
// An image that opens in 3D.
constexpr int VIEW_TYPE_3D = 1;

// The line filters in the order of their commands, for each trace.
const char* const FILTER_NAMES[] = {"Offset", "Plane", "Deri", "None", "FFT", "Gnd"};
constexpr int FILTER_COUNT = static_cast<int>(std::size(FILTER_NAMES));
constexpr UINT FIRST_FILTER_ID[CViewerSettings::CHANNEL_SLOTS] = {ID_CHANNELS_FILTER_OFFSET,
                                                                  ID_CHANNELS_FILTER_OFFSET_2};
constexpr UINT FIRST_DIRECTION_ID[CViewerSettings::CHANNEL_SLOTS] = {ID_CHANNELS_DIRECTION_FORWARD,
                                                                     ID_CHANNELS_DIRECTION_FORWARD_2};

// The commands the window's view carries out through its message map; the others the menu
// carries out itself.
constexpr UINT POSTED_COMMANDS[] = {ID_CHANNELS_OSCI,
                                    ID_CHANNELS_SCAN_LINE,
                                    ID_CHANNELS_SAVE,
                                    ID_CHANNELS_DIRECTION_FORWARD,
                                    ID_CHANNELS_DIRECTION_BACKWARD,
                                    ID_CHANNELS_DIRECTION_FORWARD_BACKWARD,
                                    ID_CHANNELS_DIRECTION_FORWARD_2,
                                    ID_CHANNELS_DIRECTION_BACKWARD_2,
                                    ID_CHANNELS_DIRECTION_FORWARD_BACKWARD_2,
                                    ID_SAVE_CONFIGURATION,
                                    ID_LOAD_CONFIGURATION};

constexpr char COPIED_TEXT[] =
    "The image has been successfully copied to the clipboard.\nNow, you can paste it "
    "into a representation session of Zolt to use it.";
// Once ticked, the information is not shown again for the rest of the run.
bool g_bDontShowCopiedAgain = false;

std::vector<MenuItemTemplate_t> FilterItems(int iTrace)
{
    std::vector<MenuItemTemplate_t> arrItems;
    for (int i = 0; i < FILTER_COUNT; ++i)
        arrItems.emplace_back(FILTER_NAMES[i], FIRST_FILTER_ID[iTrace] + static_cast<UINT>(i));
    return arrItems;
}

std::vector<MenuItemTemplate_t> DirectionItems(int iTrace)
{
    return {{"Forward", FIRST_DIRECTION_ID[iTrace]},
            {"Backward", FIRST_DIRECTION_ID[iTrace] + 1},
            {"Forward/Backward", FIRST_DIRECTION_ID[iTrace] + 2}};
}

// The menu of a live window: one popup, entry by entry in the order the code reaches them by
// position.
std::vector<MenuItemTemplate_t> ChannelsMenu()
{
    const MenuItemTemplate_t separator("", 0, MF_SEPARATOR);
    std::vector<MenuItemTemplate_t> arrItems = {
        {"Channel", 0, MF_POPUP, {{".", ID_CHANNEL_TEMP}}},
        {"Filter", 0, MF_POPUP, FilterItems(0)},
        {"Auto scale", ID_CHANNELS_AUTOSCALE},
        {"Auto scale All", ID_CHANNELS_AUTOSCALE_ALL},
        {"Osci", ID_CHANNELS_OSCI},
        {"Direction", 0, MF_POPUP, DirectionItems(0)},
        {"Save", ID_CHANNELS_SAVE},
        separator,
        {"2nd Channel",
         0,
         MF_POPUP,
         {{"Enable 2nd Channel", ID_ENABLE_2ND_CHANNEL},
          {"Channel", 0, MF_POPUP, {{".", ID_CHANNEL_TEMP_2}}},
          {"Filter", 0, MF_POPUP, FilterItems(1)},
          {"Direction", 0, MF_POPUP, DirectionItems(1)},
          {"XY Mode", ID_CHANNELS_XY_MODE}}},
        separator,
        {"Change the scan line", ID_CHANNELS_SCAN_LINE},
        {"Change scan line direction", ID_CHANNELS_SCAN_LINE_DIRECTION},
        separator,
        {"Save configuration as ...", ID_SAVE_CONFIGURATION},
        {"Load configuration", 0, MF_POPUP, {{"Other...", ID_LOAD_CONFIGURATION}, separator}},
        separator,
        {"From Selected Channel", ID_FROM_SELECTED_CHANNEL},
        {"To Selected Channel", ID_TO_SELECTED_CHANNEL},
        separator,
        {"Copy", ID_COPY_CONFIGURATION_TO_CLIPBOARD},
        {"Paste", ID_PASTE_CONFIGURATION_FROM_CLIPBOARD},
        {"Copy Image", ID_COPY_ACQ_IMAGE_CLIPBOARD},
    };
    return {{"Channels", 0, MF_POPUP, std::move(arrItems)}};
}

// The filter's item among the trace's six; a filter of another name checks "Gnd".
UINT FilterCommand(const CString& strFilter, int iTrace)
{
    int i = 0;
    while (i < FILTER_COUNT - 1 && strFilter != FILTER_NAMES[i])
        ++i;
    return FIRST_FILTER_ID[iTrace] + static_cast<UINT>(i);
}

CString LayoutFolder()
{
    const CChannelsViewerManager* pManager = GetChannelsViewerManager();
    return pManager ? GetFolderOfPath(pManager->GetLayoutFileName()) : CString();
}

// The ".view" files of the layouts' folder, by name; the folder is read where it is, the
// process's current folder untouched.
std::vector<CString> FindLayoutFiles()
{
    std::vector<CString> arrNames;
    const CString strFolder = LayoutFolder();
    if (strFolder.IsEmpty())
        return arrNames;
    CArray<WIN32_FIND_DATAA> arrFound;
    CString strPattern;
    strPattern.Format("%s*.%s", strFolder.GetString(), LAYOUT_EXTENSION);
    FindMatchingFiles(&arrFound, strPattern, strFolder);
    for (int i = 0; i < arrFound.GetSize(); ++i)
        arrNames.emplace_back(arrFound[i].cFileName);
    std::sort(arrNames.begin(), arrNames.end(),
              [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    return arrNames;
}

void SetFilter(CViewerSettings& settings, int iTrace, int iFilter)
{
    settings.GetChannelSettings(iTrace)->m_strFilter = FILTER_NAMES[iFilter];
}
} // namespace

void CParentChannelsView::BuildContextMenu(CMenu& menu, int iWindow,
                                           std::vector<ChannelAndUnitSel_t>& arrItems,
                                           std::vector<CString>& arrFiles)
{
    CViewerSettings* pSettings = GetWindowSettings(iWindow);
    CMenu* pPopup = menu.GetSubMenu(0);
    if (!pSettings || !pPopup)
        return;
    const CViewerChannelSettings* pTraces[] = {pSettings->GetChannelSettings(0),
                                               pSettings->GetChannelSettings(1)};
    const bool bSecondShown = pTraces[1]->IsShown();

    if (IsGeneralScreen())
    {
        pPopup->DeleteMenu(ID_TO_SELECTED_CHANNEL, MF_BYCOMMAND);
        pPopup->DeleteMenu(ID_FROM_SELECTED_CHANNEL, MF_BYCOMMAND);
        pPopup->DeleteMenu(POSITION_BEFORE_SELECTED_CHANNEL, MF_BYPOSITION);
    }
    if (pSettings->IsOsci())
    {
        pPopup->CheckMenuItem(ID_CHANNELS_OSCI, MF_CHECKED);
        pPopup->EnableMenuItem(ID_CHANNELS_SCAN_LINE, MF_GRAYED);
        pPopup->EnableMenuItem(ID_CHANNELS_SCAN_LINE_DIRECTION, MF_GRAYED);
    }
    else
    {
        pPopup->DeleteMenu(ID_CHANNELS_FILTER_FFT, MF_BYCOMMAND);
        pPopup->DeleteMenu(ID_CHANNELS_FILTER_GND, MF_BYCOMMAND);
        pPopup->EnableMenuItem(ID_CHANNELS_DIRECTION_FORWARD_BACKWARD, MF_GRAYED);
        const CScanOptions* pOptions = GetScanOptions();
        if (pOptions && (pOptions->m_iYScanMode == 0 || pOptions->m_iYScanMode == 1))
            pPopup->EnableMenuItem(ID_CHANNELS_SCAN_LINE_DIRECTION, MF_GRAYED);
        const CMainDAFrame* pFrame = GetMainDAFrame();
        const CParentChannelsView* pScreen = pFrame ? pFrame->GetChannelViewer(0) : nullptr;
        const CViewerSettings* pFirst = pScreen ? pScreen->GetWindowSettings(0) : nullptr;
        const CMicro* pMicro = GetMicro();
        if ((pFirst && pFirst->IsOsci()) || (pMicro && pMicro->m_bAcquisitionStopped))
        {
            pPopup->EnableMenuItem(ID_CHANNELS_SCAN_LINE, MF_GRAYED);
            pPopup->EnableMenuItem(ID_CHANNELS_SCAN_LINE_DIRECTION, MF_GRAYED);
        }
    }
    pPopup->CheckMenuItem(FilterCommand(pTraces[0]->m_strFilter, 0), MF_CHECKED);

    if (CMenu* pSecond = pPopup->GetSubMenu(POSITION_SECOND_CHANNEL))
    {
        if (bSecondShown)
        {
            pSecond->CheckMenuItem(ID_ENABLE_2ND_CHANNEL, MF_CHECKED);
            pSecond->CheckMenuItem(FilterCommand(pTraces[1]->m_strFilter, 1), MF_CHECKED);
        }
        else
            while (pSecond->GetMenuItemCount() > 1)
                pSecond->DeleteMenu(1, MF_BYPOSITION);
    }
    if (pSettings->IsXY())
        pPopup->CheckMenuItem(ID_CHANNELS_XY_MODE, MF_CHECKED);
    if (pSettings->IsSave())
        pPopup->CheckMenuItem(ID_CHANNELS_SAVE, MF_CHECKED);
    if (pSettings->Is3DRepresentation())
    {
        pPopup->EnableMenuItem(ID_CHANNELS_OSCI, MF_GRAYED);
        pPopup->EnableMenuItem(ID_CHANNELS_SCAN_LINE, MF_GRAYED);
    }
    for (int t = 0; t < CViewerSettings::CHANNEL_SLOTS; ++t)
    {
        const int iDirection = std::clamp(pTraces[t]->GetDirection(), 0, 2);
        pPopup->CheckMenuItem(FIRST_DIRECTION_ID[t] + static_cast<UINT>(iDirection), MF_CHECKED);
        if (t == 0 && iDirection == 2)
            pPopup->EnableMenuItem(ID_CHANNELS_OSCI, MF_GRAYED);
    }
    pPopup->DeleteMenu(ID_CHANNEL_TEMP, MF_BYCOMMAND);
    if (bSecondShown)
        pPopup->DeleteMenu(ID_CHANNEL_TEMP_2, MF_BYCOMMAND);
    if (!pSettings->IsOsci())
        pPopup->EnableMenuItem(ID_ENABLE_2ND_CHANNEL, MF_GRAYED);
    // The command the view does not carry out yet.
    pPopup->EnableMenuItem(ID_CHANNELS_SCAN_LINE_DIRECTION, MF_GRAYED);

    // One popup per channel that is acquired or shown by a layout, one item per unit.
    UINT nNextID = FIRST_CONTEXT_ITEM_ID;
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    const CChannelsViewerManager* pViewers = GetChannelsViewerManager();
    CMenu* pChannelPopups[] = {pPopup->GetSubMenu(POSITION_CHANNEL), nullptr};
    if (CMenu* pSecond = pPopup->GetSubMenu(POSITION_SECOND_CHANNEL); pSecond && bSecondShown)
        pChannelPopups[1] = pSecond->GetSubMenu(1);
    for (int t = 0; t < CViewerSettings::CHANNEL_SLOTS && pInputs; ++t)
    {
        if (!pChannelPopups[t] || !pTraces[t]->IsShown())
            continue;
        for (int i = 0; i < pInputs->GetChannelCount(); ++i)
        {
            CChannelInput* pChannel = pInputs->GetInputChannel(i);
            if (!pChannel ||
                (!pChannel->IsAcquired() && !(pViewers && pViewers->IsChannelShown(pChannel->GetName()))))
                continue;
            CMenu units;
            if (!units.CreatePopupMenu())
                continue;
            const bool bTraceChannel = pTraces[t]->GetChannel() == pChannel;
            for (int u = 0; u < pChannel->GetUnitCount(); ++u)
            {
                const CString strUnit = pChannel->GetUnitName(u);
                const bool bChecked = bTraceChannel && strUnit == pTraces[t]->GetUnit();
                units.AppendMenu(MF_STRING | (bChecked ? MF_CHECKED : MF_UNCHECKED), nNextID, strUnit);
                arrItems.push_back({pChannel, strUnit, nNextID, t});
                ++nNextID;
            }
            pChannelPopups[t]->AppendMenu(MF_POPUP | (bTraceChannel ? MF_CHECKED : MF_UNCHECKED),
                                          reinterpret_cast<UINT_PTR>(units.Detach()), pChannel->GetName());
        }
    }

    arrFiles = FindLayoutFiles();
    if (CMenu* pLoad = pPopup->GetSubMenu(POSITION_LOAD_CONFIGURATION))
    {
        for (const CString& strFile : arrFiles)
        {
            // The name without its "." and extension.
            const int nSuffix = static_cast<int>(std::strlen(LAYOUT_EXTENSION)) + 1;
            CString strText = strFile;
            strText.Delete(strText.GetLength() - nSuffix, nSuffix);
            pLoad->AppendMenu(MF_STRING, nNextID++, strText);
        }
        if (arrFiles.empty())
            pLoad->DeleteMenu(1, MF_BYPOSITION);
    }
}

void CParentChannelsView::ShowContextMenu(int iWindow)
{
    if (!GetWindowSettings(iWindow))
        return;
    CMenu menu;
    if (!menu.LoadMenuIndirect(ChannelsMenu()))
        return;
    std::vector<ChannelAndUnitSel_t> arrItems;
    std::vector<CString> arrFiles;
    BuildContextMenu(menu, iWindow, arrItems, arrFiles);
    CPoint point;
    GetCursorPos(&point);
    CMenu* pPopup = menu.GetSubMenu(0);
    const UINT nCommand =
        pPopup
            ? static_cast<UINT>(pPopup->TrackPopupMenu(
                  TPM_CENTERALIGN | TPM_RIGHTBUTTON | TPM_NONOTIFY | TPM_RETURNCMD, point.x, point.y, this))
            : 0;
    ExecuteContextCommand(iWindow, nCommand, arrItems, arrFiles);
}

void CParentChannelsView::ExecuteContextCommand(int iWindow, UINT nCommand,
                                                const std::vector<ChannelAndUnitSel_t>& arrItems,
                                                const std::vector<CString>& arrFiles)
{
    CViewerSettings* pSettings = GetWindowSettings(iWindow);
    if (nCommand == 0 || !pSettings)
        return;
    m_iContextWindow = iWindow;
    if (std::find(std::begin(POSTED_COMMANDS), std::end(POSTED_COMMANDS), nCommand) !=
        std::end(POSTED_COMMANDS))
    {
        if (GetSafeHwnd())
            PostMessage(WM_COMMAND, nCommand, 0);
        return;
    }
    const auto item = std::find_if(arrItems.begin(), arrItems.end(),
                                   [nCommand](const ChannelAndUnitSel_t& i) { return i.nID == nCommand; });
    if (item != arrItems.end())
    {
        CViewerChannelSettings* pTrace = pSettings->GetChannelSettings(item->iTrace);
        pTrace->SetChannel(item->pChannel);
        pTrace->SetUnit(item->strUnit);
        Enable3DImageLayer(true);
        SyncTransparentColorLayer(iWindow, true);
        RedrawLiveView(iWindow);
        FinishContextCommand();
        return;
    }
    // The run-time ids end with the files: the menu's fixed commands above them are no files.
    const UINT nFirstFile = FIRST_CONTEXT_ITEM_ID + static_cast<UINT>(arrItems.size());
    if (nCommand >= nFirstFile && nCommand - nFirstFile < arrFiles.size())
    {
        if (CChannelsViewerManager* pManager = GetChannelsViewerManager())
        {
            pManager->LoadLayout(AppendPathName(LayoutFolder(), arrFiles[nCommand - nFirstFile]));
            Relayout(true);
        }
        FinishContextCommand();
        return;
    }
    const auto filterOf = [nCommand](int iTrace)
    {
        const int i = static_cast<int>(nCommand) - static_cast<int>(FIRST_FILTER_ID[iTrace]);
        return i >= 0 && i < FILTER_COUNT ? i : -1;
    };
    if (const int iFilter = filterOf(0); iFilter >= 0)
    {
        SetFilter(*pSettings, 0, iFilter);
        // The zoom preview filters as the general screen's first channel does.
        if (CZoomPreviewSettings* pZoom = GetZoomPreviewSettings();
            pZoom && IsGeneralScreen() && iWindow == 0)
        {
            pZoom->m_strFilter = FILTER_NAMES[iFilter];
            if (CMainDAFrame* pFrame = GetMainDAFrame(); pFrame && pFrame->m_pZoomPreviewView)
                pFrame->m_pZoomPreviewView->SelectFilterInToolbar();
        }
        Enable3DImageLayer(true);
        RedrawLiveView(iWindow);
    }
    else if (const int iFilter2 = filterOf(1); iFilter2 >= 0)
    {
        SetFilter(*pSettings, 1, iFilter2);
        Enable3DImageLayer(true);
        RedrawLiveView(iWindow);
    }
    else
        switch (nCommand)
        {
        case ID_CHANNELS_AUTOSCALE:
            UpdateChannelsAndRedraw(iWindow, nullptr);
            break;
        case ID_CHANNELS_AUTOSCALE_ALL:
            if (CMainDAFrame* pFrame = GetMainDAFrame())
                pFrame->RefreshChannelViewers();
            else
                for (int w = 0; w < GetWindowCount(); ++w)
                    UpdateChannelsAndRedraw(w, nullptr);
            break;
        case ID_ENABLE_2ND_CHANNEL:
            pSettings->GetChannelSettings(1)->SetShown(!pSettings->GetChannelSettings(1)->IsShown());
            RedrawLiveView(iWindow);
            break;
        case ID_CHANNELS_XY_MODE:
            pSettings->SetXY(!pSettings->IsXY());
            RedrawLiveView(iWindow);
            SyncTransparentColorLayer(iWindow, true);
            break;
        case ID_FROM_SELECTED_CHANNEL:
        case ID_TO_SELECTED_CHANNEL:
        {
            const CMainDAFrame* pFrame = GetMainDAFrame();
            CParentChannelsView* pScreen = pFrame ? pFrame->GetChannelViewer(0) : nullptr;
            CViewerSettings* pFirst = pScreen ? pScreen->GetWindowSettings(0) : nullptr;
            if (!pFirst || pFirst == pSettings)
                break;
            if (nCommand == ID_FROM_SELECTED_CHANNEL)
            {
                pSettings->CopyFrom(*pFirst);
                Enable3DImageLayer(true);
                UpdateWindowImage(iWindow);
                RedrawLiveView(iWindow);
            }
            else
            {
                pFirst->CopyFrom(*pSettings);
                pScreen->UpdateWindowImage(0);
                pScreen->RedrawLiveView(0);
            }
            break;
        }
        case ID_COPY_CONFIGURATION_TO_CLIPBOARD:
            pSettings->CopyToClipboard();
            break;
        case ID_PASTE_CONFIGURATION_FROM_CLIPBOARD:
            if (pSettings->PasteFromClipboard())
                RedrawLiveView(iWindow);
            break;
        case ID_COPY_ACQ_IMAGE_CLIPBOARD:
            CopyImageToClipboard(*pSettings);
            break;
        default:
            break;
        }
    FinishContextCommand();
}

void CParentChannelsView::FinishContextCommand()
{
    RepaintFramesNow();
    if (CDialogViewerSettings* pBar = GetDialogViewerSettings(); pBar && pBar->GetSafeHwnd())
        pBar->Refresh();
}

std::unique_ptr<CImageSTMAcquired> CParentChannelsView::MakeAcquiredCopy(const CViewerSettings& settings)
{
    const CViewerChannelSettings* pTrace = settings.GetChannelSettings(0);
    CChannelInput* pChannel = pTrace ? pTrace->GetChannel() : nullptr;
    const CImageSTMAcquired* pSource = pTrace ? pTrace->GetForwardImage() : nullptr;
    if (!pSource && pTrace)
        pSource = pTrace->GetBackwardImage();
    if (!pChannel || !pSource || pSource->GetRows() <= 0)
        return nullptr;
    auto pCopy = std::make_unique<CImageSTMAcquired>(pSource);
    if (CDADoc* pDoc = GetDADoc())
    {
        // The copy carries the comments without taking them from the next saved image.
        CComments* pComments = pDoc->GetComments();
        const bool bKept = pComments && pComments->IsKept();
        if (pComments)
            pComments->SetKept(true);
        pDoc->FillAcquisitionHeader(pCopy.get(), pChannel, nullptr);
        if (pComments)
            pComments->SetKept(bKept);
    }
    const CSavingOptions* pOptions = GetSavingOptions();
    pCopy->SetTitle((pOptions ? pOptions->GetName() : CString()) + " - " + pChannel->GetName());
    return pCopy;
}

BOOL CParentChannelsView::CopyImageToClipboard(const CViewerSettings& settings)
{
    if (!OpenClipboard(GetSafeHwnd()))
    {
        ShowMessage("Error when opening clipboard!");
        return FALSE;
    }
    const std::unique_ptr<CImageSTMAcquired> pCopy = MakeAcquiredCopy(settings);
    const std::unique_ptr<CImageSTM> pImage(pCopy ? pCopy->ToImageSTM() : nullptr);
    if (!pImage)
    {
        CloseClipboard();
        return FALSE;
    }
    EmptyClipboard();
    if (settings.Is3DRepresentation())
        pImage->SetViewType(VIEW_TYPE_3D);
    pImage->SetSaveViewSettings(true);
    const bool bCopied = CGraph::CopyToClipboard(pImage.get(), false);
    CloseClipboard();
    if (bCopied && !g_bDontShowCopiedAgain)
        ShowMessageBoxEx(COPIED_TEXT, MB_OK | MB_ICONINFORMATION | MB_CHECKBOX, "", &g_bDontShowCopiedAgain,
                         0);
    return bCopied ? TRUE : FALSE;
}
