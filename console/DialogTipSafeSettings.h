#pragma once

#include <memory>
#include <vector>

#include "controls/ZoltComboBox.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CButton;
class CChannel;
class CNumericColorEdit;
class CScrollBar;
class CTipSafeSettings;

// The acquisition frame's tip-safe bar: switches tip safe on and off, edits its Z lift, watched
// channel, limit and safe side in the acquisition's tip-safe settings, lights a warning when the
// board reported that the limit was crossed, and tells in its tooltip the range of the signal in
// which measuring is safe. The board takes the settings with the next parameter block. Without
// settings its handlers do nothing. GUI thread.
class CDialogTipSafeSettings : public CZoltDialogBar
{
public:
    CDialogTipSafeSettings();
    ~CDialogTipSafeSettings() override;

    const char* GetRuntimeClassName() const override { return "CDialogTipSafeSettings"; }

    void InitToolTips() override;
    // The bar's heading; for the bar itself, while tip safe is on and its channel exists, the
    // range of the signal in which measuring is allowed.
    CString GetToolTipHeader(UINT nID) override;

    // Set by the board's tip-safe event, cleared by a click on the light.
    void SetLimitExceeded(bool bExceeded) { m_bLimitExceeded = bExceeded; }
    bool IsLimitExceeded() const { return m_bLimitExceeded; }
    // The light's icon: lit only while tip safe is on and the limit was crossed.
    void UpdateLightButton();
    void UpdateActivateButton();
    // The Z lift's range: 0 to the Z a full-scale Z DAC count gives.
    void UpdateZLiftRange();
    // The limit's range: the channel's value of 0 V to that of the half range (10 V with lock-in
    // board 0, else 3 V).
    void UpdateValueRange();
    void UpdateValueLabel();
    void UpdateStatusToolTip();

    CNumericColorEdit* GetZLiftEdit() const { return m_pEditZLift.get(); }
    CNumericColorEdit* GetValueEdit() const { return m_pEditValue.get(); }
    CZoltComboBox& GetChannelCombo() { return m_comboChannel; }
    int GetLightIcon() const { return m_iLightIcon; }
    int GetActivateIcon() const { return m_iActivateIcon; }

protected:
    BOOL OnInitDialog() override;
    void OnButtonActivate();
    void OnButtonLight();
    void OnCheckAbsolute();
    void OnRadioSafeWhenHigher();
    void OnRadioSafeWhenLower();
    void OnChannelChanged();
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnNumericValueChanged(WPARAM wParam, LPARAM lParam);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // The selected channel's factor and offset of its current unit, and the unit's name; false
    // without a selected channel of that name.
    bool GetChannelConversion(double* plfFactor, double* plfOffset, CString* pstrUnit) const;
    static double GetHalfRange();
    // The edit's value into the settings field its name stands for.
    void StoreEditValue(CNumericColorEdit& edit);
    static void ClampIntoRange(CNumericColorEdit& edit);
    void Unregister();

    CZoltComboBox m_comboChannel;
    std::unique_ptr<CNumericColorEdit> m_pEditZLift;
    std::unique_ptr<CNumericColorEdit> m_pEditValue;
    bool m_bLimitExceeded = false;
    int m_iLightIcon = 0;
    int m_iActivateIcon = 0;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
};
