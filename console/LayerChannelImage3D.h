#pragma once

#include <memory>

#include "console/LayerChannelViewer.h"
#include "platform/ui/DrawDib.h"

class CImageSTM;
class CViewerSettings;

// The general screen's window drawn in 3D from a copy of its first slot's image, which takes each
// new line. While the scan runs a redraw that comes sooner than about 2.33 times the last one's
// duration after it is skipped; once the skipped redraws would make the picture too coarse, or a
// redraw took longer than a whole image, the layer gives up for good and asks the general screen
// to go back to 2D. GUI thread only.
class CLayerChannelImage3D : public CLayerChannelViewer
{
public:
    // The least share of due redraws that are drawn before the layer gives up.
    static constexpr double MIN_QUALITY = 0.02;

    CLayerChannelImage3D(CParentChannelsView* pView, int iWindow);
    ~CLayerChannelImage3D() override;

    // The window's first slot's acquired image (forward, else backward) in its unit, with the window's
    // 3D parameters, each row as UpdateLine makes it; null without a channel or an image.
    static std::unique_ptr<CImageSTM> MakeDisplayImage(const CViewerSettings* pSettings);
    // The display image made anew from the acquired image, the throttle reset.
    void Rebuild();
    void Reset();
    void RequestRebuild() { m_bRebuild = true; }
    // Row iLine of the acquired image into the display image (its rows bottom-up), in the slot's
    // unit and filter; read under the images' locks.
    void UpdateLine(int iLine);
    // FALSE when the layer must give up.
    BOOL Draw3D(CDC* pDC, const RECT& rect);
    // A failing Draw3D makes the layer give up: the message and the return to 2D are posted, once.
    BOOL Draw(CDC* pDC, int iLeft, int iTop, int iRight, int iBottom, BOOL bSingleLine, int iLine) override;

    bool HasGivenUp() const { return m_bGaveUp; }
    int GetSkippedCount() const { return m_iSkipped; }
    const CImageSTM* GetDisplayImage() const { return m_pDisplayImage.get(); }

private:
    int m_iSkipped = 0;
    bool m_bRebuild = true;
    double m_lfQuality = 1.0;
    double m_lfDuration = -1.0;
    ULONGLONG m_ulLastDraw = 0;
    std::unique_ptr<CImageSTM> m_pDisplayImage;
    HDRAWDIB m_hDrawDib = nullptr;
    bool m_bGaveUp = false;
};
