#pragma once

#include <vector>

#include "platform/win/String.h"
#include "tour/TourTest.h"

class CCurve;
class CMDIChildWnd;
class CWnd;

// The tours of the curve windows: the curve a window shows, the windows a command opened, and the
// numbers its dialogs show, as a microscopist reads them.
class CurveTour : public TourTest
{
protected:
    // The curve the window's view shows; null when it shows none.
    static const CCurve* CurveOf(CWnd* pWindow);
    // The curve of the window in front.
    static const CCurve* FrontCurve();
    // The windows shown now that were not among those before.
    static std::vector<CMDIChildWnd*> NewWindows(const std::vector<CMDIChildWnd*>& arrBefore);
    // Closes the windows a command opened, answering that their curves need not be saved.
    void CloseAll(const std::vector<CMDIChildWnd*>& arrWindows);
    // A number as a dialog's field or a status pane shows it, read whatever the locale; NaN when it
    // is none.
    static double Number(const CString& strText);
    // A plot that draws something: more than its background.
    static bool ShowsSomething(const TourPicture_t& picture);
};
