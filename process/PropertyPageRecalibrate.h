#pragma once

#include "controls/NumericEdit.h"
#include "foundation/Measure.h"
#include "platform/ui/ComboBox.h"
#include "shell/ZoltPropertyPage.h"

class CGraph;
class CPropertySheetRecalibrate;

// One axis of the "Recalibrate" sheet: the axis's source amplitude, maximum and minimum and five
// linked destination values (amplitude, maximum, minimum, factor, offset) in a chosen unit. The
// page knows its axis by its caption. GUI thread only.
class CPropertyPageRecalibrate : public CZoltPropertyPage
{
public:
    static constexpr const char* CAPTION_X = "X Axis";
    static constexpr const char* CAPTION_Y = "Y Axis";
    static constexpr const char* CAPTION_Z = "Z Axis";
    // The destination values a change can come through.
    enum _eValue : int
    {
        VALUE_AMPLITUDE,
        VALUE_MAXIMUM,
        VALUE_MINIMUM,
        VALUE_FACTOR,
        VALUE_OFFSET
    };

    CPropertyPageRecalibrate(const char* pszCaption, CGraph* pGraph, CPropertySheetRecalibrate* pSheet,
                             int iZValue);
    ~CPropertyPageRecalibrate() override = default;

    const char* GetRuntimeClassName() const override { return "CPropertyPageRecalibrate"; }
    BOOL OnInitDialog() override;
    void OnOK() override;

    bool IsXPage() const { return m_strCaption == CAPTION_X; }
    bool IsYPage() const { return m_strCaption == CAPTION_Y; }
    bool IsZPage() const { return m_strCaption == CAPTION_Z; }
    // The axis's current amplitude, maximum and minimum; maximum and minimum in the amplitude's
    // unit, positions with the offset. 0 "a.u." for an axis the graph has not.
    CMeasure GetSource(int iValue) const;
    // A new destination value as typed, and everything linked to it recomputed and shown; with
    // bTyped the value's own field, still being typed into, keeps its text.
    void ChangeValue(int iValue, double lfValue, bool bTyped = false);
    // The values mirrored from the other lateral page (square pixels), c converting its unit
    // into this page's.
    void Mirror(int iValue, const CPropertyPageRecalibrate& other, double c);
    // A new destination unit, as chosen in the combo.
    void ChangeUnit(const CString& unit);
    // Both boxes enabled and ticked (force or the sheet's flag) when the X and Y units convert,
    // else disabled and cleared, with the sheet's flag.
    void CheckSquarePixels(bool bForce);
    // The check box and the destination controls as the sheet's flag says.
    void ShowSquarePixels();

    double m_dMaxDest;
    double m_dMinDest;
    double m_dAmpDest;
    double m_dFactor = 1.0;
    double m_dOffset = 0.0;
    CString m_strUnit;
    int m_iZValue;
    bool m_bInitialised = false;

protected:
    LRESULT OnNumericChanged(WPARAM wParam, LPARAM lParam);
    void OnUnitChanged();
    void OnSquarePixels();

    DECLARE_MESSAGE_MAP()

private:
    // Max and Min from F and O; with bAllowSwap a negative factor on the Z page exchanges them.
    void LimitsFromFactor(bool bAllowSwap);
    // Every destination field shows its value, but the field of iTypedValue (none with -1).
    void ShowValues(int iTypedValue = -1);

    CString m_strCaption;
    CGraph* m_pGraph;
    CPropertySheetRecalibrate* m_pSheet;
    CMeasure m_source[3];
    CNumericEdit m_editAmplitude;
    CNumericEdit m_editMaximum;
    CNumericEdit m_editMinimum;
    CNumericEdit m_editFactor;
    CNumericEdit m_editOffset;
    CComboBox m_comboUnit;
    CComboBox m_comboZValue;
};
