#pragma once

#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/win/Rect.h"
#include "platform/win/Types.h"

// Flicker-free drawing: a memory DC over a rectangle of the target (the given one, or the
// target's clipping box) whose picture goes to the target in one copy when the object ends.
// Drawing meant for a printer goes straight to the printer's DC instead. Lives on the stack of
// a drawing routine.
class CZoltMemDC : public CDC
{
public:
    // bCopyBackground starts the picture from what the target shows; bUsePalette asks for the
    // picture's palette on devices that work with one.
    CZoltMemDC(CDC* pDC, const RECT* pRect = nullptr, BOOL bCopyBackground = FALSE, BOOL bUsePalette = FALSE);
    ~CZoltMemDC() override;
    CZoltMemDC(const CZoltMemDC&) = delete;
    CZoltMemDC& operator=(const CZoltMemDC&) = delete;

    const CRect& GetRect() const { return m_rect; }
    BOOL IsDrawingInMemory() const { return m_bMemDC; }
    // Every device of ours is true-colour: none works with a palette, so none is ever realised.
    BOOL UsesPalette() const { return m_bPalette; }

private:
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
    CDC* m_pDC;
    CRect m_rect;
    BOOL m_bMemDC = FALSE;
    BOOL m_bPalette;
};
