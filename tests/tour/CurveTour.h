#pragma once

#include <filesystem>
#include <string>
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
    // Writes the curve twice in the data folder, as "first." and "second." before the file's name,
    // and opens both, their windows in *pOpened in that order.
    ::testing::AssertionResult OpenTwoCurves(bool (*pfnWrite)(const std::filesystem::path&),
                                             const std::string& strFile, std::vector<CMDIChildWnd*>* pOpened);
    // Runs the command and gives the curve of the one window it opened, and that window in
    // *ppWindow; a failure names the windows when it opened none, more than one, or one showing
    // no curve.
    ::testing::AssertionResult OpensOneCurve(const std::string& strMenu, const CCurve** ppCurve,
                                             CMDIChildWnd** ppWindow = nullptr);
    // Recalibrate, when it opens next, takes this factor and offset on the tab of each axis.
    void OnRecalibrate(const char* pszXFactor, const char* pszXOffset, const char* pszYFactor,
                       const char* pszYOffset);
    // Redimension, when it opens next, shows the curve's count of points and takes the new one.
    void OnRedimension(const char* pszCurrent, const char* pszNew);
    // Settings/Derivate settings... makes the derivative fit its slope over the count of points.
    ::testing::AssertionResult ChooseDerivativePoints(const char* pszPoints);
    // Edit/Copy as image puts the front curve's picture, and no numbers, on the clipboard.
    void ExpectCopiedAsImageAlone();
    // A number as a dialog's field or a status pane shows it, read whatever the locale; NaN when it
    // is none.
    static double Number(const CString& strText);
    // A plot that draws something: more than its background.
    static bool ShowsSomething(const TourPicture_t& picture);
};
