#pragma once

#include "controls/PropertyPageResizing.h"
#include "platform/ui/RuntimeClass.h"

// "Spectroscopy Imaging Settings" of the representation settings: whether an area's process shows
// all its curves, and whether extracted FZ curves use the topography. Read when first shown,
// written and saved on OK. GUI thread only.
class CSpectroscopyRepresentationSettingsPage : public CPropertyPageResizing
{
    DECLARE_DYNCREATE(CSpectroscopyRepresentationSettingsPage)

public:
    CSpectroscopyRepresentationSettingsPage();

    const char* GetRuntimeClassName() const override { return "CSpectroscopyRepresentationSettingsPage"; }
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override {}
};
