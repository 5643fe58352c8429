#pragma once

#include "platform/ui/Object.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/Array.h"
#include "platform/win/Types.h"

// A mark of the spectroscopy-imaging view: the pixel rectangles (column, row; a single pixel has
// equal corners) of the curves one curve window shows, with the windows of the view and of the
// curve window, which know each other by these handles only.
class CCurveSpectroscopyImaging : public CObject
{
public:
    CCurveSpectroscopyImaging() = default;
    ~CCurveSpectroscopyImaging() override = default;

    const char* GetRuntimeClassName() const override { return "CCurveSpectroscopyImaging"; }

    void SetOwnerWindow(HWND hWnd) { m_hOwnerWindow = hWnd; }
    HWND GetOwnerWindow() const { return m_hOwnerWindow; }
    void SetCurveWindow(HWND hWnd) { m_hCurveWindow = hWnd; }
    HWND GetCurveWindow() const { return m_hCurveWindow; }
    void SetSelected(bool bSelected) { m_bSelected = bSelected; }
    bool IsSelected() const { return m_bSelected; }

    int GetRectCount() const { return m_arrRects.GetSize(); }
    // An index outside the list is refused with a log line and answers an empty rectangle.
    RECT GetRect(int iIndex) const;
    void AppendRects(const CArray<RECT>& rects) { m_arrRects.Append(rects); }

private:
    HWND m_hOwnerWindow = nullptr;
    HWND m_hCurveWindow = nullptr;
    bool m_bSelected = true;
    CArray<RECT> m_arrRects;
};
