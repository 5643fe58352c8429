#include "view/ImageWindows.h"

#include "data/Graph.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/Document.h"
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
