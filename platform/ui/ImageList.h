#pragma once

#include "platform/win/Types.h"

class CBitmap;
class QPixmap;
struct HIMAGELIST__;
using HIMAGELIST = HIMAGELIST__*;

// Image list flags; the colour depth is the bitmap's, the mask is made from a colour at Add.
inline constexpr UINT ILC_MASK = 0x0001;
inline constexpr UINT ILC_COLOR16 = 0x0010;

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

    // For platform code: the image, or a null pixmap for an index or handle that names none.
    static QPixmap GetImage(HIMAGELIST hImageList, int nImage);
    // For platform code: the list's image size; FALSE for a handle that names no list.
    static BOOL GetImageSize(HIMAGELIST hImageList, int* pcx, int* pcy);

private:
    HIMAGELIST m_hImageList = nullptr;
};
