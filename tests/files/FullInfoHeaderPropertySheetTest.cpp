#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "common/ZoltAppTest.h"
#include "files/FullInfoHeaderPropertySheet.h"
#include "foundation/ImageHeader.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/PropertyPage.h"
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

CListCtrl* KeyList(CPropertyPage* pPage)
{
    return dynamic_cast<CListCtrl*>(pPage->GetDlgItem(IDC_LIST_FULL_INFO_HEADER));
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

TEST_F(FullInfoHeaderPropertySheetTest, MarkedKeysShowHighlightedAndMarksOfMissingPagesOrKeysDoNothing)
{
    CFullInfoHeaderPropertySheet sheet(&m_header, "Full Info");
    sheet.ShowSectionKey("General Info", "Acquisition time");
    sheet.ShowSectionKey("General Info", "Lever k");
    sheet.ShowSectionKey("Red Info", "Point 0");
    sheet.ShowSectionKey("General info", "Head type");
    sheet.MarkSection("Head Settings");
    sheet.MarkSection("zzzInternal");
    CPageFullInfoHeader* pGeneral = sheet.FindPage("General Info");
    ASSERT_NE(pGeneral, nullptr);
    EXPECT_EQ(pGeneral->GetMark(0), 0);
    EXPECT_EQ(pGeneral->GetMark(1), 1);
    EXPECT_EQ(pGeneral->GetMark(2), 0);

    std::vector<CString> generalRows;
    std::vector<COLORREF> generalColours;
    std::vector<COLORREF> headColours;
    bool bApplyShown = true;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            CWnd* pApply = pDialog->GetDlgItem(ID_APPLY_NOW);
            bApplyShown = pApply && pApply->IsWindowVisible();
            CListCtrl* pList = KeyList(sheet.GetActivePage());
            ASSERT_NE(pList, nullptr);
            EXPECT_EQ(pList->GetColumnHeading(0), "Key");
            EXPECT_EQ(pList->GetColumnHeading(1), "Value");
            for (int row = 0; row < pList->GetItemCount(); ++row)
            {
                generalRows.push_back(pList->GetItemText(row, 0) + "=" + pList->GetItemText(row, 1));
                generalColours.push_back(pList->GetItemBackground(row));
            }
            // A mark set while the page shows is drawn at once.
            sheet.ShowSectionKey("General Info", "Head type");
            generalColours.push_back(pList->GetItemBackground(2));
            ASSERT_TRUE(sheet.SetActivePage(1));
            CListCtrl* pHead = KeyList(sheet.GetActivePage());
            ASSERT_NE(pHead, nullptr);
            for (int row = 0; row < pHead->GetItemCount(); ++row)
                headColours.push_back(pHead->GetItemBackground(row));
            pDialog->SendMessage(WM_COMMAND, IDCANCEL);
        });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    SetDialogTestHook({});

    const COLORREF marked = CPageFullInfoHeader::MARK_BACKGROUND;
    const COLORREF plain = CListCtrl::CLR_DEFAULT;
    EXPECT_FALSE(bApplyShown);
    EXPECT_EQ(generalRows,
              (std::vector<CString>{"Acquisition channel=Topography",
                                    "Acquisition time=12/03/2026, 10:00:00.000", "Head type=STM"}));
    EXPECT_EQ(generalColours, (std::vector<COLORREF>{plain, marked, plain, marked}));
    EXPECT_EQ(headColours, (std::vector<COLORREF>{marked, marked}));
    EXPECT_EQ(m_iBoxes, 0);
}

TEST_F(FullInfoHeaderPropertySheetTest, ValuesShowNormalisedUnlessTheyAreNoMeasureOrShownAsStored)
{
    struct Case_t
    {
        const char* pszValue;
        bool bAsStored;
        const char* pszLabel;
        const char* pszShown;
    };
    const Case_t cases[] = {
        {"12.500000", false, "Key", "12.5"},
        {"1.2.3", false, "Key", "1.2.3"},
        {"5 a.u.", false, "Key", "5 a.u."},
        {"0.0025 m", false, "Key (mm)", "2.5"},
        {"1500 mV", false, "Key (V)", "1.5"},
        {"1500 mV", true, "Key", "1500 mV"},
        {"12/03/2026, 10:00:00.000", false, "Key", "12/03/2026, 10:00:00.000"},
        {"Topography", false, "Key", "Topography"},
        {"7", false, "Key", "7"},
        {"", false, "Key", ""},
    };
    for (const Case_t& c : cases)
    {
        CString label;
        CString shown;
        CPageFullInfoHeader::FormatRow("Key", c.pszValue, c.bAsStored, &label, &shown);
        EXPECT_EQ(label, c.pszLabel) << c.pszValue;
        EXPECT_EQ(shown, c.pszShown) << c.pszValue;
    }
}
