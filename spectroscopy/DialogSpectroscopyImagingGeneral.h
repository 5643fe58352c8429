#pragma once

#include <memory>

#include "controls/ZoltComboBox.h"
#include "spectroscopy/DialogSpectroscopyImagingSettingsPage.h"

class CNumericColorEdit;

// The "General" page of the spectroscopy-imaging settings bar: the unit the live views show the
// ramp axis in, and the ramp plot's switch and column. GUI thread only.
class CDialogSpectroscopyImagingGeneral : public CDialogSpectroscopyImagingSettingsPage
{
public:
    explicit CDialogSpectroscopyImagingGeneral(CDialogSpectroscopyImagingSettings* pBar);
    ~CDialogSpectroscopyImagingGeneral() override;
    const char* GetRuntimeClassName() const override { return "CDialogSpectroscopyImagingGeneral"; }

    BOOL OnInitDialog() override;
    // Only the unit list, which keeps the viewer unit one of the output channel's.
    void Apply(bool bSwitchingOn) override;
    void Revert() override {}
    void UpdateFromSettings() override;
    void CheckModeRules() override {}
    // The column is kept below the topography points and stored.
    void OnNumericValueChanged(WPARAM wParam, CNumericEdit* pEdit) override;

    // The output channel's units, the viewer unit selected (the channel's current unit when the
    // channel has not the stored one).
    void FillUnitCombo();
    // The column moved with the line when its points change from iOld to iNew.
    static int RescaleColumn(int iColumn, int iOld, int iNew);
    CNumericColorEdit* GetColumnEdit() const { return m_pEditColumn.get(); }
    CZoltComboBox& GetUnitCombo() { return m_comboUnit; }

protected:
    void OnShowRampPlot();
    void OnUnitChange();
    LRESULT OnTopoPointsChanged(WPARAM wParam, LPARAM lParam);
    void EnableColumnControls();

    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bShowPlot = FALSE;
    std::unique_ptr<CNumericColorEdit> m_pEditColumn;
    CZoltComboBox m_comboUnit;
};
