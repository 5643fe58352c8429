#include "acquisition/ChannelsViewerSettings.h"

#include <algorithm>

#include "acquisition/AcquisitionFace.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/LiveWindow.h"
#include "acquisition/ViewerSettings.h"
#include "foundation/IniFile.h"
#include "foundation/ParametersFile.h"

namespace
{
constexpr int GENERAL_SCREEN_VIEWS = 1;
constexpr int CHANNELS_VIEWER_VIEWS = 16;
constexpr char GENERAL_SETTINGS[] = "General Settings";
constexpr int ALLOWED_VIEWS[] = {1, 2, 3, 4, 6, 8, 9, 12, 15, 16};

// The keys of "General Settings" by window.
struct WindowKeys_t
{
    const char* pszVisible;
    const char* pszNumberOfViews;
    const char* pszHorizontal;
    const char* pszWidth;
};
constexpr WindowKeys_t WINDOW_KEYS[] = {
    {"Main channel visible", "", "", "Width"},
    {"Channels viewer visible", "Number of views", "Horizontal", "Width of each view"},
    {"Second channels viewer visible", "Second Number of views", "Second Horizontal",
     "Second Width of each view"}};

// Columns of a grid of n views (rows = n / columns), horizontal and vertical.
struct GridRule_t
{
    int n;
    int iHorizontal;
    int iVertical;
};
constexpr GridRule_t GRID_RULES[] = {{1, 1, 1}, {4, 2, 2}, {9, 3, 3}, {16, 4, 4}, {25, 5, 5}, {2, 2, 1},
                                     {3, 3, 1}, {6, 3, 2}, {8, 4, 2}, {12, 4, 3}, {15, 5, 3}, {20, 5, 4}};

// A window key of the file, or of the shipped defaults under a layout file.
bool HasWindowKey(const CParametersFile& file, const CString& strKey)
{
    if (strKey.IsEmpty())
        return false;
    const auto* pPair = dynamic_cast<const CIniFile*>(&file);
    return file.HasKey(GENERAL_SETTINGS, strKey) || (pPair && pPair->HasDefault(GENERAL_SETTINGS, strKey));
}
} // namespace

CChannelsViewerSettings::CChannelsViewerSettings(int iWindow) : m_iWindow(iWindow)
{
    const int iViews = iWindow == 0 ? GENERAL_SCREEN_VIEWS : CHANNELS_VIEWER_VIEWS;
    for (int i = 0; i < iViews; ++i)
        m_arrViews.push_back(std::make_unique<CViewerSettings>(iWindow, i));
}

CChannelsViewerSettings::~CChannelsViewerSettings() = default;

int CChannelsViewerSettings::GetNumberOfViews() const
{
    return std::clamp(m_iNumberOfViews.load(), 0, GetMaxNumberOfViews());
}

CLiveWindow* CChannelsViewerSettings::GetWindow() const
{
    const CChannelsViewerManager* pManager = GetChannelsViewerManager();
    const CAcquisitionFace* pFace = GetAcquisitionFace();
    if (!pManager || pManager->GetSettings(m_iWindow) != this || !pFace)
        return nullptr;
    CLiveWindow* pWindow = pFace->GetLiveWindow(m_iWindow);
    return pWindow && pWindow->HasLiveWindow() ? pWindow : nullptr;
}

void CChannelsViewerSettings::RefreshSettingsBar() const
{
    if (CAcquisitionFace* pFace = GetAcquisitionFace())
        pFace->RefreshViewerSettings(m_iWindow);
}

void CChannelsViewerSettings::RelayoutWindow(UINT message, WPARAM wParam) const
{
    if (CLiveWindow* pWindow = GetWindow())
        pWindow->RelayoutLiveViews(message, wParam);
}

void CChannelsViewerSettings::SetVisible(bool bVisible)
{
    m_bVisible.store(bVisible);
    if (CLiveWindow* pWindow = GetWindow())
        pWindow->ShowLiveWindow(bVisible);
}

void CChannelsViewerSettings::SetHorizontal(bool bHorizontal)
{
    m_bHorizontal.store(bHorizontal);
    RefreshSettingsBar();
    RelayoutWindow(WM_VIEWER_ORIENTATION_CHANGED, bHorizontal ? TRUE : FALSE);
}

void CChannelsViewerSettings::SetNumberOfViews(int n)
{
    m_iNumberOfViews.store(n);
    WriteViewWidth();
    RefreshSettingsBar();
    RelayoutWindow(WM_VIEWER_NUMBER_OF_VIEWS_CHANGED, static_cast<WPARAM>(n));
}

void CChannelsViewerSettings::WriteViewWidth() const
{
    const CLiveWindow* pWindow = GetWindow();
    const CChannelsViewerManager* pManager = GetChannelsViewerManager();
    CIniFile* pFile = pManager ? pManager->GetCurrentLayoutFile() : nullptr;
    const CString strKey = GetWidthKey();
    if (!pWindow || !pFile || strKey.IsEmpty())
        return;
    pFile->SetInt(GENERAL_SETTINGS, strKey, pWindow->GetLiveClientWidth() / std::max(GetColumns(), 1));
}

CViewerSettings* CChannelsViewerSettings::GetView(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetMaxNumberOfViews())
        return nullptr;
    return m_arrViews[static_cast<std::size_t>(iIndex)].get();
}

bool CChannelsViewerSettings::IsAllowedNumberOfViews(int n) const
{
    if (m_iWindow == 0)
        return n == 1;
    for (const int iAllowed : ALLOWED_VIEWS)
        if (n == iAllowed)
            return true;
    return false;
}

int CChannelsViewerSettings::GetColumns() const
{
    const int n = GetNumberOfViews();
    for (const GridRule_t& rule : GRID_RULES)
        if (rule.n == n)
            return IsHorizontal() ? rule.iHorizontal : rule.iVertical;
    return 1;
}

int CChannelsViewerSettings::GetRows() const
{
    const int iColumns = GetColumns();
    return iColumns > 0 ? std::max(GetNumberOfViews() / iColumns, 1) : 1;
}

int CChannelsViewerSettings::GetViewIndex(int iColumn, int iRow) const
{
    return IsHorizontal() ? iColumn + iRow * GetColumns() : iRow + iColumn * GetRows();
}

CString CChannelsViewerSettings::GetVisibleKey() const
{
    return WINDOW_KEYS[m_iWindow].pszVisible;
}

CString CChannelsViewerSettings::GetNumberOfViewsKey() const
{
    return WINDOW_KEYS[m_iWindow].pszNumberOfViews;
}

CString CChannelsViewerSettings::GetHorizontalKey() const
{
    return WINDOW_KEYS[m_iWindow].pszHorizontal;
}

CString CChannelsViewerSettings::GetWidthKey() const
{
    return WINDOW_KEYS[m_iWindow].pszWidth;
}

void CChannelsViewerSettings::Read(CParametersFile& file)
{
    const CString strVisible = GetVisibleKey();
    const bool bVisible = !HasWindowKey(file, strVisible) || file.GetBool(GENERAL_SETTINGS, strVisible);
    SetVisible(false);
    const CString strViews = GetNumberOfViewsKey();
    const int n =
        HasWindowKey(file, strViews) ? static_cast<int>(file.GetNumber(GENERAL_SETTINGS, strViews)) : 1;
    SetNumberOfViews(IsAllowedNumberOfViews(n) ? n : 1);
    const CString strHorizontal = GetHorizontalKey();
    SetHorizontal(!HasWindowKey(file, strHorizontal) || file.GetBool(GENERAL_SETTINGS, strHorizontal));
    for (const std::unique_ptr<CViewerSettings>& pView : m_arrViews)
        pView->Read(file);
    // The general screen is always shown after a read.
    if (m_iWindow == 0 || bVisible)
        SetVisible(true);
}

void CChannelsViewerSettings::Write(CParametersFile& file) const
{
    if (!GetHorizontalKey().IsEmpty())
        file.SetBool(GENERAL_SETTINGS, GetHorizontalKey(), IsHorizontal());
    file.SetBool(GENERAL_SETTINGS, GetVisibleKey(), IsVisible());
    if (!GetNumberOfViewsKey().IsEmpty())
        file.SetInt(GENERAL_SETTINGS, GetNumberOfViewsKey(), GetNumberOfViews());
    for (const std::unique_ptr<CViewerSettings>& pView : m_arrViews)
        pView->Write(file);
}

bool CChannelsViewerSettings::ShowsChannel(const CString& strName) const
{
    for (const std::unique_ptr<CViewerSettings>& pView : m_arrViews)
        for (int iSlot = 0; iSlot < CViewerSettings::CHANNEL_SLOTS; ++iSlot)
            if (pView->GetChannelSettings(iSlot)->GetChannelName() == strName)
                return true;
    return false;
}

void CChannelsViewerSettings::CollectSavedDataIndices(std::vector<int>& arrIndices, int iExcluded) const
{
    for (const std::unique_ptr<CViewerSettings>& pView : m_arrViews)
    {
        if (!pView->IsSave())
            continue;
        for (int iSlot = 0; iSlot < CViewerSettings::CHANNEL_SLOTS; ++iSlot)
        {
            const CViewerChannelSettings* pSlot = pView->GetChannelSettings(iSlot);
            const CChannelInput* pChannel = pSlot->GetChannel();
            if (!pSlot->IsShown() || !pChannel)
                continue;
            const int iIndex = pChannel->GetMainDataIndex();
            if (iIndex != iExcluded &&
                std::find(arrIndices.begin(), arrIndices.end(), iIndex) == arrIndices.end())
                arrIndices.push_back(iIndex);
        }
    }
}

template <class Visit> void CChannelsViewerSettings::ForEachSlot(Visit visit)
{
    for (const std::unique_ptr<CViewerSettings>& pView : m_arrViews)
        for (int iSlot = 0; iSlot < CViewerSettings::CHANNEL_SLOTS; ++iSlot)
            visit(*pView->GetChannelSettings(iSlot));
}

void CChannelsViewerSettings::RefreshViews()
{
    ForEachSlot([](CViewerChannelSettings& slot) { slot.UpdateFactor(); });
}

void CChannelsViewerSettings::ReassignChannels()
{
    ForEachSlot([](CViewerChannelSettings& slot) { slot.ReassignChannel(); });
}
