#pragma once

#include "platform/win/Array.h"
#include "platform/win/Types.h"

class CGraphicLayer;
class CImageSTM;

// What renders the 3D scene of an image (its lit surface with base, axes and labels) into 24-bit
// bottom-up rows of width x height pixels, each row padded to 4 bytes. Until one is registered
// the 3D view is not available and images draw their top view instead.
class CImageSceneRenderer
{
public:
    virtual ~CImageSceneRenderer() = default;
    // FALSE when the scene could not be rendered.
    virtual BOOL RenderToBits(CImageSTM* pImage, int width, int height, const CArray<CGraphicLayer*>* pLayers,
                              BYTE* pBits) = 0;
};

// The renderer stays its owner's; null unregisters it.
void SetImageSceneRenderer(CImageSceneRenderer* pRenderer);
CImageSceneRenderer* GetImageSceneRenderer();
