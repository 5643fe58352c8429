#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <vector>

#include "common/GuiTest.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/Threads.h"

namespace
{
// Acts on every message box as soon as it shows, as a person in front of it would.
class BoxWatcher : public QObject
{
public:
    explicit BoxWatcher(std::function<void(QMessageBox*)> action) : m_action(std::move(action))
    {
        qApp->installEventFilter(this);
    }
    ~BoxWatcher() override { qApp->removeEventFilter(this); }

    int Shown() const { return m_iShown; }
    bool ShownOnGuiThread() const { return m_bShownOnGuiThread; }

    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        auto* pBox = qobject_cast<QMessageBox*>(pObject);
        if (pBox && pEvent->type() == QEvent::Show)
        {
            ++m_iShown;
            m_bShownOnGuiThread = QThread::currentThread() == qApp->thread();
            QTimer::singleShot(0, pBox, [this, pBox] { m_action(pBox); });
        }
        return false;
    }

private:
    std::function<void(QMessageBox*)> m_action;
    int m_iShown = 0;
    bool m_bShownOnGuiThread = false;
};

QAbstractButton* FindButton(QMessageBox* pBox, const char* text)
{
    for (QAbstractButton* pButton : pBox->buttons())
        if (pButton->text() == QString::fromUtf8(text))
            return pButton;
    return nullptr;
}

QStringList ButtonTexts(QMessageBox* pBox)
{
    QStringList texts;
    for (QAbstractButton* pButton : pBox->buttons())
        texts << pButton->text();
    return texts;
}

void PressKey(QMessageBox* pBox, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(pBox, &press);
}

MessageBoxParams_t Params(UINT type, const char* text = "Question")
{
    MessageBoxParams_t params;
    params.strText = text;
    params.strCaption = "Zolt";
    params.uType = type | MB_NOSOUND;
    return params;
}

using MessageBoxWindowTest = GuiTest;
} // namespace

TEST(MessageBoxButtonsTest, EachTypeHasItsButtonsInOrderWithDefaultOrGivenTexts)
{
    const struct
    {
        UINT type;
        std::vector<int> ids;
        std::vector<const char*> texts;
    } cases[] = {
        {MB_OK, {IDOK}, {"&OK"}},
        {MB_OKCANCEL, {IDOK, IDCANCEL}, {"&OK", "&Cancel"}},
        {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, {"A&bort", "&Retry", "&Ignore"}},
        {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, {"&Yes", "&No", "&Cancel"}},
        {MB_YESNO, {IDYES, IDNO}, {"&Yes", "&No"}},
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, {"&Retry", "&Cancel"}},
        {MB_CANCELTRYCONTINUE, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}, {"&Cancel", "&Try Again", "&Continue"}},
        {MB_YESNOCANCEL | MB_YESTOALL | MB_NOTOALL,
         {IDYES, IDYESTOALL, IDNO, IDNOTOALL, IDCANCEL},
         {"&Yes", "Yes to &all", "&No", "No &to all", "&Cancel"}},
        {MB_YESNO | MB_NOTOALL, {IDYES, IDNO, IDNOTOALL}, {"&Yes", "&No", "No &to all"}},
        // The to-all bits add nothing where there is no Yes or No.
        {MB_OKCANCEL | MB_YESTOALL | MB_ICONERROR, {IDOK, IDCANCEL}, {"&OK", "&Cancel"}},
    };
    for (const auto& testCase : cases)
    {
        const std::vector<MessageBoxButton_t> buttons = GetMessageBoxButtons(testCase.type, {});
        ASSERT_EQ(buttons.size(), testCase.ids.size()) << testCase.type;
        for (std::size_t i = 0; i < buttons.size(); ++i)
        {
            EXPECT_EQ(buttons[i].iId, testCase.ids[i]) << testCase.type;
            EXPECT_EQ(buttons[i].strText, testCase.texts[i]) << testCase.type;
        }
    }
    const std::vector<MessageBoxButton_t> custom =
        GetMessageBoxButtons(MB_YESNO, {{IDNO, "&Keep"}, {IDOK, "Unused"}});
    ASSERT_EQ(custom.size(), 2u);
    EXPECT_EQ(custom[0].strText, "&Yes");
    EXPECT_EQ(custom[1].strText, "&Keep");
}

TEST_F(MessageBoxWindowTest, ShowsCaptionTextAndIconAndAnswersWithTheButtonClicked)
{
    const struct
    {
        UINT type;
        const char* click;
        int expected;
        QMessageBox::Icon icon;
    } cases[] = {
        {MB_YESNO | MB_ICONQUESTION, "&No", IDNO, QMessageBox::Question},
        {MB_OKCANCEL | MB_ICONERROR, "&Cancel", IDCANCEL, QMessageBox::Critical},
        {MB_ABORTRETRYIGNORE | MB_ICONWARNING, "&Ignore", IDIGNORE, QMessageBox::Warning},
        {MB_OK | MB_ICONINFORMATION, "&OK", IDOK, QMessageBox::Information},
        {MB_RETRYCANCEL | MB_USERICON, "&Retry", IDRETRY, QMessageBox::NoIcon},
    };
    for (const auto& testCase : cases)
    {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        BoxWatcher watcher(
            [&](QMessageBox* pBox)
            {
                title = pBox->windowTitle();
                text = pBox->text();
                icon = pBox->icon();
                if (QAbstractButton* pButton = FindButton(pBox, testCase.click))
                    pButton->click();
                else
                    pBox->done(0);
            });
        MessageBoxParams_t params = Params(testCase.type, "25 \xB5m\nscanned");
        params.strCaption = "Zolt \xB5";
        CString pressed;
        EXPECT_EQ(MessageBoxIndirect(params, &pressed, nullptr), testCase.expected) << testCase.click;
        EXPECT_EQ(pressed, testCase.click);
        EXPECT_EQ(title, QString::fromUtf8("Zolt \u00B5"));
        EXPECT_EQ(text, QString::fromUtf8("25 \u00B5m\nscanned"));
        EXPECT_EQ(icon, testCase.icon) << testCase.click;
    }
}

TEST_F(MessageBoxWindowTest, ButtonsKeepTheirOrderAndTheDefaultButtonIsTheOneNamed)
{
    const struct
    {
        UINT type;
        const char* defaultText;
    } cases[] = {
        {MB_YESNOCANCEL, "&Yes"},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, "&Cancel"},
        // A default beyond the buttons falls back to the first.
        {MB_YESNO | MB_DEFBUTTON4, "&Yes"},
    };
    for (const auto& testCase : cases)
    {
        QStringList texts;
        QString defaultText;
        BoxWatcher watcher(
            [&](QMessageBox* pBox)
            {
                texts = ButtonTexts(pBox);
                defaultText = pBox->defaultButton() ? pBox->defaultButton()->text() : QString();
                PressKey(pBox, Qt::Key_Return);
            });
        CString pressed;
        MessageBoxIndirect(Params(testCase.type), &pressed, nullptr);
        EXPECT_EQ(pressed, testCase.defaultText);
        EXPECT_EQ(defaultText, QString::fromUtf8(testCase.defaultText));
        EXPECT_EQ(texts.first(), QString::fromUtf8("&Yes"));
        EXPECT_EQ(texts.at(1), QString::fromUtf8("&No"));
    }
}

TEST_F(MessageBoxWindowTest, EscapeAndCloseAnswerOnlyThroughCancelOrALoneButton)
{
    const struct
    {
        UINT type;
        // The button the person must press when Escape and the close button do nothing.
        const char* choice;
        int expected;
    } cases[] = {
        {MB_OK, nullptr, IDOK},
        {MB_OKCANCEL, nullptr, IDCANCEL},
        {MB_YESNOCANCEL, nullptr, IDCANCEL},
        {MB_YESNO, "&Yes", IDYES},
        {MB_ABORTRETRYIGNORE, "A&bort", IDABORT},
    };
    for (const auto& testCase : cases)
    {
        bool bIgnored = false;
        BoxWatcher watcher(
            [&](QMessageBox* pBox)
            {
                PressKey(pBox, Qt::Key_Escape);
                pBox->close();
                bIgnored = pBox->isVisible();
                if (bIgnored)
                    FindButton(pBox, testCase.choice)->click();
            });
        EXPECT_EQ(MessageBoxIndirect(Params(testCase.type), nullptr, nullptr), testCase.expected)
            << testCase.type;
        EXPECT_EQ(bIgnored, testCase.choice != nullptr) << testCase.type;
    }
}

TEST_F(MessageBoxWindowTest, TickedCheckBoxDisablesItsButtonsAndComesBackInTheAnswer)
{
    bool bNoEnabledWhileTicked = true;
    bool bNoEnabledAfterUntick = false;
    bool bYesEnabled = false;
    BoxWatcher watcher(
        [&](QMessageBox* pBox)
        {
            ASSERT_TRUE(pBox->checkBox());
            EXPECT_TRUE(pBox->checkBox()->isChecked());
            EXPECT_EQ(pBox->checkBox()->text(), QString::fromUtf8("Do not show again"));
            bNoEnabledWhileTicked = FindButton(pBox, "&No")->isEnabled();
            bYesEnabled = FindButton(pBox, "&Yes")->isEnabled();
            pBox->checkBox()->setChecked(false);
            bNoEnabledAfterUntick = FindButton(pBox, "&No")->isEnabled();
            pBox->checkBox()->setChecked(true);
            FindButton(pBox, "&Yes")->click();
        });
    MessageBoxParams_t params = Params(MB_YESNO | MB_CHECKBOX | MB_CHECKBOXCHECKED);
    params.uDisabledButtons = MB_DISABLE_NO;
    bool bChecked = false;
    EXPECT_EQ(MessageBoxIndirect(params, nullptr, &bChecked), IDYES | static_cast<int>(MB_CHECKBOXCHECKED));
    EXPECT_TRUE(bChecked);
    EXPECT_FALSE(bNoEnabledWhileTicked);
    EXPECT_TRUE(bNoEnabledAfterUntick);
    EXPECT_TRUE(bYesEnabled);
}

TEST_F(MessageBoxWindowTest, WithoutTheCheckedBitATickedBoxIsToldOnlyThroughTheFlag)
{
    BoxWatcher watcher(
        [&](QMessageBox* pBox)
        {
            pBox->checkBox()->setChecked(true);
            FindButton(pBox, "&OK")->click();
        });
    bool bChecked = false;
    EXPECT_EQ(MessageBoxIndirect(Params(MB_OK | MB_CHECKBOX), nullptr, &bChecked), IDOK);
    EXPECT_TRUE(bChecked);
}

TEST_F(MessageBoxWindowTest, TimeOutCountsDownOnTheDefaultButtonAndPressesIt)
{
    QString countdownText;
    BoxWatcher watcher([&](QMessageBox* pBox) { countdownText = pBox->defaultButton()->text(); });
    MessageBoxParams_t params = Params(MB_OKCANCEL | MB_DEFBUTTON2);
    params.iTimeoutSeconds = 1;
    CString pressed;
    EXPECT_EQ(MessageBoxIndirect(params, &pressed, nullptr), IDCANCEL);
    EXPECT_EQ(countdownText, QString::fromUtf8("&Cancel = 1"));
    EXPECT_EQ(pressed, "&Cancel");
}

TEST_F(MessageBoxWindowTest, TextWithMarkupIsRichTextWithItsLineFeedsKept)
{
    QString text;
    BoxWatcher watcher(
        [&](QMessageBox* pBox)
        {
            text = pBox->text();
            FindButton(pBox, "&OK")->click();
        });
    MessageBoxIndirect(Params(MB_OK, "<b>Tip</b>\nsecond line"), nullptr, nullptr);
    EXPECT_EQ(text, QString::fromUtf8("<b>Tip</b><br>second line"));
}

TEST_F(MessageBoxWindowTest, BoxAskedOnAWorkerShowsOnTheGuiThreadAndTheWorkerGetsTheAnswer)
{
    BoxWatcher watcher([](QMessageBox* pBox) { FindButton(pBox, "&No")->click(); });
    const DWORD dwAnswer = RunOnWorkerWithEvents(
        []
        {
            CString pressed;
            const int answer = MessageBoxIndirect(Params(MB_YESNO), &pressed, nullptr);
            return static_cast<DWORD>(pressed == "&No" ? answer : -1);
        });
    EXPECT_EQ(dwAnswer, static_cast<DWORD>(IDNO));
    EXPECT_EQ(watcher.Shown(), 1);
    EXPECT_TRUE(watcher.ShownOnGuiThread());
}

TEST_F(MessageBoxWindowTest, TestHookAnswersOnTheGuiThreadInsteadOfABox)
{
    std::atomic<DWORD> dwHookThread{0};
    MessageBoxParams_t seen;
    SetMessageBoxTestHook(
        [&](const MessageBoxParams_t& params)
        {
            dwHookThread = GetCurrentThreadId();
            seen = params;
            return IDNOTOALL | static_cast<int>(MB_CHECKBOXCHECKED);
        });
    BoxWatcher watcher([](QMessageBox* pBox) { pBox->done(0); });
    const DWORD dwGuiThread = GetCurrentThreadId();
    MessageBoxParams_t params =
        Params(MB_YESNO | MB_NOTOALL | MB_CHECKBOX | MB_CHECKBOXCHECKED, "Overwrite?");
    params.iTimeoutSeconds = 3;
    const DWORD dwAnswer = RunOnWorkerWithEvents(
        [params]
        {
            CString pressed;
            bool bChecked = false;
            const int answer = MessageBoxIndirect(params, &pressed, &bChecked);
            return static_cast<DWORD>(pressed == "No &to all" && bChecked ? answer : -1);
        });
    EXPECT_EQ(dwAnswer, static_cast<DWORD>(IDNOTOALL | MB_CHECKBOXCHECKED));
    EXPECT_EQ(dwHookThread.load(), dwGuiThread);
    EXPECT_EQ(seen.strText, "Overwrite?");
    EXPECT_EQ(seen.iTimeoutSeconds, 3);
    EXPECT_EQ(watcher.Shown(), 0);
}

TEST_F(MessageBoxWindowTest, BeepNeedsTheGuiApplication)
{
    EXPECT_TRUE(MessageBeep(MB_ICONERROR));
}
