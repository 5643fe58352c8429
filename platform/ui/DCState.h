#pragma once

// For the drawing layer's own sources only: what stands behind a device context handle.

#include <QFont>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <memory>
#include <vector>

#include "platform/ui/DC.h"
#include "platform/ui/GdiObjectData.h"
#include "platform/ui/RasterOperations.h"

// What SaveDC keeps.
struct DCSettings_t
{
    HGDIOBJ hPen = nullptr;
    HGDIOBJ hBrush = nullptr;
    HGDIOBJ hFont = nullptr;
    HGDIOBJ hBitmap = nullptr;
    PenData_t pen;
    BrushData_t brush;
    LOGFONT font{};
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int iBkMode = OPAQUE;
    int iRop2 = R2_COPYPEN;
    UINT uTextAlign = TA_LEFT | TA_TOP;
    int iStretchMode = BLACKONWHITE;
    int iPolyFillMode = ALTERNATE;
    int iMapMode = MM_TEXT;
    POINT ptWindowOrg{0, 0};
    POINT ptViewportOrg{0, 0};
    SIZE sizeWindowExt{1, 1};
    SIZE sizeViewportExt{1, 1};
    POINT ptCurrent{0, 0};
    // The program's clipping, in device pixels.
    bool bClip = false;
    QRegion regionClip;
};

enum class DCTarget_t
{
    None,
    Bitmap,
    Window,
    Device
};

struct HDC__
{
    CDC* pOwner = nullptr;
    std::unique_ptr<CDC> pWrapper;
    DCTarget_t target = DCTarget_t::None;
    // What a bitmap or window DC draws on.
    std::shared_ptr<CBitmapSurface> pSurface;
    QPointer<QWidget> pWidget;
    bool bPaint = false;
    bool bDrawn = false;
    QPaintDevice* pDevice = nullptr;
    int nLogPixels = CDC::SCREEN_PIXELS_PER_INCH;
    // The area the DC may draw on at all (a paint's update area), in device pixels; empty for
    // the whole target.
    QRegion regionSystem;
    std::unique_ptr<QPainter> pPainter;
    DCSettings_t s;
    std::vector<DCSettings_t> arrSaved;
    // The Qt font of the selected LOGFONT at the mapping's scale.
    bool bFontValid = false;
    QFont qFont;

    // The painter on the target, begun when the first drawing comes; null without a target.
    QPainter* Painter();
    void EndPainter();
    // The target's size in device pixels.
    QSize TargetSize() const;
    bool SupportsRasterOps() const { return target == DCTarget_t::Bitmap || target == DCTarget_t::Window; }

    QPointF Map(double x, double y) const;
    QPoint MapPoint(int x, int y) const;
    // A logical rectangle as device pixels, normalised, right and bottom exclusive.
    QRect MapRect(int x1, int y1, int x2, int y2) const;
    // A logical origin and extent as device pixels; a negative extent runs backwards from the
    // origin's pixel, and the flags tell which axes ran backwards.
    QRect MapExtent(int x, int y, int width, int height, bool* pbMirrorX, bool* pbMirrorY) const;
    double ScaleX() const;
    double ScaleY() const;
    // The device pixel back in logical coordinates.
    QPointF Unmap(double x, double y) const;

    // Painter state for the pen, brush and raster operation; FALSE when nothing would show.
    bool UsePen(QPainter* pPainter, bool bGaps);
    bool UseBrush(QPainter* pPainter);
    void UseRop2(QPainter* pPainter) const;
    void UseClip(QPainter* pPainter) const;
    const QFont& DeviceFont();
    bool IsStyledPen() const;
    bool Rop2UsesPen() const;
};

// The DC state behind a handle while the handle lives; null otherwise.
HDC__* LookUpDC(HDC hDC);
// Draws the image into the device rectangle (stretched to it, smoothly when asked); a rectangle of
// fractional pixels places a part of a larger picture where the whole would have put it.
bool DrawDeviceImage(HDC__* pState, const QRectF& rectTarget, const QImage& image,
                     QPainter::CompositionMode mode, bool bSmooth);
// Where the DC may draw: the program's clipping within the paint's update area, device pixels.
QRegion EffectiveClip(const HDC__* pState);
// Fills the device rectangle as a raster operation that draws no source does.
void FillRasterOperation(HDC__* pState, const QRect& rect, const RasterOperation_t& operation);
// For a window's DCs: the rectangle drawn is shown by the window's next paint.
void NoteDCDrawn(HDC__* pState);
