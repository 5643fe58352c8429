#pragma once

#include <vector>

#include "platform/ui/DocTemplate.h"

// A template whose documents each open in a frame of their own, any number at a time.
class CMultiDocTemplate : public CDocTemplate
{
public:
    CMultiDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                      const CRuntimeClass* pViewClass);
    ~CMultiDocTemplate() override;

    CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    void AddDocument(CDocument* pDoc) override;
    void RemoveDocument(CDocument* pDoc) override;
    std::vector<CDocument*> GetDocuments() const override { return m_arrDocuments; }

private:
    std::vector<CDocument*> m_arrDocuments;
    int m_nUntitledCount = 0;
};
