#pragma once

#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/RuntimeClass.h"
#include "platform/win/Types.h"

class CDocument;
class CView;

// The base of every MDI child frame of the program: commands reach the frame's view (and
// through it the document) before the frame, and a frame asks its document before it closes.
class CZoltMDIChildWnd : public CMDIChildWnd
{
    DECLARE_DYNCREATE(CZoltMDIChildWnd)

public:
    CZoltMDIChildWnd();
    ~CZoltMDIChildWnd() override;

    // The view that fills the frame; null when it has none.
    CView* GetActiveView() const;
    CDocument* GetActiveDocument() const;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    // A modified document may keep its last frame open (its save question).
    void OnClose();

    DECLARE_MESSAGE_MAP()
};
