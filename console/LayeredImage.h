#pragma once

#include <memory>
#include <vector>

#include "platform/win/Types.h"

class CDC;
class CLayer;

// The picture of one live window: its size and its layers, owned, in drawing order, at most one
// of each kind and at most the capacity. GUI thread only.
class CLayeredImage
{
public:
    explicit CLayeredImage(int iCapacity) : m_iCapacity(iCapacity) {}
    CLayeredImage(const CLayeredImage&) = delete;
    CLayeredImage& operator=(const CLayeredImage&) = delete;
    ~CLayeredImage();

    // FALSE, the layer deleted, for a full picture, no layer, or a second layer of its kind.
    BOOL Add(std::unique_ptr<CLayer> pLayer);
    void RemoveAll();
    int GetCapacity() const { return m_iCapacity; }
    int GetCount() const { return static_cast<int>(m_arrLayers.size()); }
    // Null outside 0..count - 1.
    CLayer* GetLayer(int i) const;
    CLayer* FindByKind(int iKind) const;
    // The picture takes the size; every layer places itself in it.
    void Create(int iWidth, int iHeight);
    SIZE GetSize() const { return m_size; }
    void PrepareAll();
    // Every layer, clipped to its rectangle, for one line or the whole picture.
    void Render(CDC* pDC, BOOL bSingleLine, int iLine);

private:
    int m_iCapacity;
    SIZE m_size{0, 0};
    std::vector<std::unique_ptr<CLayer>> m_arrLayers;
};
