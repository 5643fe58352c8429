#include "view/ImageWindows.h"

#include "data/Graph.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/Document.h"
#include "process/GraphProcessContextInterface.h"
#include "process/GraphProcessMultipleInterface.h"
#include "view/STMView.h"

CSTMView* OpenImageInNewWindow(CGraph* pGraph, const CString& processName)
{
    if (!pGraph)
        return nullptr;
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    CDocument* pDocument = pOpener ? pOpener->OpenGraphInImageDocument(pGraph, processName, "") : nullptr;
    if (!pDocument)
    {
        ShowMessageBox("Warning, The new document couldn't be created.", MB_ICONEXCLAMATION);
        delete pGraph;
        return nullptr;
    }
    auto* pView = dynamic_cast<CSTMView*>(pDocument->GetFirstView());
    if (!pView)
    {
        LogMessage("[OpenImageInNewWindow] The new document shows no image view");
        return nullptr;
    }
    if (pGraph->IsImageSTM())
        pView->SetViewType(static_cast<CImageSTM*>(pGraph)->GetViewType(), false);
    return pView;
}

int ApplyAndOpenReporting(CGraphProcessMultipleInterface& multiple, const char* pszCaller)
{
    const int iResult = multiple.ApplyAndOpen();
    if (iResult != GRAPH_PROCESS_RESULT_OK)
    {
        LogMessage("[%s] The process of the images failed with %d", pszCaller, iResult);
        ShowMessageBox("Cannot process the image. ", MB_OK | MB_ICONEXCLAMATION);
    }
    return iResult;
}
