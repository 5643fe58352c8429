#include "platform/ui/ClientDC.h"

#include <memory>

#include "platform/ui/DCState.h"
#include "platform/ui/Wnd.h"

CClientDC::CClientDC(CWnd* pWnd)
{
    QWidget* pWidget = pWnd ? pWnd->GetWidget() : nullptr;
    if (pWidget && AttachWindow(pWidget, false))
        m_hWnd = pWnd->m_hWnd;
}

CClientDC::~CClientDC()
{
    DeleteDC();
}

HDC GetDC(HWND hWnd)
{
    auto pDC = std::make_unique<CDC>();
    if (hWnd)
    {
        CWnd* pWnd = CWnd::FromHandle(hWnd);
        if (!pWnd || !pDC->AttachWindow(pWnd->GetWidget(), false))
            return nullptr;
    }
    // The screen's DC draws on a bitmap of its own and answers the screen's capabilities.
    else if (!pDC->CreateCompatibleDC(nullptr))
        return nullptr;
    HDC hDC = pDC->Detach();
    CDC::FromHandle(hDC);
    return hDC;
}

int ReleaseDC(HWND, HDC hDC)
{
    return DeleteDC(hDC) ? 1 : 0;
}
