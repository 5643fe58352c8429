#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "common/GuiTest.h"
#include "controls/CustomRichEditCtrl.h"
#include "controls/TextProperties.h"
#include "controls/ZoltStatusBar.h"
#include "foundation/ParametersFile.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/SystemColors.h"

namespace
{
// A parent that counts the editor's change messages.
class CEditorParent : public CWnd
{
public:
    int m_iChanges = 0;

protected:
    LRESULT OnRichTextChanged(WPARAM, LPARAM)
    {
        ++m_iChanges;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CEditorParent, CWnd)
ON_MESSAGE(WM_RICH_TEXT_CHANGED, &CEditorParent::OnRichTextChanged)
END_MESSAGE_MAP()

class StatusPanesTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(
            m_pFrame->Create(nullptr, "Panes", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 300)));
        m_hFrame = m_pFrame->GetSafeHwnd();
        m_pBar = std::make_unique<CZoltStatusBar>();
        ASSERT_TRUE(m_pBar->Create(m_pFrame));
    }
    void TearDown() override
    {
        m_pBar.reset();
        if (CWnd* pFrame = CWnd::FromHandle(m_hFrame))
            pFrame->DestroyWindow();
        PumpPendingMessages();
        GuiTest::TearDown();
    }
    CString Shown(int nPane) const
    {
        CString strText;
        m_pBar->GetPaneEdit(nPane)->GetWindowText(strText);
        return strText;
    }

    CFrameWnd* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    std::unique_ptr<CZoltStatusBar> m_pBar;
};
} // namespace

TEST_F(StatusPanesTest, PanesGetTheirIdsAndEditorsAndAtMostFiveCarryEditors)
{
    const int edges[4] = {200, 400, 600, 800};
    EXPECT_NE(m_pBar->SetPanes(4, edges, true), 0);
    ASSERT_EQ(m_pBar->GetCount(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(m_pBar->GetItemID(i), ID_STATUSBAR_PANEL1 + static_cast<UINT>(i));
        ASSERT_NE(m_pBar->GetPaneEdit(i), nullptr);
        EXPECT_EQ(m_pBar->GetPaneEdit(i)->GetDlgCtrlID(), static_cast<int>(ID_STATUSBAR_PANEL1) + i);
    }
    // The first layout has no marquee gap yet; laying out again sets it.
    EXPECT_TRUE(m_pBar->GetMarqueeGap().IsEmpty());
    m_pBar->SetPanes(4, edges, false);
    EXPECT_EQ(m_pBar->GetMarqueeGap().GetLength(), 17);

    CZoltStatusBar six;
    ASSERT_TRUE(six.Create(m_pFrame));
    const int sixEdges[6] = {100, 200, 300, 400, 500, 600};
    EXPECT_EQ(six.SetPanes(6, sixEdges, true), 0);
    EXPECT_EQ(six.GetPaneEdit(0), nullptr);
}

TEST_F(StatusPanesTest, TextsAreSetOnceCentredByATabColouredAndScrolledWhenTooWide)
{
    const int edges[2] = {150, 800};
    m_pBar->SetPanes(2, edges, true);
    m_pBar->SetPanes(2, edges, false);

    m_pBar->SetPaneTextFitted("  Scanning line 3", 0, false);
    EXPECT_EQ(m_pBar->GetPaneText(0), "Scanning line 3");
    EXPECT_EQ(Shown(0), "Scanning line 3");
    EXPECT_EQ(m_pBar->GetPaneEdit(0)->GetBackgroundColor(), RGB(255, 255, 255));
    // Contained in the stored text: set only when forced.
    m_pBar->SetPaneTextFitted("Scanning", 0, false);
    EXPECT_EQ(m_pBar->GetPaneText(0), "Scanning line 3");
    m_pBar->SetPaneTextFitted("Scanning", 0, true);
    EXPECT_EQ(m_pBar->GetPaneText(0), "Scanning");

    m_pBar->SetPaneTextFitted("", 1, false);
    EXPECT_EQ(m_pBar->GetPaneEdit(1)->GetBackgroundColor(), GetSysColor(COLOR_BTNFACE));
    m_pBar->SetPaneTextFitted("\tCentred", 1, false);
    EXPECT_EQ(m_pBar->GetPaneText(1), "Centred");
    PARAFORMAT paragraph;
    m_pBar->GetPaneEdit(1)->GetParaFormat(paragraph);
    EXPECT_EQ(paragraph.wAlignment, PFA_CENTER);

    const CString strLong = "A status text that is far too long for the narrow first pane of this bar";
    m_pBar->SetPaneTextFitted(strLong, 0, false);
    ASSERT_TRUE(m_pBar->IsPaneScrolling(0));
    const CString strFull = strLong + m_pBar->GetMarqueeGap();
    for (int k = 1; k <= 3; ++k)
    {
        m_pBar->OnTimerTick();
        EXPECT_EQ(Shown(0), strFull.Mid(k) + strFull.Left(k));
    }
    for (int k = 3; k < strFull.GetLength(); ++k)
        m_pBar->OnTimerTick();
    EXPECT_EQ(m_pBar->GetScrollPos(0), 0);
    EXPECT_EQ(Shown(0), strFull);

    // A disabled pane keeps its picture while texts are stored for it.
    m_pBar->SetPaneEnabled(false, 1);
    m_pBar->SetPaneTextFitted("Hidden", 1, false);
    EXPECT_EQ(m_pBar->GetPaneText(1), "Hidden");
    EXPECT_EQ(Shown(1), "Centred");
}

TEST_F(StatusPanesTest, TextPropertiesKeepAngleCopyAndOrientation)
{
    CTextProperties properties;
    LOGFONT font;
    properties.GetFont(font);
    EXPECT_EQ(font.lfHeight, 18);
    EXPECT_STREQ(font.lfFaceName, "Times New Roman");
    properties.SetAngle(90);
    EXPECT_EQ(properties.GetAngle(), 90);
    properties.GetFont(font);
    EXPECT_EQ(font.lfEscapement, 900);
    EXPECT_EQ(font.lfOrientation, 900);

    CParametersFile file;
    EXPECT_TRUE(properties.SaveOrientation(file, "X axis"));
    EXPECT_EQ(file.GetNumber("Axis Texts", "X axis orientation"), 90.0);
    CTextProperties other;
    other.SetRelativeSize(0.25);
    EXPECT_TRUE(other.LoadOrientation(file, "Y axis"));
    EXPECT_EQ(other.GetStoredOrientation(), 0);
    EXPECT_TRUE(other.LoadOrientation(file, "X axis"));
    other.CopyFrom(CTextProperties());
    EXPECT_EQ(other.GetStoredOrientation(), 90);
    EXPECT_EQ(other.GetRelativeSize(), 0.25);
    EXPECT_EQ(other.GetAngle(), 0);
    EXPECT_TRUE(properties.RemoveOrientation(file, "X axis"));
    EXPECT_FALSE(file.HasKey("Axis Texts", "X axis orientation"));
}

TEST_F(StatusPanesTest, EditorTakesTypingButNotShowing)
{
    CEditorParent parent;
    ASSERT_TRUE(
        parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 60), m_pFrame, 0x7E00));
    CCustomRichEditCtrl editor;
    ASSERT_TRUE(editor.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 40), &parent, 0x7E01));
    editor.SetEventMask(ENM_CHANGE);
    CTextProperties properties;
    properties.SetText(CFormattedString("m^[2^]", false));
    editor.SetTextProperties(&properties);

    properties.GetText().ToRichEdit(&editor);
    EXPECT_FALSE(properties.IsEdited());
    EXPECT_EQ(parent.m_iChanges, 0);
    CString strShown;
    editor.GetWindowText(strShown);
    EXPECT_EQ(strShown, "m2");

    // Typing after the superscript: the key sets the insertion format, then the character goes in.
    editor.SetSel(-1, -1);
    editor.SendMessage(WM_KEYDOWN, 'A', 0);
    editor.ReplaceSel("A");
    EXPECT_TRUE(properties.IsEdited());
    EXPECT_EQ(parent.m_iChanges, 1);
    EXPECT_EQ(properties.GetText().GetText(), "m^[2^]A");
}

TEST_F(StatusPanesTest, PropertiesDrawTheirFormattedTextAtTheirAngle)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 120, 120));
    CBitmap* pOld = dc.SelectObject(&bitmap);
    CTextProperties properties;
    LOGFONT font = {};
    font.lfHeight = -18;
    std::strcpy(font.lfFaceName, "Arial");
    properties.SetFont(font);
    properties.SetText(CFormattedString("x^[2^]\ny", false));
    int width = 0;
    int height = 0;
    properties.Draw(width, height, &dc, 0, 0, 120, 120, false);
    const CSize level = properties.GetText().Draw(&dc, CRect(0, 0, 120, 120), font, 0, 0, false);
    EXPECT_EQ(CSize(width, height), level);
    // Turned, the second line adds two pixels less.
    properties.SetAngle(90);
    int turnedWidth = 0;
    int turnedHeight = 0;
    properties.Draw(turnedWidth, turnedHeight, &dc, 0, 0, 120, 120, false);
    EXPECT_EQ(turnedWidth, width);
    EXPECT_EQ(turnedHeight, height - 2);
    dc.SelectObject(pOld);
}
