#include "controls/NumericEdit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "controls/ChannelListSource.h"
#include "controls/NumericEditScrollBar.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/NumberTexts.h"
#include "foundation/Rounding.h"
#include "platform/win/CRuntime.h"

namespace
{
// The shown text must stay below 2^63 in magnitude to be formatted without exponent.
constexpr double LARGEST_FORMATTED = 9.2e18;

double ParseLeadingNumber(const CString& strText)
{
    const char* psz = strText.GetString();
    size_t n = 0;
    if (psz[n] == '-')
        ++n;
    bool bDigits = false;
    while (psz[n] >= '0' && psz[n] <= '9')
        ++n, bDigits = true;
    if (psz[n] == '.')
    {
        ++n;
        while (psz[n] >= '0' && psz[n] <= '9')
            ++n, bDigits = true;
    }
    if (!bDigits)
        return 0.0;
    return AtofC(CString(psz, static_cast<int>(n)));
}
} // namespace

BEGIN_MESSAGE_MAP(CNumericEdit, CEdit)
ON_WM_CHAR()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_MESSAGE(WM_NUMERIC_SET_VALUE, &CNumericEdit::OnSetValueMessage)
ON_CONTROL_REFLECT(EN_CHANGE, &CNumericEdit::OnChangeReflect)
END_MESSAGE_MAP()

CNumericEdit::CNumericEdit(CWnd* pParent) : m_pParentWnd(pParent) {}

CNumericEdit::~CNumericEdit()
{
    delete m_pScrollBar;
}

BOOL CNumericEdit::SubclassEdit(int nID, CWnd* pParent, bool bAllowNegative, int nMaxIntegerDigits,
                                int nDecimals, bool bEditable, double lfValue, const CString& strName,
                                int nSignificantDigits, int nScrollBarID)
{
    m_pParentWnd = pParent;
    if (!GetSafeHwnd() && !SubclassDlgItem(static_cast<UINT>(nID), pParent))
        return FALSE;
    m_nMaxIntegerDigits = nMaxIntegerDigits;
    m_bPositiveOnly = !bAllowNegative;
    SetDecimals(nDecimals);
    m_nSignificantDigits = nSignificantDigits;
    if (bEditable)
        SetEditableMode();
    else
        SetReadOnlyMode();
    SetValue(lfValue);
    if (strName != "Value")
        m_strName = strName;
    if (nScrollBarID != -1)
    {
        delete m_pScrollBar;
        m_pScrollBar = new CNumericEditScrollBar;
        if (!m_pScrollBar->AttachToEdit(nScrollBarID, pParent, this))
            LogMessage("[CNumericEdit::SubclassEdit] %s: no scroll bar %d", m_strName.GetString(),
                       nScrollBarID);
    }
    return TRUE;
}

void CNumericEdit::SetReadOnlyMode()
{
    m_bReadOnly = true;
}

void CNumericEdit::SetEditableMode()
{
    m_bReadOnly = false;
}

void CNumericEdit::Revert() {}

void CNumericEdit::SetDecimals(int nDecimals)
{
    m_nDecimals = nDecimals > 9 ? 9 : nDecimals;
}

void CNumericEdit::SetDisplayFactor(double lfFactor)
{
    if (lfFactor == 0.0 || !std::isfinite(lfFactor))
    {
        LogMessage("[CNumericEdit::SetDisplayFactor] %s: refused factor %g", m_strName.GetString(), lfFactor);
        return;
    }
    m_lfDisplayFactor = lfFactor;
}

void CNumericEdit::SetQuantum(bool bOn, double lfQuantum)
{
    m_bQuantum = bOn;
    m_lfQuantum = lfQuantum;
}

bool CNumericEdit::GetQuantum(double* pQuantum) const
{
    if (pQuantum)
        *pQuantum = m_lfQuantum;
    return m_bQuantum;
}

void CNumericEdit::SetMinimum(double lfLimit, bool bEnforce)
{
    lfLimit = RoundToDecimals(lfLimit, m_nDecimals);
    if (m_nSignificantDigits > 0)
        lfLimit = RoundToSignificantDigits(lfLimit, m_nSignificantDigits);
    m_lfMinimum = lfLimit;
    if (bEnforce)
        m_bMinimumEnforced = true;
}

void CNumericEdit::SetMaximum(double lfLimit, bool bEnforce)
{
    lfLimit = RoundToDecimals(lfLimit, m_nDecimals);
    if (m_nSignificantDigits > 0)
        lfLimit = RoundToSignificantDigits(lfLimit, m_nSignificantDigits);
    m_lfMaximum = lfLimit;
    if (bEnforce)
        m_bMaximumEnforced = true;
}

double CNumericEdit::SetRangeFromChannel(CChannel* pChannel, const CString& strUnit, CChannel* pPrevious,
                                         const CString& strPreviousUnit)
{
    if (!pChannel)
        return GetValue();
    CChannelListSource* pSource = GetChannelListSource();
    if (!pSource)
    {
        LogMessage("[CNumericEdit::SetRangeFromChannel] %s: no channels to take the range from",
                   m_strName.GetString());
        return GetValue();
    }
    const auto UnitOf = [pSource](CChannel* pOf, const CString& strOf)
    { return strOf.IsEmpty() ? pSource->GetUnitIndex(pOf) : pSource->FindUnit(pOf, strOf); };
    const int iUnit = UnitOf(pChannel, strUnit);
    if (iUnit < 0)
    {
        LogMessage("[CNumericEdit::SetRangeFromChannel] %s: the channel has no unit %s",
                   m_strName.GetString(), strUnit.GetString());
        return GetValue();
    }
    double lfLow = pSource->DACToPhysicalForUnit(pChannel, -DAC_CODE_LIMIT, iUnit);
    double lfHigh = pSource->DACToPhysicalForUnit(pChannel, DAC_CODE_LIMIT, iUnit);
    if (lfHigh < lfLow)
        std::swap(lfLow, lfHigh);
    SetMinimum(lfLow, true);
    SetMaximum(lfHigh, true);
    double lfValue = GetValue();
    if (pPrevious)
    {
        const int iPreviousUnit = UnitOf(pPrevious, strPreviousUnit);
        if (iPreviousUnit >= 0)
            lfValue = pSource->DACToPhysicalForUnit(
                pChannel, pSource->PhysicalToDACForUnit(pPrevious, lfValue, iPreviousUnit), iUnit);
        else
            LogMessage("[CNumericEdit::SetRangeFromChannel] %s: the previous channel has no unit %s",
                       m_strName.GetString(), strPreviousUnit.GetString());
    }
    SetValue(std::clamp(lfValue, m_lfMinimum, m_lfMaximum));
    return GetValue();
}

void CNumericEdit::SetSteps(int nMode, double lfPlain, double lfShift, double lfCtrl)
{
    m_number.SetMode(nMode, lfPlain);
    m_lfPlainStep = lfPlain;
    m_lfShiftStep = lfShift;
    m_lfCtrlStep = lfCtrl;
}

int CNumericEdit::SetAllowedValues(const double* pValues, int nCount)
{
    return m_number.SetAllowedValues(pValues, nCount, m_nDecimals);
}

int CNumericEdit::SetAllowedValuesFromArray(const std::vector<double>& arrValues)
{
    return SetAllowedValues(arrValues.data(), static_cast<int>(arrValues.size()));
}

double CNumericEdit::GetResolution() const
{
    return std::pow(10.0, -m_nDecimals);
}

double CNumericEdit::WrapIntoPeriod(double lfShown) const
{
    if (m_nPeriod <= 0)
        return lfShown;
    double lfWrapped = std::fmod(lfShown, static_cast<double>(m_nPeriod));
    if (lfWrapped < 0)
        lfWrapped += m_nPeriod;
    return lfWrapped;
}

double CNumericEdit::LargestShown() const
{
    const int nDigits = m_nMaxIntegerDigits < 1 ? 1 : m_nMaxIntegerDigits;
    if (nDigits >= 19)
        return LARGEST_FORMATTED;
    return std::pow(10.0, nDigits) - (m_nDecimals > 0 ? GetResolution() : 1.0);
}

CString CNumericEdit::FormatShown(double lfShown) const
{
    CString strText = FormatFixedDecimals(lfShown, m_nDecimals > 0 ? m_nDecimals : 0, false);
    // Zeros are trimmed only after a point: 100 with no decimals stays 100.
    if (strText.Find('.') >= 0)
    {
        while (!strText.IsEmpty() && strText[strText.GetLength() - 1] == '0')
            strText.Delete(strText.GetLength() - 1);
        if (!strText.IsEmpty() && strText[strText.GetLength() - 1] == '.')
            strText.Delete(strText.GetLength() - 1);
    }
    if (strText == "-0")
        strText = "0";
    return strText.IsEmpty() ? CString("0") : strText;
}

BOOL CNumericEdit::SetValue(double lfValue, bool bKeepLastAccepted, bool bSilent)
{
    if (!GetSafeHwnd())
        return FALSE;
    if (!std::isfinite(lfValue))
    {
        LogMessage("[CNumericEdit::SetValue] %s: refused the value %g", m_strName.GetString(), lfValue);
        return FALSE;
    }
    if (m_nSignificantDigits > 0)
        lfValue = RoundToSignificantDigits(lfValue, m_nSignificantDigits);
    if (m_bQuantum && m_lfQuantum > 0)
        lfValue = RoundToMultiple(m_lfQuantum, lfValue, &m_nLastMultiple);
    double lfShown = WrapIntoPeriod(lfValue * m_lfDisplayFactor);
    if (!std::isfinite(lfShown) || std::fabs(lfShown) >= LARGEST_FORMATTED)
    {
        if (m_nMaxIntegerDigits < 19)
            lfShown = std::copysign(LargestShown(), lfShown);
        else
        {
            LogMessage("[CNumericEdit::SetValue] %s: refused the value %g, too large to show",
                       m_strName.GetString(), lfValue);
            return FALSE;
        }
    }
    CString strText = FormatShown(lfShown);
    if (!ValidateText(strText))
    {
        const double lfAllowed =
            lfShown < 0 && m_bPositiveOnly ? 0.0 : std::copysign(LargestShown(), lfShown);
        LogMessage("[CNumericEdit::SetValue] %s: %s is outside the field, shown as %s", m_strName.GetString(),
                   strText.GetString(), FormatShown(lfAllowed).GetString());
        strText = FormatShown(lfAllowed);
    }
    const bool bNotify = m_bNotifyParent;
    if (bSilent)
        m_bNotifyParent = false;
    CString strCurrent;
    GetWindowText(strCurrent);
    if (strCurrent == strText)
        OnChangeReflect();
    else
        SetWindowText(strText);
    m_bNotifyParent = bSilent ? true : bNotify;
    if (!bKeepLastAccepted)
        m_lfLastAccepted = GetValue();
    return TRUE;
}

BOOL CNumericEdit::SendSetValue(double lfValue, bool bPost)
{
    std::uint64_t uBits = 0;
    std::memcpy(&uBits, &lfValue, sizeof(uBits));
    const auto wParam = static_cast<WPARAM>(uBits & 0xFFFFFFFFu);
    const auto lParam = static_cast<LPARAM>(uBits >> 32);
    const HWND hWnd = GetSafeHwnd();
    if (bPost)
        return ::PostMessage(hWnd, WM_NUMERIC_SET_VALUE, wParam, lParam);
    return ::SendMessage(hWnd, WM_NUMERIC_SET_VALUE, wParam, lParam) ? TRUE : FALSE;
}

LRESULT CNumericEdit::OnSetValueMessage(WPARAM wParam, LPARAM lParam)
{
    const std::uint64_t uBits =
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(lParam)) << 32) | (wParam & 0xFFFFFFFFu);
    double lfValue = 0.0;
    std::memcpy(&lfValue, &uBits, sizeof(lfValue));
    // Non-zero tells a sender that the value arrived.
    return SetValue(lfValue) ? 1 : 0;
}

void CNumericEdit::OnChangeReflect()
{
    if (!GetSafeHwnd())
        return;
    CString strText;
    GetWindowText(strText);
    double lfValue = ParseLeadingNumber(strText) / m_lfDisplayFactor;
    if (m_nSignificantDigits > 0)
        lfValue = RoundToSignificantDigits(lfValue, m_nSignificantDigits);
    m_number.SetValue(lfValue);
    if (m_pParentWnd && m_bNotifyParent)
        m_pParentWnd->SendMessage(WM_NUMERIC_CHANGED, 0, reinterpret_cast<LPARAM>(this));
}

BOOL CNumericEdit::ValidateText(const CString& strText) const
{
    int nState = 1;
    int nCount = 0;
    for (int i = 0; i < strText.GetLength();)
    {
        const char c = strText[i];
        const bool bDigit = c >= '0' && c <= '9';
        switch (nState)
        {
        case 1:
            if (c == '-')
            {
                if (m_bPositiveOnly)
                    return FALSE;
                ++i;
            }
            nState = 2;
            break;
        case 2:
            if (c == '.' && m_nDecimals > 0)
                nState = 4;
            else if (bDigit)
            {
                nCount = 1;
                nState = 3;
            }
            else
                return FALSE;
            ++i;
            break;
        case 3:
            if (bDigit)
            {
                if (++nCount > m_nMaxIntegerDigits)
                    return FALSE;
            }
            else if (c == '.' && m_nDecimals > 0)
            {
                nCount = 0;
                nState = 4;
            }
            else
                return FALSE;
            ++i;
            break;
        default:
            if (!bDigit || ++nCount > m_nDecimals)
                return FALSE;
            ++i;
            break;
        }
    }
    return TRUE;
}

CString CNumericEdit::SimulateEdit(const CString& strText, UINT nKey) const
{
    int nStart = 0;
    int nEnd = 0;
    GetSel(nStart, nEnd);
    // With a selection, Backspace and Delete remove the selection only, as the field does, also
    // one that starts at the first character; a Backspace at the start without one changes nothing.
    const bool bSelection = nEnd > nStart;
    if (nKey == VK_BACK)
        return strText.Left(bSelection || nStart == 0 ? nStart : nStart - 1) + strText.Mid(nEnd);
    if (nKey == static_cast<UINT>(-1))
        return strText.Left(nStart) + strText.Mid(bSelection ? nEnd : nEnd + 1);
    return strText.Left(nStart) + CString(static_cast<char>(nKey)) + strText.Mid(nEnd);
}

void CNumericEdit::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (nChar == VK_SHIFT)
    {
        Default();
        return;
    }
    if (m_bKeyDownInProgress || m_bReadOnly)
        return;
    m_bKeyDownInProgress = true;
    m_bKeyUpHandled = false;
    m_bCharHandled = false;
    if (nChar == VK_DELETE)
    {
        CString strText;
        GetWindowText(strText);
        if (!ValidateText(SimulateEdit(strText, static_cast<UINT>(-1))))
            return;
    }
    Default();
}

void CNumericEdit::OnChar(UINT nChar, UINT, UINT)
{
    if (nChar == 0x10)
    {
        Default();
        return;
    }
    const bool bCtrl = GetKeyState(VK_CONTROL) < 0;
    if (bCtrl && nChar == 0x03)
    {
        SendMessage(WM_COPY);
        return;
    }
    if (bCtrl && nChar == 0x18)
    {
        SendMessage(m_bReadOnly ? WM_COPY : WM_CUT);
        return;
    }
    if (bCtrl && nChar == 0x16)
    {
        if (m_bReadOnly)
            return;
        CString strSaved;
        GetWindowText(strSaved);
        SendMessage(WM_PASTE);
        CString strPasted;
        GetWindowText(strPasted);
        if (!ValidateText(strPasted))
            SetWindowText(strSaved);
        return;
    }
    if (m_bCharHandled || m_bReadOnly)
        return;
    m_bCharHandled = true;
    const bool bConsidered =
        (nChar >= '0' && nChar <= '9') || nChar == '-' || nChar == '.' || nChar == VK_BACK;
    if (!bConsidered)
        return;
    CString strText;
    GetWindowText(strText);
    if (ValidateText(SimulateEdit(strText, nChar)))
        Default();
}

void CNumericEdit::OnKeyUp(UINT nChar, UINT, UINT)
{
    if (nChar == VK_RETURN && m_pParentWnd)
        Reformat();
    else if (nChar == VK_ESCAPE && m_pParentWnd)
    {
        m_pParentWnd->PostMessage(WM_NUMERIC_ESCAPE, 0, reinterpret_cast<LPARAM>(this));
        Revert();
    }
    Default();
    if (nChar == VK_SHIFT || m_bKeyUpHandled || m_bReadOnly)
        return;
    m_bKeyUpHandled = true;
    m_bKeyDownInProgress = false;
}

void CNumericEdit::OnSetFocus(CWnd*)
{
    Default();
    CString strText;
    GetWindowText(strText);
    SetSel(strText.GetLength(), strText.GetLength());
}

void CNumericEdit::NormalizeText()
{
    CString strText;
    GetWindowText(strText);
    if (strText.SpanIncluding("0-.").GetLength() == strText.GetLength())
        strText = "0";
    else if (strText[strText.GetLength() - 1] == '.')
        strText.Delete(strText.GetLength() - 1);
    SetWindowText(strText);
}

void CNumericEdit::EnforceRange()
{
    const double lfValue = GetValue();
    if (m_bMinimumEnforced && lfValue < m_lfMinimum)
    {
        SetValue(m_bKeepLastBelowMinimum ? m_lfLastAccepted : m_lfMinimum);
        if (m_bShowRangeMessages)
            ShowMessage(m_strName + (m_bKeepLastBelowMinimum
                                         ? " too small. We will use the last value allowed"
                                         : " too small. We will adjust to the minimum allowed"));
    }
    if (m_bMaximumEnforced && GetValue() > m_lfMaximum)
    {
        SetValue(m_bKeepLastAboveMaximum ? m_lfLastAccepted : m_lfMaximum);
        if (m_bShowRangeMessages)
            ShowMessage(m_strName + (m_bKeepLastAboveMaximum
                                         ? " too big. We will use the last value allowed"
                                         : " too big. We will adjust to the maximum allowed"));
    }
}

void CNumericEdit::OnKillFocus(CWnd*)
{
    Default();
    if (!GetSafeHwnd())
        return;
    NormalizeText();
    EnforceRange();
    SetValue(WrapIntoPeriod(GetValue()));
    if (m_pParentWnd)
        m_pParentWnd->SendMessage(WM_NUMERIC_FOCUS_LOST, 0, reinterpret_cast<LPARAM>(this));
}

void CNumericEdit::Reformat()
{
    if (m_pParentWnd)
        m_pParentWnd->PostMessage(WM_NUMERIC_ENTER, 0, reinterpret_cast<LPARAM>(this));
    NormalizeText();
    EnforceRange();
    SetValue(WrapIntoPeriod(GetValue()));
}

double CNumericEdit::GetSteppedValue(bool bUp)
{
    const double lfValue = GetValue();
    if (m_number.GetMode() != 2)
    {
        const double lfStep = GetKeyState(VK_SHIFT) < 0     ? m_lfShiftStep
                              : GetKeyState(VK_CONTROL) < 0 ? m_lfCtrlStep
                                                            : m_lfPlainStep;
        m_number.SetMode(m_number.GetMode(), lfStep);
    }
    double lfNext = m_number.GetNext(bUp);
    if (m_number.GetMode() == 1 && std::fabs(lfValue - lfNext) < GetResolution())
        lfNext = bUp ? lfValue + GetResolution() : lfValue - GetResolution();
    if (lfNext > m_lfMaximum)
        return m_bKeepLastAboveMaximum ? lfValue : m_lfMaximum;
    if (lfNext < m_lfMinimum)
        return m_bKeepLastBelowMinimum ? lfValue : m_lfMinimum;
    return lfNext;
}

double CNumericEdit::Step(bool bUp)
{
    const double lfNext = GetSteppedValue(bUp);
    SetValue(lfNext);
    return lfNext;
}
