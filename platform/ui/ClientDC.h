#pragma once

#include "platform/ui/DC.h"
#include "platform/ui/WindowTypes.h"

class CWnd;

// The DC of a window's client area outside a paint: it draws on the window's image, which the
// window shows at its next paint (queued when the DC ends) without painting again. XOR and NOT
// drawings therefore cancel out when drawn twice.
class CClientDC : public CDC
{
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd = nullptr;
};

// The free forms: the DC of a window's client area (ReleaseDC ends it), or of the screen for a
// null window (it draws nothing but answers the screen's device capabilities).
HDC GetDC(HWND hWnd);
// The DC of the whole window as it shows now, its child windows included (the frame is the
// desktop's and not part of it): reading it copies the window; what is drawn on it stays there.
// Null for a handle that names no window. ReleaseDC ends it.
HDC GetWindowDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hDC);
