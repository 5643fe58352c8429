#pragma once

#include "controls/PropertyPageResizing.h"
#include "platform/ui/RuntimeClass.h"

// "General Settings" of the representation settings: the browser's default file type, the filters
// of the thumbnails (kept in the registry) and whether the program asks before it discards
// modified files. The settings are stored when the sheet is confirmed. GUI thread only.
class CGeneralRepresentationSettingsPage : public CPropertyPageResizing
{
    DECLARE_DYNCREATE(CGeneralRepresentationSettingsPage)

public:
    CGeneralRepresentationSettingsPage();

    const char* GetRuntimeClassName() const override { return "CGeneralRepresentationSettingsPage"; }
    BOOL OnInitDialog() override;
    void OnOK() override;
};

// The thumbnail filters of the page, by their bit in the stored mask.
inline constexpr unsigned int THUMBNAIL_FILTER_PLANE = 1;
inline constexpr unsigned int THUMBNAIL_FILTER_DERIVATIVE = 2;
inline constexpr unsigned int THUMBNAIL_FILTER_REVERSE = 4;
inline constexpr unsigned int THUMBNAIL_FILTER_FLATTEN = 8;
inline constexpr unsigned int THUMBNAIL_FILTER_EQUALIZE = 16;
