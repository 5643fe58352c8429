#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <memory>
#include <vector>

#include "common/GuiTest.h"
#include "common/MessageBoxRecorder.h"
#include "common/SourceFolders.h"
#include "common/TemporaryFolder.h"
#include "controls/HyperLink.h"
#include "controls/ProgramReferences.h"
#include "foundation/IniFile.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/ShellExecute.h"
#include "resources/Resource.h"

namespace
{
constexpr UINT IDC_LINK = 2001;

// Whether the control shows a pixel near the colour.
bool ShowsColour(const CWnd& control, COLORREF colour)
{
    const QImage image = control.GetWidget()->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
        {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - GetRValue(colour)) < 40 &&
                std::abs(pixel.green() - GetGValue(colour)) < 40 &&
                std::abs(pixel.blue() - GetBValue(colour)) < 40)
                return true;
        }
    return false;
}

CString ClipboardText()
{
    if (!OpenClipboard(nullptr))
        return "<not opened>";
    CString text = "<none>";
    if (HANDLE hData = GetClipboardData(CF_TEXT))
    {
        text = static_cast<const char*>(GlobalLock(hData));
        GlobalUnlock(hData);
    }
    CloseClipboard();
    return text;
}

// A dialog with one static to be taken over as a link; the links it opens and the boxes it
// raises are noted.
class HyperLinkTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_link = std::make_unique<CHyperLink>();
        SetShellOpenerTestHook(
            [this](const CArray<CString>& arguments)
            {
                m_arrOpened.push_back(arguments[1]);
                return TRUE;
            });
        RecordMessageBoxes(&m_arrBoxes);
    }
    void TearDown() override
    {
        SetTrackPopupMenuTestHook({});
        SetShellOpenerTestHook({});
        if (m_pDialog)
            m_pDialog->DestroyWindow();
        SetIniFile(nullptr);
        GuiTest::TearDown();
    }

    // The dialog with its static at the rectangle, the link taking it over.
    void Attach(const char* pszText, DWORD dwStyle, const RECT& rect)
    {
        m_pDialog = std::make_unique<CDialog>();
        m_pDialog->SetTemplateSize(400, 200);
        ASSERT_TRUE(m_pDialog->AddItem("Static", pszText, dwStyle, rect, IDC_LINK));
        ASSERT_TRUE(m_pDialog->Create(0));
        ASSERT_TRUE(m_link->SubclassDlgItem(IDC_LINK, m_pDialog.get()));
    }
    CRect LinkRect() const
    {
        CRect rect;
        m_link->GetWindowRect(&rect);
        m_pDialog->ScreenToClient(&rect);
        return rect;
    }
    void Click()
    {
        m_pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LINK, STN_CLICKED),
                               reinterpret_cast<LPARAM>(m_link->m_hWnd));
    }
    void UseShippedSettings()
    {
        ASSERT_TRUE(m_folder.IsValid());
        const std::string userPath = m_folder.WriteFile("Zolt.ini", "");
        m_pIni = std::make_unique<CIniFile>(userPath.c_str(), "DefaultIni.ini", true, "", true,
                                            (ResourcesDir() + "/Ini").c_str(), false);
        m_pIni->m_bSaveOnDestroy = false;
        SetIniFile(m_pIni.get());
    }

    std::unique_ptr<CDialog> m_pDialog;
    // Made once the application runs: it takes the desktop's highlight colour as it is made.
    std::unique_ptr<CHyperLink> m_link;
    std::vector<CString> m_arrOpened;
    std::vector<CString> m_arrBoxes;
    CTemporaryFolder m_folder;
    std::unique_ptr<CIniFile> m_pIni;
};
} // namespace

TEST_F(HyperLinkTest, AnEmptyStaticShowsTheTargetUnderlinedAndFitsItsText)
{
    m_link->SetUrl("https://example.org/zolt");
    Attach("", 0, {10, 20, 390, 80});
    CString text;
    m_link->GetWindowText(text);
    EXPECT_EQ(text, "https://example.org/zolt");
    EXPECT_TRUE(m_link->GetStyle() & SS_NOTIFY);
    EXPECT_TRUE(m_link->GetWidget()->font().underline());
    const CRect rect = LinkRect();
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    EXPECT_LT(rect.Width(), 380);
    EXPECT_LT(rect.Height(), 60);
    EXPECT_GT(rect.Width(), 50);
    EXPECT_EQ(GetWindowCursor(m_link->m_hWnd), LoadCursor(nullptr, IDC_HAND));

    // Without underline the font is made again.
    m_link->SetUnderline(FALSE);
    EXPECT_FALSE(m_link->GetWidget()->font().underline());
}

TEST_F(HyperLinkTest, AStaticWithTextGivesTheTargetItsText)
{
    Attach("mailto: contact@example.org", 0, {10, 20, 390, 80});
    EXPECT_EQ(m_link->GetUrl(), "mailto: contact@example.org");
    Click();
    EXPECT_EQ(m_arrOpened, std::vector<CString>{"mailto:contact@example.org"});
    EXPECT_TRUE(m_link->IsVisited());
}

TEST_F(HyperLinkTest, FittingKeepsTheEdgeOrTheCentreTheStyleNames)
{
    const struct
    {
        DWORD dwStyle;
        const char* what;
    } cases[] = {{SS_LEFT, "left"}, {SS_CENTER, "centre"}, {SS_RIGHT, "right"}, {SS_CENTERIMAGE, "middle"}};
    for (const auto& testCase : cases)
    {
        if (m_pDialog)
            m_pDialog->DestroyWindow();
        m_link->SetUrl("");
        Attach("Zolt", testCase.dwStyle, {100, 40, 300, 100});
        const CRect rect = LinkRect();
        EXPECT_LT(rect.Width(), 200) << testCase.what;
        if (testCase.dwStyle & SS_CENTER)
            EXPECT_LE(std::abs((rect.left + rect.right) / 2 - 200), 1) << testCase.what;
        else if (testCase.dwStyle & SS_RIGHT)
            EXPECT_EQ(rect.right, 300) << testCase.what;
        else
            EXPECT_EQ(rect.left, 100) << testCase.what;
        if (testCase.dwStyle & SS_CENTERIMAGE)
            EXPECT_LE(std::abs((rect.top + rect.bottom) / 2 - 70), 1) << testCase.what;
        else
            EXPECT_EQ(rect.top, 40) << testCase.what;
        EXPECT_LT(rect.Height(), 60) << testCase.what;
    }
}

TEST_F(HyperLinkTest, AnOpenedLinkTurnsVisitedAndTheMouseOverItShowsTheHoverColour)
{
    Attach("https://example.org/zolt", 0, {10, 20, 390, 80});
    EXPECT_EQ(m_link->GetTextColour(), CHyperLink::LINK_COLOUR);
    EXPECT_TRUE(ShowsColour(*m_link, CHyperLink::LINK_COLOUR));
    EXPECT_FALSE(ShowsColour(*m_link, CHyperLink::VISITED_COLOUR));
    Click();
    EXPECT_EQ(m_arrOpened, std::vector<CString>{"https://example.org/zolt"});
    EXPECT_TRUE(m_link->IsVisited());
    EXPECT_EQ(m_link->GetTextColour(), CHyperLink::VISITED_COLOUR);
    EXPECT_TRUE(ShowsColour(*m_link, CHyperLink::VISITED_COLOUR));
    EXPECT_TRUE(m_arrBoxes.empty());

    m_link->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_TRUE(m_link->IsOverControl());
    EXPECT_EQ(m_link->GetTextColour(), GetSysColor(COLOR_HIGHLIGHT));
    m_link->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 2));
    EXPECT_TRUE(m_link->IsOverControl());
    m_link->SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(m_link->IsOverControl());
    EXPECT_EQ(m_link->GetTextColour(), CHyperLink::VISITED_COLOUR);
    // A move that already lies outside ends the hover as well.
    m_link->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    m_link->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2000, 2));
    EXPECT_FALSE(m_link->IsOverControl());
}

TEST_F(HyperLinkTest, ATargetTheDesktopMayNotOpenIsReportedWithTheTextOfItsCode)
{
    for (const char* target : {"file:///etc/passwd", "C:\\Programs\\tool.exe", "javascript:void(0)"})
    {
        m_arrBoxes.clear();
        m_link->SetUrl(target);
        if (!m_link->m_hWnd)
            Attach("link", 0, {10, 20, 390, 80});
        Click();
        EXPECT_FALSE(m_link->IsVisited()) << target;
        ASSERT_EQ(m_arrBoxes.size(), 1u) << target;
        EXPECT_EQ(m_arrBoxes[0], "Unable to open hyperlink:\n\nThere is no application associated\nwith the "
                                 "given filename extension.");
    }
    EXPECT_TRUE(m_arrOpened.empty());
}

TEST_F(HyperLinkTest, EveryCodeHasItsTextAndOthersAreUnknown)
{
    const struct
    {
        int iCode;
        const char* text;
    } cases[] = {
        {0, "The operating system is out\nof memory or resources."},
        {2, "The specified file was not found."},
        {26, "A sharing violation occurred. "},
        {31, "There is no application associated\nwith the given filename extension."},
        {32, "The specified dynamic-link library was not found."},
        {4, "Unknown Error (4) occurred."},
        {-7, "Unknown Error (-7) occurred."},
        {33, "Unknown Error (33) occurred."},
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(CHyperLink::GetErrorText(testCase.iCode), testCase.text) << testCase.iCode;
}

TEST_F(HyperLinkTest, TheContextMenuOffersTheCitationsOnlyWhenAskedAndCopiesWhatIsChosen)
{
    UseShippedSettings();
    Attach("https://example.org/zolt", 0, {10, 20, 390, 80});
    m_link->SetCopyText("https://example.org/copy");
    std::vector<UINT> items;
    UINT nChoice = 0;
    SetTrackPopupMenuTestHook(
        [&](CMenu* pMenu)
        {
            items.clear();
            for (int i = 0; i < pMenu->GetMenuItemCount(); ++i)
                items.push_back(pMenu->GetMenuItemID(i));
            return nChoice;
        });
    const struct
    {
        bool bCites;
        UINT nChoice;
        std::vector<UINT> items;
        CString copied;
    } cases[] = {
        {false,
         ID_HYPERLINK_PROCESS_LINK,
         {ID_HYPERLINK_PROCESS_OPEN, ID_HYPERLINK_PROCESS_LINK},
         "https://example.org/copy"},
        {true,
         ID_PROCESS_COPYCITE,
         {ID_HYPERLINK_PROCESS_OPEN, ID_HYPERLINK_PROCESS_LINK, ID_PROCESS_COPYCITE,
          ID_PROCESS_COPYCITE_REDUCED},
         GetProgramCitation(false)},
        {true,
         ID_PROCESS_COPYCITE_REDUCED,
         {ID_HYPERLINK_PROCESS_OPEN, ID_HYPERLINK_PROCESS_LINK, ID_PROCESS_COPYCITE,
          ID_PROCESS_COPYCITE_REDUCED},
         GetProgramCitation(true)},
    };
    for (const auto& testCase : cases)
    {
        m_link->ShowCiteItems(testCase.bCites);
        nChoice = testCase.nChoice;
        m_link->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(2, 2));
        PumpPendingMessages();
        EXPECT_EQ(items, testCase.items);
        EXPECT_EQ(ClipboardText(), testCase.copied);
    }
    // Open from the menu opens the target.
    nChoice = ID_HYPERLINK_PROCESS_OPEN;
    m_link->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(2, 2));
    PumpPendingMessages();
    EXPECT_EQ(m_arrOpened, std::vector<CString>{"https://example.org/zolt"});
}

TEST_F(HyperLinkTest, TheCitationsAndAddressesAreSettingsInTheirForms)
{
    EXPECT_EQ(GetProgramCitation(false), "");
    EXPECT_EQ(GetProgramWebAddress(), "");
    UseShippedSettings();
    const CString full = GetProgramCitation(false);
    const CString reduced = GetProgramCitation(true);
    EXPECT_EQ(full.Left(1), "\"");
    EXPECT_EQ(full.Right(2), "\".");
    EXPECT_EQ(reduced.Left(1), "\"");
    EXPECT_EQ(reduced.Right(2), ".\"");
    EXPECT_GE(reduced.Find("et al."), 0);
    EXPECT_EQ(GetProgramWebAddress().Left(8), "https://");
    EXPECT_EQ(GetProgramContactAddress().Left(8), "mailto: ");
}

TEST_F(HyperLinkTest, TheAnchorCarriesTheCopyTextTwice)
{
    m_link->SetCopyText("https://example.org/a");
    EXPECT_EQ(m_link->GetHtmlAnchor(), "<a href=\"https://example.org/a\">https://example.org/a</a>");
}
