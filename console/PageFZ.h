#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "acquisition/CurveAccessors.h"
#include "console/CurveFZPropertyPage.h"
#include "controls/ZoltComboBox.h"
#include "platform/ui/ComboBox.h"

class CCmdUI;
class CCurveAcqSettings;
class CCurveWithIVsAcqSettings;
class CGCSettings;
class CNumericColorEdit;
class CScrollBar;

// The settings page of a curve sheet at the Advanced level, one class for the five kinds, each on
// its own layout: every setting of the kind's acquisition settings, edited in place as each
// control changes, with the run's total time, its IV time and the speeds that follow from them;
// its "Do" button starts or stops the sheet's run on the curve-view page. The settings reach the
// kind's file when the page goes. The times, speeds, channel lists and generic-curve modes are in
// PageFZTimes.cpp. GUI thread only.
class CPageFZ : public CCurveFZPropertyPage, public CCurveCountShower
{
public:
    // The page's numeric fields.
    enum Edit_e
    {
        EDIT_RECOVER_TIME,
        EDIT_RECOVER_TIME_OFF,
        EDIT_OVERVOLTAGE,
        EDIT_FORWARD,
        EDIT_BACKWARD,
        EDIT_INITIAL_Z,
        EDIT_LIMIT,
        EDIT_NUMBER,
        EDIT_SAMPLES,
        EDIT_IV_NUMBER,
        EDIT_IV_SAMPLES,
        EDIT_SPEED,
        EDIT_SECOND_BIAS,
        EDIT_FIRST_BIAS,
        EDIT_TOTAL_TIME,
        EDIT_IV_SPEED,
        EDIT_IV_TIME,
        EDIT_IV_WAIT_TIME,
        EDIT_WAIT_TIME,
        EDIT_DECAY,
        EDIT_SECOND_INITIAL,
        EDIT_SECOND_FINAL,
        EDIT_INITIAL_WAIT_TIME,
        EDIT_COUNT
    };

    // The layout of the kind's page: IDD_PROPPAGE_DA_FZ_SETTINGS ... IDD_PROPPAGE_DA_GC_SETTINGS;
    // 0 for a text of no kind.
    static UINT TemplateForKind(const CString& strKind);

    CPageFZ(const CString& strKind, UINT nIDTemplate);
    ~CPageFZ() override;

    const char* GetRuntimeClassName() const override { return "CPageFZ"; }
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

    // The display data's acquisition settings of the page's kind; null without them.
    CCurveAcqSettings* GetSettings() const;
    // With bPost the edit shows the number later, in its own message handling.
    void ShowNumberOfCurves(int iNumber, bool bPost);
    // Posted, as the preparation that adjusted them goes on.
    void ShowAdjustedNumberOfCurves(const CCurveAcqSettings* pSettings) override;
    CNumericColorEdit* GetEdit(Edit_e eEdit) const { return m_arrEdits[eEdit].get(); }
    bool IsOscillationOn() const { return m_bOscillation; }

    // ms. Products in 64 bits; a zero sampling frequency, points count or speed gives 0 (logged).
    std::int64_t ComputeTotalTime();
    // ms; 0 for kinds other than FZ and IZ, and for a zero loop frequency or count (logged).
    std::int64_t ComputeIVTime();
    double ComputeSpeed();
    double ComputeIVSpeed();
    // The speed at one sample a point; 0 without points or sampling frequency.
    double GetMaximumSpeed();
    void UpdateComputedTimes();
    // which 1 the main output channel list (IV, GC), 2 the second (GC); others do nothing.
    void FillOutputChannelList(int iWhich);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnClose();
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnNumericValueChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnNumericValueValidated(WPARAM wParam, LPARAM lParam);
    void OnCheckDoIV();
    void OnCheckLimit();
    void OnCheckIVLimit();
    void OnCheckBiasValue();
    void OnCheckMirrorBias();
    void OnCheckStairsVoltage();
    void OnCheckRecoverEnable();
    void OnCheckIVStartValue1();
    void OnCheckSmooth();
    void OnButtonDoIt();
    void OnButtonActivateOscillation();
    void OnRadioLimit(UINT nID);
    void OnRadioRestoreBias(UINT nID);
    void OnRadioFirstForward();
    void OnRadioFirstBackward();
    void OnRadioForward();
    void OnRadioForwardBackward();
    void OnCheckAlternateLimits();
    void OnCheckSecondChannelEnabled();
    void OnCheckKeepFeedbackActive();
    void OnCheckMakePulse();
    void OnSelChangePoints();
    void OnSelChangeIVPoints();
    void OnSelChangeIVChannel();
    void OnSelChangeIVUnits();
    void OnSelChangeChannelLimit();
    void OnSelChangeUnitLimit();
    void OnSelChangeOutputChannel();
    void OnSelChange2ndOutputChannel();
    void OnSelChangeMode();
    void OnUpdateLimitControls(CCmdUI* pCmdUI);
    void OnUpdateOutputChannel(CCmdUI* pCmdUI);
    void OnUpdate2ndOutputChannel(CCmdUI* pCmdUI);
    void OnUpdateSecondChannelEnabled(CCmdUI* pCmdUI);
    void OnUpdateMirrorBias(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    // The kind's bit: 1 FZ, 2 IZ, 4 IV, 8 ZV, 16 GC; 0 for no kind.
    unsigned KindBit() const;
    bool HasEdit(Edit_e eEdit) const;
    // The edit a scroll bar steps; EDIT_COUNT for none.
    static Edit_e EditOfScrollBar(UINT nScrollID);
    CCurveWithIVsAcqSettings* GetIVSettings() const;
    CGCSettings* GetGCSettings() const;
    bool IsGCTimeMode() const;
    // The wait at the turn of the ramp is typed only while there is a backward ramp to turn to;
    // in the time mode the same edit holds the curve time.
    void EnableTurnWait();
    // The limit's type, value, unit and channel are set only while a limit is on; the floating
    // curve windows get no idle pass, so the page enables them itself.
    bool IsLimitChecked() const;
    void EnableLimitControls();
    void SetUpEdit(Edit_e eEdit, double lfValue);
    void ShowControls(std::initializer_list<UINT> ids, bool bShow);
    void EnableControls(std::initializer_list<UINT> ids, bool bEnable);
    void EnableIVGroup(bool bEnable);
    void SetRecoverControls(bool bEnable);
    void UpdateOscillationButton();
    void WriteListTexts();
    double SamplesValue() const;

    // The lists and the changes of channel and unit.
    void FillLimitChannelList();
    void FillLimitUnitList();
    void FillIVChannelList();
    void FillIVUnitList();
    void UpdateChannelLabels(const CString& strName, int iWhich);
    void FillModeList();
    void UpdateGCModeControls(bool bLabelsOnly);
    void QuantiseSpeedAfterStep(double lfBefore, bool bDown);

    bool m_bSettingUp = false;
    bool m_bPageInitialized = false;
    std::array<std::unique_ptr<CNumericColorEdit>, EDIT_COUNT> m_arrEdits;
    bool m_bOscillation = false;
    CZoltComboBox m_comboIVChannel;
    CComboBox m_comboLimitUnit;
    CComboBox m_comboIVUnits;
    CComboBox m_comboIVPoints;
    CComboBox m_comboPoints;
    CZoltComboBox m_comboOutputChannel;
    CZoltComboBox m_comboLimitChannel;
    CZoltComboBox m_comboMode;
    CZoltComboBox m_comboOutputChannel2nd;
};
