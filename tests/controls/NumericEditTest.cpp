#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "app/ZoltApp.h"
#include "common/GuiTest.h"
#include "common/LogLines.h"
#include "controls/ChannelListSource.h"
#include "controls/NumericEdit.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessagePump.h"

namespace
{
constexpr UINT IDD_NUMERIC = 0x7C01;
constexpr UINT IDC_VALUE = 0x7C02;
constexpr UINT IDD_TWO_NUMBERS = 0x7C03;
constexpr UINT IDC_FIRST = 0x7C04;
constexpr UINT IDC_SECOND = 0x7C05;

// Sends a key press and its release to the widget, with the key's character.
void PressKey(QWidget* pWidget, int iKey, const QString& text = QString(),
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, iKey, modifiers, text);
    QCoreApplication::sendEvent(pWidget, &press);
    QKeyEvent release(QEvent::KeyRelease, iKey, modifiers, text);
    QCoreApplication::sendEvent(pWidget, &release);
}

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
            PressKey(m_edit.GetWidget(), iKey, QString(QChar(*p)), modifiers);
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

TEST_F(NumericEditTest, BackspaceDeletesTheSelectionWhereverItStarts)
{
    SetUpEdit(true, 3, 2, 0);
    struct Case_t
    {
        const char* pszText;
        int nStart;
        int nEnd;
        const char* pszAfter;
    } cases[] = {{"12.5", 0, 4, ""},   {"-5", 0, 1, "5"},     {"12.5", 0, 2, ".5"},
                 {"12.5", 1, 3, "15"}, {"12.5", 2, 2, "1.5"}, {"12.5", 0, 0, "12.5"}};
    for (const Case_t& c : cases)
    {
        m_edit.SetWindowText(c.pszText);
        m_edit.SetSel(c.nStart, c.nEnd);
        Type("\b");
        EXPECT_STREQ(c.pszAfter, Text()) << c.pszText << " " << c.nStart << "-" << c.nEnd;
    }
    // Removing the selection must still leave a text of the grammar: four integer digits are too many.
    m_edit.SetDecimals(4);
    m_edit.SetWindowText("1.2345");
    m_edit.SetSel(0, 2);
    Type("\b");
    EXPECT_STREQ("1.2345", Text());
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

namespace
{
// Channels whose units are plain factors of the DAC code; a channel is the address of its record.
class CLinearChannels : public CChannelListSource
{
public:
    struct Channel_t
    {
        std::vector<CString> arrUnits;
        std::vector<double> arrFactors;
        int iCurrent = 0;
    };

    static CChannel* Of(Channel_t* pChannel) { return reinterpret_cast<CChannel*>(pChannel); }

    CChannelsManager* GetChannelsManager(bool) override { return nullptr; }
    std::vector<ChannelListEntry_t> GetChannels(CChannelsManager*) override { return {}; }
    ChannelListEntry_t GetChannelByName(CChannelsManager*, const CString&, bool) override { return {}; }
    CString GetChannelName(int) override { return CString(); }
    int GetUnitIndex(CChannel* pChannel) override { return Record(pChannel)->iCurrent; }
    int FindUnit(CChannel* pChannel, const CString& strUnit) override
    {
        const std::vector<CString>& arrUnits = Record(pChannel)->arrUnits;
        const auto it = std::find(arrUnits.begin(), arrUnits.end(), strUnit);
        return it == arrUnits.end() ? -1 : static_cast<int>(it - arrUnits.begin());
    }
    double DACToPhysicalForUnit(CChannel* pChannel, int iCode, int iUnit) override
    {
        return iCode * Record(pChannel)->arrFactors.at(static_cast<std::size_t>(iUnit));
    }
    int PhysicalToDACForUnit(CChannel* pChannel, double lfValue, int iUnit) override
    {
        const double lfCode = lfValue / Record(pChannel)->arrFactors.at(static_cast<std::size_t>(iUnit));
        return static_cast<int>(std::lround(std::clamp(lfCode, -32767.0, 32767.0)));
    }

private:
    static Channel_t* Record(CChannel* pChannel) { return reinterpret_cast<Channel_t*>(pChannel); }
};

class NumericEditRangeTest : public NumericEditTest
{
protected:
    void SetUp() override
    {
        // Its log tells why nothing changed.
        m_pApp = std::make_unique<CZoltApp>();
        NumericEditTest::SetUp();
        SetChannelListSource(&m_channels);
        SetUpEdit(true, 0x7fff, 2, 5);
        m_edit.m_bShowRangeMessages = false;
    }
    void TearDown() override
    {
        SetChannelListSource(nullptr);
        NumericEditTest::TearDown();
        m_pApp.reset();
    }

    std::unique_ptr<CZoltApp> m_pApp;
    CLinearChannels m_channels;
    // 10 V over 32768 codes, shown in V or in mV (the current unit).
    CLinearChannels::Channel_t m_bias{{"V", "mV"}, {10.0 / 32768, 10000.0 / 32768}, 1};
    // 0.01 nm a code.
    CLinearChannels::Channel_t m_height{{"nm"}, {0.01}, 0};
    // A reversed converter: its largest code gives the lowest value.
    CLinearChannels::Channel_t m_reversed{{"V"}, {-1.0 / 32768}, 0};
};
} // namespace

TEST_F(NumericEditRangeTest, TheChannelsUnitGivesTheEnforcedLimitsAndHoldsTheValue)
{
    // The current unit for an empty name; the value 5 lies inside and stays.
    EXPECT_DOUBLE_EQ(m_edit.SetRangeFromChannel(CLinearChannels::Of(&m_bias), "", nullptr, ""), 5.0);
    m_edit.SetValue(20000);
    m_edit.Reformat();
    EXPECT_STREQ("9999.69", Text());
    m_edit.SetValue(-20000);
    m_edit.Reformat();
    EXPECT_STREQ("-9999.69", Text());

    // A named unit; the value outside the new range is brought to its end at once.
    m_edit.SetValue(50);
    EXPECT_DOUBLE_EQ(m_edit.SetRangeFromChannel(CLinearChannels::Of(&m_bias), "V", nullptr, ""), 10.0);
    EXPECT_STREQ("10", Text());

    // The ends of a reversed converter are taken the right way round.
    m_edit.SetValue(-3);
    EXPECT_DOUBLE_EQ(m_edit.SetRangeFromChannel(CLinearChannels::Of(&m_reversed), "V", nullptr, ""), -1.0);
    m_edit.SetValue(0.5);
    m_edit.Reformat();
    EXPECT_STREQ("0.5", Text());
}

TEST_F(NumericEditRangeTest, AChangeOfChannelKeepsTheDacCodeOfTheValue)
{
    // 5 V is code 16384, which is 163.84 nm on the height channel.
    EXPECT_DOUBLE_EQ(
        m_edit.SetRangeFromChannel(CLinearChannels::Of(&m_height), "nm", CLinearChannels::Of(&m_bias), "V"),
        163.84);
    EXPECT_STREQ("163.84", Text());
    // A previous channel without that unit leaves the value as it is.
    EXPECT_DOUBLE_EQ(
        m_edit.SetRangeFromChannel(CLinearChannels::Of(&m_height), "nm", CLinearChannels::Of(&m_bias), "pA"),
        163.84);
}

TEST_F(NumericEditRangeTest, WithoutChannelChannelsOrUnitNothingChanges)
{
    const auto Unchanged = [this]
    {
        m_edit.SetValue(1e6);
        m_edit.Reformat();
        return Text() == "1000000";
    };
    EXPECT_DOUBLE_EQ(m_edit.SetRangeFromChannel(nullptr, "V", CLinearChannels::Of(&m_bias), "V"), 5.0);
    EXPECT_TRUE(Unchanged());
    m_edit.SetValue(5);
    EXPECT_DOUBLE_EQ(m_edit.SetRangeFromChannel(CLinearChannels::Of(&m_bias), "pA", nullptr, ""), 5.0);
    EXPECT_TRUE(LogContains("the channel has no unit pA"));
    EXPECT_TRUE(Unchanged());
    SetChannelListSource(nullptr);
    m_edit.SetValue(5);
    EXPECT_DOUBLE_EQ(m_edit.SetRangeFromChannel(CLinearChannels::Of(&m_bias), "V", nullptr, ""), 5.0);
    EXPECT_TRUE(LogContains("no channels to take the range from"));
    EXPECT_TRUE(Unchanged());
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

namespace
{
// A dialog of two number fields with OK and Cancel, run modally; the test hook plays the keys.
class CTwoNumbersDialog : public CDialog
{
public:
    CTwoNumbersDialog() : CDialog(IDD_TWO_NUMBERS)
    {
        SetTemplateSize(240, 120);
        AddItem("Edit", "", 0, {10, 10, 110, 34}, IDC_FIRST);
        AddItem("Edit", "", 0, {10, 44, 110, 68}, IDC_SECOND);
        AddItem("Button", "OK", BS_DEFPUSHBUTTON, {130, 10, 220, 34}, IDOK);
        AddItem("Button", "Cancel", 0, {130, 44, 220, 68}, IDCANCEL);
    }

    CNumericEdit m_first{this};
    CNumericEdit m_second{this};

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_first.SubclassEdit(IDC_FIRST, this, true, 3, 2, true, 12.5);
        m_second.SubclassEdit(IDC_SECOND, this, true, 3, 2, true, -5);
        return TRUE;
    }
};

class NumericEditInDialogTest : public GuiTest
{
protected:
    void TearDown() override
    {
        SetDialogTestHook({});
        GuiTest::TearDown();
    }
    // Runs the dialog with the keys the script presses; the dialog's answer.
    static INT_PTR Run(CTwoNumbersDialog& dialog, const std::function<void(CTwoNumbersDialog&)>& script)
    {
        SetDialogTestHook(
            [&](CDialog*)
            {
                // The keys go to the focused control of the active window, as a person's do.
                dialog.GetWidget()->activateWindow();
                PumpMessagesUntil([&] { return QApplication::activeWindow() == dialog.GetWidget(); }, 5000);
                dialog.m_first.SetFocus();
                script(dialog);
                // A dialog the keys did not end ends here, with an answer no key gives.
                if (dialog.IsModal() && dialog.IsWindowVisible())
                    dialog.EndDialog(-2);
            });
        return dialog.DoModal();
    }
    static QWidget* Focus() { return QApplication::focusWidget(); }
};
} // namespace

TEST_F(NumericEditInDialogTest, TabMovesOnAndBackEnterIsOkEscapeIsCancel)
{
    CTwoNumbersDialog dialog;
    CString strFirst;
    CString strSecond;
    const INT_PTR nAnswer = Run(dialog,
                                [&](CTwoNumbersDialog& d)
                                {
                                    ASSERT_EQ(d.m_first.GetWidget(), Focus());
                                    PressKey(Focus(), Qt::Key_Tab, "\t");
                                    EXPECT_EQ(d.m_second.GetWidget(), Focus());
                                    PressKey(Focus(), Qt::Key_Backtab, "\t", Qt::ShiftModifier);
                                    EXPECT_EQ(d.m_first.GetWidget(), Focus());
                                    PressKey(Focus(), Qt::Key_Tab, "\t");
                                    // The sign selected and deleted: the field reads 5.
                                    d.m_second.SetSel(0, 1);
                                    PressKey(Focus(), Qt::Key_Backspace, "\b");
                                    d.m_second.GetWindowText(strSecond);
                                    d.m_first.GetWindowText(strFirst);
                                    PressKey(Focus(), Qt::Key_Return, "\r");
                                });
    EXPECT_EQ(IDOK, nAnswer);
    EXPECT_STREQ("12.5", strFirst);
    EXPECT_STREQ("5", strSecond);

    CTwoNumbersDialog cancelled;
    EXPECT_EQ(IDCANCEL,
              Run(cancelled, [](CTwoNumbersDialog&) { PressKey(Focus(), Qt::Key_Escape, "\x1b"); }));

    // Enter on the focused Cancel button presses that button.
    CTwoNumbersDialog onCancel;
    EXPECT_EQ(IDCANCEL, Run(onCancel,
                            [](CTwoNumbersDialog& d)
                            {
                                d.GetDlgItem(IDCANCEL)->SetFocus();
                                PressKey(Focus(), Qt::Key_Return, "\r");
                            }));

    // A disabled default button leaves the dialog open.
    CTwoNumbersDialog disabled;
    EXPECT_EQ(-2, Run(disabled,
                      [](CTwoNumbersDialog& d)
                      {
                          d.GetDlgItem(IDOK)->EnableWindow(FALSE);
                          PressKey(Focus(), Qt::Key_Return, "\r");
                      }));
}
