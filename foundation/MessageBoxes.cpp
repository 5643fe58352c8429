#include "foundation/MessageBoxes.h"

#include <algorithm>
#include <new>

#include "foundation/Logger.h"
#include "platform/kits/PPMessageBox.h"
#include "platform/win/Resources.h"

namespace
{
constexpr int NO_TIMEOUT = -1;

// A helper's box: prepared type and caption, the product name as store, no icon of its own and
// the default background.
int ShowPrepared(const CString& text, UINT type, const CString& caption, bool* pbDontShowAgain,
                 const MessageBoxButtonTexts_t* pButtonTexts, int timeoutMs, UINT disabledButtons)
{
    CString preparedCaption = caption;
    PrepareMessageBoxType(type, preparedCaption);
    return ZoltMessageBox(text, preparedCaption, type, pbDontShowAgain, 0, 0, nullptr,
                          MESSAGE_BOX_PRODUCT_NAME, pButtonTexts, timeoutMs, disabledButtons, CString());
}
} // namespace

void PrepareMessageBoxType(UINT& type, CString& caption)
{
    if (caption.IsEmpty())
    {
        switch (type & MB_ICONMASK)
        {
        case MB_ICONERROR:
            caption = "Error";
            break;
        case MB_ICONWARNING:
            caption = "Warning";
            break;
        default:
            caption = MESSAGE_BOX_PRODUCT_NAME;
            break;
        }
    }
    if ((type & MB_ICONMASK) == 0)
    {
        switch (type & MB_TYPEMASK)
        {
        case MB_OK:
        case MB_OKCANCEL:
            type |= MB_ICONWARNING;
            break;
        case MB_YESNOCANCEL:
        case MB_YESNO:
            type |= MB_ICONQUESTION;
            break;
        default:
            break;
        }
    }
    type |= MB_NORESOURCE;
}

int ZoltMessageBox(const CString& text, const CString& caption, UINT type, bool* pbDontShowAgain,
                   WORD userIconId, int backgroundEffect, const COLORREF* pBackgroundColors,
                   const CString& storeName, const MessageBoxButtonTexts_t* pButtonTexts, int timeoutMs,
                   UINT disabledButtons, const CString& logText)
{
    try
    {
        MessageBoxParams_t params;
        params.hStringInstance = AfxGetInstanceHandle();
        params.strCaption = caption;
        params.strCheckBoxName = storeName;
        params.iBackgroundEffect = backgroundEffect;
        if (pBackgroundColors)
            std::copy(pBackgroundColors, pBackgroundColors + 3, params.arrBackgroundColors);
        params.strText = text;
        params.uType = type;
        if (pbDontShowAgain)
            params.uType |= MB_CHECKBOX | MB_CHECKBOXUNDERBUTTONS;
        params.lpszUserIcon = userIconId ? MAKEINTRESOURCEA(userIconId) : nullptr;
        params.iTimeoutSeconds = timeoutMs > 0 ? timeoutMs / 1000 : 0;
        if (pButtonTexts)
            params.buttonTexts = *pButtonTexts;
        params.pbResult = pbDontShowAgain;
        params.uDisabledButtons = disabledButtons;

        CString pressedText;
        const int answer = CPPMessageBox().Show(params, &pressedText);

        CString logged = logText.IsEmpty() ? text : logText;
        logged.Replace('\n', ' ');
        if (answer == 0)
            LogMessage("[ZoltMessageBox] No answer to: %s", logged.GetString());
        else
        {
            pressedText.Remove('&');
            LogMessage("[WM_MESSAGE_BOX] %s -> %s", logged.GetString(), pressedText.GetString());
        }
        return answer;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[ZoltMessageBox] Out of memory: no box shown");
        return 0;
    }
}

int ShowMessage(const CString& text)
{
    return ShowPrepared(text, MB_OK, CString(), nullptr, nullptr, NO_TIMEOUT, 0);
}

int ShowMessageBox(const CString& text, UINT type)
{
    return ShowPrepared(text, type, CString(), nullptr, nullptr, NO_TIMEOUT, 0);
}

int ShowMessageBoxCaption(const CString& text, UINT type, const CString& caption)
{
    return ShowPrepared(text, type, caption, nullptr, nullptr, NO_TIMEOUT, 0);
}

int ShowMessageBoxTimeout(const CString& text, UINT type, int timeoutMs)
{
    return ShowPrepared(text, type, CString(), nullptr, nullptr, timeoutMs, 0);
}

int ShowInfoMessage(const CString& text, const CString& caption, int timeoutMs)
{
    return ShowPrepared(text, MB_ICONINFORMATION, caption, nullptr, nullptr, timeoutMs, 0);
}

int ShowMessageBoxParent(const CString& text, UINT type, bool* pbDontShowAgain, UINT disabledButtons,
                         const MessageBoxButtonTexts_t* pButtonTexts)
{
    return ShowPrepared(text, type, CString(), pbDontShowAgain, pButtonTexts, NO_TIMEOUT, disabledButtons);
}

int ShowMessageBoxEx(const CString& text, UINT type, const CString& caption, bool* pbDontShowAgain,
                     UINT disabledButtons)
{
    return ShowPrepared(text, type, caption, pbDontShowAgain, nullptr, NO_TIMEOUT, disabledButtons);
}

int ShowMessageOwned(const CString& text, bool* pbDontShowAgain)
{
    return ShowPrepared(text, MB_ICONINFORMATION, CString(), pbDontShowAgain, nullptr, NO_TIMEOUT, 0);
}
