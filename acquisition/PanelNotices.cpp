#include "acquisition/PanelNotices.h"

#include <array>
#include <atomic>

#include "platform/ui/WindowHandles.h"

namespace
{
std::array<std::atomic<PanelListener>, PANEL_NOTICES> s_arrListeners{};
std::array<std::atomic<PanelWindowSource>, PANEL_WINDOWS> s_arrWindowSources{};

template <class T, std::size_t N> T Load(const std::array<std::atomic<T>, N>& table, int iIndex)
{
    return iIndex >= 0 && iIndex < static_cast<int>(N)
               ? table[static_cast<std::size_t>(iIndex)].load(std::memory_order_acquire)
               : nullptr;
}

template <class T, std::size_t N> void Store(std::array<std::atomic<T>, N>& table, int iIndex, T value)
{
    if (iIndex >= 0 && iIndex < static_cast<int>(N))
        table[static_cast<std::size_t>(iIndex)].store(value, std::memory_order_release);
}
} // namespace

void SetPanelListener(int iNotice, PanelListener pfnListener)
{
    Store(s_arrListeners, iNotice, pfnListener);
}

void NotifyPanel(int iNotice)
{
    if (const PanelListener pfnListener = Load(s_arrListeners, iNotice))
        pfnListener();
}

void SetPanelWindowSource(int iPanel, PanelWindowSource pfnSource)
{
    Store(s_arrWindowSources, iPanel, pfnSource);
}

BOOL PostToPanel(int iPanel, UINT message, WPARAM wParam, LPARAM lParam)
{
    const PanelWindowSource pfnSource = Load(s_arrWindowSources, iPanel);
    const HWND hWnd = pfnSource ? pfnSource() : nullptr;
    return hWnd && PostMessage(hWnd, message, wParam, lParam);
}
