#pragma once

#include "controls/PropertyPageResizing.h"
#include "platform/ui/RuntimeClass.h"

// "SIESTA LDOS IsoSurface Settings" of the representation settings: the iso-value new iso-surfaces
// start with. Read when first shown, written and saved on OK. GUI thread only.
class CIsoSurfaceRepresentationSettingsPage : public CPropertyPageResizing
{
    DECLARE_DYNCREATE(CIsoSurfaceRepresentationSettingsPage)

public:
    CIsoSurfaceRepresentationSettingsPage();

    const char* GetRuntimeClassName() const override { return "CIsoSurfaceRepresentationSettingsPage"; }
    BOOL OnInitDialog() override;
    // A text that is no number keeps the stored value.
    void OnOK() override;
    void OnCancel() override {}
};
