#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QWidget>

#include <chrono>
#include <functional>
#include <string>

#include "LithoFaceTest.h"
#include "app/MainFrame.h"
#include "data/ImageSTM.h"
#include "files/GraphReader.h"
#include "foundation/ZoltStream.h"
#include "litho/RichEditBarCompilingLithography.h"
#include "litho/instructions/LithoFigureDrawing.h"
#include "litho/instructions/LithoInstBlock.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/DC.h"
#include "platform/ui/QtText.h"
#include "resources/Resource.h"

// The lithography face as a new user meets it: through the program's own commands, the keys typed
// into the code window and the pixels the design window shows. It runs offscreen with the other
// lithography tests and once more on a real X server (litho_tests_x11).
namespace
{
constexpr auto SHOWN_WITHIN = std::chrono::seconds(10);

class LithoFaceAcceptanceTest : public LithoFaceTest
{
protected:
    void SetUp() override
    {
        m_bShowFace = false;
        LithoFaceTest::SetUp();
    }
    // Each character as a key of the keyboard, a line feed as Return.
    static void Type(CWnd* pWnd, const std::string& text)
    {
        QWidget* pWidget = pWnd->GetWidget();
        for (const char ch : text)
        {
            const bool bReturn = ch == '\n';
            const int key = bReturn ? Qt::Key_Return : Qt::Key_unknown;
            const QString typed = bReturn ? QString("\r") : ToQString(CString(ch, 1));
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
            QApplication::sendEvent(pWidget, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, typed);
            QApplication::sendEvent(pWidget, &release);
        }
        PumpPendingMessages();
    }
    static COLORREF ShownPixel(CWnd* pWnd, POINT point)
    {
        const HDC hDC = GetWindowDC(pWnd->GetSafeHwnd());
        if (!hDC)
            return CLR_INVALID;
        const COLORREF color = CDC::FromHandle(hDC)->GetPixel(point.x, point.y);
        ReleaseDC(pWnd->GetSafeHwnd(), hDC);
        return color;
    }
    // Repaints the window until the test passes or the time is up.
    static bool WaitFor(CWnd* pWnd, const std::function<bool()>& ok)
    {
        const auto end = std::chrono::steady_clock::now() + SHOWN_WITHIN;
        do
        {
            pWnd->Invalidate(FALSE);
            pWnd->UpdateWindow();
            PumpPendingMessages();
            if (ok())
                return true;
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }
    CString Report() const
    {
        CString text;
        CodeView()->GetCompileBar()->GetEditCtrl().GetWindowText(text);
        return text;
    }
};
} // namespace

TEST_F(LithoFaceAcceptanceTest, ATypedProgramShowsItsErrorsThenDrawsOverTheBackground)
{
    // The representation frame's Lithography command opens the face with its design window.
    m_pApp->GetMainFrame()->SendMessage(WM_COMMAND, ID_LITHOGRAPHY);
    PumpPendingMessages();
    ASSERT_TRUE(m_pApp->IsLithographyMode());
    ASSERT_NE(DesignView(), nullptr);
    EXPECT_TRUE(m_pFrame->IsDesignVisible());

    // The View menu shows the code window; the new program is replaced by a typed one whose third
    // line is wrong.
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_CODE_WINDOW);
    ASSERT_TRUE(m_pFrame->IsCodeVisible());
    CodeView()->SetSel(0, -1);
    Type(CodeView(),
         "begin\n  Line(Begin = (-400, -400), End = (400, 400))\n  Nonsense(Point = (1, 1))\nend\n");
    EXPECT_EQ(CodeTitle(), "Source code*");

    // Apply asks for a file first, then reports the error with its line.
    m_strDialogPath = (m_folder.Path() / "pattern.litho").string().c_str();
    m_pFrame->SendMessage(WM_COMMAND, ID_LITHO_CODE_APPLY);
    PumpPendingMessages();
    ASSERT_FALSE(m_arrBoxes.empty());
    EXPECT_EQ(m_arrBoxes[0], "Main source code has changed. You must save it to disk before continuing.");
    EXPECT_NE(Report().Find("Found 1 error: "), -1) << Report().GetString();
    EXPECT_NE(Report().Find("Line 3: "), -1) << Report().GetString();
    EXPECT_TRUE(m_pFrame->IsCompilationResultsVisible());
    EXPECT_EQ(Manager()->GetProgram(), nullptr);

    // The wrong line goes: selected from its start to the next line's and typed over.
    const CString text = CodeView()->GetSourceText();
    const int start = text.Find("  Nonsense");
    const int end = text.Find("end\n");
    ASSERT_GT(end, start);
    CodeView()->SetSel(start, end);
    Type(CodeView(), "  Point(Point = (0, 0))\n");
    m_pFrame->SendMessage(WM_COMMAND, ID_LITHO_CODE_APPLY);
    PumpPendingMessages();
    EXPECT_NE(Report().Find("Compilation was done succesfully."), -1) << Report().GetString();
    ASSERT_NE(Manager()->GetProgram(), nullptr);
    EXPECT_EQ(Manager()->GetProgram()->GetChildCount(), 2);

    // A native image becomes the background, and the pattern draws over it.
    {
        CImageSTM ramp;
        ramp.SetSize(64, 64);
        for (int r = 0; r < 64; ++r)
            for (int c = 0; c < 64; ++c)
                ramp.m_mxData[r][c] = c / 63.0;
        ramp.UpdateLimits();
        ramp.SetXAmplitude(CMeasure(1.0, "\xB5m"));
        ramp.SetYAmplitude(CMeasure(1.0, "\xB5m"));
        ramp.SetZAmplitude(CMeasure(1.0, "nm"));
        ASSERT_TRUE(ramp.SaveToFile((m_folder.Path() / "ramp.stp").string().c_str()));
    }
    CZoltStream stream;
    ASSERT_TRUE(stream.Open((m_folder.Path() / "ramp.stp").string().c_str()));
    CGraph* pGraph = nullptr;
    ASSERT_EQ(GetGraphReader()->ReadSingleGraph(&stream, &pGraph, nullptr, GRAPH_FILE_TYPE_NONE),
              GRAPH_READ_OK);
    std::unique_ptr<CGraph> pBackground(pGraph);
    m_pFrame->SetDesignImage(pBackground.get());
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_DESIGN_WINDOW);
    if (!m_pFrame->IsDesignVisible())
        m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_DESIGN_WINDOW);
    ASSERT_TRUE(m_pFrame->IsDesignVisible());

    CLithoDesignView* pView = DesignView();
    const CLithoInstruction* pLine = Manager()->GetProgram()->GetChild(0);
    const COLORREF lineColor = LithoStateColor(*pLine->GetNode());
    const auto OnTheLine = [pView]
    { return pView->DesignToClient(CRealPoint(200.0, 200.0), nullptr, nullptr); };
    const auto OffTheLine = [pView]
    { return pView->DesignToClient(CRealPoint(-300.0, 300.0), nullptr, nullptr); };
    EXPECT_TRUE(WaitFor(pView, [&] { return ShownPixel(pView, OnTheLine()) == lineColor; }))
        << "the line shows " << ShownPixel(pView, OnTheLine());
    // The background shows beside the line: a grey of the ramp, not the white of an empty design.
    EXPECT_TRUE(WaitFor(pView,
                        [&]
                        {
                            const COLORREF color = ShownPixel(pView, OffTheLine());
                            return color != RGB(255, 255, 255) && GetRValue(color) == GetGValue(color) &&
                                   GetGValue(color) == GetBValue(color);
                        }))
        << "beside the line " << ShownPixel(pView, OffTheLine());
}

TEST_F(LithoFaceAcceptanceTest, TheCodeWindowShowsTheProgramItSavesReopensAndCompiles)
{
    m_pApp->GetMainFrame()->SendMessage(WM_COMMAND, ID_LITHOGRAPHY);
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_CODE_WINDOW);
    PumpPendingMessages();
    ASSERT_TRUE(m_pFrame->IsCodeVisible());
    auto* pEdit = qobject_cast<QPlainTextEdit*>(CodeView()->GetWidget());
    ASSERT_NE(pEdit, nullptr);
    EXPECT_EQ(pEdit->toPlainText(), "begin\nend\n");

    // The user clicks behind the "begin" the window shows and types a line of the program there.
    QTextCursor behindBegin(pEdit->document());
    behindBegin.setPosition(5);
    QWidget* pTop = pEdit->window();
    const QPoint ptClick =
        pEdit->viewport()->mapTo(pTop, pEdit->cursorRect(behindBegin).center() + QPoint(4, 0));
    QWidget* pClicked = pTop->childAt(ptClick);
    EXPECT_EQ(pClicked, pEdit->viewport())
        << "the first line lies under " << (pClicked ? pClicked->metaObject()->className() : "nothing");
    if (pClicked)
    {
        const QPointF ptLocal = pClicked->mapFrom(pTop, ptClick);
        const QPointF ptGlobal = pTop->mapToGlobal(ptClick);
        QMouseEvent press(QEvent::MouseButtonPress, ptLocal, ptGlobal, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(pClicked, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, ptLocal, ptGlobal, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(pClicked, &release);
    }
    Type(CodeView(), "\n  Point(Point = (1, 2))");
    const std::string program = "begin\n  Point(Point = (1, 2))\nend\n";
    EXPECT_EQ(pEdit->toPlainText().toStdString(), program);

    // Saved, the file holds what the window shows.
    const std::string path = (m_folder.Path() / "typed.litho").string();
    m_strDialogPath = path.c_str();
    m_pFrame->SendMessage(WM_COMMAND, ID_LITHO_FILE_SAVE);
    EXPECT_EQ(ReadFile(path), program);

    // Reopened after a new program, the window shows the file, and the file compiles.
    m_pFrame->SendMessage(WM_COMMAND, ID_LITHO_FILE_NEW);
    ASSERT_EQ(pEdit->toPlainText(), "begin\nend\n");
    m_pFrame->SendMessage(WM_COMMAND, ID_LITHO_FILE_LOAD);
    EXPECT_EQ(pEdit->toPlainText().toStdString(), program);
    m_arrBoxes.clear();
    m_pFrame->SendMessage(WM_COMMAND, ID_LITHO_CODE_APPLY);
    PumpPendingMessages();
    EXPECT_TRUE(m_arrBoxes.empty()) << m_arrBoxes.front().GetString();
    EXPECT_NE(Report().Find("Compilation was done succesfully."), -1) << Report().GetString();
    ASSERT_NE(Manager()->GetProgram(), nullptr);
    EXPECT_EQ(Manager()->GetProgram()->GetChildCount(), 1);
}
