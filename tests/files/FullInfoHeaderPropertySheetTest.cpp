#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "common/ZoltAppTest.h"
#include "files/FullInfoHeaderPropertySheet.h"
#include "foundation/ImageHeader.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/ScrollBar.h"
#include "resources/Resource.h"

namespace
{
CString Captions(const CPropertySheet& sheet)
{
    CString captions;
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        captions += sheet.GetPage(i)->GetCaption() + ";";
    return captions;
}

// What the page's rows show: "label=value" for each shown row, "-" for a hidden one.
std::vector<CString> ShownRows(CWnd* pPage)
{
    std::vector<CString> rows;
    for (int row = 0; row < CPageFullInfoHeader::ROWS; ++row)
    {
        CWnd* pLabel = pPage->GetDlgItem(IDC_STATIC_LABEL0 + row);
        CWnd* pValue = pPage->GetDlgItem(IDC_EDIT_FIELD_VALUE0 + row);
        if (!pLabel || !pValue)
            rows.push_back("missing");
        else if (!pLabel->IsWindowVisible() || !pValue->IsWindowVisible())
            rows.push_back("-");
        else
        {
            CString label;
            CString value;
            pLabel->GetWindowText(label);
            pValue->GetWindowText(value);
            rows.push_back(label + "=" + value);
        }
    }
    return rows;
}

std::vector<CString> Hidden(int n)
{
    return std::vector<CString>(static_cast<size_t>(n), "-");
}

class FullInfoHeaderPropertySheetTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        m_header.SetString("General Info", "Acquisition channel", "Topography");
        m_header.SetString("General Info", "Acquisition time", "12/03/2026, 10:00:00.000");
        m_header.SetString("General Info", "Head type", "STM");
        m_header.SetString("Head Settings", "Head Name", "Cryo");
        m_header.SetString("Head Settings", "X Calibration", "10 nm/V");
        m_header.SetString("Red Info", "Point 0", "0");
        m_header.SetString("Palette Generation Settings", "Points", "2");
        m_header.SetString("zzzInternal", "Cache", "1");
        m_header.SetString("Blue Info", "Point 0", "0");
        m_header.SetString("Green Info", "Point 0", "0");
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t&)
            {
                ++m_iBoxes;
                return IDOK;
            });
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        ZoltAppTest::TearDown();
    }

    CImageHeader m_header;
    int m_iBoxes = 0;
};
} // namespace

TEST_F(FullInfoHeaderPropertySheetTest, APagePerShownSectionInTheHeadersOrder)
{
    CFullInfoHeaderPropertySheet sheet(&m_header, "Full Info");
    EXPECT_EQ(Captions(sheet), "General Info;Head Settings;");

    CImageHeader palette;
    palette.SetString("General Info", "Title", "scan");
    palette.SetString("Red Info", "Point 0", "0");
    palette.SetString("zzz", "Cache", "1");
    CFullInfoHeaderPropertySheet one(&palette, "Full Info");
    EXPECT_EQ(Captions(one), "General Info;");
    // A section named like a hidden one only in part keeps its page.
    EXPECT_TRUE(CFullInfoHeaderPropertySheet::IsShownSection("zz Info"));
    EXPECT_TRUE(CFullInfoHeaderPropertySheet::IsShownSection("red info"));
    EXPECT_FALSE(CFullInfoHeaderPropertySheet::IsShownSection("zzzSpectroscopy"));
}

TEST_F(FullInfoHeaderPropertySheetTest, KeysSetAsTextShowAsStoredAndMarksOfMissingPagesOrKeysDoNothing)
{
    m_header.SetString("General Info", "Bias", "1500 mV");
    CFullInfoHeaderPropertySheet sheet(&m_header, "Full Info");
    sheet.ShowSectionKey("General Info", "Acquisition time");
    sheet.ShowSectionKey("General Info", "Lever k");
    sheet.ShowSectionKey("Red Info", "Point 0");
    sheet.ShowSectionKey("General info", "Head type");
    sheet.MarkSection("Head Settings");
    sheet.MarkSection("zzzInternal");
    CPageFullInfoHeader* pGeneral = sheet.FindPage("General Info");
    ASSERT_NE(pGeneral, nullptr);
    ASSERT_EQ(pGeneral->GetKeyCount(), 4);
    EXPECT_EQ(pGeneral->GetKey(1), "Acquisition time");
    EXPECT_EQ(pGeneral->GetKey(4), "");
    EXPECT_FALSE(pGeneral->IsKeyAsText(0));
    EXPECT_TRUE(pGeneral->IsKeyAsText(1));
    EXPECT_FALSE(pGeneral->IsKeyAsText(2));
    EXPECT_FALSE(pGeneral->SetKeyAsText(4, true));
    EXPECT_FALSE(pGeneral->SetKeyAsText(-1, true));

    std::vector<CString> generalRows;
    std::vector<CString> generalAfterMark;
    std::vector<CString> headRows;
    bool bApplyShown = true;
    bool bScrollShown = true;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            CWnd* pApply = pDialog->GetDlgItem(ID_APPLY_NOW);
            bApplyShown = pApply && pApply->IsWindowVisible();
            CPropertyPage* pPage = sheet.GetActivePage();
            generalRows = ShownRows(pPage);
            CWnd* pScroll = pPage->GetDlgItem(IDC_SCROLLBAR_FULL_INFO_HEADER);
            bScrollShown = !pScroll || pScroll->IsWindowVisible();
            // A key set as text while the page shows is shown so at once.
            sheet.ShowSectionKey("General Info", "Bias");
            generalAfterMark = ShownRows(pPage);
            ASSERT_TRUE(sheet.SetActivePage(1));
            headRows = ShownRows(sheet.GetActivePage());
            pDialog->SendMessage(WM_COMMAND, IDCANCEL);
        });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    SetDialogTestHook({});

    EXPECT_FALSE(bApplyShown);
    EXPECT_FALSE(bScrollShown) << "four keys fit on the page";
    std::vector<CString> general{"Acquisition channel:=Topography",
                                 "Acquisition time:=12/03/2026, 10:00:00.000", "Bias (V):=1.5",
                                 "Head type:=STM"};
    std::vector<CString> hidden = Hidden(8);
    general.insert(general.end(), hidden.begin(), hidden.end());
    EXPECT_EQ(generalRows, general);
    general[2] = "Bias:=1500 mV";
    EXPECT_EQ(generalAfterMark, general);
    std::vector<CString> head{"Head Name:=Cryo", "X Calibration:=10 nm/V"};
    hidden = Hidden(10);
    head.insert(head.end(), hidden.begin(), hidden.end());
    EXPECT_EQ(headRows, head);
    EXPECT_EQ(m_iBoxes, 0);
}

TEST_F(FullInfoHeaderPropertySheetTest, ALongSectionScrollsTwelveRowsAtATimeUpToItsLastFullPage)
{
    CImageHeader header;
    for (int i = 0; i < 20; ++i)
    {
        CString key;
        key.Format("Key %02d", i);
        CString value;
        value.Format("%d", i);
        header.SetString("Parameters", key, value);
    }
    CFullInfoHeaderPropertySheet sheet(&header, "Full Info");
    std::vector<std::vector<CString>> steps;
    std::vector<int> positions;
    bool bScrollShown = false;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            CPropertyPage* pPage = sheet.GetActivePage();
            auto* pScroll = dynamic_cast<CScrollBar*>(pPage->GetDlgItem(IDC_SCROLLBAR_FULL_INFO_HEADER));
            ASSERT_NE(pScroll, nullptr);
            bScrollShown = pScroll->IsWindowVisible();
            const auto scroll = [&](UINT nCode, UINT nPos)
            {
                pPage->SendMessage(WM_VSCROLL, MAKEWPARAM(nCode, nPos),
                                   reinterpret_cast<LPARAM>(pScroll->m_hWnd));
                steps.push_back(ShownRows(pPage));
                positions.push_back(pScroll->GetScrollPos());
            };
            steps.push_back(ShownRows(pPage));
            positions.push_back(pScroll->GetScrollPos());
            scroll(SB_LINEDOWN, 0);
            scroll(SB_LINEUP, 0);
            scroll(SB_LINEUP, 0);
            scroll(SB_PAGEDOWN, 0);
            scroll(SB_THUMBTRACK, 3);
            scroll(SB_ENDSCROLL, 0);
            pDialog->SendMessage(WM_COMMAND, IDCANCEL);
        });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    SetDialogTestHook({});

    EXPECT_TRUE(bScrollShown);
    const auto keysFrom = [](int iFirst)
    {
        std::vector<CString> rows;
        for (int i = iFirst; i < iFirst + CPageFullInfoHeader::ROWS; ++i)
        {
            CString row;
            row.Format("Key %02d:=%d", i, i);
            rows.push_back(row);
        }
        return rows;
    };
    ASSERT_EQ(steps.size(), 7u);
    EXPECT_EQ(steps[0], keysFrom(0));
    EXPECT_EQ(steps[1], keysFrom(1));
    EXPECT_EQ(steps[2], keysFrom(0));
    EXPECT_EQ(steps[3], keysFrom(0)) << "no line above the first";
    EXPECT_EQ(steps[4], keysFrom(8)) << "a page down from the top stops at the last full page";
    EXPECT_EQ(steps[5], keysFrom(3));
    EXPECT_EQ(steps[6], keysFrom(3));
    EXPECT_EQ(positions, (std::vector<int>{0, 1, 0, 0, 8, 3, 3}));
}

TEST_F(FullInfoHeaderPropertySheetTest, ValuesShowNormalisedUnlessTheyAreNoMeasureOrShownAsStored)
{
    struct Case_t
    {
        const char* pszValue;
        bool bAsText;
        const char* pszLabel;
        const char* pszShown;
    };
    const Case_t cases[] = {
        {"12.500000", false, "Key:", "12.5"},
        {"1.2.3", false, "Key:", "1.2.3"},
        {"5 a.u.", false, "Key:", "5 a.u."},
        {"0.0025 m", false, "Key (mm):", "2.5"},
        {"1500 mV", false, "Key (V):", "1.5"},
        {"1500 mV", true, "Key:", "1500 mV"},
        {"12/03/2026, 10:00:00.000", false, "Key:", "12/03/2026, 10:00:00.000"},
        {"Topography", false, "Key:", "Topography"},
        {"7", false, "Key:", "7"},
        {"", false, "Key:", ""},
    };
    for (const Case_t& c : cases)
    {
        CString label;
        CString shown;
        CPageFullInfoHeader::FormatRow("Key", c.pszValue, c.bAsText, &label, &shown);
        EXPECT_EQ(label, c.pszLabel) << c.pszValue;
        EXPECT_EQ(shown, c.pszShown) << c.pszValue;
    }
}
