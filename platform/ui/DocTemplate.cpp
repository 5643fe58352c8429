#include "platform/ui/DocTemplate.h"

#include "platform/ui/CreateContext.h"
#include "platform/ui/Document.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/RuntimeClass.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"
#include "platform/win/LogSink.h"

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                           const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
}

CDocTemplate::~CDocTemplate()
{
    // Templates may share one menu: the first to go destroys it, the others find it gone.
    if (CMenu* pMenu = m_hMenuShared ? CMenu::FromHandle(m_hMenuShared) : nullptr)
        pMenu->DestroyMenu();
}

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    if (pDoc->m_pDocTemplate == this)
        pDoc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    CCmdTarget* pObject = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    auto* pDoc = dynamic_cast<CDocument*>(pObject);
    if (!pDoc)
    {
        delete pObject;
        LogMessage("[CDocTemplate::CreateNewDocument] No document could be made for resource %u",
                   m_nIDResource);
        return nullptr;
    }
    AddDocument(pDoc);
    return pDoc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CCmdTarget* pObject = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    auto* pFrame = dynamic_cast<CFrameWnd*>(pObject);
    if (!pFrame)
    {
        delete pObject;
        LogMessage("[CDocTemplate::CreateNewFrame] No frame could be made for resource %u", m_nIDResource);
        return nullptr;
    }
    // A child frame needs the main window's MDI client; without it the frame is never made.
    auto* pChild = dynamic_cast<CMDIChildWnd*>(pFrame);
    const auto* pMainFrame = dynamic_cast<const CMDIFrameWnd*>(AfxGetMainWnd());
    if (pChild && (!pMainFrame || !pMainFrame->m_hWndMDIClient))
    {
        delete pFrame;
        LogMessage("[CDocTemplate::CreateNewFrame] No MDI frame holds a frame of resource %u", m_nIDResource);
        return nullptr;
    }
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
    {
        // A frame whose window was made and refused deleted itself with it.
        LogMessage("[CDocTemplate::CreateNewFrame] The frame of resource %u could not be made",
                   m_nIDResource);
        return nullptr;
    }
    if (pChild && m_hMenuShared)
        pChild->m_hMenuShared = m_hMenuShared;
    // A frame that made its own panes (splitters) in OnCreateClient has its view already.
    if (m_pViewClass && !pFrame->GetDlgItem(AFX_IDW_PANE_FIRST))
    {
        CCmdTarget* pViewObject = m_pViewClass->CreateObject();
        auto* pView = dynamic_cast<CView*>(pViewObject);
        if (!pView)
            delete pViewObject;
        const RECT rcNone = {0, 0, 0, 0};
        if (!pView || !pView->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, rcNone, pFrame,
                                       AFX_IDW_PANE_FIRST, &context))
        {
            LogMessage("[CDocTemplate::CreateNewFrame] The view of resource %u could not be made",
                       m_nIDResource);
            pFrame->DestroyWindow();
            return nullptr;
        }
        pFrame->RecalcLayout();
    }
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    if (!pFrame)
        return;
    if (pDoc)
    {
        pFrame->SetTitle(pDoc->GetTitle());
        const std::vector<CView*> arrViews = pDoc->GetViews();
        for (CView* pView : arrViews)
            if (pView->GetParentFrame() == pFrame)
                pView->OnInitialUpdate();
    }
    if (bMakeVisible)
        pFrame->ActivateFrame();
    pFrame->OnUpdateFrameTitle(TRUE);
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    for (CDocument* pDoc : GetDocuments())
        pDoc->OnCloseDocument();
}
