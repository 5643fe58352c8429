#pragma once

#include "platform/ui/ListCtrl.h"
#include "platform/ui/View.h"

// The list-view kit: a view whose client is one report list, for the views that show rows. The
// list's notifications reach the view (OnNotify); its id is LIST_VIEW_CONTROL_ID. GUI thread.
class CListViewEx : public CView
{
public:
    static constexpr UINT LIST_VIEW_CONTROL_ID = 1;

    CListViewEx() = default;

    CListCtrl& GetListCtrl() { return m_list; }
    const CListCtrl& GetListCtrl() const { return m_list; }
    // The list draws itself.
    void OnDraw(CDC*) override {}

protected:
    // The list styles beside report and show-selection-always.
    virtual DWORD GetListStyle() const { return 0; }
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()

private:
    CListCtrl m_list;
};
