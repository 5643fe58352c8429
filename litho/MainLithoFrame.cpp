#include "litho/MainLithoFrame.h"

#include <atomic>

#include "resources/Resource.h"
#include "shell/CommonApp.h"

BEGIN_MESSAGE_MAP(CMainLithoFrame, CZoltMainFrame)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_SIZE()
END_MESSAGE_MAP()

namespace
{
constexpr int LITHOGRAPHY_STATUS_PANES = 4;

std::atomic<HWND> s_hCodeViewWindow{nullptr};
// Read and written on the user-interface thread only.
CString s_strCodeViewText;
} // namespace

CMainLithoFrame::CMainLithoFrame()
    : m_pLithoCodeManager(std::make_unique<CLithoCodeManager>()),
      m_pFontCache(std::make_unique<CLithoFontCache>())
{
    RegisterMainMenu(IDR_LITHO_FRAME);
    SetTitle("Zolt - Lithography");
    SetLithoCodeManager(m_pLithoCodeManager.get());
    SetLithoFontCache(m_pFontCache.get());
}

CMainLithoFrame::~CMainLithoFrame()
{
    if (GetLithoCodeManager() == m_pLithoCodeManager.get())
        SetLithoCodeManager(nullptr);
    if (GetLithoFontCache() == m_pFontCache.get())
        SetLithoFontCache(nullptr);
}

UINT CMainLithoFrame::GetDefaultResourceID() const
{
    return IDR_LITHO_FRAME;
}

BOOL CMainLithoFrame::QueryClose()
{
    return TRUE;
}

int CMainLithoFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CZoltMainFrame::OnCreate(lpCreateStruct) == -1)
        return -1;
    return CreateStatusBar(LITHOGRAPHY_STATUS_PANES) ? 0 : -1;
}

void CMainLithoFrame::OnClose()
{
    CCommonApp* pApp = GetCommonApp();
    if (pApp && !pApp->CanCloseApp())
        return;
    CZoltMainFrame::OnClose();
}

void CMainLithoFrame::OnSize(UINT nType, int cx, int cy)
{
    CZoltMainFrame::OnSize(nType, cx, cy);
    SetStatusPanes(LITHOGRAPHY_STATUS_PANES, FALSE);
}

HWND GetLithoCodeViewWindow()
{
    return s_hCodeViewWindow.load(std::memory_order_acquire);
}

void SetLithoCodeViewWindow(HWND hWnd)
{
    s_hCodeViewWindow.store(hWnd, std::memory_order_release);
}

CString GetLithoCodeViewText(int iStart, int iEnd)
{
    const int first = iStart < 0 ? 0 : iStart;
    const int last = iEnd >= s_strCodeViewText.GetLength() ? s_strCodeViewText.GetLength() - 1 : iEnd;
    return first <= last ? s_strCodeViewText.Mid(first, last - first + 1) : CString();
}

int GetLithoCodeViewTextLength()
{
    return s_strCodeViewText.GetLength();
}

void SetLithoCodeViewText(const CString& text)
{
    s_strCodeViewText = text;
}
