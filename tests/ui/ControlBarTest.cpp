#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextEdit>

#include <cstring>
#include <utility>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/DialogBar.h"
#include "platform/ui/DockContext.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/RichEditCtrl.h"
#include "ui/FrameTest.h"

namespace
{
constexpr UINT BAR_ID = 0xE830;
constexpr UINT EDIT_ID = 0x7D01;

// A parent that counts the change notifications of its rich edit and keeps the selections it is
// told of.
class CEditParent : public CWnd
{
public:
    int m_iChanges = 0;
    std::vector<std::pair<LONG, LONG>> m_arrSelections;
    std::vector<WORD> m_arrTypes;
    std::vector<std::pair<LONG, LONG>> m_arrLinks;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (HIWORD(wParam) == EN_CHANGE && LOWORD(wParam) == EDIT_ID)
            ++m_iChanges;
        return CWnd::OnCommand(wParam, lParam);
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (const auto* pLink = reinterpret_cast<const ENLINK*>(lParam);
            pLink && pLink->nmhdr.code == EN_LINK && pLink->msg == WM_LBUTTONDOWN)
        {
            m_arrLinks.emplace_back(pLink->chrg.cpMin, pLink->chrg.cpMax);
            *pResult = 1;
            return TRUE;
        }
        const auto* pNotice = reinterpret_cast<const SELCHANGE*>(lParam);
        if (pNotice && pNotice->nmhdr.code == EN_SELCHANGE && pNotice->nmhdr.idFrom == EDIT_ID)
        {
            m_arrSelections.emplace_back(pNotice->chrg.cpMin, pNotice->chrg.cpMax);
            m_arrTypes.push_back(pNotice->seltyp);
        }
        return CWnd::OnNotify(wParam, lParam, pResult);
    }
};

class ControlBarTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        m_pFrame = Keep(new CFrameWnd);
        ASSERT_TRUE(
            m_pFrame->Create(nullptr, "Bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
    }
    CFrameWnd* m_pFrame = nullptr;
};
} // namespace

TEST_F(ControlBarTest, ProgressStaysInItsRangeAndWrapsAfterTheLastStep)
{
    CProgressCtrl bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | PBS_SMOOTH, CRect(0, 0, 100, 20), m_pFrame, 0));
    bar.SetRange32(0, 3);
    EXPECT_EQ(bar.SetStep(1), 10);
    EXPECT_EQ(bar.StepIt(), 0);
    bar.StepIt();
    bar.StepIt();
    EXPECT_EQ(bar.GetPos(), 3);
    // A step past the upper limit wraps round from the lower one.
    bar.StepIt();
    EXPECT_EQ(bar.GetPos(), 1);
    EXPECT_EQ(bar.SetPos(50), 1);
    EXPECT_EQ(bar.GetPos(), 3);
    bar.SetPos(-5);
    EXPECT_EQ(bar.GetPos(), 0);
    // Posted messages arrive in order.
    ASSERT_TRUE(bar.PostMessage(PBM_SETPOS, 1));
    ASSERT_TRUE(bar.PostMessage(PBM_STEPIT));
    EXPECT_TRUE(PumpMessagesUntil([&bar] { return bar.GetPos() == 2; }, 10000));
    bar.DestroyWindow();
}

TEST_F(ControlBarTest, RichEditKeepsFormatsAndNotifiesTextChangesOnly)
{
    CEditParent parent;
    ASSERT_TRUE(
        parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 100), m_pFrame, 0x7D00));
    CRichEditCtrl edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 30), &parent, EDIT_ID));
    edit.SetWindowText("m2 and more");
    EXPECT_EQ(parent.m_iChanges, 0);
    edit.SetEventMask(ENM_CHANGE);

    CHARFORMAT2 super;
    super.dwMask = CFM_SUBSCRIPT | CFM_FACE;
    super.dwEffects = CFE_SUPERSCRIPT;
    std::strcpy(super.szFaceName, "Symbol");
    edit.SetSel(1, 2);
    edit.SetSelectionCharFormat(super);
    EXPECT_EQ(parent.m_iChanges, 0);
    CHARFORMAT2 read;
    edit.GetSelectionCharFormat(read);
    EXPECT_TRUE(read.dwEffects & CFE_SUPERSCRIPT);
    EXPECT_STREQ(read.szFaceName, "Symbol");
    edit.SetSel(0, 1);
    edit.GetSelectionCharFormat(read);
    EXPECT_FALSE(read.dwEffects & CFE_SUPERSCRIPT);

    edit.SetSel(-1, -1);
    edit.ReplaceSel("!");
    EXPECT_EQ(parent.m_iChanges, 1);
    CString strText;
    edit.GetWindowText(strText);
    EXPECT_EQ(strText, "m2 and more!");

    PARAFORMAT paragraph;
    paragraph.dwMask = PFM_ALIGNMENT;
    paragraph.wAlignment = PFA_CENTER;
    edit.SetParaFormat(paragraph);
    PARAFORMAT readParagraph;
    edit.GetParaFormat(readParagraph);
    EXPECT_EQ(readParagraph.wAlignment, PFA_CENTER);
    EXPECT_EQ(edit.SetBackgroundColor(FALSE, RGB(1, 2, 3)), RGB(255, 255, 255));
    EXPECT_EQ(edit.GetBackgroundColor(), RGB(1, 2, 3));
}

TEST_F(ControlBarTest, RichEditTellsEachMoveOfItsSelectionOnceWhileTheMaskAsksForIt)
{
    CEditParent parent;
    ASSERT_TRUE(
        parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 100), m_pFrame, 0x7D00));
    CRichEditCtrl edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 30), &parent, EDIT_ID));
    edit.SetWindowText("(a+b)*c");
    edit.SetSel(2, 2);
    EXPECT_TRUE(parent.m_arrSelections.empty()) << "told without ENM_SELCHANGE";

    edit.SetEventMask(ENM_CHANGE | ENM_SELCHANGE);
    edit.SetSel(1, 4);
    edit.SetSel(1, 4);
    edit.SetSel(5, 5);
    // Typing moves the caret too.
    edit.ReplaceSel("!");
    const std::vector<std::pair<LONG, LONG>> expected = {{1, 4}, {5, 5}, {6, 6}};
    EXPECT_EQ(parent.m_arrSelections, expected);
    EXPECT_EQ(parent.m_arrTypes, (std::vector<WORD>{SEL_TEXT, SEL_EMPTY, SEL_EMPTY}));
    EXPECT_EQ(parent.m_iChanges, 1);
    // Formats change no selection.
    CHARFORMAT2 bold;
    bold.dwMask = CFM_BOLD;
    bold.dwEffects = CFE_BOLD;
    edit.SetAllCharFormat(bold);
    EXPECT_EQ(parent.m_arrSelections.size(), 3u);
}

TEST_F(ControlBarTest, APressOnALinkOfTheRichEditTellsTheLinksCharacters)
{
    CEditParent parent;
    ASSERT_TRUE(
        parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 100), m_pFrame, 0x7D00));
    CRichEditCtrl edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 280, 30), &parent, EDIT_ID));
    edit.SetWindowText("sin( |#| ) + spm_12");
    CHARFORMAT2 link;
    link.dwMask = CFM_LINK;
    link.dwEffects = CFE_LINK;
    for (const auto& [iFirst, iEnd] : {std::pair{5, 8}, std::pair{13, 19}})
    {
        edit.SetSel(iFirst, iEnd);
        edit.SetSelectionCharFormat(link);
    }
    CHARFORMAT2 read;
    edit.SetSel(6, 7);
    edit.GetSelectionCharFormat(read);
    EXPECT_TRUE(read.dwEffects & CFE_LINK);
    edit.SetSel(0, 0);
    auto* pText = static_cast<QTextEdit*>(edit.GetWidget());
    // A press on the middle of character i.
    const auto press = [pText](int i)
    {
        QTextCursor cursor(pText->document());
        cursor.setPosition(i);
        const QRect left = pText->cursorRect(cursor);
        cursor.setPosition(i + 1);
        const QRect right = pText->cursorRect(cursor);
        const QPointF point((left.left() + right.left()) / 2.0, left.center().y());
        QMouseEvent event(QEvent::MouseButtonPress, point, pText->viewport()->mapToGlobal(point),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pText->viewport(), &event);
    };
    press(6);
    EXPECT_TRUE(parent.m_arrLinks.empty()) << "told without ENM_LINK";
    edit.SetEventMask(ENM_LINK);
    press(6);
    press(15);
    press(1);
    const std::vector<std::pair<LONG, LONG>> expected = {{5, 8}, {13, 19}};
    EXPECT_EQ(parent.m_arrLinks, expected);
    // The parent kept the presses on links: the caret did not follow them.
    long iStart = -1;
    long iEnd = -1;
    edit.GetSel(iStart, iEnd);
    EXPECT_LT(iStart, 5);
}

TEST_F(ControlBarTest, ADialogMakesTheRichEditItDeclaresAndItsTextCanBeMadeReadOnly)
{
    CDialog dialog;
    dialog.SetTemplateSize(200, 100);
    ASSERT_TRUE(dialog.AddItem("RICHEDIT", "", ES_MULTILINE, {5, 5, 190, 90}, EDIT_ID));
    ASSERT_TRUE(dialog.Create(0x7D02, m_pFrame));
    auto* pEdit = dynamic_cast<CRichEditCtrl*>(dialog.GetDlgItem(EDIT_ID));
    ASSERT_NE(pEdit, nullptr);
    const auto* pWidget = static_cast<const QTextEdit*>(pEdit->GetWidget());
    EXPECT_FALSE(pWidget->isReadOnly());

    EXPECT_TRUE(pEdit->SetReadOnly());
    EXPECT_TRUE(pWidget->isReadOnly());
    EXPECT_TRUE(pEdit->GetStyle() & ES_READONLY);
    // The program still writes a read-only text.
    pEdit->SetWindowText("first line\r\nsecond");
    CString strText;
    pEdit->GetWindowText(strText);
    EXPECT_EQ(strText.Find("second"), strText.GetLength() - 6);
    EXPECT_TRUE(pEdit->SendMessage(EM_SETREADONLY, FALSE));
    EXPECT_FALSE(pWidget->isReadOnly());
    EXPECT_FALSE(pEdit->GetStyle() & ES_READONLY);
    dialog.DestroyWindow();

    CRichEditCtrl windowless;
    EXPECT_FALSE(windowless.SetReadOnly());
}

TEST_F(ControlBarTest, DialogBarDocksFloatsHidesAndRoutesCommandsToTheFrame)
{
    CDialogBar bar;
    ASSERT_TRUE(bar.Create(m_pFrame, 0, WS_VISIBLE | CBRS_LEFT, BAR_ID));
    EXPECT_FALSE(bar.IsInDockBar());
    bar.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
    m_pFrame->DockControlBar(&bar);
    ASSERT_TRUE(bar.IsInDockBar());
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_EQ(bar.GetParent(), static_cast<CWnd*>(m_pFrame));
    EXPECT_EQ(bar.GetDockingFrame(), m_pFrame);

    ASSERT_NE(bar.m_pDockContext, nullptr);
    bar.m_pDockContext->ToggleDocking();
    EXPECT_TRUE(bar.IsFloating());
    bar.m_pDockContext->ToggleDocking();
    EXPECT_FALSE(bar.IsFloating());

    // A drag takes the bar along only once the mouse moved beyond the drag distance.
    bar.m_pDockContext->StartDrag(CPoint(10, 10));
    EXPECT_TRUE(bar.m_pDockContext->IsDragging());
    bar.m_pDockContext->Move(CPoint(11, 11));
    EXPECT_FALSE(bar.IsFloating());
    bar.m_pDockContext->Move(CPoint(60, 60));
    EXPECT_TRUE(bar.IsFloating());
    bar.m_pDockContext->EndDrag();
    EXPECT_FALSE(bar.m_pDockContext->IsDragging());

    m_pFrame->FloatControlBar(&bar, CPoint(100, 100));
    EXPECT_TRUE(bar.IsFloating());
    m_pFrame->DockControlBar(&bar, AFX_IDW_DOCKBAR_RIGHT);
    EXPECT_FALSE(bar.IsFloating());

    m_pFrame->ShowControlBar(&bar, FALSE, FALSE);
    EXPECT_FALSE(bar.IsWindowVisible());
    m_pFrame->ShowControlBar(&bar, TRUE, FALSE);
    EXPECT_TRUE(bar.IsWindowVisible());
    // The point lies on no control: the bar has none.
    EXPECT_EQ(bar.OnToolHitTest(CPoint(2, 2), nullptr), -1);
    PumpPendingMessages();
    bar.DestroyWindow();
}
