#pragma once

#include <memory>

#include "platform/ui/WindowMessages.h"
#include "shell/ZoltToolBar.h"

class CImageMovie;
class CMovView;
class CSliderCtrl;

// A movie view to the information toolbar, wParam the movie: its current frame changed, and its
// number of frames is known or changed.
inline constexpr UINT WM_MOVIE_FRAME_CHANGED = WM_APP + 0xA8;
inline constexpr UINT WM_MOVIE_LOADED = WM_APP + 0xA9;

// The toolbar shown with movie windows, with a slider over one of its separators that shows and
// sets the current frame of the active movie window, counted among its enabled frames. While the
// user drags the slider the frames the movie plays leave it alone; the frame changes when the
// slider is let go. GUI thread only.
class CMovieInformationToolBar : public CZoltToolBar
{
public:
    static constexpr int SLIDER_ITEM = 7;
    static constexpr int SLIDER_WIDTH = 150;
    static constexpr int SLIDER_HEIGHT = 16;
    // The ticks of n frames: one every ceil(n / 50) positions.
    static constexpr int TICKS = 50;

    CMovieInformationToolBar();
    ~CMovieInformationToolBar() override;

    // The buttons, then the slider in its place.
    BOOL LoadToolBar(UINT nIDResource) override;
    CSliderCtrl* GetSlider() const { return m_pSlider.get(); }
    bool IsTracking() const { return m_bTracking; }
    int GetTickFrequency() const { return m_iTickFrequency; }
    static int TickFrequency(int nFrames);
    // The movie view of the active window of the representation frame, or null.
    static CMovView* GetActiveMovieView();

protected:
    LRESULT OnMovieLoaded(WPARAM wParam, LPARAM lParam);
    LRESULT OnMovieFrameChanged(WPARAM wParam, LPARAM lParam);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    // The bar laid out anew (a button hidden or shown, its wrapping, its gripper): the slider
    // follows its separator.
    void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()

private:
    // The active window's movie when it is the one posted: a message outliving its movie is
    // dropped.
    static CImageMovie* PostedMovie(WPARAM wParam);
    // The slider over the separator it stands on; it keeps its size.
    void PlaceSlider();

    std::unique_ptr<CSliderCtrl> m_pSlider;
    bool m_bTracking = false;
    int m_iTickFrequency = 1;
};
