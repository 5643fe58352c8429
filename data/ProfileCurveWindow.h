#pragma once

class CGraphicLayerProfiles;

// The window that shows the profile of an image view's profiles layer keeps a link to that layer;
// the layer's owners clear or move the link when the layer goes or is replaced.
class CProfileCurveWindow
{
public:
    virtual ~CProfileCurveWindow() = default;
    virtual CGraphicLayerProfiles* GetProfileLayer() const = 0;
    virtual void SetProfileLayer(CGraphicLayerProfiles* pLayer) = 0;
};
