#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/NumericEdit.h"
#include "data/CurveHistogram.h"
#include "foundation/FormattedString.h"
#include "foundation/ImageHeader.h"
#include "process/DialogHistogram.h"
#include "process/FilterDialogTest.h"
#include "resources/Resource.h"

namespace
{
class DialogHistogramTest : public FilterDialogTest
{
protected:
    void Open(const std::vector<double>& values, const char* pszUnit = "nm")
    {
        m_pDialog = std::make_unique<CDialogHistogram>("pits", static_cast<int>(values.size()), "Holes",
                                                       "Area", values.data(), pszUnit);
        ASSERT_TRUE(m_pDialog->Create(IDD_DIALOG_HISTOGRAM));
        PumpPendingMessages();
    }
    void TearDown() override
    {
        if (m_pDialog)
            m_pDialog->DestroyWindow();
        m_pDialog.reset();
        FilterDialogTest::TearDown();
    }
    void Intervals(int n)
    {
        m_pDialog->GetIntervalsEdit()->SetValue(n);
        m_pDialog->OnApply();
    }
    void Customize(const char* pszMin, const char* pszMax)
    {
        m_pDialog->CheckDlgButton(IDC_BUTTON_CHECK_AUTO_OR_CUSTOMIZE, 1);
        m_pDialog->OnAutoOrCustomize();
        m_pDialog->SetDlgItemText(IDC_ED_MINIMUM_VALUE, pszMin);
        m_pDialog->SetDlgItemText(IDC_ED_MAXIMUM_VALUE, pszMax);
        m_pDialog->OnApply();
    }
    std::vector<double> Column(bool bX) const
    {
        const CCurveHistogram* pCurve = m_pDialog->GetCurve();
        std::vector<double> column;
        for (int i = 0; i < pCurve->GetNumberOfPoints(0); ++i)
            column.push_back(bX ? pCurve->GetX(0, i) : pCurve->GetY(0, i));
        return column;
    }
    static CString WindowText(const CWnd* pWnd)
    {
        CString text;
        pWnd->GetWindowText(text);
        return text;
    }
    CString Text(int nID) const
    {
        CString text;
        m_pDialog->GetDlgItemText(nID, text);
        return text;
    }

    std::unique_ptr<CDialogHistogram> m_pDialog;
};
} // namespace

TEST_F(DialogHistogramTest, AutomaticRangeRunsFromZeroToTheLargestValue)
{
    Open({4.0, 2.0, 1.0, 3.0});
    EXPECT_EQ(WindowText(m_pDialog.get()), "Histogram");
    ASSERT_EQ(m_pDialog->GetCurve()->GetNumberOfPoints(0), 100) << "100 intervals at start";
    EXPECT_EQ(Text(IDC_ED_MAXIMUM_VALUE), "4.00");
    EXPECT_EQ(Text(IDC_ED_MINIMUM_VALUE), "0.00");
    EXPECT_EQ(Text(IDC_ED_DATA_UNIT), "nm");
    EXPECT_EQ(m_pDialog->GetValues(), (std::vector<double>{1.0, 2.0, 3.0, 4.0})) << "sorted";
    Intervals(4);
    EXPECT_EQ(Column(true), (std::vector<double>{0.0, 1.0, 2.0, 3.0}));
    EXPECT_EQ(Column(false), (std::vector<double>{1.0, 1.0, 1.0, 1.0}));

    // 0 falls into the first interval; a negative value is never counted.
    Open({0.0, -1.0, 2.0});
    Intervals(2);
    EXPECT_EQ(Column(false), (std::vector<double>{1.0, 1.0}));

    const CCurveHistogram* pCurve = m_pDialog->GetCurve();
    EXPECT_EQ(pCurve->GetTitle(), "Area Histogram from pits");
    EXPECT_EQ(pCurve->GetHeader()->GetString("Miscellaneous", "Comments"), "Area Histogram from pits");
    EXPECT_EQ(pCurve->GetXAxisText(false).GetText(), "Area [#x]");
    EXPECT_EQ(pCurve->GetYAxisText(false).GetText(), "Number of #y");
    EXPECT_EQ(pCurve->GetYUnit(), "Holes");
}

TEST_F(DialogHistogramTest, ACustomMaximumCountsItsOwnValueAndWhatRoundingPutsJustAbove)
{
    // Width 1: the tolerance is 1e-9 of it.
    Open({1.5, 4.0, 4.0 + 0.5e-9, 4.0 + 2e-9, 0.5});
    m_pDialog->CheckDlgButton(IDC_BUTTON_CHECK_AUTO_OR_CUSTOMIZE, 1);
    m_pDialog->OnAutoOrCustomize();
    EXPECT_EQ(WindowText(m_pDialog->GetDlgItem(IDC_BUTTON_CHECK_AUTO_OR_CUSTOMIZE)), "Customize");
    EXPECT_FALSE(m_pDialog->GetDlgItem(IDC_ED_MAXIMUM_VALUE)->GetStyle() & ES_READONLY);
    EXPECT_EQ(Column(false).size(), 100u) << "nothing rebuilt before Apply";
    m_pDialog->GetIntervalsEdit()->SetValue(3);
    Customize("1", "4");
    EXPECT_EQ(m_pDialog->GetMinimum(), 1.0);
    EXPECT_EQ(m_pDialog->GetMaximum(), 4.0);
    EXPECT_EQ(Column(true), (std::vector<double>{1.0, 2.0, 3.0}));
    EXPECT_EQ(Column(false), (std::vector<double>{1.0, 0.0, 2.0}));

    // A text that is not one number counts as 0; back to Auto, Apply takes the values' range.
    Customize("x", "4");
    EXPECT_EQ(m_pDialog->GetMinimum(), 0.0);
    m_pDialog->CheckDlgButton(IDC_BUTTON_CHECK_AUTO_OR_CUSTOMIZE, 0);
    m_pDialog->OnAutoOrCustomize();
    EXPECT_TRUE(m_pDialog->GetDlgItem(IDC_ED_MAXIMUM_VALUE)->GetStyle() & ES_READONLY);
    m_pDialog->OnApply();
    EXPECT_EQ(Text(IDC_ED_MAXIMUM_VALUE), "4.00");
}

TEST_F(DialogHistogramTest, NoValuesGiveEmptyIntervalsAndTheIntervalsKeepAtLeastOne)
{
    Open({});
    Intervals(5);
    EXPECT_EQ(Column(false), std::vector<double>(5, 0.0));
    EXPECT_EQ(Column(true), std::vector<double>(5, 0.0));
    EXPECT_EQ(Text(IDC_ED_MAXIMUM_VALUE), "0.00");
    // Left at 0, the edit holds its minimum of 1.
    m_pDialog->GetIntervalsEdit()->SetValue(0);
    m_pDialog->GetIntervalsEdit()->Reformat();
    EXPECT_EQ(m_pDialog->GetIntervalsEdit()->GetValue(), 1.0);
    m_pDialog->OnApply();
    EXPECT_EQ(Column(false), std::vector<double>(1, 0.0));
}

TEST_F(DialogHistogramTest, ValuesAreShownInTheUnitTheLargestReadsBestIn)
{
    Open({500.0, 2500.0}, "nm");
    EXPECT_EQ(m_pDialog->GetDisplayUnit(), "\xB5m");
    EXPECT_EQ(m_pDialog->GetValues(), (std::vector<double>{0.5, 2.5}));
    EXPECT_EQ(Text(IDC_ED_MAXIMUM_VALUE), "2.50");
    EXPECT_EQ(m_pDialog->GetCurve()->GetXUnit(), "\xB5m");
}
