#pragma once

#include "platform/ui/Wnd.h"
#include "platform/win/Types.h"

class CDC;
class CDocument;
class CFrameWnd;
struct CPrintInfo;

// A window that shows a document: the child that fills its frame (AFX_IDW_PANE_FIRST). A
// template makes it with a create context naming the document, which the view joins as it is
// created and leaves as it goes. Painting calls OnDraw; commands reach the view before its
// document. Made with new, it deletes itself once its window is destroyed.
class CView : public CWnd
{
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    // The frame that holds the view; null before it is made.
    CFrameWnd* GetParentFrame() const;

    // Draws the document's data; the paint handler calls it with the window's paint DC.
    virtual void OnDraw(CDC* pDC) = 0;
    // Once, after the frame and view are made and before the frame is shown: OnUpdate.
    virtual void OnInitialUpdate();
    // The document changed; by default the whole view is redrawn.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, void* pHint);
    // The view's frame gains (bActivate) or loses the MDI activation; nothing by default.
    virtual void OnActivateView(BOOL /*bActivate*/, CView* /*pActivateView*/, CView* /*pDeactiveView*/) {}

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // The steps of a print job (Printing.h). OnPreparePrinting asks DoPreparePrinting, which shows
    // the print dialog; OnPrint draws the page with OnDraw.
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo);
    // FALSE when the user cancels the dialog.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    // The framework's printing and print preview of the view.
    void OnFilePrint();
    void OnFilePrintPreview();

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    void PostNcDestroy() override;

    CDocument* m_pDocument = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    friend class CDocument;
};

// The view that fills the frame's client area; null when it has none.
CView* GetFrameView(const CFrameWnd* pFrame);
