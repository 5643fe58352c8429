#pragma once

#include <array>
#include <memory>

#include "modes/calibration/ScannerSizeEditIds.h"
#include "platform/ui/ComboBox.h"
#include "platform/win/String.h"
#include "shell/ZoltDialog.h"

class CNumericEdit;
class CPiezoSettings;
class CPiezoSettingsManager;

// The dialog's template and its controls.
inline constexpr UINT IDD_DIALOG_PIEZO_SETTINGS = 696;
inline constexpr UINT ID_COMBO_MICROSCOPE_POLARITY = 6910;
inline constexpr UINT ID_COMBO_MICROSCOPE_PIEZO = 6911;
inline constexpr UINT IDC_COMBO_AUXILIAR_Z_CHANNEL = 6912;
inline constexpr UINT IDC_RADIO_MAIN_SCANNER = 6913;
inline constexpr UINT IDC_RADIO_AUXILIAR_SCANNER = 6914;
inline constexpr UINT IDC_RADIO_TILT_OFFSET_MAIN = 6915;
inline constexpr UINT IDC_RADIO_LOW_FREQ_MAIN = 6916;
inline constexpr UINT IDC_EDIT_XCAL = 6917;
inline constexpr UINT IDC_EDIT_YCAL = 6919;
inline constexpr UINT IDC_EDIT_ZCAL = 6921;
inline constexpr UINT IDC_EDIT_PIEZO_FAST_SLOW_SCAN_RATIO = 6922;
inline constexpr UINT IDC_EDIT_MIN_SCAN_POLARITY = 6923;
inline constexpr UINT IDC_SCROLL_MIN_SCAN_POLARITY = 6924;
inline constexpr UINT IDC_EDIT_MAX_SCAN_POLARITY = 6925;
inline constexpr UINT IDC_SCROLL_MAX_SCAN_POLARITY = 6926;
inline constexpr UINT IDC_EDIT_MIN_Z_POLARITY = 6927;
inline constexpr UINT IDC_SCROLL_MIN_Z_POLARITY = 6928;
inline constexpr UINT IDC_EDIT_MAX_Z_POLARITY = 6929;
inline constexpr UINT IDC_SCROLL_MAX_Z_POLARITY = 6930;
inline constexpr UINT IDC_EDIT_HEAD_SPEED_XY = 6931;
inline constexpr UINT IDC_EDIT_HEAD_SPEED_Z = 6932;
inline constexpr UINT IDC_EDIT_HEAD_ANGLE = 6933;
inline constexpr UINT IDC_EDIT_PIEZO_RESONANCE_FREQ = 6934;
inline constexpr UINT IDC_EDIT_PIEZO_DEADENING_FACTOR = 6935;
inline constexpr UINT IDC_EDIT_AUXILIAR_CUTOFF = 6936;
inline constexpr UINT IDC_EDIT_AUXILIAR_ZCAL = 6937;
inline constexpr UINT IDC_EDIT_AUXILIAR_MIN_Z_POLARITY = 6938;
inline constexpr UINT IDC_EDIT_AUXILIAR_MAX_Z_POLARITY = 6939;
inline constexpr UINT IDC_EDIT_AUXILIAR_Z_ANALOG_GAIN = 6940;
inline constexpr UINT IDC_EDIT_PIEZO_USE_RESONANCE_CORRECTION = 6941;
inline constexpr UINT IDC_BUTTON_ADD = 6942;
inline constexpr UINT IDC_BUTTON_REMOVE = 6943;
inline constexpr UINT ID_CANCELAR = 6945;
inline constexpr UINT IDC_PANEL_AUXILIAR_Z_SCANNER = 6946;
inline constexpr UINT IDC_STATIC_ANGLE = 6947;
inline constexpr UINT IDC_LABEL_MICROSCOPE_XCAL = 6948;
inline constexpr UINT IDC_STATIC_X_CAL_PLUS = 6949;
inline constexpr UINT IDC_STATIC_X_CAL_DIV = 6950;
inline constexpr UINT IDC_LABEL_MICROSCOPE_YCAL = 6951;
inline constexpr UINT IDC_STATIC_Y_CAL_PLUS = 6952;
inline constexpr UINT IDC_STATIC_Y_CAL_DIV = 6953;

// "Piezo Settings": the scanners the frame's manager knows (pick, rename, add, remove, offline
// only) and the calibrations, polarity and voltage window, offset speeds, angle, resonance
// filter, fast/slow ratio and auxiliary Z scanner of the active one. Offline, OK stores and
// writes the settings; during an acquisition it also rescales the Z offset and position, the XY
// offsets and the scan size so that the tip keeps its physical place. Modal, GUI thread.
class CDialogPiezoSettings : public CZoltDialog
{
public:
    // The numeric edits in the order of their table.
    enum eEdit
    {
        EDIT_XCAL,
        EDIT_XCAL_SIZE,
        EDIT_YCAL,
        EDIT_YCAL_SIZE,
        EDIT_ZCAL,
        EDIT_RATIO,
        EDIT_XY_MIN,
        EDIT_XY_MAX,
        EDIT_Z_MIN,
        EDIT_Z_MAX,
        EDIT_XY_SPEED,
        EDIT_Z_SPEED,
        EDIT_ANGLE,
        EDIT_RESONANCE,
        EDIT_DEADENING,
        EDIT_AUX_CUTOFF,
        EDIT_AUX_CALIBRATION,
        EDIT_AUX_MIN,
        EDIT_AUX_MAX,
        EDIT_AUX_GAIN,
        EDITS
    };

    static constexpr const char* QUESTION_SAVE =
        "Would you like to save the current piezo settings configuration? ";

    // The sets are the manager's (the acquisition frame's own); null edits nothing.
    CDialogPiezoSettings(bool bOffline, CWnd* pParent, CPiezoSettingsManager* pManager);
    ~CDialogPiezoSettings() override;
    CDialogPiezoSettings(const CDialogPiezoSettings&) = delete;
    CDialogPiezoSettings& operator=(const CDialogPiezoSettings&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogPiezoSettings"; }
    BOOL OnInitDialog() override;

    CNumericEdit* GetEdit(int iEdit) const;
    CComboBox& GetPolarityList() { return m_comboPolarity; }
    CComboBox& GetPiezoList() { return m_comboPiezo; }
    // The voltage window's largest magnitude: 150 V under the low-voltage control unit, else 140 V.
    static double GetLargestRangeVoltage();
    bool HasChanges();
    // The X and Y calibration controls tell the calibration their edits make.
    CString GetToolTipHeader(UINT nID) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void OnAccept() { OnOK(); }
    void OnAdd();
    void OnRemove();
    void OnPolarityChange();
    void OnPiezoRename();
    void OnPiezoChange();
    void OnAuxMode(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    CPiezoSettingsManager* Manager() const { return m_pManager; }
    CPiezoSettings* Active() const;
    CString SelectedPolarity();
    void LoadControls();
    void FillPiezoList(int iIndex);
    void RefreshPolarityRanges();
    void SetClampedValue(double lfValue, CNumericEdit* pEdit);
    void StoreValues(bool bSend);
    void WriteManager();
    // The name of what drives the chosen auxiliary output other than the auxiliary Z scanner; ""
    // when it is free or there are no output channels.
    CString AuxiliaryChannelUser();
    // The sequence that applies the edits during an acquisition; the feedback takes lfP and lfI.
    void ApplyOnline(double lfP, double lfI);
    int CheckedAuxMode() const;
    // Add, the polarity list and the set list offline only; Remove also needs a second set.
    void UpdateControls();

    bool m_bOffline;
    CPiezoSettingsManager* m_pManager;
    int m_iAuxMode = 0;
    std::array<std::unique_ptr<CNumericEdit>, EDITS> m_tpEdits;
    CComboBox m_comboPolarity;
    CComboBox m_comboPiezo;
    CComboBox m_comboAuxChannel;
};
