#include "platform/kits/PPMessageBox.h"

#include <QApplication>
#include <QWidget>

#include <atomic>
#include <memory>
#include <new>

#include "platform/kits/PPMessageBoxTemplate.h"
#include "platform/ui/GuiThread.h"

namespace
{
constexpr int LONGEST_CAPTION = 260;

std::atomic<MessageBoxGamepadSource> s_pfnGamepadSource{nullptr};

// One box on its way to the GUI thread and its answer. The box writes its check-box answer into
// the run, never into the caller's memory, which may be gone when a wait ran out.
struct BoxRun_t
{
    MessageBoxParams_t params;
    bool* pbCallerResult = nullptr;
    bool bResult = false;
    int iResult = 0;
    CString strLabel;
    // While the box runs, on the GUI thread.
    CPPMessageBoxTemplate* pBox = nullptr;
};

// The active window's last active popup.
HWND ActivePopup()
{
    QWidget* pWidget = QApplication::activeModalWidget();
    if (!pWidget)
        pWidget = QApplication::activeWindow();
    const CWnd* pWnd = pWidget ? CWnd::FromWidget(pWidget) : nullptr;
    return pWnd ? pWnd->m_hWnd : nullptr;
}

void AnswerFromHook(BoxRun_t& run, int iHookAnswer)
{
    const MessageBoxParams_t& params = run.params;
    const int iKind = iHookAnswer & ~static_cast<int>(MB_CHECKBOXCHECKED);
    const bool bChecked =
        (params.uType & MB_CHECKBOX) && (iHookAnswer & static_cast<int>(MB_CHECKBOXCHECKED));
    if (bChecked && !params.strCheckBoxName.IsEmpty() && params.pbResult)
        *params.pbResult = true;
    run.iResult = GetMessageBoxAnswer(params.uType, iKind, bChecked);
    run.strLabel = CPPMessageBoxTemplate::GetButtonText(params, iKind, CString());
}

// On the GUI thread, or on the calling thread without a GUI application.
void ShowBox(BoxRun_t& run)
{
    MessageBoxParams_t& params = run.params;
    if (const MessageBoxTestHook hook = GetMessageBoxTestHook())
    {
        AnswerFromHook(run, hook(params));
        return;
    }
    if (!HasGuiApplication())
        return;
    if (!params.hOwner)
        params.hOwner = ActivePopup();
    if (params.strCaption.IsEmpty())
    {
        if (const CWnd* pOwner = CWnd::FromHandle(params.hOwner))
        {
            char szCaption[LONGEST_CAPTION + 1] = {};
            pOwner->GetWindowText(szCaption, sizeof(szCaption));
            params.strCaption = szCaption;
        }
        if (params.strCaption.IsEmpty())
            params.strCaption = "Error";
    }
    if (!(params.uType & MB_NOSOUND))
        MessageBeep(params.uType & MB_ICONMASK);
    CPPMessageBoxTemplate box(params);
    run.pBox = &box;
    run.iResult = static_cast<int>(box.DoModal());
    run.pBox = nullptr;
    run.strLabel = CPPMessageBoxTemplate::GetButtonText(
        params, run.iResult & ~static_cast<int>(MB_CHECKBOXCHECKED), CString());
}
} // namespace

int CPPMessageBox::Show(const MessageBoxParams_t& params, CString* pLabel)
{
    return RunMessageBox(params, pLabel);
}

int RunMessageBox(const MessageBoxParams_t& params, CString* pLabel)
{
    try
    {
        auto pRun = std::make_shared<BoxRun_t>();
        pRun->params = params;
        pRun->pbCallerResult = params.pbResult;
        pRun->params.pbResult = params.pbResult ? &pRun->bResult : nullptr;
        if (!RunMessageBoxOnGuiThread([pRun] { ShowBox(*pRun); },
                                      [pRun]
                                      {
                                          if (pRun->pBox)
                                              pRun->pBox->EndDialog(0);
                                      }))
            return 0;
        if (pRun->bResult && pRun->pbCallerResult)
            *pRun->pbCallerResult = true;
        if (pLabel)
            *pLabel = pRun->strLabel;
        return pRun->iResult;
    }
    catch (const std::bad_alloc&)
    {
        return 0;
    }
}

void SetMessageBoxGamepadSource(MessageBoxGamepadSource pfnSource)
{
    s_pfnGamepadSource = pfnSource;
}

MessageBoxGamepadSource GetMessageBoxGamepadSource()
{
    return s_pfnGamepadSource.load();
}
