#pragma once

#include "data/ButtonPreviewWithTools.h"
#include "platform/win/Array.h"

class CGraphicLayer;

// The tool button that also draws an image's graphic layers over its preview, in the order of
// their list, so that a dialog shows the picture the image view shows. Layer 0 stands for the
// image itself: the button draws its tools preview there. A 3D image draws only the preview, once
// for each active layer. Graphs other than images are drawn as the tool button draws them.
class CButtonLayered : public CButtonPreviewWithTools
{
public:
    // The graph comes with SetGraph.
    CButtonLayered() = default;
    ~CButtonLayered() override;
    CButtonLayered(const CButtonLayered&) = delete;
    CButtonLayered& operator=(const CButtonLayered&) = delete;

    // Shows the caller's list, which must live while the button shows it.
    void SetLayers(CArray<CGraphicLayer*>* pLayers);
    // Shows copies of the list's layers, which the button owns; the copies it had go first. A layer
    // of a kind that has no copy leaves its place empty.
    void SetLayersCopy(const CArray<CGraphicLayer*>& layers);
    const CArray<CGraphicLayer*>* GetLayers() const { return m_pLayers; }

    // Nothing without layers or without a graph.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // The size of the image's picture fitted into a client of width x height, aspect kept; (0, 0)
    // for an empty image or client.
    static SIZE FittedSize(int columns, int rows, int width, int height);

private:
    void FreeOwnedLayers();

    CArray<CGraphicLayer*>* m_pLayers = nullptr;
    bool m_bOwnsLayers = false;
};
