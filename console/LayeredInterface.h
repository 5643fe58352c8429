#pragma once

#include <memory>
#include <vector>

#include "platform/win/Types.h"

class CDC;
class CLayer;
class CLayeredImage;

// The pictures of the windows of a live view, one layered image per window, owned. The view says
// how many windows it has, how large each picture is and which layers it holds. GUI thread only.
class CLayeredInterface
{
public:
    CLayeredInterface();
    CLayeredInterface(const CLayeredInterface&) = delete;
    CLayeredInterface& operator=(const CLayeredInterface&) = delete;
    virtual ~CLayeredInterface();

    // Count empty slots; the old pictures go.
    void AllocateImages(int iCount);
    // The window's picture becomes a new, empty one of the capacity.
    void CreateImage(int iCapacity, int iWindow);
    // Null outside the windows.
    CLayeredImage* GetImage(int iWindow) const;
    CLayer* FindLayer(int iKind, int iWindow) const;
    void SetLayerActive(int iKind, bool bActive, int iWindow);
    void PrepareAll();
    // The picture takes GetImageSize unless (not forced) it has it already.
    void UpdateImage(int iWindow, bool bForce);
    void UpdateAllImages(bool bForce);
    void RebuildAll();
    void RebuildWindow(int iWindow);
    // Every window's layers drawn whole, each picture at its origin.
    void DrawAll(CDC* pDC);
    int GetImageCount() const { return static_cast<int>(m_arrImages.size()); }

    virtual POINT GetImageOrigin(int /*iWindow*/) const { return {0, 0}; }
    virtual void CreateLayeredImages() = 0;
    virtual void CreateLayers(int iWindow) = 0;
    virtual int GetMaxLayerCount(int iWindow) const = 0;
    virtual SIZE GetImageSize(int iWindow) const = 0;
    virtual BYTE GetBackgroundLevel() const = 0;

private:
    std::vector<std::unique_ptr<CLayeredImage>> m_arrImages;
};
