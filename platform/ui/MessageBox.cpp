#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>

#include <memory>
#include <mutex>
#include <new>

#include "platform/ui/GuiThread.h"
#include "platform/win/CodePage.h"

namespace
{
constexpr char DO_NOT_SHOW_AGAIN_TEXT[] = "Do not show again";
constexpr int COUNTDOWN_INTERVAL_MS = 1000;

struct DefaultButton
{
    int iId;
    const char* text;
    UINT uDisableBit;
};

constexpr DefaultButton DEFAULT_BUTTONS[] = {
    {IDOK, "&OK", MB_DISABLE_OK},
    {IDCANCEL, "&Cancel", MB_DISABLE_CANCEL},
    {IDABORT, "A&bort", MB_DISABLE_ABORT},
    {IDRETRY, "&Retry", MB_DISABLE_RETRY},
    {IDIGNORE, "&Ignore", MB_DISABLE_IGNORE},
    {IDYES, "&Yes", MB_DISABLE_YES},
    {IDNO, "&No", MB_DISABLE_NO},
    {IDTRYAGAIN, "&Try Again", MB_DISABLE_TRYAGAIN},
    {IDCONTINUE, "&Continue", MB_DISABLE_CONTINUE},
    {IDYESTOALL, "Yes to &all", 0},
    {IDNOTOALL, "No &to all", 0},
};

const DefaultButton* FindDefaultButton(int iId)
{
    for (const DefaultButton& button : DEFAULT_BUTTONS)
        if (button.iId == iId)
            return &button;
    return nullptr;
}

std::mutex s_hookMutex;
MessageBoxTestHook s_hook;
MessageBeepTestHook s_beepHook;

// One request on its way to the GUI thread and its answer; the box pointer is used on the GUI
// thread only.
struct BoxRun
{
    MessageBoxParams_t params;
    int iAnswer = 0;
    CString strPressedText;
    bool bChecked = false;
    QPointer<QMessageBox> pBox;
};

QString ToQt(const CString& text)
{
    return QString::fromStdString(AnsiToUtf8(text));
}

QString TextToQt(const CString& text)
{
    QString qtText = ToQt(text);
    if (Qt::mightBeRichText(qtText))
        qtText.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return qtText;
}

QMessageBox::Icon IconOf(UINT type)
{
    switch (type & MB_ICONMASK)
    {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// The answer as the box gives it, from the pressed id and the check box at the end.
void SetAnswer(BoxRun& run, int iId, bool bChecked, const std::vector<MessageBoxButton_t>& buttons)
{
    run.bChecked = (run.params.uType & MB_CHECKBOX) && bChecked;
    run.iAnswer = GetMessageBoxAnswer(run.params.uType, iId, bChecked);
    for (const MessageBoxButton_t& button : buttons)
        if (button.iId == iId)
            run.strPressedText = button.strText;
}

void ShowQtBox(BoxRun& run, const std::vector<MessageBoxButton_t>& buttons)
{
    const MessageBoxParams_t& params = run.params;
    const UINT type = params.uType;
    if (!(type & MB_NOSOUND))
        MessageBeep(type & MB_ICONMASK);
    QWidget* pOwner = QApplication::activeModalWidget();
    if (!pOwner)
        pOwner = QApplication::activeWindow();
    QMessageBox box(pOwner);
    run.pBox = &box;
    box.setWindowTitle(ToQt(params.strCaption));
    box.setText(TextToQt(params.strText));
    box.setIcon(IconOf(type));
    if (type & MB_TOPMOST)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);

    // Action roles keep the buttons in the given order and let no button but Cancel (or a lone
    // button) answer Escape and the window's close button.
    std::vector<QPushButton*> qtButtons;
    QPushButton* pEscape = nullptr;
    for (const MessageBoxButton_t& button : buttons)
    {
        qtButtons.push_back(box.addButton(ToQt(button.strText), QMessageBox::ActionRole));
        if (button.iId == IDCANCEL)
            pEscape = qtButtons.back();
    }
    if (!pEscape && qtButtons.size() == 1)
        pEscape = qtButtons.front();
    if (pEscape)
        box.setEscapeButton(pEscape);
    std::size_t defaultIndex = (type & MB_DEFMASK) >> 8;
    if (defaultIndex >= qtButtons.size())
        defaultIndex = 0;
    QPushButton* pDefault = qtButtons[defaultIndex];
    box.setDefaultButton(pDefault);

    if (type & MB_CHECKBOX)
    {
        auto* pCheckBox = new QCheckBox(QString::fromLatin1(DO_NOT_SHOW_AGAIN_TEXT));
        box.setCheckBox(pCheckBox);
        const auto applyDisabled = [&buttons, qtButtons, disabled = params.uDisabledButtons](bool bTicked)
        {
            for (std::size_t i = 0; i < buttons.size(); ++i)
                if (const DefaultButton* pDefaultButton = FindDefaultButton(buttons[i].iId))
                    if (disabled & pDefaultButton->uDisableBit)
                        qtButtons[i]->setEnabled(!bTicked);
        };
        QObject::connect(pCheckBox, &QCheckBox::toggled, &box, applyDisabled);
        pCheckBox->setChecked((type & MB_CHECKBOXCHECKED) != 0);
        applyDisabled(pCheckBox->isChecked());
    }

    QTimer countdown;
    int iSecondsLeft = params.iTimeoutSeconds;
    const QString defaultText = pDefault->text();
    const auto showSecondsLeft = [&]
    {
        CString text;
        text.Format("%s = %d", buttons[defaultIndex].strText.GetString(), iSecondsLeft);
        pDefault->setText(ToQt(text));
    };
    if (iSecondsLeft > 0)
    {
        showSecondsLeft();
        QObject::connect(&countdown, &QTimer::timeout, &box,
                         [&]
                         {
                             if (--iSecondsLeft > 0)
                             {
                                 showSecondsLeft();
                                 return;
                             }
                             countdown.stop();
                             pDefault->setText(defaultText);
                             pDefault->setEnabled(true);
                             pDefault->click();
                         });
        countdown.start(COUNTDOWN_INTERVAL_MS);
    }

    box.exec();
    int iId = 0;
    for (std::size_t i = 0; i < qtButtons.size(); ++i)
        if (box.clickedButton() == qtButtons[i])
            iId = buttons[i].iId;
    SetAnswer(run, iId, box.checkBox() && box.checkBox()->isChecked(), buttons);
}

// Runs on the GUI thread, or on the calling thread when there is no GUI application.
void ShowBox(BoxRun& run)
{
    const std::vector<MessageBoxButton_t> buttons =
        GetMessageBoxButtons(run.params.uType, run.params.buttonTexts);
    if (const MessageBoxTestHook hook = GetMessageBoxTestHook())
    {
        const int iAnswer = hook(run.params);
        SetAnswer(run, iAnswer & ~static_cast<int>(MB_CHECKBOXCHECKED), (iAnswer & MB_CHECKBOXCHECKED) != 0,
                  buttons);
        return;
    }
    if (HasGuiApplication())
        ShowQtBox(run, buttons);
}
} // namespace

std::vector<MessageBoxButton_t> GetMessageBoxButtons(UINT type, const MessageBoxButtonTexts_t& buttonTexts)
{
    std::vector<int> ids;
    const auto addYesNo = [&](bool bCancel)
    {
        ids.push_back(IDYES);
        if (type & MB_YESTOALL)
            ids.push_back(IDYESTOALL);
        ids.push_back(IDNO);
        if (type & MB_NOTOALL)
            ids.push_back(IDNOTOALL);
        if (bCancel)
            ids.push_back(IDCANCEL);
    };
    switch (type & MB_TYPEMASK)
    {
    case MB_OKCANCEL:
        ids = {IDOK, IDCANCEL};
        break;
    case MB_ABORTRETRYIGNORE:
        ids = {IDABORT, IDRETRY, IDIGNORE};
        break;
    case MB_YESNOCANCEL:
        addYesNo(true);
        break;
    case MB_YESNO:
        addYesNo(false);
        break;
    case MB_RETRYCANCEL:
        ids = {IDRETRY, IDCANCEL};
        break;
    case MB_CANCELTRYCONTINUE:
        ids = {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
        break;
    default:
        ids = {IDOK};
        break;
    }
    std::vector<MessageBoxButton_t> buttons;
    for (const int iId : ids)
    {
        const auto custom = buttonTexts.find(iId);
        buttons.push_back(
            {iId, custom != buttonTexts.end() ? custom->second : CString(FindDefaultButton(iId)->text)});
    }
    return buttons;
}

int MessageBoxIndirect(const MessageBoxParams_t& params, CString* pPressedText, bool* pbChecked)
{
    try
    {
        auto pRun = std::make_shared<BoxRun>();
        pRun->params = params;
        if (!RunMessageBoxOnGuiThread([pRun] { ShowBox(*pRun); },
                                      [pRun]
                                      {
                                          if (pRun->pBox)
                                              pRun->pBox->done(0);
                                      }))
            return 0;
        if (pPressedText)
            *pPressedText = pRun->strPressedText;
        if (pbChecked)
            *pbChecked = pRun->bChecked;
        return pRun->iAnswer;
    }
    catch (const std::bad_alloc&)
    {
        return 0;
    }
}

BOOL RunMessageBoxOnGuiThread(std::function<void()> show, std::function<void()> close)
{
    if (!HasGuiApplication() || IsGuiThread())
    {
        show();
        return TRUE;
    }
    if (RunOnGuiThread(std::move(show), MESSAGE_BOX_ANSWER_TIMEOUT_MS))
        return TRUE;
    // Nobody is left to hear the answer: a box still open goes away.
    PostToGuiThread(std::move(close));
    return FALSE;
}

int GetMessageBoxAnswer(UINT type, int iId, bool bChecked)
{
    return (type & MB_CHECKBOX) && (type & MB_CHECKBOXCHECKED) && bChecked
               ? iId | static_cast<int>(MB_CHECKBOXCHECKED)
               : iId;
}

void SetMessageBoxTestHook(MessageBoxTestHook hook)
{
    const std::lock_guard<std::mutex> lock(s_hookMutex);
    s_hook = std::move(hook);
}

MessageBoxTestHook GetMessageBoxTestHook()
{
    const std::lock_guard<std::mutex> lock(s_hookMutex);
    return s_hook;
}

BOOL MessageBeep(UINT type)
{
    MessageBeepTestHook hook;
    {
        const std::lock_guard<std::mutex> lock(s_hookMutex);
        hook = s_beepHook;
    }
    if (hook)
    {
        hook(type);
        return TRUE;
    }
    return PostToGuiThread([] { QApplication::beep(); });
}

void SetMessageBeepTestHook(MessageBeepTestHook hook)
{
    const std::lock_guard<std::mutex> lock(s_hookMutex);
    s_beepHook = std::move(hook);
}
