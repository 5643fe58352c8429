#include "view/ImageViewOutput.h"

#include <cmath>
#include <cstring>

#include "foundation/SimpleDIB.h"
#include "platform/ui/Dib.h"
#include "platform/ui/Printing.h"

namespace
{
constexpr ESaveAsKind SAVE_AS_KINDS[] = {ESaveAsKind::NativeWithView, ESaveAsKind::Native,
                                         ESaveAsKind::Bitmap,         ESaveAsKind::Jpeg,
                                         ESaveAsKind::AsciiMatrix,    ESaveAsKind::AsciiMatrixLabelled,
                                         ESaveAsKind::AsciiXYZ,       ESaveAsKind::NativeWithViewSingle};
constexpr int SAVE_AS_FILTERS = static_cast<int>(sizeof(SAVE_AS_KINDS) / sizeof(SAVE_AS_KINDS[0]));
} // namespace

RECT ComputePrintSquare(const PrintDevice_t& device, const RECT& margins)
{
    const RECT& printable = device.rectPrintable;
    // A device that reports no size takes no margin rather than dividing by zero.
    const auto marginPixels = [](int resolution, int millimetres, LONG hundredths)
    { return millimetres > 0 ? resolution * hundredths / (millimetres * 100) : 0; };
    const int top = printable.top + marginPixels(device.iVertRes, device.iVertSize, margins.top);
    const int left = printable.left + marginPixels(device.iHorzRes, device.iHorzSize, margins.left);
    const int height =
        printable.bottom - marginPixels(device.iVertRes, device.iVertSize, margins.bottom) - top;
    const int width = printable.right - marginPixels(device.iHorzRes, device.iHorzSize, margins.right) - left;
    const int side = width < height ? width : height;
    return {left, top, left + side, top + side};
}

HGLOBAL BuildPackedDib(const CSimpleDIB& bitmap)
{
    // What the DC drew reaches the bits first.
    GdiFlush();
    const BITMAPINFOHEADER& header = bitmap.GetHeader();
    const int width = header.biWidth;
    const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    if (!bitmap.GetBits() || width <= 0 || height <= 0 || header.biBitCount != 24)
        return nullptr;
    const std::size_t stride = static_cast<std::size_t>((width * 3 + 3) & ~3);
    const std::size_t bits = stride * static_cast<std::size_t>(height);
    HGLOBAL hMemory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(BITMAPINFOHEADER) + bits);
    auto* pBytes = static_cast<BYTE*>(GlobalLock(hMemory));
    if (!pBytes)
    {
        if (hMemory)
            GlobalFree(hMemory);
        return nullptr;
    }
    BITMAPINFOHEADER packed = header;
    packed.biSize = sizeof(BITMAPINFOHEADER);
    packed.biSizeImage = static_cast<DWORD>(bits);
    std::memcpy(pBytes, &packed, sizeof(packed));
    std::memcpy(pBytes + sizeof(packed), bitmap.GetBits(), bits);
    GlobalUnlock(hMemory);
    return hMemory;
}

LONG PixelsToHimetric(int pixels, int pixelsPerInch)
{
    return pixelsPerInch > 0 ? static_cast<LONG>(pixels) * 2540 / pixelsPerInch : 0;
}

RECT ColorBarRect(int width, int height)
{
    const int x = static_cast<int>(std::trunc(1.05 * width));
    return {x, 0, x + x / 5, height};
}

ESaveAsKind GetSaveAsKind(int iFilter)
{
    return iFilter >= 1 && iFilter <= SAVE_AS_FILTERS ? SAVE_AS_KINDS[iFilter - 1] : ESaveAsKind::Unknown;
}

bool IsNativeSave(ESaveAsKind kind)
{
    return kind == ESaveAsKind::NativeWithView || kind == ESaveAsKind::Native ||
           kind == ESaveAsKind::NativeWithViewSingle;
}

CString GetSaveAsDefaultExtension(int iFilter)
{
    const CString extensions = SAVE_AS_DEFAULT_EXTENSIONS;
    int start = 0;
    for (int i = 1; i <= SAVE_AS_FILTERS; ++i)
    {
        int end = extensions.Find('|', start);
        if (end < 0)
            end = extensions.GetLength();
        if (i == iFilter)
            return extensions.Mid(start, end - start);
        start = end + 1;
    }
    return CString();
}

CString AppendExtensionOnce(const CString& path, const CString& extension)
{
    const int length = path.GetLength();
    const int extensionLength = extension.GetLength();
    if (length >= extensionLength && path.Right(extensionLength).CompareNoCase(extension) == 0)
        return path;
    return path + extension;
}

void EditPageMargins(HWND hOwner, RECT& margins)
{
    PAGESETUPDLG setup = {};
    setup.lStructSize = sizeof(setup);
    setup.hwndOwner = hOwner;
    setup.Flags = PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS | PSD_ENABLEPAGEPAINTHOOK;
    setup.rtMargin = margins;
    if (PageSetupDlg(&setup))
        margins = setup.rtMargin;
}
