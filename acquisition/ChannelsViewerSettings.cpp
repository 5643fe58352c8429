#include "acquisition/ChannelsViewerSettings.h"

#include <algorithm>

#include "acquisition/ViewerSettings.h"

namespace
{
constexpr int GENERAL_SCREEN_VIEWS = 1;
constexpr int CHANNELS_VIEWER_VIEWS = 16;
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

CViewerSettings* CChannelsViewerSettings::GetView(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetMaxNumberOfViews())
        return nullptr;
    return m_arrViews[static_cast<std::size_t>(iIndex)].get();
}
