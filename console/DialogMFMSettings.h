#pragma once

#include <array>
#include <memory>

#include "platform/ui/ComboBox.h"
#include "platform/win/String.h"
#include "shell/ZoltDialog.h"

class CChannel;
class CColorEdit;
class CCurveAcqSettings;
class CMFMSettings;
class CNumericEdit;

inline constexpr UINT IDD_DIALOG_MFM_SETTINGS = 8810;
inline constexpr UINT IDC_COMBO_MFM_SETTINGS_OUTPUT_CHANNEL = 4590;
inline constexpr UINT IDC_EDIT_MFM_SETTINGS_CHANNEL_NAME = 4640;
inline constexpr UINT IDC_RADIO_MFM_SETTINGS_IN_PLANE = 4591;
inline constexpr UINT IDC_RADIO_MFM_SETTINGS_OUT_OF_PLANE = 4592;
inline constexpr UINT IDC_CHECK_MFM_SETTINGS_USE_IN_PLANE_CUSTOM_CALIBRATION = 4593;
inline constexpr UINT IDC_STATIC_MFM_SETTINGS_IN_PLANE_FACTOR = 4594;
inline constexpr UINT IDC_EDIT_MFM_SETTINGS_IN_PLANE_FACTOR = 4595;
inline constexpr UINT IDC_SCROLL_MFM_SETTINGS_IN_PLANE_FACTOR = 4596;
inline constexpr UINT IDC_CHECK_MFM_SETTINGS_USE_OUT_OF_PLANE_CUSTOM_CALIBRATION = 4597;
inline constexpr UINT IDC_STATIC_MFM_SETTINGS_OUT_OF_PLANE_FACTOR = 4598;
inline constexpr UINT IDC_EDIT_MFM_SETTINGS_OUT_OF_FACTOR = 4599;
inline constexpr UINT IDC_SCROLL_MFM_SETTINGS_OUT_OF_PLANE_FACTOR = 4600;
inline constexpr UINT IDC_CHECK_MFM_SETTINGS_COOLING = 4601;
inline constexpr UINT IDC_STATIC_MFM_SETTINGS_TOTAL_TIME = 4602;
inline constexpr UINT IDC_STATIC_MFM_SETTINGS_CURVES_DONE = 4603;
inline constexpr UINT IDC_EDIT_MFM_SETTINGS_INITIAL_AMPLITUDE = 4604;
inline constexpr UINT IDC_SCROLL_MFM_SETTINGS_INITIAL_AMPLITUDE = 4605;
inline constexpr UINT IDC_EDIT_MFM_SETTINGS_FINAL_AMPLITUDE = 4606;
inline constexpr UINT IDC_SCROLL_MFM_SETTINGS_FINAL_AMPLITUDE = 4607;
inline constexpr UINT IDC_EDIT_MFM_SETTINGS_NUMBER_OF_CURVES = 4608;
inline constexpr UINT IDC_SCROLL_MFM_SETTINGS_NUMBER_OF_CURVES = 4609;
inline constexpr UINT IDC_EDIT_MFM_SETTINGS_TIME_PER_CURVE = 4610;
inline constexpr UINT IDC_SCROLL_MFM_SETTINGS_TIME_PER_CURVE = 4611;
inline constexpr UINT IDC_CHECK_MFM_SETTINGS_ALTERNATE_SIGN = 4612;
inline constexpr UINT IDC_BUTTON_MFM_SETTINGS_DEMAGNETIZE = 4613;
inline constexpr UINT ID_MFM_CLOSE = 4614;

// "MFM Settings": the coil output of a magnetic force microscopy head, its name and field
// calibration, and the demagnetisation, a series of decaying ramps on the coil run as a curve
// acquisition with the dialog as owner. Every change goes to the document's MFM settings at once;
// OK names the output and the dialog stays; Close gives the output its field unit. The dialog
// cannot close while the ramps run. GUI thread only.
class CDialogMFMSettings : public CZoltDialog
{
public:
    // The numeric edits, in the order of their table.
    enum eEdit
    {
        EDIT_IN_PLANE_FACTOR,
        EDIT_OUT_OF_PLANE_FACTOR,
        EDIT_INITIAL_AMPLITUDE,
        EDIT_FINAL_AMPLITUDE,
        EDIT_NUMBER_OF_CURVES,
        EDIT_TIME_PER_CURVE,
        EDITS
    };
    static constexpr const char* CAPTION = "MFM Settings";
    static constexpr const char* CURVE_KIND = "IV Acquisition";

    explicit CDialogMFMSettings(CWnd* pParent = nullptr);
    ~CDialogMFMSettings() override;
    CDialogMFMSettings(const CDialogMFMSettings&) = delete;
    CDialogMFMSettings& operator=(const CDialogMFMSettings&) = delete;
    const char* GetRuntimeClassName() const override { return "CDialogMFMSettings"; }

    BOOL OnInitDialog() override;

    CNumericEdit* GetEdit(int iEdit) const;
    CColorEdit* GetNameEdit() const { return m_pNameEdit.get(); }
    CCurveAcqSettings* GetCurveSettings() const { return m_pCurveSettings.get(); }
    int GetCurvesDone() const { return m_iCurvesDone; }
    int GetCurvesTotal() const { return m_iCurvesTotal; }
    // The ramps of a demagnetisation run now.
    bool IsRunning() const;

    // "Demagnetize" / "Stop".
    void OnDemagnetize();

protected:
    void OnOK() override;
    void OnCancel() override;
    void OnClose() { OnCancel(); }
    void OnOutputChannel();
    void OnField(UINT nID);
    void OnSwitchInPlane() { OnSwitch(IDC_CHECK_MFM_SETTINGS_USE_IN_PLANE_CUSTOM_CALIBRATION); }
    void OnSwitchOutOfPlane() { OnSwitch(IDC_CHECK_MFM_SETTINGS_USE_OUT_OF_PLANE_CUSTOM_CALIBRATION); }
    void OnSwitchAlternate() { OnSwitch(IDC_CHECK_MFM_SETTINGS_ALTERNATE_SIGN); }
    void OnCooling();
    LRESULT OnEditChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnNameChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnCurveAcquired(WPARAM wParam, LPARAM lParam);
    LRESULT OnAcquisitionFinished(WPARAM wParam, LPARAM lParam);
    LRESULT OnAcquisitionStarted(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // A check box's flag into the settings.
    void OnSwitch(UINT nID);
    // The output whose primary channel the combo names; null without one.
    CChannel* GetSelectedOutput() const;
    void ShowTotalTime();
    void ShowCurvesDone();
    // The enabling of the factor rows, the calibration checks and the button, and its text.
    void UpdateControls();
    void EnableItem(UINT nID, bool bEnable);

    CMFMSettings* m_pSettings = nullptr;
    std::array<std::unique_ptr<CNumericEdit>, EDITS> m_tpEdits;
    std::unique_ptr<CColorEdit> m_pNameEdit;
    std::unique_ptr<CCurveAcqSettings> m_pCurveSettings;
    CComboBox m_comboOutput;
    int m_iCurvesDone = 0;
    int m_iCurvesTotal = 0;
};
