#pragma once

#include <memory>

#include "platform/win/Size.h"

class CSTMPalette;

// The geometry of the browser's thumbnails: their width and height (one size), the gap between
// them, and the columns and rows of the default thumbnail pane. "Image size" of "Browser settings"
// in the main settings file, read when made and written when deleted. Also the palette chosen for
// the thumbnails, which a browser opened again shows them in while the program runs.
class CBrowserSettings
{
public:
    CBrowserSettings();
    virtual ~CBrowserSettings();
    CBrowserSettings(const CBrowserSettings&) = delete;
    CBrowserSettings& operator=(const CBrowserSettings&) = delete;

    void SetImageSize(int iSize);
    int GetImageWidth() const { return m_iImageWidth; }
    int GetImageHeight() const { return m_iImageHeight; }
    int GetSpacing() const { return m_iSpacing; }
    int GetColumns() const { return m_iColumns; }
    int GetRows() const { return m_iRows; }
    // columns x width + (columns + 1) x spacing by rows x (height + spacing).
    CSize GetDefaultThumbnailPaneSize() const;
    // Null for each image's own palette. Shared read-only with the thumbnail loader's jobs.
    const std::shared_ptr<const CSTMPalette>& GetThumbnailPalette() const { return m_pThumbnailPalette; }
    void SetThumbnailPalette(std::shared_ptr<const CSTMPalette> pPalette);

private:
    int m_iImageWidth = 128;
    int m_iImageHeight = 128;
    int m_iSpacing = 5;
    int m_iColumns = 4;
    int m_iRows = 4;
    std::shared_ptr<const CSTMPalette> m_pThumbnailPalette;
};

// The application's browser settings; null without an application (app/ZoltApp.cpp defines it).
CBrowserSettings* GetBrowserSettings();
