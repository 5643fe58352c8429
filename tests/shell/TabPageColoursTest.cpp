#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "common/ZoltAppTest.h"
#include "controls/CustomTabCtrl.h"
#include "controls/ZoltStatic.h"
#include "platform/ui/Brush.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessagePump.h"
#include "shell/ZoltDialog.h"
#include "shell/ZoltPropertyPage.h"
#include "shell/ZoltPropertySheet.h"

namespace
{
constexpr UINT IDD_HOLDER = 0x7D01;
constexpr UINT IDD_PAGE = 0x7D02;
constexpr UINT IDC_TABS = 0x7D03;
constexpr UINT IDC_TEXT = 0x7D04;
constexpr UINT IDC_FIELD = 0x7D05;
constexpr UINT IDC_BADGE = 0x7D06;
constexpr COLORREF GREEN = RGB(10, 200, 30);
constexpr COLORREF BLUE = RGB(20, 30, 220);

// A page with a text, a field and a second static that a CZoltStatic takes over.
class CPage : public CZoltDialog
{
public:
    CPage() : CZoltDialog(IDD_PAGE)
    {
        SetTemplateSize(200, 120);
        AddItem("Static", "Gain", 0, {10, 10, 80, 30}, IDC_TEXT);
        AddItem("Edit", "1", 0, {90, 10, 180, 30}, IDC_FIELD);
        AddItem("Static", "", 0, {10, 40, 80, 60}, IDC_BADGE);
    }
};

class TabPageColoursTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        m_holder.SetTemplateSize(300, 200);
        ASSERT_TRUE(m_holder.Create(IDD_HOLDER));
        m_holder.ShowWindow(SW_SHOW);
        m_page.SetTemplateStyle(WS_CHILD | WS_VISIBLE);
        ASSERT_TRUE(m_page.Create(IDD_PAGE, &m_holder));
        PumpPendingMessages();
        m_dc = std::make_unique<CClientDC>(&m_page);
        m_dc->SetBkMode(OPAQUE);
    }
    void TearDown() override
    {
        m_dc.reset();
        m_page.DestroyWindow();
        m_holder.DestroyWindow();
        PumpPendingMessages();
        ZoltAppTest::TearDown();
    }
    // The page's answer about one of its windows.
    HBRUSH Ask(UINT message, UINT nID)
    {
        const CWnd* pWnd = nID ? m_page.GetDlgItem(static_cast<int>(nID)) : &m_page;
        return reinterpret_cast<HBRUSH>(m_page.SendMessage(message,
                                                           reinterpret_cast<WPARAM>(m_dc->GetSafeHdc()),
                                                           reinterpret_cast<LPARAM>(pWnd->GetSafeHwnd())));
    }
    static COLORREF ColourOf(HBRUSH hBrush)
    {
        LOGBRUSH logBrush = {};
        const CBrush* pBrush = hBrush ? CBrush::FromHandle(hBrush) : nullptr;
        return pBrush && pBrush->GetLogBrush(&logBrush) ? logBrush.lbColor : static_cast<COLORREF>(-1);
    }
    // The colour the window paints at the point, as Qt renders it.
    static COLORREF Painted(const CWnd* pWnd, int x, int y)
    {
        const QRgb rgb = pWnd->GetWidget()->grab().toImage().pixel(x, y);
        return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
    }

    CDialog m_holder{IDD_HOLDER};
    CPage m_page;
    std::unique_ptr<CClientDC> m_dc;
};
} // namespace

TEST_F(TabPageColoursTest, OnlyATabPageWithAColourAnswersForItselfAndItsStaticsTransparently)
{
    // Neither a page nor coloured, a page only, coloured only: the framework's answer stands.
    EXPECT_EQ(Ask(WM_CTLCOLORSTATIC, IDC_TEXT), nullptr);
    m_page.SetTabPage(true);
    EXPECT_EQ(Ask(WM_CTLCOLORSTATIC, IDC_TEXT), nullptr);
    m_page.SetTabPage(false);
    m_page.SetPageBackground(GREEN);
    EXPECT_EQ(Ask(WM_CTLCOLORDLG, 0), nullptr);
    EXPECT_EQ(m_dc->GetBkMode(), OPAQUE);

    m_page.SetTabPage(true);
    const HBRUSH hPage = Ask(WM_CTLCOLORSTATIC, IDC_TEXT);
    EXPECT_EQ(ColourOf(hPage), GREEN);
    EXPECT_EQ(m_dc->GetBkMode(), TRANSPARENT);
    EXPECT_EQ(Ask(WM_CTLCOLORDLG, 0), hPage);
    // An edit, even asking as a static would not, keeps the framework's colours.
    m_dc->SetBkMode(OPAQUE);
    EXPECT_EQ(Ask(WM_CTLCOLOREDIT, IDC_FIELD), nullptr);
    EXPECT_EQ(m_dc->GetBkMode(), OPAQUE);

    // A new colour replaces the brush.
    m_page.SetPageBackground(BLUE);
    EXPECT_EQ(m_page.GetPageBackground(), BLUE);
    EXPECT_EQ(ColourOf(Ask(WM_CTLCOLORSTATIC, IDC_TEXT)), BLUE);
}

TEST_F(TabPageColoursTest, ThePageColourReplacesTheAnswerOfAStaticOfItsOwn)
{
    CZoltStatic badge;
    ASSERT_TRUE(badge.SubclassOpaque(IDC_BADGE, &m_page, BLUE));
    EXPECT_EQ(ColourOf(Ask(WM_CTLCOLORSTATIC, IDC_BADGE)), BLUE);

    m_page.SetTabPage(true);
    m_page.SetPageBackground(GREEN);
    EXPECT_EQ(ColourOf(Ask(WM_CTLCOLORSTATIC, IDC_BADGE)), GREEN);
    EXPECT_EQ(m_dc->GetBkMode(), TRANSPARENT);
}

TEST_F(TabPageColoursTest, APageOfATabControlPaintsItsBackgroundInTheTabsColour)
{
    // Coloured but not a page: the dialog paints as every other dialog.
    m_page.SetPageBackground(GREEN);
    EXPECT_NE(Painted(&m_page, 150, 100), GREEN);

    CCustomTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &m_holder, IDC_TABS));
    auto* pTabPage = new CPage;
    tabs.AddPage(pTabPage, IDD_PAGE, "Gain");
    ASSERT_TRUE(pTabPage->IsTabPage());
    const COLORREF tabColour = pTabPage->GetPageBackground();
    ASSERT_NE(tabColour, static_cast<COLORREF>(-1));
    EXPECT_EQ(Painted(pTabPage, 150, 100), tabColour);

    pTabPage->SetPageBackground(GREEN);
    EXPECT_EQ(Painted(pTabPage, 150, 100), GREEN);
    // The field keeps its own colours.
    EXPECT_NE(Painted(pTabPage->GetDlgItem(IDC_FIELD), 40, 10), GREEN);
}

TEST_F(TabPageColoursTest, ASheetShownAsATabPageAnswersWithItsColourToo)
{
    CZoltPropertyPage inner(IDD_PAGE);
    inner.SetTemplateSize(160, 80);
    CZoltPropertySheet sheet("Channels");
    sheet.AddPage(&inner);
    ASSERT_TRUE(sheet.Create());
    CClientDC dc(&sheet);
    const auto AskSheet = [&]
    {
        return reinterpret_cast<HBRUSH>(sheet.SendMessage(WM_CTLCOLORDLG,
                                                          reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                                          reinterpret_cast<LPARAM>(sheet.GetSafeHwnd())));
    };
    sheet.SetPageBackground(GREEN);
    EXPECT_EQ(AskSheet(), nullptr);
    CRect rcClient;
    sheet.GetClientRect(&rcClient);
    EXPECT_NE(Painted(&sheet, 1, rcClient.bottom - 2), GREEN);
    sheet.SetTabPage(true);
    EXPECT_EQ(ColourOf(AskSheet()), GREEN);
    sheet.Invalidate(TRUE);
    EXPECT_EQ(Painted(&sheet, 1, rcClient.bottom - 2), GREEN);
    sheet.DestroyWindow();
}
