#pragma once

#include "data/GraphicLayer.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// The layer that draws the image itself, first in every view's list. It renders nothing of its
// own: the image draws itself, in 2D or 3D as its view type says. Hidden under an active
// contours layer it has the image draw the contour lines alone, on white.
class CGraphicLayerImageSTM : public CGraphicLayer
{
public:
    explicit CGraphicLayerImageSTM(CString name = LAYER_NAME_BASE_IMAGE);
    explicit CGraphicLayerImageSTM(const CGraphicLayerImageSTM* pSource);

    const char* GetRuntimeClassName() const override { return "CGraphicLayerImageSTM"; }

    void Draw(CDC* pDC, SIZE size, int reserved, int x, int y) override;
    void DrawScaled(CDC* pDC, int width, int height, CCommonSTMViewInterface* pLayers, int x, int y) override;
    // Entry 0 is never read back.
    void ReadFromHeader(CImageHeader*, CString) override {}

    CCommonSTMViewInterface* GetView() const { return m_pView; }
    void SetView(CCommonSTMViewInterface* pView) { m_pView = pView; }

    // Not owned: the view whose list holds the layer.
    CCommonSTMViewInterface* m_pView = nullptr;

private:
    // The top view, or the 3D view by the image's view type.
    void DrawImage(CDC* pDC, SIZE size, int x, int y);
};
