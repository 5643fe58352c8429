#pragma once

// For the drawing layer's own sources only: what stands behind a drawing handle.

#include <QImage>
#include <QRegion>

#include <memory>

#include "platform/ui/BitmapInfo.h"
#include "platform/ui/GdiTypes.h"

class CGdiObject;

// The pixels of a bitmap. Drawing always goes to the 32-bit image, which for a bitmap with alpha
// holds premultiplied colours and starts transparent (else it starts white). A DIB section also has its
// bits, which the program reads and writes directly: they are the master copy, loaded into the
// image when drawing starts and written back when drawing is flushed (GdiFlush, the DC letting
// the bitmap go, GetDIBits).
class CBitmapSurface
{
public:
    CBitmapSurface(int width, int height, bool bAlpha = false);
    // A DIB section of 24 or 32 bits per pixel; IsValid tells whether it could be made.
    CBitmapSurface(const BITMAPINFOHEADER& header);
    ~CBitmapSurface();
    CBitmapSurface(const CBitmapSurface&) = delete;
    CBitmapSurface& operator=(const CBitmapSurface&) = delete;

    bool IsValid() const { return !m_image.isNull(); }
    bool IsDibSection() const { return m_pBits != nullptr; }
    bool HasAlpha() const { return m_image.hasAlphaChannel(); }
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    BYTE* Bits() const { return m_pBits; }
    const BITMAPINFOHEADER& DibHeader() const { return m_header; }

    // The image to draw on; a DIB section's bits are loaded first when drawing starts.
    QImage& ImageForDrawing();
    // The image as it is now, for reading (the bits of a DIB section that is not being drawn).
    const QImage& ImageForReading();
    // One pixel of ImageForReading, without loading a whole DIB section's bits for it.
    QRgb PixelForReading(QPoint point);
    // Writes the drawing of a DIB section back into its bits.
    void Flush();
    // Only the window layer resizes its windows' images; the content stays at the top left.
    void Resize(int width, int height, QRgb fill);

private:
    void LoadBits();

    QImage m_image;
    BYTE* m_pBits = nullptr;
    BITMAPINFOHEADER m_header{};
    bool m_bDrawing = false;
};

enum class GdiKind_t
{
    Pen,
    Brush,
    Font,
    Bitmap,
    Region
};

struct PenData_t
{
    int iStyle = PS_SOLID;
    int iWidth = 0;
    COLORREF color = 0;
};

struct BrushData_t
{
    UINT uStyle = BS_SOLID;
    COLORREF color = 0;
    int iHatch = 0;
    // BS_PATTERN: the 8 x 8 cells, row by row from the top, bit 7 the left; a set bit paints the
    // DC's background colour, a clear one its text colour.
    BYTE abPattern[8] = {};
};

struct HGDIOBJ__
{
    GdiKind_t kind = GdiKind_t::Pen;
    PenData_t pen;
    BrushData_t brush;
    LOGFONT font{};
    std::shared_ptr<CBitmapSurface> pBitmap;
    QRegion region;
    bool bStock = false;
    // The object that made the handle, or null; FromHandle hands out a wrapper otherwise.
    CGdiObject* pOwner = nullptr;
    std::unique_ptr<CGdiObject> pWrapper;
    // Device contexts that have it selected; deleting it waits until the last lets it go.
    int iSelected = 0;
    bool bDeletePending = false;
};

// The handle table: handles are checked before use, so a stale handle fails instead of crashing.
HGDIOBJ NewGdiHandle(GdiKind_t kind);
// The handle's object while it lives and has the kind; null otherwise.
HGDIOBJ__* LookUpGdiHandle(HGDIOBJ hObject, GdiKind_t kind);
HGDIOBJ__* LookUpGdiHandle(HGDIOBJ hObject);
// Frees the handle, or marks it to be freed when the last device context lets it go. FALSE for
// a stock object or a handle that names nothing.
BOOL DeleteGdiHandle(HGDIOBJ hObject);
// Counts the selections of the handle; the last release frees a handle whose deletion waited.
void SelectGdiHandle(HGDIOBJ hObject);
void ReleaseGdiHandle(HGDIOBJ hObject);
// The 1 x 1 bitmap that a new memory DC holds.
HGDIOBJ StockBitmapHandle();
// Flushes every DIB section that is being drawn (GdiFlush).
void FlushAllDibSections();
void NoteDibSectionDrawing(CBitmapSurface* pSurface, bool bDrawing);
