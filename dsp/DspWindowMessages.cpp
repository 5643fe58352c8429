#include "dsp/DspWindowMessages.h"

#include <array>
#include <atomic>
#include <new>

#include "foundation/AfxMessageBoxInfo.h"
#include "foundation/Logger.h"
#include "platform/ui/WindowHandles.h"

namespace
{
std::atomic<DspWindowPoster> s_pPoster{nullptr};
std::atomic<PanelBroadcaster> s_pBroadcaster{nullptr};
std::array<std::atomic<HWND>, DSP_WINDOWS> s_arrWindows{};
} // namespace

void SetDspWindow(int iWindow, HWND hWnd)
{
    if (iWindow >= 0 && iWindow < DSP_WINDOWS)
        s_arrWindows[static_cast<std::size_t>(iWindow)].store(hWnd, std::memory_order_release);
}

HWND GetDspWindow(int iWindow)
{
    return iWindow >= 0 && iWindow < DSP_WINDOWS
               ? s_arrWindows[static_cast<std::size_t>(iWindow)].load(std::memory_order_acquire)
               : nullptr;
}

void SetDspWindowPoster(DspWindowPoster pPoster)
{
    s_pPoster.store(pPoster, std::memory_order_release);
}

BOOL PostToDspWindow(int iWindow, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (const DspWindowPoster pPoster = s_pPoster.load(std::memory_order_acquire))
        return pPoster(iWindow, message, wParam, lParam);
    // A window destroyed meanwhile keeps its handle unused, so the post is simply dropped.
    const HWND hWnd = GetDspWindow(iWindow);
    return hWnd && PostMessage(hWnd, message, wParam, lParam);
}

BOOL PostMessageBoxToAcquisitionFrame(const CString& strText, UINT nType)
{
    auto* pInfo = new (std::nothrow) CAfxMessageBoxInfo(strText, nType, 0);
    if (pInfo && PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_SHOW_MESSAGE_BOX,
                                 reinterpret_cast<WPARAM>(pInfo), 0))
        return TRUE;
    delete pInfo;
    LogMessage("[PostMessageBoxToAcquisitionFrame] Not shown: %s", strText.GetString());
    return FALSE;
}

BOOL PostWaitTextToAcquisitionFrame(const CString& strText)
{
    auto* pText = new (std::nothrow) CString(strText);
    if (pText &&
        PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_SHOW_WAIT_TEXT, reinterpret_cast<WPARAM>(pText), 1))
        return TRUE;
    delete pText;
    return FALSE;
}

void SetPanelBroadcaster(PanelBroadcaster pBroadcaster)
{
    s_pBroadcaster.store(pBroadcaster, std::memory_order_release);
}

PanelBroadcaster GetPanelBroadcaster()
{
    return s_pBroadcaster.load(std::memory_order_acquire);
}

void BroadcastToAcquisitionPanels(UINT message, WPARAM wParam, LPARAM lParam, bool bSend)
{
    if (const PanelBroadcaster pBroadcaster = GetPanelBroadcaster())
        pBroadcaster(message, wParam, lParam, bSend);
}
