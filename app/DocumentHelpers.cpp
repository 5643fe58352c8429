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

int ApplyAutomaticProcesses(CGraph* pGraph)
{
    // No filter is switched on while the browser's filters are not part of the program: every
    // graph stays as it was opened.
    static_cast<void>(pGraph);
    return 0;
}

int ApplyFiltersToImageCopy(CImageSTM* pImage, bool bPlane, bool bDerivative, bool bReverse, bool bFlatten,
                            bool bEqualize)
{
    if (!pImage || !(bPlane || bDerivative || bReverse || bFlatten || bEqualize))
        return 0;
    LogMessage("[ApplyFiltersToImageCopy] The image filters are not part of the program yet");
    return -1;
}

int ApplyFiltersToMovie(CImageMovie* pMovie, bool bPlane, bool bDerivative, bool bReverse, bool bFlatten,
                        bool bEqualize)
{
    if (!pMovie || !(bPlane || bDerivative || bReverse || bFlatten || bEqualize))
        return 0;
    LogMessage("[ApplyFiltersToMovie] Movies are not part of the program yet");
    return -1;
}
