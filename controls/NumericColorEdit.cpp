#include "controls/NumericColorEdit.h"

#include <cfloat>

#include "platform/ui/GuiThread.h"

BEGIN_MESSAGE_MAP(CNumericColorEdit, CNumericEdit)
ON_MESSAGE(WM_NUMERIC_REFRESH_COLOR, &CNumericColorEdit::OnRefreshColor)
END_MESSAGE_MAP()

CNumericColorEdit::CNumericColorEdit(CWnd* pParent, COLORREF crNormal, COLORREF crReadOnly,
                                     COLORREF crModified, COLORREF crModifiedReadOnly, COLORREF crText)
    : CNumericEdit(pParent),
      CColorEditInterface(crNormal, crReadOnly, crModified, crModifiedReadOnly, crText),
      m_crInRangeText(crText)
{
    SetValidRangeAll();
}

BOOL CNumericColorEdit::SubclassEdit(int nID, CWnd* pParent, bool bAllowNegative, int nMaxIntegerDigits,
                                     int nDecimals, bool bEditable, double lfValue, const CString& strName,
                                     int nSignificantDigits, int nScrollBarID)
{
    if (!CNumericEdit::SubclassEdit(nID, pParent, bAllowNegative, nMaxIntegerDigits, nDecimals, bEditable,
                                    lfValue, strName, nSignificantDigits, nScrollBarID))
        return FALSE;
    RefreshColor(false, false);
    return TRUE;
}

void CNumericColorEdit::SetReadOnlyMode()
{
    const bool bWasReadOnly = IsReadOnlyMode() != FALSE;
    CNumericEdit::SetReadOnlyMode();
    if (!bWasReadOnly)
        OnChangeReflect();
}

void CNumericColorEdit::SetEditableMode()
{
    const bool bWasReadOnly = IsReadOnlyMode() != FALSE;
    CNumericEdit::SetEditableMode();
    if (bWasReadOnly)
        OnChangeReflect();
}

void CNumericColorEdit::Revert()
{
    SetValue(m_lfAppliedValue);
}

void CNumericColorEdit::RefreshColor(bool bAsync, bool bSilent)
{
    if (bAsync)
    {
        // The value is read in the field's thread, behind whatever was posted to it before.
        const HWND hWnd = GetSafeHwnd();
        PostToGuiThread(
            [hWnd, bSilent]
            {
                if (auto* pEdit = dynamic_cast<CNumericColorEdit*>(CWnd::FromHandle(hWnd)))
                    pEdit->RefreshColor(false, bSilent);
            });
        return;
    }
    m_lfAppliedValue = GetValue();
    if (bSilent)
        SetNotifyParent(false);
    OnChangeReflect();
    if (bSilent)
        SetNotifyParent(true);
}

void CNumericColorEdit::PostSetValue(double lfValue)
{
    if (!GetSafeHwnd())
        return;
    SendSetValue(lfValue, true);
    PostMessage(WM_NUMERIC_REFRESH_COLOR, 0, reinterpret_cast<LPARAM>(this));
}

void CNumericColorEdit::SetValidRangeAll()
{
    m_validInterval = CInterval<double>(-DBL_MAX, DBL_MAX, INTERVAL_CLOSED);
    UpdateColor();
}

void CNumericColorEdit::SetValidRangeNegative(bool bExcludeZero)
{
    m_validInterval = CInterval<double>(-DBL_MAX, 0.0, bExcludeZero ? INTERVAL_OPEN_UPPER : INTERVAL_CLOSED);
    UpdateColor();
}

void CNumericColorEdit::SetValidRangePositive(bool bExcludeZero)
{
    m_validInterval = CInterval<double>(0.0, DBL_MAX, bExcludeZero ? INTERVAL_OPEN_LOWER : INTERVAL_CLOSED);
    UpdateColor();
}

bool CNumericColorEdit::UpdateColor()
{
    const COLORREF crOld = m_crText;
    m_crText = m_validInterval.Contains(GetValue()) ? m_crInRangeText : OUT_OF_RANGE_TEXT_COLOR;
    if (GetSafeHwnd() && m_crText != crOld)
    {
        RefreshColors();
        return false;
    }
    return true;
}

void CNumericColorEdit::OnChangeReflect()
{
    CNumericEdit::OnChangeReflect();
    if (UpdateColor() && GetSafeHwnd())
        RefreshColors();
}

BOOL CNumericColorEdit::GetControlColors(COLORREF* pText, COLORREF* pBackground)
{
    return CtlColor(pText, pBackground);
}

LRESULT CNumericColorEdit::OnRefreshColor(WPARAM, LPARAM)
{
    RefreshColor(false, false);
    return 0;
}
