#pragma once

#include <cstddef>

#include "platform/ui/BitmapInfo.h"
#include "platform/ui/GdiTypes.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CDC;
class CFont;

// Lines, cursors and frames that many drawing sites share. The helpers that take a colour and a
// raster operation select their own pen and operation and put the DC's back afterwards, so that an
// inverting operation (R2_NOT, R2_XORPEN) drawn twice leaves the picture as it was.

// A horizontal line at y across the rectangle and a vertical line at x down it, with the DC's pen.
void DrawCrossLines(CDC* pDC, int x, int y, const RECT& rect);

// The horizontal line at y from max(xStart, clip left) to min(xEnd, clip right), drawn only when y
// lies within the clip's top and bottom. With bVertical and x within the clip's left and right:
// the vertical line at x from max(top, clip top) to min(bottom, clip bottom), or, with
// bVerticalAtStart, a tick of bottom - top pixels at the clipped start of the horizontal line,
// from y - (bottom - top) to y. A solid pen 2 pixels wide.
void DrawCrossCursor(CDC* pDC, int xStart, int top, int xEnd, int bottom, int x, int y, COLORREF crColor,
                     int iRop2, int clipLeft, int clipTop, int clipRight, int clipBottom, bool bVertical,
                     bool bVerticalAtStart);

// The rectangle's outline with a pen of the style, width and colour.
void DrawRectangleFrame(CDC* pDC, const RECT& rect, COLORREF crColor, int iRop2, int iPenStyle,
                        int iPenWidth);

// A font of the size in points on the DC's resolution (the screen's for a null DC): a positive
// cell height, any weight, the ANSI character set; null when it cannot be made.
HFONT CreatePointFont(CDC* pDC, const char* pszFaceName, int iPoints);
// Makes the font anew: a character height of |height|, the width, the escapement also as the
// orientation, the weight and the underline. FALSE when it cannot be made.
BOOL CreateLogicalFont(CFont& font, int iWidth, int iHeight, const char* pszFaceName, int iEscapement,
                       int iWeight, bool bUnderline);

// The outline by four lines from (left, top) round to it again, with the DC's pen.
void DrawRect(CDC* pDC, int left, int top, int right, int bottom);
// Left and top edges belong to the rectangle, right and bottom ones do not.
bool IsPointInRect(int x, int y, const RECT& rect);
// A square of side iSize standing on (x, y), drawn from (x, y) round to it; a stem of iStem pixels
// up from its top centre (bStemUp) or down from (x, y); its two diagonals unless bNoCross.
void DrawMarker(CDC* pDC, int x, int y, int iSize, int iStem, bool bNoCross, bool bStemUp);
// The square centred on (x0, y0) that reaches to the corner (x1, y1) along the larger of the two
// extents; each side is drawn only where its line lies within the clip rectangle, cut to it.
void DrawCenteredSquare(CDC* pDC, int clipLeft, int clipTop, int clipRight, int clipBottom, int x0, int y0,
                        int x1, int y1, COLORREF crColor, int iRop2);
// One line with a solid pen 2 pixels wide.
void DrawLineRop(CDC* pDC, COLORREF crColor, int iRop2, int x0, int y0, int x1, int y1);
// The circle with the DC's pen and brush, and its outline alone.
void DrawFilledCircle(CDC* pDC, int x, int y, int r);
void DrawCircle(CDC* pDC, int x, int y, int r);

// ReadBmpFile's codes beyond those of the decoder (platform/ui/BmpDecoder.h): BMP_CANNOT_OPEN,
// BMP_COMPRESSED, BMP_UNSUPPORTED_BIT_COUNT, and BMP_MALFORMED (-4) for a damaged file and for a
// picture larger than the buffer.
// Reads an uncompressed 8- or 24-bit BMP file, bottom-up or top-down, as a 24-bit DIB: rows
// bottom-up, blue, green and red bytes, each row padded to 4 bytes. The header describes it (40
// bytes, 1 plane, no compression, the image size, 2952 pixels per metre, no colour table). Every
// size in the file is checked against its length, and the picture against the buffer's size:
// nothing is written on failure. 0 or the code.
int ReadBmpFile(const CString& path, BITMAPINFOHEADER* pHeader, BYTE* pBuffer, std::size_t bufferSize);

// Sets the DC's pixel format for OpenGL: mode 1 draws into a DIB section, 0 and 2 (and any other
// mode, as 0) into a window, 2 with or without a double buffer. A failure shows
// "ChoosePixelFormat fails:\n" or "SetPixelFormat fails:\n" with the system's text. 1 when the
// format is accelerated by a device driver, else 0.
int SetupPixelFormat(CDC* pDC, int iMode);
