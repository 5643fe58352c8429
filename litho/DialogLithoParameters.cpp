#include "litho/DialogLithoParameters.h"

#include <algorithm>
#include <cmath>

#include "controls/NumericEdit.h"

namespace
{
constexpr int LABEL_X = 7;
constexpr int LABEL_WIDTH = 80;
constexpr int EDIT_X = 90;
constexpr int EDIT_WIDTH = 60;
constexpr int SCROLL_WIDTH = 16;
constexpr int ROW_HEIGHT = 18;
constexpr int FIRST_ROW = 7;
constexpr int DIALOG_WIDTH = 175;
constexpr int INTEGER_DIGITS = 9;

std::vector<CDialog::UnitItem_t> Layout(const std::vector<LithoParameterField_t>& arrFields, int nTextID,
                                        const char* pszTextLabel, int* piHeight)
{
    std::vector<CDialog::UnitItem_t> arrItems;
    int y = FIRST_ROW;
    if (nTextID != 0)
    {
        arrItems.push_back(
            {"Static", pszTextLabel ? pszTextLabel : "", 0, LABEL_X, y + 2, LABEL_WIDTH, 10, IDC_STATIC});
        arrItems.push_back(
            {"Edit", "", WS_TABSTOP, EDIT_X, y, EDIT_WIDTH + SCROLL_WIDTH, 12, static_cast<UINT>(nTextID)});
        y += ROW_HEIGHT;
    }
    for (const LithoParameterField_t& field : arrFields)
    {
        arrItems.push_back({"Static", field.pszLabel, 0, LABEL_X, y + 2, LABEL_WIDTH, 10, IDC_STATIC});
        arrItems.push_back(
            {"Edit", "", ES_RIGHT | WS_TABSTOP, EDIT_X, y, EDIT_WIDTH, 12, static_cast<UINT>(field.nEditID)});
        arrItems.push_back({"ScrollBar", "", SBS_HORZ, EDIT_X + EDIT_WIDTH + 1, y, SCROLL_WIDTH, 12,
                            static_cast<UINT>(field.nScrollID)});
        y += ROW_HEIGHT;
    }
    y += 4;
    arrItems.push_back({"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 30, y, 50, 14, IDOK});
    arrItems.push_back({"Button", "Cancel", WS_TABSTOP, 90, y, 50, 14, IDCANCEL});
    *piHeight = y + 21;
    return arrItems;
}
} // namespace

CDialogLithoParameters::CDialogLithoParameters(UINT nIDTemplate, const char* pszCaption,
                                               std::vector<LithoParameterField_t> arrFields, CWnd* pParent,
                                               int nTextID, const char* pszTextLabel)
    : CZoltDialog(nIDTemplate, pParent), m_strCaption(pszCaption), m_arrFields(std::move(arrFields)),
      m_nTextID(nTextID)
{
    for (const LithoParameterField_t& field : m_arrFields)
        m_arrValues.push_back(field.lfDefault);
    int iHeight = 0;
    const std::vector<UnitItem_t> arrItems = Layout(m_arrFields, m_nTextID, pszTextLabel, &iHeight);
    SetTemplateInDialogUnits(DIALOG_WIDTH, iHeight, arrItems);
}

CDialogLithoParameters::~CDialogLithoParameters() = default;

double CDialogLithoParameters::GetValue(int iField) const
{
    return iField >= 0 && iField < GetFieldCount() ? m_arrValues[static_cast<std::size_t>(iField)] : 0.0;
}

void CDialogLithoParameters::SetValue(int iField, double lfValue)
{
    if (iField >= 0 && iField < GetFieldCount())
        m_arrValues[static_cast<std::size_t>(iField)] = lfValue;
}

int CDialogLithoParameters::GetRounded(int iField) const
{
    const double lfRounded = std::floor(GetValue(iField) + 0.5);
    if (!std::isfinite(lfRounded))
        return 0;
    return static_cast<int>(std::clamp(lfRounded, -2147483648.0, 2147483647.0));
}

CNumericEdit* CDialogLithoParameters::GetEdit(int iField) const
{
    return iField >= 0 && iField < static_cast<int>(m_arrEdits.size())
               ? m_arrEdits[static_cast<std::size_t>(iField)].get()
               : nullptr;
}

BOOL CDialogLithoParameters::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText(m_strCaption);
    if (m_nTextID != 0)
        SetDlgItemText(m_nTextID, m_strText);
    m_arrEdits.clear();
    for (std::size_t i = 0; i < m_arrFields.size(); ++i)
    {
        const LithoParameterField_t& field = m_arrFields[i];
        auto pEdit = std::make_unique<CNumericEdit>(this);
        // Negative lengths mirror a pattern: only the limits below restrict the sign.
        pEdit->SubclassEdit(field.nEditID, this, true, INTEGER_DIGITS, field.nDecimals, true, m_arrValues[i],
                            field.pszLabel, -1, field.nScrollID);
        pEdit->SetSteps(field.nStepMode, field.lfPlainStep, field.lfShiftStep, field.lfCtrlStep);
        if (field.bMinimum)
            pEdit->SetMinimum(field.lfMinimum, true);
        if (field.bMaximum)
            pEdit->SetMaximum(field.lfMaximum, true);
        m_arrEdits.push_back(std::move(pEdit));
    }
    return TRUE;
}

void CDialogLithoParameters::OnOK()
{
    for (std::size_t i = 0; i < m_arrEdits.size(); ++i)
    {
        // A value typed below or above an enforced limit counts as the limit, as leaving the field does.
        const LithoParameterField_t& field = m_arrFields[i];
        double lfValue = m_arrEdits[i]->GetValue();
        if (field.bMinimum && lfValue < field.lfMinimum)
            lfValue = field.lfMinimum;
        if (field.bMaximum && lfValue > field.lfMaximum)
            lfValue = field.lfMaximum;
        m_arrValues[i] = lfValue;
    }
    if (m_nTextID != 0)
        GetDlgItemText(m_nTextID, m_strText);
    CZoltDialog::OnOK();
}
