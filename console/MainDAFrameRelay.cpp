#include <atomic>
#include <mutex>
#include <set>
#include <vector>

#include "console/MainDAFrame.h"
#include "console/ParentChannelsView.h"
#include "console/PositionView.h"
#include "console/ZoomPreviewView.h"
#include "dsp/DspWindowMessages.h"
#include "dsp/FirmwareServerHost.h"
#include "dsp/TFTPThread.h"
#include "foundation/Logger.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/View.h"
#include "platform/ui/WindowHandles.h"
#include "shell/ZoltDialogBar.h"

namespace
{
std::atomic<BroadcastHook> s_pBroadcastHook{nullptr};
// The firmware server's packet age shows up to this age, in this pane.
constexpr int TFTP_STATUS_MAX_MS = 3000;
constexpr int TFTP_STATUS_PANE = 4;
// Room for the windows of a full acquisition face, so that a broadcast allocates once.
constexpr std::size_t BROADCAST_WINDOWS_RESERVED = 64;

// Once per message: a send asked for off the GUI thread became a relay.
void LogRelayedOnce(UINT message)
{
    static std::mutex s_mxLogged;
    static std::set<UINT> s_setLogged;
    std::lock_guard<std::mutex> lock(s_mxLogged);
    if (s_setLogged.insert(message).second)
        LogMessage(
            "[CMainDAFrame::BroadcastMessage] Message 0x%X sent off the GUI thread goes through the relay",
            message);
}

void AddLive(std::vector<HWND>& arrWindows, const CWnd* pWnd)
{
    const HWND hWnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    if (hWnd && IsWindow(hWnd))
        arrWindows.push_back(hWnd);
}

template <typename T> void AddLiveEntries(std::vector<HWND>& arrWindows, const CArray<T*>& array)
{
    for (int i = 0; i < array.GetSize(); ++i)
        AddLive(arrWindows, array[i]);
}
} // namespace

void CMainDAFrame::SetBroadcastHook(BroadcastHook pHook)
{
    s_pBroadcastHook.store(pHook);
}

void CMainDAFrame::CollectBroadcastWindows(std::vector<HWND>& arrWindows)
{
    {
        std::lock_guard<std::mutex> lock(m_mxDialogBars);
        AddLiveEntries(arrWindows, m_arrayDialog);
        AddLiveEntries(arrWindows, m_arrayDialogBar);
        AddLiveEntries(arrWindows, m_arrayCurveFrames);
        AddLiveEntries(arrWindows, m_arrayDialogFrames);
    }
    for (const CParentChannelsView* pViewer : m_tpChannelViewers)
        AddLive(arrWindows, pViewer);
    AddLive(arrWindows, m_pDialogApproachMotor);
    AddLive(arrWindows, m_pPositionView);
    AddLive(arrWindows, m_pZoomPreviewView);
    AddLive(arrWindows, GetSpectroscopyImagingAcquisitionView(0));
    AddLive(arrWindows, this);
    for (const CDialog* pPanel : m_tpDialogDynamic)
        AddLive(arrWindows, pPanel);
}

void CMainDAFrame::BroadcastMessage(UINT message, WPARAM wParam, LPARAM lParam, bool bSend)
{
    if (const BroadcastHook pHook = s_pBroadcastHook.load())
    {
        pHook(message, wParam, lParam, bSend);
        return;
    }
    const HWND hFrame = GetSafeHwnd();
    if (!hFrame)
        return;
    if (bSend && !IsGuiThread())
    {
        LogRelayedOnce(message);
        ::PostMessage(hFrame, WM_RELAY_TO_PANELS, message, static_cast<LPARAM>(wParam));
        return;
    }
    // The windows are taken first and reached afterwards, since a handler may make or remove some.
    std::vector<HWND> arrWindows;
    arrWindows.reserve(BROADCAST_WINDOWS_RESERVED);
    CollectBroadcastWindows(arrWindows);
    for (const HWND hWnd : arrWindows)
        if (bSend)
            ::SendMessage(hWnd, message, wParam, lParam);
        else
            ::PostMessage(hWnd, message, wParam, lParam);
    if (bSend)
        ::SendMessage(hFrame, WM_BROADCAST_TO_CURVE_SHEETS, message, 0);
    else
        ::PostMessage(hFrame, WM_BROADCAST_TO_CURVE_SHEETS, message, 0);
}

void CMainDAFrame::RegisterFrameWindow(bool bAdd, CWnd* pWindow)
{
    CWnd* pFrame = CFrameWnd::GetParentFrameOf(pWindow);
    if (!pFrame)
        return;
    std::lock_guard<std::mutex> lock(m_mxDialogBars);
    if (bAdd)
    {
        m_arrayDialogFrames.Add(pFrame);
        return;
    }
    for (int i = 0; i < m_arrayDialogFrames.GetSize(); ++i)
        if (m_arrayDialogFrames[i] == pFrame)
        {
            m_arrayDialogFrames.RemoveAt(i);
            return;
        }
}

LRESULT CMainDAFrame::OnRelayMessage(WPARAM wParam, LPARAM lParam)
{
    BroadcastMessage(static_cast<UINT>(wParam), static_cast<WPARAM>(lParam), 0, true);
    return 0;
}

LRESULT CMainDAFrame::OnTftpStatus(WPARAM, LPARAM)
{
    const CTFTPThread* pServer = GetFirmwareServer();
    if (!pServer)
        return 0;
    const int iAgeMs = pServer->GetMsSinceLastRequest();
    if (iAgeMs < 0)
        return 0;
    CString strText;
    if (iAgeMs <= TFTP_STATUS_MAX_MS)
        strText.Format("Harvinex TFTP packet received %.1lf s ago", iAgeMs / 1000.0);
    SetStatusText(strText, TFTP_STATUS_PANE, TRUE);
    return 0;
}
