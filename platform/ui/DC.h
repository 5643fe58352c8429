#pragma once

#include <cstddef>

#include "platform/ui/GdiTypes.h"
#include "platform/win/Point.h"
#include "platform/win/Rect.h"
#include "platform/win/Size.h"
#include "platform/win/String.h"

class CBitmap;
class CBitmapSurface;
class CBrush;
class CFont;
class CGdiObject;
class CPen;
class CRgn;
class CWnd;
class QPaintDevice;
struct HICON__;
using HICON = HICON__*;
class QWidget;

// A device context over QPainter: it draws on a bitmap (memory DC), on a window's image (the
// window's DCs; the window shows the image when it paints) or on a paint device of the platform
// (printing). Coordinates are logical and go through the mapping mode; geometry follows the
// platform the program was written on: LineTo and Polyline leave out their last point, Rectangle
// and Ellipse stay inside (left, top) .. (right - 1, bottom - 1), FillRect fills right and bottom
// exclusive. The binary raster operations (SetROP2, R2_NOT and R2_XORPEN among them) act on pens
// and on the fills of shapes; text and FillRect copy. A DC is used by one thread at a time.
class CDC
{
public:
    // The resolution the program lays its texts out for.
    static constexpr int SCREEN_PIXELS_PER_INCH = 96;

    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;
    // Set by whoever prints through the DC; drawing meant for the screen goes straight to it then.
    BOOL m_bPrinting = FALSE;
    BOOL IsPrinting() const { return m_bPrinting; }

    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    // The CDC that made or attached the handle, or a wrapper that lives as long as the handle.
    static CDC* FromHandle(HDC hDC);

    // A memory DC holding a 1 x 1 bitmap until one is selected; pDC may be null (the screen).
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL Attach(HDC hDC);
    HDC Detach();
    BOOL DeleteDC();

    int SaveDC();
    // nSavedDC -1 restores the last saved state.
    BOOL RestoreDC(int nSavedDC);

    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CFont* SelectObject(CFont* pFont);
    CBitmap* SelectObject(CBitmap* pBitmap);
    CGdiObject* SelectObject(CGdiObject* pObject);
    // The previous object of that kind, or null (nothing changes) for a null or dead object.
    HGDIOBJ SelectObject(HGDIOBJ hObject);
    CGdiObject* SelectStockObject(int nIndex);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    COLORREF SetTextColor(COLORREF crColor);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF crColor);
    COLORREF GetBkColor() const;
    int SetBkMode(int nBkMode);
    int GetBkMode() const;
    int SetROP2(int nDrawMode);
    int GetROP2() const;
    UINT SetTextAlign(UINT nFlags);
    UINT GetTextAlign() const;
    int SetStretchBltMode(int nStretchMode);
    int GetStretchBltMode() const;
    int SetPolyFillMode(int nPolyFillMode);
    int GetPolyFillMode() const;

    int SetMapMode(int nMapMode);
    int GetMapMode() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
    CPoint GetWindowOrg() const;
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
    CPoint GetViewportOrg() const;
    CPoint OffsetViewportOrg(int nWidth, int nHeight);
    CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE size) { return SetWindowExt(size.cx, size.cy); }
    CSize GetWindowExt() const;
    CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE size) { return SetViewportExt(size.cx, size.cy); }
    CSize GetViewportExt() const;
    void LPtoDP(LPPOINT lpPoints, int nCount = 1) const;
    void LPtoDP(LPRECT lpRect) const;
    void LPtoDP(LPSIZE lpSize) const;
    void DPtoLP(LPPOINT lpPoints, int nCount = 1) const;
    void DPtoLP(LPRECT lpRect) const;
    void DPtoLP(LPSIZE lpSize) const;

    int GetDeviceCaps(int nIndex) const;

    // Clipping, in logical coordinates; the results are the region codes.
    int IntersectClipRect(int x1, int y1, int x2, int y2);
    int IntersectClipRect(LPCRECT lpRect);
    int ExcludeClipRect(int x1, int y1, int x2, int y2);
    int ExcludeClipRect(LPCRECT lpRect);
    // Drops the clipping (the framework's SelectClipRgn(NULL)).
    int SelectClipRgn(std::nullptr_t pRgn);
    // Clips to a copy of the region, in device pixels; a null region drops the clipping.
    int SelectClipRgn(const CRgn* pRgn);
    int GetClipBox(LPRECT lpRect) const;
    BOOL PtVisible(int x, int y) const;

    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
    CPoint GetCurrentPosition() const;
    BOOL Polyline(const POINT* lpPoints, int nCount);
    BOOL PolylineTo(const POINT* lpPoints, int nCount);
    BOOL PolyPolyline(const POINT* lpPoints, const DWORD* lpPolyPoints, int nCount);
    BOOL Polygon(const POINT* lpPoints, int nCount);
    BOOL PolyPolygon(const POINT* lpPoints, const int* lpPolyCounts, int nCount);
    BOOL Rectangle(int x1, int y1, int x2, int y2);
    BOOL Rectangle(LPCRECT lpRect);
    BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    BOOL Ellipse(int x1, int y1, int x2, int y2);
    BOOL Ellipse(LPCRECT lpRect);
    // Counter-clockwise from the radial through (x3, y3) to the one through (x4, y4).
    BOOL Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    BOOL Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

    void FillRect(LPCRECT lpRect, CBrush* pBrush);
    // Also makes the colour the background colour, as the framework does.
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    void FrameRect(LPCRECT lpRect, CBrush* pBrush);
    // The region (in logical coordinates) filled, or framed with strokes nWidth pixels wide on
    // its left and right edges and nHeight high on its top and bottom ones, inside the region.
    BOOL FillRgn(const CRgn* pRgn, CBrush* pBrush);
    BOOL FrameRgn(const CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight);
    void InvertRect(LPCRECT lpRect);
    void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
    // A dotted XOR frame: drawing it twice removes it.
    void DrawFocusRect(LPCRECT lpRect);
    // An icon at the point, scaled to the size (0 keeps its own); with DSS_MONO its shape only,
    // in the brush's colour (the text colour for a null brush). Only DST_ICON is drawn.
    BOOL DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, CBrush* pBrush = nullptr);
    COLORREF SetPixel(int x, int y, COLORREF crColor);
    COLORREF SetPixel(POINT point, COLORREF crColor) { return SetPixel(point.x, point.y, crColor); }
    BOOL SetPixelV(int x, int y, COLORREF crColor);
    // CLR_INVALID outside the DC's bitmap.
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT point) const { return GetPixel(point.x, point.y); }

    // The text is Windows-1252; nCount -1 takes it up to its end. The font's escapement turns the
    // baseline about the reference point, and the alignment (SetTextAlign) is taken along it.
    BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount);
    BOOL TextOut(int x, int y, const CString& str);
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                    const int* lpDxWidths);
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, const int* lpDxWidths);
    // The height of the text drawn; with DT_CALCRECT the rectangle is set to the text's extent
    // and nothing is drawn. '&' marks a mnemonic unless DT_NOPREFIX is given ("&&" draws '&').
    int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat);
    // Along the baseline and across it, whatever the escapement of the font.
    CSize GetTextExtent(LPCTSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const;
    CSize GetOutputTextExtent(LPCTSTR lpszString, int nCount) const
    {
        return GetTextExtent(lpszString, nCount);
    }
    CSize GetOutputTextExtent(const CString& str) const { return GetTextExtent(str); }
    BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const;
    int GetTextFace(int nCount, LPTSTR lpszFacename) const;

    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    // Negative sizes mirror; the stretch mode HALFTONE scales smoothly.
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                    int nSrcHeight, DWORD dwRop);
    // The raster operations that use the brush and the destination only.
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop);
    // The source drawn over the target, stretched to it: SourceConstantAlpha (0 to 255) weighs
    // the whole source, and with AC_SRC_ALPHA each pixel's own alpha weighs it too (the source
    // then holds premultiplied colours, as a bitmap with alpha does). Without AC_SRC_ALPHA the
    // source counts as opaque. FALSE for a negative size.
    BOOL AlphaBlend(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                    int nSrcWidth, int nSrcHeight, BLENDFUNCTION blend);

    // Ends the drawing that is under way so that the target shows all of it.
    void Flush();

    // For the platform: the DC of a window's image, of a bitmap surface, or of any paint device
    // (printing); FALSE when the DC already has a target.
    BOOL AttachWindow(QWidget* pWidget, bool bPaint);
    BOOL AttachPaintDevice(QPaintDevice* pDevice, int nLogPixels);

protected:
    // Creates the DC's state (a DC of nothing until a target is attached).
    BOOL CreateState();
};

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// What DrawState draws and how.
inline constexpr UINT DST_ICON = 0x0003;
inline constexpr UINT DSS_NORMAL = 0x0000;
inline constexpr UINT DSS_MONO = 0x0080;

// The free forms.
HDC CreateCompatibleDC(HDC hDC);
BOOL DeleteDC(HDC hDC);
HGDIOBJ SelectObject(HDC hDC, HGDIOBJ hObject);
int GetDeviceCaps(HDC hDC, int nIndex);
COLORREF SetTextColor(HDC hDC, COLORREF crColor);
COLORREF SetBkColor(HDC hDC, COLORREF crColor);
int SetBkMode(HDC hDC, int nBkMode);
int SetROP2(HDC hDC, int nDrawMode);
int SetStretchBltMode(HDC hDC, int nStretchMode);
BOOL BitBlt(HDC hDC, int x, int y, int nWidth, int nHeight, HDC hSrcDC, int xSrc, int ySrc, DWORD dwRop);
BOOL StretchBlt(HDC hDC, int x, int y, int nWidth, int nHeight, HDC hSrcDC, int xSrc, int ySrc, int nSrcWidth,
                int nSrcHeight, DWORD dwRop);
