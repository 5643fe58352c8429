#pragma once

#include <vector>

#include "platform/ui/CmdTarget.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

struct CRuntimeClass;
class CDocument;
class CFrameWnd;

// What makes the documents of one kind with their frames and views: the classes of the three
// and the resource id under which the frame is loaded. The menu in m_hMenuShared, when set, is
// shown while a frame of the template is active; it belongs to the template. GUI thread only.
class CDocTemplate : public CCmdTarget
{
public:
    CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                 const CRuntimeClass* pViewClass);
    ~CDocTemplate() override;

    // With a path, the document read from the file; without one, a new empty document; each in a
    // new frame, shown when bMakeVisible. Null when either could not be made (logged).
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
    virtual void AddDocument(CDocument* pDoc);
    virtual void RemoveDocument(CDocument* pDoc);
    // The documents held, oldest first.
    virtual std::vector<CDocument*> GetDocuments() const = 0;

    // A new document of the class, held by the template; null without one.
    virtual CDocument* CreateNewDocument();
    // A frame of the class for the document, loaded with the resource id, with a view of the view
    // class in it; null (logged) when it could not be made.
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    // The views of the frame get their initial update; then the frame is shown and activated when
    // bMakeVisible.
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
    // Closes every document of the template.
    virtual void CloseAllDocuments(BOOL bEndSession);

    UINT GetResourceID() const { return m_nIDResource; }
    void SetResourceID(UINT nIDResource) { m_nIDResource = nIDResource; }

    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    HMENU m_hMenuShared = nullptr;
};
