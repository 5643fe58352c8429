#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "common/GuiTest.h"
#include "controls/ColorEdit.h"
#include "controls/NumericColorEdit.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessagePump.h"

namespace
{
constexpr UINT IDD_COLOURS = 0x7C11;
constexpr UINT IDC_NUMBER = 0x7C12;
constexpr UINT IDC_TEXT = 0x7C13;
constexpr COLORREF WHITE = 0xFFFFFF;
constexpr COLORREF GREY = 0xC8C8C8;
constexpr COLORREF YELLOW = 0x00FFFF;
constexpr COLORREF LIGHT_YELLOW = 0xC8FFFF;
constexpr COLORREF BLACK = 0x000000;

// Counts the change notices its fields send it.
class CColoursDialog : public CDialog
{
public:
    int m_nNumericChanges = 0;

protected:
    LRESULT OnNumericChanged(WPARAM, LPARAM)
    {
        ++m_nNumericChanges;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColoursDialog, CDialog)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CColoursDialog::OnNumericChanged)
END_MESSAGE_MAP()

COLORREF FromQColor(const QColor& color)
{
    return RGB(color.red(), color.green(), color.blue());
}

class ColorEditTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_dialog.SetTemplateSize(200, 80);
        ASSERT_TRUE(m_dialog.AddItem("Edit", "", 0, {10, 10, 150, 34}, IDC_NUMBER));
        ASSERT_TRUE(m_dialog.AddItem("Edit", "", 0, {10, 40, 150, 64}, IDC_TEXT));
        ASSERT_TRUE(m_dialog.Create(IDD_COLOURS));
        ASSERT_TRUE(m_number.SubclassEdit(IDC_NUMBER, &m_dialog, true, 0x7fff, 3, true, 1.5));
        ASSERT_TRUE(m_text.SubclassDlgItem(IDC_TEXT, &m_dialog));
    }
    void TearDown() override
    {
        m_dialog.DestroyWindow();
        GuiTest::TearDown();
    }
    static void Press(CWnd* pWnd, int iKey, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, iKey, Qt::NoModifier, text);
        QCoreApplication::sendEvent(pWnd->GetWidget(), &press);
        QKeyEvent release(QEvent::KeyRelease, iKey, Qt::NoModifier, text);
        QCoreApplication::sendEvent(pWnd->GetWidget(), &release);
    }
    static COLORREF Background(const CWnd& wnd)
    {
        return FromQColor(wnd.GetWidget()->palette().color(QPalette::Base));
    }
    static COLORREF TextColour(const CWnd& wnd)
    {
        return FromQColor(wnd.GetWidget()->palette().color(QPalette::Text));
    }

    CColoursDialog m_dialog;
    CNumericColorEdit m_number{&m_dialog, WHITE, GREY, YELLOW, LIGHT_YELLOW, BLACK};
    CColorEdit m_text{&m_dialog, WHITE, GREY, YELLOW, LIGHT_YELLOW, BLACK};
};
} // namespace

TEST_F(ColorEditTest, AnAppliedValueIsWhiteAModifiedOneYellowAndEscapeRevertsIt)
{
    EXPECT_FALSE(m_number.IsModified());
    EXPECT_EQ(WHITE, Background(m_number));
    Press(&m_number, Qt::Key_End);
    Press(&m_number, Qt::Key_7, "7");
    EXPECT_DOUBLE_EQ(1.57, m_number.GetValue());
    EXPECT_TRUE(m_number.IsModified());
    EXPECT_EQ(YELLOW, Background(m_number));

    m_number.SetReadOnlyMode();
    EXPECT_EQ(LIGHT_YELLOW, Background(m_number));
    m_number.SetEditableMode();

    Press(&m_number, Qt::Key_Escape);
    EXPECT_DOUBLE_EQ(1.5, m_number.GetValue());
    EXPECT_EQ(WHITE, Background(m_number));

    m_number.SetValue(2);
    m_number.RefreshColor(false, false);
    EXPECT_DOUBLE_EQ(2, m_number.GetAppliedValue());
    EXPECT_EQ(WHITE, Background(m_number));
}

TEST_F(ColorEditTest, TheTextTurnsRedOutsideTheValidInterval)
{
    m_number.SetValue(0);
    m_number.SetValidRangePositive(true);
    EXPECT_EQ(CNumericColorEdit::OUT_OF_RANGE_TEXT_COLOR, TextColour(m_number));
    m_number.SetValue(0.001);
    EXPECT_EQ(BLACK, TextColour(m_number));
    m_number.SetValue(0);
    m_number.SetValidRangePositive(false);
    EXPECT_EQ(BLACK, TextColour(m_number));
    m_number.SetValidRangeNegative(true);
    EXPECT_EQ(CNumericColorEdit::OUT_OF_RANGE_TEXT_COLOR, TextColour(m_number));
}

TEST_F(ColorEditTest, OnlyALoudRefreshTellsTheParent)
{
    m_dialog.m_nNumericChanges = 0;
    m_number.RefreshColor(false, true);
    EXPECT_EQ(0, m_dialog.m_nNumericChanges);
    m_number.RefreshColor(false, false);
    EXPECT_EQ(1, m_dialog.m_nNumericChanges);
}

TEST_F(ColorEditTest, AValuePostedByAWorkerArrivesApplied)
{
    const DWORD dwResult = RunOnWorkerWithEvents(
        [this]
        {
            m_number.PostSetValue(7.25);
            return 1u;
        });
    EXPECT_EQ(1u, dwResult);
    for (int i = 0; i < 50 && m_number.GetAppliedValue() != 7.25; ++i)
        PumpNextMessages(100);
    EXPECT_DOUBLE_EQ(7.25, m_number.GetValue());
    EXPECT_FALSE(m_number.IsModified());
    EXPECT_EQ(WHITE, Background(m_number));
}

TEST_F(ColorEditTest, ATextFieldComparesItsTextExactly)
{
    m_text.SetText("Tip");
    m_text.ApplyText();
    EXPECT_EQ(WHITE, Background(m_text));
    m_text.SetWindowText("tip");
    EXPECT_TRUE(m_text.IsModified());
    EXPECT_EQ(YELLOW, Background(m_text));
    m_text.SetWindowText("Tip");
    EXPECT_EQ(WHITE, Background(m_text));
    m_text.m_bReadOnly = true;
    m_text.SetWindowText("Tips");
    EXPECT_EQ(LIGHT_YELLOW, Background(m_text));
    m_text.SetEditable();
    Press(&m_text, Qt::Key_Escape);
    EXPECT_STREQ("Tip", m_text.GetText());
    EXPECT_EQ(WHITE, Background(m_text));
}
