#include "platform/ui/PaintDC.h"

#include <QWidget>

#include "platform/ui/DCState.h"
#include "platform/ui/WindowImage.h"
#include "platform/ui/Wnd.h"

CPaintDC::CPaintDC(CWnd* pWnd)
{
    QWidget* pWidget = pWnd ? pWnd->GetWidget() : nullptr;
    if (!pWidget || !AttachWindow(pWidget, true))
        return;
    m_hWnd = pWnd->m_hWnd;
    RECT rcPaint{0, 0, pWidget->width(), pWidget->height()};
    BOOL bErase = TRUE;
    GetCurrentPaint(pWidget, &rcPaint, &bErase);
    m_ps.hdc = m_hDC;
    m_ps.rcPaint = rcPaint;
    m_ps.fErase = bErase;
    m_hDC->regionSystem =
        QRegion(QRect(rcPaint.left, rcPaint.top, rcPaint.right - rcPaint.left, rcPaint.bottom - rcPaint.top));
    if (!bErase)
        return;
    const HWND hWnd = m_hWnd;
    if (pWnd->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(m_hDC)) || !::IsWindow(hWnd))
        return;
    if (QPainter* pPainter = m_hDC->Painter())
    {
        m_hDC->UseClip(pPainter);
        pPainter->setCompositionMode(QPainter::CompositionMode_Source);
        pPainter->fillRect(m_hDC->regionSystem.boundingRect(),
                           pWidget->palette().color(pWidget->backgroundRole()));
        m_hDC->bDrawn = true;
    }
}

CPaintDC::~CPaintDC()
{
    // A paint shows its area even when nothing was drawn: the image is what the window shows.
    if (HDC__* pState = LookUpDC(m_hDC))
        pState->bDrawn = true;
    DeleteDC();
}
