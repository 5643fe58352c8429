#include <algorithm>
#include <cmath>

#include "data/Curve.h"
#include "data/CurveIZ.h"
#include "data/CurveProcesses.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/FrameWnd.h"
#include "view/CurvePreviewDialog.h"
#include "view/CurveView.h"
#include "view/DialogDerivateCurve.h"
#include "view/DialogDerivateSettings.h"
#include "view/DragWndCurve.h"
#include "view/STMDoc.h"

namespace
{
constexpr const char* MESSAGE_TOO_MANY_POINTS = "Number of points too big. Please change settings\n";

// The processes after which the curve holds other values than its file.
constexpr const char* MODIFYING_PROCESSES[] = {
    "Calibrate",
    "Change Units",
    "Fit Zero Z Max",
    "Fit Zero Z Min",
    "Arbitrary Offset",
    "Offset",
    "Fit Zero Z Max Force/Distance",
    "Fit Zero Z Min Force/Distance",
    "Arbitrary Offset Force/Distance",
    "Reverse",
    "Reverse X Axis",
    "Change normalization settings",
    "Show Force/Distance",
    "Fit line",
};

bool IsModifying(const CString& strName)
{
    return std::any_of(std::begin(MODIFYING_PROCESSES), std::end(MODIFYING_PROCESSES),
                       [&strName](const char* pszName) { return strName == pszName; });
}

BOOL RunProcess(const CString& strName, CCurve* pCurve, int iWindow = -1)
{
    _sCurveProcessArgs_t args;
    args.strName = strName;
    args.iWindow = iWindow;
    return CCurve::ApplyProcess(args, pCurve);
}
} // namespace

int CCurveView::GetDerivativeWidth(int nPoints)
{
    using D = CDialogDerivateSettings;
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return -1;
    auto isOn = [pIni](const char* pszKey)
    { return pIni->HasKey(D::SECTION, pszKey) && pIni->GetBool(D::SECTION, pszKey); };
    int iWidth = -1;
    if (isOn(D::KEY_AUTO))
        return -1;
    if (isOn(D::KEY_PERCENTAGE) && pIni->HasKey(D::SECTION, D::KEY_PERCENTAGE_WIDTH))
        iWidth = static_cast<int>(
            std::trunc(pIni->GetNumber(D::SECTION, D::KEY_PERCENTAGE_WIDTH) * nPoints / 100.0));
    else if (isOn(D::KEY_POINTS) && pIni->HasKey(D::SECTION, D::KEY_POINTS_WIDTH))
        iWidth = static_cast<int>(std::trunc(pIni->GetNumber(D::SECTION, D::KEY_POINTS_WIDTH)));
    else
        return -1;
    if (iWidth <= 0)
    {
        LogMessage(
            "[CCurveView::GetDerivativeWidth] An interval of %d points for lines of %d counts as automatic",
            iWidth, nPoints);
        return -1;
    }
    return iWidth;
}

void CCurveView::ReplaceShownCurve(CCurve* pCurve)
{
    auto* pDoc = dynamic_cast<CSTMDoc*>(GetDocument());
    if (!pDoc || !pCurve)
    {
        delete pCurve;
        return;
    }
    delete pDoc->m_pGraph;
    pDoc->m_pGraph = pCurve;
}

void CCurveView::Redraw()
{
    if (!GetSafeHwnd())
        return;
    Invalidate(TRUE);
    UpdateWindow();
}

BOOL CCurveView::ApplyProcess(const CString& strName)
{
    CCurve* pCurve = GetCurve();
    if (!pCurve)
        return FALSE;
    const bool bInfo = strName == "Show Info";
    auto run = [&](CCurve* pTarget)
    { return bInfo ? (ShowInfo(pTarget) ? TRUE : FALSE) : RunProcess(strName, pTarget); };
    BOOL bDone = TRUE;
    if (pCurve->IsNormalState() && m_pBaseCurve)
    {
        bDone = run(m_pBaseCurve);
        if (bDone)
            ReplaceShownCurve(m_pBaseCurve->Clone());
    }
    else
        bDone = run(pCurve);
    if (!bDone)
        ShowMessage(MESSAGE_PROCESS_ERROR);
    else if (IsModifying(strName))
        if (CDocument* pDoc = GetDocument())
            pDoc->SetModifiedFlag(TRUE);
    if (bInfo)
        if (auto* pDoc = dynamic_cast<CSTMDoc*>(GetDocument()))
            pDoc->UpdateTitleFromGraph();
    Redraw();
    return bDone;
}

bool CCurveView::ShowInfo(CCurve* pCurve)
{
    CCurve* pCopy = pCurve ? pCurve->Clone() : nullptr;
    if (!pCopy)
        return false;
    CCurvePreviewDialog dialog(pCopy, CDialogGraphPreview::MODE_EDIT_NAME, GetParentFrame());
    if (const auto* pDoc = dynamic_cast<const CSTMDoc*>(GetDocument()))
        dialog.SetFileName(pDoc->GetSourceFile());
    if (dialog.DoModal() == IDOK && pCopy->GetComments() != pCurve->GetComments())
    {
        pCurve->SetComments(pCopy->GetComments());
        if (CDocument* pDoc = GetDocument())
            pDoc->SetModifiedFlag(TRUE);
    }
    delete pCopy;
    if (const CCurve* pShown = GetCurve(); pShown && pShown != pCurve)
        pCurve->SetTitle(pShown->GetTitle());
    return true;
}

void CCurveView::OnInfo()
{
    ApplyProcess("Show Info");
}

void CCurveView::OnShowNormal()
{
    CCurve* pCurve = GetCurve();
    if (!pCurve || !m_pBaseCurve || !pCurve->CanProcess("Show normal", 0))
        return;
    ReplaceShownCurve(m_pBaseCurve->Clone());
    Redraw();
}

void CCurveView::ShowDerivedState(const char* pszProcess)
{
    CCurve* pShown = GetCurve();
    if (!pShown || !m_pBaseCurve)
        return;
    CCurve* pCopy = m_pBaseCurve->Clone();
    if (!pCopy)
        return;
    pCopy->SetDrawingSettings(pShown->GetDrawingSettings());
    int iWidth = -1;
    if (CString(pszProcess) != "Logarize")
    {
        const int nPoints = pCopy->GetNumberOfPoints(-1);
        iWidth = GetDerivativeWidth(nPoints);
        // Until the interval fits the lines or the user gives up.
        while (nPoints / 2 < iWidth)
        {
            ShowMessage(MESSAGE_TOO_MANY_POINTS);
            if (!EditDerivativeSettings())
            {
                delete pCopy;
                return;
            }
            iWidth = GetDerivativeWidth(nPoints);
        }
    }
    if (!RunProcess(pszProcess, pCopy, iWidth))
    {
        ShowMessage(MESSAGE_PROCESS_ERROR);
        delete pCopy;
        return;
    }
    ReplaceShownCurve(pCopy);
    if (CDocument* pDoc = GetDocument())
        pDoc->SetModifiedFlag(TRUE);
    Redraw();
}

void CCurveView::OnShowDerivate()
{
    CCurve* pCurve = GetCurve();
    if (!pCurve || !pCurve->CanProcess("Derivate", 0))
        return;
    // On a curve of no kind the command toggles.
    if (pCurve->IsGenericCurve() && pCurve->IsDerivateState() && m_pBaseCurve)
    {
        ReplaceShownCurve(m_pBaseCurve->Clone());
        Redraw();
        return;
    }
    ShowDerivedState("Derivate");
}

void CCurveView::OnShowDerivateNormalize()
{
    CCurve* pCurve = GetCurve();
    if (pCurve && pCurve->CanProcess("Derivate Normalize", 0))
        ShowDerivedState("Derivate Normalize");
}

void CCurveView::OnShowLogarithm()
{
    CCurve* pCurve = GetCurve();
    if (pCurve && pCurve->CanProcess("Logarize", 0))
        ShowDerivedState("Logarize");
}

bool CCurveView::EditDerivativeSettings()
{
    CDialogDerivateCurve dialog(GetCurve(), this);
    return dialog.DoModal() == IDOK;
}

void CCurveView::OnDerivativeSettings()
{
    EditDerivativeSettings();
}

void CCurveView::OnSettingsNormalization()
{
    CCurve* pCurve = GetCurve();
    if (!pCurve || !m_pBaseCurve)
        return;
    if (pCurve->IsDerivateNormalizeState())
    {
        if (!m_pBaseCurve->IsNormalState())
            return;
        OnShowNormal();
    }
    if (ApplyProcess("Change normalization settings"))
        OnShowDerivateNormalize();
}

void CCurveView::OnUpdateSettingsNormalization(CCmdUI* pCmdUI)
{
    UpdateProcessCommand("Change normalization settings", pCmdUI,
                         m_pBaseCurve && m_pBaseCurve->IsNormalState());
}

void CCurveView::OnReset()
{
    RunRepeated(
        [](CCurveView* pView)
        {
            CCurve* pCurve = pView->GetCurve();
            if (!pCurve || !pView->m_pResetCurve || !pCurve->CanProcess("Reset", 0))
                return;
            pView->ReplaceShownCurve(pView->m_pResetCurve->Clone());
            delete pView->m_pBaseCurve;
            pView->m_pBaseCurve = pView->m_pResetCurve->Clone();
            pCurve = pView->GetCurve();
            for (int iTitle : {TITLE_X, TITLE_Y})
                if (CDragWndCurve* pWindow = pView->GetTextWindow(iTitle); pWindow && pWindow->GetSafeHwnd())
                {
                    pWindow->GetTextProperties().SetText(iTitle == TITLE_X ? pCurve->GetXAxisText(true)
                                                                           : pCurve->GetYAxisText(true));
                    pWindow->UpdateSize();
                    pWindow->Reposition();
                }
            pView->Redraw();
        });
}

void CCurveView::OnShowAverage()
{
    if (const CCurve* pCurve = GetCurve())
        ApplyProcess(pCurve->IsAverageShown() ? "Hide Average" : "Show Average");
}

void CCurveView::OnDisplayBarrierHeight()
{
    if (const auto* pCurve = dynamic_cast<const CCurveIZ*>(GetCurve()))
        ApplyProcess(pCurve->GetShowBarrierHeight() ? "Hide barrier Height" : "Show barrier Height");
}

void CCurveView::UpdateDisplayState(CCmdUI* pCmdUI, const char* pszProcess, bool bChecked) const
{
    UpdateProcessCommand(pszProcess, pCmdUI, m_pResetCurve && m_pResetCurve->IsNormalState());
    pCmdUI->SetCheck(bChecked ? 1 : 0);
}

void CCurveView::OnUpdateShowNormal(CCmdUI* pCmdUI)
{
    const CCurve* pCurve = GetCurve();
    UpdateDisplayState(pCmdUI, "Show normal", pCurve && pCurve->IsNormalState());
}

void CCurveView::OnUpdateShowDerivate(CCmdUI* pCmdUI)
{
    const CCurve* pCurve = GetCurve();
    UpdateDisplayState(pCmdUI, "Derivate", pCurve && pCurve->IsDerivateState());
}

void CCurveView::OnUpdateShowDerivateNormalize(CCmdUI* pCmdUI)
{
    const CCurve* pCurve = GetCurve();
    UpdateDisplayState(pCmdUI, "Derivate Normalize", pCurve && pCurve->IsDerivateNormalizeState());
}

void CCurveView::OnUpdateShowLogarithm(CCmdUI* pCmdUI)
{
    const CCurve* pCurve = GetCurve();
    UpdateDisplayState(pCmdUI, "Logarize", pCurve && pCurve->IsLogarizeState());
}

void CCurveView::OnUpdateShowAverage(CCmdUI* pCmdUI)
{
    const CCurve* pCurve = GetCurve();
    const bool bShown = pCurve && pCurve->IsAverageShown();
    // The average alone stays shown, as a last sweep does.
    pCmdUI->Enable(pCurve && (!bShown || pCurve->CountHiddenLines() < pCurve->GetNumberOfLines()) &&
                   (pCurve->CanProcess("Show Average", 0) || pCurve->CanProcess("Hide Average", 0)));
    pCmdUI->SetCheck(bShown ? 1 : 0);
}

void CCurveView::UpdateSweep(CCmdUI* pCmdUI, const char* pszProcess, int iLine) const
{
    const CCurve* pCurve = GetCurve();
    const bool bThere = pCurve && pCurve->GetNumberOfLines() > iLine;
    // The only sweep shown stays shown: its command would change nothing.
    UpdateProcessCommand(pszProcess, pCmdUI, bThere && pCurve->CanToggleLine(iLine));
    pCmdUI->SetCheck(bThere && pCurve->IsLineVisible(iLine) ? 1 : 0);
}

void CCurveView::OnUpdateShowForward(CCmdUI* pCmdUI)
{
    UpdateSweep(pCmdUI, "Show Going", 0);
}

void CCurveView::OnUpdateShowBackward(CCmdUI* pCmdUI)
{
    UpdateSweep(pCmdUI, "Show Backing", 1);
}

void CCurveView::OnUpdateDisplayBarrierHeight(CCmdUI* pCmdUI)
{
    const auto* pCurve = dynamic_cast<const CCurveIZ*>(GetCurve());
    pCmdUI->Enable(pCurve && pCurve->CanProcess("Show barrier Height", 0));
    pCmdUI->SetCheck(pCurve && pCurve->GetShowBarrierHeight() ? 1 : 0);
}
