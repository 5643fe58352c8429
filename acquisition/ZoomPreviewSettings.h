#pragma once

#include "platform/win/String.h"

// What the acquisition's zoom preview shows and whether a zoom in the general screen opens it.
// "Auto Show" is kept in the main settings file; the filter starts as the general screen's first
// channel's display filter and is not kept. GUI thread only.
class CZoomPreviewSettings
{
public:
    static constexpr const char* SECTION = "Zoom Preview Settings";
    static constexpr const char* AUTO_SHOW_KEY = "Auto Show";
    // The filters the preview offers, as its toolbar lists them.
    static constexpr const char* FILTERS[] = {"Offset", "Plane", "Deri", "None"};

    // "Auto Show" as stored, on without the key.
    CZoomPreviewSettings();
    // "Auto Show" written back.
    virtual ~CZoomPreviewSettings();
    CZoomPreviewSettings(const CZoomPreviewSettings&) = delete;
    CZoomPreviewSettings& operator=(const CZoomPreviewSettings&) = delete;

    bool m_bAutoShow = true;
    CString m_strFilter = "None";
};
