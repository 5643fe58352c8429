#include <gtest/gtest.h>

#include <QWidget>

#include <initializer_list>
#include <memory>

#include "common/GuiTest.h"
#include "controls/CollapsibleInterface.h"
#include "controls/ControlPos.h"
#include "controls/DialogResizing.h"
#include "controls/FontManager.h"
#include "controls/LayoutResizing.h"
#include "data/ButtonPreview.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Font.h"
#include "shell/CommonApp.h"

namespace
{
constexpr UINT IDD_LAYOUT = 0x7C41;
constexpr UINT IDC_NAME = 0x7C42;
constexpr UINT IDC_LABEL = 0x7C43;
constexpr UINT IDC_APPLY = 0x7C44;
constexpr UINT IDC_CHOICE = 0x7C45;
constexpr UINT IDC_PREVIEW = 0x7C46;
// Two labels share the id, as static texts often do.
constexpr UINT IDC_TITLE = 0x7C47;
constexpr int WIDTH = 300;
constexpr int HEIGHT = 200;
// The dialog font's character height.
constexpr int DIALOG_FONT = 11;

class CLayoutDialog : public CDialogResizing
{
public:
    CLayoutDialog() : CDialogResizing(IDD_LAYOUT) {}

    BOOL OnInitDialog() override
    {
        m_preview.SubclassDlgItem(IDC_PREVIEW, this);
        return CDialogResizing::OnInitDialog();
    }

    CButtonPreview m_preview;
};

class LayoutResizingTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_pApp = std::make_unique<CCommonApp>();
        m_dialog.SetTemplateSize(WIDTH, HEIGHT);
        ASSERT_TRUE(m_dialog.AddItem("Edit", "", 0, {10, 10, 110, 30}, IDC_NAME));
        ASSERT_TRUE(m_dialog.AddItem("Static", "Name", 0, {120, 12, 190, 28}, IDC_LABEL));
        ASSERT_TRUE(m_dialog.AddItem("Button", "Apply", 0, {200, 150, 280, 174}, IDC_APPLY));
        ASSERT_TRUE(m_dialog.AddItem("ComboBox", "", CBS_DROPDOWNLIST, {10, 50, 150, 70}, IDC_CHOICE));
        ASSERT_TRUE(m_dialog.AddItem("Button", "", 0, {160, 40, 280, 140}, IDC_PREVIEW));
        ASSERT_TRUE(m_dialog.AddItem("Static", "First", 0, {10, 100, 60, 115}, IDC_TITLE));
        ASSERT_TRUE(m_dialog.AddItem("Static", "Second", 0, {10, 120, 60, 135}, IDC_TITLE));
        // At 29 and 29 high: 29 / 200 * 200 is not 29 in doubles.
        ASSERT_TRUE(m_dialog.AddItem("Static", "Count", 0, {70, 29, 120, 58}, 0));
        ASSERT_TRUE(m_dialog.Create(IDD_LAYOUT));
    }
    void TearDown() override
    {
        m_dialog.DestroyWindow();
        m_pApp.reset();
        GuiTest::TearDown();
    }
    CWnd* Child(int nIndex) const
    {
        return CControlPos::GetChildrenInOrder(&m_dialog)[static_cast<size_t>(nIndex)];
    }
    CRect Place(const CWnd* pControl) const
    {
        CRect rect;
        pControl->GetWindowRect(&rect);
        m_dialog.ScreenToClient(&rect);
        return rect;
    }
    CRect Place(UINT nID) const { return Place(m_dialog.GetDlgItem(static_cast<int>(nID))); }
    int FontHeight(const CWnd* pControl) const
    {
        LOGFONT font{};
        const CFont* pFont = pControl->GetFont();
        return pFont && pFont->GetLogFont(&font) ? -font.lfHeight : 0;
    }
    void Resize(int cx, int cy) { m_dialog.MoveWindow(0, 0, cx, cy); }

    std::unique_ptr<CCommonApp> m_pApp;
    CLayoutDialog m_dialog;
};
} // namespace

TEST_F(LayoutResizingTest, EveryChildHasARecordInTheOrderOfTheChildren)
{
    const std::vector<CControlPos>& arrPositions = m_dialog.GetControlPositions();
    ASSERT_EQ(8u, arrPositions.size());
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(i, arrPositions[static_cast<size_t>(i)].GetIndex());
        EXPECT_EQ(Child(i), arrPositions[static_cast<size_t>(i)].GetControl());
    }
    EXPECT_EQ(static_cast<int>(IDC_APPLY), arrPositions[2].GetControlID());
    const CControlPos& name = arrPositions[0];
    EXPECT_EQ(HEIGHT, name.GetReferenceHeight());
    EXPECT_DOUBLE_EQ(10.0 / HEIGHT, name.GetTopRatio());
    EXPECT_DOUBLE_EQ(20.0 / HEIGHT, name.GetHeightRatio());
    EXPECT_DOUBLE_EQ(static_cast<double>(DIALOG_FONT) / HEIGHT, name.GetFontRatio());
    EXPECT_DOUBLE_EQ(0.0, name.GetItemHeightRatio());
    EXPECT_GT(arrPositions[3].GetItemHeightRatio(), 0.0);

    // A record past the children (the status line's panes came after the capture), and the empty
    // record, find nothing and move nothing.
    const CControlPos beyond(&m_dialog, 1000);
    EXPECT_EQ(nullptr, beyond.GetControl());
    EXPECT_EQ(0, beyond.GetControlID());
    beyond.Reposition(600, 400);
    // A record given another reference height places its control as if captured at that height.
    CControlPos named(&m_dialog, 0);
    named.SetReferenceHeight(2 * HEIGHT);
    named.Reposition(WIDTH, 2 * HEIGHT);
    EXPECT_EQ(CRect(10, 10, 110, 30), Place(IDC_NAME));
    EXPECT_EQ(DIALOG_FONT, FontHeight(m_dialog.GetDlgItem(IDC_NAME)));
    const CControlPos empty;
    EXPECT_EQ(-1, empty.GetIndex());
    EXPECT_EQ(nullptr, empty.GetControl());
    empty.Reposition(600, 400);
    empty.RescaleFont(400);
}

TEST_F(LayoutResizingTest, DoublingTheHeightDoublesTopsHeightsAndFontsAndTheWidthLeftsAndWidths)
{
    Resize(WIDTH, 2 * HEIGHT);
    EXPECT_EQ(CRect(10, 20, 110, 60), Place(IDC_NAME));
    EXPECT_EQ(CRect(120, 24, 190, 56), Place(IDC_LABEL));
    EXPECT_EQ(CRect(200, 300, 280, 348), Place(IDC_APPLY));
    for (const UINT nID : {IDC_NAME, IDC_LABEL, IDC_APPLY})
        EXPECT_EQ(2 * DIALOG_FONT, FontHeight(m_dialog.GetDlgItem(static_cast<int>(nID))));

    Resize(2 * WIDTH, 2 * HEIGHT);
    EXPECT_EQ(CRect(20, 20, 220, 60), Place(IDC_NAME));
    EXPECT_EQ(CRect(400, 300, 560, 348), Place(IDC_APPLY));
    EXPECT_EQ(2 * DIALOG_FONT, FontHeight(m_dialog.GetDlgItem(IDC_NAME)));
    // The widget shows the font it was given, in the face that stands for the dialog face.
    EXPECT_EQ(2 * DIALOG_FONT, m_dialog.GetDlgItem(IDC_NAME)->GetWidget()->font().pixelSize());
    EXPECT_EQ(QString("Liberation Sans"), m_dialog.GetDlgItem(IDC_NAME)->GetWidget()->font().family());
}

TEST_F(LayoutResizingTest, FontsFollowTheHeightButNeverGoBelowFivePixels)
{
    struct Case_t
    {
        int nHeight;
        int nFont;
    };
    for (const Case_t& entry : {Case_t{3 * HEIGHT, 33}, Case_t{HEIGHT, 11}, Case_t{HEIGHT / 2, 5},
                                Case_t{137, 7}, Case_t{60, 5}, Case_t{10, 5}})
    {
        SCOPED_TRACE(entry.nHeight);
        Resize(WIDTH, entry.nHeight);
        EXPECT_EQ(entry.nFont, FontHeight(m_dialog.GetDlgItem(IDC_NAME)));
    }
    // One font per height, shared by every control.
    EXPECT_EQ(m_dialog.GetDlgItem(IDC_NAME)->GetFont(), m_dialog.GetDlgItem(IDC_LABEL)->GetFont());
}

TEST_F(LayoutResizingTest, RoundingTruncatesAndTheSameSizeGivesTheSameLayout)
{
    // 10 * 333 / 300 = 11.1, 100 * 333 / 300 = 111, 10 * 299 / 200 = 14.95, 20 * 299 / 200 = 29.9.
    Resize(333, 299);
    const CRect rect = Place(IDC_NAME);
    EXPECT_EQ(CRect(11, 14, 11 + 111, 14 + 29), rect);
    Resize(500, 500);
    Resize(333, 299);
    EXPECT_EQ(rect, Place(IDC_NAME));
    Resize(333, 299);
    EXPECT_EQ(rect, Place(IDC_NAME));
    // The captured size gives every pixel back, and twice it twice every pixel.
    Resize(WIDTH, HEIGHT);
    EXPECT_EQ(CRect(70, 29, 120, 58), Place(Child(7)));
    Resize(2 * WIDTH, 2 * HEIGHT);
    EXPECT_EQ(CRect(140, 58, 240, 116), Place(Child(7)));
}

TEST_F(LayoutResizingTest, AComboBoxTakesItsItemHeightAsItsHeight)
{
    auto* pCombo = static_cast<CComboBox*>(m_dialog.GetDlgItem(IDC_CHOICE));
    const int nItem = pCombo->GetItemHeight(0);
    // The box is its selection field and the field's frame.
    const int nFrame = Place(pCombo).Height() - pCombo->GetItemHeight(-1);
    EXPECT_GE(nFrame, 0);
    Resize(WIDTH, 2 * HEIGHT);
    EXPECT_EQ(2 * nItem, pCombo->GetItemHeight(0));
    EXPECT_EQ(2 * nItem, pCombo->GetItemHeight(-1));
    EXPECT_EQ(CRect(10, 100, 150, 100 + 2 * nItem + nFrame), Place(pCombo));
    Resize(WIDTH, HEIGHT);
    EXPECT_EQ(nItem, pCombo->GetItemHeight(0));
    EXPECT_EQ(nItem + nFrame, Place(pCombo).Height());
}

TEST_F(LayoutResizingTest, AMarkedControlKeepsItsFontAndEveryControlOfTheIdIsMarked)
{
    m_dialog.DisableFontScaling(IDC_TITLE);
    Resize(WIDTH, 2 * HEIGHT);
    const std::vector<CControlPos>& arrPositions = m_dialog.GetControlPositions();
    EXPECT_TRUE(arrPositions[5].IsFontKept());
    EXPECT_TRUE(arrPositions[6].IsFontKept());
    EXPECT_FALSE(arrPositions[7].IsFontKept());
    EXPECT_EQ(0, FontHeight(Child(5)));
    EXPECT_EQ(0, FontHeight(Child(6)));
    EXPECT_EQ(2 * DIALOG_FONT, FontHeight(Child(7)));
    // It still moves.
    EXPECT_EQ(CRect(10, 240, 60, 270), Place(Child(6)));
}

TEST_F(LayoutResizingTest, APreviewKeepsItsOwnFontAndStaysSquare)
{
    SIZE removed = {-1, -1};
    EXPECT_EQ(&removed, m_dialog.m_preview.MakeSquare(&removed));
    EXPECT_EQ(20, removed.cx);
    EXPECT_EQ(0, removed.cy);
    EXPECT_EQ(CRect(160, 40, 260, 140), Place(&m_dialog.m_preview));
    Resize(2 * WIDTH, 3 * HEIGHT);
    // 240 wide and 300 high before squaring.
    EXPECT_EQ(CRect(320, 120, 560, 360), Place(&m_dialog.m_preview));
    EXPECT_EQ(nullptr, m_dialog.m_preview.GetFont());
    Resize(WIDTH, HEIGHT);
    EXPECT_EQ(CRect(160, 40, 260, 140), Place(&m_dialog.m_preview));
}

TEST_F(LayoutResizingTest, APanelDeltaKeepsThePixelsWhenTheDialogGrowsByIt)
{
    constexpr int DELTA = 80;
    const CRect rectName = Place(IDC_NAME);
    const CRect rectApply = Place(IDC_APPLY);
    m_dialog.SendMessage(WM_PANELS_HEIGHT_CHANGED, static_cast<WPARAM>(DELTA), 0);
    EXPECT_EQ(HEIGHT + DELTA, m_dialog.GetControlPositions()[0].GetReferenceHeight());
    Resize(WIDTH, HEIGHT + DELTA);
    EXPECT_EQ(rectName, Place(IDC_NAME));
    EXPECT_EQ(rectApply, Place(IDC_APPLY));
    EXPECT_EQ(DIALOG_FONT, FontHeight(m_dialog.GetDlgItem(IDC_NAME)));

    // A moved control's record moves by the panel's amount; a stretched one grows by it.
    const HWND hApply = m_dialog.GetDlgItem(IDC_APPLY)->m_hWnd;
    m_dialog.SendMessage(WM_PANEL_CONTROL_MOVED, static_cast<WPARAM>(DELTA),
                         reinterpret_cast<LPARAM>(hApply));
    m_dialog.SendMessage(WM_PANEL_CONTROL_RESIZED, static_cast<WPARAM>(-4), reinterpret_cast<LPARAM>(hApply));
    Resize(WIDTH, HEIGHT + DELTA + 1);
    Resize(WIDTH, HEIGHT + DELTA);
    EXPECT_EQ(CRect(200, 150 + DELTA, 280, 170 + DELTA), Place(IDC_APPLY));
    // A window the layout has no record of changes nothing.
    m_dialog.SendMessage(WM_PANEL_CONTROL_MOVED, 10, reinterpret_cast<LPARAM>(m_dialog.m_hWnd));
    m_dialog.SendMessage(WM_PANEL_CONTROL_RESIZED, 10, 0);
}

TEST_F(LayoutResizingTest, NoClientAreaMovesNothing)
{
    const CRect rectName = Place(IDC_NAME);
    for (const SIZE size : {SIZE{0, HEIGHT}, SIZE{WIDTH, 0}, SIZE{0, 0}})
    {
        m_dialog.RepositionControls(SIZE_RESTORED, size.cx, size.cy);
        EXPECT_EQ(rectName, Place(IDC_NAME));
    }
    EXPECT_EQ(0, FontHeight(m_dialog.GetDlgItem(IDC_NAME)));
    // Panels that take away the whole height leave the records unusable, not harmful.
    m_dialog.AdjustReferenceHeights(-HEIGHT);
    Resize(WIDTH, 2 * HEIGHT);
    EXPECT_EQ(rectName, Place(IDC_NAME));
    EXPECT_DOUBLE_EQ(0.0, m_dialog.GetControlPositions()[0].GetTopRatio());
}

TEST(FontManagerTest, OneFontPerHeightInTheDialogFace)
{
    CFontManager fonts;
    CFont* pTwelve = fonts.GetFont(12);
    ASSERT_NE(nullptr, pTwelve);
    EXPECT_EQ(pTwelve, fonts.GetFont(12));
    CFont* pFive = fonts.GetFont(5);
    ASSERT_NE(nullptr, pFive);
    EXPECT_NE(pTwelve, pFive);
    LOGFONT font{};
    ASSERT_TRUE(pTwelve->GetLogFont(&font));
    EXPECT_EQ(-12, font.lfHeight);
    EXPECT_EQ(0, font.lfWidth);
    EXPECT_EQ(FW_DONTCARE, font.lfWeight);
    EXPECT_EQ(PROOF_QUALITY, font.lfQuality);
    EXPECT_STREQ("MS Sans Serif", font.lfFaceName);
}
