#include "platform/ui/Dialog.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>

#include <algorithm>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "platform/ui/Brush.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DC.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/GdiObject.h"
#include "platform/ui/GdiTypes.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/RichEditCtrl.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/SliderCtrl.h"
#include "platform/ui/Static.h"
#include "platform/ui/WinApp.h"
#include "platform/win/LogSink.h"

namespace
{
// A modal loop wakes this often to look whether it ended, even when no event comes.
constexpr DWORD MODAL_PUMP_WAIT_MS = 1000;
// The dialog font's base units (MapDialogRect).
constexpr int DIALOG_BASE_UNIT_X = 6;
constexpr int DIALOG_BASE_UNIT_Y = 13;

DialogTestHook g_dialogTestHook;

// The modal loops running on the GUI thread, and what waits for their end.
int g_nModalLoops = 0;
std::vector<CDialog*> g_arrModalDialogs;
std::mutex g_mutexAfterModal;
std::vector<std::function<void()>> g_arrAfterModal;

// Hands what waits to the GUI thread's queue once no modal loop runs.
void ReleaseAfterModal()
{
    std::vector<std::function<void()>> arrWaiting;
    {
        const std::lock_guard<std::mutex> lock(g_mutexAfterModal);
        arrWaiting.swap(g_arrAfterModal);
    }
    for (std::function<void()>& function : arrWaiting)
        PostToGuiThread(std::move(function));
}

// Counts a dialog's modal loop while it lives.
class CModalLoopCount
{
public:
    CModalLoopCount() { ++g_nModalLoops; }
    ~CModalLoopCount()
    {
        if (--g_nModalLoops == 0)
            ReleaseAfterModal();
    }
    CModalLoopCount(const CModalLoopCount&) = delete;
    CModalLoopCount& operator=(const CModalLoopCount&) = delete;
};

// The dialog's own answer to WM_CTLCOLORDLG about itself, with the DC of the background; null
// leaves the layer's colour.
HBRUSH AskBackgroundBrush(CWnd* pWnd, HDC hDC)
{
    return reinterpret_cast<HBRUSH>(pWnd->SendMessage(WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(hDC),
                                                      reinterpret_cast<LPARAM>(pWnd->m_hWnd)));
}

// A dialog that paints no WM_PAINT of its own: Qt's painting, on the colour of the answer's
// solid brush.
void PaintDialogBackground(QWidget* pWidget)
{
    CWnd* pWnd = CWnd::FromWidget(pWidget);
    CDC dc;
    if (!pWnd || !dc.CreateCompatibleDC(nullptr))
        return;
    const HBRUSH hBrush = AskBackgroundBrush(pWnd, dc.GetSafeHdc());
    const CBrush* pBrush = hBrush ? CBrush::FromHandle(hBrush) : nullptr;
    LOGBRUSH logBrush = {};
    if (!pBrush || !pBrush->GetLogBrush(&logBrush) || logBrush.lbStyle != BS_SOLID)
        return;
    QPainter painter(pWidget);
    painter.fillRect(pWidget->rect(), QColor(GetRValue(logBrush.lbColor), GetGValue(logBrush.lbColor),
                                             GetBValue(logBrush.lbColor)));
}

// A dialog inside another window: a plain part of it, whose keys are the outer dialog's.
class CDialogChildWidget : public QWidget
{
public:
    explicit CDialogChildWidget(QWidget* pParent) : QWidget(pParent) {}

protected:
    void paintEvent(QPaintEvent*) override { PaintDialogBackground(this); }
};

// The close button and Qt's own dialog keys become the dialog's commands; Tab moves the focus
// along the dialog's tab order (the order the controls were made in).
class CDialogWidget : public QDialog
{
public:
    explicit CDialogWidget(QWidget* pParent) : QDialog(pParent) {}

    void accept() override { SendCommand(IDOK); }
    void reject() override { SendCommand(IDCANCEL); }
    void MoveFocus(bool bNext) { focusNextPrevChild(bNext); }
    // OnInitDialog answered FALSE: the program put the focus itself.
    void SetFocusSetByProgram(bool bSet) { m_bFocusSetByProgram = bSet; }

    // Qt selects the whole text of the field that gets the focus as the dialog shows; a field the
    // program gave the focus keeps the caret and selection the program gave it.
    void setVisible(bool bVisible) override
    {
        auto* pField = bVisible && m_bFocusSetByProgram ? qobject_cast<QLineEdit*>(focusWidget()) : nullptr;
        const int iCursor = pField ? pField->cursorPosition() : 0;
        const int iSelectionStart = pField ? pField->selectionStart() : -1;
        const int iSelectionLength = pField ? pField->selectionLength() : 0;
        QDialog::setVisible(bVisible);
        if (!pField)
            return;
        if (iSelectionStart >= 0)
            pField->setSelection(iSelectionStart, iSelectionLength);
        else
            pField->setCursorPosition(iCursor);
    }

protected:
    void paintEvent(QPaintEvent* pEvent) override
    {
        QDialog::paintEvent(pEvent);
        PaintDialogBackground(this);
    }

private:
    bool m_bFocusSetByProgram = false;

    void SendCommand(int nID)
    {
        if (CWnd* pWnd = CWnd::FromWidget(this))
            pWnd->SendMessage(WM_COMMAND, static_cast<WPARAM>(nID), 0);
    }
};

enum class DialogKey_t
{
    None,
    Tab,
    Enter,
    Escape
};

// The key a dialog manages, from its key-down or from the character that follows it.
DialogKey_t DialogKeyOf(const MSG& msg)
{
    if (msg.message != WM_KEYDOWN && msg.message != WM_CHAR)
        return DialogKey_t::None;
    switch (msg.wParam)
    {
    case VK_TAB:
        // Ctrl+Tab and Alt+Tab belong to the frame and the desktop.
        return GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0 ? DialogKey_t::None : DialogKey_t::Tab;
    case VK_RETURN:
        return DialogKey_t::Enter;
    case VK_ESCAPE:
        return DialogKey_t::Escape;
    default:
        return DialogKey_t::None;
    }
}

// A text field of many lines types Enter and Tab itself.
bool KeepsKey(const CWnd* pControl, DialogKey_t key)
{
    const auto* pText = pControl ? qobject_cast<const QTextEdit*>(pControl->GetWidget()) : nullptr;
    return key != DialogKey_t::Escape && pText && !pText->isReadOnly() &&
           (pControl->GetStyle() & ES_MULTILINE);
}
} // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_pParentWnd(pParentWnd), m_nIDTemplate(nIDTemplate) {}

CDialog::~CDialog() = default;

QWidget* CDialog::CreateWidget(QWidget* pParentWidget, DWORD dwStyle)
{
    if (dwStyle & WS_CHILD)
        return new CDialogChildWidget(pParentWidget);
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

void EndModalLoops(int nResult)
{
    if (!IsGuiThread())
        return;
    for (CDialog* pDialog : std::vector<CDialog*>(g_arrModalDialogs))
        pDialog->EndDialog(nResult);
    for (QWidget* pWidget : QApplication::topLevelWidgets())
        if (auto* pBox = qobject_cast<QDialog*>(pWidget); pBox && pBox->isModal() && pBox->isVisible())
            pBox->reject();
}

BOOL IsModalDialogRunning()
{
    return g_nModalLoops > 0 ? TRUE : FALSE;
}

void RunAfterModalDialogs(std::function<void()> function)
{
    if (!function)
        return;
    bool bPostNow = false;
    {
        const std::lock_guard<std::mutex> lock(g_mutexAfterModal);
        g_arrAfterModal.push_back(std::move(function));
        bPostNow = !IsGuiThread() || g_nModalLoops == 0;
    }
    // From another thread the GUI thread's queue decides: the function then waits again if a
    // modal loop runs when it comes up.
    if (bPostNow)
        PostToGuiThread(
            []
            {
                if (g_nModalLoops == 0)
                    ReleaseAfterModal();
            });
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
        const CModalLoopCount count;
        g_arrModalDialogs.push_back(this);
        while (!m_bEndModal && !IsQuitPosted() && IsWindow(hWnd))
            PumpNextMessages(MODAL_PUMP_WAIT_MS);
        g_arrModalDialogs.erase(std::find(g_arrModalDialogs.begin(), g_arrModalDialogs.end(), this));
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
        strClass != "ComboBox" && strClass != "ListBox" && strClass != PROGRESS_CLASS &&
        strClass != TRACKBAR_CLASS && strClass != "RICHEDIT" && strClass != "SysListView32")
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

BOOL CDialog::SetTemplateInDialogUnits(int cx, int cy, const std::vector<UnitItem_t>& arrItems)
{
    RECT rcTemplate = {0, 0, cx, cy};
    MapDialogRect(&rcTemplate);
    SetTemplateSize(rcTemplate.right, rcTemplate.bottom);
    for (const UnitItem_t& item : arrItems)
    {
        RECT rect = {item.x, item.y, item.x + item.cx, item.y + item.cy};
        MapDialogRect(&rect);
        if (!AddItem(item.lpszClass, item.lpszText, item.dwStyle, rect, item.nID))
            return FALSE;
    }
    return TRUE;
}

void CDialog::MapDialogRect(LPRECT lpRect)
{
    if (!lpRect)
        return;
    lpRect->left = MulDiv(lpRect->left, DIALOG_BASE_UNIT_X, 4);
    lpRect->right = MulDiv(lpRect->right, DIALOG_BASE_UNIT_X, 4);
    lpRect->top = MulDiv(lpRect->top, DIALOG_BASE_UNIT_Y, 8);
    lpRect->bottom = MulDiv(lpRect->bottom, DIALOG_BASE_UNIT_Y, 8);
}

std::unique_ptr<CWnd> CDialog::CreateLayoutItem(const CString& strClass, const CString& strText,
                                                DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID)
{
    std::unique_ptr<CWnd> pItem;
    BOOL bCreated = FALSE;
    dwStyle |= WS_CHILD | WS_VISIBLE;
    try
    {
        if (strClass == "Edit")
        {
            auto pEdit = std::make_unique<CEdit>();
            bCreated = pEdit->Create(dwStyle, rect, pParent, nID);
            pItem = std::move(pEdit);
        }
        else if (strClass == "Button")
        {
            auto pButton = std::make_unique<CButton>();
            bCreated = pButton->Create(strText, dwStyle, rect, pParent, nID);
            pItem = std::move(pButton);
        }
        else if (strClass == "Static")
        {
            auto pStatic = std::make_unique<CStatic>();
            bCreated = pStatic->Create(strText, dwStyle, rect, pParent, nID);
            pItem = std::move(pStatic);
        }
        else if (strClass == "ScrollBar")
        {
            auto pBar = std::make_unique<CScrollBar>();
            bCreated = pBar->Create(dwStyle, rect, pParent, nID);
            pItem = std::move(pBar);
        }
        else if (strClass == "ListBox")
        {
            auto pList = std::make_unique<CListBox>();
            bCreated = pList->Create(dwStyle, rect, pParent, nID);
            pItem = std::move(pList);
        }
        else if (strClass == "RICHEDIT")
        {
            auto pRichEdit = std::make_unique<CRichEditCtrl>();
            bCreated = pRichEdit->Create(dwStyle, rect, pParent, nID);
            pItem = std::move(pRichEdit);
        }
        else if (strClass == "SysListView32")
        {
            auto pList = std::make_unique<CListCtrl>();
            bCreated = pList->Create(dwStyle, rect, pParent, nID);
            pItem = std::move(pList);
        }
        else if (strClass == TRACKBAR_CLASS)
        {
            auto pSlider = std::make_unique<CSliderCtrl>();
            bCreated = pSlider->Create(dwStyle, rect, pParent, nID);
            pItem = std::move(pSlider);
        }
        else if (strClass == PROGRESS_CLASS)
        {
            auto pProgress = std::make_unique<CProgressCtrl>();
            bCreated = pProgress->Create(dwStyle, rect, pParent, nID);
            pItem = std::move(pProgress);
        }
        else
        {
            auto pCombo = std::make_unique<CComboBox>();
            bCreated = pCombo->Create(dwStyle, rect, pParent, nID);
            pItem = std::move(pCombo);
        }
        if (bCreated && strClass == "Edit" && !strText.IsEmpty())
            pItem->SetWindowText(strText);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CDialog::CreateLayoutItem] Out of memory");
        return nullptr;
    }
    if (!bCreated)
        return nullptr;
    return pItem;
}

BOOL CDialog::CreateItems()
{
    m_arrItems.clear();
    for (const DialogItem_t& item : m_arrItemTemplates)
    {
        std::unique_ptr<CWnd> pItem =
            CreateLayoutItem(item.strClass, item.strText, item.dwStyle, item.rect, this, item.nID);
        if (!pItem)
        {
            LogMessage("[CDialog::CreateItems] The control %u of the dialog %u could not be made", item.nID,
                       m_nIDTemplate);
            return FALSE;
        }
        try
        {
            m_arrItems.push_back(std::move(pItem));
        }
        catch (const std::bad_alloc&)
        {
            LogMessage("[CDialog::CreateItems] Out of memory");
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
    return CreateDialogWindow(m_pParentWnd, m_dwTemplateStyle);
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
    const BOOL bResult = OnInitDialog();
    if (auto* pWidget = dynamic_cast<CDialogWidget*>(GetWidget()))
        pWidget->SetFocusSetByProgram(!bResult);
    return bResult;
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE)
    {
        SendMessage(WM_COMMAND, IDCANCEL, 0);
        return 0;
    }
    if (message == WM_NEXTDLGCTL)
    {
        if (LOWORD(lParam) != 0)
        {
            if (CWnd* pControl = CWnd::FromHandle(reinterpret_cast<HWND>(wParam)))
                pControl->SetFocus();
        }
        else if (auto* pWidget = dynamic_cast<CDialogWidget*>(GetWidget()))
            pWidget->MoveFocus(wParam == 0);
        return 0;
    }
    if (message == WM_ERASEBKGND)
    {
        CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        CBrush* pBrush = pDC ? CBrush::FromHandle(AskBackgroundBrush(this, pDC->GetSafeHdc())) : nullptr;
        if (pBrush)
        {
            CRect rcClient;
            GetClientRect(&rcClient);
            pDC->FillRect(&rcClient, pBrush);
            return TRUE;
        }
    }
    const LRESULT lResult = CWnd::DefWindowProc(message, wParam, lParam);
    if (message == WM_GETFONT && !lResult)
        return reinterpret_cast<LRESULT>(GetStockObject(DEFAULT_GUI_FONT));
    return lResult;
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    // A page, or a dialog shown inside another window, leaves its keys to the dialog around it.
    if (GetStyle() & WS_CHILD)
        return FALSE;
    return IsDialogMessage(pMsg);
}

BOOL CDialog::IsDialogMessage(MSG* pMsg)
{
    const DialogKey_t key = DialogKeyOf(*pMsg);
    if (key == DialogKey_t::None || KeepsKey(CWnd::FromHandle(pMsg->hwnd), key))
        return FALSE;
    // The key-down acts; the character it brings is taken with it and does nothing.
    if (pMsg->message == WM_CHAR)
        return TRUE;
    switch (key)
    {
    case DialogKey_t::Tab:
        if (auto* pWidget = dynamic_cast<CDialogWidget*>(GetWidget()))
            pWidget->MoveFocus(GetKeyState(VK_SHIFT) >= 0);
        break;
    case DialogKey_t::Enter:
        PressButton(GetEnterButton(), IDOK);
        break;
    default:
        PressButton(GetDlgItem(IDCANCEL), IDCANCEL);
        break;
    }
    return TRUE;
}

CWnd* CDialog::GetEnterButton() const
{
    // The focused push button answers Enter; then the default one; then the OK button.
    CWnd* pFocus = GetFocus();
    const QWidget* pWidget = GetWidget();
    if (pFocus && qobject_cast<const QPushButton*>(pFocus->GetWidget()) &&
        pWidget->isAncestorOf(pFocus->GetWidget()))
        return pFocus;
    for (const QPushButton* pButton : pWidget->findChildren<QPushButton*>())
        if (pButton->isDefault())
            if (CWnd* pDefault = CWnd::FromWidget(pButton))
                return pDefault;
    return GetDlgItem(IDOK);
}

void CDialog::PressButton(CWnd* pButton, int nID)
{
    // A disabled button cannot be pressed from the keyboard either.
    if (pButton && !pButton->IsWindowEnabled())
        return;
    const int nCommand = pButton ? pButton->GetDlgCtrlID() : nID;
    SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(nCommand), BN_CLICKED),
                reinterpret_cast<LPARAM>(pButton ? pButton->m_hWnd : nullptr));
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
