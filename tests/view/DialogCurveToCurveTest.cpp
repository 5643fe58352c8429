#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/DocumentHelpers.h"
#include "data/CurveFZ.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "view/CurveWindowTest.h"
#include "view/DialogCurveToCurve.h"
#include "view/STMDoc.h"

class DialogCurveToCurveTest : public CurveWindowTest
{
};

// "Change Curve type..." from the window's menu: the kinds the curve already is are disabled, OK
// opens the converted copy titled with its kind, Cancel opens nothing, and the source stays.
TEST_F(DialogCurveToCurveTest, TheChosenKindOpensAsANewCurveAndTheSourceStays)
{
    struct Case_t
    {
        const char* pszName;
        bool bForceCurve;
        UINT nChosen; // 0: the kind the dialog starts on
        UINT nDisabled;
        const char* pszStartKind;
        const char* pszSuffix;
        bool (*isKind)(const CCurve&);
    };
    const Case_t cases[] = {
        {"generic to the first kind offered", false, 0, IDC_RADIO_CURVE_GC, "FZ", " :converted to curve fz",
         [](const CCurve& c) { return c.IsCurveFZ(); }},
        {"force curve to generic", true, IDC_RADIO_CURVE_GC, IDC_RADIO_CURVE_FZ, "Generic",
         " :converted to generic curve", [](const CCurve& c) { return c.IsGenericCurve(); }},
        {"force curve to profile", true, IDC_RADIO_CURVE_PROFILE, IDC_RADIO_CURVE_FZ, "Generic",
         " :converted to curve profile", [](const CCurve& c) { return c.IsCurveProfile(); }},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CCurveView* pView = c.bForceCurve ? Open<CCurveFZ>([](double x) { return 2 * x; }, 11, "nm", "nN")
                                          : Open([](double x) { return 2 * x; }, 11, "nm", "nN");
        ASSERT_NE(pView, nullptr);
        pView->GetCurve()->SetTitle("Approach");
        const std::vector<double> values = Values(pView->GetCurve());
        const std::vector<CSTMDoc*> before = CurveDocuments();
        for (const int nEnd : {IDCANCEL, IDOK})
        {
            CString strStart;
            bool bDisabled = false;
            SetDialogTestHook(
                [&](CDialog* pDialog)
                {
                    auto* pConvert = dynamic_cast<CDialogCurveToCurve*>(pDialog);
                    ASSERT_NE(pConvert, nullptr);
                    strStart = pConvert->GetKind();
                    bDisabled = !pDialog->GetDlgItem(c.nDisabled)->IsWindowEnabled();
                    if (c.nChosen)
                    {
                        pDialog->CheckDlgButton(c.nChosen, BST_CHECKED);
                        pDialog->SendMessage(WM_COMMAND, c.nChosen, 0);
                    }
                    pDialog->SendMessage(WM_COMMAND, nEnd, 0);
                });
            Command(pView, ID_PROCESS_CURVE_TO_CURVE);
            SetDialogTestHook({});
            EXPECT_EQ(strStart, c.pszStartKind);
            EXPECT_TRUE(bDisabled);
        }
        const std::vector<CCurve*> opened = NewCurves(before);
        ASSERT_EQ(opened.size(), 1u) << "Cancel opens nothing, OK one curve";
        EXPECT_TRUE(c.isKind(*opened[0]));
        EXPECT_EQ(opened[0]->GetTitle(), CString("Approach") + c.pszSuffix);
        EXPECT_EQ(Values(opened[0]), values);
        EXPECT_EQ(Values(pView->GetCurve()), values);
        EXPECT_EQ(pView->GetCurve()->GetTitle(), "Approach");
    }
}
