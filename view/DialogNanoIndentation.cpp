#include "view/DialogNanoIndentation.h"

#include <new>
#include <utility>

#include "data/CurveFZ.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTMSelectDialog.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "resources/Resource.h"
#include "view/CurveView.h"

BEGIN_MESSAGE_MAP(CDialogNanoIndentation, CDialogResizing)
ON_WM_DESTROY()
ON_COMMAND(IDC_BUTTON_CHOOSE_NANOINDENT, &CDialogNanoIndentation::OnChoose)
ON_COMMAND(IDC_BUTTON_APPLY_NANOINDENT, &CDialogNanoIndentation::OnApply)
ON_COMMAND(ID_BUTTON_NANOINDENT_OK, &CDialogNanoIndentation::OnOK)
END_MESSAGE_MAP()

CDialogNanoIndentation::CDialogNanoIndentation(const CCurve* pSample, CCurveView* pView)
    : CDialogResizing(IDD_DIALOG_NANOINDENT, pView), m_pView(pView)
{
    if (pSample)
    {
        m_pSample.reset(new (std::nothrow) CCurveFZ(pSample));
        if (m_pSample)
            m_strSampleName = pSample->GetTitle();
    }
    SetTemplateInDialogUnits(
        330, 190,
        {{"Button", "Sample Curve", BS_GROUPBOX, 5, 5, 105, 150, IDC_STATIC},
         {"Edit", "", ES_READONLY, 10, 17, 95, 12, IDC_NANOINDENT_SAMPLE_FILE_NAME},
         {"Button", "", BS_OWNERDRAW, 10, 34, 95, 95, IDC_NANOINDENT_SAMPLE_PREVIEW},
         {"Button", "Reference Curve", BS_GROUPBOX, 113, 5, 105, 150, IDC_STATIC},
         {"Edit", "", ES_READONLY, 118, 17, 95, 12, IDC_NANOINDENT_REFERENCE_FILE_NAME},
         {"Button", "", BS_OWNERDRAW, 118, 34, 95, 95, IDC_NANOINDENT_REFERENCE_PREVIEW},
         {"Button", "Choose image...", WS_TABSTOP, 118, 135, 95, 14, IDC_BUTTON_CHOOSE_NANOINDENT},
         {"Button", "Indentation curve", BS_GROUPBOX, 221, 5, 105, 150, IDC_STATIC},
         {"Button", "", BS_OWNERDRAW, 226, 34, 95, 95, IDC_NANOINDENT_RESULT_PREVIEW},
         {"Button", "Apply", WS_TABSTOP, 226, 135, 95, 14, IDC_BUTTON_APPLY_NANOINDENT},
         {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 210, 168, 55, 14, ID_BUTTON_NANOINDENT_OK},
         {"Button", "Cancel", WS_TABSTOP, 270, 168, 55, 14, IDCANCEL}});
}

CDialogNanoIndentation::~CDialogNanoIndentation()
{
    m_previewSample.SetGraph(nullptr);
    m_previewReference.SetGraph(nullptr);
    m_previewResult.DeleteGraph();
}

const CCurve* CDialogNanoIndentation::GetResult() const
{
    return dynamic_cast<const CCurve*>(m_previewResult.GetGraph());
}

BOOL CDialogNanoIndentation::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(CAPTION);
    SIZE removed = {};
    for (auto [pPreview, nID] : {std::pair{&m_previewSample, IDC_NANOINDENT_SAMPLE_PREVIEW},
                                 std::pair{&m_previewReference, IDC_NANOINDENT_REFERENCE_PREVIEW},
                                 std::pair{&m_previewResult, IDC_NANOINDENT_RESULT_PREVIEW}})
    {
        pPreview->SubclassDlgItem(static_cast<int>(nID), this);
        pPreview->MakeSquare(&removed);
    }
    m_previewSample.SetGraph(m_pSample.get());
    m_previewSample.InitPreview();
    m_previewReference.InitPreview();
    m_previewResult.InitPreview();
    GetDlgItem(IDC_BUTTON_APPLY_NANOINDENT)->EnableWindow(FALSE);
    ShowNames();
    return TRUE;
}

void CDialogNanoIndentation::ShowNames()
{
    SetDlgItemText(IDC_NANOINDENT_SAMPLE_FILE_NAME, m_strSampleName);
    SetDlgItemText(IDC_NANOINDENT_REFERENCE_FILE_NAME, m_strReferenceName);
}

bool CDialogNanoIndentation::ChooseReference(CCurve* pCurve)
{
    if (!pCurve || !pCurve->IsCurveFZ())
        return false;
    if (pCurve->GetHeader()->GetNumber(CCurve::SECTION_MISCELLANEOUS, CCurveFZ::KEY_LEVER_K) == 0.0)
    {
        if (ShowMessageBox(MESSAGE_NOT_CALIBRATED, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
        if (!pCurve->Calibrate())
            return false;
        pCurve->WriteCurveSettingsWithView();
        // A cancelled calibration leaves the lever unknown.
        if (pCurve->GetHeader()->GetNumber(CCurve::SECTION_MISCELLANEOUS, CCurveFZ::KEY_LEVER_K) == 0.0)
            return false;
        if (CView* pView = FindViewOfGraph(pCurve))
            pView->Invalidate(FALSE);
    }
    std::unique_ptr<CCurveFZ> pCopy(new (std::nothrow) CCurveFZ(pCurve));
    if (!pCopy)
    {
        LogMessage("[CDialogNanoIndentation] No memory for a copy of the reference \"%s\"",
                   pCurve->GetTitle().GetString());
        return false;
    }
    m_previewReference.SetGraph(nullptr);
    m_pReference = std::move(pCopy);
    m_strReferenceName = pCurve->GetTitle();
    m_previewReference.SetGraph(m_pReference.get());
    if (GetSafeHwnd())
    {
        m_previewReference.InitPreview();
        m_previewReference.Refresh(FALSE, TRUE);
        ShowNames();
        GetDlgItem(IDC_BUTTON_APPLY_NANOINDENT)->EnableWindow(TRUE);
        Invalidate(FALSE);
    }
    return true;
}

void CDialogNanoIndentation::OnChoose()
{
    std::unique_ptr<CArray<CGraph*>> pGraphs(GetOpenGraphs());
    CArray<CGraph*> candidates;
    if (pGraphs)
        for (int i = 0; i < pGraphs->GetSize(); ++i)
            if (CGraph* pGraph = pGraphs->GetAt(i);
                pGraph && pGraph->IsCurve() && static_cast<CCurve*>(pGraph)->IsCurveFZ())
                candidates.Add(pGraph);
    CImageSTMSelectDialog select(candidates, this, FALSE, FALSE);
    if (select.CheckEnoughImages("") < 2 || select.DoModal() != IDOK)
        return;
    if (select.GetSelectedImages().GetSize() != 1)
    {
        ShowMessageBox(MESSAGE_ONE_CURVE, MB_ICONERROR);
        EndDialog(IDCANCEL);
        return;
    }
    ChooseReference(dynamic_cast<CCurve*>(select.GetFirstSelectedImage()));
}

bool CDialogNanoIndentation::Apply()
{
    if (!m_pSample || !m_pReference)
    {
        ShowMessageBox(MESSAGE_NOT_ENOUGH, MB_ICONERROR);
        return false;
    }
    // The two curves are compared point by point: they must have the same lines and points.
    CCurveFZ* pResult = nullptr;
    if (m_pSample->GetNumberOfLines() == m_pReference->GetNumberOfLines() &&
        m_pSample->GetNumberOfPoints(-1) == m_pReference->GetNumberOfPoints(-1))
        pResult = m_pSample->CreateIndentationCurve(m_pReference.get());
    else
        LogMessage("[CDialogNanoIndentation] \"%s\" and \"%s\" differ in lines or points",
                   m_strSampleName.GetString(), m_strReferenceName.GetString());
    if (!pResult)
    {
        ShowMessageBox(MESSAGE_ERROR, MB_ICONERROR);
        EndDialog(IDCANCEL);
        return false;
    }
    m_previewResult.DeleteGraph();
    m_previewResult.SetGraph(pResult);
    m_strResultName = pResult->GetTitle();
    m_bApplied = true;
    if (GetSafeHwnd())
    {
        m_previewResult.InitPreview();
        m_previewResult.Refresh(FALSE, TRUE);
        Invalidate(FALSE);
    }
    return true;
}

void CDialogNanoIndentation::OnApply()
{
    Apply();
}

void CDialogNanoIndentation::OnOK()
{
    if (!m_bApplied && (!m_pReference || !Apply()))
    {
        if (GetSafeHwnd() && IsWindowVisible())
            EndDialog(IDCANCEL);
        return;
    }
    const CCurve* pShown = GetResult();
    std::unique_ptr<CCurveFZ> pCopy(pShown ? new (std::nothrow) CCurveFZ(pShown) : nullptr);
    if (!pCopy)
    {
        EndDialog(IDCANCEL);
        return;
    }
    pCopy->SetTitle(RESULT_TITLE);
    CCurveFZ* pOpened = pCopy.get();
    if (CView* pView = OpenGraphInNewDocument(pCopy.release()))
    {
        if (auto* pCurveView = dynamic_cast<CCurveView*>(pView))
            pCurveView->SetFrameToolBars();
    }
    else
        delete pOpened;
    CDialogResizing::OnOK();
}

void CDialogNanoIndentation::OnDestroy()
{
    m_previewResult.DeleteGraph();
    CDialogResizing::OnDestroy();
}
