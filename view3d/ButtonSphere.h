#pragma once

#include <memory>

#include "data/3DParam.h"
#include "platform/ui/BitmapInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DrawDib.h"
#include "platform/win/Types.h"

class CDC;

// The owner-drawn button that shows how the light falls: a grey sphere with red, green and blue
// arrows along X, Y and Z, lit and turned with the same parameters as a surface. It only shows;
// the dialogs edit the light in their own controls. The picture is rendered off screen, kept, and
// rendered again only at Redraw or after a resize. GUI thread only.
class CButtonSphere : public CButton
{
public:
    // Parameters of the iso-surface kind with bIsoSurface, else of the image kind.
    explicit CButtonSphere(bool bIsoSurface = false);
    ~CButtonSphere() override;
    CButtonSphere(const CButtonSphere&) = delete;
    CButtonSphere& operator=(const CButtonSphere&) = delete;

    void Set3DParam(const C3DParam* pParameters);
    void Set3DParam(C3DParam parameters);
    const C3DParam& Get3DParam() const { return m_param; }
    // Renders the picture again at once and shows it.
    void Redraw();
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // The picture kept, bottom row first, rows padded to 4 bytes; null before the first render.
    const BYTE* GetBits() const { return m_pBits.get(); }
    const BITMAPINFOHEADER* GetBitmapHeader() const { return m_pBitmapHeader.get(); }

    // The size of the scene: the orthographic view spans it, sphere and arrows are sized from it.
    static constexpr float SCENE_SIZE = 512.0f;

protected:
    void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()

private:
    void Render(CDC* pDC, int width, int height);
    void SetupProjection(int width, int height) const;
    void DrawScene() const;
    // The arrows' letters go through outLetters as window points, for the DC to write them.
    void DrawSphereAndAxes(POINT outLetters[3]) const;

    float m_fSceneSize = SCENE_SIZE;
    C3DParam m_param;
    HDRAWDIB m_hDrawDib = nullptr;
    bool m_bRender = false;
    bool m_bFirstDraw = true;
    std::unique_ptr<BYTE[]> m_pBits;
    std::unique_ptr<BITMAPINFOHEADER> m_pBitmapHeader;
};
