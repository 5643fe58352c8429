#pragma once

#include "platform/ui/Object.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/Array.h"
#include "platform/win/Types.h"

// A mark of the spectroscopy-imaging view: the rectangles of the curves it shows for one group.
class CCurveSpectroscopyImaging : public CObject
{
public:
    CCurveSpectroscopyImaging() = default;
    ~CCurveSpectroscopyImaging() override = default;

    const char* GetRuntimeClassName() const override { return "CCurveSpectroscopyImaging"; }

    void SetOwnerWindow(HWND hWnd) { m_hOwnerWindow = hWnd; }
    HWND GetOwnerWindow() const { return m_hOwnerWindow; }
    void SetContext(int iContext) { m_iContext = iContext; }
    int GetContext() const { return m_iContext; }
    void SetSelected(bool bSelected) { m_bSelected = bSelected; }
    bool IsSelected() const { return m_bSelected; }

    int GetRectCount() const { return m_arrRects.GetSize(); }
    // An index outside the list is refused with a log line and answers an empty rectangle.
    RECT GetRect(int iIndex) const;
    void AppendRects(const CArray<RECT>& rects) { m_arrRects.Append(rects); }

private:
    HWND m_hOwnerWindow = nullptr;
    int m_iContext = 0;
    bool m_bSelected = true;
    CArray<RECT> m_arrRects;
};
