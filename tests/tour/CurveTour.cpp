#include "tour/CurveTour.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "data/Curve.h"
#include "platform/ui/MDIChildWnd.h"
#include "view/CurveView.h"

const CCurve* CurveTour::CurveOf(CWnd* pWindow)
{
    const auto* pView = dynamic_cast<CCurveView*>(ViewOf(pWindow));
    return pView ? pView->GetCurve() : nullptr;
}

const CCurve* CurveTour::FrontCurve()
{
    return CurveOf(ActiveWindow());
}

std::vector<CMDIChildWnd*> CurveTour::NewWindows(const std::vector<CMDIChildWnd*>& arrBefore)
{
    std::vector<CMDIChildWnd*> arrNew;
    for (CMDIChildWnd* pWindow : Windows())
        if (std::find(arrBefore.begin(), arrBefore.end(), pWindow) == arrBefore.end())
            arrNew.push_back(pWindow);
    return arrNew;
}

void CurveTour::CloseAll(const std::vector<CMDIChildWnd*>& arrWindows)
{
    for (CMDIChildWnd* pWindow : arrWindows)
    {
        OnBox("Save changes to", IDNO);
        EXPECT_TRUE(CloseWindow(pWindow));
    }
}

double CurveTour::Number(const CString& strText)
{
    std::string strValue = strText.GetString();
    std::replace(strValue.begin(), strValue.end(), ',', '.');
    const std::size_t iStart = strValue.find_first_not_of(" \t");
    double lfValue = std::nan("");
    if (iStart != std::string::npos)
        std::from_chars(strValue.data() + iStart, strValue.data() + strValue.size(), lfValue);
    return lfValue;
}

bool CurveTour::ShowsSomething(const TourPicture_t& picture)
{
    return !picture.IsEmpty() && picture.CountColours() > 1;
}
