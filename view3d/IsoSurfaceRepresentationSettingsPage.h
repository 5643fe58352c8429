#pragma once

#include <memory>

#include "controls/PropertyPageResizing.h"
#include "platform/ui/RuntimeClass.h"

class CNumericEdit;

// "SIESTA LDOS IsoSurface Settings" of the representation settings: the iso value grids read from
// then on start with, from 1e-10 to 1. Read when first shown, written and saved on OK. GUI thread
// only.
class CIsoSurfaceRepresentationSettingsPage : public CPropertyPageResizing
{
    DECLARE_DYNCREATE(CIsoSurfaceRepresentationSettingsPage)

public:
    static constexpr const char* CAPTION = "SIESTA LDOS IsoSurface Settings";

    CIsoSurfaceRepresentationSettingsPage();
    ~CIsoSurfaceRepresentationSettingsPage() override;

    const char* GetRuntimeClassName() const override { return "CIsoSurfaceRepresentationSettingsPage"; }
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override {}

private:
    std::unique_ptr<CNumericEdit> m_pEditIsoValue;
};
