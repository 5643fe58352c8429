#include "app/DocumentHelpers.h"

#include <new>

#include "app/MainFrame.h"
#include "app/ZoltApp.h"
#include "foundation/Logger.h"
#include "platform/ui/DocTemplate.h"

namespace
{
CMainFrame* RepresentationFrameShown()
{
    CZoltApp* pApp = GetZoltApp();
    CMainFrame* pFrame = pApp ? pApp->GetMainFrame() : nullptr;
    return pFrame && AfxGetMainWnd() == pFrame ? pFrame : nullptr;
}
} // namespace

CArray<CDocument*>* GetAllDocuments()
{
    auto* pDocuments = new (std::nothrow) CArray<CDocument*>;
    if (!pDocuments)
    {
        LogMessage("[GetAllDocuments] Out of memory for the list of documents");
        return nullptr;
    }
    if (const CZoltApp* pApp = GetZoltApp())
        pApp->AppendDataDocuments(pDocuments);
    return pDocuments;
}

void AppendTemplateDocuments(CArray<CDocument*>* pDocuments, const CDocTemplate* pTemplate)
{
    if (!pDocuments || !pTemplate)
        return;
    for (CDocument* pDocument : pTemplate->GetDocuments())
        if (pDocument)
            pDocuments->Add(pDocument);
}

CDialogPolynomial* GetFunctionGeneratorDialog()
{
    const CMainFrame* pFrame = RepresentationFrameShown();
    return pFrame ? pFrame->m_pDlgPolynomial : nullptr;
}

CPolynomialLithoCompiler* GetMainFrameLithoCompiler()
{
    const CZoltApp* pApp = GetZoltApp();
    const CMainFrame* pFrame = pApp ? pApp->GetMainFrame() : nullptr;
    return pFrame ? pFrame->GetPolynomialLithoCompiler() : nullptr;
}
