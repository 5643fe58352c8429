#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/GuiTest.h"
#include "common/TemporaryFolder.h"
#include "platform/ui/DC.h"
#include "platform/ui/Printing.h"
#include "platform/ui/View.h"

namespace
{
// A view that records what the print job asks of it and fills its page.
class CPrintedView : public CView
{
public:
    void OnDraw(CDC* pDC) override
    {
        ++m_nDrawn;
        m_iHorzRes = pDC->GetDeviceCaps(HORZRES);
        m_iHorzSize = pDC->GetDeviceCaps(HORZSIZE);
        m_iVertSize = pDC->GetDeviceCaps(VERTSIZE);
        pDC->FillSolidRect(100, 100, 400, 400, RGB(0, 0, 255));
    }
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        pInfo->SetMaxPage(m_nPages);
        return DoPreparePrinting(pInfo);
    }
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override
    {
        m_bBegun = pDC != nullptr && pInfo->m_rectDraw.Width() > 0;
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { m_bEnded = true; }

    UINT m_nPages = 1;
    int m_nDrawn = 0;
    int m_iHorzRes = 0;
    int m_iHorzSize = 0;
    int m_iVertSize = 0;
    bool m_bBegun = false;
    bool m_bEnded = false;
};

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

int CountPages(const std::string& pdf)
{
    int count = 0;
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos;
         at = pdf.find("/Type /Page", at + 1))
        count += pdf.compare(at, 12, "/Type /Pages") != 0 ? 1 : 0;
    return count;
}

class PrintingTest : public GuiTest
{
protected:
    void TearDown() override
    {
        SetPrintDialogTestHook({});
        SetPageSetupTestHook({});
        GuiTest::TearDown();
    }
    CTemporaryFolder m_folder;
};
} // namespace

TEST_F(PrintingTest, AJobPrintsEveryPageIntoThePdfTheDialogChose)
{
    const std::filesystem::path path = m_folder.Path() / "page.pdf";
    bool bAskedPreview = true;
    SetPrintDialogTestHook(
        [&](bool bPreview)
        {
            bAskedPreview = bPreview;
            return CString(path.string().c_str());
        });
    CPrintedView view;
    view.m_nPages = 2;
    ASSERT_TRUE(RunPrintJob(&view, false));
    EXPECT_FALSE(bAskedPreview);
    EXPECT_TRUE(view.m_bBegun);
    EXPECT_TRUE(view.m_bEnded);
    EXPECT_EQ(view.m_nDrawn, 2);
    // An A4 sheet, printable to its edges.
    EXPECT_NEAR(view.m_iHorzSize, 210, 1);
    EXPECT_NEAR(view.m_iVertSize, 297, 1);
    EXPECT_GT(view.m_iHorzRes, 2000);
    const std::string pdf = ReadAll(path);
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(CountPages(pdf), 2);
}

TEST_F(PrintingTest, ACancelledDialogPrintsNothing)
{
    SetPrintDialogTestHook([](bool) { return CString(); });
    CPrintedView view;
    EXPECT_FALSE(RunPrintJob(&view, true));
    EXPECT_EQ(view.m_nDrawn, 0);
    EXPECT_FALSE(view.m_bBegun);
    EXPECT_TRUE(std::filesystem::is_empty(m_folder.Path()));
}

TEST_F(PrintingTest, PageSetupGivesItsMarginsOrLeavesThemOnCancel)
{
    PAGESETUPDLG setup = {};
    setup.lStructSize = sizeof(setup);
    setup.Flags = PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS;
    setup.rtMargin = {2000, 2000, 2000, 2000};
    SetPageSetupTestHook(
        [](PAGESETUPDLG* pSetup)
        {
            pSetup->rtMargin = {0, 500, 1000, 1500};
            return TRUE;
        });
    ASSERT_TRUE(PageSetupDlg(&setup));
    EXPECT_EQ(setup.rtMargin.top, 500);
    EXPECT_EQ(setup.rtMargin.bottom, 1500);
    SetPageSetupTestHook([](PAGESETUPDLG*) { return FALSE; });
    EXPECT_FALSE(PageSetupDlg(&setup));
    EXPECT_EQ(setup.rtMargin.right, 1000);
}
