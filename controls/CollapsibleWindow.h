#pragma once

#include <utility>

#include "controls/CollapsibleInterface.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/Wnd.h"
#include "platform/win/Point.h"

// A window class (a dialog, a dialog bar) whose group boxes can become collapsible panels: it
// routes the messages the panels live on to its CCollapsibleInterface part. Painting draws the
// panel headers over the window's own background, a click on a header folds or unfolds its panel,
// and the mouse lights the caption headers up.
template <class TWindow> class CCollapsibleWindow : public TWindow, public CCollapsibleInterface
{
public:
    template <class... TArgs>
    explicit CCollapsibleWindow(TArgs&&... args)
        : TWindow(std::forward<TArgs>(args)...), CCollapsibleInterface(this)
    {
    }

protected:
    void OnPaint()
    {
        CPaintDC dc(this);
        CCollapsibleInterface::OnPaint(&dc);
    }
    void OnLButtonUp(UINT, CPoint point)
    {
        CCollapsibleInterface::OnLButtonUp(point);
        this->Default();
    }
    void OnMouseMove(UINT, CPoint point)
    {
        CCollapsibleInterface::OnMouseMove(point);
        this->Default();
    }
    LRESULT OnPanelCollapsedMessage(WPARAM wParam, LPARAM)
    {
        CCollapsibleInterface::OnPanelCollapsed(reinterpret_cast<CCollapsiblePanel*>(wParam));
        return 0;
    }

    // The message map of a class template, written out as BEGIN_MESSAGE_MAP would write it.
    static const MessageMap_t* GetThisMessageMap()
    {
        using ThisClass [[maybe_unused]] = CCollapsibleWindow;
        static const MessageMapEntry_t s_entries[] = {
            ON_WM_PAINT() ON_WM_LBUTTONUP() ON_WM_MOUSEMOVE() ON_MESSAGE(
                WM_PANEL_COLLAPSED, &CCollapsibleWindow::OnPanelCollapsedMessage){0, 0, 0, 0, nullptr}};
        static const MessageMap_t s_map = {&TWindow::GetThisMessageMap, s_entries};
        return &s_map;
    }
    const MessageMap_t* GetMessageMap() const override { return GetThisMessageMap(); }
};
