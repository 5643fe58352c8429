#pragma once

#include "platform/win/Types.h"

class CBitmap;
class CDC;
class QPixmap;
struct HDC__;
using HDC = HDC__*;
struct HICON__;
using HICON = HICON__*;
struct HIMAGELIST__;
using HIMAGELIST = HIMAGELIST__*;

// Image list flags; the colour depth is the bitmap's, the mask is made from a colour at Add.
inline constexpr UINT ILC_MASK = 0x0001;
inline constexpr UINT ILC_COLOR16 = 0x0010;
// How Draw draws an image: its transparent pixels leave the target as it is either way.
inline constexpr UINT ILD_NORMAL = 0x0000;
inline constexpr UINT ILD_TRANSPARENT = 0x0001;

// A row of images of one size, named by index: the images of a toolbar's buttons. Add cuts a
// bitmap into images of the list's width from the left; pixels of the mask colour become
// transparent. The handle names the list while it lives; a handle of a destroyed list names
// nothing. GUI thread only.
class CImageList
{
public:
    CImageList() = default;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;
    ~CImageList();

    // FALSE for a size below 1 x 1, without memory, or when the object holds a list already.
    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    BOOL DeleteImageList();
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    operator HIMAGELIST() const { return m_hImageList; }

    // The index of the first image added, -1 when nothing was added (no list, no bitmap, or a
    // bitmap narrower than one image).
    int Add(CBitmap* pBitmap, COLORREF crMask);
    int GetImageCount() const;
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) const;
    HICON ExtractIcon(int nImage) const;

    // For platform code: the image, or a null pixmap for an index or handle that names none.
    static QPixmap GetImage(HIMAGELIST hImageList, int nImage);
    // For platform code: the picture scaled to the list's image size and added; its index, or -1
    // for a handle that names no list or a null picture.
    static int AddImage(HIMAGELIST hImageList, const QPixmap& image);
    // For platform code: the list's image size; FALSE for a handle that names no list.
    static BOOL GetImageSize(HIMAGELIST hImageList, int* pcx, int* pcy);

private:
    HIMAGELIST m_hImageList = nullptr;
};

// The free forms, on a list's handle. Draw puts the image at the point of the DC (logical
// coordinates); FALSE for a handle or index that names none.
BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle);
// A new icon of the image, which the caller ends with DestroyIcon; null for a handle or index
// that names none.
HICON ImageList_GetIcon(HIMAGELIST himl, int i, UINT flags);
// FALSE for a handle that names no list.
BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
