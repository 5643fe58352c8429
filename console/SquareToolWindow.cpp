#include "console/SquareToolWindow.h"

#include <algorithm>

#include "foundation/IniFile.h"
#include "foundation/WindowPlacementText.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/View.h"
#include "platform/win/Rect.h"
#include "shell/SquareMDIChildWnd.h"

namespace square_tool_window
{
int GetStoredSide()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni || !pIni->HasKey(SIZE_SECTION, SIZE_KEY))
        return MINIMUM_SIDE;
    return std::max(MINIMUM_SIDE, static_cast<int>(pIni->GetNumber(SIZE_SECTION, SIZE_KEY)));
}

void RestorePlacement(CFrameWnd* pFrame, const char* pszKey)
{
    CIniFile* pIni = GetIniFile();
    WINDOWPLACEMENT stored{};
    if (pFrame && pIni && ParseWindowPlacement(pIni->GetString(PLACEMENT_SECTION, pszKey), &stored) &&
        stored.rcNormalPosition.left >= 0 && stored.rcNormalPosition.top >= 0)
        pFrame->SetWindowPlacement(&stored);
}

void StorePlacement(CView* pView, const char* pszKey, bool bInitialized)
{
    CIniFile* pIni = GetIniFile();
    CFrameWnd* pFrame = pView->GetParentFrame();
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (pIni && pFrame && pFrame->GetWindowPlacement(&placement))
        pIni->SetString(PLACEMENT_SECTION, pszKey, FormatWindowPlacement(placement));
    CRect rcView;
    pView->GetClientRect(&rcView);
    if (pIni && bInitialized)
        pIni->SetNumber(SIZE_SECTION, SIZE_KEY, rcView.Width());
}

void Fit(CView* pView, double lfRatio)
{
    CFrameWnd* pFrame = pView->GetParentFrame();
    if (!pFrame)
        return;
    if (auto* pSquare = dynamic_cast<CSquareMDIChildWnd*>(pFrame))
    {
        // The toolbar's height stays out of the square's proportion.
        pFrame->RecalcLayout();
        pSquare->UpdateBarsHeight();
        pSquare->SetRatio(lfRatio);
        pSquare->SetMinimumHeight(MINIMUM_SIDE);
    }
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (pFrame->IsZoomed() && pFrame->GetWindowPlacement(&placement))
    {
        placement.showCmd = SW_RESTORE;
        if (placement.rcNormalPosition.top < MINIMUM_TOP)
        {
            const int iHeight = placement.rcNormalPosition.bottom - placement.rcNormalPosition.top;
            placement.rcNormalPosition.top = MINIMUM_TOP;
            placement.rcNormalPosition.bottom = MINIMUM_TOP + iHeight;
        }
        pFrame->SetWindowPlacement(&placement);
    }
    CRect rcFrame;
    CRect rcView;
    pFrame->GetWindowRect(&rcFrame);
    pView->GetClientRect(&rcView);
    const int iExtraWidth = std::max(0, rcFrame.Width() - rcView.Width());
    const int iExtraHeight = std::max(0, rcFrame.Height() - rcView.Height());
    // Height to spare: the frame's ratio takes it down to the square's proportion of the width.
    const int iSide = GetStoredSide();
    pFrame->SetWindowPos(nullptr, 0, 0, iSide + iExtraWidth, 2 * iSide + iExtraHeight,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pFrame->RecalcLayout();
}
} // namespace square_tool_window
