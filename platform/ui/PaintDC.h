#pragma once

#include "platform/ui/DC.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/Types.h"

class CWnd;

// What a paint tells the window: the area to paint and whether the background was to be erased.
struct PAINTSTRUCT
{
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// The DC of a window's WM_PAINT: it draws on the window's image, clipped to the area to paint;
// when it ends, the painted area shows. Before drawing, the window gets WM_ERASEBKGND with the
// DC when the background is to be erased, and a window that does not erase it itself (answers
// 0) has it filled with its background colour. Made outside a paint, it paints the whole client
// area and the window shows it at its next paint.
class CPaintDC : public CDC
{
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps{};

protected:
    HWND m_hWnd = nullptr;
};
