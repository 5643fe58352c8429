#include "process/PropertyPageRecalibrate.h"

#include <cmath>
#include <memory>
#include <tuple>
#include <utility>

#include "controls/ControlHelpers.h"
#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "foundation/StringsArray.h"
#include "foundation/UnitTexts.h"
#include "foundation/Units.h"
#include "platform/ui/ControlMessages.h"
#include "process/PropertySheetRecalibrate.h"
#include "resources/Resource.h"

namespace
{
constexpr const char* SOURCE_FORMAT = "%.3lf %s";
constexpr int MAX_INTEGER_DIGITS = 9;
constexpr int DECIMALS = 4;

constexpr DWORD EDIT = ES_LEFT | WS_BORDER | WS_TABSTOP;
constexpr DWORD STATIC = SS_LEFT;

// The edits whose values the source amplitude scales; with an amplitude of 0 only the limits can
// be given.
constexpr int SCALED_EDITS[] = {IDC_RECALIBRATE_FACTOR, IDC_RECALIBRATE_AMP_DEST, IDC_RECALIBRATE_OFFSET};
constexpr int DESTINATION_CONTROLS[] = {IDC_RECALIBRATE_FACTOR,       IDC_RECALIBRATE_OFFSET,
                                        IDC_RECALIBRATE_AMP_DEST,     IDC_RECALIBRATE_MAXIMUM_DEST,
                                        IDC_RECALIBRATE_MINIMUM_DEST, IDC_COMBO_RECALIBRATE_AMP_DEST_UNIT};

// The labels of maximum and minimum per axis.
const char* MaximumLabel(const CString& caption)
{
    return caption == CPropertyPageRecalibrate::CAPTION_X   ? "Right"
           : caption == CPropertyPageRecalibrate::CAPTION_Y ? "Top"
                                                            : "Maximum";
}

const char* MinimumLabel(const CString& caption)
{
    return caption == CPropertyPageRecalibrate::CAPTION_X   ? "Left"
           : caption == CPropertyPageRecalibrate::CAPTION_Y ? "Bottom"
                                                            : "Minimum";
}

CString SourceText(const CMeasure& measure)
{
    CString text;
    text.Format(SOURCE_FORMAT, measure.GetValue(nullptr), measure.GetUnit().GetString());
    return text;
}

// A measure in another's unit (as it stands when the units do not convert).
CMeasure InUnitOf(const CMeasure& value, const CMeasure& reference)
{
    return CMeasure(value.GetValue(reference.GetUnit().GetString()), reference.GetUnit());
}
} // namespace

BEGIN_MESSAGE_MAP(CPropertyPageRecalibrate, CZoltPropertyPage)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CPropertyPageRecalibrate::OnNumericChanged)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_RECALIBRATE_AMP_DEST_UNIT, &CPropertyPageRecalibrate::OnUnitChanged)
ON_CONTROL(BN_CLICKED, IDC_CHECK_RECALIBRATE_SQUARE_PIXELS, &CPropertyPageRecalibrate::OnSquarePixels)
END_MESSAGE_MAP()

CPropertyPageRecalibrate::CPropertyPageRecalibrate(const char* pszCaption, CGraph* pGraph,
                                                   CPropertySheetRecalibrate* pSheet, int iZValue)
    : CZoltPropertyPage(IDD_PROPPAGE_RECALIBRATE), m_iZValue(iZValue), m_strCaption(pszCaption),
      m_pGraph(pGraph), m_pSheet(pSheet)
{
    SetCaption(pszCaption);
    SetTemplateInDialogUnits(
        260, 150,
        {{"Static", "Source", STATIC, 6, 6, 60, 10, IDC_STATIC},
         {"Static", "Amplitude", STATIC, 6, 20, 50, 10, IDC_STATIC},
         {"Static", "", STATIC, 60, 20, 70, 10, IDC_STATIC_RECALIBRATE_AMP_SOURCE},
         {"Static", MaximumLabel(m_strCaption), STATIC, 6, 34, 50, 10, IDC_STATIC_RECALIBRATE_MAXIMUM},
         {"Static", "", STATIC, 60, 34, 70, 10, IDC_STATIC_RECALIBRATE_MAXIMUM_SOURCE},
         {"Static", MinimumLabel(m_strCaption), STATIC, 6, 48, 50, 10, IDC_STATIC_RECALIBRATE_MINIMUM},
         {"Static", "", STATIC, 60, 48, 70, 10, IDC_STATIC_RECALIBRATE_MINIMUM_SOURCE},
         {"Static", "Destination", STATIC, 136, 6, 60, 10, IDC_STATIC},
         {"Edit", "", EDIT, 136, 18, 60, 12, IDC_RECALIBRATE_AMP_DEST},
         {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 200, 18, 54, 80,
          IDC_COMBO_RECALIBRATE_AMP_DEST_UNIT},
         {"Static", MaximumLabel(m_strCaption), STATIC, 200, 34, 50, 10, IDC_STATIC_RECALIBRATE_MAXIMUM_DEST},
         {"Edit", "", EDIT, 136, 32, 60, 12, IDC_RECALIBRATE_MAXIMUM_DEST},
         {"Static", MinimumLabel(m_strCaption), STATIC, 200, 48, 50, 10, IDC_STATIC_RECALIBRATE_MINIMUM_DEST},
         {"Edit", "", EDIT, 136, 46, 60, 12, IDC_RECALIBRATE_MINIMUM_DEST},
         {"Static", "Factor", STATIC, 6, 70, 50, 10, IDC_STATIC},
         {"Edit", "", EDIT, 60, 68, 70, 12, IDC_RECALIBRATE_FACTOR},
         {"Static", "Offset", STATIC, 6, 86, 50, 10, IDC_STATIC},
         {"Edit", "", EDIT, 60, 84, 70, 12, IDC_RECALIBRATE_OFFSET},
         {"Button", "Square Pixels", BS_AUTOCHECKBOX | WS_TABSTOP, 136, 68, 80, 10,
          IDC_CHECK_RECALIBRATE_SQUARE_PIXELS},
         {"Static", "Z value:", STATIC, 136, 86, 40, 10, IDC_STATIC_RECALIBRATE_Z_VALUE},
         {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 180, 84, 74, 60,
          IDC_COMBO_RECALIBRATE_Z_REL_VALUE}});

    auto* pImage = dynamic_cast<CImageSTM*>(pGraph);
    auto* pCurve = dynamic_cast<CCurve*>(pGraph);
    const int axis = IsXPage() ? 0 : IsYPage() ? 1 : 2;
    for (CMeasure& source : m_source)
        source = CMeasure(0.0, UNIT_TEXT_ARBITRARY);
    if (pImage)
        pImage->UpdateLimits();
    if (pCurve)
        pCurve->UpdateLimits(false);
    if (pImage && axis == 0)
    {
        m_source[VALUE_AMPLITUDE] = pImage->GetXAmplitude();
        m_source[VALUE_MAXIMUM] = pImage->GetXPosition(pImage->GetColumns() - 1, false);
        m_source[VALUE_MINIMUM] = pImage->GetXPosition(0, false);
    }
    else if (pImage && axis == 1)
    {
        m_source[VALUE_AMPLITUDE] = pImage->GetYAmplitude();
        m_source[VALUE_MAXIMUM] = pImage->GetYPosition(pImage->GetRows() - 1, false);
        m_source[VALUE_MINIMUM] = pImage->GetYPosition(0, false);
    }
    else if (pImage)
    {
        m_source[VALUE_AMPLITUDE] = pImage->GetZAmplitude();
        m_source[VALUE_MAXIMUM] = CMeasure(pImage->GetMaximum(), pImage->GetZUnit());
        m_source[VALUE_MINIMUM] = CMeasure(pImage->GetMinimum(), pImage->GetZUnit());
    }
    else if (pCurve && axis < 2)
    {
        const bool bX = axis == 0;
        m_source[VALUE_AMPLITUDE] = bX ? pCurve->GetXRange() : pCurve->GetYRange();
        const CString unit = m_source[VALUE_AMPLITUDE].GetUnit();
        const int linear = CCurve::SCALE_LINEAR;
        m_source[VALUE_MAXIMUM] =
            CMeasure(bX ? pCurve->GetMaxX(linear, linear) : pCurve->GetMaxY(linear, linear), unit);
        m_source[VALUE_MINIMUM] =
            CMeasure(bX ? pCurve->GetMinX(linear, linear) : pCurve->GetMinY(linear, linear), unit);
    }
    m_source[VALUE_MAXIMUM] = InUnitOf(m_source[VALUE_MAXIMUM], m_source[VALUE_AMPLITUDE]);
    m_source[VALUE_MINIMUM] = InUnitOf(m_source[VALUE_MINIMUM], m_source[VALUE_AMPLITUDE]);
    m_dAmpDest = m_source[VALUE_AMPLITUDE].GetValue(nullptr);
    m_dMaxDest = m_source[VALUE_MAXIMUM].GetValue(nullptr);
    m_dMinDest = m_source[VALUE_MINIMUM].GetValue(nullptr);
    m_strUnit = m_source[VALUE_AMPLITUDE].GetUnit();
}

CMeasure CPropertyPageRecalibrate::GetSource(int iValue) const
{
    return iValue >= VALUE_AMPLITUDE && iValue <= VALUE_MINIMUM ? m_source[iValue]
                                                                : CMeasure(0.0, UNIT_TEXT_ARBITRARY);
}

BOOL CPropertyPageRecalibrate::OnInitDialog()
{
    m_pSheet->m_bBusy = true;
    CZoltPropertyPage::OnInitDialog();
    SetDlgItemText(IDC_STATIC_RECALIBRATE_AMP_SOURCE, SourceText(m_source[VALUE_AMPLITUDE]));
    SetDlgItemText(IDC_STATIC_RECALIBRATE_MAXIMUM_SOURCE, SourceText(m_source[VALUE_MAXIMUM]));
    SetDlgItemText(IDC_STATIC_RECALIBRATE_MINIMUM_SOURCE, SourceText(m_source[VALUE_MINIMUM]));
    const std::pair<CNumericEdit*, int> edits[] = {{&m_editAmplitude, IDC_RECALIBRATE_AMP_DEST},
                                                   {&m_editMaximum, IDC_RECALIBRATE_MAXIMUM_DEST},
                                                   {&m_editMinimum, IDC_RECALIBRATE_MINIMUM_DEST},
                                                   {&m_editFactor, IDC_RECALIBRATE_FACTOR},
                                                   {&m_editOffset, IDC_RECALIBRATE_OFFSET}};
    for (const auto& [pEdit, nID] : edits)
        pEdit->SubclassEdit(nID, this, true, MAX_INTEGER_DIGITS, DECIMALS, true, 0.0);
    ShowValues();
    if (m_source[VALUE_AMPLITUDE].GetValue(nullptr) == 0.0)
        for (const int nID : SCALED_EDITS)
            if (CWnd* pItem = GetDlgItem(nID))
                pItem->EnableWindow(FALSE);

    m_comboUnit.SubclassDlgItem(IDC_COMBO_RECALIBRATE_AMP_DEST_UNIT, this);
    if (const std::unique_ptr<CStringsArray> pUnits(GetKnownUnits()); pUnits)
        FillComboBox(&m_comboUnit, *pUnits);
    if (SelectComboStringExact(&m_comboUnit, -1, m_strUnit) < 0)
        m_comboUnit.SetWindowText(m_strUnit);
    m_comboZValue.SubclassDlgItem(IDC_COMBO_RECALIBRATE_Z_REL_VALUE, this);
    for (const char* pszText : {"Relative", "Absolute", "Default"})
        m_comboZValue.AddString(pszText);
    m_comboZValue.SetCurSel(m_iZValue);
    for (const int nID : {IDC_COMBO_RECALIBRATE_Z_REL_VALUE, IDC_STATIC_RECALIBRATE_Z_VALUE})
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->ShowWindow(IsZPage() ? SW_SHOW : SW_HIDE);
    const bool bLateral = m_pSheet->IsImage() && !IsZPage();
    if (CWnd* pItem = GetDlgItem(IDC_CHECK_RECALIBRATE_SQUARE_PIXELS))
        pItem->ShowWindow(bLateral ? SW_SHOW : SW_HIDE);
    m_bInitialised = true;
    if (bLateral && IsXPage() && m_pSheet->GetSquarePixels())
        CheckSquarePixels(true);
    else if (bLateral)
        ShowSquarePixels();
    m_pSheet->m_bBusy = false;
    return TRUE;
}

void CPropertyPageRecalibrate::OnOK()
{
    if (m_bInitialised && IsZPage())
        m_iZValue = m_comboZValue.GetCurSel();
    CZoltPropertyPage::OnOK();
}

void CPropertyPageRecalibrate::ShowValues(int iTypedValue)
{
    if (!m_bInitialised && !m_editAmplitude.GetSafeHwnd())
        return;
    const bool bBusy = m_pSheet->m_bBusy;
    m_pSheet->m_bBusy = true;
    const std::tuple<int, CNumericEdit*, double> fields[] = {{VALUE_AMPLITUDE, &m_editAmplitude, m_dAmpDest},
                                                             {VALUE_MAXIMUM, &m_editMaximum, m_dMaxDest},
                                                             {VALUE_MINIMUM, &m_editMinimum, m_dMinDest},
                                                             {VALUE_FACTOR, &m_editFactor, m_dFactor},
                                                             {VALUE_OFFSET, &m_editOffset, m_dOffset}};
    // Rewriting the field being typed into would drop a "0." or a "-" before the digits after it
    // come: 0.5 would end as 5, -3 as 3.
    for (const auto& [iValue, pEdit, lfValue] : fields)
        if (iValue != iTypedValue)
            pEdit->SetValue(lfValue, false, true);
    m_pSheet->m_bBusy = bBusy;
}

void CPropertyPageRecalibrate::LimitsFromFactor(bool bAllowSwap)
{
    m_dMaxDest = m_source[VALUE_MAXIMUM].GetValue(nullptr) * m_dFactor + m_dOffset;
    m_dMinDest = m_source[VALUE_MINIMUM].GetValue(nullptr) * m_dFactor + m_dOffset;
    if (bAllowSwap && m_dFactor < 0.0 && IsZPage())
        std::swap(m_dMaxDest, m_dMinDest);
}

void CPropertyPageRecalibrate::ChangeValue(int iValue, double lfValue, bool bTyped)
{
    const double amplitude = m_source[VALUE_AMPLITUDE].GetValue(nullptr);
    const double maximum = m_source[VALUE_MAXIMUM].GetValue(nullptr);
    const double minimum = m_source[VALUE_MINIMUM].GetValue(nullptr);
    switch (iValue)
    {
    case VALUE_AMPLITUDE:
        m_dAmpDest = lfValue;
        if (amplitude != 0.0)
            m_dFactor = m_dAmpDest / amplitude;
        LimitsFromFactor(false);
        break;
    case VALUE_MAXIMUM:
    case VALUE_MINIMUM:
        (iValue == VALUE_MAXIMUM ? m_dMaxDest : m_dMinDest) = lfValue;
        m_dAmpDest = m_dMaxDest - m_dMinDest;
        if (amplitude != 0.0)
            m_dFactor = m_dAmpDest / amplitude;
        m_dOffset =
            iValue == VALUE_MAXIMUM ? m_dMinDest - minimum * m_dFactor : m_dMaxDest - maximum * m_dFactor;
        break;
    case VALUE_FACTOR:
        m_dFactor = lfValue;
        m_dAmpDest = amplitude * m_dFactor;
        if (IsZPage())
            m_dAmpDest = std::fabs(m_dAmpDest);
        LimitsFromFactor(true);
        break;
    case VALUE_OFFSET:
        m_dOffset = lfValue;
        LimitsFromFactor(false);
        break;
    default:
        return;
    }
    ShowValues(bTyped ? iValue : -1);
    if (CPropertyPageRecalibrate* pOther = m_pSheet->GetOtherLateralPage(this);
        pOther && m_pSheet->m_bSquarePixels)
        pOther->Mirror(iValue, *this,
                       ConvertUnitFactor(m_strUnit.GetString(), pOther->m_strUnit.GetString()));
}

void CPropertyPageRecalibrate::Mirror(int iValue, const CPropertyPageRecalibrate& other, double c)
{
    const double amplitude = m_source[VALUE_AMPLITUDE].GetValue(nullptr);
    const double maximum = m_source[VALUE_MAXIMUM].GetValue(nullptr);
    const double minimum = m_source[VALUE_MINIMUM].GetValue(nullptr);
    auto factorFromAmplitude = [&]
    {
        if (amplitude != 0.0)
            m_dFactor = m_dAmpDest / amplitude;
    };
    switch (iValue)
    {
    case VALUE_AMPLITUDE:
        m_dAmpDest = c * other.m_dAmpDest;
        factorFromAmplitude();
        LimitsFromFactor(false);
        break;
    case VALUE_MAXIMUM:
        m_dMaxDest = c * other.m_dMaxDest;
        m_dAmpDest = m_dMaxDest - m_dMinDest;
        factorFromAmplitude();
        m_dOffset = m_dMinDest - minimum * m_dFactor;
        break;
    case VALUE_MINIMUM:
        m_dMinDest = c * other.m_dMinDest;
        m_dAmpDest = m_dMaxDest - m_dMinDest;
        factorFromAmplitude();
        m_dOffset = m_dMaxDest - maximum * m_dFactor;
        break;
    case VALUE_FACTOR:
        if (amplitude != 0.0)
            m_dFactor = other.m_dAmpDest / amplitude * c;
        m_dAmpDest = amplitude * m_dFactor;
        LimitsFromFactor(false);
        break;
    case VALUE_OFFSET:
        m_dOffset = c * other.m_dOffset;
        LimitsFromFactor(false);
        break;
    default:
        return;
    }
    ShowValues();
}

LRESULT CPropertyPageRecalibrate::OnNumericChanged(WPARAM, LPARAM lParam)
{
    if (m_pSheet->m_bBusy || !m_bInitialised)
        return 0;
    const auto* pEdit = reinterpret_cast<const CNumericEdit*>(lParam);
    const std::pair<const CNumericEdit*, int> edits[] = {{&m_editAmplitude, VALUE_AMPLITUDE},
                                                         {&m_editMaximum, VALUE_MAXIMUM},
                                                         {&m_editMinimum, VALUE_MINIMUM},
                                                         {&m_editFactor, VALUE_FACTOR},
                                                         {&m_editOffset, VALUE_OFFSET}};
    for (const auto& [pCandidate, iValue] : edits)
        if (pCandidate == pEdit)
        {
            m_pSheet->m_bBusy = true;
            ChangeValue(iValue, pEdit->GetValue(), true);
            m_pSheet->m_bBusy = false;
        }
    return 0;
}

void CPropertyPageRecalibrate::ChangeUnit(const CString& unit)
{
    m_strUnit = unit;
    if (!m_pSheet->IsImage() || IsZPage())
        return;
    m_pSheet->CheckSquarePixels(false);
    CPropertyPageRecalibrate* pOther = m_pSheet->GetOtherLateralPage(this);
    if (pOther && m_pSheet->m_bSquarePixels)
        pOther->Mirror(VALUE_AMPLITUDE, *this,
                       ConvertUnitFactor(m_strUnit.GetString(), pOther->m_strUnit.GetString()));
}

void CPropertyPageRecalibrate::OnUnitChanged()
{
    const int index = m_comboUnit.GetCurSel();
    if (index < 0)
        return;
    CString unit;
    m_comboUnit.GetLBText(index, unit);
    ChangeUnit(unit);
}

void CPropertyPageRecalibrate::OnSquarePixels()
{
    m_pSheet->SetSquarePixels(IsDlgButtonChecked(IDC_CHECK_RECALIBRATE_SQUARE_PIXELS) == BST_CHECKED);
    CPropertyPageRecalibrate* pOther = m_pSheet->GetOtherLateralPage(this);
    if (pOther && m_pSheet->m_bSquarePixels)
    {
        const CPropertyPageRecalibrate* pX = IsXPage() ? this : pOther;
        CPropertyPageRecalibrate* pY = IsXPage() ? pOther : this;
        pY->Mirror(VALUE_AMPLITUDE, *pX,
                   ConvertUnitFactor(pX->m_strUnit.GetString(), pY->m_strUnit.GetString()));
    }
}

void CPropertyPageRecalibrate::CheckSquarePixels(bool bForce)
{
    const CPropertyPageRecalibrate* pX = m_pSheet->GetAxisPage(0);
    const CPropertyPageRecalibrate* pY = m_pSheet->GetAxisPage(1);
    const bool bConvert =
        pX && pY && ConvertUnitFactor(pX->m_strUnit.GetString(), pY->m_strUnit.GetString()) != -1;
    if (!bConvert)
        m_pSheet->m_bSquarePixels = false;
    else if (bForce)
        m_pSheet->m_bSquarePixels = true;
    for (int i = 0; i < 2; ++i)
        if (CPropertyPageRecalibrate* pPage = m_pSheet->GetAxisPage(i))
        {
            if (CWnd* pBox =
                    pPage->m_bInitialised ? pPage->GetDlgItem(IDC_CHECK_RECALIBRATE_SQUARE_PIXELS) : nullptr)
                pBox->EnableWindow(bConvert ? TRUE : FALSE);
            pPage->ShowSquarePixels();
        }
}

void CPropertyPageRecalibrate::ShowSquarePixels()
{
    if (!m_bInitialised)
        return;
    CheckDlgButton(IDC_CHECK_RECALIBRATE_SQUARE_PIXELS,
                   m_pSheet->m_bSquarePixels ? BST_CHECKED : BST_UNCHECKED);
    if (IsYPage())
        for (const int nID : DESTINATION_CONTROLS)
            if (CWnd* pItem = GetDlgItem(nID))
                pItem->EnableWindow(m_pSheet->m_bSquarePixels ? FALSE : TRUE);
}
