#pragma once

#include <array>
#include <memory>

#include "controls/DialogLayout.h"
#include "controls/DialogResizing.h"
#include "controls/NumericColorEdit.h"
#include "controls/ZoltComboBox.h"
#include "devices/TessarelDigitalSignals.h"

inline constexpr UINT IDD_DIALOG_TESSAREL_DIGITAL_SIGNALS = 4772;
inline constexpr UINT IDC_COMBO_DIGITAL_SIGNALS0 = 3578;
inline constexpr UINT IDC_COMBO_DIGITAL_SIGNALS_CONFIGURATION = 3586;
inline constexpr UINT IDC_STATIC_TESSAREL_DIGITAL_OUTPUT_MEASURE_0 = 4773;
inline constexpr UINT IDC_EDIT_TESSAREL_DIGITAL_OUTPUT_MEASURE_0 = 4781;
inline constexpr UINT IDC_SCROLL_TESSAREL_DIGITAL_OUTPUT_MEASURE_0 = 4789;
inline constexpr UINT IDC_BUTTON_DIGITAL_SIGNALS_ON0 = 5967;
inline constexpr UINT IDC_BUTTON_DIGITAL_SIGNALS_OFF0 = 5975;
inline constexpr UINT IDC_BUTTON_CONFIGURE_INIT = 3243;

// "User digital signals": which signal each of the control unit's eight digital outputs carries
// in the configuration of the acquisition document's digital signals, with each signal's
// explanation as its tooltip; in "<Customize...>" the user picks each output's signal, and the
// cycle counts of the two measure triggers are edited beside the outputs that carry them. Each
// output can also be switched on or off by hand. Modeless; the acquisition frame shows and hides
// it. Everything shown comes from the digital signals object, so a panel made again shows the
// stored state. GUI thread only.
class CDialogTessarelDigitalSignals : public CDialogResizing
{
public:
    static constexpr UINT IDD = IDD_DIALOG_TESSAREL_DIGITAL_SIGNALS;
    static constexpr const char* CAPTION = "User digital signals";
    static constexpr const char* PLACEMENT_KEY = "Dialog Tessarel digital signals placement";

    explicit CDialogTessarelDigitalSignals(CWnd* pParent = nullptr);
    ~CDialogTessarelDigitalSignals() override;

    const char* GetRuntimeClassName() const override { return "CDialogTessarelDigitalSignals"; }
    // The explanation of a signal name; "-- None --" for a name that is no signal.
    static CString GetSignalDescription(const CString& strName);

    // The configuration in force selected (the first entry, made the configuration, when no entry
    // begins with it), the outputs filled by it and the cycle edits shown where a trigger is.
    void RefreshOutputs();
    // The configuration list's selection becomes the configuration.
    void OnConfigurationChanged();
    // Output i's list selection becomes its customised signal, sent with bApply.
    void OnSignalChanged(int iOutput, bool bApply);
    // "Init Customize": both counts 0 and every output "-- None --", then sent once.
    void OnInitCustomize();
    // "Update": the first edit of each trigger gives its count.
    void OnUpdateCycles();
    // "On" and "Off" of an output.
    void OnOutputOn(UINT nID);
    void OnOutputOff(UINT nID);

    CZoltComboBox& GetConfigurationList() { return m_comboConfiguration; }
    CZoltComboBox* GetSignalList(int iOutput) const;
    CNumericColorEdit* GetCyclesEdit(int iOutput) const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose();
    void OnSignalListChanged(UINT nID);
    LRESULT OnCyclesChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The signal output i carries now: its customised one in "<Customize...>", else its list's.
    CString GetOutputSignal(int iOutput, bool bCustomize) const;
    void UpdateCyclesEdits(bool bCustomize);
    void ShowCyclesEdit(int iOutput, bool bShow);
    // Every other output of the same trigger shows the edit's value.
    void LinkCycles(const CNumericEdit* pEdit);
    // The frame's command hides the panel; without the frame it hides itself.
    void Hide();

    CZoltComboBox m_comboConfiguration;
    std::array<std::unique_ptr<CZoltComboBox>, DIGITAL_SIGNAL_LINES> m_apSignals;
    std::array<std::unique_ptr<CNumericColorEdit>, DIGITAL_SIGNAL_LINES> m_apCycles;
    bool m_bInitializing = false;
    // Set while linked edits take a value, whose own change notices are not passed on again.
    bool m_bLinking = false;
};
