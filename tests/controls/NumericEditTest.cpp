#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <limits>

#include <atomic>

#include "common/GuiTest.h"
#include "controls/NumericEdit.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessagePump.h"

namespace
{
constexpr UINT IDD_NUMERIC = 0x7C01;
constexpr UINT IDC_VALUE = 0x7C02;

class NumericEditTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_dialog.SetTemplateSize(200, 80);
        ASSERT_TRUE(m_dialog.AddItem("Edit", "", 0, {10, 10, 150, 34}, IDC_VALUE));
        ASSERT_TRUE(m_dialog.Create(IDD_NUMERIC));
    }
    void TearDown() override
    {
        m_dialog.DestroyWindow();
        GuiTest::TearDown();
    }
    void SetUpEdit(bool bNegative, int nDigits, int nDecimals, double lfValue)
    {
        ASSERT_TRUE(m_edit.SubclassEdit(IDC_VALUE, &m_dialog, bNegative, nDigits, nDecimals, true, lfValue));
    }
    CString Text() const
    {
        CString strText;
        m_edit.GetWindowText(strText);
        return strText;
    }
    void Type(const char* pszKeys, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        for (const char* p = pszKeys; *p; ++p)
        {
            const int iKey = *p == '\b'  ? static_cast<int>(Qt::Key_Backspace)
                             : *p == '.' ? static_cast<int>(Qt::Key_Period)
                             : *p == '-' ? static_cast<int>(Qt::Key_Minus)
                                         : static_cast<int>(*p);
            QKeyEvent press(QEvent::KeyPress, iKey, modifiers, QString(QChar(*p)));
            QCoreApplication::sendEvent(m_edit.GetWidget(), &press);
            QKeyEvent release(QEvent::KeyRelease, iKey, modifiers, QString(QChar(*p)));
            QCoreApplication::sendEvent(m_edit.GetWidget(), &release);
        }
    }
    void ReplaceText(const char* pszText)
    {
        m_edit.SetWindowText("");
        m_edit.SetSel(0, 0);
        Type(pszText);
    }

    CDialog m_dialog;
    CNumericEdit m_edit{&m_dialog};
};
} // namespace

TEST_F(NumericEditTest, ShowsValuesRoundedToItsDecimals)
{
    SetUpEdit(false, 0x7fff, 4, 1.23456);
    EXPECT_STREQ("1.2346", Text());
    EXPECT_DOUBLE_EQ(1.2346, m_edit.GetValue());
    struct Case_t
    {
        double lfValue;
        const char* pszText;
    } cases[] = {{100, "100"}, {0, "0"}, {-0.5, "0"}, {2.5, "2.5"}};
    for (const Case_t& c : cases)
    {
        m_edit.SetValue(c.lfValue);
        EXPECT_STREQ(c.pszText, Text()) << c.lfValue;
    }
}

TEST_F(NumericEditTest, ClampsTooManyIntegerDigitsAndRefusesNonFiniteValues)
{
    SetUpEdit(true, 3, 0, 5);
    m_edit.SetValue(12345);
    EXPECT_STREQ("999", Text());
    EXPECT_DOUBLE_EQ(999, m_edit.GetValue());
    m_edit.SetValue(100);
    EXPECT_STREQ("100", Text());
    EXPECT_FALSE(m_edit.SetValue(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(m_edit.SetValue(std::numeric_limits<double>::infinity()));
    EXPECT_STREQ("100", Text());
}

TEST_F(NumericEditTest, TypingFollowsTheGrammar)
{
    SetUpEdit(true, 3, 2, 0);
    ReplaceText("1234");
    EXPECT_STREQ("123", Text());
    ReplaceText("1.234");
    EXPECT_STREQ("1.23", Text());
    EXPECT_DOUBLE_EQ(1.23, m_edit.GetValue());
    ReplaceText("-x5");
    EXPECT_STREQ("-5", Text());
    m_edit.SetDecimals(0);
    ReplaceText("7.5");
    EXPECT_STREQ("75", Text());
}

TEST_F(NumericEditTest, StepsWithShiftAndCtrl)
{
    SetUpEdit(true, 0x7fff, 3, 10);
    EXPECT_DOUBLE_EQ(10, m_edit.Step(true));
    m_edit.SetSteps(0, 1, 10, 100);
    EXPECT_DOUBLE_EQ(11, m_edit.Step(true));
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QCoreApplication::sendEvent(m_edit.GetWidget(), &shift);
    EXPECT_DOUBLE_EQ(21, m_edit.Step(true));
    QKeyEvent shiftUp(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QCoreApplication::sendEvent(m_edit.GetWidget(), &shiftUp);
    QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QCoreApplication::sendEvent(m_edit.GetWidget(), &ctrl);
    EXPECT_DOUBLE_EQ(-79, m_edit.Step(false));
    QKeyEvent ctrlUp(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QCoreApplication::sendEvent(m_edit.GetWidget(), &ctrlUp);
    m_edit.SetSteps(1, 0.1, 0, 0);
    m_edit.SetValue(0);
    EXPECT_DOUBLE_EQ(0.001, m_edit.Step(true));
    m_edit.SetValue(-10);
    EXPECT_DOUBLE_EQ(-11, m_edit.Step(false));
}

TEST_F(NumericEditTest, ListModeSnapsTypedValues)
{
    SetUpEdit(true, 0x7fff, 2, 1);
    const double arrValues[] = {1, 2, 5, 10};
    ASSERT_EQ(0, m_edit.SetAllowedValues(arrValues, 4));
    m_edit.SetStepMode(1);
    ReplaceText("3");
    EXPECT_DOUBLE_EQ(2, m_edit.GetValue());
    ReplaceText("3.5");
    EXPECT_DOUBLE_EQ(5, m_edit.GetValue());
    m_edit.SetValue(10);
    EXPECT_DOUBLE_EQ(10, m_edit.Step(true));
    m_edit.SetValue(1);
    EXPECT_DOUBLE_EQ(1, m_edit.Step(false));
}

TEST_F(NumericEditTest, PeriodWrapsShownValues)
{
    SetUpEdit(true, 0x7fff, 2, 0);
    m_edit.SetPeriod(360);
    m_edit.SetValue(370);
    EXPECT_STREQ("10", Text());
    m_edit.SetValue(-10);
    EXPECT_STREQ("350", Text());
}

TEST_F(NumericEditTest, AWorkerPostsAValueThatReachesTheEdit)
{
    SetUpEdit(true, 0x7fff, 3, 0);
    const DWORD dwResult =
        RunOnWorkerWithEvents([this] { return m_edit.SendSetValue(42.125, true) ? 1u : 0u; });
    EXPECT_EQ(1u, dwResult);
    for (int i = 0; i < 100 && m_edit.GetValue() != 42.125; ++i)
        PumpNextMessages(100);
    EXPECT_STREQ("42.125", Text());
}
