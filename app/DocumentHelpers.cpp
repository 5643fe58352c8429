#include "app/DocumentHelpers.h"

#include <new>

#include "app/MainFrame.h"
#include "app/ZoltApp.h"
#include "browser/BrowserFilters.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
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
    const CZoltApp* pApp = GetZoltApp();
    const CBrowserFilters* pFilters = GetBrowserFilters();
    if (!pGraph || !pFilters || !pFilters->IsAnyOn() || (pApp && !pApp->CanApplyBrowserFilters()))
        return 0;
    if (auto* pMovie = dynamic_cast<CImageMovie*>(pGraph))
        return ApplyFiltersToMovie(pMovie, pFilters->GetPlane(), pFilters->GetDerivative(),
                                   pFilters->GetReverse(), pFilters->GetFlatten(), pFilters->GetEqualize());
    if (auto* pImage = dynamic_cast<CImageSTM*>(pGraph))
        return ApplyFiltersToImageCopy(pImage, pFilters->GetPlane(), pFilters->GetDerivative(),
                                       pFilters->GetReverse(), pFilters->GetFlatten(),
                                       pFilters->GetEqualize());
    return 0;
}

int ApplyFiltersToImageCopy(CImageSTM* pImage, bool bPlane, bool bDerivative, bool bReverse, bool bFlatten,
                            bool bEqualize)
{
    return ApplyImageFilters(pImage, bPlane, bDerivative, bReverse, bFlatten, bEqualize);
}

int ApplyFiltersToMovie(CImageMovie* pMovie, bool bPlane, bool bDerivative, bool bReverse, bool bFlatten,
                        bool bEqualize)
{
    return ApplyMovieFilters(pMovie, bPlane, bDerivative, bReverse, bFlatten, bEqualize);
}
