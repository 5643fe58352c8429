#pragma once

#include "data/GraphicLayer.h"
#include "platform/win/Array.h"
#include "platform/win/Point.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// What a movie-profile line asks of the movie view it lies over: the client point of a frame pixel
// (the view scales its frame by the smaller of its two client-to-frame ratios).
class CMovProfilesView
{
public:
    virtual ~CMovProfilesView() = default;
    virtual POINT FramePixelToClient(POINT pixel) const = 0;
};

// A profile polyline over the frames of a movie view: its vertices are frame pixels, drawn as lines
// two pixels wide in the active profile colour. The view finds the layer again by one of two keys.
class CGraphicLayerMovProfiles : public CGraphicLayer
{
public:
    explicit CGraphicLayerMovProfiles(CString name = LAYER_NAME_MOVIE_PROFILES);
    // Active state and name only: the copy has no vertices, no view and no keys.
    explicit CGraphicLayerMovProfiles(const CGraphicLayerMovProfiles* pSource);

    const char* GetRuntimeClassName() const override { return "CGraphicLayerMovProfiles"; }

    void Draw(CDC* pDC, SIZE size, int reserved, int x, int y) override;
    void DrawScaled(CDC*, int, int, CCommonSTMViewInterface*, int, int) override {}
    void ReadFromHeader(CImageHeader*, CString) override {}

    // A copy of the list, unless it is the layer's own.
    void SetPoints(const CArray<CPoint>& points);
    CArray<CPoint>& GetPoints() { return m_arrPoints; }
    const CArray<CPoint>& GetPoints() const { return m_arrPoints; }
    // i from 0 to the number of points minus 1.
    CPoint GetPoint(int i) const { return m_arrPoints.GetAt(i); }

    void SetMovView(const CMovProfilesView* pView) { m_pMovView = pView; }
    const CMovProfilesView* GetMovView() const { return m_pMovView; }
    void SetKey1(int key) { m_iKey1 = key; }
    int GetKey1() const { return m_iKey1; }
    void SetKey2(int key) { m_iKey2 = key; }
    int GetKey2() const { return m_iKey2; }
    void SetUseKey1(bool bUse) { m_bUseKey1 = bUse; }
    bool GetUseKey1() const { return m_bUseKey1; }

private:
    const CMovProfilesView* m_pMovView = nullptr;
    int m_iKey1 = 0;
    int m_iKey2 = 0;
    CArray<CPoint> m_arrPoints;
    bool m_bUseKey1 = true;
};
