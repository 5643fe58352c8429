#include "process/GraphProcessMultipleInterface.h"

#include <memory>

#include "data/Graph.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTMSelectDialog.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/Dialog.h"
#include "process/GraphProcess.h"
#include "process/SimilarImagesSource.h"

namespace
{
// The order of the similar-images list: the graph first, the others by acquisition time.
constexpr int SORT_BY_DATE_BUT_FIRST = 2;

void DeleteGraphsFrom(CArray<CGraph*>& graphs, int iFirst)
{
    for (int i = iFirst; i < graphs.GetSize(); ++i)
        delete graphs[i];
    graphs.RemoveAll();
}
// An image in a new image window with the process's name, a curve in a new document of its kind;
// a graph no document took is deleted once the user has been told.
void OpenResult(CGraph* pResult, const CString& processName)
{
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    bool bTaken = false;
    if (pOpener && pResult->IsImageSTM())
        bTaken = pOpener->OpenGraphInImageDocument(pResult, processName, "") != nullptr;
    else if (pOpener)
        bTaken = pOpener->OpenGraphInNewDocument(pResult, true) != nullptr;
    if (bTaken)
        return;
    ShowMessageBox(pResult->IsImageSTM() ? "Warning, The new document couldn't be created."
                                         : "The new document couldn't be created.",
                   MB_ICONEXCLAMATION);
    delete pResult;
}
} // namespace

CGraphProcessMultipleInterface::~CGraphProcessMultipleInterface()
{
    delete m_pProcess;
}

void CGraphProcessMultipleInterface::SetProcess(CGraphProcess* pProcess)
{
    if (pProcess == m_pProcess)
        return;
    delete m_pProcess;
    m_pProcess = pProcess;
}

int CGraphProcessMultipleInterface::RunOne(CGraphProcess* pProcess, CGraph* pInput, CGraph** ppOutput)
{
    SetProcess(pProcess);
    if (!m_pProcess)
        return GRAPH_PROCESS_RESULT_BAD_ARGUMENTS;
    return m_pProcess->Run(pInput, ppOutput, false);
}

bool CGraphProcessMultipleInterface::SelectGraphs(bool bOnlyThis, CGraph* pGraph)
{
    if (bOnlyThis)
    {
        m_arrGraphs.Add(pGraph);
        return true;
    }
    if (!pGraph || !pGraph->IsImageSTM())
        return false;
    std::unique_ptr<CArray<CGraph*>> pSimilar(GetSimilarOpenImages(pGraph, SORT_BY_DATE_BUT_FIRST, true));
    if (!pSimilar || pSimilar->GetSize() < 2)
    {
        m_arrGraphs.Add(pGraph);
        return true;
    }
    CImageSTMSelectDialog dialog(*pSimilar, nullptr, TRUE, TRUE);
    if (dialog.DoModal() != IDOK)
        return false;
    if (dialog.CheckEnoughImages("") < 2)
        return true;
    m_arrGraphs.Append(dialog.GetSelectedImages());
    return true;
}

int CGraphProcessMultipleInterface::RunOnAll(CArray<CGraph*>* pResults)
{
    if (!m_pProcess || !pResults)
        return GRAPH_PROCESS_RESULT_BAD_ARGUMENTS;
    for (int i = 0; i < m_arrGraphs.GetSize(); ++i)
    {
        CGraph* pResult = nullptr;
        const int iResult = m_pProcess->Run(m_arrGraphs[i], &pResult, false);
        if (iResult != GRAPH_PROCESS_RESULT_OK)
        {
            delete pResult;
            return iResult;
        }
        pResults->Add(pResult);
    }
    return GRAPH_PROCESS_RESULT_OK;
}

int CGraphProcessMultipleInterface::ApplyAndOpen()
{
    CArray<CGraph*> results;
    const int iResult = RunOnAll(&results);
    if (iResult != GRAPH_PROCESS_RESULT_OK)
    {
        DeleteGraphsFrom(results, 0);
        return iResult;
    }
    const CString name = m_pProcess->GetName();
    for (int i = 0; i < results.GetSize(); ++i)
    {
        CGraph* pResult = results[i];
        if (!pResult || (!pResult->IsImageSTM() && !pResult->IsCurve()))
        {
            DeleteGraphsFrom(results, i);
            return GRAPH_PROCESS_RESULT_BAD_ARGUMENTS;
        }
        OpenResult(pResult, name);
    }
    return GRAPH_PROCESS_RESULT_OK;
}
