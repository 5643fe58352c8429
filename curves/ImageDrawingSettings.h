#pragma once

#include "curves/DrawingSettings.h"

class CImageSTM;

// The drawing settings of an image shown with scales (kind 3): the scales run over the image's
// real extent, from its scan offsets over its amplitudes in their own units, and the plot area is
// exactly as large as the image's last drawing. Without an image, or before the image is drawn,
// the margins are the base's; without an image the extent is 0..0.
class CImageDrawingSettings : public CDrawingSettings
{
public:
    // UpdateExtent's choices.
    static constexpr int EXTENT_X = 13;
    static constexpr int EXTENT_Y = 14;
    static constexpr int EXTENT_BOTH = 15;

    CImageDrawingSettings() : CDrawingSettings(KIND_IMAGE) {}
    // The base settings, and the source's image attached anew.
    CImageDrawingSettings(const CImageDrawingSettings& other);
    CImageDrawingSettings& operator=(const CImageDrawingSettings&) = delete;
    ~CImageDrawingSettings() override = default;

    // Attaches the image (not owned) and takes its extent on both axes.
    void SetImage(CImageSTM* pImage);
    CImageSTM* GetImage() const { return m_pImage; }
    // EXTENT_X, EXTENT_Y or EXTENT_BOTH; any other value changes nothing.
    void UpdateExtent(int which);

    double GetMinX(int, int) const override { return m_lfMinX; }
    double GetMinY(int, int) const override { return m_lfMinY; }
    double GetMaxX(int, int) const override { return m_lfMaxX; }
    double GetMaxY(int, int) const override { return m_lfMaxY; }
    // With the image drawn, the slack between the window (aligned to 4) and the drawing.
    int GetRightMargin(int w, int h) override;
    int GetBottomMargin(int w, int h) override;

private:
    CImageSTM* m_pImage = nullptr;
    double m_lfMinX = 0.0;
    double m_lfMinY = 0.0;
    double m_lfMaxX = 0.0;
    double m_lfMaxY = 0.0;
};
