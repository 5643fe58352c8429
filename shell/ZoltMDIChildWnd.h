#pragma once

#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/RuntimeClass.h"
#include "platform/win/Types.h"
#include "shell/ToolTipInterface.h"

class CCmdUI;
class CDocument;
class CView;

// The base of every MDI child frame of the program: commands reach the frame's view (and
// through it the document) before the frame, and a frame asks its document before it closes.
// It owns an HTML tooltip, made with its window, and enables and checks the items of its menus
// and bars from the conditions given to it. A frame that asks for it takes, when it is first
// shown, the next place of the cascade inside the MDI client instead of where the last one went.
class CZoltMDIChildWnd : public CMDIChildWnd, public CToolTipInterface
{
    DECLARE_DYNCREATE(CZoltMDIChildWnd)

public:
    CZoltMDIChildWnd();
    ~CZoltMDIChildWnd() override;

    // The view that fills the frame; null when it has none.
    CView* GetActiveView() const;
    CDocument* GetActiveDocument() const;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void ActivateFrame(int nCmdShow = -1) override;

protected:
    // Places the frame one caption below and right of the frame placed before it, or at the
    // client's top left when it is the only frame or would leave the client there, and shrinks
    // it to the client.
    void PlaceInCascade();

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // A modified document may keep its last frame open (its save question).
    void OnClose();
    LRESULT OnToolTipNotify(WPARAM wParam, LPARAM lParam);
    void OnUpdateItemRange(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

    // Set by frames that have no place of their own: their first showing cascades them.
    bool m_bCascadeOnFirstShow = false;
};
