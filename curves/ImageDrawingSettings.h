#pragma once

#include "curves/DrawingSettings.h"

class CZoltImage;

// The drawing settings of an image shown with scales (kind 3): the extents of the scales come from
// the lateral amplitudes of the image that owns them, from 0 to the X and the Y amplitude in their
// own units.
class CImageDrawingSettings : public CDrawingSettings
{
public:
    CImageDrawingSettings() : CDrawingSettings(KIND_IMAGE) {}
    CImageDrawingSettings(const CImageDrawingSettings& other) = default;
    CImageDrawingSettings& operator=(const CImageDrawingSettings&) = delete;
    ~CImageDrawingSettings() override = default;

    // The image becomes the owner whose amplitudes the scales show; null leaves the base extents.
    void SetImage(CZoltImage* pImage) { m_pImage = pImage; }
    CZoltImage* GetImage() const { return m_pImage; }

    double GetMinX(int xType, int yType) const override;
    double GetMinY(int xType, int yType) const override;
    double GetMaxX(int xType, int yType) const override;
    double GetMaxY(int xType, int yType) const override;

private:
    CZoltImage* m_pImage = nullptr;
};
