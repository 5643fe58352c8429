// The acquisition frame's tool panels, each shown by its command and gone when the command comes
// again.
#include "acquisition/MainDAFrame.h"
#include "devices/DialogTessarelDigitalSignals.h"
#include "foundation/Logger.h"

namespace
{
// A missing panel is made with its window, which its owner's menu shows; a present one has its
// window destroyed at once and goes.
template <typename T> void ToggleToolDialog(T*& pMember, CWnd* pParent)
{
    if (pMember)
    {
        T* pGone = pMember;
        pMember = nullptr;
        if (pGone->GetSafeHwnd())
            pGone->DestroyWindow();
        delete pGone;
        return;
    }
    T* pDialog = new (std::nothrow) T(pParent);
    if (!pDialog || !pDialog->Create(T::IDD, pParent))
    {
        LogMessage("[CMainDAFrame::ToggleToolDialog] The panel %s could not be made",
                   pDialog ? pDialog->GetRuntimeClassName() : "");
        delete pDialog;
        return;
    }
    pDialog->ShowWindow(SW_SHOW);
    pMember = pDialog;
}
} // namespace

void CMainDAFrame::ToggleDialogTessarelDigitalSignals()
{
    ToggleToolDialog(m_pDialogTessarelDigitalSignals, GetSafeHwnd() ? this : nullptr);
}

void CMainDAFrame::OnTessarelDigitalSignals()
{
    ToggleDialogTessarelDigitalSignals();
}

void CMainDAFrame::DestroyToolDialogs()
{
    if (m_pDialogTessarelDigitalSignals)
        ToggleDialogTessarelDigitalSignals();
}
