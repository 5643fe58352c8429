#include "view/DialogZScaleControl.h"

#include <cmath>

#include "controls/NumericColorEdit.h"
#include "data/Graph.h"
#include "data/STMPalette.h"
#include "data/ZoltImage.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Units.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScrollBar.h"
#include "resources/Resource.h"

namespace
{
constexpr COLORREF COLOR_NORMAL = RGB(255, 255, 255);
constexpr COLORREF COLOR_READ_ONLY = RGB(200, 200, 200);
constexpr COLORREF COLOR_MODIFIED = RGB(255, 255, 0);
constexpr COLORREF COLOR_MODIFIED_READ_ONLY = RGB(255, 255, 200);
constexpr int INTEGER_DIGITS = 8;
constexpr int DECIMALS = 6;
constexpr const char* NAME_USER_AMPLITUDE = "User Z Amplitude";
constexpr const char* NAME_USER_OFFSET = "User Z Scale Offset";

std::unique_ptr<CNumericColorEdit> NewEdit(CWnd* pParent)
{
    return std::make_unique<CNumericColorEdit>(pParent, COLOR_NORMAL, COLOR_READ_ONLY, COLOR_MODIFIED,
                                               COLOR_MODIFIED_READ_ONLY, RGB(0, 0, 0));
}

CString WithUnit(const char* pszFormat, const CString& unit)
{
    CString text;
    text.Format(pszFormat, unit.GetString());
    return text;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogZScaleControl, CZoltDialog)
ON_COMMAND(IDC_BUTTON_ZSCALE_OK, &CDialogZScaleControl::OnApply)
ON_COMMAND(IDC_BUTTON_RESTORE_Z_SCALE, &CDialogZScaleControl::OnRestore)
ON_COMMAND(IDC_BUTTON_ZSCALE_COPY_TO_CLIPBOARD, &CDialogZScaleControl::OnCopyToClipboard)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

CDialogZScaleControl::CDialogZScaleControl(CWnd* pView, const CZoltImage* pImage, double lfMinimum)
    : CZoltDialog(IDD_DIALOG_Z_SCALE_CONTROL, pView), m_pView(pView), m_lfMinimum(lfMinimum)
{
    m_pWorking.reset(dynamic_cast<CZoltImage*>(CGraph::CreateCopy(pImage)));
    if (pImage)
    {
        m_amplitude = pImage->GetZAmplitude();
        m_bRelative = pImage->IsRelativeZ();
        m_lfOpeningFactor = pImage->GetZScaleFactor();
        m_lfOpeningOffset = pImage->GetZScaleOffset();
    }
    m_strUnit = m_amplitude.GetNormalized().GetUnit();
    const double factor = ConvertUnitFactor(m_amplitude.GetUnit().GetString(), m_strUnit.GetString());
    m_lfFactorToUnit = factor > 0.0 ? factor : 1.0;
    m_pImageAmplitude = NewEdit(this);
    m_pUserAmplitude = NewEdit(this);
    m_pUserOffset = NewEdit(this);
    m_pUserMinimum = NewEdit(this);
    m_pUserMaximum = NewEdit(this);
    // The items keep pointers to their texts, so the texts must outlive the template's making.
    const CString strImageScale = WithUnit("Image Z Scale [%s]:", m_strUnit);
    const CString strUserScale = WithUnit("User Z Scale [%s]:", m_strUnit);
    const CString strUserOffset = WithUnit("User Z Offset [%s]:", m_strUnit);
    const std::vector<UnitItem_t> arrItems = {
        {"Button", "Z Scale Settings", BS_GROUPBOX, 5, 5, 200, 100, IDC_STATIC},
        {"Static", strImageScale, 0, 12, 20, 90, 10, IDC_STATIC_IMAGE_Z_SCALE},
        {"Edit", "", ES_READONLY, 105, 18, 70, 12, IDC_EDIT_IMAGE_Z_SCALE},
        {"Static", strUserScale, 0, 12, 40, 90, 10, IDC_STATIC_USER_Z_SCALE},
        {"Edit", "", WS_TABSTOP, 105, 38, 70, 12, IDC_EDIT_USER_Z_SCALE},
        {"ScrollBar", "", SBS_HORZ, 178, 38, 20, 12, IDC_SCROLL_USER_Z_SCALE},
        {"Static", strUserOffset, 0, 12, 60, 90, 10, IDC_STATIC_USER_Z_SCALE_OFFSET},
        {"Edit", "", WS_TABSTOP, 105, 58, 70, 12, IDC_EDIT_USER_Z_SCALE_OFFSET},
        {"ScrollBar", "", SBS_HORZ, 178, 58, 20, 12, IDC_SCROLL_USER_Z_SCALE_OFFSET},
        {"Button", "Restore Image Z scale", WS_TABSTOP, 12, 80, 100, 14, IDC_BUTTON_RESTORE_Z_SCALE},
        {"Button", "", BS_OWNERDRAW, 5, 110, 50, 50, IDC_PREVIEW_ZSCALE},
        {"Button", "Final Z Scale", BS_GROUPBOX, 212, 5, 136, 130, IDC_STATIC},
        {"Edit", "", WS_TABSTOP, 220, 18, 70, 12, IDC_EDIT_USER_Z_SCALE_MAX},
        {"Static", m_strUnit, 0, 294, 20, 30, 10, IDC_STATIC_MAX_UNIT},
        {"Button", "", BS_OWNERDRAW, 220, 34, 40, 80, IDC_BUTTON_LUT},
        {"Edit", "", WS_TABSTOP, 220, 118, 70, 12, IDC_EDIT_USER_Z_SCALE_MIN},
        {"Static", m_strUnit, 0, 294, 120, 30, 10, IDC_STATIC_MIN_UNIT},
        {"Button", "OK", WS_TABSTOP, 150, 145, 60, 14, IDC_BUTTON_ZSCALE_OK},
        {"Button", "Cancel", WS_TABSTOP, 215, 145, 60, 14, IDCANCEL},
        {"Button", "Copy to Clipboard", WS_TABSTOP, 280, 145, 68, 14, IDC_BUTTON_ZSCALE_COPY_TO_CLIPBOARD},
    };
    SetTemplateInDialogUnits(353, 166, arrItems);
}

CDialogZScaleControl::~CDialogZScaleControl() = default;

double CDialogZScaleControl::MinimumInUnit() const
{
    return m_bRelative ? 0.0 : m_lfFactorToUnit * m_lfMinimum;
}

BOOL CDialogZScaleControl::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText("Z scale control");
    const double amplitude = m_amplitude.GetValue(m_strUnit.GetString());
    const double factor = m_pWorking ? m_pWorking->GetZScaleFactor() : 1.0;
    // A factor that scales nothing shows the image's own amplitude.
    const double userAmplitude = factor > 0.0 && std::isfinite(factor) ? amplitude / factor : amplitude;
    const double offset = m_lfFactorToUnit * (m_pWorking ? m_pWorking->GetZScaleOffset() : 0.0);
    const double minimum = offset + MinimumInUnit();
    const struct
    {
        CNumericColorEdit* pEdit;
        int nID;
        const char* pszName;
        bool bSigned;
        bool bEditable;
        double lfValue;
    } edits[] = {
        {m_pImageAmplitude.get(), IDC_EDIT_IMAGE_Z_SCALE, "Image Z Amplitude", true, false, amplitude},
        {m_pUserAmplitude.get(), IDC_EDIT_USER_Z_SCALE, NAME_USER_AMPLITUDE, false, true, userAmplitude},
        {m_pUserOffset.get(), IDC_EDIT_USER_Z_SCALE_OFFSET, NAME_USER_OFFSET, true, true, offset},
        {m_pUserMinimum.get(), IDC_EDIT_USER_Z_SCALE_MIN, "User Z Scale Min", true, true, minimum},
        {m_pUserMaximum.get(), IDC_EDIT_USER_Z_SCALE_MAX, "User Z Scale Max", true, true,
         userAmplitude + minimum},
    };
    for (const auto& edit : edits)
    {
        edit.pEdit->SubclassEdit(edit.nID, this, edit.bSigned, INTEGER_DIGITS, DECIMALS, edit.bEditable,
                                 edit.lfValue, edit.pszName);
        if (edit.bEditable)
            edit.pEdit->SetSteps(1, 0.1, 0.01, 0.001);
        edit.pEdit->RefreshColor(false, true);
    }
    m_preview.SubclassDlgItem(IDC_PREVIEW_ZSCALE, this);
    m_lut.SubclassDlgItem(IDC_BUTTON_LUT, this);
    m_preview.InitPreview();
    SIZE removed = {};
    m_preview.MakeSquare(&removed);
    m_preview.SetGraph(m_pWorking.get());
    if (m_pWorking && m_pWorking->GetPalette())
        m_lut.m_pPalette = std::make_unique<CSTMPalette>(*m_pWorking->GetPalette());
    m_lut.m_bRuler = true;
    return TRUE;
}

void CDialogZScaleControl::SendToView()
{
    if (m_pView && m_pView->GetSafeHwnd() && m_pWorking)
        m_pView->SendMessage(WM_APPLY_Z_SCALE, 0, reinterpret_cast<LPARAM>(m_pWorking.get()));
}

bool CDialogZScaleControl::UpdateZScale(bool bFromMinMax)
{
    if (!m_pWorking || !m_pUserAmplitude)
        return false;
    double amplitude = m_pUserAmplitude->GetValue();
    double offset = m_pUserOffset->GetValue();
    if (bFromMinMax)
    {
        const double minimum = m_pUserMinimum->GetValue();
        amplitude = m_pUserMaximum->GetValue() - minimum;
        offset = m_bRelative ? minimum : minimum - MinimumInUnit();
    }
    if (!(amplitude > 0.0) || !std::isfinite(amplitude) || !std::isfinite(offset))
    {
        LogMessage("[CDialogZScaleControl::UpdateZScale] A user Z amplitude of %g is refused", amplitude);
        for (CNumericColorEdit* pEdit :
             {m_pUserAmplitude.get(), m_pUserOffset.get(), m_pUserMinimum.get(), m_pUserMaximum.get()})
            pEdit->SetValue(pEdit->GetAppliedValue(), false, true);
        MessageBeep(MB_ICONEXCLAMATION);
        return false;
    }
    m_pUserAmplitude->SetValue(amplitude, false, true);
    m_pUserOffset->SetValue(offset, false, true);
    const double minimum = offset + MinimumInUnit();
    m_pUserMinimum->SetValue(minimum, false, true);
    m_pUserMaximum->SetValue(minimum + amplitude, false, true);
    m_pWorking->SetZScaleFactor(m_amplitude.GetValue(m_strUnit.GetString()) / amplitude);
    m_pWorking->SetZScaleOffset(offset / m_lfFactorToUnit);
    for (CNumericColorEdit* pEdit :
         {m_pUserAmplitude.get(), m_pUserOffset.get(), m_pUserMinimum.get(), m_pUserMaximum.get()})
        pEdit->RefreshColor(false, true);
    SendToView();
    if (m_preview.GetSafeHwnd())
        m_preview.Refresh(FALSE, TRUE);
    return true;
}

void CDialogZScaleControl::RestoreImageZScale()
{
    m_pUserAmplitude->SetValue(m_pImageAmplitude->GetValue(), false, true);
    m_pUserOffset->SetValue(0.0, false, true);
    UpdateZScale(false);
}

void CDialogZScaleControl::OnOK()
{
    const CWnd* pFocus = GetFocus();
    // The image amplitude, the minimum and the maximum apply the final range.
    for (CNumericColorEdit* pEdit : {m_pImageAmplitude.get(), m_pUserMinimum.get(), m_pUserMaximum.get()})
        if (pEdit && pFocus && pEdit->GetSafeHwnd() == pFocus->GetSafeHwnd())
        {
            // A maximum below the minimum: the amplitude and the offset stand.
            UpdateZScale(m_pUserMinimum->GetValue() <= m_pUserMaximum->GetValue());
            return;
        }
    UpdateZScale(false);
}

void CDialogZScaleControl::OnCancel()
{
    if (m_pWorking)
    {
        m_pWorking->SetZScaleFactor(m_lfOpeningFactor);
        m_pWorking->SetZScaleOffset(m_lfOpeningOffset);
        SendToView();
    }
    EndDialog(IDCANCEL);
}

void CDialogZScaleControl::OnApply()
{
    SendToView();
    EndDialog(IDCANCEL);
}

void CDialogZScaleControl::OnRestore()
{
    RestoreImageZScale();
}

void CDialogZScaleControl::OnCopyToClipboard()
{
    CString minimum;
    CString maximum;
    minimum.Format("%.2lf", m_pUserMinimum->GetValue());
    maximum.Format("%.2lf", m_pUserMaximum->GetValue());
    if (m_lut.CopyToClipboard(minimum, maximum))
        ShowMessage(MESSAGE_COPIED);
}

void CDialogZScaleControl::OnHScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar)
{
    if (nSBCode != SB_LINELEFT && nSBCode != SB_LINERIGHT)
        return;
    const CWnd* pAmplitudeBar = GetDlgItem(IDC_SCROLL_USER_Z_SCALE);
    const CWnd* pOffsetBar = GetDlgItem(IDC_SCROLL_USER_Z_SCALE_OFFSET);
    CNumericColorEdit* pEdit = nullptr;
    if (pScrollBar && pAmplitudeBar && pScrollBar->GetSafeHwnd() == pAmplitudeBar->GetSafeHwnd())
        pEdit = m_pUserAmplitude.get();
    else if (pScrollBar && pOffsetBar && pScrollBar->GetSafeHwnd() == pOffsetBar->GetSafeHwnd())
        pEdit = m_pUserOffset.get();
    if (!pEdit)
        return;
    pEdit->Step(nSBCode == SB_LINERIGHT);
    UpdateZScale(false);
}
