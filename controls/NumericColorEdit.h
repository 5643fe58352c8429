#pragma once

#include "controls/ColorEditInterface.h"
#include "controls/NumericEdit.h"
#include "foundation/Interval.h"

// Posted to a field itself: its value becomes the applied one and it recolours; answers 0.
inline constexpr UINT WM_NUMERIC_REFRESH_COLOR = WM_APP + 0xDE;

// A number field whose background shows whether its value is the one its owner applied, and
// whose text turns red while the value lies outside a valid interval. GUI thread only, except
// PostSetValue and RefreshColor with async true.
class CNumericColorEdit : public CNumericEdit, public CColorEditInterface
{
public:
    static constexpr COLORREF OUT_OF_RANGE_TEXT_COLOR = 0x2828FC;
    // The acquisition bars' usual backgrounds: editable, read-only, and a value not yet applied.
    static constexpr COLORREF BAR_COLOR = RGB(255, 255, 255);
    static constexpr COLORREF BAR_READ_ONLY_COLOR = RGB(236, 233, 216);
    static constexpr COLORREF BAR_MODIFIED_COLOR = RGB(255, 255, 160);

    CNumericColorEdit(CWnd* pParent, COLORREF crNormal, COLORREF crReadOnly, COLORREF crModified,
                      COLORREF crModifiedReadOnly, COLORREF crText);

    BOOL SubclassEdit(int nID, CWnd* pParent, bool bAllowNegative, int nMaxIntegerDigits, int nDecimals,
                      bool bEditable, double lfValue, const CString& strName = "Value",
                      int nSignificantDigits = -1, int nScrollBarID = -1) override;
    void SetReadOnlyMode() override;
    void SetEditableMode() override;
    void Revert() override;

    // The shown value becomes the applied one and the field recolours; with async the field's
    // own thread does it later (the caller does not wait), so a value posted before is taken.
    void RefreshColor(bool bAsync, bool bSilent);
    // Any thread: shows the value and then applies it, in the field's thread.
    void PostSetValue(double lfValue);
    double GetAppliedValue() const { return m_lfAppliedValue; }

    void SetValidInterval(const CInterval<double>& interval) { m_validInterval = interval; }
    void SetValidRangeAll();
    void SetValidRangeNegative(bool bExcludeZero);
    void SetValidRangePositive(bool bExcludeZero);
    // The text colour follows the valid interval; FALSE when that redrew the field.
    bool UpdateColor();

    bool IsModified() const override { return GetValue() != m_lfAppliedValue; }
    bool IsReadOnly() const override { return IsReadOnlyMode() != FALSE; }

protected:
    void OnChangeReflect() override;
    BOOL GetControlColors(COLORREF* pText, COLORREF* pBackground) override;
    LRESULT OnRefreshColor(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    double m_lfAppliedValue = 0.12345678909876544;
    CInterval<double> m_validInterval;
    COLORREF m_crInRangeText;
};
