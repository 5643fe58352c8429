#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "app/DocumentHelpers.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "view/CurveWindowTest.h"
#include "view/DialogExtractLineFromCurve.h"
#include "view/STMDoc.h"

namespace
{
std::vector<CString> Titles(const std::vector<CCurve*>& arrCurves)
{
    std::vector<CString> arrTitles;
    for (const CCurve* pCurve : arrCurves)
        arrTitles.push_back(pCurve->GetTitle());
    return arrTitles;
}
} // namespace

class DialogExtractLineFromCurveTest : public CurveWindowTest
{
protected:
    // A three-line curve titled "scan", its average computed and shown or hidden.
    CCurveView* OpenThreeLines(bool bAverageShown)
    {
        CCurveView* pView = Open([](double x) { return x; }, 11, "V", "nA", 3);
        if (!pView)
            return nullptr;
        CCurve* pCurve = pView->GetCurve();
        pCurve->SetTitle("scan");
        pCurve->ComputeAverage(false, false);
        pCurve->ShowAverage(bAverageShown);
        return pView;
    }
    // The dialog from the window's menu, driven by the action, then closed with "Exit".
    static void Run(CCurveView* pView, const std::function<void(CDialogExtractLineFromCurve*)>& action)
    {
        SetDialogTestHook(
            [&action](CDialog* pDialog)
            {
                auto* pExtract = dynamic_cast<CDialogExtractLineFromCurve*>(pDialog);
                ASSERT_NE(pExtract, nullptr);
                action(pExtract);
                pDialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
            });
        Command(pView, ID_PROCESS_CURVE_EXTRACT_LINE);
        SetDialogTestHook({});
    }
    static int ListCount(CDialog* pDialog)
    {
        return static_cast<CComboBox*>(pDialog->GetDlgItem(IDC_COMBO_NUMLINE))->GetCount();
    }
    static void AllLines(CDialog* pDialog)
    {
        pDialog->CheckDlgButton(IDC_RADIO_ONE_LINE, BST_UNCHECKED);
        pDialog->CheckDlgButton(IDC_RADIO_ALL_LINES, BST_CHECKED);
        pDialog->SendMessage(WM_COMMAND, IDC_RADIO_ALL_LINES, 0);
    }
};

// All lines of a three-line curve open one curve each, and its average a fourth when it is shown.
TEST_F(DialogExtractLineFromCurveTest, AllLinesOpenACurveEachAndTheAverageOnlyWhenShown)
{
    struct Case_t
    {
        bool bAverageShown;
        int nEntries;
        std::vector<CString> titles;
    };
    const Case_t cases[] = {
        {true, 4, {"Line 0 from scan", "Line 1 from scan", "Line 2 from scan", "Line Average from scan"}},
        {false, 3, {"Line 0 from scan", "Line 1 from scan", "Line 2 from scan"}},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.bAverageShown);
        CCurveView* pView = OpenThreeLines(c.bAverageShown);
        ASSERT_NE(pView, nullptr);
        const std::vector<CSTMDoc*> before = CurveDocuments();
        int nEntries = -1;
        bool bListEnabled = true;
        Run(pView,
            [&](CDialogExtractLineFromCurve* pDialog)
            {
                nEntries = ListCount(pDialog);
                AllLines(pDialog);
                bListEnabled = pDialog->GetDlgItem(IDC_COMBO_NUMLINE)->IsWindowEnabled() != FALSE;
                pDialog->SendMessage(WM_COMMAND, IDOK, 0);
            });
        EXPECT_EQ(nEntries, c.nEntries);
        EXPECT_FALSE(bListEnabled);
        EXPECT_EQ(Titles(NewCurves(before)), c.titles);
        EXPECT_EQ(pView->GetCurve()->GetNumberOfLines(), 3) << "the source keeps its lines";
    }
}

// "Extract" leaves the dialog open, so twice gives two documents; the chosen line's values come
// alone, and the average entry extracts the average.
TEST_F(DialogExtractLineFromCurveTest, ExtractTwiceOpensTwoCopiesOfTheChosenLine)
{
    CCurveView* pView = OpenThreeLines(true);
    ASSERT_NE(pView, nullptr);
    const std::vector<CSTMDoc*> before = CurveDocuments();
    Run(pView,
        [](CDialogExtractLineFromCurve* pDialog)
        {
            auto* pList = static_cast<CComboBox*>(pDialog->GetDlgItem(IDC_COMBO_NUMLINE));
            pList->SetCurSel(2);
            pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBO_NUMLINE, CBN_SELCHANGE),
                                 reinterpret_cast<LPARAM>(pList->GetSafeHwnd()));
            EXPECT_EQ(pDialog->GetSelected(), 2);
            pDialog->SendMessage(WM_COMMAND, IDOK, 0);
            pDialog->SendMessage(WM_COMMAND, IDOK, 0);
            pList->SetCurSel(3);
            pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBO_NUMLINE, CBN_SELCHANGE),
                                 reinterpret_cast<LPARAM>(pList->GetSafeHwnd()));
            pDialog->SendMessage(WM_COMMAND, IDOK, 0);
        });
    const std::vector<CCurve*> opened = NewCurves(before);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0]->GetTitle(), "Line 2 from scan");
    EXPECT_EQ(opened[1]->GetTitle(), "Line 2 from scan");
    EXPECT_EQ(opened[2]->GetTitle(), "Line Average from scan");
    for (CCurve* pCurve : opened)
        ASSERT_EQ(pCurve->GetNumberOfLines(), 1);
    // Line 2 is y = x + 2; the average of the three lines y = x + 1.
    EXPECT_EQ(Values(opened[0]), Values(opened[1]));
    EXPECT_DOUBLE_EQ(opened[0]->GetY(0, 0), 2.0);
    EXPECT_DOUBLE_EQ(opened[2]->GetY(0, 0), 1.0);
    EXPECT_FALSE(opened[2]->IsAverageShown());
}
