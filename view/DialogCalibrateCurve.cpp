#include "view/DialogCalibrateCurve.h"

#include <cmath>
#include <utility>
#include <vector>

#include "curves/CurveDrawingSettings.h"
#include "curves/CurvePreviewMode.h"
#include "curves/CurveScaleSettings.h"
#include "curves/DrawingSettings.h"
#include "data/CurveFZ.h"
#include "foundation/LeastSquaresFits.h"
#include "foundation/MessageBoxes.h"
#include "foundation/NumberTexts.h"
#include "foundation/SystemHelpers.h"
#include "foundation/Units.h"
#include "platform/ui/MouseCapture.h"
#include "resources/Resource.h"

namespace
{
constexpr COLORREF EDIT_COLOR = RGB(255, 255, 255);
constexpr COLORREF EDIT_READ_ONLY_COLOR = RGB(200, 200, 200);
constexpr COLORREF BOX_OFF_COLOR = RGB(192, 192, 192);
// The typed value is read from its first ten characters.
constexpr int TYPED_VALUE_CHARACTERS = 10;

// One row of significant points: its controls, and per direction its caption and colour.
struct PointRow_t
{
    UINT nCaptionID;
    UINT nColorID;
    UINT nMoveID;
    UINT nForceID;
    UINT nZID;
    int iMarker;
    const char* pszForward;
    const char* pszBackward;
    COLORREF crForward;
    COLORREF crBackward;
    int CCurveFZ::*pForwardIndex;
    int CCurveFZ::*pBackwardIndex;
};

constexpr PointRow_t ROWS[] = {
    {IDC_STATIC_JUMP, IDC_COLOR_JUMP, IDC_CHECK_JUMP_POINT, IDC_EDIT_NORMAL_JUMP, IDC_EDIT_Z_JUMP,
     CCurveFZ::MARKER_JUMP_OR_STABILITY, "Jump to Contact point", "Stability point", RGB(0, 160, 252),
     RGB(255, 153, 0), &CCurveFZ::m_iJumpToContactPoint, &CCurveFZ::m_iStabilityPoint},
    {IDC_STATIC_CONTACT, IDC_COLOR_CONTACT, IDC_CHECK_CONTACT_POINT, IDC_EDIT_NORMAL_CONTACT,
     IDC_EDIT_Z_CONTACT, CCurveFZ::MARKER_CONTACT_OR_ADHESION, "Contact point", "Adhesion Rupture point",
     RGB(200, 200, 254), RGB(252, 252, 40), &CCurveFZ::m_iContactPoint, &CCurveFZ::m_iAdhesionRupturePoint},
    {IDC_STATIC_FORCE, IDC_COLOR_FORCE, IDC_CHECK_FORCE_POINT, IDC_EDIT_NORMAL_FORCE, IDC_EDIT_Z_FORCE,
     CCurveFZ::MARKER_ZERO_FORCE, "Forward Zero Force point", "Backward Zero Force point", RGB(225, 0, 225),
     RGB(43, 211, 255), &CCurveFZ::m_iForwardZeroForcePoint, &CCurveFZ::m_iBackwardZeroForcePoint},
};
constexpr UINT NORMAL_LABELS[] = {IDC_STATIC_NORMAL1, IDC_STATIC_NORMAL2, IDC_STATIC_NORMAL3};
constexpr UINT Z_LABELS[] = {IDC_STATIC_Z1, IDC_STATIC_Z2, IDC_STATIC_Z3};

bool IsForwardMode(int iMode)
{
    return iMode == CButtonCalibrateCurve::MODE_FORWARD ||
           iMode == CButtonCalibrateCurve::MODE_ONE_LINE_FORWARD;
}

std::vector<CDialog::UnitItem_t> Layout()
{
    std::vector<CDialog::UnitItem_t> items = {
        {"Button", "", BS_OWNERDRAW, 5, 5, 240, 160, IDC_ACOTAFZ_FZCURVE},
        {"Static", "Click left button for left margin, and right button for right margin.", 0, 5, 168, 240,
         10, IDC_STATIC_CALIBRATE_FZ_INFO_TEXT},
        {"Button", "Curve to show", BS_GROUPBOX, 252, 5, 143, 72, IDC_STATIC_CALIBRATE_FZ_CHOOSE_CURVE},
        {"Button", "&Forward curve", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 260, 17, 120, 10,
         IDC_ACOTAFZ_GOING},
        {"Button", "&Backward curve", BS_AUTORADIOBUTTON | WS_TABSTOP, 260, 29, 120, 10, IDC_ACOTAFZ_BACKING},
        {"Button", "&Average curve", BS_AUTORADIOBUTTON | WS_TABSTOP, 260, 41, 120, 10, IDC_ACOTAFZ_AVERAGE},
        {"Button", "Swap Forward - Backward", WS_TABSTOP, 260, 56, 128, 14, IDC_BUTTON_FORWARD_BACKWARD},
        {"Button", "Show significant points", BS_AUTOCHECKBOX | WS_TABSTOP, 252, 82, 143, 10,
         IDC_SIGNIFICANT_POINTS},
        {"Static", "Lever k (N/m):", 0, 252, 99, 70, 10, IDC_STATIC},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 324, 97, 58, 12, IDC_SELECTFZ_LEVER},
        {"ScrollBar", "", SBS_VERT, 383, 97, 10, 12, IDC_SELECTFZ_SCROLLBAR},
        {"Static", "Cal. constant:", 0, 252, 117, 70, 10, IDC_STATIC_FACTOR},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 324, 115, 58, 12, IDC_EDIT_FACTOR},
        {"Static", "Cal. constant:", 0, 252, 135, 70, 10, IDC_STATIC_INV_FACTOR},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 324, 133, 58, 12, IDC_EDIT_INV_FACTOR},
        {"Button", "Copy values to clipboard", WS_TABSTOP, 5, 246, 110, 14, IDC_BUTTON_FZ_CLIPBOARD},
        {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 280, 246, 55, 14, IDC_BUTTON_ACOTAFZ_OK},
        {"Button", "Cancel", WS_TABSTOP, 340, 246, 55, 14, IDCANCEL},
    };
    int y = 184;
    for (std::size_t i = 0; i < std::size(ROWS); ++i, y += 20)
    {
        const PointRow_t& row = ROWS[i];
        items.push_back({"Static", row.pszForward, 0, 5, y, 100, 10, row.nCaptionID});
        items.push_back({"Button", "", BS_OWNERDRAW, 106, y, 10, 10, row.nColorID});
        items.push_back({"Button", "Move point", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 120, y - 2, 48,
                         14, row.nMoveID});
        items.push_back({"Static", "Normal F. (N):", 0, 174, y, 60, 10, NORMAL_LABELS[i]});
        items.push_back({"Edit", "", ES_RIGHT | ES_READONLY, 236, y - 2, 56, 12, row.nForceID});
        items.push_back({"Static", "Z (nm):", 0, 298, y, 38, 10, Z_LABELS[i]});
        items.push_back({"Edit", "", ES_RIGHT | ES_READONLY, 338, y - 2, 56, 12, row.nZID});
    }
    return items;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogCalibrateCurve, CDialogResizing)
ON_WM_DESTROY()
ON_COMMAND(IDC_ACOTAFZ_GOING, &CDialogCalibrateCurve::OnForward)
ON_COMMAND(IDC_ACOTAFZ_BACKING, &CDialogCalibrateCurve::OnBackward)
ON_COMMAND(IDC_ACOTAFZ_AVERAGE, &CDialogCalibrateCurve::OnAverage)
ON_COMMAND(IDC_BUTTON_FORWARD_BACKWARD, &CDialogCalibrateCurve::OnSwap)
ON_COMMAND(IDC_SIGNIFICANT_POINTS, &CDialogCalibrateCurve::OnShowSignificantPoints)
ON_COMMAND_RANGE(IDC_CHECK_JUMP_POINT, IDC_CHECK_JUMP_POINT, &CDialogCalibrateCurve::OnMovePoint)
ON_COMMAND_RANGE(IDC_CHECK_CONTACT_POINT, IDC_CHECK_CONTACT_POINT, &CDialogCalibrateCurve::OnMovePoint)
ON_COMMAND_RANGE(IDC_CHECK_FORCE_POINT, IDC_CHECK_FORCE_POINT, &CDialogCalibrateCurve::OnMovePoint)
ON_COMMAND(IDC_BUTTON_FZ_CLIPBOARD, &CDialogCalibrateCurve::OnCopyValues)
ON_COMMAND(IDC_BUTTON_ACOTAFZ_OK, &CDialogCalibrateCurve::OnOK)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogCalibrateCurve::OnNumericChanged)
END_MESSAGE_MAP()

CDialogCalibrateCurve::CDialogCalibrateCurve(CCurveFZ* pCurve, double lfSpringConstant, bool bLeverEditable,
                                             CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_ACOTAFZ, pParent), m_pCurve(pCurve), m_preview(this, pCurve),
      m_editLever(this, EDIT_COLOR, EDIT_READ_ONLY_COLOR, EDIT_COLOR, EDIT_READ_ONLY_COLOR, RGB(0, 0, 0)),
      m_editFactor(this, EDIT_COLOR, EDIT_READ_ONLY_COLOR, EDIT_COLOR, EDIT_READ_ONLY_COLOR, RGB(0, 0, 0)),
      m_editInverseFactor(this, EDIT_COLOR, EDIT_READ_ONLY_COLOR, EDIT_COLOR, EDIT_READ_ONLY_COLOR,
                          RGB(0, 0, 0)),
      m_lfSpringConstant(lfSpringConstant), m_bLeverEditable(bLeverEditable)
{
    SetTemplateInDialogUnits(400, 265, Layout());
    if (!m_pCurve)
        return;
    // The margins' indices count along X.
    m_pCurve->SortLinesByX(false);
    CDrawingSettings* pSettings = m_pCurve->GetDrawingSettings();
    pSettings->SetKind(CDrawingSettings::KIND_CURVE_IN_DIALOGS, true);
    for (int iScale = 0; iScale < 4; ++iScale)
    {
        if (GetCurvePreviewMode() == 0)
            if (CCurveScaleSettings* pScale = pSettings->GetScaleSettings(iScale))
                pScale->SetScaleMode(1);
        if (CCurveScaleSettings* pScale = pSettings->GetDefaultScaleSettings(iScale))
            pScale->SetScaleMode(1);
    }
}

bool CDialogCalibrateCurve::IsOneLine() const
{
    return m_pCurve && m_pCurve->GetNumberOfLines() == 1;
}

double CDialogCalibrateCurve::GetSpringConstant() const
{
    return m_editLever.GetSafeHwnd() ? m_editLever.GetValue() : m_lfSpringConstant;
}

CString CDialogCalibrateCurve::EditText(int nID) const
{
    CString text;
    GetDlgItemText(nID, text);
    return text;
}

BOOL CDialogCalibrateCurve::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(CAPTION);
    m_preview.SubclassDlgItem(IDC_ACOTAFZ_FZCURVE, this);
    CheckDlgButton(IDC_ACOTAFZ_GOING, BST_CHECKED);
    GetDlgItem(IDC_ACOTAFZ_AVERAGE)->EnableWindow(m_pCurve && m_pCurve->CanProcess("Show Average", 0));
    GetDlgItem(IDC_ACOTAFZ_BACKING)->EnableWindow(m_pCurve && m_pCurve->CanProcess("Show line", 1));
    m_editFactor.SubclassEdit(IDC_EDIT_FACTOR, this, true, 9, 2, true, 0.0, "Cal. constant (nm/V)");
    m_editInverseFactor.SubclassEdit(IDC_EDIT_INV_FACTOR, this, true, 9, 5, true, 0.0,
                                     "Cal. constant (V/nm)");
    // The sensitivity fields start empty: nothing is calibrated until a part is marked or typed.
    m_bFactorGuard = m_bInverseFactorGuard = false;
    m_editFactor.SetNotifyParent(false);
    m_editInverseFactor.SetNotifyParent(false);
    SetDlgItemText(IDC_EDIT_FACTOR, "");
    SetDlgItemText(IDC_EDIT_INV_FACTOR, "");
    m_editFactor.SetNotifyParent(true);
    m_editInverseFactor.SetNotifyParent(true);
    m_editLever.SubclassEdit(IDC_SELECTFZ_LEVER, this, false, 6, 3, true, 1.0, "Lever k", -1,
                             IDC_SELECTFZ_SCROLLBAR);
    m_editLever.SetSteps(0, 0.1, 0.01, 0.01);
    m_editLever.SetMinimum(0.001, true);
    for (std::size_t i = 0; i < std::size(ROWS); ++i)
        m_colorBoxes[i].AttachToItem(static_cast<int>(ROWS[i].nColorID), this, BOX_OFF_COLOR, RGB(0, 0, 0),
                                     BOX_OFF_COLOR, 1);
    if (m_lfSpringConstant != 0.0)
    {
        m_editLever.SetValue(m_lfSpringConstant, false, true);
        if (!m_bLeverEditable)
        {
            m_editLever.SetReadOnlyMode();
            GetDlgItem(IDC_SELECTFZ_SCROLLBAR)->EnableWindow(FALSE);
        }
    }
    if (!m_pCurve)
        return TRUE;
    const CString xUnit = m_pCurve->GetXUnit();
    const CString yUnit = m_pCurve->GetYUnit();
    if (IsLengthUnit(yUnit))
    {
        // Already calibrated: the sensitivity is one.
        for (const UINT nID :
             {IDC_SELECTFZ_LEVER, IDC_EDIT_FACTOR, IDC_EDIT_INV_FACTOR, IDC_SELECTFZ_SCROLLBAR})
            GetDlgItem(nID)->EnableWindow(FALSE);
        m_editFactor.SetNotifyParent(false);
        m_editInverseFactor.SetNotifyParent(false);
        SetDlgItemText(IDC_EDIT_FACTOR, "1");
        SetDlgItemText(IDC_EDIT_INV_FACTOR, "1");
        m_editFactor.SetNotifyParent(true);
        m_editInverseFactor.SetNotifyParent(true);
    }
    CString label;
    label.Format("Cal. constant (%s/V):", xUnit.GetString());
    SetDlgItemText(IDC_STATIC_FACTOR, label);
    label.Format("Cal. constant (V/%s):", xUnit.GetString());
    SetDlgItemText(IDC_STATIC_INV_FACTOR, label);
    for (std::size_t i = 0; i < std::size(ROWS); ++i)
    {
        label.Format("Normal F. (%s):", yUnit.GetString());
        SetDlgItemText(static_cast<int>(NORMAL_LABELS[i]), label);
        label.Format("Z (%s):", xUnit.GetString());
        SetDlgItemText(static_cast<int>(Z_LABELS[i]), label);
    }
    bool bForward = true;
    if (IsOneLine())
    {
        GetDlgItem(IDC_ACOTAFZ_GOING)->EnableWindow(TRUE);
        GetDlgItem(IDC_ACOTAFZ_BACKING)->EnableWindow(TRUE);
        SetDlgItemText(IDC_STATIC_CALIBRATE_FZ_CHOOSE_CURVE, "Choose curve direction");
        CString direction = m_pCurve->GetSpectroscopyDirection();
        if (direction.IsEmpty() && m_bAskForDirection)
        {
            bool bDontShowAgain = false;
            ShowMessageOwned(
                "It doesn't have information about the direction of the curve. \nBy default we "
                "choose \"forward\", if you would like to \nchange it you should go to the \"Choose "
                "curve direction box\" \nat the \"Calibrate FZ Curve\" dialog.",
                &bDontShowAgain);
            m_bAskForDirection = !bDontShowAgain;
        }
        if (direction.IsEmpty())
            direction = "Forward";
        m_pCurve->FindBackwardSignificantPoints(0);
        m_pCurve->FindForwardSignificantPoints(0);
        bForward = direction != "Backward";
        m_preview.SetDisplayMode(bForward ? CButtonCalibrateCurve::MODE_ONE_LINE_FORWARD
                                          : CButtonCalibrateCurve::MODE_ONE_LINE_BACKWARD);
        CheckDlgButton(IDC_ACOTAFZ_GOING, bForward ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_ACOTAFZ_BACKING, bForward ? BST_UNCHECKED : BST_CHECKED);
        GetDlgItem(IDC_BUTTON_FORWARD_BACKWARD)->EnableWindow(FALSE);
    }
    else if (m_pCurve->GetNumberOfLines() > 1)
    {
        m_pCurve->FindBackwardSignificantPoints(m_preview.GetBackwardLine());
        m_pCurve->FindForwardSignificantPoints(0);
    }
    SetRowCaptions(bForward);
    RefreshPointValues();
    EnableMovePoints(false);
    UpdateColorBoxes();
    m_bInitialised = true;
    return TRUE;
}

void CDialogCalibrateCurve::SetRowCaptions(bool bForward)
{
    for (const PointRow_t& row : ROWS)
        SetDlgItemText(static_cast<int>(row.nCaptionID), bForward ? row.pszForward : row.pszBackward);
}

void CDialogCalibrateCurve::EnableMovePoints(bool bEnable)
{
    for (const PointRow_t& row : ROWS)
        if (CWnd* pButton = GetDlgItem(static_cast<int>(row.nMoveID)))
            pButton->EnableWindow(bEnable);
}

void CDialogCalibrateCurve::UpdateColorBoxes()
{
    const bool bShown = m_pCurve && m_pCurve->m_bShowSignificantPoints &&
                        m_preview.GetDisplayMode() != CButtonCalibrateCurve::MODE_AVERAGE;
    const bool bForward = IsForwardMode(m_preview.GetDisplayMode());
    for (std::size_t i = 0; i < std::size(ROWS); ++i)
    {
        CColorButton& box = m_colorBoxes[i];
        if (!box.GetSafeHwnd())
            continue;
        box.SetFrameColor(bShown ? (bForward ? ROWS[i].crForward : ROWS[i].crBackward) : BOX_OFF_COLOR, true);
        box.EnableWindow(bShown);
    }
}

void CDialogCalibrateCurve::RefreshPointValues()
{
    if (!m_pCurve || !GetSafeHwnd())
        return;
    const int iMode = m_preview.GetDisplayMode();
    const int line = m_preview.GetModeLine();
    for (const PointRow_t& row : ROWS)
    {
        CString force = "-";
        CString z = "-";
        const int index = m_pCurve->*(IsForwardMode(iMode) ? row.pForwardIndex : row.pBackwardIndex);
        if (iMode != CButtonCalibrateCurve::MODE_AVERAGE && line >= 0 &&
            line < m_pCurve->GetNumberOfLines() && index >= 0 && index < m_pCurve->GetNumberOfPoints(line))
        {
            z.Format("%.2lf", m_pCurve->GetX(line, index));
            force.Format("%.2lf", m_pCurve->GetY(line, index));
        }
        SetDlgItemText(static_cast<int>(row.nZID), z);
        SetDlgItemText(static_cast<int>(row.nForceID), force);
    }
}

void CDialogCalibrateCurve::WriteGuarded(CNumericColorEdit& edit, const CString& text, bool* pbGuard)
{
    CString shown;
    edit.GetWindowText(shown);
    if (shown == text)
        return;
    *pbGuard = true;
    edit.SetWindowText(text);
}

void CDialogCalibrateCurve::Recalibrate()
{
    if (!m_pCurve || !m_editFactor.GetSafeHwnd())
        return;
    const CString factorText = EditText(IDC_EDIT_FACTOR);
    const CString inverseText = EditText(IDC_EDIT_INV_FACTOR);
    const int iFlags = m_preview.GetMarginFlags();
    const bool bBoth =
        (iFlags & CButtonCalibrateCurve::MARGIN_LEFT) && (iFlags & CButtonCalibrateCurve::MARGIN_RIGHT);
    if ((iFlags != 0 && !bBoth) || (iFlags == 0 && factorText.IsEmpty() && inverseText.IsEmpty()))
        return;
    // A deflection already in a length: the lever's constant turns it into force, per nm.
    if (IsLengthUnit(m_pCurve->GetYUnit()))
    {
        m_lfForceFactor = m_editLever.GetValue() * ConvertUnitFactorOrOne(m_pCurve->GetYUnit(), "nm");
        return;
    }
    double lfSlope = 0.0;
    if (bBoth)
    {
        int a = m_preview.GetLeftIndex();
        int b = m_preview.GetRightIndex();
        if (a > b)
            std::swap(a, b);
        const double lfX = ConvertUnitFactorOrOne(m_pCurve->GetXUnit(), "nm");
        const double lfY = ConvertUnitFactorOrOne(m_pCurve->GetYUnit(), "V");
        const int iMode = m_preview.GetDisplayMode();
        const int line = m_preview.GetModeLine();
        const bool bAverage = iMode == CButtonCalibrateCurve::MODE_AVERAGE;
        const int count = bAverage ? (m_pCurve->IsAverageValid() ? m_pCurve->GetNumberOfPoints(-1) : 0)
                          : line >= 0 && line < m_pCurve->GetNumberOfLines()
                              ? m_pCurve->GetNumberOfPoints(line)
                              : 0;
        if (iMode >= 0 && iMode <= 4 && a >= 0 && b < count && b > a)
        {
            std::vector<double> xs;
            std::vector<double> ys;
            for (int i = a; i <= b; ++i)
            {
                xs.push_back(lfX * (bAverage ? m_pCurve->GetAverageX(i) : m_pCurve->GetX(line, i)));
                ys.push_back(lfY * (bAverage ? m_pCurve->GetAverageY(i) : m_pCurve->GetY(line, i)));
            }
            double lfIntercept = 0.0;
            LinearRegression(xs.data(), ys.data(), static_cast<int>(xs.size()), &lfSlope, &lfIntercept);
        }
    }
    else
    {
        const double lfTyped = m_editFactor.GetValue();
        lfSlope = lfTyped != 0.0 ? 1.0 / lfTyped : 0.0;
    }
    // A slope that is no number (a flat X part) calibrates nothing.
    if (!std::isfinite(lfSlope))
        lfSlope = 0.0;
    m_lfSlope = lfSlope;
    m_lfInverseSensitivity = lfSlope != 0.0 ? 1.0 / lfSlope : -1.0;
    m_lfForceFactor = lfSlope != 0.0 ? m_editLever.GetValue() / lfSlope : 1.0;
    CString text;
    text.Format("%.2lf", lfSlope != 0.0 ? 1.0 / lfSlope : 0.0);
    WriteGuarded(m_editFactor, text, &m_bFactorGuard);
    text.Format("%.5lf", lfSlope);
    WriteGuarded(m_editInverseFactor, text, &m_bInverseFactorGuard);
}

void CDialogCalibrateCurve::WriteInverse(CNumericColorEdit& from, CNumericColorEdit& to, bool* pbOwnGuard,
                                         const char* pszFormat, const char* pszZero)
{
    if (*pbOwnGuard)
    {
        *pbOwnGuard = false;
        return;
    }
    // A typed value replaces the marked part.
    if (m_preview.GetMarginFlags() != 0)
    {
        m_preview.SetMarginFlags(0);
        m_preview.Invalidate(TRUE);
    }
    if (m_bCrossGuard)
    {
        m_bCrossGuard = false;
        return;
    }
    CString typed;
    from.GetWindowText(typed);
    const double b = StringToDouble(typed.Left(TYPED_VALUE_CHARACTERS));
    CString text = pszZero;
    if (b != 0.0)
        text.Format(pszFormat, 1.0 / b);
    WriteGuarded(to, text, &m_bCrossGuard);
}

LRESULT CDialogCalibrateCurve::OnNumericChanged(WPARAM, LPARAM lParam)
{
    if (!m_bInitialised)
        return 0;
    const auto* pEdit = reinterpret_cast<const CNumericEdit*>(lParam);
    if (pEdit == &m_editLever)
        Recalibrate();
    else if (pEdit == &m_editFactor)
        WriteInverse(m_editFactor, m_editInverseFactor, &m_bFactorGuard, "%.5lf", "0.00000");
    else if (pEdit == &m_editInverseFactor)
        WriteInverse(m_editInverseFactor, m_editFactor, &m_bInverseFactorGuard, "%.2lf", "0.00");
    return 0;
}

void CDialogCalibrateCurve::ChooseDirection(int iMode, bool bForward)
{
    m_preview.SetDisplayMode(iMode);
    if (!IsOneLine())
        GetDlgItem(IDC_BUTTON_FORWARD_BACKWARD)->EnableWindow(TRUE);
    GetDlgItem(IDC_SIGNIFICANT_POINTS)->EnableWindow(TRUE);
    GetDlgItem(IDC_BUTTON_FZ_CLIPBOARD)->EnableWindow(TRUE);
    SetRowCaptions(bForward);
    EnableMovePoints(m_pCurve && m_pCurve->m_bShowSignificantPoints);
    UpdateColorBoxes();
    RefreshPointValues();
    Recalibrate();
}

void CDialogCalibrateCurve::OnForward()
{
    ChooseDirection(IsOneLine() ? CButtonCalibrateCurve::MODE_ONE_LINE_FORWARD
                                : CButtonCalibrateCurve::MODE_FORWARD,
                    true);
}

void CDialogCalibrateCurve::OnBackward()
{
    ChooseDirection(IsOneLine() ? CButtonCalibrateCurve::MODE_ONE_LINE_BACKWARD
                                : CButtonCalibrateCurve::MODE_BACKWARD,
                    false);
}

void CDialogCalibrateCurve::OnAverage()
{
    m_preview.SetDisplayMode(CButtonCalibrateCurve::MODE_AVERAGE);
    for (const UINT nID : {IDC_BUTTON_FORWARD_BACKWARD, IDC_SIGNIFICANT_POINTS, IDC_BUTTON_FZ_CLIPBOARD})
        GetDlgItem(static_cast<int>(nID))->EnableWindow(FALSE);
    EnableMovePoints(false);
    UpdateColorBoxes();
    RefreshPointValues();
    Recalibrate();
}

void CDialogCalibrateCurve::OnSwap()
{
    m_preview.SwapForwardBackward();
    RefreshPointValues();
    m_preview.Invalidate(TRUE);
    m_bSwapped = !m_bSwapped;
}

void CDialogCalibrateCurve::OnShowSignificantPoints()
{
    if (!m_pCurve)
        return;
    m_pCurve->m_bShowSignificantPoints = !m_pCurve->m_bShowSignificantPoints;
    EnableMovePoints(m_pCurve->m_bShowSignificantPoints);
    UpdateColorBoxes();
    m_preview.Invalidate(TRUE);
}

void CDialogCalibrateCurve::OnMovePoint(UINT nID)
{
    for (const PointRow_t& row : ROWS)
        if (row.nMoveID == nID)
            m_preview.StartMovePoint(row.iMarker);
}

void CDialogCalibrateCurve::OnCopyValues()
{
    if (!m_pCurve)
        return;
    const bool bForward = IsForwardMode(m_preview.GetDisplayMode());
    const CString y = m_pCurve->GetYUnit();
    const CString x = m_pCurve->GetXUnit();
    const char* labels[3][2] = {{"Jump point (%s/%s)       \t", "Estability point (%s/%s) \t"},
                                {"Contact point (%s/%s)    \t", "Adhesion break pnt. (%s/%s) \t"},
                                {"Zero Force point (%s/%s) \t", "Zero Force point (%s/%s) \t"}};
    CString text = bForward ? "FORWARD CURVE\r\n" : "BACKWARD CURVE\r\n";
    for (std::size_t i = 0; i < std::size(ROWS); ++i)
    {
        CString line;
        line.Format(labels[i][bForward ? 0 : 1], y.GetString(), x.GetString());
        text += line + EditText(static_cast<int>(ROWS[i].nForceID)) + "\t" +
                EditText(static_cast<int>(ROWS[i].nZID)) + "\r\n";
    }
    if (CopyTextToClipboard(text) != 0)
        ShowMessageBox(MESSAGE_CLIPBOARD, MB_ICONERROR);
}

void CDialogCalibrateCurve::OnOK()
{
    if (!EditText(IDC_EDIT_FACTOR).IsEmpty() && !EditText(IDC_EDIT_INV_FACTOR).IsEmpty())
    {
        Recalibrate();
        // A slope of 0 or no number has no sensitivity to give.
        if (m_lfSlope != 0.0 && std::isfinite(m_lfSlope))
        {
            CDialogResizing::OnOK();
            return;
        }
    }
    ShowMessage(MESSAGE_NO_VALUE);
}

void CDialogCalibrateCurve::OnDestroy()
{
    CDialogResizing::OnDestroy();
    ClipCursor(nullptr);
}
