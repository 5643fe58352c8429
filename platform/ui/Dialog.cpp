#include "platform/ui/Dialog.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

#include <new>

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"
#include "platform/ui/WinApp.h"
#include "platform/win/LogSink.h"

namespace
{
// A modal loop wakes this often to look whether it ended, even when no event comes.
constexpr DWORD MODAL_PUMP_WAIT_MS = 1000;

DialogTestHook g_dialogTestHook;

// The dialog's keys and close button become its commands.
class CDialogWidget : public QDialog
{
public:
    explicit CDialogWidget(QWidget* pParent) : QDialog(pParent) {}

    void accept() override { SendCommand(IDOK); }
    void reject() override { SendCommand(IDCANCEL); }

protected:
    void keyPressEvent(QKeyEvent* pEvent) override
    {
        const bool bEnter = pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter;
        if (bEnter && pEvent->modifiers() == Qt::NoModifier && !HasDefaultButton())
        {
            SendCommand(IDOK);
            return;
        }
        QDialog::keyPressEvent(pEvent);
    }

private:
    bool HasDefaultButton() const
    {
        for (const QPushButton* pButton : findChildren<QPushButton*>())
            if (pButton->isDefault() && pButton->isVisible())
                return true;
        return false;
    }
    void SendCommand(int nID)
    {
        if (CWnd* pWnd = CWnd::FromWidget(this))
            pWnd->SendMessage(WM_COMMAND, static_cast<WPARAM>(nID), 0);
    }
};
} // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_pParentWnd(pParentWnd), m_nIDTemplate(nIDTemplate) {}

CDialog::~CDialog() = default;

QWidget* CDialog::CreateWidget(QWidget* pParentWidget, DWORD)
{
    return new CDialogWidget(pParentWidget);
}

BOOL CDialog::CreateDialogWindow(CWnd* pParentWnd, DWORD dwStyle)
{
    if (m_hWnd)
    {
        LogMessage("[CDialog::Create] The dialog %u exists already", m_nIDTemplate);
        return FALSE;
    }
    const RECT rect = m_cxTemplate > 0 && m_cyTemplate > 0
                          ? RECT{CW_USEDEFAULT, 0, m_cxTemplate, m_cyTemplate}
                          : rectDefault;
    if (!CreateEx(0, nullptr, nullptr, dwStyle, rect, pParentWnd, m_nIDTemplate))
        return FALSE;
    if (!CreateItems())
    {
        DestroyWindow();
        return FALSE;
    }
    const HWND hWnd = m_hWnd;
    SendMessage(WM_INITDIALOG, 0, 0);
    return IsWindow(hWnd);
}

INT_PTR CDialog::DoModal()
{
    if (!IsGuiThread() || IsQuitPosted())
        return -1;
    CWnd* pParentWnd = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    m_nModalResult = -1;
    m_bEndModal = false;
    m_bInModalLoop = true;
    if (!CreateDialogWindow(pParentWnd))
    {
        m_bInModalLoop = false;
        return -1;
    }
    const HWND hWnd = m_hWnd;
    if (!m_bEndModal)
    {
        GetWidget()->setWindowModality(Qt::ApplicationModal);
        ShowWindow(SW_SHOW);
        if (g_dialogTestHook)
            PostToGuiThread(
                [hWnd]
                {
                    auto* pDialog = dynamic_cast<CDialog*>(CWnd::FromHandle(hWnd));
                    if (pDialog && pDialog->m_bInModalLoop && !pDialog->m_bEndModal && g_dialogTestHook)
                        g_dialogTestHook(pDialog);
                });
        while (!m_bEndModal && !IsQuitPosted() && IsWindow(hWnd))
            PumpNextMessages(MODAL_PUMP_WAIT_MS);
    }
    m_bInModalLoop = false;
    if (IsWindow(hWnd))
        DestroyWindow();
    if (pParentWnd && IsWindow(pParentWnd->m_hWnd) && pParentWnd->IsWindowVisible())
        pParentWnd->GetWidget()->activateWindow();
    return m_nModalResult;
}

void CDialog::SetTemplateSize(int cx, int cy)
{
    m_cxTemplate = cx;
    m_cyTemplate = cy;
}

BOOL CDialog::AddItem(LPCTSTR lpszClass, LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, UINT nID)
{
    const CString strClass = lpszClass ? lpszClass : "";
    if (strClass != "Edit" && strClass != "Button" && strClass != "Static" && strClass != "ScrollBar" &&
        strClass != "ComboBox" && strClass != "ListBox")
    {
        LogMessage("[CDialog::AddItem] No control class \"%s\"", strClass.GetString());
        return FALSE;
    }
    try
    {
        m_arrItemTemplates.push_back({strClass, lpszText ? lpszText : "", dwStyle, rect, nID});
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CDialog::AddItem] Out of memory");
        return FALSE;
    }
    return TRUE;
}

BOOL CDialog::CreateItems()
{
    m_arrItems.clear();
    for (const DialogItem_t& item : m_arrItemTemplates)
    {
        std::unique_ptr<CWnd> pItem;
        BOOL bCreated = FALSE;
        const DWORD dwStyle = item.dwStyle | WS_CHILD | WS_VISIBLE;
        try
        {
            if (item.strClass == "Edit")
            {
                auto pEdit = std::make_unique<CEdit>();
                bCreated = pEdit->Create(dwStyle, item.rect, this, item.nID);
                pItem = std::move(pEdit);
            }
            else if (item.strClass == "Button")
            {
                auto pButton = std::make_unique<CButton>();
                bCreated = pButton->Create(item.strText, dwStyle, item.rect, this, item.nID);
                pItem = std::move(pButton);
            }
            else if (item.strClass == "Static")
            {
                auto pStatic = std::make_unique<CStatic>();
                bCreated = pStatic->Create(item.strText, dwStyle, item.rect, this, item.nID);
                pItem = std::move(pStatic);
            }
            else if (item.strClass == "ScrollBar")
            {
                auto pBar = std::make_unique<CScrollBar>();
                bCreated = pBar->Create(dwStyle, item.rect, this, item.nID);
                pItem = std::move(pBar);
            }
            else if (item.strClass == "ListBox")
            {
                auto pList = std::make_unique<CListBox>();
                bCreated = pList->Create(dwStyle, item.rect, this, item.nID);
                pItem = std::move(pList);
            }
            else
            {
                auto pCombo = std::make_unique<CComboBox>();
                bCreated = pCombo->Create(dwStyle, item.rect, this, item.nID);
                pItem = std::move(pCombo);
            }
            if (bCreated && item.strClass == "Edit" && !item.strText.IsEmpty())
                pItem->SetWindowText(item.strText);
            m_arrItems.push_back(std::move(pItem));
        }
        catch (const std::bad_alloc&)
        {
            LogMessage("[CDialog::CreateItems] Out of memory");
            return FALSE;
        }
        if (!bCreated)
        {
            LogMessage("[CDialog::CreateItems] The control %u of the dialog %u could not be made", item.nID,
                       m_nIDTemplate);
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    if (!IsGuiThread())
        return FALSE;
    m_nIDTemplate = nIDTemplate;
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    return CreateDialogWindow(m_pParentWnd);
}

void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    if (m_bInModalLoop)
        m_bEndModal = true;
    ShowWindow(SW_HIDE);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange exchange(this, bSaveAndValidate);
    DoDataExchange(&exchange);
    return exchange.HasFailed() ? FALSE : TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    return OnInitDialog();
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE)
    {
        SendMessage(WM_COMMAND, IDCANCEL, 0);
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Only commands travel on; a control's notification stays with its dialog.
    if (nCode != CN_COMMAND && nCode != CN_UPDATE_COMMAND_UI)
        return FALSE;
    if (CWnd* pParent = GetParent())
        if (pParent->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) ? TRUE : FALSE;
}

void SetDialogTestHook(DialogTestHook hook)
{
    g_dialogTestHook = std::move(hook);
}
