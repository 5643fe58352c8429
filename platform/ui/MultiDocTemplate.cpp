#include "platform/ui/MultiDocTemplate.h"

#include <algorithm>
#include <new>

#include "platform/ui/Document.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/StringResources.h"
#include "platform/win/LogSink.h"

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                                     const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
}

CMultiDocTemplate::~CMultiDocTemplate()
{
    // Documents still open go before their template.
    while (!m_arrDocuments.empty())
    {
        CDocument* pDoc = m_arrDocuments.front();
        pDoc->OnCloseDocument();
        if (!m_arrDocuments.empty() && m_arrDocuments.front() == pDoc)
            RemoveDocument(pDoc);
    }
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc)
{
    try
    {
        m_arrDocuments.push_back(pDoc);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CMultiDocTemplate::AddDocument] Out of memory: the document is not the template's");
        return;
    }
    CDocTemplate::AddDocument(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc)
{
    const auto it = std::find(m_arrDocuments.begin(), m_arrDocuments.end(), pDoc);
    if (it != m_arrDocuments.end())
        m_arrDocuments.erase(it);
    CDocTemplate::RemoveDocument(pDoc);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* pDoc = CreateNewDocument();
    if (!pDoc)
        return nullptr;
    // The document goes with its frame from here on; it is deleted here only when none was made.
    const BOOL bAutoDelete = pDoc->m_bAutoDelete;
    pDoc->m_bAutoDelete = FALSE;
    CFrameWnd* pFrame = CreateNewFrame(pDoc, nullptr);
    pDoc->m_bAutoDelete = bAutoDelete;
    if (!pFrame)
    {
        delete pDoc;
        return nullptr;
    }
    if (!lpszPathName)
    {
        char szUntitled[MAX_PATH] = {};
        AfxLoadString(AFX_IDS_UNTITLED, szUntitled, sizeof szUntitled);
        CString strTitle;
        strTitle.Format("%s%d", szUntitled, ++m_nUntitledCount);
        pDoc->SetTitle(strTitle);
        if (!pDoc->OnNewDocument())
        {
            LogMessage("[CMultiDocTemplate::OpenDocumentFile] The new document was refused");
            pFrame->DestroyWindow();
            return nullptr;
        }
    }
    else
    {
        if (!pDoc->OnOpenDocument(lpszPathName))
        {
            pFrame->DestroyWindow();
            return nullptr;
        }
        pDoc->SetPathName(lpszPathName);
    }
    InitialUpdateFrame(pFrame, pDoc, bMakeVisible);
    return pDoc;
}
