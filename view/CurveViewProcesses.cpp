#include <memory>

#include "data/Curve.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "foundation/MeasurePair.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Units.h"
#include "platform/ui/CmdUI.h"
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
// A new window for the computed graph, in front; the graph is deleted when none opens. A process
// that gave nothing (a line too short to resample) says so rather than leave the user waiting.
void OpenInFront(CGraph* pGraph, const char* pszCaller)
{
    if (!pGraph)
    {
        ShowMessage(CCurveView::MESSAGE_PROCESS_ERROR);
        return;
    }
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
// The curve first, then every other open curve (with bSameUnits only those whose X and Y units
// convert into the curve's).
CArray<CGraph*> CurveCandidates(CCurve* pCurve, bool bSameUnits)
{
    CArray<CGraph*> candidates;
    candidates.Add(pCurve);
    std::unique_ptr<CArray<CGraph*>> pGraphs(GetOpenGraphs());
    if (!pGraphs)
        return candidates;
    const CString strX = pCurve->GetXUnit();
    const CString strY = pCurve->GetYUnit();
    for (int i = 0; i < pGraphs->GetSize(); ++i)
    {
        const auto* pOther = dynamic_cast<const CCurve*>(pGraphs->GetAt(i));
        if (!pOther || pOther == pCurve)
            continue;
        if (!bSameUnits || (ConvertUnitFactor(pOther->GetXUnit(), strX) != -1 &&
                            ConvertUnitFactor(pOther->GetYUnit(), strY) != -1))
            candidates.Add(pGraphs->GetAt(i));
    }
    return candidates;
}

// The recalibration sheet for the curve: after OK the X and Y pairs of its extents in its units.
bool AskRecalibration(CCurve* pCurve, CWnd* pParent, MeasurePair_t* pX, MeasurePair_t* pY)
{
    CPropertySheetRecalibrate sheet("Recalibrate", pCurve, 0, pParent);
    if (sheet.DoModal() != IDOK)
        return false;
    constexpr int LINEAR = CCurve::SCALE_LINEAR;
    const CString strX = pCurve->GetXUnit();
    const CString strY = pCurve->GetYUnit();
    *pX = sheet.GetAxisPair(0, CMeasure(pCurve->GetMinX(LINEAR, LINEAR), strX),
                            CMeasure(pCurve->GetMaxX(LINEAR, LINEAR), strX));
    *pY = sheet.GetAxisPair(1, CMeasure(pCurve->GetMinY(LINEAR, LINEAR), strY),
                            CMeasure(pCurve->GetMaxY(LINEAR, LINEAR), strY));
    return true;
}

// The curve recalibrated with the pairs, in a new window in front.
void OpenRecalibrated(CCurve* pCurve, const MeasurePair_t& x, const MeasurePair_t& y)
{
    CGraphProcessCurveRecalibrate process(x, y);
    CGraph* pResult = RunGraphProcessOutput(process, pCurve, false);
    if (pResult)
        pResult->AddProcess(process.GetName());
    OpenInFront(pResult, "CCurveView::OnRecalibrate");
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
    CImageSTMSelectDialog select(CurveCandidates(pCurve, false), this, TRUE, TRUE);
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
    MeasurePair_t x;
    MeasurePair_t y;
    if (pCurve && AskRecalibration(pCurve, this, &x, &y))
        OpenRecalibrated(pCurve, x, y);
}

void CCurveView::OnMultipleRecalibrate()
{
    CCurve* pCurve = GetCurve();
    if (!pCurve)
        return;
    CImageSTMSelectDialog select(CurveCandidates(pCurve, false), this, TRUE, TRUE);
    if (select.CheckEnoughImages("") < 2 || select.DoModal() != IDOK)
        return;
    MeasurePair_t x;
    MeasurePair_t y;
    if (!AskRecalibration(pCurve, this, &x, &y))
        return;
    const CArray<CGraph*>& chosen = select.GetSelectedImages();
    for (int i = 0; i < chosen.GetSize(); ++i)
        if (auto* pChosen = dynamic_cast<CCurve*>(chosen.GetAt(i)))
            OpenRecalibrated(pChosen, x, y);
}

void CCurveView::OnUpdateMultipleRecalibrate(CCmdUI* pCmdUI)
{
    CCurve* pCurve = GetCurve();
    pCmdUI->Enable(pCurve && CurveCandidates(pCurve, false).GetSize() >= 2);
}

void CCurveView::OnMergeCurves()
{
    CCurve* pCurve = GetCurve();
    if (!pCurve)
        return;
    CImageSTMSelectDialog select(CurveCandidates(pCurve, true), this, TRUE, TRUE);
    if (select.CheckEnoughImages("") < 2 || select.DoModal() != IDOK)
        return;
    CArray<CCurve*> merged;
    const CArray<CGraph*>& chosen = select.GetSelectedImages();
    for (int i = 0; i < chosen.GetSize(); ++i)
        if (auto* pChosen = dynamic_cast<CCurve*>(chosen.GetAt(i)))
            merged.Add(pChosen);
    CCurve* pMerged = CCurve::MergeCurves(merged);
    if (!pMerged)
    {
        LogMessage("[CCurveView::OnMergeCurves] The %d chosen curves gave no merged curve",
                   static_cast<int>(merged.GetSize()));
        return;
    }
    auto* pView = dynamic_cast<CCurveView*>(OpenGraphInNewDocument(pMerged));
    if (!pView)
    {
        LogMessage("[CCurveView::OnMergeCurves] No window for the merged curve");
        delete pMerged;
        return;
    }
    pView->SetFrameToolBars();
}
