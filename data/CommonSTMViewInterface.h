#pragma once

#include "platform/win/Array.h"
#include "platform/win/Point.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CDC;
class CGraphicLayer;
class CGraphicLayerProfiles;
class CView;
class CWnd;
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
    CGraphicLayer* GetBaseImageLayer() const { return GetLayer(0); }
    // Takes the layer; FALSE, the layer deleted, without memory or for a null layer.
    BOOL AddLayer(CGraphicLayer* pLayer);
    // Puts the layer at index 1; the one that was there is neither deleted nor returned. FALSE,
    // nothing changed, while the list holds fewer than two layers.
    BOOL ReplaceScaleBarLayer(CGraphicLayer* pLayer);
    // The entry goes from the list; the layer is not deleted.
    void RemoveLayerAt(int index);
    // The first entry of the layer goes; false when it is not listed. The layer is not deleted.
    bool RemoveLayer(CGraphicLayer* pLayer);
    // The first layer of exactly that name, or null.
    CGraphicLayer* FindLayer(const CString& name) const;
    // The scale bar at its place, index 1; null when the list holds none there.
    CGraphicLayerScalebar* GetScaleBarLayer() const;
    void DeleteAllLayers();
    // The view shows its image in top view (0) or in 3D; with bWriteToHeader the image's header
    // keeps the choice. A list that is no image view ignores it.
    virtual void SetViewType(int /*iViewType*/, bool /*bWriteToHeader*/) {}
    // A profiles layer of the list read from a header or pasted, still without its profile
    // window: an image view takes its points and makes the window; other lists leave it.
    virtual void RestoreProfile(CGraphicLayerProfiles* /*pLayer*/) {}
    // A click at the matrix point on a profiles layer of the list that is selected already: an
    // image view starts dragging it from there, from the points given.
    virtual void StartProfileDrag(const CPoint& /*point*/, const CArray<CPoint>& /*points*/) {}

    // Appends "Base Image" and "Contours" linked to this view and between them "Scalebar",
    // hidden unless "Show scalebar by default" is set; FALSE when a layer could not be made.
    BOOL CreateDefaultLayers();
    // Every layer into the header in list order, then "Number of Layers".
    void WriteLayersToHeader(CImageHeader* pHeader) const;
    // Appends the layers stored in the image's header, lets the scale-bar entry update the view's
    // scale bar, and reads the entry of the view's own "Contours" layer into it.
    void ReadLayersFromHeader(CImageSTM* pImage);
    // The one drawing of an image with its layers, for windows, printing, copying and export, into
    // the window pWnd or another device context. The
    // first drawing (bFirstDraw set, then cleared) sets up the image's colour scale and links the
    // layers to it; the image is fitted into the rectangle keeping its aspect, from (x0, y0). An
    // image view (a list of its own given as pView) draws its tool outlines over it. Nothing
    // without an image or a device context.
    void DrawLayers(CImageSTM* pImage, CDC* pDC, const RECT& rect, int x0, int y0, bool& bFirstDraw, bool b3D,
                    CWnd* pWnd, CView* pView, bool bPreview, bool bPrinting);
    // Every layer in list order: in 3D through DrawScaled (layer 0 at the whole size with the
    // list), in 2D through Draw (layer 0 at the whole size, marked for printing when printing
    // and not previewing); the others at the drawn size.
    void DrawEachLayer(CImageSTM* pImage, CDC* pDC, int x0, int y0, int fullWidth, int fullHeight,
                       int drawnWidth, int drawnHeight, bool b3D, bool bPreview, bool bPrinting,
                       bool bLinkImage);
    // The drawn size of columns x rows fitted into width x height keeping the aspect.
    static SIZE FitImage(int columns, int rows, int width, int height);
    // The colour scale of the first drawing: 128 over the range, 1 for a flat, empty or
    // non-finite range.
    static float ColourScaleOf(double maximum, double minimum);

    CArray<CGraphicLayer*> m_arrLayers;

protected:
    // What an image view draws over its layers: the outline of a running tool and its marked
    // regions.
    virtual void DrawToolOverlays(CDC*) {}

private:
    void LinkImage(CImageSTM* pImage);
};
