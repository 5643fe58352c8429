#include "tour/CurveTour.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <tuple>

#include "data/Curve.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/PropertySheet.h"
#include "resources/Resource.h"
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

::testing::AssertionResult CurveTour::OpenTwoCurves(bool (*pfnWrite)(const std::filesystem::path&),
                                                    const std::string& strFile,
                                                    std::vector<CMDIChildWnd*>* pOpened)
{
    for (const char* pszName : {"first.", "second."})
    {
        const std::filesystem::path file = DataFolder() / (pszName + strFile);
        if (!pfnWrite(file))
            return ::testing::AssertionFailure() << file << " could not be written";
        if (::testing::AssertionResult opened = OpenDocument(file); !opened)
            return opened;
        pOpened->push_back(ActiveWindow());
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CurveTour::OpensOneCurve(const std::string& strMenu, const CCurve** ppCurve,
                                                    CMDIChildWnd** ppWindow)
{
    const std::vector<CMDIChildWnd*> arrBefore = Windows();
    if (::testing::AssertionResult ran = Menu(strMenu); !ran)
        return ran;
    const std::vector<CMDIChildWnd*> arrNew = NewWindows(arrBefore);
    if (arrNew.size() != 1)
        return ::testing::AssertionFailure()
               << strMenu << " opened " << arrNew.size() << " windows: " << WindowTitles();
    *ppCurve = CurveOf(arrNew.front());
    if (!*ppCurve)
        return ::testing::AssertionFailure()
               << strMenu << " opened a window with no curve: " << WindowTitles();
    if (ppWindow)
        *ppWindow = arrNew.front();
    return ::testing::AssertionSuccess();
}

void CurveTour::OnRecalibrate(const char* pszXFactor, const char* pszXOffset, const char* pszYFactor,
                              const char* pszYOffset)
{
    OnDialog(
        "Recalibrate",
        [=](CTourControls& sheet)
        {
            auto* pSheet = dynamic_cast<CPropertySheet*>(sheet.GetWindow());
            ASSERT_NE(pSheet, nullptr);
            for (const auto& [pszTab, pszFactor, pszOffset] :
                 {std::tuple{"X Axis", pszXFactor, pszXOffset}, std::tuple{"Y Axis", pszYFactor, pszYOffset}})
            {
                ASSERT_TRUE(ClickTab(pSheet, pszTab));
                EXPECT_TRUE(sheet.Type(IDC_RECALIBRATE_FACTOR, pszFactor)) << pszTab;
                EXPECT_TRUE(sheet.Type(IDC_RECALIBRATE_OFFSET, pszOffset)) << pszTab;
            }
            EXPECT_TRUE(sheet.Press(IDOK));
        });
}

void CurveTour::OnRedimension(const char* pszCurrent, const char* pszNew)
{
    OnDialog("Redimension",
             [=](CTourControls& dialog)
             {
                 EXPECT_EQ(dialog.GetText(IDC_CURRENT_NUM_POINTS), CString(pszCurrent));
                 EXPECT_TRUE(dialog.Type(IDC_NEW_NUM_POINTS, pszNew));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
}

::testing::AssertionResult CurveTour::ChooseDerivativePoints(const char* pszPoints)
{
    OnDialog("Derivate Settings",
             [pszPoints](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_DERIVATE_POINTS));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_DERIVATE_POINTS, pszPoints));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    return Menu("Settings/Derivate settings...");
}

void CurveTour::ExpectCopiedAsImageAlone()
{
    QClipboard* pClipboard = QGuiApplication::clipboard();
    pClipboard->clear();
    ASSERT_TRUE(Menu("Edit/Copy as image"));
    ASSERT_TRUE(WaitFor("the curve's picture on the clipboard",
                        [pClipboard] { return !pClipboard->image().isNull(); }));
    EXPECT_TRUE(pClipboard->text().isEmpty());
    EXPECT_GT(pClipboard->image().width(), 100);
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
