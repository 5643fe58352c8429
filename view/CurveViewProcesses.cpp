#include <memory>

#include "data/Curve.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "foundation/MeasurePair.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/View.h"
#include "process/GraphProcessCurveRecalibrate.h"
#include "process/GraphProcessCurveRedimension.h"
#include "process/GraphProcessHelpers.h"
#include "process/PropertySheetRecalibrate.h"
#include "view/CurveView.h"
#include "view/DialogCurveRedimension.h"
#include "view/DialogCurveToCurve.h"
#include "view/DialogExtractLineFromCurve.h"
#include "view/DialogFMAFMInversionProcedure.h"
#include "view/DialogNanoIndentation.h"

namespace
{
// A new window for the computed graph, in front; the graph is deleted when none opens.
void OpenInFront(CGraph* pGraph, const char* pszCaller)
{
    if (!pGraph)
        return;
    CView* pView = OpenGraphInNewDocument(pGraph);
    if (!pView)
    {
        LogMessage("[%s] No window for \"%s\"", pszCaller, pGraph->GetTitle().GetString());
        delete pGraph;
        return;
    }
    if (CFrameWnd* pFrame = pView->GetParentFrame())
        pFrame->ActivateFrame();
}
} // namespace

void CCurveView::OnCurveToImage()
{
    if (CCurve* pCurve = GetCurve())
        OpenInFront(CCurve::CurveToImage(pCurve), "CCurveView::OnCurveToImage");
}

void CCurveView::OnCurveToCurve()
{
    if (const CCurve* pCurve = GetCurve())
    {
        CDialogCurveToCurve dialog(pCurve, this);
        dialog.DoModal();
    }
}

void CCurveView::OnExtractLine()
{
    if (const CCurve* pCurve = GetCurve())
    {
        CDialogExtractLineFromCurve dialog(pCurve, this);
        dialog.DoModal();
    }
}

void CCurveView::OnNanoIndentation()
{
    const CCurve* pCurve = GetCurve();
    if (!pCurve)
        return;
    CDialogNanoIndentation dialog(pCurve, this);
    if (!dialog.GetSample())
    {
        ShowMessageBox("No enough memory!", MB_ICONERROR);
        return;
    }
    dialog.DoModal();
}

void CCurveView::OnFMAFMInversion()
{
    if (!GetCurve())
        return;
    CDialogFMAFMInversionProcedure dialog(GetCurve(), false, this);
    dialog.DoModal();
}

void CCurveView::OnMultipleFMAFMInversion()
{
    CCurve* pCurve = GetCurve();
    if (!pCurve)
        return;
    // The window's curve first: it is always part of the choice and the dialog's own input.
    CArray<CGraph*> candidates;
    candidates.Add(pCurve);
    std::unique_ptr<CArray<CGraph*>> pGraphs(GetOpenGraphs());
    if (pGraphs)
        for (int i = 0; i < pGraphs->GetSize(); ++i)
            if (pGraphs->GetAt(i) != pCurve && pGraphs->GetAt(i)->IsCurve())
                candidates.Add(pGraphs->GetAt(i));
    CImageSTMSelectDialog select(candidates, this, TRUE, TRUE);
    if (select.DoModal() != IDOK)
        return;
    CDialogFMAFMInversionProcedure dialog(pCurve, true, this);
    const CArray<CGraph*>& chosen = select.GetSelectedImages();
    for (int i = 0; i < chosen.GetSize(); ++i)
        dialog.AddCurve(chosen.GetAt(i));
    dialog.DoModal();
}

void CCurveView::OnRedimension()
{
    CCurve* pCurve = GetCurve();
    if (!pCurve)
        return;
    CDialogCurveRedimension dialog(pCurve->GetNumberOfPoints(-1), this);
    if (dialog.DoModal() != IDOK)
        return;
    CCurve* pResult = RunCurveRedimension(pCurve, dialog.GetNewNumberOfPoints());
    if (pResult)
        pResult->AddProcess(CGraphProcessCurveRedimension::NAME);
    OpenInFront(pResult, "CCurveView::OnRedimension");
}

void CCurveView::OnRecalibrate()
{
    CCurve* pCurve = GetCurve();
    if (!pCurve)
        return;
    CPropertySheetRecalibrate sheet("Recalibrate", pCurve, 0, this);
    if (sheet.DoModal() != IDOK)
        return;
    constexpr int LINEAR = CCurve::SCALE_LINEAR;
    const CString strX = pCurve->GetXUnit();
    const CString strY = pCurve->GetYUnit();
    const MeasurePair_t x = sheet.GetAxisPair(0, CMeasure(pCurve->GetMinX(LINEAR, LINEAR), strX),
                                              CMeasure(pCurve->GetMaxX(LINEAR, LINEAR), strX));
    const MeasurePair_t y = sheet.GetAxisPair(1, CMeasure(pCurve->GetMinY(LINEAR, LINEAR), strY),
                                              CMeasure(pCurve->GetMaxY(LINEAR, LINEAR), strY));
    CGraphProcessCurveRecalibrate process(x, y);
    CGraph* pResult = RunGraphProcessOutput(process, pCurve, false);
    if (pResult)
        pResult->AddProcess(process.GetName());
    OpenInFront(pResult, "CCurveView::OnRecalibrate");
}
