#include "platform/ui/DC.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainterPath>
#include <QScreen>
#include <QTransform>

#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <numbers>
#include <unordered_set>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Brush.h"
#include "platform/ui/DCState.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontMapping.h"
#include "platform/ui/Pen.h"
#include "platform/ui/Rgn.h"
#include "platform/ui/WindowImage.h"
#include "platform/win/LogSink.h"

namespace
{
std::mutex g_mutexDCs;
std::unordered_set<HDC__*> g_setDCs;

HDC__* NewDC()
{
    auto* pState = new (std::nothrow) HDC__;
    if (!pState)
        return nullptr;
    pState->s.hPen = GetStockObject(BLACK_PEN);
    pState->s.hBrush = GetStockObject(WHITE_BRUSH);
    pState->s.hFont = GetStockObject(SYSTEM_FONT);
    pState->s.pen = LookUpGdiHandle(pState->s.hPen)->pen;
    pState->s.brush = LookUpGdiHandle(pState->s.hBrush)->brush;
    pState->s.font = LookUpGdiHandle(pState->s.hFont)->font;
    const std::lock_guard<std::mutex> lock(g_mutexDCs);
    g_setDCs.insert(pState);
    return pState;
}

void ReleaseSelections(HDC__* pState)
{
    for (HGDIOBJ hObject : {pState->s.hPen, pState->s.hBrush, pState->s.hFont, pState->s.hBitmap})
        if (hObject)
            ReleaseGdiHandle(hObject);
    for (const DCSettings_t& saved : pState->arrSaved)
        for (HGDIOBJ hObject : {saved.hPen, saved.hBrush, saved.hFont, saved.hBitmap})
            if (hObject)
                ReleaseGdiHandle(hObject);
}

// Ends the DC: shows what a window DC drew, lets its objects go and frees the state.
void FreeDC(HDC__* pState)
{
    {
        const std::lock_guard<std::mutex> lock(g_mutexDCs);
        if (!g_setDCs.erase(pState))
            return;
    }
    pState->EndPainter();
    if (pState->pSurface && pState->target == DCTarget_t::Bitmap)
        pState->pSurface->Flush();
    NoteDCDrawn(pState);
    ReleaseSelections(pState);
    std::unique_ptr<CDC> pWrapper = std::move(pState->pWrapper);
    if (pWrapper)
        pWrapper->m_hDC = pWrapper->m_hAttribDC = nullptr;
    delete pState;
}

QColor ToQColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

COLORREF ToColorRef(QRgb rgb)
{
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

// The cells of a pattern brush in the DC's colours: the background's on set bits, the text's on
// clear ones. The texture repeats from the device's origin.
QBrush PatternBrush(const HDC__* pState, const BrushData_t& brush)
{
    QImage cells(8, 8, QImage::Format_RGB32);
    const QRgb set = ToQColor(pState->s.bkColor).rgb();
    const QRgb clear = ToQColor(pState->s.textColor).rgb();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            cells.setPixel(x, y, (brush.abPattern[y] & (0x80 >> x)) ? set : clear);
    return QBrush(cells);
}

Qt::BrushStyle HatchStyle(int iHatch)
{
    switch (iHatch)
    {
    case HS_HORIZONTAL:
        return Qt::HorPattern;
    case HS_VERTICAL:
        return Qt::VerPattern;
    case HS_FDIAGONAL:
        return Qt::FDiagPattern;
    case HS_BDIAGONAL:
        return Qt::BDiagPattern;
    case HS_CROSS:
        return Qt::CrossPattern;
    default:
        return Qt::DiagCrossPattern;
    }
}

// The dash patterns of the thin styled pens, in pixels.
QList<qreal> DashPattern(int iStyle)
{
    switch (iStyle)
    {
    case PS_DASH:
        return {18, 6};
    case PS_DOT:
        return {3, 3};
    case PS_DASHDOT:
        return {9, 6, 3, 6};
    default:
        return {9, 3, 3, 3, 3, 3};
    }
}

QPainter::CompositionMode Rop2Mode(int iRop2)
{
    switch (iRop2)
    {
    case R2_NOT:
        return QPainter::RasterOp_NotDestination;
    case R2_XORPEN:
        return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTXORPEN:
        return QPainter::RasterOp_NotSourceXorDestination;
    case R2_MASKPEN:
        return QPainter::RasterOp_SourceAndDestination;
    case R2_MERGEPEN:
        return QPainter::RasterOp_SourceOrDestination;
    case R2_NOTMASKPEN:
        return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_NOTMERGEPEN:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2_MASKNOTPEN:
        return QPainter::RasterOp_NotSourceAndDestination;
    case R2_MASKPENNOT:
        return QPainter::RasterOp_SourceAndNotDestination;
    case R2_MERGENOTPEN:
        return QPainter::RasterOp_NotSourceOrDestination;
    case R2_MERGEPENNOT:
        return QPainter::RasterOp_SourceOrNotDestination;
    default:
        return QPainter::CompositionMode_Source;
    }
}

// The colour a binary raster operation draws with where it ignores the destination.
COLORREF Rop2Color(int iRop2, COLORREF color)
{
    switch (iRop2)
    {
    case R2_BLACK:
        return RGB(0, 0, 0);
    case R2_WHITE:
        return RGB(255, 255, 255);
    case R2_NOTCOPYPEN:
        return ~color & 0x00FFFFFF;
    default:
        return color;
    }
}

int TextLength(LPCTSTR lpszString, int nCount)
{
    if (!lpszString)
        return 0;
    return nCount < 0 ? static_cast<int>(std::strlen(lpszString)) : nCount;
}

// The counter-clockwise angle of the point about the centre, in degrees, as the arcs take it.
double AngleOf(const QPointF& centre, const QPointF& point)
{
    return std::atan2(-(point.y() - centre.y()), point.x() - centre.x()) * 180.0 / std::numbers::pi;
}
} // namespace

HDC__* LookUpDC(HDC hDC)
{
    const std::lock_guard<std::mutex> lock(g_mutexDCs);
    return g_setDCs.count(hDC) ? hDC : nullptr;
}

void NoteDCDrawn(HDC__* pState)
{
    if (pState->target != DCTarget_t::Window || !pState->bDrawn || !pState->pWidget)
        return;
    pState->bDrawn = false;
    if (pState->bPaint)
        ShowPaintedImage(pState->pWidget);
    else
        NoteWindowImageDrawn(pState->pWidget);
}

QPainter* HDC__::Painter()
{
    if (pPainter)
    {
        // A flush of the DIB sections (before OpenGL reads or fills their bits) ends the
        // surface's drawing: it is taken up again, from what the bits hold now, or what is drawn
        // from here on would never reach them.
        if (pSurface && pSurface->IsValid() && (target == DCTarget_t::Bitmap || target == DCTarget_t::Window))
            pSurface->ImageForDrawing();
        return pPainter.get();
    }
    QPaintDevice* pTarget = nullptr;
    switch (target)
    {
    case DCTarget_t::Bitmap:
    case DCTarget_t::Window:
        if (pSurface && pSurface->IsValid())
            pTarget = &pSurface->ImageForDrawing();
        break;
    case DCTarget_t::Device:
        pTarget = pDevice;
        break;
    case DCTarget_t::None:
        break;
    }
    if (!pTarget)
        return nullptr;
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(pTarget))
    {
        LogMessage("[CDC::Painter] Cannot draw on the target");
        return nullptr;
    }
    painter->setRenderHint(QPainter::Antialiasing, false);
    pPainter = std::move(painter);
    return pPainter.get();
}

void HDC__::EndPainter()
{
    if (pPainter)
    {
        pPainter->end();
        pPainter.reset();
    }
}

QSize HDC__::TargetSize() const
{
    switch (target)
    {
    case DCTarget_t::Bitmap:
    case DCTarget_t::Window:
        return pSurface ? QSize(pSurface->Width(), pSurface->Height()) : QSize();
    case DCTarget_t::Device:
        return pDevice ? QSize(pDevice->width(), pDevice->height()) : QSize();
    case DCTarget_t::None:
        break;
    }
    return QSize();
}

double HDC__::ScaleX() const
{
    if (s.iMapMode == MM_TEXT)
        return 1.0;
    return s.sizeWindowExt.cx ? static_cast<double>(s.sizeViewportExt.cx) / s.sizeWindowExt.cx : 1.0;
}

double HDC__::ScaleY() const
{
    if (s.iMapMode == MM_TEXT)
        return 1.0;
    return s.sizeWindowExt.cy ? static_cast<double>(s.sizeViewportExt.cy) / s.sizeWindowExt.cy : 1.0;
}

QPointF HDC__::Map(double x, double y) const
{
    return QPointF((x - s.ptWindowOrg.x) * ScaleX() + s.ptViewportOrg.x,
                   (y - s.ptWindowOrg.y) * ScaleY() + s.ptViewportOrg.y);
}

QPoint HDC__::MapPoint(int x, int y) const
{
    if (s.iMapMode == MM_TEXT)
        return QPoint(x - s.ptWindowOrg.x + s.ptViewportOrg.x, y - s.ptWindowOrg.y + s.ptViewportOrg.y);
    const QPointF point = Map(x, y);
    return QPoint(static_cast<int>(std::lround(point.x())), static_cast<int>(std::lround(point.y())));
}

QRect HDC__::MapRect(int x1, int y1, int x2, int y2) const
{
    const QPoint a = MapPoint(x1, y1);
    const QPoint b = MapPoint(x2, y2);
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QSize(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
}

QRect HDC__::MapExtent(int x, int y, int width, int height, bool* pbMirrorX, bool* pbMirrorY) const
{
    const QPoint a = MapPoint(x, y);
    const QPoint b = MapPoint(x + width, y + height);
    *pbMirrorX = b.x() < a.x();
    *pbMirrorY = b.y() < a.y();
    // Running backwards, the extent starts at the pixel of its origin.
    const int left = *pbMirrorX ? b.x() + 1 : a.x();
    const int top = *pbMirrorY ? b.y() + 1 : a.y();
    return QRect(left, top, std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
}

QPointF HDC__::Unmap(double x, double y) const
{
    return QPointF((x - s.ptViewportOrg.x) / ScaleX() + s.ptWindowOrg.x,
                   (y - s.ptViewportOrg.y) / ScaleY() + s.ptWindowOrg.y);
}

bool HDC__::IsStyledPen() const
{
    return s.pen.iStyle >= PS_DASH && s.pen.iStyle <= PS_DASHDOTDOT;
}

bool HDC__::Rop2UsesPen() const
{
    return s.iRop2 != R2_NOT && s.iRop2 != R2_BLACK && s.iRop2 != R2_WHITE && s.iRop2 != R2_NOP;
}

void HDC__::UseRop2(QPainter* pPainter) const
{
    pPainter->setCompositionMode(SupportsRasterOps() ? Rop2Mode(s.iRop2)
                                                     : QPainter::CompositionMode_SourceOver);
}

void HDC__::UseClip(QPainter* pPainter) const
{
    if (!s.bClip && regionSystem.isEmpty())
    {
        pPainter->setClipping(false);
        return;
    }
    QRegion region = s.bClip ? s.regionClip : QRegion(QRect(QPoint(0, 0), TargetSize()));
    if (!regionSystem.isEmpty())
        region &= regionSystem;
    pPainter->setClipRegion(region);
}

// bGaps: the pen that fills the gaps of a styled pen in the opaque background mode.
bool HDC__::UsePen(QPainter* pPainter, bool bGaps)
{
    if (s.pen.iStyle == PS_NULL || s.iRop2 == R2_NOP)
        return false;
    const double lfWidth = s.pen.iWidth <= 1 ? 0.0 : s.pen.iWidth * std::abs(ScaleX());
    QPen pen(ToQColor(Rop2Color(s.iRop2, bGaps ? s.bkColor : s.pen.color)));
    pen.setWidthF(lfWidth < 1.5 ? 0.0 : lfWidth);
    if (pen.widthF() == 0.0)
    {
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
    }
    else
    {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    // An inverting pen ignores colours, so a styled line in the opaque mode inverts all along.
    const bool bStyled = IsStyledPen() && !(s.iBkMode == OPAQUE && !Rop2UsesPen());
    if (bStyled)
    {
        QList<qreal> pattern = DashPattern(s.pen.iStyle);
        if (bGaps)
        {
            // The gaps of the pattern: the pattern turned by one entry, started where they begin.
            const qreal first = pattern.front();
            pattern.removeFirst();
            pattern.append(first);
            qreal total = 0;
            for (qreal length : pattern)
                total += length;
            pen.setDashPattern(pattern);
            pen.setDashOffset(total - first);
        }
        else
            pen.setDashPattern(pattern);
    }
    pPainter->setPen(pen);
    UseRop2(pPainter);
    UseClip(pPainter);
    return true;
}

bool HDC__::UseBrush(QPainter* pPainter)
{
    if (s.brush.uStyle == BS_NULL || s.iRop2 == R2_NOP)
    {
        pPainter->setBrush(Qt::NoBrush);
        return false;
    }
    const QColor color = ToQColor(Rop2Color(s.iRop2, s.brush.color));
    if (s.brush.uStyle == BS_PATTERN)
        pPainter->setBrush(PatternBrush(this, s.brush));
    else
        pPainter->setBrush(s.brush.uStyle == BS_HATCHED ? QBrush(color, HatchStyle(s.brush.iHatch))
                                                        : QBrush(color));
    pPainter->setBackgroundMode(s.iBkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
    pPainter->setBackground(QBrush(ToQColor(s.bkColor)));
    return true;
}

const QFont& HDC__::DeviceFont()
{
    if (!bFontValid)
    {
        LOGFONT font = s.font;
        const double lfScale = std::abs(ScaleY());
        font.lfHeight = static_cast<LONG>(std::lround(font.lfHeight * lfScale));
        if (s.font.lfHeight != 0 && font.lfHeight == 0)
            font.lfHeight = s.font.lfHeight < 0 ? -1 : 1;
        font.lfWidth = static_cast<LONG>(std::lround(font.lfWidth * std::abs(ScaleX())));
        qFont = MakeQFont(font);
        bFontValid = true;
    }
    return qFont;
}

CDC::CDC() = default;

CDC::~CDC()
{
    DeleteDC();
}

CDC* CDC::FromHandle(HDC hDC)
{
    HDC__* pState = LookUpDC(hDC);
    if (!pState)
        return nullptr;
    if (pState->pOwner)
        return pState->pOwner;
    if (!pState->pWrapper)
    {
        pState->pWrapper = std::make_unique<CDC>();
        pState->pWrapper->m_hDC = pState->pWrapper->m_hAttribDC = pState;
    }
    return pState->pWrapper.get();
}

BOOL CDC::CreateState()
{
    if (m_hDC)
        return FALSE;
    HDC__* pState = NewDC();
    if (!pState)
        return FALSE;
    pState->pOwner = this;
    m_hDC = m_hAttribDC = pState;
    return TRUE;
}

BOOL CDC::CreateCompatibleDC(CDC*)
{
    if (!CreateState())
        return FALSE;
    m_hDC->target = DCTarget_t::Bitmap;
    m_hDC->s.hBitmap = StockBitmapHandle();
    m_hDC->pSurface = LookUpGdiHandle(m_hDC->s.hBitmap)->pBitmap;
    return TRUE;
}

BOOL CDC::AttachWindow(QWidget* pWidget, bool bPaint)
{
    if (!pWidget || (!m_hDC && !CreateState()) || m_hDC->target != DCTarget_t::None)
        return FALSE;
    m_hDC->pSurface = GetWindowImage(pWidget);
    if (!m_hDC->pSurface)
        return FALSE;
    m_hDC->target = DCTarget_t::Window;
    m_hDC->pWidget = pWidget;
    m_hDC->bPaint = bPaint;
    return TRUE;
}

BOOL CDC::AttachPaintDevice(QPaintDevice* pDevice, int nLogPixels)
{
    if (!pDevice || (!m_hDC && !CreateState()) || m_hDC->target != DCTarget_t::None)
        return FALSE;
    m_hDC->target = DCTarget_t::Device;
    m_hDC->pDevice = pDevice;
    m_hDC->nLogPixels = nLogPixels > 0 ? nLogPixels : SCREEN_PIXELS_PER_INCH;
    return TRUE;
}

BOOL CDC::Attach(HDC hDC)
{
    HDC__* pState = LookUpDC(hDC);
    if (m_hDC || !pState)
        return FALSE;
    m_hDC = m_hAttribDC = pState;
    if (!pState->pOwner)
        pState->pOwner = this;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC hDC = m_hDC;
    if (HDC__* pState = LookUpDC(hDC); pState && pState->pOwner == this)
        pState->pOwner = nullptr;
    m_hDC = m_hAttribDC = nullptr;
    return hDC;
}

BOOL CDC::DeleteDC()
{
    HDC hDC = Detach();
    HDC__* pState = LookUpDC(hDC);
    if (!pState)
        return FALSE;
    FreeDC(pState);
    return TRUE;
}

int CDC::SaveDC()
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState)
        return 0;
    for (HGDIOBJ hObject : {pState->s.hPen, pState->s.hBrush, pState->s.hFont, pState->s.hBitmap})
        if (hObject)
            SelectGdiHandle(hObject);
    pState->arrSaved.push_back(pState->s);
    return static_cast<int>(pState->arrSaved.size());
}

BOOL CDC::RestoreDC(int nSavedDC)
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState || pState->arrSaved.empty())
        return FALSE;
    const int count = static_cast<int>(pState->arrSaved.size());
    const int index = nSavedDC < 0 ? count + nSavedDC : nSavedDC - 1;
    if (index < 0 || index >= count)
        return FALSE;
    const DCSettings_t saved = pState->arrSaved[index];
    for (int i = count - 1; i >= index; --i)
        for (HGDIOBJ hObject : {pState->arrSaved[i].hPen, pState->arrSaved[i].hBrush,
                                pState->arrSaved[i].hFont, pState->arrSaved[i].hBitmap})
            if (hObject && i > index)
                ReleaseGdiHandle(hObject);
    pState->arrSaved.resize(index);
    // The saved objects come back through SelectObject, which counts their selection again. The
    // bitmap still selected stays: selecting it anew would only end the drawing and start it
    // again at the next call (a live window restores its DC for every layer of every line); its
    // bits are written back all the same.
    for (HGDIOBJ hObject : {saved.hPen, saved.hBrush, saved.hFont, saved.hBitmap})
        if (hObject)
        {
            if (hObject == pState->s.hBitmap)
            {
                if (pState->pSurface)
                    pState->pSurface->Flush();
            }
            else
                SelectObject(hObject);
            ReleaseGdiHandle(hObject);
        }
    const DCSettings_t current = pState->s;
    pState->s = saved;
    pState->s.hPen = current.hPen;
    pState->s.hBrush = current.hBrush;
    pState->s.hFont = current.hFont;
    pState->s.hBitmap = current.hBitmap;
    pState->s.pen = current.pen;
    pState->s.brush = current.brush;
    pState->s.font = current.font;
    pState->bFontValid = false;
    return TRUE;
}

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject)
{
    HDC__* pState = LookUpDC(m_hDC);
    HGDIOBJ__* pData = LookUpGdiHandle(hObject);
    if (!pState || !pData || pData->bDeletePending)
        return nullptr;
    HGDIOBJ* phSlot = nullptr;
    switch (pData->kind)
    {
    case GdiKind_t::Pen:
        phSlot = &pState->s.hPen;
        pState->s.pen = pData->pen;
        break;
    case GdiKind_t::Brush:
        phSlot = &pState->s.hBrush;
        pState->s.brush = pData->brush;
        break;
    case GdiKind_t::Font:
        phSlot = &pState->s.hFont;
        pState->s.font = pData->font;
        pState->bFontValid = false;
        break;
    case GdiKind_t::Bitmap:
        if (pState->target != DCTarget_t::Bitmap)
            return nullptr;
        phSlot = &pState->s.hBitmap;
        pState->EndPainter();
        if (pState->pSurface)
            pState->pSurface->Flush();
        pState->pSurface = pData->pBitmap;
        break;
    case GdiKind_t::Region:
        // Regions clip through SelectClipRgn.
        return nullptr;
    }
    HGDIOBJ hPrevious = *phSlot;
    SelectGdiHandle(hObject);
    *phSlot = hObject;
    if (hPrevious)
        ReleaseGdiHandle(hPrevious);
    return hPrevious;
}

CPen* CDC::SelectObject(CPen* pPen)
{
    return pPen ? CPen::FromHandle(SelectObject(pPen->m_hObject)) : nullptr;
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    return pBrush ? CBrush::FromHandle(SelectObject(pBrush->m_hObject)) : nullptr;
}

CFont* CDC::SelectObject(CFont* pFont)
{
    return pFont ? CFont::FromHandle(SelectObject(pFont->m_hObject)) : nullptr;
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    return pBitmap ? CBitmap::FromHandle(SelectObject(pBitmap->m_hObject)) : nullptr;
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
    return pObject ? CGdiObject::FromHandle(SelectObject(pObject->m_hObject)) : nullptr;
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    return CGdiObject::FromHandle(SelectObject(GetStockObject(nIndex)));
}

CPen* CDC::GetCurrentPen() const
{
    HDC__* pState = LookUpDC(m_hDC);
    return pState ? CPen::FromHandle(pState->s.hPen) : nullptr;
}

CBrush* CDC::GetCurrentBrush() const
{
    HDC__* pState = LookUpDC(m_hDC);
    return pState ? CBrush::FromHandle(pState->s.hBrush) : nullptr;
}

CFont* CDC::GetCurrentFont() const
{
    HDC__* pState = LookUpDC(m_hDC);
    return pState ? CFont::FromHandle(pState->s.hFont) : nullptr;
}

CBitmap* CDC::GetCurrentBitmap() const
{
    HDC__* pState = LookUpDC(m_hDC);
    return pState ? CBitmap::FromHandle(pState->s.hBitmap) : nullptr;
}

#define ZOLT_DC_SETTING(type, Setter, Getter, member, failure)                                               \
    type CDC::Setter(type value)                                                                             \
    {                                                                                                        \
        HDC__* pState = LookUpDC(m_hDC);                                                                     \
        if (!pState)                                                                                         \
            return failure;                                                                                  \
        const type previous = pState->s.member;                                                              \
        pState->s.member = value;                                                                            \
        return previous;                                                                                     \
    }                                                                                                        \
    type CDC::Getter() const                                                                                 \
    {                                                                                                        \
        HDC__* pState = LookUpDC(m_hDC);                                                                     \
        return pState ? pState->s.member : failure;                                                          \
    }

ZOLT_DC_SETTING(COLORREF, SetTextColor, GetTextColor, textColor, CLR_INVALID)
ZOLT_DC_SETTING(COLORREF, SetBkColor, GetBkColor, bkColor, CLR_INVALID)
ZOLT_DC_SETTING(UINT, SetTextAlign, GetTextAlign, uTextAlign, 0xFFFFFFFFu)
#undef ZOLT_DC_SETTING

namespace
{
// The previous value of a mode of the context, which takes iValue; 0, the failure value of every
// mode, for an unknown context or a value outside the mode's range.
int ExchangeMode(HDC hDC, int DCSettings_t::*pMode, int iValue, bool bValid)
{
    HDC__* pState = LookUpDC(hDC);
    return pState && bValid ? std::exchange(pState->s.*pMode, iValue) : 0;
}

int ReadMode(HDC hDC, int DCSettings_t::*pMode)
{
    const HDC__* pState = LookUpDC(hDC);
    return pState ? pState->s.*pMode : 0;
}
} // namespace

int CDC::SetBkMode(int nBkMode)
{
    return ExchangeMode(m_hDC, &DCSettings_t::iBkMode, nBkMode, nBkMode == OPAQUE || nBkMode == TRANSPARENT);
}

int CDC::GetBkMode() const
{
    return ReadMode(m_hDC, &DCSettings_t::iBkMode);
}

int CDC::SetROP2(int nDrawMode)
{
    return ExchangeMode(m_hDC, &DCSettings_t::iRop2, nDrawMode,
                        nDrawMode >= R2_BLACK && nDrawMode <= R2_WHITE);
}

int CDC::GetROP2() const
{
    return ReadMode(m_hDC, &DCSettings_t::iRop2);
}

int CDC::SetStretchBltMode(int nStretchMode)
{
    return ExchangeMode(m_hDC, &DCSettings_t::iStretchMode, nStretchMode,
                        nStretchMode >= BLACKONWHITE && nStretchMode <= HALFTONE);
}

int CDC::GetStretchBltMode() const
{
    return ReadMode(m_hDC, &DCSettings_t::iStretchMode);
}

int CDC::SetPolyFillMode(int nPolyFillMode)
{
    return ExchangeMode(m_hDC, &DCSettings_t::iPolyFillMode, nPolyFillMode,
                        nPolyFillMode == ALTERNATE || nPolyFillMode == WINDING);
}

int CDC::GetPolyFillMode() const
{
    return ReadMode(m_hDC, &DCSettings_t::iPolyFillMode);
}

int CDC::SetMapMode(int nMapMode)
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState || nMapMode < MM_TEXT || nMapMode > MM_ANISOTROPIC)
        return 0;
    const int previous = std::exchange(pState->s.iMapMode, nMapMode);
    const int dpi = GetDeviceCaps(LOGPIXELSX);
    // Units per inch of the fixed modes; their y axis points up.
    int unitsPerInch = 0;
    switch (nMapMode)
    {
    case MM_TEXT:
        pState->s.sizeWindowExt = {1, 1};
        pState->s.sizeViewportExt = {1, 1};
        break;
    case MM_LOMETRIC:
        unitsPerInch = 254;
        break;
    case MM_HIMETRIC:
        unitsPerInch = 2540;
        break;
    case MM_LOENGLISH:
        unitsPerInch = 100;
        break;
    case MM_HIENGLISH:
        unitsPerInch = 1000;
        break;
    case MM_TWIPS:
        unitsPerInch = 1440;
        break;
    default:
        break;
    }
    if (unitsPerInch)
    {
        pState->s.sizeWindowExt = {unitsPerInch, unitsPerInch};
        pState->s.sizeViewportExt = {dpi, -dpi};
    }
    pState->bFontValid = false;
    return previous;
}

int CDC::GetMapMode() const
{
    HDC__* pState = LookUpDC(m_hDC);
    return pState ? pState->s.iMapMode : 0;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState)
        return CPoint();
    return std::exchange(pState->s.ptWindowOrg, POINT{x, y});
}

CPoint CDC::GetWindowOrg() const
{
    HDC__* pState = LookUpDC(m_hDC);
    return pState ? CPoint(pState->s.ptWindowOrg) : CPoint();
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState)
        return CPoint();
    return std::exchange(pState->s.ptViewportOrg, POINT{x, y});
}

CPoint CDC::GetViewportOrg() const
{
    HDC__* pState = LookUpDC(m_hDC);
    return pState ? CPoint(pState->s.ptViewportOrg) : CPoint();
}

CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    const CPoint previous = GetViewportOrg();
    SetViewportOrg(previous.x + nWidth, previous.y + nHeight);
    return previous;
}

namespace
{
// The isotropic mode keeps one scale on both axes: the viewport shrinks along the axis whose
// scale is larger, keeping its sign.
void MakeIsotropic(DCSettings_t& s)
{
    if (s.iMapMode != MM_ISOTROPIC || !s.sizeWindowExt.cx || !s.sizeWindowExt.cy)
        return;
    const double lfScaleX = std::abs(static_cast<double>(s.sizeViewportExt.cx) / s.sizeWindowExt.cx);
    const double lfScaleY = std::abs(static_cast<double>(s.sizeViewportExt.cy) / s.sizeWindowExt.cy);
    if (lfScaleX > lfScaleY)
    {
        const double lfExtent = std::abs(s.sizeWindowExt.cx) * lfScaleY;
        s.sizeViewportExt.cx =
            static_cast<LONG>(std::lround(s.sizeViewportExt.cx < 0 ? -lfExtent : lfExtent));
    }
    else if (lfScaleY > lfScaleX)
    {
        const double lfExtent = std::abs(s.sizeWindowExt.cy) * lfScaleX;
        s.sizeViewportExt.cy =
            static_cast<LONG>(std::lround(s.sizeViewportExt.cy < 0 ? -lfExtent : lfExtent));
    }
}

// Sets the window's or the viewport's extent (a zero one is refused); both count only in the two
// scaled modes, and the isotropic one keeps its single scale.
CSize SetExtent(HDC__* pState, SIZE DCSettings_t::*pExtent, int cx, int cy)
{
    if (!pState || cx == 0 || cy == 0)
        return CSize();
    const SIZE previous = pState->s.*pExtent;
    if (pState->s.iMapMode == MM_ISOTROPIC || pState->s.iMapMode == MM_ANISOTROPIC)
    {
        pState->s.*pExtent = {cx, cy};
        MakeIsotropic(pState->s);
        pState->bFontValid = false;
    }
    return previous;
}
} // namespace

CSize CDC::SetWindowExt(int cx, int cy)
{
    return SetExtent(LookUpDC(m_hDC), &DCSettings_t::sizeWindowExt, cx, cy);
}

CSize CDC::GetWindowExt() const
{
    HDC__* pState = LookUpDC(m_hDC);
    return pState ? CSize(pState->s.sizeWindowExt) : CSize();
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    return SetExtent(LookUpDC(m_hDC), &DCSettings_t::sizeViewportExt, cx, cy);
}

CSize CDC::GetViewportExt() const
{
    HDC__* pState = LookUpDC(m_hDC);
    return pState ? CSize(pState->s.sizeViewportExt) : CSize();
}

void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState || !lpPoints)
        return;
    for (int i = 0; i < nCount; ++i)
    {
        const QPoint point = pState->MapPoint(lpPoints[i].x, lpPoints[i].y);
        lpPoints[i] = {point.x(), point.y()};
    }
}

void CDC::LPtoDP(LPRECT lpRect) const
{
    if (lpRect)
        LPtoDP(reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CDC::LPtoDP(LPSIZE lpSize) const
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState || !lpSize)
        return;
    lpSize->cx = static_cast<LONG>(std::lround(lpSize->cx * std::abs(pState->ScaleX())));
    lpSize->cy = static_cast<LONG>(std::lround(lpSize->cy * std::abs(pState->ScaleY())));
}

void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState || !lpPoints)
        return;
    for (int i = 0; i < nCount; ++i)
    {
        const QPointF point = pState->Unmap(lpPoints[i].x, lpPoints[i].y);
        lpPoints[i] = {static_cast<LONG>(std::lround(point.x())), static_cast<LONG>(std::lround(point.y()))};
    }
}

void CDC::DPtoLP(LPRECT lpRect) const
{
    if (lpRect)
        DPtoLP(reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CDC::DPtoLP(LPSIZE lpSize) const
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState || !lpSize)
        return;
    lpSize->cx = static_cast<LONG>(std::lround(lpSize->cx / std::abs(pState->ScaleX())));
    lpSize->cy = static_cast<LONG>(std::lround(lpSize->cy / std::abs(pState->ScaleY())));
}

int CDC::GetDeviceCaps(int nIndex) const
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState)
        return 0;
    QSize size(1920, 1080);
    int dpi = SCREEN_PIXELS_PER_INCH;
    if (pState->target == DCTarget_t::Device && pState->pDevice)
    {
        size = QSize(pState->pDevice->width(), pState->pDevice->height());
        dpi = pState->nLogPixels;
    }
    else if (QGuiApplication::instance() && QGuiApplication::primaryScreen())
        size = QGuiApplication::primaryScreen()->size();
    switch (nIndex)
    {
    case HORZRES:
    case PHYSICALWIDTH:
        return size.width();
    case VERTRES:
    case PHYSICALHEIGHT:
        return size.height();
    case HORZSIZE:
        return static_cast<int>(std::lround(size.width() * 25.4 / dpi));
    case VERTSIZE:
        return static_cast<int>(std::lround(size.height() * 25.4 / dpi));
    case LOGPIXELSX:
    case LOGPIXELSY:
        return dpi;
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return -1;
    default:
        return 0;
    }
}

namespace
{
int RegionCode(const QRegion& region)
{
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
} // namespace

QRegion EffectiveClip(const HDC__* pState)
{
    QRegion region =
        pState->s.bClip ? pState->s.regionClip : QRegion(QRect(QPoint(0, 0), pState->TargetSize()));
    if (!pState->regionSystem.isEmpty())
        region &= pState->regionSystem;
    return region;
}

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2)
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState)
        return RGN_ERROR;
    const QRect rect = pState->MapRect(x1, y1, x2, y2);
    pState->s.regionClip = pState->s.bClip ? pState->s.regionClip & rect : QRegion(rect);
    pState->s.bClip = true;
    return RegionCode(EffectiveClip(pState));
}

int CDC::IntersectClipRect(LPCRECT lpRect)
{
    return lpRect ? IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom) : RGN_ERROR;
}

int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2)
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState)
        return RGN_ERROR;
    const QRect rect = pState->MapRect(x1, y1, x2, y2);
    const QRegion base =
        pState->s.bClip ? pState->s.regionClip : QRegion(QRect(QPoint(0, 0), pState->TargetSize()));
    pState->s.regionClip = base - rect;
    pState->s.bClip = true;
    return RegionCode(EffectiveClip(pState));
}

int CDC::ExcludeClipRect(LPCRECT lpRect)
{
    return lpRect ? ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom) : RGN_ERROR;
}

int CDC::SelectClipRgn(std::nullptr_t)
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState)
        return RGN_ERROR;
    pState->s.bClip = false;
    pState->s.regionClip = QRegion();
    return RegionCode(EffectiveClip(pState));
}

int CDC::SelectClipRgn(const CRgn* pRgn)
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState)
        return RGN_ERROR;
    const HGDIOBJ__* pData = pRgn ? LookUpGdiHandle(pRgn->m_hObject, GdiKind_t::Region) : nullptr;
    if (pRgn && !pData)
        return RGN_ERROR;
    pState->s.bClip = pData != nullptr;
    pState->s.regionClip = pData ? pData->region : QRegion();
    return RegionCode(EffectiveClip(pState));
}

int CDC::GetClipBox(LPRECT lpRect) const
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState || !lpRect)
        return RGN_ERROR;
    const QRegion region = EffectiveClip(pState);
    const QRect box = region.boundingRect();
    const QPointF a = pState->Unmap(box.left(), box.top());
    const QPointF b = pState->Unmap(box.left() + box.width(), box.top() + box.height());
    *lpRect = {static_cast<LONG>(std::lround(std::min(a.x(), b.x()))),
               static_cast<LONG>(std::lround(std::min(a.y(), b.y()))),
               static_cast<LONG>(std::lround(std::max(a.x(), b.x()))),
               static_cast<LONG>(std::lround(std::max(a.y(), b.y())))};
    return RegionCode(region);
}

BOOL CDC::PtVisible(int x, int y) const
{
    HDC__* pState = LookUpDC(m_hDC);
    return pState && EffectiveClip(pState).contains(pState->MapPoint(x, y)) ? TRUE : FALSE;
}

CPoint CDC::MoveTo(int x, int y)
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState)
        return CPoint();
    return std::exchange(pState->s.ptCurrent, POINT{x, y});
}

CPoint CDC::GetCurrentPosition() const
{
    HDC__* pState = LookUpDC(m_hDC);
    return pState ? CPoint(pState->s.ptCurrent) : CPoint();
}

namespace
{
// Strokes the figure with the pen, first filling the gaps of a styled pen in the opaque mode.
template <class Draw> bool Stroke(HDC__* pState, QPainter* pPainter, Draw draw)
{
    pPainter->setBrush(Qt::NoBrush);
    if (pState->IsStyledPen() && pState->s.iBkMode == OPAQUE && pState->Rop2UsesPen() &&
        pState->UsePen(pPainter, true))
        draw();
    if (!pState->UsePen(pPainter, false))
        return false;
    draw();
    pState->bDrawn = true;
    return true;
}

// Fills the figure with the brush (under the raster operation), then strokes it.
template <class Draw> void FillAndStroke(HDC__* pState, QPainter* pPainter, Draw draw)
{
    if (pState->UseBrush(pPainter))
    {
        pPainter->setPen(Qt::NoPen);
        pState->UseRop2(pPainter);
        pState->UseClip(pPainter);
        draw();
        pState->bDrawn = true;
    }
    Stroke(pState, pPainter, draw);
}

QPolygon MapPolygon(const HDC__* pState, const POINT* lpPoints, int nCount)
{
    QPolygon polygon(nCount);
    for (int i = 0; i < nCount; ++i)
        polygon[i] = pState->MapPoint(lpPoints[i].x, lpPoints[i].y);
    return polygon;
}
} // namespace

BOOL CDC::LineTo(int x, int y)
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState)
        return FALSE;
    const QPoint from = pState->MapPoint(pState->s.ptCurrent.x, pState->s.ptCurrent.y);
    const QPoint to = pState->MapPoint(x, y);
    pState->s.ptCurrent = {x, y};
    QPainter* pPainter = pState->Painter();
    if (!pPainter)
        return TRUE;
    Stroke(pState, pPainter, [&] { pPainter->drawLine(from, to); });
    return TRUE;
}

BOOL CDC::Polyline(const POINT* lpPoints, int nCount)
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState || !lpPoints || nCount < 2)
        return FALSE;
    QPainter* pPainter = pState->Painter();
    if (!pPainter)
        return TRUE;
    const QPolygon polygon = MapPolygon(pState, lpPoints, nCount);
    Stroke(pState, pPainter, [&] { pPainter->drawPolyline(polygon); });
    return TRUE;
}

BOOL CDC::PolylineTo(const POINT* lpPoints, int nCount)
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState || !lpPoints || nCount < 1)
        return FALSE;
    std::vector<POINT> arrPoints;
    arrPoints.reserve(static_cast<std::size_t>(nCount) + 1);
    arrPoints.push_back(pState->s.ptCurrent);
    arrPoints.insert(arrPoints.end(), lpPoints, lpPoints + nCount);
    Polyline(arrPoints.data(), static_cast<int>(arrPoints.size()));
    pState->s.ptCurrent = lpPoints[nCount - 1];
    return TRUE;
}

BOOL CDC::PolyPolyline(const POINT* lpPoints, const DWORD* lpPolyPoints, int nCount)
{
    if (!lpPoints || !lpPolyPoints || nCount < 1)
        return FALSE;
    for (int i = 0; i < nCount; ++i)
    {
        Polyline(lpPoints, static_cast<int>(lpPolyPoints[i]));
        lpPoints += lpPolyPoints[i];
    }
    return TRUE;
}

BOOL CDC::Polygon(const POINT* lpPoints, int nCount)
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState || !lpPoints || nCount < 2)
        return FALSE;
    QPainter* pPainter = pState->Painter();
    if (!pPainter)
        return TRUE;
    const QPolygon polygon = MapPolygon(pState, lpPoints, nCount);
    const Qt::FillRule rule = pState->s.iPolyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    FillAndStroke(pState, pPainter, [&] { pPainter->drawPolygon(polygon, rule); });
    return TRUE;
}

BOOL CDC::PolyPolygon(const POINT* lpPoints, const int* lpPolyCounts, int nCount)
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState || !lpPoints || !lpPolyCounts || nCount < 1)
        return FALSE;
    QPainter* pPainter = pState->Painter();
    if (!pPainter)
        return TRUE;
    QPainterPath path;
    path.setFillRule(pState->s.iPolyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    for (int i = 0; i < nCount; ++i)
    {
        QPolygon polygon = MapPolygon(pState, lpPoints, lpPolyCounts[i]);
        if (!polygon.isEmpty())
            polygon.append(polygon.front());
        path.addPolygon(polygon);
        lpPoints += lpPolyCounts[i];
    }
    FillAndStroke(pState, pPainter, [&] { pPainter->drawPath(path); });
    return TRUE;
}

namespace
{
// A figure inside the rectangle, right and bottom edges excluded as the desktop draws them; a
// rectangle without area draws nothing.
template <class Figure>
BOOL FillAndStrokeInside(HDC hDC, int x1, int y1, int x2, int y2, const Figure& figure)
{
    HDC__* pState = LookUpDC(hDC);
    if (!pState)
        return FALSE;
    QPainter* pPainter = pState->Painter();
    if (!pPainter)
        return TRUE;
    const QRect rect = pState->MapRect(x1, y1, x2, y2);
    if (rect.width() < 1 || rect.height() < 1)
        return TRUE;
    const QRect inner(rect.topLeft(), QSize(rect.width() - 1, rect.height() - 1));
    FillAndStroke(pState, pPainter, [&] { figure(pState, pPainter, inner); });
    return TRUE;
}
} // namespace

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2)
{
    return FillAndStrokeInside(m_hDC, x1, y1, x2, y2,
                               [](HDC__*, QPainter* pPainter, const QRect& inner)
                               { pPainter->drawRect(inner); });
}

BOOL CDC::Rectangle(LPCRECT lpRect)
{
    return lpRect ? Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom) : FALSE;
}

BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
{
    return FillAndStrokeInside(m_hDC, x1, y1, x2, y2,
                               [x3, y3](HDC__* pState, QPainter* pPainter, const QRect& inner)
                               {
                                   const double rx = std::abs(x3 * pState->ScaleX()) / 2.0;
                                   const double ry = std::abs(y3 * pState->ScaleY()) / 2.0;
                                   pPainter->drawRoundedRect(inner, rx, ry);
                               });
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2)
{
    return FillAndStrokeInside(m_hDC, x1, y1, x2, y2,
                               [](HDC__*, QPainter* pPainter, const QRect& inner)
                               { pPainter->drawEllipse(inner); });
}

BOOL CDC::Ellipse(LPCRECT lpRect)
{
    return lpRect ? Ellipse(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom) : FALSE;
}

namespace
{
// The counter-clockwise sweep from the start radial to the end radial, in degrees (a full turn
// when both coincide).
double Sweep(double lfStart, double lfEnd)
{
    double lfSweep = lfEnd - lfStart;
    while (lfSweep <= 0)
        lfSweep += 360.0;
    return lfSweep;
}
} // namespace

BOOL CDC::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState)
        return FALSE;
    QPainter* pPainter = pState->Painter();
    if (!pPainter)
        return TRUE;
    const QRect rect = pState->MapRect(x1, y1, x2, y2);
    const QRectF inner(rect.topLeft(), QSizeF(rect.width() - 1, rect.height() - 1));
    const double lfStart = AngleOf(inner.center(), pState->MapPoint(x3, y3));
    const double lfSweep = Sweep(lfStart, AngleOf(inner.center(), pState->MapPoint(x4, y4)));
    Stroke(pState, pPainter,
           [&] { pPainter->drawArc(inner, static_cast<int>(lfStart * 16), static_cast<int>(lfSweep * 16)); });
    return TRUE;
}

BOOL CDC::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState)
        return FALSE;
    QPainter* pPainter = pState->Painter();
    if (!pPainter)
        return TRUE;
    const QRect rect = pState->MapRect(x1, y1, x2, y2);
    const QRectF inner(rect.topLeft(), QSizeF(rect.width() - 1, rect.height() - 1));
    const double lfStart = AngleOf(inner.center(), pState->MapPoint(x3, y3));
    const double lfSweep = Sweep(lfStart, AngleOf(inner.center(), pState->MapPoint(x4, y4)));
    FillAndStroke(
        pState, pPainter,
        [&] { pPainter->drawPie(inner, static_cast<int>(lfStart * 16), static_cast<int>(lfSweep * 16)); });
    return TRUE;
}

namespace
{
// Fills device pixels with a brush, copying (the fills of FillRect and PatBlt ignore SetROP2).
void FillDeviceRect(HDC__* pState, const QRect& rect, const BrushData_t& brush,
                    QPainter::CompositionMode mode = QPainter::CompositionMode_Source)
{
    if (rect.isEmpty() || brush.uStyle == BS_NULL)
        return;
    QPainter* pPainter = pState->Painter();
    if (!pPainter)
        return;
    pState->UseClip(pPainter);
    pPainter->setCompositionMode(pState->SupportsRasterOps() ? mode : QPainter::CompositionMode_SourceOver);
    const QColor color = ToQColor(brush.color);
    if (brush.uStyle == BS_PATTERN)
        pPainter->fillRect(rect, PatternBrush(pState, brush));
    else if (brush.uStyle == BS_HATCHED)
    {
        // The hatch lines over the background colour, as an opaque hatched brush draws.
        pPainter->fillRect(rect, ToQColor(pState->s.bkColor));
        pPainter->fillRect(rect, QBrush(color, HatchStyle(brush.iHatch)));
    }
    else
        pPainter->fillRect(rect, color);
    pState->bDrawn = true;
}
} // namespace

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush)
{
    HDC__* pState = LookUpDC(m_hDC);
    HGDIOBJ__* pData = pBrush ? LookUpGdiHandle(pBrush->m_hObject, GdiKind_t::Brush) : nullptr;
    if (!pState || !lpRect || !pData)
        return;
    FillDeviceRect(pState, pState->MapRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom),
                   pData->brush);
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState || !lpRect)
        return;
    pState->s.bkColor = clr;
    FillDeviceRect(pState, pState->MapRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom),
                   {BS_SOLID, clr, 0});
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    const RECT rect{x, y, x + cx, y + cy};
    FillSolidRect(&rect, clr);
}

void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush)
{
    HDC__* pState = LookUpDC(m_hDC);
    HGDIOBJ__* pData = pBrush ? LookUpGdiHandle(pBrush->m_hObject, GdiKind_t::Brush) : nullptr;
    if (!pState || !lpRect || !pData)
        return;
    const QRect rect = pState->MapRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    if (rect.isEmpty())
        return;
    FillDeviceRect(pState, QRect(rect.left(), rect.top(), rect.width(), 1), pData->brush);
    FillDeviceRect(pState, QRect(rect.left(), rect.bottom(), rect.width(), 1), pData->brush);
    FillDeviceRect(pState, QRect(rect.left(), rect.top(), 1, rect.height()), pData->brush);
    FillDeviceRect(pState, QRect(rect.right(), rect.top(), 1, rect.height()), pData->brush);
}

namespace
{
QRegion DeviceRegion(const HDC__* pState, const QRegion& region)
{
    const QPointF origin = pState->Map(0, 0);
    return QTransform(pState->ScaleX(), 0, 0, pState->ScaleY(), origin.x(), origin.y()).map(region);
}

BOOL FillDeviceRegion(HDC__* pState, const QRegion& region, const BrushData_t& brush)
{
    for (const QRect& rect : region)
        FillDeviceRect(pState, rect, brush);
    return TRUE;
}
} // namespace

BOOL CDC::FillRgn(const CRgn* pRgn, CBrush* pBrush)
{
    HDC__* pState = LookUpDC(m_hDC);
    const HGDIOBJ__* pRegion = pRgn ? LookUpGdiHandle(pRgn->m_hObject, GdiKind_t::Region) : nullptr;
    const HGDIOBJ__* pData = pBrush ? LookUpGdiHandle(pBrush->m_hObject, GdiKind_t::Brush) : nullptr;
    if (!pState || !pRegion || !pData)
        return FALSE;
    return FillDeviceRegion(pState, DeviceRegion(pState, pRegion->region), pData->brush);
}

BOOL CDC::FrameRgn(const CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight)
{
    HDC__* pState = LookUpDC(m_hDC);
    const HGDIOBJ__* pRegion = pRgn ? LookUpGdiHandle(pRgn->m_hObject, GdiKind_t::Region) : nullptr;
    const HGDIOBJ__* pData = pBrush ? LookUpGdiHandle(pBrush->m_hObject, GdiKind_t::Brush) : nullptr;
    if (!pState || !pRegion || !pData || nWidth < 0 || nHeight < 0)
        return FALSE;
    const QRegion region = DeviceRegion(pState, pRegion->region);
    // What stays when the region shrinks by the stroke on every side; the rest is the frame.
    const QRegion inner = region & region.translated(nWidth, 0) & region.translated(-nWidth, 0) &
                          region.translated(0, nHeight) & region.translated(0, -nHeight);
    return FillDeviceRegion(pState, region - inner, pData->brush);
}

void CDC::InvertRect(LPCRECT lpRect)
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState || !lpRect)
        return;
    FillDeviceRect(pState, pState->MapRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom),
                   {BS_SOLID, RGB(0, 0, 0), 0}, QPainter::RasterOp_NotDestination);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    if (lpRect)
        Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                   clrTopLeft, clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    const COLORREF bkColor = GetBkColor();
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
    FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
    SetBkColor(bkColor);
}

void CDC::DrawFocusRect(LPCRECT lpRect)
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState || !lpRect)
        return;
    const QRect rect = pState->MapRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    QPainter* pPainter = pState->Painter();
    if (!pPainter || rect.width() < 1 || rect.height() < 1)
        return;
    // Every other pixel of the frame, inverted.
    QImage dots(rect.size(), QImage::Format_RGB32);
    dots.fill(Qt::black);
    for (int x = 0; x < rect.width(); ++x)
    {
        if (x % 2 == 0)
        {
            dots.setPixel(x, 0, 0xFFFFFFFF);
            dots.setPixel(x, rect.height() - 1, 0xFFFFFFFF);
        }
    }
    for (int y = 0; y < rect.height(); ++y)
    {
        if (y % 2 == 0)
        {
            dots.setPixel(0, y, 0xFFFFFFFF);
            dots.setPixel(rect.width() - 1, y, 0xFFFFFFFF);
        }
    }
    pState->UseClip(pPainter);
    pPainter->setCompositionMode(pState->SupportsRasterOps() ? QPainter::RasterOp_SourceXorDestination
                                                             : QPainter::CompositionMode_SourceOver);
    pPainter->drawImage(rect.topLeft(), dots);
    pState->bDrawn = true;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF crColor)
{
    return SetPixelV(x, y, crColor) ? crColor & 0x00FFFFFF : CLR_INVALID;
}

BOOL CDC::SetPixelV(int x, int y, COLORREF crColor)
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState)
        return FALSE;
    const QPoint point = pState->MapPoint(x, y);
    if (!QRect(QPoint(0, 0), pState->TargetSize()).contains(point) || !EffectiveClip(pState).contains(point))
        return FALSE;
    QPainter* pPainter = pState->Painter();
    if (!pPainter)
        return FALSE;
    pPainter->setClipping(false);
    pPainter->setCompositionMode(pState->SupportsRasterOps() ? QPainter::CompositionMode_Source
                                                             : QPainter::CompositionMode_SourceOver);
    pPainter->fillRect(QRect(point, QSize(1, 1)), ToQColor(crColor));
    pState->bDrawn = true;
    return TRUE;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState || !pState->pSurface || pState->target == DCTarget_t::Device)
        return CLR_INVALID;
    const QPoint point = pState->MapPoint(x, y);
    if (!QRect(QPoint(0, 0), pState->TargetSize()).contains(point))
        return CLR_INVALID;
    return ToColorRef(pState->pSurface->PixelForReading(point));
}

namespace
{
struct TextMeasure_t
{
    int width;
    int ascent;
    int descent;
};

TextMeasure_t MeasureText(HDC__* pState, const QString& text)
{
    const QFontMetricsF metrics(pState->DeviceFont());
    return {static_cast<int>(std::lround(metrics.horizontalAdvance(text))),
            static_cast<int>(std::lround(metrics.ascent())),
            static_cast<int>(std::lround(metrics.descent()))};
}

// Device pixels back into logical units along x and y.
CSize LogicalSize(const HDC__* pState, int cx, int cy)
{
    return CSize(static_cast<LONG>(std::lround(cx / std::abs(pState->ScaleX()))),
                 static_cast<LONG>(std::lround(cy / std::abs(pState->ScaleY()))));
}
} // namespace

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
    return ExtTextOut(x, y, 0, nullptr, lpszString, static_cast<UINT>(TextLength(lpszString, nCount)),
                      nullptr);
}

BOOL CDC::TextOut(int x, int y, const CString& str)
{
    return TextOut(x, y, str.GetString(), str.GetLength());
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, const int* lpDxWidths)
{
    return ExtTextOut(x, y, nOptions, lpRect, str.GetString(), static_cast<UINT>(str.GetLength()),
                      lpDxWidths);
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                     const int* lpDxWidths)
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState)
        return FALSE;
    QPainter* pPainter = pState->Painter();
    if (!pPainter)
        return TRUE;
    pState->UseClip(pPainter);
    QRect rectDevice;
    if (lpRect)
        rectDevice = pState->MapRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    if (lpRect && (nOptions & ETO_OPAQUE))
    {
        pPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        pPainter->fillRect(rectDevice, ToQColor(pState->s.bkColor));
        pState->bDrawn = true;
    }
    if (!lpszString || nCount == 0)
        return TRUE;
    if (lpRect && (nOptions & ETO_CLIPPED))
        pPainter->setClipRect(rectDevice, pPainter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    const QString text = FontText(pState->s.font, lpszString, static_cast<int>(nCount));
    const TextMeasure_t measure = MeasureText(pState, text);
    int width = measure.width;
    if (lpDxWidths)
    {
        width = 0;
        for (UINT i = 0; i < nCount; ++i)
            width += static_cast<int>(std::lround(lpDxWidths[i] * std::abs(pState->ScaleX())));
    }
    const UINT uAlign = pState->s.uTextAlign;
    const bool bUpdateCP = (uAlign & TA_UPDATECP) != 0;
    const QPoint origin =
        bUpdateCP ? pState->MapPoint(pState->s.ptCurrent.x, pState->s.ptCurrent.y) : pState->MapPoint(x, y);
    // Along the baseline (u) and across it, downwards (v), from the reference point.
    double u = 0;
    if ((uAlign & TA_CENTER) == TA_CENTER)
        u = -width / 2.0;
    else if (uAlign & TA_RIGHT)
        u = -width;
    double vBaseline = measure.ascent;
    if ((uAlign & TA_BASELINE) == TA_BASELINE)
        vBaseline = 0;
    else if (uAlign & TA_BOTTOM)
        vBaseline = -measure.descent;
    const double lfAngle = pState->s.font.lfEscapement / 10.0;
    pPainter->save();
    pPainter->translate(origin);
    pPainter->rotate(-lfAngle);
    pPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (pState->s.iBkMode == OPAQUE)
        pPainter->fillRect(QRectF(u, vBaseline - measure.ascent, width, measure.ascent + measure.descent),
                           ToQColor(pState->s.bkColor));
    pPainter->setFont(pState->DeviceFont());
    pPainter->setPen(ToQColor(pState->s.textColor));
    if (lpDxWidths)
    {
        double position = u;
        for (UINT i = 0; i < nCount; ++i)
        {
            pPainter->drawText(QPointF(position, vBaseline), text.mid(static_cast<qsizetype>(i), 1));
            position += lpDxWidths[i] * std::abs(pState->ScaleX());
        }
    }
    else
        pPainter->drawText(QPointF(u, vBaseline), text);
    pPainter->restore();
    pState->bDrawn = true;
    if (bUpdateCP)
    {
        const double lfRadians = lfAngle * std::numbers::pi / 180.0;
        const double lfAdvance =
            (uAlign & TA_CENTER) == TA_CENTER ? 0.0 : ((uAlign & TA_RIGHT) ? -width : width);
        const QPointF end = pState->Unmap(origin.x() + lfAdvance * std::cos(lfRadians),
                                          origin.y() - lfAdvance * std::sin(lfRadians));
        pState->s.ptCurrent = {static_cast<LONG>(std::lround(end.x())),
                               static_cast<LONG>(std::lround(end.y()))};
    }
    return TRUE;
}

namespace
{
// The text as drawn with mnemonics: "&&" shows one '&', a single '&' nothing.
QString WithoutMnemonics(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
    {
        if (text[i] == QLatin1Char('&'))
        {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&'))
                result.append(QLatin1Char('&'));
            ++i;
            if (i >= text.size() || text[i] == QLatin1Char('&'))
                continue;
        }
        result.append(text[i]);
    }
    return result;
}

int TextFlags(UINT nFormat)
{
    int flags = 0;
    if (nFormat & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (nFormat & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    if ((nFormat & DT_SINGLELINE) && (nFormat & DT_VCENTER))
        flags |= Qt::AlignVCenter;
    else if ((nFormat & DT_SINGLELINE) && (nFormat & DT_BOTTOM))
        flags |= Qt::AlignBottom;
    else
        flags |= Qt::AlignTop;
    if (nFormat & DT_SINGLELINE)
        flags |= Qt::TextSingleLine;
    if (nFormat & DT_WORDBREAK)
        flags |= Qt::TextWordWrap;
    if (nFormat & DT_EXPANDTABS)
        flags |= Qt::TextExpandTabs;
    if (nFormat & DT_NOCLIP)
        flags |= Qt::TextDontClip;
    if (!(nFormat & DT_NOPREFIX))
        flags |= Qt::TextShowMnemonic;
    return flags;
}
} // namespace

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState || !lpRect)
        return 0;
    const QString text = FontText(pState->s.font, lpszString, TextLength(lpszString, nCount));
    const QRect rect = pState->MapRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    const int flags = TextFlags(nFormat);
    const QFontMetrics metrics(pState->DeviceFont());
    if (nFormat & DT_CALCRECT)
    {
        int width = 0;
        int height = 0;
        if ((nFormat & DT_SINGLELINE) || (!(nFormat & DT_WORDBREAK) && !text.contains(QLatin1Char('\n'))))
        {
            // One line measures as GetTextExtent does.
            const TextMeasure_t measure =
                MeasureText(pState, (nFormat & DT_NOPREFIX) ? text : WithoutMnemonics(text));
            width = measure.width;
            height = measure.ascent + measure.descent;
        }
        else
        {
            // Without word breaks the text keeps its own width; with them the rectangle's.
            const int boxWidth = (nFormat & DT_WORDBREAK) ? rect.width() : 1 << 20;
            const QRect bounds = metrics.boundingRect(
                QRect(rect.left(), rect.top(), boxWidth, 1 << 20),
                (flags & ~Qt::AlignHorizontal_Mask & ~Qt::AlignVertical_Mask) | Qt::AlignLeft | Qt::AlignTop,
                text);
            width = bounds.width();
            height = bounds.height();
        }
        const CSize size = LogicalSize(pState, width, height);
        lpRect->right = lpRect->left + size.cx;
        lpRect->bottom = lpRect->top + size.cy;
        return size.cy;
    }
    QPainter* pPainter = pState->Painter();
    if (!pPainter)
        return 0;
    pState->UseClip(pPainter);
    pPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    pPainter->setFont(pState->DeviceFont());
    QRect bounds = metrics.boundingRect(rect, flags, text);
    if (pState->s.iBkMode == OPAQUE)
        pPainter->fillRect((nFormat & DT_NOCLIP) ? bounds : bounds & rect, ToQColor(pState->s.bkColor));
    pPainter->setPen(ToQColor(pState->s.textColor));
    pPainter->drawText(rect, flags, text, &bounds);
    pState->bDrawn = true;
    return LogicalSize(pState, 0, bounds.height()).cy;
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
{
    return DrawText(str.GetString(), str.GetLength(), lpRect, nFormat);
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState)
        return CSize();
    const TextMeasure_t measure =
        MeasureText(pState, FontText(pState->s.font, lpszString, TextLength(lpszString, nCount)));
    return LogicalSize(pState, measure.width, measure.ascent + measure.descent);
}

CSize CDC::GetTextExtent(const CString& str) const
{
    return GetTextExtent(str.GetString(), str.GetLength());
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState || !lpMetrics)
        return FALSE;
    const QFont& font = pState->DeviceFont();
    const QFontMetricsF metrics(font);
    const int ascent = static_cast<int>(std::lround(metrics.ascent()));
    const int descent = static_cast<int>(std::lround(metrics.descent()));
    const int height = ascent + descent;
    const double lfScale = std::abs(pState->ScaleY());
    const auto logical = [lfScale](double value) { return static_cast<LONG>(std::lround(value / lfScale)); };
    *lpMetrics = {};
    lpMetrics->tmHeight = logical(height);
    lpMetrics->tmAscent = logical(ascent);
    lpMetrics->tmDescent = logical(descent);
    lpMetrics->tmInternalLeading = logical(std::max(0, height - font.pixelSize()));
    lpMetrics->tmExternalLeading = logical(std::max(0.0, metrics.leading()));
    lpMetrics->tmAveCharWidth = logical(metrics.averageCharWidth());
    lpMetrics->tmMaxCharWidth = logical(metrics.maxWidth());
    lpMetrics->tmWeight = pState->s.font.lfWeight ? pState->s.font.lfWeight : FW_NORMAL;
    lpMetrics->tmDigitizedAspectX = lpMetrics->tmDigitizedAspectY = pState->nLogPixels;
    lpMetrics->tmFirstChar = ' ';
    lpMetrics->tmLastChar = static_cast<char>(0xFF);
    lpMetrics->tmDefaultChar = '?';
    lpMetrics->tmBreakChar = ' ';
    lpMetrics->tmItalic = pState->s.font.lfItalic;
    lpMetrics->tmUnderlined = pState->s.font.lfUnderline;
    lpMetrics->tmStruckOut = pState->s.font.lfStrikeOut;
    lpMetrics->tmPitchAndFamily = pState->s.font.lfPitchAndFamily;
    lpMetrics->tmCharSet = pState->s.font.lfCharSet;
    return TRUE;
}

int CDC::GetTextFace(int nCount, LPTSTR lpszFacename) const
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState || !lpszFacename || nCount <= 0)
        return 0;
    std::strncpy(lpszFacename, pState->s.font.lfFaceName, static_cast<std::size_t>(nCount) - 1);
    lpszFacename[nCount - 1] = '\0';
    return static_cast<int>(std::strlen(lpszFacename));
}

namespace
{
// The source pixels of a blit, as an image of their own (the source and the target may be one).
QImage SourceImage(HDC__* pSource, const QRect& rect)
{
    if (!pSource->pSurface || pSource->target == DCTarget_t::Device)
        return QImage();
    return pSource->pSurface->ImageForReading().copy(rect);
}
} // namespace

void FillRasterOperation(HDC__* pState, const QRect& rect, const RasterOperation_t& operation)
{
    BrushData_t brush = pState->s.brush;
    if (operation.input != RopInput_t::Brush)
        brush = {BS_SOLID, operation.input == RopInput_t::White ? RGB(255, 255, 255) : RGB(0, 0, 0), 0};
    FillDeviceRect(pState, rect, brush, operation.mode);
}

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop)
{
    HDC__* pState = LookUpDC(m_hDC);
    const RasterOperation_t* pOperation = FindRasterOperation(dwRop);
    if (!pState || !pOperation || pOperation->input == RopInput_t::Source)
        return FALSE;
    FillRasterOperation(pState, pState->MapRect(x, y, x + nWidth, y + nHeight), *pOperation);
    return TRUE;
}

bool DrawDeviceImage(HDC__* pState, const QRectF& rectTarget, const QImage& image,
                     QPainter::CompositionMode mode, bool bSmooth)
{
    if (rectTarget.isEmpty() || image.isNull())
        return true;
    QPainter* pPainter = pState->Painter();
    if (!pPainter)
        return false;
    pState->UseClip(pPainter);
    pPainter->setCompositionMode(pState->SupportsRasterOps() ? mode : QPainter::CompositionMode_SourceOver);
    const bool bStretched = QSizeF(image.size()) != rectTarget.size();
    pPainter->setRenderHint(QPainter::SmoothPixmapTransform, bStretched && bSmooth);
    if (bStretched)
        pPainter->drawImage(rectTarget, image);
    else
        pPainter->drawImage(rectTarget.topLeft(), image);
    pPainter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    pState->bDrawn = true;
    return true;
}

namespace
{
// Copies device pixels of the source onto device pixels of the target under the composition.
bool DeviceBlit(HDC__* pState, const QRect& rectTarget, HDC__* pSource, const QRect& rectSource,
                QPainter::CompositionMode mode, bool bMirrorX, bool bMirrorY)
{
    if (rectSource.isEmpty() || rectTarget.isEmpty())
        return true;
    QImage image = SourceImage(pSource, rectSource);
    if (image.isNull())
        return false;
    if (bMirrorX || bMirrorY)
        image = image.mirrored(bMirrorX, bMirrorY);
    return DrawDeviceImage(pState, rectTarget, image, mode, pState->s.iStretchMode == HALFTONE);
}
} // namespace

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState)
        return FALSE;
    const RasterOperation_t* pOperation = FindRasterOperation(dwRop);
    if (!pOperation)
        return FALSE;
    if (pOperation->input != RopInput_t::Source)
        return PatBlt(x, y, nWidth, nHeight, dwRop);
    HDC__* pSource = pSrcDC ? LookUpDC(pSrcDC->m_hDC) : nullptr;
    if (!pSource)
        return FALSE;
    const QRect rectTarget = pState->MapRect(x, y, x + nWidth, y + nHeight);
    const QRect rectSource(pSource->MapPoint(xSrc, ySrc), rectTarget.size());
    return DeviceBlit(pState, rectTarget, pSource, rectSource, pOperation->mode, false, false) ? TRUE : FALSE;
}

BOOL CDC::AlphaBlend(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                     int nSrcWidth, int nSrcHeight, BLENDFUNCTION blend)
{
    HDC__* pState = LookUpDC(m_hDC);
    HDC__* pSource = pSrcDC ? LookUpDC(pSrcDC->m_hDC) : nullptr;
    if (!pState || !pSource || nDestWidth < 0 || nDestHeight < 0 || nSrcWidth < 0 || nSrcHeight < 0)
        return FALSE;
    const QRect rectTarget = pState->MapRect(xDest, yDest, xDest + nDestWidth, yDest + nDestHeight);
    QImage image = SourceImage(pSource, pSource->MapRect(xSrc, ySrc, xSrc + nSrcWidth, ySrc + nSrcHeight));
    if (rectTarget.isEmpty() || image.isNull())
        return TRUE;
    if (!(blend.AlphaFormat & AC_SRC_ALPHA) && image.hasAlphaChannel())
        image = image.convertToFormat(QImage::Format_RGB32);
    QPainter* pPainter = pState->Painter();
    if (!pPainter)
        return FALSE;
    pState->UseClip(pPainter);
    pPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    pPainter->setOpacity(blend.SourceConstantAlpha / 255.0);
    pPainter->drawImage(rectTarget, image);
    pPainter->setOpacity(1.0);
    pState->bDrawn = true;
    return TRUE;
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop)
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState)
        return FALSE;
    const RasterOperation_t* pOperation = FindRasterOperation(dwRop);
    if (!pOperation)
        return FALSE;
    if (pOperation->input != RopInput_t::Source)
        return PatBlt(x, y, nWidth, nHeight, dwRop);
    HDC__* pSource = pSrcDC ? LookUpDC(pSrcDC->m_hDC) : nullptr;
    if (!pSource)
        return FALSE;
    bool bSourceMirrorX = false;
    bool bSourceMirrorY = false;
    bool bTargetMirrorX = false;
    bool bTargetMirrorY = false;
    const QRect rectSource =
        pSource->MapExtent(xSrc, ySrc, nSrcWidth, nSrcHeight, &bSourceMirrorX, &bSourceMirrorY);
    const QRect rectTarget = pState->MapExtent(x, y, nWidth, nHeight, &bTargetMirrorX, &bTargetMirrorY);
    // Source and target running in opposite directions along an axis mirror the picture.
    const bool bMirrorX = bSourceMirrorX != bTargetMirrorX;
    const bool bMirrorY = bSourceMirrorY != bTargetMirrorY;
    return DeviceBlit(pState, rectTarget, pSource, rectSource, pOperation->mode, bMirrorX, bMirrorY) ? TRUE
                                                                                                     : FALSE;
}

void CDC::Flush()
{
    HDC__* pState = LookUpDC(m_hDC);
    if (!pState)
        return;
    pState->EndPainter();
    if (pState->pSurface && pState->target == DCTarget_t::Bitmap)
        pState->pSurface->Flush();
    NoteDCDrawn(pState);
}

int MulDiv(int nNumber, int nNumerator, int nDenominator)
{
    if (nDenominator == 0)
        return -1;
    const long long product = static_cast<long long>(nNumber) * nNumerator;
    const long long half = std::abs(static_cast<long long>(nDenominator)) / 2;
    const bool bNegative = (product < 0) != (nDenominator < 0);
    const long long quotient = (std::abs(product) + half) / std::abs(static_cast<long long>(nDenominator));
    return static_cast<int>(bNegative ? -quotient : quotient);
}

HDC CreateCompatibleDC(HDC)
{
    auto pDC = std::make_unique<CDC>();
    if (!pDC->CreateCompatibleDC(nullptr))
        return nullptr;
    HDC hDC = pDC->Detach();
    CDC::FromHandle(hDC);
    return hDC;
}

BOOL DeleteDC(HDC hDC)
{
    HDC__* pState = LookUpDC(hDC);
    if (!pState)
        return FALSE;
    if (pState->pOwner)
        return pState->pOwner->DeleteDC();
    FreeDC(pState);
    return TRUE;
}

HGDIOBJ SelectObject(HDC hDC, HGDIOBJ hObject)
{
    CDC* pDC = CDC::FromHandle(hDC);
    return pDC ? pDC->SelectObject(hObject) : nullptr;
}

int GetDeviceCaps(HDC hDC, int nIndex)
{
    CDC* pDC = CDC::FromHandle(hDC);
    return pDC ? pDC->GetDeviceCaps(nIndex) : 0;
}

COLORREF SetTextColor(HDC hDC, COLORREF crColor)
{
    CDC* pDC = CDC::FromHandle(hDC);
    return pDC ? pDC->SetTextColor(crColor) : CLR_INVALID;
}

COLORREF SetBkColor(HDC hDC, COLORREF crColor)
{
    CDC* pDC = CDC::FromHandle(hDC);
    return pDC ? pDC->SetBkColor(crColor) : CLR_INVALID;
}

int SetBkMode(HDC hDC, int nBkMode)
{
    CDC* pDC = CDC::FromHandle(hDC);
    return pDC ? pDC->SetBkMode(nBkMode) : 0;
}

int SetROP2(HDC hDC, int nDrawMode)
{
    CDC* pDC = CDC::FromHandle(hDC);
    return pDC ? pDC->SetROP2(nDrawMode) : 0;
}

int SetStretchBltMode(HDC hDC, int nStretchMode)
{
    CDC* pDC = CDC::FromHandle(hDC);
    return pDC ? pDC->SetStretchBltMode(nStretchMode) : 0;
}

BOOL BitBlt(HDC hDC, int x, int y, int nWidth, int nHeight, HDC hSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    CDC* pDC = CDC::FromHandle(hDC);
    return pDC ? pDC->BitBlt(x, y, nWidth, nHeight, CDC::FromHandle(hSrcDC), xSrc, ySrc, dwRop) : FALSE;
}

BOOL StretchBlt(HDC hDC, int x, int y, int nWidth, int nHeight, HDC hSrcDC, int xSrc, int ySrc, int nSrcWidth,
                int nSrcHeight, DWORD dwRop)
{
    CDC* pDC = CDC::FromHandle(hDC);
    return pDC ? pDC->StretchBlt(x, y, nWidth, nHeight, CDC::FromHandle(hSrcDC), xSrc, ySrc, nSrcWidth,
                                 nSrcHeight, dwRop)
               : FALSE;
}
