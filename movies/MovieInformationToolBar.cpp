#include "movies/MovieInformationToolBar.h"

#include <algorithm>

#include "data/ImageMovie.h"
#include "foundation/Logger.h"
#include "movies/MovView.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/SliderCtrl.h"
#include "platform/ui/View.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"

BEGIN_MESSAGE_MAP(CMovieInformationToolBar, CZoltToolBar)
ON_MESSAGE(WM_MOVIE_LOADED, &CMovieInformationToolBar::OnMovieLoaded)
ON_MESSAGE(WM_MOVIE_FRAME_CHANGED, &CMovieInformationToolBar::OnMovieFrameChanged)
ON_WM_HSCROLL()
ON_WM_SIZE()
END_MESSAGE_MAP()

CMovieInformationToolBar::CMovieInformationToolBar() : CZoltToolBar(IDR_NEWMOVIE_INFORMATION) {}

CMovieInformationToolBar::~CMovieInformationToolBar() = default;

int CMovieInformationToolBar::TickFrequency(int nFrames)
{
    return nFrames > TICKS ? (nFrames + TICKS - 1) / TICKS : 1;
}

BOOL CMovieInformationToolBar::LoadToolBar(UINT nIDResource)
{
    if (!CZoltToolBar::LoadToolBar(nIDResource))
        return FALSE;
    if (m_pSlider)
        return TRUE;
    if (SLIDER_ITEM >= GetCount() || !(GetButtonStyle(SLIDER_ITEM) & TBBS_SEPARATOR))
    {
        LogMessage("[CMovieInformationToolBar::LoadToolBar] Item %d is no place for the slider", SLIDER_ITEM);
        return TRUE;
    }
    SetButtonInfo(SLIDER_ITEM, IDC_MOVIE_INFORMATION_TOOLBAR_SLIDER_BAR, TBBS_SEPARATOR, SLIDER_WIDTH);
    m_pSlider = std::make_unique<CSliderCtrl>();
    if (!m_pSlider->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, SLIDER_WIDTH, SLIDER_HEIGHT), this,
                           IDC_MOVIE_INFORMATION_TOOLBAR_SLIDER_BAR))
    {
        m_pSlider.reset();
        return FALSE;
    }
    PlaceSlider();
    m_bTracking = false;
    if (CMovView* pView = GetActiveMovieView())
        PostMessage(WM_MOVIE_LOADED, reinterpret_cast<WPARAM>(pView->GetMovie()), 0);
    return TRUE;
}

void CMovieInformationToolBar::PlaceSlider()
{
    if (!m_pSlider || !m_pSlider->GetSafeHwnd())
        return;
    CRect rcItem;
    GetItemRect(SLIDER_ITEM, &rcItem);
    CRect rcSlider;
    m_pSlider->GetWindowRect(&rcSlider);
    ScreenToClient(&rcSlider);
    if (rcSlider.left != rcItem.left || rcSlider.top != rcItem.top)
        m_pSlider->SetWindowPos(nullptr, rcItem.left, rcItem.top, 0, 0,
                                SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMovieInformationToolBar::OnSize(UINT nType, int cx, int cy)
{
    CZoltToolBar::OnSize(nType, cx, cy);
    PlaceSlider();
}

CMovView* CMovieInformationToolBar::GetActiveMovieView()
{
    const CCommonApp* pApp = GetCommonApp();
    CZoltMainFrame* pFrame = pApp ? pApp->GetRepresentationFrame() : nullptr;
    CMDIChildWnd* pChild = pFrame ? pFrame->MDIGetActive() : nullptr;
    return pChild ? dynamic_cast<CMovView*>(GetFrameView(pChild)) : nullptr;
}

CImageMovie* CMovieInformationToolBar::PostedMovie(WPARAM wParam)
{
    CMovView* pView = GetActiveMovieView();
    CImageMovie* pMovie = pView ? pView->GetMovie() : nullptr;
    return pMovie && reinterpret_cast<CImageMovie*>(wParam) == pMovie ? pMovie : nullptr;
}

LRESULT CMovieInformationToolBar::OnMovieLoaded(WPARAM wParam, LPARAM)
{
    CImageMovie* pMovie = PostedMovie(wParam);
    if (!pMovie || !m_pSlider)
        return -1;
    const int n = pMovie->GetNumberOfFrames(false);
    m_iTickFrequency = TickFrequency(n);
    m_pSlider->SetTicFreq(m_iTickFrequency);
    m_pSlider->SetRange(0, std::max(n - 1, 0), TRUE);
    return 0;
}

LRESULT CMovieInformationToolBar::OnMovieFrameChanged(WPARAM wParam, LPARAM)
{
    CImageMovie* pMovie = PostedMovie(wParam);
    if (!pMovie || !m_pSlider || m_bTracking)
        return 0;
    // The frames of a movie whose loading the bar missed (it was made after the window).
    if (m_pSlider->GetRangeMax() != std::max(pMovie->GetNumberOfFrames(false) - 1, 0))
        OnMovieLoaded(wParam, 0);
    m_pSlider->SetPos(pMovie->GetFramePosition(pMovie->GetCurrentFrame(TRUE)));
    return 0;
}

void CMovieInformationToolBar::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (m_pSlider && pScrollBar && pScrollBar->m_hWnd == m_pSlider->m_hWnd)
    {
        m_bTracking = true;
        const int iPosition = m_pSlider->GetPos();
        if (nSBCode == TB_ENDTRACK)
        {
            if (CMovView* pView = GetActiveMovieView(); pView && pView->GetMovie())
            {
                pView->GetMovie()->SetCurrentFrame(iPosition, FALSE);
                pView->InvalidateMovie(nullptr, TRUE);
            }
            m_bTracking = false;
        }
        return;
    }
    CZoltToolBar::OnHScroll(nSBCode, nPos, pScrollBar);
}
