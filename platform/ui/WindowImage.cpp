#include "platform/ui/WindowImage.h"

#include <QObject>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include "platform/ui/GdiObjectData.h"

namespace
{
const char* const WINDOW_IMAGE_NAME = "zolt-window-image";

// A child of the widget, so it goes with it.
class CWindowImage : public QObject
{
public:
    explicit CWindowImage(QWidget* pWidget) : QObject(pWidget) { setObjectName(WINDOW_IMAGE_NAME); }

    std::shared_ptr<CBitmapSurface> m_pSurface;
    // Invalidated by the program and not painted yet; the part without erasing separately.
    QRegion m_regionInvalid;
    QRegion m_regionNoErase;
};

struct Paint_t
{
    const QWidget* pWidget;
    QRect rect;
    bool bErase;
    bool bShown;
    Paint_t* pOuter;
};
thread_local Paint_t* t_pPaint = nullptr;

CWindowImage* FindImage(const QWidget* pWidget)
{
    return pWidget ? pWidget->findChild<CWindowImage*>(WINDOW_IMAGE_NAME, Qt::FindDirectChildrenOnly)
                   : nullptr;
}

// A layered window starts transparent, so that only what the program draws shows.
bool IsLayered(const QWidget* pWidget)
{
    return pWidget->testAttribute(Qt::WA_TranslucentBackground);
}

QRgb Background(const QWidget* pWidget)
{
    return IsLayered(pWidget) ? qRgba(0, 0, 0, 0) : pWidget->palette().color(pWidget->backgroundRole()).rgb();
}

void Show(QWidget* pWidget, CWindowImage* pImage, const QRegion& region)
{
    if (!pImage || !pImage->m_pSurface)
        return;
    QPainter painter(pWidget);
    painter.setClipRegion(region);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& rect : region)
        painter.drawImage(rect.topLeft(), pImage->m_pSurface->ImageForReading(), rect);
}
} // namespace

std::shared_ptr<CBitmapSurface> GetWindowImage(QWidget* pWidget)
{
    if (!pWidget)
        return nullptr;
    CWindowImage* pImage = FindImage(pWidget);
    if (!pImage)
        pImage = new CWindowImage(pWidget);
    const int width = std::max(1, pWidget->width());
    const int height = std::max(1, pWidget->height());
    if (!pImage->m_pSurface)
    {
        auto pSurface = std::make_shared<CBitmapSurface>(width, height, IsLayered(pWidget));
        if (!pSurface->IsValid())
            return nullptr;
        pSurface->ImageForDrawing().fill(Background(pWidget));
        pImage->m_pSurface = std::move(pSurface);
    }
    else
        pImage->m_pSurface->Resize(width, height, Background(pWidget));
    return pImage->m_pSurface;
}

void NoteWindowInvalid(QWidget* pWidget, const RECT* pRect, BOOL bErase)
{
    CWindowImage* pImage = FindImage(pWidget);
    if (!pImage)
        return;
    const QRegion region =
        pRect
            ? QRegion(QRect(pRect->left, pRect->top, pRect->right - pRect->left, pRect->bottom - pRect->top))
            : QRegion(pWidget->rect());
    pImage->m_regionInvalid += region;
    if (bErase)
        pImage->m_regionNoErase -= region;
    else
        pImage->m_regionNoErase += region;
}

void NoteWindowImageDrawn(QWidget* pWidget)
{
    CWindowImage* pImage = FindImage(pWidget);
    if (!pImage)
        return;
    pWidget->update();
}

bool HandleWindowPaint(QWidget* pWidget, QPaintEvent* pEvent, const std::function<bool()>& sendPaint)
{
    const QRegion region = pEvent->region();
    CWindowImage* pImage = FindImage(pWidget);
    if (pImage && pImage->m_pSurface && pImage->m_pSurface->Width() == pWidget->width() &&
        pImage->m_pSurface->Height() == pWidget->height() && (region & pImage->m_regionInvalid).isEmpty())
    {
        Show(pWidget, pImage, region);
        return true;
    }
    const bool bErase = !pImage || !(region - pImage->m_regionNoErase).isEmpty();
    Paint_t paint{pWidget, region.boundingRect(), bErase, false, t_pPaint};
    t_pPaint = &paint;
    const bool bTaken = sendPaint();
    t_pPaint = paint.pOuter;
    pImage = FindImage(pWidget);
    if (pImage)
    {
        pImage->m_regionInvalid -= region;
        pImage->m_regionNoErase -= region;
    }
    if (bTaken && !paint.bShown)
        Show(pWidget, pImage, region);
    return bTaken;
}

bool IsPaintRunning()
{
    return t_pPaint != nullptr;
}

bool GetCurrentPaint(const QWidget* pWidget, RECT* pRect, BOOL* pbErase)
{
    for (Paint_t* pPaint = t_pPaint; pPaint; pPaint = pPaint->pOuter)
    {
        if (pPaint->pWidget != pWidget)
            continue;
        if (pRect)
            *pRect = {pPaint->rect.left(), pPaint->rect.top(), pPaint->rect.left() + pPaint->rect.width(),
                      pPaint->rect.top() + pPaint->rect.height()};
        if (pbErase)
            *pbErase = pPaint->bErase ? TRUE : FALSE;
        return true;
    }
    return false;
}

void ShowPaintedImage(QWidget* pWidget)
{
    for (Paint_t* pPaint = t_pPaint; pPaint; pPaint = pPaint->pOuter)
    {
        if (pPaint->pWidget != pWidget)
            continue;
        if (pWidget->testAttribute(Qt::WA_WState_InPaintEvent))
        {
            Show(pWidget, FindImage(pWidget), QRegion(pPaint->rect));
            pPaint->bShown = true;
            return;
        }
        break;
    }
    NoteWindowImageDrawn(pWidget);
}
