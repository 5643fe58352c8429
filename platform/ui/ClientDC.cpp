#include "platform/ui/ClientDC.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <memory>

#include "platform/ui/Bitmap.h"
#include "platform/ui/DCState.h"
#include "platform/ui/GdiObjectData.h"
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

HDC GetWindowDC(HWND hWnd)
{
    CWnd* pWnd = CWnd::FromHandle(hWnd);
    QWidget* pWidget = pWnd ? pWnd->GetWidget() : nullptr;
    if (!pWidget)
        return nullptr;
    const QImage picture = pWidget->grab().toImage();
    auto pDC = std::make_unique<CDC>();
    if (picture.isNull() || !pDC->CreateCompatibleDC(nullptr))
        return nullptr;
    const HBITMAP hBitmap = CreateCompatibleBitmap(pDC->GetSafeHdc(), picture.width(), picture.height());
    HGDIOBJ__* pBitmap = LookUpGdiHandle(hBitmap, GdiKind_t::Bitmap);
    if (!pBitmap || !pBitmap->pBitmap)
        return nullptr;
    {
        QPainter painter(&pBitmap->pBitmap->ImageForDrawing());
        painter.drawImage(0, 0, picture);
    }
    ::SelectObject(pDC->GetSafeHdc(), hBitmap);
    // The bitmap goes when the DC lets it go.
    DeleteObject(hBitmap);
    HDC hDC = pDC->Detach();
    CDC::FromHandle(hDC);
    return hDC;
}

int ReleaseDC(HWND, HDC hDC)
{
    return DeleteDC(hDC) ? 1 : 0;
}
