#include "modes/calibration/DialogLinearize.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/NonLinearData.h"
#include "acquisition/PiezoFile.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "controls/ProgressInStatus.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "foundation/MessageBoxes.h"
#include "foundation/RealPoint.h"
#include "foundation/ZoltMessages.h"
#include "modes/calibration/DialogLoadPiezoValues.h"
#include "modes/calibration/DialogNonLinearSettings.h"
#include "modes/calibration/DialogSavePiezoValues.h"
#include "modes/calibration/ExponentialCorrection.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"
#include "shell/ZoltWaitCursor.h"

namespace
{
constexpr const char* FIT_CAPTION = "Non Linear Fit";
constexpr const char* STOP_CAPTION = "Stop";
constexpr int C_AND_I_DECIMALS = 8;
constexpr int COEFFICIENT_DECIMALS = 6;
constexpr int ANY_DIGITS = 0x7fff;
constexpr UINT A_EDITS[] = {IDC_EDIT1_COEA0, IDC_EDIT1_COEA1, IDC_EDIT1_COEA2};
constexpr UINT B_EDITS[] = {IDC_EDIT1_COEB0, IDC_EDIT1_COEB1, IDC_EDIT1_COEB2};
constexpr UINT A_STATICS[] = {IDC_STATIC_COEA0, IDC_STATIC_COEA1, IDC_STATIC_COEA2};
constexpr UINT B_STATICS[] = {IDC_STATIC_COEB0, IDC_STATIC_COEB1, IDC_STATIC_COEB2};
constexpr const char* A_LABELS[] = {"a0:", "a1:", "a2:"};
constexpr const char* B_LABELS[] = {"b0:", "b1:", "b2:"};
// The controls a running fit holds disabled.
constexpr UINT LOCKED_CONTROLS[] = {IDCANCEL, IDC_BUTTON_IMG1, IDC_BUTTON_COPY_C_I_TO_ACQUISITION};

// The toggles of the marked points' edits, in the order Undo looks at them, with the controls each
// holds disabled while it is checked. The points' toggles hold the last three only when the fit was
// enabled: before any pair exists those stay disabled when the toggle is released.
struct Toggle_t
{
    int nID;
    const char* pszText;
    bool bElimination;
    int iKind;
    std::array<int, 6> arrLocked;
    bool bLastThreeNeedTheFit;
};
constexpr std::size_t ALWAYS_LOCKED = 3;
constexpr Toggle_t TOGGLES[] = {{IDC_CHECK_ELIMINATE,
                                 "Eliminate Point",
                                 true,
                                 CButtonLinearize::KIND_POINTS,
                                 {IDC_BUTTON_VECTORS, IDC_CHECK_ADD_POINT, IDC_BUTTON_ASSIGN,
                                  IDC_CHECK_ELIMINATE_PAIR, IDC_BUTTON_FIT, IDC_CHECK_MANUAL_ASSIGN},
                                 true},
                                {IDC_CHECK_ADD_POINT,
                                 "Add Point",
                                 false,
                                 CButtonLinearize::KIND_POINTS,
                                 {IDC_BUTTON_VECTORS, IDC_CHECK_ELIMINATE, IDC_BUTTON_ASSIGN,
                                  IDC_CHECK_ELIMINATE_PAIR, IDC_BUTTON_FIT, IDC_CHECK_MANUAL_ASSIGN},
                                 true},
                                {IDC_CHECK_ELIMINATE_PAIR,
                                 "Eliminate Pair",
                                 true,
                                 CButtonLinearize::KIND_PAIRS,
                                 {IDC_CHECK_ELIMINATE, IDC_CHECK_ADD_POINT, IDC_BUTTON_VECTORS,
                                  IDC_BUTTON_ASSIGN, IDC_BUTTON_FIT, IDC_CHECK_MANUAL_ASSIGN},
                                 false},
                                {IDC_CHECK_MANUAL_ASSIGN,
                                 "Manual Assign",
                                 false,
                                 CButtonLinearize::KIND_PAIRS,
                                 {IDC_CHECK_ELIMINATE, IDC_CHECK_ADD_POINT, IDC_CHECK_ELIMINATE_PAIR,
                                  IDC_BUTTON_VECTORS, IDC_BUTTON_ASSIGN, IDC_BUTTON_FIT},
                                 false}};

// Posts the notice; a point that cannot be posted is freed here.
void Notify(HWND hWnd, WPARAM wParam, CRealPoint* pPoint = nullptr)
{
    if (!hWnd || !::PostMessage(hWnd, WM_PROGRESS_IN_STATUS, wParam, reinterpret_cast<LPARAM>(pPoint)))
        delete pPoint;
}

// The parabolic mode's window: the two images, the lattice tools, the six coefficients, the mean
// distance of the pairs, the tool's finer operations and the value sets.
std::vector<CDialog::UnitItem_t> ParabolicItems()
{
    std::vector<CDialog::UnitItem_t> items = {
        {"Button", "", BS_OWNERDRAW, 5, 5, 160, 160, IDC_BUTTON_IMG1},
        {"Button", "", BS_OWNERDRAW, 170, 5, 160, 160, IDC_BUTTON_IMG2},
        {"Button", "Mark Vectors", WS_TABSTOP, 5, 170, 60, 14, IDC_BUTTON_VECTORS},
        {"Button", "Assign Pairs", WS_TABSTOP, 68, 170, 60, 14, IDC_BUTTON_ASSIGN},
        {"Button", FIT_CAPTION, WS_TABSTOP, 131, 170, 60, 14, IDC_BUTTON_FIT},
        {"Button", "Apply", WS_TABSTOP, 194, 170, 60, 14, IDC_BUTTON_LINEARIZE_APPLY},
        {"Static", "Mean distance:", 0, 5, 222, 60, 10, IDC_STATIC},
        {"Static", CDialogLinearize::NOT_CALCULATED, 0, 66, 222, 100, 10,
         IDC_STATIC_LINEARIZE_DISTANCE_VALUE},
        // The tool's finer operations fold away below the coefficients.
        {"Button", "Advanced", BS_GROUPBOX, 2, 234, 331, 70, IDC_LINEARIZE_SEPARATOR},
        {"Button", "Auto Origin", WS_TABSTOP, 5, 248, 60, 14, IDC_BUTTON_AUTO_ORIGIN},
        {"Button", "Correct Vectors", WS_TABSTOP, 68, 248, 60, 14, IDC_BUTTON_CORRECT_VECTORS},
        {"Button", "Undo", WS_TABSTOP, 131, 248, 60, 14, IDC_BUTTON_UNDO},
        {"Button", "Eliminate Point", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 5, 266, 60, 14,
         IDC_CHECK_ELIMINATE},
        {"Button", "Add Point", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 68, 266, 60, 14,
         IDC_CHECK_ADD_POINT},
        {"Button", "Eliminate Pair", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 131, 266, 60, 14,
         IDC_CHECK_ELIMINATE_PAIR},
        {"Button", "Manual Assign", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 194, 266, 60, 14,
         IDC_CHECK_MANUAL_ASSIGN},
        {"Static", "Vectors ratio:", 0, 5, 286, 50, 10, IDC_STATIC},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 56, 285, 50, 12, IDC_EDIT_VECTORS_RATIO},
        {"Static", "Vectors angle:", 0, 110, 286, 50, 10, IDC_STATIC},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 161, 285, 50, 12, IDC_EDIT_VECTORS_ANGLE},
        {"Button", "Set", WS_TABSTOP, 214, 284, 40, 14, IDC_BUTTON_SET_VECTORS_LINEARIZE},
        {"Button", "File", BS_GROUPBOX, 5, 308, 85, 26, IDC_STATIC_LINEARIZE_FILE},
        {"Button", "Save", WS_TABSTOP, 10, 318, 36, 12, IDC_BUTTON_SAVES},
        {"Button", "Load", WS_TABSTOP, 50, 318, 36, 12, IDC_BUTTON_LOADS},
        {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 226, 318, 50, 14, IDOK},
        {"Button", "Cancel", WS_TABSTOP, 280, 318, 50, 14, IDCANCEL}};
    for (int i = 0; i < CDialogLinearize::COEFFICIENTS * 2; ++i)
    {
        const int x = 5 + (i % 3) * 108;
        const int y = 188 + (i / 3) * 16;
        const bool bA = i < CDialogLinearize::COEFFICIENTS;
        const int j = i % 3;
        items.push_back({"Static", bA ? A_LABELS[j] : B_LABELS[j], 0, x, y + 1, 14, 10,
                         bA ? A_STATICS[j] : B_STATICS[j]});
        items.push_back({"Edit", "", ES_RIGHT | WS_TABSTOP, x + 16, y, 80, 12, bA ? A_EDITS[j] : B_EDITS[j]});
    }
    return items;
}

// The exponential mode's window: the image, C and I, the fit and its copy to the acquisition.
std::vector<CDialog::UnitItem_t> ExponentialItems()
{
    return {{"Button", "", BS_OWNERDRAW, 5, 5, 150, 150, IDC_BUTTON_IMG1},
            {"Static", " C:", 0, 165, 9, 15, 8, IDC_STATIC_COEA0},
            {"Edit", "", WS_TABSTOP, 182, 7, 62, 12, IDC_EDIT1_COEA0},
            {"Static", " I:", 0, 165, 25, 15, 8, IDC_STATIC_COEB0},
            {"Edit", "", WS_TABSTOP, 182, 23, 62, 12, IDC_EDIT1_COEB0},
            {"Button", FIT_CAPTION, WS_TABSTOP, 165, 44, 79, 14, IDC_BUTTON_FIT},
            {"Button", "Copy values to Acquisition", WS_TABSTOP, 165, 64, 79, 14,
             IDC_BUTTON_COPY_C_I_TO_ACQUISITION},
            {"Button", "Close", WS_TABSTOP, 194, 170, 50, 14, IDCANCEL}};
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogLinearize, CDialogResizing)
ON_COMMAND(IDC_BUTTON_FIT, &CDialogLinearize::OnFit)
ON_COMMAND(IDC_BUTTON_SAVES, &CDialogLinearize::OnSave)
ON_COMMAND(IDC_BUTTON_LOADS, &CDialogLinearize::OnLoad)
ON_COMMAND(IDC_BUTTON_COPY_C_I_TO_ACQUISITION, &CDialogLinearize::OnCopyToAcquisition)
ON_COMMAND(IDC_BUTTON_VECTORS, &CDialogLinearize::OnMarkVectors)
ON_COMMAND(IDC_BUTTON_ASSIGN, &CDialogLinearize::OnAssignPairs)
ON_COMMAND(IDC_BUTTON_LINEARIZE_APPLY, &CDialogLinearize::OnApply)
ON_COMMAND(IDC_BUTTON_SET_VECTORS_LINEARIZE, &CDialogLinearize::OnSet)
ON_COMMAND(IDC_BUTTON_AUTO_ORIGIN, &CDialogLinearize::OnAutoOrigin)
ON_COMMAND(IDC_BUTTON_CORRECT_VECTORS, &CDialogLinearize::OnCorrectVectors)
ON_COMMAND_RANGE(IDC_CHECK_ELIMINATE, IDC_CHECK_MANUAL_ASSIGN, &CDialogLinearize::OnToggle)
ON_COMMAND(IDC_BUTTON_UNDO, &CDialogLinearize::OnUndo)
ON_MESSAGE(WM_LINEARIZE_VECTORS_MARKED, &CDialogLinearize::OnVectorsMarked)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogLinearize::OnNumericChanged)
ON_MESSAGE(WM_PROGRESS_IN_STATUS, &CDialogLinearize::OnProgressInStatus)
END_MESSAGE_MAP()

CDialogLinearize::CDialogLinearize(int iMode, CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_LINEARIZE, pParent), m_iMode(iMode), m_editRatio(this), m_editAngle(this)
{
    if (IsParabolic())
    {
        ReadFileCoefficients();
        SetTemplateInDialogUnits(335, 338, ParabolicItems());
    }
    else
        SetTemplateInDialogUnits(250, 190, ExponentialItems());
    m_thread.SetFunction(&CDialogLinearize::FitThreadProc, this);
}

CDialogLinearize::~CDialogLinearize()
{
    // A fit still running here was not stopped by the close: end it before the image goes.
    if (m_bFitRunning && !m_thread.Stop(TRUE))
        LogMessage("[CDialogLinearize] The fit did not end within its bound");
    m_tool.SetGraph(nullptr);
    m_result.SetGraph(nullptr);
}

void CDialogLinearize::SetImage(const CImageSTM* pImage)
{
    m_tool.SetGraph(nullptr);
    m_result.SetGraph(nullptr);
    m_pSource.reset(pImage ? new (std::nothrow) CImageSTM(pImage) : nullptr);
    m_pResult.reset(pImage ? new (std::nothrow) CImageSTM(pImage) : nullptr);
    m_bCorrected = false;
    if (pImage && (!m_pSource || !m_pResult))
        LogMessage("[CDialogLinearize] No memory for a copy of \"%s\"", pImage->GetTitle().GetString());
    for (CImageSTM* pCopy : {m_pSource.get(), m_pResult.get()})
        if (pCopy)
            pCopy->SetPalette(pImage->GetPalette());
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
    if (IsParabolic())
        DDX_Control(pDX, IDC_BUTTON_IMG2, m_result);
}

BOOL CDialogLinearize::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(IsParabolic() ? CAPTION_PARABOLIC : CAPTION_EXPONENTIAL);
    m_hNotified = GetSafeHwnd();
    SIZE removed = {};
    m_tool.SetOwnerDialog(this);
    m_tool.SetGraph(m_pSource.get());
    m_tool.MakeSquare(&removed);
    m_tool.InitPreview();
    m_tool.m_bToolsEnabled = false;
    const int nShown = IsParabolic() ? COEFFICIENTS : 1;
    const int iDecimals = IsParabolic() ? COEFFICIENT_DECIMALS : C_AND_I_DECIMALS;
    for (int i = 0; i < nShown; ++i)
    {
        m_tEditsA[static_cast<std::size_t>(i)].SubclassEdit(static_cast<int>(A_EDITS[i]), this, true,
                                                            ANY_DIGITS, iDecimals, true, 0.0,
                                                            IsParabolic() ? A_LABELS[i] : "C");
        m_tEditsB[static_cast<std::size_t>(i)].SubclassEdit(static_cast<int>(B_EDITS[i]), this, true,
                                                            ANY_DIGITS, iDecimals, true, 0.0,
                                                            IsParabolic() ? B_LABELS[i] : "I");
    }
    if (IsExponential())
    {
        WarnMissingDirections();
        // The fit works on the image's column profile; a map of marked points needs the lattice
        // pairs.
        EnableControl(IDC_BUTTON_FIT, m_pSource && !m_pSource->IsCenterMap());
        m_bInitialised = true;
        return TRUE;
    }
    m_result.SetGraph(m_pResult.get());
    m_result.MakeSquare(&removed);
    m_result.InitPreview();
    m_tool.Reset(true);
    m_editRatio.SubclassEdit(IDC_EDIT_VECTORS_RATIO, this, false, 6, 6, true, m_lfRatio, "Vectors ratio");
    m_editAngle.SubclassEdit(IDC_EDIT_VECTORS_ANGLE, this, true, 3, 2, true, m_lfAngle, "Vectors angle");
    m_editAngle.SetMaximum(360.0, true);
    m_editAngle.SetMinimum(-180.0, true);
    ShowCoefficients();
    const bool bCalibration = m_pSource && m_pSource->IsLinearCalibrationImage();
    EnableControl(IDC_BUTTON_VECTORS, bCalibration);
    EnableControl(IDC_BUTTON_AUTO_ORIGIN, bCalibration);
    for (int nID : {IDC_BUTTON_ASSIGN, IDC_BUTTON_FIT, IDC_BUTTON_SET_VECTORS_LINEARIZE,
                    IDC_BUTTON_CORRECT_VECTORS, IDC_CHECK_ELIMINATE, IDC_CHECK_ADD_POINT,
                    IDC_CHECK_ELIMINATE_PAIR, IDC_CHECK_MANUAL_ASSIGN, IDC_BUTTON_UNDO})
        EnableControl(nID, false);
    EnableApplyByCoefficients();
    AddPanel(static_cast<int>(IDC_LINEARIZE_SEPARATOR), false, false);
    m_bInitialised = true;
    return TRUE;
}

void CDialogLinearize::EnableControl(int nID, bool bEnable)
{
    if (CWnd* pItem = m_hWnd ? GetDlgItem(nID) : nullptr)
        pItem->EnableWindow(bEnable ? TRUE : FALSE);
}

bool CDialogLinearize::IsControlEnabled(int nID) const
{
    const CWnd* pItem = m_hWnd ? GetDlgItem(nID) : nullptr;
    return pItem && pItem->IsWindowEnabled();
}

void CDialogLinearize::WarnMissingDirections() const
{
    CImageHeader* pHeader = m_pSource ? m_pSource->GetHeader() : nullptr;
    if (!pHeader)
        return;
    if (pHeader->GetString(CZoltImage::SECTION_GENERAL_INFO, CZoltImage::KEY_X_SCANNING_DIRECTION).IsEmpty())
        ShowMessageBox("X direction not found in header. We will assume \"Forward\"", MB_OK | MB_ICONWARNING);
    if (pHeader->GetString(CZoltImage::SECTION_GENERAL_INFO, CZoltImage::KEY_Y_SCANNING_DIRECTION).IsEmpty())
        ShowMessageBox("Y direction not found in header. We will assume \"Down\"", MB_OK | MB_ICONWARNING);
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
    // New vectors make every pair and coefficient of the old ones stale.
    for (int nID : {IDC_BUTTON_ASSIGN, IDC_BUTTON_FIT, IDC_BUTTON_SET_VECTORS_LINEARIZE,
                    IDC_BUTTON_CORRECT_VECTORS, IDC_CHECK_ELIMINATE, IDC_CHECK_ADD_POINT,
                    IDC_CHECK_ELIMINATE_PAIR, IDC_CHECK_MANUAL_ASSIGN, IDC_BUTTON_LINEARIZE_APPLY})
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
    for (std::size_t iToggle = 0; iToggle < std::size(TOGGLES); ++iToggle)
    {
        const Toggle_t& toggle = TOGGLES[iToggle];
        if (static_cast<int>(nID) != toggle.nID)
            continue;
        const bool bStart = IsDlgButtonChecked(toggle.nID) != 0;
        if (toggle.bElimination)
            m_tool.EliminationMode(bStart, toggle.iKind);
        else
            m_tool.AdditionMode(bStart, toggle.iKind);
        if (!bStart)
        {
            ReleaseToggle(iToggle);
            EnableControl(IDC_BUTTON_UNDO, false);
            return;
        }
        // Nothing may correct or apply the lattice while its marks are being edited.
        m_bApplyWasEnabled = IsControlEnabled(IDC_BUTTON_LINEARIZE_APPLY);
        m_bCorrectWasEnabled = IsControlEnabled(IDC_BUTTON_CORRECT_VECTORS);
        if (toggle.bLastThreeNeedTheFit)
            m_bFitWasEnabled = IsControlEnabled(IDC_BUTTON_FIT);
        EnableControl(IDC_BUTTON_LINEARIZE_APPLY, false);
        EnableControl(IDC_BUTTON_CORRECT_VECTORS, false);
        for (std::size_t i = 0; i < toggle.arrLocked.size(); ++i)
            if (i < ALWAYS_LOCKED || !toggle.bLastThreeNeedTheFit || m_bFitWasEnabled)
                EnableControl(toggle.arrLocked[i], false);
        SetDlgItemText(toggle.nID, "Finish");
        EnableControl(IDC_BUTTON_UNDO, true);
        m_tool.Invalidate();
        return;
    }
}

void CDialogLinearize::ReleaseToggle(std::size_t iToggle)
{
    const Toggle_t& toggle = TOGGLES[iToggle];
    for (std::size_t i = 0; i < toggle.arrLocked.size(); ++i)
        if (i < ALWAYS_LOCKED || !toggle.bLastThreeNeedTheFit || m_bFitWasEnabled)
            EnableControl(toggle.arrLocked[i], true);
    EnableControl(IDC_BUTTON_LINEARIZE_APPLY, m_bApplyWasEnabled);
    EnableControl(IDC_BUTTON_CORRECT_VECTORS, m_bCorrectWasEnabled);
    SetDlgItemText(toggle.nID, toggle.pszText);
}

void CDialogLinearize::OnUndo()
{
    // The selection of the edit under way goes; what was finished stays. Each toggle released
    // enables others, which are then undone too.
    for (std::size_t iToggle = 0; iToggle < std::size(TOGGLES); ++iToggle)
    {
        const Toggle_t& toggle = TOGGLES[iToggle];
        if (!IsControlEnabled(toggle.nID))
            continue;
        if (toggle.bElimination)
            m_tool.ClearEliminationSelection();
        else
            m_tool.ClearAdditionSelection();
        CheckDlgButton(toggle.nID, 0);
        ReleaseToggle(iToggle);
        EnableControl(IDC_BUTTON_ASSIGN, true);
    }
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
    if (IsParabolic())
    {
        ShowPairsFit();
        return;
    }
    if (m_bFitRunning)
    {
        StopFit();
        return;
    }
    if (!m_pSource)
        return;
    EnableFitControls(false);
    m_pProgress.reset(new (std::nothrow)
                          CProgressInStatus("Calculating", CExponentialCorrection::MAX_PASSES));
    m_bFitRunning = true;
    if (!m_thread.Start())
    {
        LogMessage("[CDialogLinearize::OnFit] The fit could not start");
        m_bFitRunning = false;
        m_pProgress.reset();
        EnableFitControls(true);
    }
}

void CDialogLinearize::ShowPairsFit()
{
    CAssingPairs& pairs = m_tool.GetPairs();
    if (pairs.GetPairCount() > 0 && m_pSource && m_pSource->GetColumns() > 0)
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
        ReadFileCoefficients();
        if (m_pSource)
        {
            pFile->SetDirectionX(m_bXForward ? 1 : -1);
            pFile->SetDirectionY(m_bYUp ? 1 : -1);
            pFile->SetFrequency(m_pSource->GetXFrequencyInUnit("Hz"));
            pFile->SetXYGain(m_pSource->GetXYGain());
        }
    }
    else
        for (int i = 0; i < COEFFICIENTS; ++i)
        {
            m_tfA[static_cast<std::size_t>(i)] = pairs.GetCoefficients(0)[static_cast<std::size_t>(i)];
            m_tfB[static_cast<std::size_t>(i)] = pairs.GetCoefficients(1)[static_cast<std::size_t>(i)];
        }
    ShowCoefficients();
    EnableControl(IDC_BUTTON_LINEARIZE_APPLY, true);
}

void CDialogLinearize::StopFit()
{
    if (!m_thread.Stop(TRUE))
        LogMessage("[CDialogLinearize::StopFit] The fit did not end within its bound");
    m_bFitRunning = false;
    m_pProgress.reset();
    EnableFitControls(true);
    SetDlgItemText(static_cast<int>(IDC_BUTTON_FIT), FIT_CAPTION);
}

void CDialogLinearize::EnableFitControls(bool bEnable)
{
    for (const UINT nID : LOCKED_CONTROLS)
        EnableControl(static_cast<int>(nID), bEnable);
}

UINT CDialogLinearize::FitThreadProc(CCommonThread* pThread)
{
    auto* pDialog = static_cast<CDialogLinearize*>(pThread->m_pData);
    const HWND hWnd = pDialog->m_hNotified;
    Notify(hWnd, NOTICE_CAPTION);
    CExponentialCorrection correction;
    correction.Run(
        *pDialog->m_pSource, [pThread] { return pThread->m_bStopThread.load() != FALSE; },
        [hWnd](int iCode, double lfC, double lfI)
        {
            if (iCode == CExponentialCorrection::NOTICE_PASS)
                Notify(hWnd, NOTICE_STEP);
            else if (iCode == CExponentialCorrection::NOTICE_RESULT)
                Notify(hWnd, NOTICE_RESULT, new (std::nothrow) CRealPoint(lfC, lfI));
        });
    Notify(hWnd, NOTICE_ENDED);
    Notify(hWnd, NOTICE_CAPTION);
    return 0;
}

LRESULT CDialogLinearize::OnProgressInStatus(WPARAM wParam, LPARAM lParam)
{
    switch (wParam)
    {
    case NOTICE_STEP:
        if (m_pProgress)
            m_pProgress->StepIt();
        break;
    case NOTICE_ENDED:
        m_bFitRunning = false;
        m_pProgress.reset();
        EnableFitControls(true);
        break;
    case NOTICE_CAPTION:
        SetDlgItemText(static_cast<int>(IDC_BUTTON_FIT), m_bFitRunning ? STOP_CAPTION : FIT_CAPTION);
        break;
    case NOTICE_RESULT:
        if (auto* pPoint = reinterpret_cast<CRealPoint*>(lParam))
        {
            m_tEditsA[0].SetValue(pPoint->x * C_DISPLAY_FACTOR);
            m_tEditsB[0].SetValue(pPoint->y);
            delete pPoint;
        }
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CDialogLinearize::OnNumericChanged(WPARAM, LPARAM lParam)
{
    if (!m_bInitialised || !IsParabolic())
        return 0;
    bool bCoefficient = false;
    for (std::size_t i = 0; i < COEFFICIENTS; ++i)
    {
        if (reinterpret_cast<CNumericEdit*>(lParam) == &m_tEditsA[i])
        {
            m_tfA[i] = static_cast<float>(m_tEditsA[i].GetValue());
            bCoefficient = true;
        }
        if (reinterpret_cast<CNumericEdit*>(lParam) == &m_tEditsB[i])
        {
            m_tfB[i] = static_cast<float>(m_tEditsB[i].GetValue());
            bCoefficient = true;
        }
    }
    if (bCoefficient)
        EnableApplyByCoefficients();
    return 0;
}

void CDialogLinearize::EnableApplyByCoefficients()
{
    // Without any coefficient the correction would fold the whole image onto its first pixel.
    const auto isZero = [](float f) { return f == 0.0f; };
    const bool bAny =
        !std::all_of(m_tfA.begin(), m_tfA.end(), isZero) || !std::all_of(m_tfB.begin(), m_tfB.end(), isZero);
    // While a toggle edits the marks, Apply comes back as its release finds it.
    if (IsControlEnabled(IDC_BUTTON_UNDO))
        m_bApplyWasEnabled = bAny;
    else
        EnableControl(IDC_BUTTON_LINEARIZE_APPLY, bAny);
}

void CDialogLinearize::OnApply()
{
    if (!m_pSource)
        return;
    const CImageSTM::LinearizationLaw_t columns = {m_tfA[0], m_tfA[1], m_tfA[2]};
    const CImageSTM::LinearizationLaw_t rows = {m_tfB[0], m_tfB[1], m_tfB[2]};
    CImageSTM* pCorrected = m_pSource->Linearize(columns, rows);
    if (!pCorrected)
        return;
    pCorrected->SetPalette(m_pSource->GetPalette());
    m_result.SetGraph(nullptr);
    m_pResult.reset(pCorrected);
    m_bCorrected = true;
    m_result.SetGraph(m_pResult.get());
    m_result.Refresh(FALSE, TRUE);
}

void CDialogLinearize::OnCopyToAcquisition()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    if (auto* pBar =
            pFrame ? dynamic_cast<CDialogNonLinearSettings*>(pFrame->m_pDialogNonLinearSettings) : nullptr;
        pBar && pBar->GetSafeHwnd())
    {
        pBar->SetValues(m_tEditsA[0].GetValue(), m_tEditsB[0].GetValue());
        return;
    }
    // An acquisition whose bar was never opened still takes them; its end writes them.
    if (CNonLinearData* pData = GetNonLinearData())
    {
        pData->C = GetC();
        pData->I = GetI();
        return;
    }
    if (CIniFile* pIni = GetIniFile())
    {
        pIni->SetNumber(CNonLinearData::SECTION, CNonLinearData::KEY_C, GetC());
        pIni->SetNumber(CNonLinearData::SECTION, CNonLinearData::KEY_I, GetI());
    }
}

void CDialogLinearize::ReadFileCoefficients()
{
    if (const CPiezoFile* pFile = GetPiezoFile())
        pFile->GetCoefficients(m_tfA.data(), m_tfB.data(), m_tfInvA.data(), m_tfInvB.data());
}

void CDialogLinearize::ShowCoefficients()
{
    for (std::size_t i = 0; i < COEFFICIENTS; ++i)
    {
        if (m_tEditsA[i].GetSafeHwnd())
            m_tEditsA[i].SetValue(m_tfA[i], false, true);
        if (m_tEditsB[i].GetSafeHwnd())
            m_tEditsB[i].SetValue(m_tfB[i], false, true);
    }
}

void CDialogLinearize::OnSave()
{
    CPiezoFile* pFile = GetPiezoFile();
    if (!pFile || !m_pSource)
        return;
    // The spans in DAC units of the +-150 V range.
    const auto span = [](double lfAngstrom, double lfCalibration)
    {
        const double lfDac = lfAngstrom / lfCalibration * 65536.0 / 300.0;
        return std::isfinite(lfDac) ? static_cast<int>(std::clamp(lfDac, -2147483648.0, 2147483647.0)) : 0;
    };
    pFile->SetImageRows(m_pSource->GetRows());
    pFile->SetImageColumns(m_pSource->GetColumns());
    pFile->SetSizeX(span(m_pSource->GetXAmplitudeInUnit("\xC5"), m_pSource->GetXCalibrationInUnit("\xC5/V")));
    pFile->SetSizeY(span(m_pSource->GetYAmplitudeInUnit("\xC5"), m_pSource->GetYCalibrationInUnit("\xC5/V")));
    CDialogSavePiezoValues dialog(this);
    dialog.DoModal();
}

void CDialogLinearize::OnLoad()
{
    CDialogLoadPiezoValues dialog(this, CString(), true);
    if (dialog.DoModal() == IDCANCEL)
    {
        ReadFileCoefficients();
        ShowCoefficients();
        EnableApplyByCoefficients();
    }
}

void CDialogLinearize::OnOK()
{
    if (IsParabolic())
        EndDialog(IDOK);
}

void CDialogLinearize::OnCancel()
{
    if (m_bFitRunning)
        StopFit();
    EndDialog(IDCANCEL);
}
