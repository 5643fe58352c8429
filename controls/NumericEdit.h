#pragma once

#include <vector>

#include "controls/SteppingNumber.h"
#include "platform/ui/Edit.h"

class CChannel;
class CNumericEditScrollBar;

inline constexpr UINT WM_NUMERIC_FOCUS_LOST = WM_APP + 0x3E;
inline constexpr UINT WM_NUMERIC_CHANGED = WM_APP + 0x3F;
inline constexpr UINT WM_NUMERIC_ENTER = WM_APP + 0x40;
inline constexpr UINT WM_NUMERIC_ESCAPE = WM_APP + 0x41;
// wParam the low and lParam the high 32 bits of the double to show.
inline constexpr UINT WM_NUMERIC_SET_VALUE = WM_APP + 0x42;
inline constexpr UINT WM_NUMERIC_SCROLLED = WM_APP + 0xF7;

// The number field of the program's dialogs: every key is checked before the field applies it,
// the value is shown rounded to its decimals without exponent, it steps by a plain, Shift or Ctrl
// step, and enforced limits hold when the field is left. A value is never changed silently: one
// with more integer digits than the field allows is clamped to the largest allowed, and a value
// that is not finite (or too large to show) is refused; both are logged. GUI thread only, except
// SendSetValue.
class CNumericEdit : public CEdit
{
public:
    explicit CNumericEdit(CWnd* pParent = nullptr);
    ~CNumericEdit() override;

    virtual BOOL SubclassEdit(int nID, CWnd* pParent, bool bAllowNegative, int nMaxIntegerDigits,
                              int nDecimals, bool bEditable, double lfValue, const CString& strName = "Value",
                              int nSignificantDigits = -1, int nScrollBarID = -1);
    virtual void SetReadOnlyMode();
    virtual void SetEditableMode();
    virtual void Revert();
    virtual void Reformat();

    // FALSE when the value was refused (not finite, too large to show) or there is no window.
    BOOL SetValue(double lfValue, bool bKeepLastAccepted = false, bool bSilent = false);
    double GetValue() const { return m_number.GetValue(); }
    // Any thread: post true queues the value (the way for workers); post false waits for the
    // field's thread, at most SEND_MESSAGE_TIMEOUT_MS. FALSE when the value did not arrive.
    BOOL SendSetValue(double lfValue, bool bPost);

    void SetDecimals(int nDecimals);
    int GetDecimals() const { return m_nDecimals; }
    void SetSignificantDigits(int nDigits) { m_nSignificantDigits = nDigits; }
    // The integer digits a typed or set value may have.
    void SetMaxIntegerDigits(int nDigits) { m_nMaxIntegerDigits = nDigits; }
    void SetAllowNegative(bool bAllow) { m_bPositiveOnly = !bAllow; }
    int GetMaxIntegerDigits() const { return m_nMaxIntegerDigits; }
    // The name the field's log lines give it.
    void SetName(const CString& strName) { m_strName = strName; }
    CString GetName() const { return m_strName; }
    void SetDisplayFactor(double lfFactor);
    double GetDisplayFactor() const { return m_lfDisplayFactor; }
    void SetNotifyParent(bool bNotify) { m_bNotifyParent = bNotify; }
    void SetPeriod(int nPeriod) { m_nPeriod = nPeriod; }
    void SetQuantum(bool bOn, double lfQuantum);
    bool GetQuantum(double* pQuantum) const;
    void SetMinimum(double lfLimit, bool bEnforce);
    void SetMaximum(double lfLimit, bool bEnforce);
    double GetMinimum() const { return m_lfMinimum; }
    double GetMaximum() const { return m_lfMaximum; }
    void SetSteps(int nMode, double lfPlain, double lfShift, double lfCtrl);
    void SetStepMode(int nRule) { m_number.SetSnapRule(nRule); }
    int SetAllowedValues(const double* pValues, int nCount);
    int SetAllowedValuesFromArray(const std::vector<double>& arrValues);
    double GetNearestAllowedValue(double x) const { return m_number.GetNearestAllowedValue(x); }
    double GetSteppedValue(bool bUp);
    double Step(bool bUp);
    // The enforced limits become the physical values of the DAC codes -DAC_CODE_LIMIT and
    // DAC_CODE_LIMIT in the unit (the channel's current one for ""); with a previous channel the
    // value keeps its DAC code through the change of channel. The value shown, held inside the
    // limits. Without channel, without channels or when the channel lacks the unit (logged),
    // nothing changes; a previous channel that lacks its unit leaves the value as it is.
    double SetRangeFromChannel(CChannel* pChannel, const CString& strUnit, CChannel* pPrevious,
                               const CString& strPreviousUnit);
    BOOL IsReadOnlyMode() const { return m_bReadOnly ? TRUE : FALSE; }
    // The text grammar: sign, integer digits within the maximum, a point only with decimals.
    BOOL ValidateText(const CString& strText) const;
    double GetResolution() const;

    bool m_bKeepLastBelowMinimum = false;
    bool m_bKeepLastAboveMaximum = false;
    bool m_bShowRangeMessages = true;

protected:
    // Reflected EN_CHANGE: parses the text, stores the value and tells the parent; a coloured
    // field recolours after it.
    virtual void OnChangeReflect();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    LRESULT OnSetValueMessage(WPARAM wParam, LPARAM lParam);

    void NormalizeText();
    void EnforceRange();
    double WrapIntoPeriod(double lfShown) const;
    CString SimulateEdit(const CString& strText, UINT nKey) const;
    CString FormatShown(double lfShown) const;
    double LargestShown() const;

    CWnd* m_pParentWnd;
    int m_nMaxIntegerDigits = 0x7fff;
    int m_nDecimals = 4;
    bool m_bPositiveOnly = false;
    bool m_bReadOnly = false;
    int m_nSignificantDigits = -1;
    int m_nPeriod = -1;
    double m_lfDisplayFactor = 1.0;
    bool m_bNotifyParent = true;
    CString m_strName = "Value";
    CSteppingNumber m_number;
    double m_lfMinimum = -1e27;
    double m_lfMaximum = 1e27;
    bool m_bMinimumEnforced = false;
    bool m_bMaximumEnforced = false;
    double m_lfLastAccepted = 0.0;
    bool m_bKeyUpHandled = false;
    bool m_bKeyDownInProgress = false;
    bool m_bCharHandled = false;
    double m_lfPlainStep = 0.0;
    double m_lfShiftStep = 0.0;
    double m_lfCtrlStep = 0.0;
    CNumericEditScrollBar* m_pScrollBar = nullptr;
    bool m_bQuantum = false;
    double m_lfQuantum = 0.0;
    int m_nLastMultiple = 0;

    DECLARE_MESSAGE_MAP()
};
