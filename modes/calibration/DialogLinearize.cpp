#include "modes/calibration/DialogLinearize.h"

#include <cmath>
#include <new>

#include "acquisition/PiezoFile.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "resources/Resource.h"
#include "shell/ZoltWaitCursor.h"

namespace
{
constexpr int COEFFICIENT_IDS[6] = {IDC_EDIT1_COEA0, IDC_EDIT1_COEA1, IDC_EDIT1_COEA2,
                                    IDC_EDIT1_COEB0, IDC_EDIT1_COEB1, IDC_EDIT1_COEB2};
constexpr const char* COEFFICIENT_NAMES[6] = {"a0:", "a1:", "a2:", "b0:", "b1:", "b2:"};

// The toggles of the marked points' edits, in the order Undo looks at them.
struct Toggle_t
{
    int nID;
    const char* pszText;
    bool bElimination;
    int iKind;
};
constexpr Toggle_t TOGGLES[] = {
    {IDC_CHECK_ELIMINATE, "Eliminate Point", true, CButtonLinearize::KIND_POINTS},
    {IDC_CHECK_ADD_POINT, "Add Point", false, CButtonLinearize::KIND_POINTS},
    {IDC_CHECK_ELIMINATE_PAIR, "Eliminate Pair", true, CButtonLinearize::KIND_PAIRS},
    {IDC_CHECK_MANUAL_ASSIGN, "Manual Assign", false, CButtonLinearize::KIND_PAIRS}};
} // namespace

BEGIN_MESSAGE_MAP(CDialogLinearize, CDialogResizing)
ON_COMMAND(IDC_BUTTON_VECTORS, &CDialogLinearize::OnMarkVectors)
ON_COMMAND(IDC_BUTTON_ASSIGN, &CDialogLinearize::OnAssignPairs)
ON_COMMAND(IDC_BUTTON_FIT, &CDialogLinearize::OnFit)
ON_COMMAND(IDC_BUTTON_LINEARIZE_APPLY, &CDialogLinearize::OnApply)
ON_COMMAND(IDC_BUTTON_SET_VECTORS_LINEARIZE, &CDialogLinearize::OnSet)
ON_COMMAND(IDC_BUTTON_AUTO_ORIGIN, &CDialogLinearize::OnAutoOrigin)
ON_COMMAND(IDC_BUTTON_CORRECT_VECTORS, &CDialogLinearize::OnCorrectVectors)
ON_COMMAND_RANGE(IDC_CHECK_ELIMINATE, IDC_CHECK_MANUAL_ASSIGN, &CDialogLinearize::OnToggle)
ON_COMMAND(IDC_BUTTON_UNDO, &CDialogLinearize::OnUndo)
ON_MESSAGE(WM_LINEARIZE_VECTORS_MARKED, &CDialogLinearize::OnVectorsMarked)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogLinearize::OnNumericChanged)
END_MESSAGE_MAP()

CDialogLinearize::CDialogLinearize(CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_LINEARIZE, pParent), m_editRatio(this), m_editAngle(this)
{
    if (const CPiezoFile* pFile = GetPiezoFile())
        pFile->GetCoefficients(m_arrA, m_arrB, m_arrInvA, m_arrInvB);
    std::vector<UnitItem_t> items = {
        {"Button", "", BS_OWNERDRAW, 5, 5, 160, 160, IDC_BUTTON_IMG1},
        {"Button", "", BS_OWNERDRAW, 170, 5, 160, 160, IDC_BUTTON_IMG2},
        {"Button", "Mark Vectors", WS_TABSTOP, 5, 170, 60, 14, IDC_BUTTON_VECTORS},
        {"Button", "Assign Pairs", WS_TABSTOP, 68, 170, 60, 14, IDC_BUTTON_ASSIGN},
        {"Button", "Non Linear Fit", WS_TABSTOP, 131, 170, 60, 14, IDC_BUTTON_FIT},
        {"Button", "Apply", WS_TABSTOP, 194, 170, 60, 14, IDC_BUTTON_LINEARIZE_APPLY},
        {"Static", "Vectors ratio:", 0, 5, 190, 50, 10, IDC_STATIC},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 56, 189, 50, 12, IDC_EDIT_VECTORS_RATIO},
        {"Static", "Vectors angle:", 0, 110, 190, 50, 10, IDC_STATIC},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 161, 189, 50, 12, IDC_EDIT_VECTORS_ANGLE},
        {"Button", "Set", WS_TABSTOP, 214, 188, 40, 14, IDC_BUTTON_SET_VECTORS_LINEARIZE},
        {"Button", "Auto Origin", WS_TABSTOP, 257, 170, 36, 14, IDC_BUTTON_AUTO_ORIGIN},
        {"Button", "Correct Vectors", WS_TABSTOP, 295, 170, 36, 14, IDC_BUTTON_CORRECT_VECTORS},
        {"Button", "Eliminate Point", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 257, 188, 36, 14,
         IDC_CHECK_ELIMINATE},
        {"Button", "Add Point", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 295, 188, 36, 14,
         IDC_CHECK_ADD_POINT},
        {"Button", "Eliminate Pair", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 257, 206, 36, 14,
         IDC_CHECK_ELIMINATE_PAIR},
        {"Button", "Manual Assign", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 295, 206, 36, 14,
         IDC_CHECK_MANUAL_ASSIGN},
        {"Button", "Undo", WS_TABSTOP, 257, 224, 74, 14, IDC_BUTTON_UNDO},
        {"Static", "Mean distance:", 0, 5, 246, 60, 10, IDC_STATIC},
        {"Static", NOT_CALCULATED, 0, 66, 246, 100, 10, IDC_STATIC_LINEARIZE_DISTANCE_VALUE},
        {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 226, 244, 50, 14, IDOK},
        {"Button", "Cancel", WS_TABSTOP, 280, 244, 50, 14, IDCANCEL}};
    for (int i = 0; i < 6; ++i)
    {
        const int x = 5 + (i % 3) * 108;
        const int y = 208 + (i / 3) * 16;
        items.push_back({"Static", COEFFICIENT_NAMES[i], 0, x, y + 1, 14, 10, IDC_STATIC});
        items.push_back({"Edit", "", ES_RIGHT | WS_TABSTOP, x + 16, y, 80, 12, COEFFICIENT_IDS[i]});
    }
    SetTemplateInDialogUnits(335, 262, items);
}

CDialogLinearize::~CDialogLinearize()
{
    m_tool.SetGraph(nullptr);
    m_result.SetGraph(nullptr);
}

void CDialogLinearize::SetImage(const CImageSTM* pImage)
{
    m_pSource.reset(pImage ? new (std::nothrow) CImageSTM(pImage) : nullptr);
    m_pResult.reset(pImage ? new (std::nothrow) CImageSTM(pImage) : nullptr);
    for (CImageSTM* pCopy : {m_pSource.get(), m_pResult.get()})
        if (pCopy)
            pCopy->SetPalette(pImage->GetPalette());
    if (!pImage)
        return;
    // Forward and down unless the header says otherwise.
    CImageHeader* pHeader = m_pSource ? m_pSource->GetHeader() : nullptr;
    if (!pHeader)
        return;
    m_bXForward = pHeader->GetString(CZoltImage::SECTION_GENERAL_INFO,
                                     CZoltImage::KEY_X_SCANNING_DIRECTION) != "Backward";
    m_bYUp =
        pHeader->GetString(CZoltImage::SECTION_GENERAL_INFO, CZoltImage::KEY_Y_SCANNING_DIRECTION) == "Up";
}

void CDialogLinearize::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUTTON_IMG1, m_tool);
    DDX_Control(pDX, IDC_BUTTON_IMG2, m_result);
}

BOOL CDialogLinearize::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(CAPTION);
    SIZE removed = {};
    m_tool.SetOwnerDialog(this);
    m_tool.SetGraph(m_pSource.get());
    m_tool.MakeSquare(&removed);
    m_tool.InitPreview();
    m_tool.m_bToolsEnabled = false;
    m_result.SetGraph(m_pResult.get());
    m_result.MakeSquare(&removed);
    m_result.InitPreview();
    m_tool.Reset(true);
    m_editRatio.SubclassEdit(IDC_EDIT_VECTORS_RATIO, this, false, 6, 6, true, m_lfRatio, "Vectors ratio");
    m_editAngle.SubclassEdit(IDC_EDIT_VECTORS_ANGLE, this, true, 3, 2, true, m_lfAngle, "Vectors angle");
    m_editAngle.SetMaximum(360.0, true);
    m_editAngle.SetMinimum(-180.0, true);
    for (int i = 0; i < 6; ++i)
        m_arrEdits[i].SubclassEdit(COEFFICIENT_IDS[i], this, true, 10, 6, true,
                                   i < 3 ? m_arrA[i] : m_arrB[i - 3], COEFFICIENT_NAMES[i]);
    const bool bCalibration = m_pSource && m_pSource->IsLinearCalibrationImage();
    EnableControl(IDC_BUTTON_VECTORS, bCalibration);
    EnableControl(IDC_BUTTON_AUTO_ORIGIN, bCalibration);
    for (int nID : {IDC_BUTTON_ASSIGN, IDC_BUTTON_FIT, IDC_BUTTON_SET_VECTORS_LINEARIZE,
                    IDC_BUTTON_CORRECT_VECTORS, IDC_CHECK_ELIMINATE, IDC_CHECK_ADD_POINT,
                    IDC_CHECK_ELIMINATE_PAIR, IDC_CHECK_MANUAL_ASSIGN, IDC_BUTTON_UNDO})
        EnableControl(nID, false);
    m_bInitialised = true;
    return TRUE;
}

void CDialogLinearize::EnableControl(int nID, bool bEnable)
{
    if (CWnd* pItem = m_hWnd ? GetDlgItem(nID) : nullptr)
        pItem->EnableWindow(bEnable ? TRUE : FALSE);
}

void CDialogLinearize::SetVectorsRatio(double lfRatio)
{
    m_lfRatio = lfRatio;
    if (m_editRatio.GetSafeHwnd())
        m_editRatio.SetValue(lfRatio, false, true);
}

void CDialogLinearize::SetVectorsAngle(double lfDegrees)
{
    m_lfAngle = lfDegrees;
    if (m_editAngle.GetSafeHwnd())
        m_editAngle.SetValue(lfDegrees, false, true);
}

void CDialogLinearize::OnMarkVectors()
{
    m_tool.Reset(true);
    m_tool.m_bToolsEnabled = true;
    for (int nID : {IDC_BUTTON_ASSIGN, IDC_BUTTON_FIT, IDC_BUTTON_SET_VECTORS_LINEARIZE,
                    IDC_BUTTON_CORRECT_VECTORS, IDC_CHECK_ELIMINATE_PAIR, IDC_CHECK_MANUAL_ASSIGN})
        EnableControl(nID, false);
    EnableControl(IDC_BUTTON_AUTO_ORIGIN, true);
    m_tool.Invalidate();
}

void CDialogLinearize::OnAutoOrigin()
{
    // Refused on too few features: the button stays for another try.
    if (m_tool.AutoOrigin())
    {
        EnableControl(IDC_BUTTON_AUTO_ORIGIN, false);
        OnVectorsMarked(0, 0);
    }
}

void CDialogLinearize::OnCorrectVectors()
{
    m_tool.CorrectVectors();
    EnableControl(IDC_BUTTON_CORRECT_VECTORS, false);
    EnableControl(IDC_BUTTON_FIT, true);
}

void CDialogLinearize::OnToggle(UINT nID)
{
    for (const Toggle_t& toggle : TOGGLES)
    {
        if (static_cast<int>(nID) != toggle.nID)
            continue;
        const bool bStart = IsDlgButtonChecked(toggle.nID) != 0;
        if (toggle.bElimination)
            m_tool.EliminationMode(bStart, toggle.iKind);
        else
            m_tool.AdditionMode(bStart, toggle.iKind);
        SetDlgItemText(toggle.nID, bStart ? "Finish" : toggle.pszText);
        for (const Toggle_t& other : TOGGLES)
            if (other.nID != toggle.nID)
                EnableControl(other.nID, !bStart);
        for (int nOther : {IDC_BUTTON_VECTORS, IDC_BUTTON_ASSIGN, IDC_BUTTON_FIT})
            EnableControl(nOther, !bStart);
        EnableControl(IDC_BUTTON_UNDO, bStart);
    }
}

void CDialogLinearize::OnUndo()
{
    // The selection of the edit under way goes; what was finished stays.
    for (const Toggle_t& toggle : TOGGLES)
    {
        if (!IsDlgButtonChecked(toggle.nID))
            continue;
        if (toggle.bElimination)
            m_tool.ClearEliminationSelection();
        else
            m_tool.ClearAdditionSelection();
        CheckDlgButton(toggle.nID, 0);
        SetDlgItemText(toggle.nID, toggle.pszText);
    }
    for (const Toggle_t& toggle : TOGGLES)
        EnableControl(toggle.nID, true);
    for (int nID : {IDC_BUTTON_VECTORS, IDC_BUTTON_ASSIGN})
        EnableControl(nID, true);
    EnableControl(IDC_BUTTON_UNDO, false);
}

LRESULT CDialogLinearize::OnVectorsMarked(WPARAM, LPARAM)
{
    for (int nID :
         {IDC_BUTTON_ASSIGN, IDC_BUTTON_SET_VECTORS_LINEARIZE, IDC_CHECK_ELIMINATE, IDC_CHECK_ADD_POINT})
        EnableControl(nID, true);
    return 0;
}

void CDialogLinearize::OnSet()
{
    m_lfRatio = m_editRatio.GetValue();
    m_lfAngle = m_editAngle.GetValue();
    m_tool.SetVectorsFromRatioAngle(m_lfRatio, m_lfAngle);
}

void CDialogLinearize::OnAssignPairs()
{
    {
        CZoltWaitCursor wait;
        m_tool.AssignPairs();
    }
    for (int nID :
         {IDC_BUTTON_FIT, IDC_BUTTON_CORRECT_VECTORS, IDC_CHECK_ELIMINATE_PAIR, IDC_CHECK_MANUAL_ASSIGN})
        EnableControl(nID, true);
    EnableControl(IDC_BUTTON_SET_VECTORS_LINEARIZE, false);
}

void CDialogLinearize::OnFit()
{
    CAssingPairs& pairs = m_tool.GetPairs();
    if (pairs.GetPairCount() > 0 && m_pSource)
    {
        double lfSum = 0.0;
        for (int i = 0; i < pairs.GetPairCount(); ++i)
        {
            CPoint measured;
            CRealPoint ideal;
            pairs.GetPair(i, &measured, &ideal);
            lfSum += std::hypot(ideal.x - measured.x, ideal.y - measured.y);
        }
        const double lfMean = lfSum / pairs.GetPairCount();
        CMeasure distance(m_pSource->GetXAmplitude().GetValue("nm") / m_pSource->GetColumns() * lfMean, "nm");
        distance = distance.GetNormalized();
        CString text;
        text.Format("%.2f %s", distance.GetValue(nullptr), distance.GetUnit().GetString());
        SetDlgItemText(IDC_STATIC_LINEARIZE_DISTANCE_VALUE, text);
    }
    // The fit of the pairs went into the calibration file; its set records the image's scan.
    if (CPiezoFile* pFile = GetPiezoFile())
    {
        pFile->GetCoefficients(m_arrA, m_arrB, m_arrInvA, m_arrInvB);
        if (m_pSource)
        {
            pFile->SetDirectionX(m_bXForward ? 1 : -1);
            pFile->SetDirectionY(m_bYUp ? 1 : -1);
        }
    }
    else
        for (int i = 0; i < 3; ++i)
        {
            m_arrA[i] = pairs.GetCoefficients(0)[static_cast<size_t>(i)];
            m_arrB[i] = pairs.GetCoefficients(1)[static_cast<size_t>(i)];
        }
    ShowCoefficients();
}

void CDialogLinearize::ShowCoefficients()
{
    for (int i = 0; i < 6; ++i)
        if (m_arrEdits[i].GetSafeHwnd())
            m_arrEdits[i].SetValue(i < 3 ? m_arrA[i] : m_arrB[i - 3], false, true);
}

LRESULT CDialogLinearize::OnNumericChanged(WPARAM, LPARAM lParam)
{
    if (!m_bInitialised)
        return 0;
    for (int i = 0; i < 6; ++i)
        if (reinterpret_cast<CNumericEdit*>(lParam) == &m_arrEdits[i])
            (i < 3 ? m_arrA[i] : m_arrB[i - 3]) = static_cast<float>(m_arrEdits[i].GetValue());
    return 0;
}

void CDialogLinearize::OnApply()
{
    if (!m_pSource)
        return;
    const CImageSTM::LinearizationLaw_t columns = {m_arrA[0], m_arrA[1], m_arrA[2]};
    const CImageSTM::LinearizationLaw_t rows = {m_arrB[0], m_arrB[1], m_arrB[2]};
    CImageSTM* pCorrected = m_pSource->Linearize(columns, rows);
    if (!pCorrected)
        return;
    pCorrected->SetPalette(m_pSource->GetPalette());
    m_result.SetGraph(nullptr);
    m_pResult.reset(pCorrected);
    m_result.SetGraph(m_pResult.get());
    m_result.Refresh(FALSE, TRUE);
}
