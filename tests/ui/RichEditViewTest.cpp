#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUrl>

#include "platform/ui/FrameWnd.h"
#include "platform/ui/RichEditView.h"
#include "ui/FrameTest.h"

namespace
{
constexpr UINT VIEW_ID = 0x7D11;

// A parent that counts the change notifications of its editor.
class CViewParent : public CWnd
{
public:
    int m_iChanges = 0;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (HIWORD(wParam) == EN_CHANGE && LOWORD(wParam) == VIEW_ID)
            ++m_iChanges;
        return CWnd::OnCommand(wParam, lParam);
    }
};

class RichEditViewTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        m_pFrame = Keep(new CFrameWnd);
        ASSERT_TRUE(
            m_pFrame->Create(nullptr, "Editor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
        ASSERT_TRUE(m_parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 300), m_pFrame,
                                    0x7D10));
        // A view deletes itself with its window.
        m_pView = new CRichEditView;
        ASSERT_TRUE(m_pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 200), &m_parent,
                                    VIEW_ID));
    }
    void TearDown() override
    {
        if (m_pView && m_pView->GetSafeHwnd())
            m_pView->DestroyWindow();
        FrameTest::TearDown();
    }
    CFrameWnd* m_pFrame = nullptr;
    CViewParent m_parent;
    CRichEditView* m_pView = nullptr;
};
} // namespace

TEST_F(RichEditViewTest, LineEndsCountAsOneCharacterInsideAndAreCrLfOutside)
{
    m_pView->SetWindowText("ab\r\ncd\r\nef");
    EXPECT_EQ(m_parent.m_iChanges, 1);
    CString text;
    m_pView->GetWindowText(text);
    EXPECT_EQ(text, "ab\r\ncd\r\nef");
    EXPECT_EQ(m_pView->GetTextLength(), 8);
    EXPECT_EQ(m_pView->LineFromChar(0), 0);
    EXPECT_EQ(m_pView->LineFromChar(3), 1);
    EXPECT_EQ(m_pView->LineFromChar(6), 2);
    EXPECT_EQ(m_pView->SendMessage(EM_EXLINEFROMCHAR, 0, 7), 2);
    m_pView->SetSel(3, 100);
    long nStart = 0;
    long nEnd = 0;
    m_pView->GetSel(nStart, nEnd);
    EXPECT_EQ(nStart, 3);
    EXPECT_EQ(nEnd, 8);
    m_pView->SetSel(-1, 0);
    m_pView->GetSel(nStart, nEnd);
    EXPECT_EQ(nStart, 8);
    EXPECT_EQ(nEnd, 8);
    // Windows-1252 bytes stay one character each.
    m_pView->SetWindowText("\xB5m \xC5");
    EXPECT_EQ(m_pView->GetTextLength(), 4);
    m_pView->GetWindowText(text);
    EXPECT_EQ(text, "\xB5m \xC5");
}

TEST_F(RichEditViewTest, AChangedTextReplacesOnlyItsChangedStretchOnceKeepingTheCaretAndTheColoursAround)
{
    m_pView->SetWindowText("begin\r\n    Point (1, 2)\r\n    Point (3, 4)\r\nend\r\n");
    CHARFORMAT2 red;
    red.dwMask = CFM_COLOR;
    red.crTextColor = RGB(252, 40, 40);
    EXPECT_TRUE(m_pView->SetRangeCharFormat(0, 5, red));
    EXPECT_TRUE(m_pView->SetRangeCharFormat(40, 43, red));
    m_pView->SetSel(2, 2);
    const int changes = m_parent.m_iChanges;
    const struct
    {
        const char* pszCase;
        const char* pszText;
        const char* pszShown;
    } cases[] = {
        {"a figure longer", "begin\n    Point (100, 2)\n    Point (3, 4)\nend\n",
         "begin\r\n    Point (100, 2)\r\n    Point (3, 4)\r\nend\r\n"},
        {"two figures changed", "begin\r\n    Point (7, 2)\r\n    Point (3, 9)\r\nend\r\n",
         "begin\r\n    Point (7, 2)\r\n    Point (3, 9)\r\nend\r\n"},
        {"a line gone", "begin\r\n    Point (3, 9)\r\nend\r\n", "begin\r\n    Point (3, 9)\r\nend\r\n"},
        {"Windows-1252 text", "begin\r\n    \xB5m\r\nend\r\n", "begin\r\n    \xB5m\r\nend\r\n"},
        {"the same again", "begin\r\n    \xB5m\r\nend\r\n", "begin\r\n    \xB5m\r\nend\r\n"},
    };
    int expectedChanges = changes;
    CString previous;
    m_pView->GetWindowText(previous);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszCase);
        m_pView->ReplaceChangedText(c.pszText);
        CString text;
        m_pView->GetWindowText(text);
        EXPECT_EQ(text, c.pszShown);
        if (text != previous)
            ++expectedChanges;
        EXPECT_EQ(m_parent.m_iChanges, expectedChanges);
        previous = text;
        // The unchanged beginning keeps its colour and the caret stays where it was.
        EXPECT_EQ(m_pView->GetCharColor(0), RGB(252, 40, 40));
        long nStart = 0;
        long nEnd = 0;
        m_pView->GetSel(nStart, nEnd);
        EXPECT_EQ(nStart, 2);
        EXPECT_EQ(nEnd, 2);
    }
    // The end's colour stayed through every change; the new characters have the text colour.
    EXPECT_EQ(m_pView->GetCharColor(m_pView->GetTextLength() - 2), RGB(252, 40, 40));
    EXPECT_NE(m_pView->GetCharColor(10), RGB(252, 40, 40));
    EXPECT_EQ(m_pView->GetTextLength(), 17);
}

TEST_F(RichEditViewTest, ColouringKeepsTheSelectionAndNotifiesNothing)
{
    m_pView->SetWindowText("begin\r\nend\r\n");
    const int changes = m_parent.m_iChanges;
    m_pView->SetSel(1, 2);
    m_pView->HideSelection(TRUE);
    EXPECT_TRUE(m_pView->IsSelectionHidden());
    m_pView->SetSel(6, 9);
    CHARFORMAT2 red;
    red.dwMask = CFM_COLOR;
    red.crTextColor = RGB(252, 40, 40);
    EXPECT_TRUE(m_pView->SetSelectionCharFormat(red));
    m_pView->HideSelection(FALSE);
    EXPECT_EQ(m_pView->GetCharColor(6), RGB(252, 40, 40));
    EXPECT_EQ(m_pView->GetCharColor(8), RGB(252, 40, 40));
    EXPECT_NE(m_pView->GetCharColor(5), RGB(252, 40, 40));
    long nStart = 0;
    long nEnd = 0;
    m_pView->GetSel(nStart, nEnd);
    EXPECT_EQ(nStart, 6);
    EXPECT_EQ(nEnd, 9);
    EXPECT_EQ(m_parent.m_iChanges, changes);
    CHARFORMAT2 automatic;
    automatic.dwMask = CFM_COLOR;
    automatic.dwEffects = CFE_AUTOCOLOR;
    m_pView->SetSel(0, -1);
    EXPECT_TRUE(m_pView->SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&automatic)));
    EXPECT_NE(m_pView->GetCharColor(7), RGB(252, 40, 40));
    EXPECT_EQ(m_parent.m_iChanges, changes);
}

TEST_F(RichEditViewTest, APasteOfFormattedTextInsertsOnlyItsCharacters)
{
    auto* pEdit = qobject_cast<QPlainTextEdit*>(m_pView->GetWidget());
    ASSERT_NE(pEdit, nullptr);
    m_pView->SetWindowText("begin\r\nend");
    // What a word processor puts on the clipboard: the characters and their formatting.
    auto* pData = new QMimeData;
    pData->setHtml("<p><b><span style=\"color:#ff0000\">Point</span></b></p><p>(1, 2)</p>");
    pData->setText("Point\n(1, 2)");
    QGuiApplication::clipboard()->setMimeData(pData);
    m_pView->SetSel(5, 5);
    pEdit->paste();
    CString text;
    m_pView->GetWindowText(text);
    EXPECT_EQ(text, "beginPoint\r\n(1, 2)\r\nend");
    EXPECT_NE(m_pView->GetCharColor(5), RGB(255, 0, 0));
    EXPECT_FALSE(pEdit->textCursor().charFormat().font().bold());
    QGuiApplication::clipboard()->clear();
}

TEST_F(RichEditViewTest, DraggedFilesNeverBecomeTextAndComeAsDropsOnceAccepted)
{
    auto* pEdit = qobject_cast<QPlainTextEdit*>(m_pView->GetWidget());
    ASSERT_NE(pEdit, nullptr);
    m_pView->SetWindowText("begin\r\nend");
    m_pView->SetSel(5, 5);
    // A file manager offers the file's name as text beside its URL.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/data/picture.bmp")});
    data.setText("/data/picture.bmp");
    // Qt delivers drags over the text to the editor's viewport.
    const auto Drag = [&]
    {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pEdit->viewport(), &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pEdit->viewport(), &drop);
        return enter.isAccepted() && drop.isAccepted();
    };
    EXPECT_FALSE(Drag());
    CString text;
    m_pView->GetWindowText(text);
    EXPECT_EQ(text, "begin\r\nend");
    // Accepted, the drop goes to the view's WM_DROPFILES, which the base view frees unread.
    m_pView->DragAcceptFiles(TRUE);
    EXPECT_TRUE(Drag());
    PumpPendingMessages();
    m_pView->GetWindowText(text);
    EXPECT_EQ(text, "begin\r\nend");
    // Text dragged alone is still inserted.
    QMimeData words;
    words.setText("Point");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &words, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pEdit->viewport(), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &words, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pEdit->viewport(), &drop);
    m_pView->GetWindowText(text);
    EXPECT_NE(text.Find("Point"), -1);
}
