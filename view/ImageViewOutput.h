#pragma once

#include "platform/ui/WindowTypes.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/Rect.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CSimpleDIB;

// What the image view's printing, copying and Save As compute before they draw: the page's square,
// the clipboard's DIB and metafile extents, the places of the copy with scale and the Save As
// table.

// The device of a printed page: resolution in pixels (HORZRES, VERTRES), size in millimetres
// (HORZSIZE, VERTSIZE) and the printable area in pixels.
struct PrintDevice_t
{
    int iHorzRes;
    int iVertRes;
    int iHorzSize;
    int iVertSize;
    RECT rectPrintable;
};
// The square the image is printed into, below the title band: margins in hundredths of a
// millimetre (left, top, right, bottom), integer arithmetic; a side of 0 or less prints nothing.
RECT ComputePrintSquare(const PrintDevice_t& device, const RECT& margins);

// The margins of a view until the page setup changes them: 20 mm each.
inline constexpr LONG DEFAULT_PAGE_MARGIN = 2000;

// The page setup over a view's margins (hundredths of a millimetre): the margins chosen on OK,
// unchanged on cancel.
void EditPageMargins(HWND hOwner, RECT& margins);

// A packed DIB of the 24-bit bitmap in movable, zero-filled memory: the 40-byte header, then
// height rows of (width x 3 + 3) rounded down to a multiple of 4 bytes. Null without memory or for
// a bitmap of no bits.
HGLOBAL BuildPackedDib(const CSimpleDIB& bitmap);

// A drawn size in pixels as hundredths of a millimetre at the DC's pixels per inch.
LONG PixelsToHimetric(int pixels, int pixelsPerInch);

// Copy With Scale: the colour bar to the right of a w x h image, at x = trunc(1.05 w), x / 5 wide.
RECT ColorBarRect(int width, int height);

// The Save As filters (1-based as the dialog returns them).
inline constexpr const char* SAVE_AS_FILTER =
    "SPM processed Files(*.stp)|*.stp|SPM processed Files without viewing settings(*.stp)|*.stp|Bitmap Files "
    "(*.bmp)|*.bmp|JPEG Files(*.jpg)|*.jpg|ASCII Matrix Files (*.txt)|*.txt|ASCII Matrix Files with labels "
    "(*.txt)|*.txt|ASCII XYZ Files (*.txt)|*.txt|SPM processed Files (Single-precision)(*.stp)|*.stp||";
inline constexpr const char* SAVE_AS_DEFAULT_EXTENSIONS = "stp|stp|bmp|jpg|txt|txt|txt|stp";
enum class ESaveAsKind
{
    NativeWithView,
    Native,
    Bitmap,
    Jpeg,
    AsciiMatrix,
    AsciiMatrixLabelled,
    AsciiXYZ,
    NativeWithViewSingle,
    Unknown
};
ESaveAsKind GetSaveAsKind(int iFilter);
// The native saves rename the document and clear its modified flag; exports leave both.
bool IsNativeSave(ESaveAsKind kind);
// The default extension of a filter, without the dot; empty for an unknown filter.
CString GetSaveAsDefaultExtension(int iFilter);
// The path with the extension (".bmp") appended unless it already ends with it (any case).
CString AppendExtensionOnce(const CString& path, const CString& extension);
