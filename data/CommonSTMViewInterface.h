#pragma once

#include "platform/win/Array.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CDC;
class CGraphicLayer;
class CGraphicLayerScalebar;
class CImageHeader;
class CImageSTM;

// The layer list of an image view: the overlays it draws, in order, over its image. The list owns
// its layers. A new view starts with "Base Image", "Scalebar" and "Contours" at indexes 0, 1 and 2.
class CCommonSTMViewInterface
{
public:
    static constexpr const char* SECTION_REPRESENTATION = "Representation Settings";
    static constexpr const char* KEY_SHOW_SCALEBAR = "Show scalebar by default";

    CCommonSTMViewInterface() = default;
    CCommonSTMViewInterface(const CCommonSTMViewInterface&) = delete;
    CCommonSTMViewInterface& operator=(const CCommonSTMViewInterface&) = delete;
    virtual ~CCommonSTMViewInterface();

    int GetLayerCount() const { return m_arrLayers.GetSize(); }
    // Null outside the list.
    CGraphicLayer* GetLayer(int index) const;
    // Takes the layer; FALSE, the layer deleted, without memory or for a null layer.
    BOOL AddLayer(CGraphicLayer* pLayer);
    // The first layer of exactly that name, or null.
    CGraphicLayer* FindLayer(const CString& name) const;
    // The scale bar at its place, index 1; null when the list holds none there.
    CGraphicLayerScalebar* GetScaleBarLayer() const;
    void DeleteAllLayers();

    // Appends "Base Image" and "Contours" linked to this view and between them "Scalebar",
    // hidden unless "Show scalebar by default" is set; FALSE when a layer could not be made.
    BOOL CreateDefaultLayers();
    // Every layer into the header in list order, then "Number of Layers".
    void WriteLayersToHeader(CImageHeader* pHeader) const;
    // Appends the layers stored in the image's header, lets the scale-bar entry update the view's
    // scale bar, and reads the entry of the view's own "Contours" layer into it.
    void ReadLayersFromHeader(CImageSTM* pImage);
    // Links the image to the base image, scale-bar and contours layers (and the contours to the
    // image), then draws every layer in order: layer 0 at the whole size from (0, 0), the others
    // at the image's size and origin.
    void DrawLayers(CDC* pDC, CImageSTM* pImage, SIZE wholeSize, SIZE imageSize, POINT origin);
    // Printing and copying at a chosen size: DrawScaled on every layer, the list given to layer 0.
    void DrawLayersScaled(CDC* pDC, CImageSTM* pImage, int width, int height, int x, int y);

    CArray<CGraphicLayer*> m_arrLayers;

private:
    void LinkImage(CImageSTM* pImage);
};
