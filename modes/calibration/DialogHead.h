#pragma once

#include <array>
#include <memory>

#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "controls/NumericColorEdit.h"
#include "controls/NumericEdit.h"
#include "platform/ui/ComboBox.h"
#include "platform/win/String.h"
#include "shell/ZoltDialog.h"

// The dialog's template and its controls.
inline constexpr UINT IDD_DIALOG_HEAD = 23030;
inline constexpr UINT ID_COMBO_MICROSCOPE_NAME = 23031;
inline constexpr UINT IDC_LABEL_MICROSCOPE_NAME = 23032;
inline constexpr UINT ID_COMBO_MICROSCOPE_TYPE = 23033;
inline constexpr UINT IDC_LABEL_MICROSCOPE_TYPE = 23034;
inline constexpr UINT ID_COMBO_MICROSCOPE_APPROACH = 23035;
inline constexpr UINT IDC_STATIC_TYPE = 23036;
inline constexpr UINT IDC_RADIO_APPROACH_POSITIVE = 23037;
inline constexpr UINT IDC_RADIO_APPROACH_NEGATIVE = 23038;
inline constexpr UINT IDC_EDIT_PREAMPGAIN = 23039;
inline constexpr UINT IDC_LABEL_MICROSCOPE_IVGAIN = 23040;
inline constexpr UINT IDC_CHECK_HEAD_PREAMP_INV = 23041;
inline constexpr UINT IDC_STATIC_HIGH_VOLTAGE_BIAS = 23042;
inline constexpr UINT IDC_CHECK_HEAD_HIGH_VOLTAGE_BIAS = 23043;
inline constexpr UINT IDC_CHECK_HEAD_HIGH_VOLTAGE_BIAS_ON = 23044;
inline constexpr UINT IDC_EDIT_BIASGAIN_LV = 23045;
inline constexpr UINT IDC_EDIT_BIASGAIN_HV = 23046;
inline constexpr UINT IDC_STATIC_HEAD_BIAS_GAIN_LV = 23047;
inline constexpr UINT IDC_STATIC_HEAD_BIAS_GAIN_HV = 23048;
inline constexpr UINT IDC_EDIT_HEADS_BIAS_OFFSET = 23049;
inline constexpr UINT IDC_EDIT_HEADS_HV_BIAS_OFFSET = 23050;
inline constexpr UINT IDC_STATIC_HEAD_BIAS_OFFSET_LV = 23051;
inline constexpr UINT IDC_STATIC_HEAD_BIAS_OFFSET_HV = 23052;
inline constexpr UINT IDC_EDIT_HEAD_INITIAL_Z_GAIN = 23053;
inline constexpr UINT IDC_STATIC_INITIAL_Z = 23054;
inline constexpr UINT IDC_CHECK_SECOND_HEAD = 23055;
inline constexpr UINT IDC_CHECK_ATTOCUBE_ANC150 = 23056;
inline constexpr UINT IDC_CHECK_TESSAREL_LV = 23057;
inline constexpr UINT IDC_CHECK_HEAD_FAST_STM = 23058;
inline constexpr UINT IDC_CHECK_DLPCA_200 = 23059;
inline constexpr UINT IDC_CHECK_IV_VARIABLE_GAIN = 23060;
inline constexpr UINT IDC_CHECK_TOLVEX = 23061;
inline constexpr UINT IDC_CHECK_ELECTROCHEMISTRY = 23062;
inline constexpr UINT IDC_CHECK_TUNA = 23063;
inline constexpr UINT IDC_CHECK_LASER_POWER_CONTROL = 23064;
inline constexpr UINT IDC_HEAD_SETTINGS_SEPARATOR = 16490;

// "Head Settings": the five heads of the main settings file, the edited one chosen by name, and
// on OK the edited head becomes the active one. Without an acquisition everything is editable;
// while measuring only the gains, offsets, approach sign and the high-voltage permission are, and
// OK keeps the tip's bias in volts under a new bias gain. Modal, GUI thread.
class CDialogHead : public CZoltDialog
{
public:
    static constexpr const char* CAPTION = "Head Settings";
    static constexpr const char* ERROR_BAD_FILE = "Error: Bad args in head data file";
    static constexpr const char* QUESTION_QUIT = "Quit Without Saving?";
    static constexpr const char* WARNING_MEASURING =
        "You cannot change values when measuring.\nChanges will not be saved";

    CDialogHead(bool bEditable, CWnd* pParent);
    ~CDialogHead() override;
    CDialogHead(const CDialogHead&) = delete;
    CDialogHead& operator=(const CDialogHead&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogHead"; }
    BOOL OnInitDialog() override;
    // The edited head of the working list; null before the list is read or after OK.
    const CHeadSettings* GetEditedHead() const;
    bool IsModified() const { return m_bModified; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter never closes the dialog.
    void OnOK() override {}
    void OnAccept();
    void OnClose();
    void OnSelectHead();
    void OnRenameHead();
    void OnTypeChanged();
    void OnStoreControls() { StoreControls(); }
    void OnMarkModified() { m_bModified = true; }
    void OnPreamplifier(UINT nID);
    void OnHighVoltageRules();
    DECLARE_MESSAGE_MAP()

private:
    CHeadSettings& Edited() { return (*m_pHeads)[static_cast<std::size_t>(m_iEdited)]; }
    CString SelectedText(CComboBox& combo) const;
    void FillApproachList(const CString& strType);
    void UpdateHighVoltageGroup();
    void UpdateStmControls();
    void UpdateApproachControls();
    void StoreControls();
    void ShowHeadValues();
    void FillNameList();
    bool IsChecked(UINT nID) const { return IsDlgButtonChecked(static_cast<int>(nID)) == BST_CHECKED; }
    void SetChecked(UINT nID, bool bChecked);
    bool IsShown(UINT nID);
    void Show(UINT nID, bool bShow);
    void Enable(UINT nID, bool bEnable);
    void EnablePreampGain();
    // The running microscope takes the new head: the bias keeps its volts under a new gain.
    void ApplyWhileMeasuring(bool bHighVoltageWasOn);
    // The scan bar offers the high-voltage switch only to a head allowed it, on a unit with a
    // lock-in board to switch.
    void ShowHighVoltageButton();

    bool m_bEditable;
    CNumericColorEdit m_editZGain;
    CNumericColorEdit m_editPreampGain;
    CNumericEdit m_editBiasGain;
    CNumericEdit m_editBiasHVGain;
    CNumericEdit m_editBiasOffset;
    CNumericEdit m_editBiasHVOffset;
    CComboBox m_comboApproach;
    CComboBox m_comboType;
    CComboBox m_comboName;
    std::unique_ptr<std::array<CHeadSettings, HEAD_COUNT>> m_pHeads;
    int m_iEdited = 0;
    bool m_bModified = false;
};
