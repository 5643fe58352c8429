#pragma once

#include <memory>

#include "controls/PropertyPageResizing.h"

class CNumericEdit;

// "Visualization Settings": the text sizes of the live views and of the spectroscopy-imaging view,
// the oscilloscope's line rate and the sounds. Every new value goes into the acquisition settings
// at once, the text sizes to their open views as well; Cancel puts back, and redraws, what the
// page showed when it opened. GUI thread only.
class CVisualizationAcquisitionSettingsPage : public CPropertyPageResizing
{
public:
    static constexpr int EDITS = 4;

    CVisualizationAcquisitionSettingsPage();
    ~CVisualizationAcquisitionSettingsPage() override;

    const char* GetRuntimeClassName() const override { return "CVisualizationAcquisitionSettingsPage"; }
    BOOL OnInitDialog() override;
    // Called by the sheet's Cancel for a page that was shown; ends nothing.
    void OnCancel() override;
    // The selected channel's, the channels viewers', the spectroscopy view's and the line rate's.
    CNumericEdit* GetEdit(int iEdit) const { return m_arrEdits[iEdit].get(); }

protected:
    LRESULT OnNumericValueChanged(WPARAM wParam, LPARAM lParam);
    void OnBeep();

    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CNumericEdit> m_arrEdits[EDITS];
    double m_arrOpened[EDITS] = {};
    bool m_bBeepOpened = false;
};
