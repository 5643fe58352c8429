#pragma once

#include "platform/ui/Object.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCommonSTMViewInterface;
class CDC;
class CImageHeader;
class CImageSTM;
template <class T> class CMx;

// The names of the layer kinds, as lists and headers show them.
inline constexpr const char* LAYER_NAME_BASE_IMAGE = "Base Image";
inline constexpr const char* LAYER_NAME_SCALEBAR = "Scalebar";
inline constexpr const char* LAYER_NAME_CONTOURS = "Contours";
inline constexpr const char* LAYER_NAME_PROFILES = "Profiles";
inline constexpr const char* LAYER_NAME_GRID = "Grid";
inline constexpr const char* LAYER_NAME_CENTERS = "Centers";
inline constexpr const char* LAYER_NAME_CURVES_POSITION = "Curves position";
inline constexpr const char* LAYER_NAME_MOVIE_PROFILES = "Movie profiles";
inline constexpr const char* LAYER_NAME_LATTICE = "Lattice";
inline constexpr const char* LAYER_NAME_PARAMETER = "Parameter";
inline constexpr const char* LAYER_NAME_PERIMETERS = "Perimeters";

// One overlay of an image view: the image itself, a scale bar, contour lines and the other
// kinds. A view keeps an ordered list of layers and draws them in list order over one image.
// Each layer is stored in the image header as a description, a run of "key: value; " items, under
// "Graphic Layers", "Layer <index>"; the reader rebuilds the list from there. Names may not hold
// ";", ":" or "|", which delimit that form.
class CGraphicLayer : public CObject
{
public:
    static constexpr const char* SECTION = "Graphic Layers";
    static constexpr const char* KEY_NUMBER_OF_LAYERS = "Number of Layers";
    static constexpr const char* KEY_LAYER = "Layer";
    // The older form: one lattice layer.
    static constexpr const char* OLD_SECTION = "Graphic Layer";
    static constexpr const char* OLD_KEY_LATTICE = "Lattice Layer";
    static constexpr const char* ITEM_NAME = "Name: ";
    static constexpr const char* ITEM_ACTIVE = "Active: ";
    // A header claiming more layers is damaged: only this many entries are looked at.
    static constexpr int MAX_LAYERS = 1000;

    // Active, no name, no image.
    CGraphicLayer();
    explicit CGraphicLayer(CString name);
    // Active state, name and image; never the redraw request.
    explicit CGraphicLayer(const CGraphicLayer* pSource);
    CGraphicLayer(const CGraphicLayer&) = delete;
    CGraphicLayer& operator=(const CGraphicLayer&) = delete;
    ~CGraphicLayer() override = default;

    const char* GetRuntimeClassName() const override { return "CGraphicLayer"; }

    // size: the drawn image in device pixels; (x, y) its top-left corner; the views pass 0 as
    // the reserved argument.
    virtual void Draw(CDC* pDC, SIZE size, int reserved, int x, int y) = 0;
    // Printing and copying at a chosen size; the view's list is given to layer 0 only.
    virtual void DrawScaled(CDC* pDC, int width, int height, CCommonSTMViewInterface* pLayers, int x,
                            int y) = 0;
    // "Name: <name>; Active: Yes; " (or "No; ") into the entry of the index.
    virtual void WriteToHeader(CImageHeader* pHeader, int index);
    virtual void ReadFromHeader(CImageHeader* pHeader, CString description) = 0;
    // False for kinds that are written but dropped when read.
    virtual bool IsSavedWithImage() const { return true; }
    virtual CString GetName() const { return m_strName; }
    // While an image builds its bitmap it gives its linked contours layer the values resampled to
    // the bitmap's size, then lets it recolour each pixel; the other kinds leave both alone.
    virtual void SetMatrix(const CMx<double>*) {}
    virtual void GetPixelColor(BYTE*, int, int, int, int) {}

    void SetName(CString name) { m_strName = name; }
    void SetActive(BOOL bActive) { m_bActive = bActive; }
    BOOL IsActive() const { return m_bActive; }
    void SetImage(CImageSTM* pImage) { m_pImage = pImage; }
    CImageSTM* GetImage() const { return m_pImage; }
    void SetForceRedraw(bool bForceRedraw) { m_bForceRedraw = bForceRedraw; }
    bool GetForceRedraw() const { return m_bForceRedraw; }

    // "Layer <index>".
    static CString GetLayerKey(int index);
    // The value of the item in a description: what follows the first occurrence of the key, up to
    // the next ";" or the end; empty when the key is absent.
    static CString GetItem(const CString& description, const char* pszKey);
    // A new layer of the source's kind, owned by the caller; null for no source, a kind without a
    // copy or no memory.
    static CGraphicLayer* CreateCopy(const CGraphicLayer* pSource);
    // A new list, owned by the caller with its layers, of the layers stored in the header; the
    // scale-bar entry updates the view's own scale bar (index 1 of its list) instead. Entry 0, the
    // base image, is never read. Null only without memory.
    static CArray<CGraphicLayer*>* CreateLayersFromHeader(CImageHeader* pHeader,
                                                          CCommonSTMViewInterface* pLayers);

    BOOL m_bActive = TRUE;
    CString m_strName;
    // Not owned: the view links it before drawing.
    CImageSTM* m_pImage = nullptr;
    // One-shot: the base image rebuilds its picture on the next draw.
    bool m_bForceRedraw = false;
};
