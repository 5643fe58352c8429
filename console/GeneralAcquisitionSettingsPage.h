#pragma once

#include "controls/PropertyPageResizing.h"

// "Acquisition Settings": the default acquisition mode, the wizard's hints and five behaviour
// switches of the acquisition face. Each click goes into the acquisition settings at once; Cancel
// puts back what the page showed when it opened. Without lock-in board 0 the maximum Z gain in
// secure is neither offered nor kept. GUI thread only.
class CGeneralAcquisitionSettingsPage : public CPropertyPageResizing
{
public:
    static constexpr int SETTINGS = 9;

    CGeneralAcquisitionSettingsPage();

    const char* GetRuntimeClassName() const override { return "CGeneralAcquisitionSettingsPage"; }
    BOOL OnInitDialog() override;
    // Called by the sheet's Cancel for a page that was shown; ends nothing.
    void OnCancel() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCheck(UINT nID);

private:
    bool m_arrOpened[SETTINGS] = {};
};
