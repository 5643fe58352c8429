#include <QImage>
#include <QPainter>

#include "platform/ui/Brush.h"
#include "platform/ui/DCState.h"
#include "platform/ui/IconData.h"

BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, CBrush* pBrush)
{
    HDC__* pState = LookUpDC(m_hDC);
    const HICON__* pIcon = LookUpIcon(hIcon);
    if (!pState || !pIcon || pIcon->arrFrames.empty() || (nFlags & 0x000F) != DST_ICON)
        return FALSE;
    QImage image = pIcon->arrFrames.front().image.convertToFormat(QImage::Format_ARGB32);
    if (nFlags & DSS_MONO)
    {
        const HGDIOBJ__* pBrushData =
            pBrush ? LookUpGdiHandle(pBrush->GetSafeHandle(), GdiKind_t::Brush) : nullptr;
        const COLORREF color = pBrushData ? pBrushData->brush.color : pState->s.textColor;
        // The shape is the image's opaque part.
        for (int y = 0; y < image.height(); ++y)
        {
            auto* pLine = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                pLine[x] = qRgba(GetRValue(color), GetGValue(color), GetBValue(color), qAlpha(pLine[x]));
        }
    }
    const int cx = size.cx > 0 ? size.cx : image.width();
    const int cy = size.cy > 0 ? size.cy : image.height();
    QPainter* pPainter = pState->Painter();
    if (!pPainter)
        return FALSE;
    const QRect rect = pState->MapRect(pt.x, pt.y, pt.x + cx, pt.y + cy);
    pState->UseClip(pPainter);
    pPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    pPainter->drawImage(rect, image);
    pState->bDrawn = true;
    return TRUE;
}
