#pragma once

#include <string>

#include "data/ImageSTM.h"
#include "litho/LithoCodeManager.h"
#include "litho/LithoCodeView.h"
#include "litho/LithoDesignDoc.h"
#include "litho/LithoDesignView.h"
#include "litho/MainLithoFrame.h"
#include "litho/instructions/LithoInstBlock.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

// The lithography face's design window, where the microscopist draws a pattern with the mouse.
class LithoDesignTour : public TourTest
{
protected:
    static CLithoDesignView* Design()
    {
        const CMainLithoFrame* pFrame = GetMainLithoFrame();
        return pFrame ? pFrame->GetDesignView() : nullptr;
    }
    static CString Source()
    {
        const CMainLithoFrame* pFrame = GetMainLithoFrame();
        const CLithoCodeView* pCode = pFrame ? pFrame->GetCodeView() : nullptr;
        return pCode ? pCode->GetSourceText() : CString();
    }
    static int Figures()
    {
        const CLithoCodeManager* pManager = GetLithoCodeManager();
        const CLithoInstBlock* pProgram = pManager ? pManager->GetProgram() : nullptr;
        return pProgram ? pProgram->GetChildCount() : -1;
    }
    // The number of columns of the design's background image; 0 without one.
    static int BackgroundColumns()
    {
        const CLithoDesignView* pDesign = Design();
        const auto* pImage =
            pDesign ? dynamic_cast<const CImageSTM*>(pDesign->GetDesignDocument()->GetGraph()) : nullptr;
        return pImage ? pImage->GetColumns() : 0;
    }
    // The page of the colour settings' sheet that holds the dot size; null when none does.
    static CWnd* DotSizePage(const CTourControls& sheet)
    {
        for (CWnd* pPage = sheet.GetWindow()->GetWindow(GW_CHILD); pPage;
             pPage = pPage->GetWindow(GW_HWNDNEXT))
            if (pPage->GetDlgItem(IDC_EDIT_DOT_SIZE))
                return pPage;
        return nullptr;
    }
    // A left click, or a right one with bRight, on the design at (x, y) nm.
    ::testing::AssertionResult ClickAt(double x, double y, bool bRight = false)
    {
        CLithoDesignView* pDesign = Design();
        const CPoint pixel = pDesign->DesignToClient(CRealPoint(x, y), nullptr, nullptr);
        return Do(std::string(bRight ? "a right click" : "a click") + " on the design at (" +
                      std::to_string(x) + ", " + std::to_string(y) + ") nm",
                  [pDesign, pixel, bRight]
                  {
                      if (bRight)
                          tour_input::RightClick(pDesign, &pixel);
                      else
                          tour_input::Click(pDesign, &pixel);
                      return ::testing::AssertionSuccess();
                  });
    }
};
