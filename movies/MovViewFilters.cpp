#include <memory>

#include "data/GraphDocumentOpener.h"
#include "data/ImageMovie.h"
#include "foundation/MessageBoxes.h"
#include "movies/MovView.h"
#include "platform/ui/MessageBox.h"
#include "process/DialogRedim.h"
#include "view/STMDoc.h"

CMovView* CMovView::OpenFilteredMovie(CImageMovie* pMovie, const CString& processName)
{
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    if (pMovie && pOpener)
    {
        pMovie->AddProcess(processName);
        if (auto* pView = dynamic_cast<CMovView*>(pOpener->OpenGraphInNewDocument(pMovie, true)))
        {
            if (CSTMDoc* pDoc = pView->GetSTMDocument())
            {
                pDoc->UpdateTitleFromGraph();
                pDoc->SetModifiedFlag(TRUE);
            }
            return pView;
        }
    }
    ShowMessageBox("Cannot load a new document", MB_ICONEXCLAMATION);
    return nullptr;
}

template <class F> void CMovView::OpenProcessedCopy(const char* pszProcessName, F operation)
{
    const CImageMovie* pMovie = GetMovie();
    if (!pMovie)
        return;
    auto pCopy = std::make_unique<CImageMovie>(pMovie);
    if (!operation(*pCopy))
        return;
    pCopy->LoadFrame(-1);
    if (OpenFilteredMovie(pCopy.get(), pszProcessName))
        pCopy.release();
}

void CMovView::OnProcessFitOffset()
{
    OpenProcessedCopy("offset", [](CImageMovie& movie) { return movie.AddOffsetFilter(nullptr) != FALSE; });
}

void CMovView::OnProcessFitPlane()
{
    OpenProcessedCopy("plane",
                      [](CImageMovie& movie) { return movie.AddPlaneFilter(nullptr, 0.0f, 0.0f) != FALSE; });
}

void CMovView::OnProcessFitPlaneGlobal()
{
    OpenProcessedCopy("global plane", [](CImageMovie& movie)
                      { return movie.AddPlanePerFrameFilter(nullptr, nullptr, nullptr) != FALSE; });
}

void CMovView::OnFilterDerivative()
{
    OpenProcessedCopy("derivative",
                      [](CImageMovie& movie)
                      {
                          movie.AddDerivativeFilter();
                          return true;
                      });
}

void CMovView::OnFilterReverse()
{
    OpenProcessedCopy("reverse",
                      [](CImageMovie& movie)
                      {
                          movie.AddReverseFilter();
                          return true;
                      });
}

void CMovView::OnFilterSmooth()
{
    OpenProcessedCopy("smooth",
                      [](CImageMovie& movie)
                      {
                          movie.AddSmoothFilter();
                          return true;
                      });
}

void CMovView::OnFilterIdentity()
{
    OpenProcessedCopy("identity", [](CImageMovie&) { return true; });
}

void CMovView::OnFilterRedimension()
{
    const CImageMovie* pMovie = GetMovie();
    if (!pMovie)
        return;
    CDialogRedim dialog(pMovie->GetXAmplitude(), pMovie->GetYAmplitude(), this, pMovie->GetFrameRows(),
                        pMovie->GetFrameColumns());
    if (dialog.DoModal() != IDOK)
        return;
    OpenProcessedCopy("redimension",
                      [&dialog](CImageMovie& movie) {
                          return movie.AddRedimensionFilter(dialog.m_iNewRows, dialog.m_iNewColumns) != FALSE;
                      });
}
