#include "platform/kits/PPMessageBoxTemplate.h"

#include <QApplication>
#include <QFont>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

#include "platform/kits/Joystick.h"
#include "platform/kits/PPMessageBox.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/DC.h"
#include "platform/ui/KeyboardInput.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/ShellExecute.h"
#include "platform/ui/Static.h"
#include "platform/ui/StringResources.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/win/LogSink.h"
#include "platform/win/Module.h"
#include "platform/win/Time.h"

namespace
{
// The check box asks for its label as a kind of its own.
constexpr int CHECK_BOX_KIND = static_cast<int>(MB_CHECKBOX);
constexpr int LONGEST_LABEL = 260;
constexpr DWORD LONGEST_PATH = 4096;
// The template the dialog starts from before it sizes itself, in dialog units.
constexpr int TEMPLATE_SIZE_UNITS = 100;
// A label's size gives its button's: width x 80 / 45, height x 23 / 13.
constexpr int BUTTON_WIDTH_PER_LABEL[] = {80, 45};
constexpr int BUTTON_HEIGHT_PER_LABEL[] = {23, 13};

constexpr int GAMEPAD_POLL_MS = 50;
constexpr DWORD GAMEPAD_RUMBLE_MS = 500;
constexpr int GAMEPAD_FULL_FORCE = 10000;
constexpr int GAMEPAD_AXIS = 1;
constexpr int GAMEPAD_AXIS_X_ONLY = 1;
constexpr int GAMEPAD_FASTEST_REPEAT_MS = 50;
constexpr int GAMEPAD_SLOWEST_REPEAT_MS = 1050;
constexpr WPARAM HAT_RIGHT = 9000;
constexpr WPARAM HAT_LEFT = 27000;
// WM_COMMAND's high word when the countdown presses the default button.
constexpr WORD COUNTDOWN_NOTIFICATION = 0x8000;

struct ButtonKind_t
{
    int iKind;
    const char* label;
    UINT nStringId;
    // The kind's bit in the check-box rule; 0 when the rule never touches it.
    UINT uRuleBit;
};

constexpr ButtonKind_t BUTTON_KINDS[] = {
    {IDOK, "&OK", 9001, MB_DISABLE_OK},
    {IDCANCEL, "&Cancel", 9002, MB_DISABLE_CANCEL},
    {IDABORT, "A&bort", 9005, MB_DISABLE_ABORT},
    {IDRETRY, "&Retry", 9004, MB_DISABLE_RETRY},
    {IDIGNORE, "&Ignore", 9003, MB_DISABLE_IGNORE},
    {IDYES, "&Yes", 9007, MB_DISABLE_YES},
    {IDNO, "&No", 9008, MB_DISABLE_NO},
    {IDHELP, "&Help", 9006, 0},
    {IDTRYAGAIN, "Try a&gain", 9015, MB_DISABLE_TRYAGAIN},
    {IDCONTINUE, "Contin&ue", 9009, MB_DISABLE_CONTINUE},
    {IDSKIP, "&Skip", 9018, 0},
    {IDSKIPALL, "Skip a&ll", 9019, 0},
    {IDIGNOREALL, "Ignor&e all", 9017, 0},
    {IDYESTOALL, "Yes to &all", 9013, 0},
    {IDNOTOALL, "No &to all", 9014, 0},
    {CHECK_BOX_KIND, "Do not show again", 9012, 0},
};

// Yes to all and No to all come only with their flags.
struct ButtonSet_t
{
    int arrKinds[5];
    bool bCancelAllowed;
};

constexpr ButtonSet_t BUTTON_SETS[] = {
    {{IDOK}, true},
    {{IDOK, IDCANCEL}, true},
    {{IDABORT, IDRETRY, IDIGNORE}, false},
    {{IDYES, IDYESTOALL, IDNO, IDNOTOALL, IDCANCEL}, true},
    {{IDYES, IDYESTOALL, IDNO, IDNOTOALL}, false},
    {{IDRETRY, IDCANCEL}, true},
    {{IDCANCEL, IDTRYAGAIN, IDCONTINUE}, true},
    {{IDCONTINUE, IDABORT}, false},
    {{IDSKIP, IDSKIPALL, IDCANCEL}, true},
    {{IDIGNORE, IDIGNOREALL, IDCANCEL}, true},
};

struct IconBits_t
{
    UINT uBits;
    LPCSTR name;
};

const ButtonKind_t* FindKind(int iKind)
{
    for (const ButtonKind_t& kind : BUTTON_KINDS)
        if (kind.iKind == iKind)
            return &kind;
    return nullptr;
}

// The set of the type; the sets 10 to 15 have no buttons, and Escape closes them, so that a box
// without buttons can always be closed.
const ButtonSet_t* FindSet(UINT type)
{
    const UINT uSet = type & MB_TYPEMASK;
    return uSet < std::size(BUTTON_SETS) ? &BUTTON_SETS[uSet] : nullptr;
}

std::vector<int> ButtonKindsOf(UINT type)
{
    std::vector<int> arrKinds;
    if (const ButtonSet_t* pSet = FindSet(type))
        for (const int iKind : pSet->arrKinds)
            if (iKind != 0 && (iKind != IDYESTOALL || (type & MB_YESTOALL)) &&
                (iKind != IDNOTOALL || (type & MB_NOTOALL)))
                arrKinds.push_back(iKind);
    if (type & MB_HELP)
        arrKinds.push_back(IDHELP);
    return arrKinds;
}

// The desktop's message font, as the dialogs of the desktop show it.
LOGFONT MessageFont()
{
    const QFont font = QApplication::font();
    LOGFONT logFont{};
    const int iPixels = font.pixelSize() > 0
                            ? font.pixelSize()
                            : static_cast<int>(font.pointSizeF() * CDC::SCREEN_PIXELS_PER_INCH / 72.0 + 0.5);
    logFont.lfHeight = -std::max(iPixels, 1);
    logFont.lfWeight = FW_NORMAL;
    const QByteArray family = font.family().toLatin1();
    std::strncpy(logFont.lfFaceName, family.constData(), LF_FACESIZE - 1);
    return logFont;
}

HICON LoadBoxIcon(const MessageBoxParams_t& params, bool* pbOwn)
{
    static const IconBits_t s_icons[] = {
        {MB_ICONHAND, IDI_HAND},
        {MB_ICONQUESTION, IDI_QUESTION},
        {MB_ICONEXCLAMATION, IDI_EXCLAMATION},
        {MB_ICONASTERISK, IDI_ASTERISK},
    };
    const UINT uBits = params.uType & MB_ICONMASK;
    *pbOwn = false;
    if (uBits == MB_USERICON)
    {
        *pbOwn = true;
        return params.lpszUserIcon ? static_cast<HICON>(LoadImage(params.hIconInstance, params.lpszUserIcon,
                                                                  IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR))
                                   : nullptr;
    }
    for (const IconBits_t& icon : s_icons)
        if (icon.uBits == uBits)
            return LoadIcon(nullptr, icon.name);
    return nullptr;
}

// The program's help folder stands beside the program.
CString HelpFolder()
{
    std::vector<char> path(LONGEST_PATH, '\0');
    const DWORD dwLength = GetModuleFileNameA(nullptr, path.data(), LONGEST_PATH);
    const CString strPath(path.data(), static_cast<int>(std::min<DWORD>(dwLength, LONGEST_PATH - 1)));
    const int iSlash = strPath.ReverseFind('/');
    return iSlash < 0 ? CString() : strPath.Left(iSlash + 1) + "Help";
}

bool IsGamepadButton(UINT message)
{
    return (message >= WM_JOYSTICK_L1 && message <= WM_JOYSTICK_Z) || message == WM_JOYSTICK_BUTTON10;
}
} // namespace

BEGIN_MESSAGE_MAP(CPPMessageBoxTemplate, CDialog)
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_TIMER()
ON_MESSAGE(WM_JOYSTICK_POV, &CPPMessageBoxTemplate::OnGamepadPov)
ON_MESSAGE(WM_JOYSTICK_STICK_STEP, &CPPMessageBoxTemplate::OnGamepadAxisStep)
ON_MESSAGE(WM_MSGBOX_REPAINT_REQUEST, &CPPMessageBoxTemplate::OnRepaintRequest)
END_MESSAGE_MAP()

CPPMessageBoxTemplate::CPPMessageBoxTemplate(const MessageBoxParams_t& params) : m_params(params)
{
    if (!m_params.hStringInstance)
        m_params.hStringInstance = AfxGetInstanceHandle();
    if (!m_params.hIconInstance)
        m_params.hIconInstance = AfxGetInstanceHandle();
    const LOGFONT font = MessageFont();
    m_font.CreateFontIndirect(&font);
    m_hIcon = LoadBoxIcon(m_params, &m_bOwnIcon);
    RECT rect = {0, 0, TEMPLATE_SIZE_UNITS, TEMPLATE_SIZE_UNITS};
    MapDialogRect(&rect);
    SetTemplateSize(rect.right, rect.bottom);
    m_pParentWnd = CWnd::FromHandle(m_params.hOwner);
}

CPPMessageBoxTemplate::~CPPMessageBoxTemplate()
{
    ReleaseGamepad();
    if (m_hWnd)
        DestroyWindow();
    DestroyControls();
    if (m_bOwnIcon && m_hIcon)
        DestroyIcon(m_hIcon);
}

INT_PTR CPPMessageBoxTemplate::DoModal()
{
    const INT_PTR result = CDialog::DoModal();
    if (result < 0)
    {
        LogMessage("[CPPMessageBoxTemplate::DoModal] The box could not be made: %s",
                   m_params.strText.GetString());
        return IDCANCEL;
    }
    return result;
}

CString CPPMessageBoxTemplate::GetButtonText(const MessageBoxParams_t& params, int iKind,
                                             const CString& strDefault)
{
    const auto custom = params.buttonTexts.find(iKind);
    if (custom != params.buttonTexts.end())
        return custom->second;
    const ButtonKind_t* pKind = FindKind(iKind);
    if (pKind && !(params.uType & MB_NORESOURCE))
    {
        char szText[LONGEST_LABEL + 1] = {};
        if (AfxLoadString(pKind->nStringId, szText, sizeof(szText)) > 0)
            return szText;
    }
    if (!strDefault.IsEmpty())
        return strDefault;
    return pKind ? CString(pKind->label) : CString();
}

int CPPMessageBoxTemplate::GetDefaultKind() const
{
    return m_nDefaultButton < m_arrButtons.size() ? m_arrButtons[m_nDefaultButton].iKind : 0;
}

std::vector<int> CPPMessageBoxTemplate::GetButtonKinds() const
{
    std::vector<int> arrKinds;
    for (const Button_t& button : m_arrButtons)
        arrKinds.push_back(button.iKind);
    return arrKinds;
}

CButton* CPPMessageBoxTemplate::GetButton(int iKind) const
{
    for (const Button_t& button : m_arrButtons)
        if (button.iKind == iKind)
            return button.pButton.get();
    return nullptr;
}

BOOL CPPMessageBoxTemplate::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_iSecondsLeft = std::max(m_params.iTimeoutSeconds, 0);
    m_drawer.SetCallbackRepaint(m_hWnd, WM_MSGBOX_REPAINT_REQUEST, 0);

    m_strMessageHtml = m_params.strText;
    if (m_params.uType & MB_RIGHT)
        m_strMessageHtml = "<right>" + m_strMessageHtml + "</right>";
    if (m_hIcon)
    {
        CString strHtml;
        strHtml.Format(
            "<table cellpadding=%d><tr><td width=%d><icon handle=0x%llX></td><td>%s</td></tr></table>",
            ICON_CELL_PADDING, GetSystemMetrics(SM_CXICON),
            static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(m_hIcon)),
            m_strMessageHtml.GetString());
        m_strMessageHtml = strHtml;
    }
    const SIZE sizeWindow = CreateControls();
    InitGamepad();

    SetWindowText(m_params.strCaption);
    QWidget* pWidget = GetWidget();
    if (!m_bCancelAllowed)
        pWidget->setWindowFlags((pWidget->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                                ~Qt::WindowCloseButtonHint);
    if (m_params.uType & MB_TOPMOST)
        pWidget->setWindowFlag(Qt::WindowStaysOnTopHint, true);

    RECT rcOwner = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (const CWnd* pOwner = CWnd::FromHandle(m_params.hOwner))
        pOwner->GetWindowRect(&rcOwner);
    MoveWindow(rcOwner.left + (rcOwner.right - sizeWindow.cx - rcOwner.left) / 2,
               rcOwner.top + (rcOwner.bottom - sizeWindow.cy - rcOwner.top) / 2, sizeWindow.cx, sizeWindow.cy,
               FALSE);
    PlaceControls();

    if (m_params.uType & MB_SETFOREGROUND)
    {
        pWidget->raise();
        pWidget->activateWindow();
    }
    if (m_iSecondsLeft > 0 && GetDefaultKind() != 0)
        SetTimer(COUNTDOWN_TIMER, COUNTDOWN_TIMER_MS);
    // The default button has the focus.
    return FALSE;
}

SIZE CPPMessageBoxTemplate::CreateControls()
{
    DestroyControls();
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont* pOldFont = dc.SelectObject(&m_font);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));

    int iWidth = 0;
    m_iMessageAreaHeight = 0;
    if (!m_strMessageHtml.IsEmpty())
    {
        const CSize sizeText = m_drawer.PrepareOutput(&dc, m_strMessageHtml, 0);
        m_iMessageAreaHeight = sizeText.cy + 2 * MESSAGE_MARGIN;
        iWidth = sizeText.cx + 2 * MESSAGE_MARGIN;
    }
    int iControlHeight = CONTROL_MARGIN;

    if (m_params.uType & MB_CHECKBOX)
    {
        iControlHeight += CONTROL_MARGIN + CHECK_BOX_SIZE;
        const CString strLabel = GetButtonText(m_params, CHECK_BOX_KIND, "Do not show again");
        const CSize sizeLabel = dc.GetTextExtent(strLabel);
        iWidth = std::max<int>(iWidth, sizeLabel.cx + 2 * CHECK_BOX_LEFT + 20);
        m_pCheckBox = std::make_unique<CButton>();
        m_pCheckBox->Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                            {0, 0, CHECK_BOX_SIZE, CHECK_BOX_SIZE}, this, CHECK_BOX_ID);
        if (m_params.uType & MB_CHECKBOXCHECKED)
            m_pCheckBox->SetCheck(BST_CHECKED);
        m_pCheckBoxLabel = std::make_unique<CStatic>();
        m_pCheckBoxLabel->Create(strLabel, WS_CHILD | WS_VISIBLE, {0, 0, sizeLabel.cx, CHECK_BOX_SIZE}, this,
                                 0);
        m_pCheckBoxLabel->SetFont(&m_font, FALSE);
    }

    const ButtonSet_t* pSet = FindSet(m_params.uType);
    m_bCancelAllowed = !pSet || pSet->bCancelAllowed;
    const std::vector<int> arrKinds = ButtonKindsOf(m_params.uType);
    m_nDefaultButton = (m_params.uType & MB_DEFMASK) >> 8;
    if (m_nDefaultButton >= arrKinds.size())
        m_nDefaultButton = 0;

    m_sizeButton = {0, 0};
    for (std::size_t i = 0; i < arrKinds.size(); ++i)
    {
        const CString strLabel = GetButtonText(m_params, arrKinds[i], CString());
        const CSize sizeLabel = dc.GetTextExtent(strLabel);
        m_sizeButton.cx = std::max(
            m_sizeButton.cx,
            static_cast<LONG>(MulDiv(sizeLabel.cx, BUTTON_WIDTH_PER_LABEL[0], BUTTON_WIDTH_PER_LABEL[1])));
        m_sizeButton.cy = std::max(
            m_sizeButton.cy,
            static_cast<LONG>(MulDiv(sizeLabel.cy, BUTTON_HEIGHT_PER_LABEL[0], BUTTON_HEIGHT_PER_LABEL[1])));
        DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
        CString strText = strLabel;
        if (i == m_nDefaultButton)
        {
            dwStyle |= BS_DEFPUSHBUTTON;
            m_strDefaultLabel = strLabel;
            if (m_iSecondsLeft > 0)
                strText.Format("%s = %d", strLabel.GetString(), m_iSecondsLeft);
        }
        auto pButton = std::make_unique<CButton>();
        pButton->Create(strText, dwStyle, {0, 0, MINIMUM_BUTTON_WIDTH, MINIMUM_BUTTON_HEIGHT}, this,
                        static_cast<UINT>(arrKinds[i]));
        pButton->SetFont(&m_font, FALSE);
        if (i == m_nDefaultButton)
            pButton->SetFocus();
        m_arrButtons.push_back({arrKinds[i], std::move(pButton)});
    }
    m_sizeButton.cx = std::max<LONG>(m_sizeButton.cx, MINIMUM_BUTTON_WIDTH);
    m_sizeButton.cy = std::max<LONG>(m_sizeButton.cy, MINIMUM_BUTTON_HEIGHT);
    const int nButtons = static_cast<int>(m_arrButtons.size());
    iWidth = std::max<int>(iWidth, nButtons * (m_sizeButton.cx + BUTTON_GAP) + BUTTON_GAP);
    iControlHeight += m_sizeButton.cy;

    dc.SelectObject(pOldFont);
    return {iWidth + 2 * GetSystemMetrics(SM_CXDLGFRAME), m_iMessageAreaHeight + iControlHeight +
                                                              2 * GetSystemMetrics(SM_CYDLGFRAME) +
                                                              GetSystemMetrics(SM_CYCAPTION)};
}

void CPPMessageBoxTemplate::PlaceControls()
{
    CRect rcClient;
    GetClientRect(&rcClient);
    const bool bCheckBoxBelow = (m_params.uType & MB_CHECKBOX) && (m_params.uType & MB_CHECKBOXUNDERBUTTONS);
    int y = rcClient.bottom - CONTROL_MARGIN - m_sizeButton.cy;
    if (bCheckBoxBelow)
        y -= CHECK_BOX_SIZE + CONTROL_MARGIN;
    const int nButtons = static_cast<int>(m_arrButtons.size());
    const int iRowWidth = nButtons * (m_sizeButton.cx + BUTTON_GAP) - BUTTON_GAP;
    int x = m_params.iButtonAlignment == MESSAGE_BOX_ALIGN_LEFT ? rcClient.left + BUTTON_GAP
            : m_params.iButtonAlignment == MESSAGE_BOX_ALIGN_RIGHT
                ? rcClient.right - BUTTON_GAP - iRowWidth
                : rcClient.left + (rcClient.Width() - iRowWidth) / 2;
    for (Button_t& button : m_arrButtons)
    {
        button.pButton->MoveWindow(x, y, m_sizeButton.cx, m_sizeButton.cy, FALSE);
        x += m_sizeButton.cx + BUTTON_GAP;
    }
    if (!m_pCheckBox)
        return;
    const int iBottom = bCheckBoxBelow ? rcClient.bottom - CONTROL_MARGIN
                                       : rcClient.bottom - CONTROL_MARGIN - m_sizeButton.cy - CONTROL_MARGIN;
    const int iTop = iBottom - CHECK_BOX_SIZE;
    m_pCheckBox->MoveWindow(rcClient.left + CHECK_BOX_LEFT, iTop, CHECK_BOX_SIZE, CHECK_BOX_SIZE, FALSE);
    CRect rcLabel;
    m_pCheckBoxLabel->GetWindowRect(&rcLabel);
    m_pCheckBoxLabel->MoveWindow(rcClient.left + CHECK_BOX_LEFT + CHECK_BOX_SIZE + CHECK_BOX_LABEL_GAP, iTop,
                                 rcLabel.Width(), rcLabel.Height() + 2, FALSE);
}

void CPPMessageBoxTemplate::DestroyControls()
{
    for (Button_t& button : m_arrButtons)
        if (button.pButton->m_hWnd)
            button.pButton->DestroyWindow();
    m_arrButtons.clear();
    for (CWnd* pControl : {static_cast<CWnd*>(m_pCheckBox.get()), static_cast<CWnd*>(m_pCheckBoxLabel.get())})
        if (pControl && pControl->m_hWnd)
            pControl->DestroyWindow();
    m_pCheckBox.reset();
    m_pCheckBoxLabel.reset();
}

BOOL CPPMessageBoxTemplate::OnCommand(WPARAM wParam, LPARAM)
{
    const int iId = LOWORD(wParam);
    switch (iId)
    {
    case 0:
        break;
    case IDCANCEL:
        if (m_bCancelAllowed)
            Close(IDCANCEL);
        break;
    case IDHELP:
        ShellOpenFolder(HelpFolder());
        break;
    case static_cast<int>(CHECK_BOX_ID):
        ApplyCheckBoxRule();
        break;
    default:
        Close(iId);
        break;
    }
    return TRUE;
}

LRESULT CPPMessageBoxTemplate::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsGamepadButton(message))
    {
        OnGamepadButton(wParam != 0);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CPPMessageBoxTemplate::Close(int iKind)
{
    KillTimer(COUNTDOWN_TIMER);
    const bool bChecked = m_pCheckBox && m_pCheckBox->GetCheck() == BST_CHECKED;
    if (bChecked && !m_params.strCheckBoxName.IsEmpty() && m_params.pbResult)
        *m_params.pbResult = true;
    EndDialog(GetMessageBoxAnswer(m_params.uType, iKind, bChecked));
}

void CPPMessageBoxTemplate::OnDestroy()
{
    KillTimer(COUNTDOWN_TIMER);
    KillTimer(GAMEPAD_TIMER);
    DestroyControls();
}

void CPPMessageBoxTemplate::OnPaint()
{
    CPaintDC dc(this);
    Draw(&dc);
}

BOOL CPPMessageBoxTemplate::OnEraseBkgnd(CDC*)
{
    // The paint covers everything.
    return TRUE;
}

void CPPMessageBoxTemplate::OnMouseMove(UINT, CPoint point)
{
    // Over a link of the message the drawer shows the hand.
    m_drawer.OnSetCursor(m_hWnd, point);
}

void CPPMessageBoxTemplate::OnLButtonDown(UINT, CPoint point)
{
    m_drawer.OnLButtonDown(point);
}

void CPPMessageBoxTemplate::OnLButtonUp(UINT, CPoint point)
{
    if (!m_pCheckBoxLabel || !m_pCheckBoxLabel->IsWindowVisible())
        return;
    CRect rcLabel;
    m_pCheckBoxLabel->GetWindowRect(&rcLabel);
    ScreenToClient(&rcLabel);
    if (!rcLabel.PtInRect(point))
        return;
    m_pCheckBox->SetCheck(m_pCheckBox->GetCheck() == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    ApplyCheckBoxRule();
}

void CPPMessageBoxTemplate::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == COUNTDOWN_TIMER)
        OnCountdownTimer();
    else if (nIDEvent == GAMEPAD_TIMER && m_pGamepad)
        m_pGamepad->RepeatTick(GAMEPAD_AXIS, GAMEPAD_FASTEST_REPEAT_MS, GAMEPAD_SLOWEST_REPEAT_MS);
}

void CPPMessageBoxTemplate::OnCountdownTimer()
{
    CButton* pDefault = GetButton(GetDefaultKind());
    if (!pDefault || m_iSecondsLeft <= 0)
        return;
    --m_iSecondsLeft;
    if (m_iSecondsLeft > 0)
    {
        pDefault->SetWindowText(DefaultButtonText());
        return;
    }
    KillTimer(COUNTDOWN_TIMER);
    pDefault->SetWindowText(m_strDefaultLabel);
    SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(GetDefaultKind()), COUNTDOWN_NOTIFICATION), 0);
}

CString CPPMessageBoxTemplate::DefaultButtonText() const
{
    CString strText;
    strText.Format("%s = %d", m_strDefaultLabel.GetString(), m_iSecondsLeft);
    return strText;
}

void CPPMessageBoxTemplate::ApplyCheckBoxRule()
{
    if (!m_pCheckBox)
        return;
    const bool bChecked = m_pCheckBox->GetCheck() == BST_CHECKED;
    for (const Button_t& button : m_arrButtons)
    {
        const ButtonKind_t* pKind = FindKind(button.iKind);
        if (pKind && (m_params.uDisabledButtons & pKind->uRuleBit))
            button.pButton->EnableWindow(bChecked ? FALSE : TRUE);
    }
}

void CPPMessageBoxTemplate::Draw(CDC* pDC)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    if (rcClient.IsRectEmpty())
        return;
    std::optional<CClientDC> dcWindow;
    if (!pDC)
        dcWindow.emplace(this);
    CDC* pTarget = pDC ? pDC : &*dcWindow;
    if (!RenderBackground(pTarget, rcClient))
        return;
    CDC dcBackground;
    CDC dcWork;
    CBitmap bmpWork;
    if (!dcBackground.CreateCompatibleDC(pTarget) || !dcWork.CreateCompatibleDC(pTarget) ||
        !bmpWork.CreateCompatibleBitmap(pTarget, rcClient.Width(), rcClient.Height()))
        return;
    CBitmap* pOldBackground = dcBackground.SelectObject(&m_bmpBackground);
    CBitmap* pOldWork = dcWork.SelectObject(&bmpWork);
    dcWork.BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &dcBackground, 0, 0, SRCCOPY);
    const CRect rcMessage(rcClient.left + MESSAGE_MARGIN, rcClient.top + MESSAGE_MARGIN,
                          rcClient.right - MESSAGE_MARGIN, m_iMessageAreaHeight - MESSAGE_MARGIN);
    m_drawer.DrawPreparedOutput(&dcWork, &rcMessage);
    const int iHeight = pDC ? rcClient.Height() : std::min(m_iMessageAreaHeight, rcClient.Height());
    pTarget->BitBlt(0, 0, rcClient.Width(), iHeight, &dcWork, 0, 0, SRCCOPY);
    dcWork.SelectObject(pOldWork);
    dcBackground.SelectObject(pOldBackground);
}

BOOL CPPMessageBoxTemplate::RenderBackground(CDC* pDC, const CRect& rcClient)
{
    if (m_bmpBackground.GetSafeHandle())
        return TRUE;
    CDC dc;
    if (!dc.CreateCompatibleDC(pDC) ||
        !m_bmpBackground.CreateCompatibleBitmap(pDC, rcClient.Width(), rcClient.Height()))
        return FALSE;
    CBitmap* pOld = dc.SelectObject(&m_bmpBackground);
    if (m_params.iBackgroundEffect < 0)
        dc.FillSolidRect(&rcClient, GetSysColor(COLOR_BTNFACE));
    else
        m_drawManager.FillEffect(&dc, m_params.iBackgroundEffect, &rcClient, m_params.arrBackgroundColors[0],
                                 m_params.arrBackgroundColors[1], m_params.arrBackgroundColors[2], 0, 0);
    dc.SelectObject(pOld);
    return TRUE;
}

LRESULT CPPMessageBoxTemplate::OnRepaintRequest(WPARAM, LPARAM)
{
    Draw(nullptr);
    return 1;
}

void CPPMessageBoxTemplate::InitGamepad()
{
    const MessageBoxGamepadSource pfnSource = GetMessageBoxGamepadSource();
    if (CJoystick* pFaceGamepad = pfnSource ? pfnSource() : nullptr)
    {
        m_bFaceGamepadWasActive = pFaceGamepad->IsPolling();
        m_bFaceGamepadTaken = true;
        pFaceGamepad->SetPolling(false);
    }
    m_iGamepadIgnoreCount = 0;
    try
    {
        m_pGamepad = std::make_unique<CJoystick>(m_hWnd, GAMEPAD_POLL_MS);
    }
    catch (const std::bad_alloc&)
    {
        return;
    }
    if (!m_pGamepad->IsConnected())
    {
        m_pGamepad.reset();
        return;
    }
    // The gamepad settles, then rumbles half a second to say that a box is open.
    m_pGamepad->SetPolling(false);
    Sleep(static_cast<DWORD>(2 * GAMEPAD_POLL_MS));
    m_pGamepad->SetForce(GAMEPAD_FULL_FORCE, GAMEPAD_FULL_FORCE);
    Sleep(GAMEPAD_RUMBLE_MS);
    m_pGamepad->SetForce(0, 0);
    m_pGamepad->SetStickMode(GAMEPAD_AXIS, GAMEPAD_AXIS_X_ONLY);
    // Buttons held as the box opens press nothing until they have been let go.
    const int nPressed = m_pGamepad->CountPressedButtons();
    if (nPressed != -1)
        m_iGamepadIgnoreCount = 2 * nPressed;
    SetTimer(GAMEPAD_TIMER, GAMEPAD_TIMER_MS);
    m_pGamepad->SetPolling(true);
}

void CPPMessageBoxTemplate::ReleaseGamepad()
{
    if (m_hWnd)
        KillTimer(GAMEPAD_TIMER);
    if (m_pGamepad)
        m_pGamepad->StopPolling();
    if (m_bFaceGamepadTaken)
    {
        const MessageBoxGamepadSource pfnSource = GetMessageBoxGamepadSource();
        if (CJoystick* pFaceGamepad = pfnSource ? pfnSource() : nullptr)
            pFaceGamepad->SetPolling(m_bFaceGamepadWasActive);
        m_bFaceGamepadTaken = false;
    }
    m_pGamepad.reset();
}

void CPPMessageBoxTemplate::OnGamepadButton(BOOL bPressed)
{
    if (--m_iGamepadIgnoreCount >= 0)
        return;
    if (CWnd* pFocus = GetFocus())
        PostKeyEvent(pFocus->m_hWnd, bPressed ? WM_KEYDOWN : WM_KEYUP, VK_SPACE);
}

LRESULT CPPMessageBoxTemplate::OnGamepadPov(WPARAM wParam, LPARAM)
{
    if (wParam == HAT_RIGHT)
        SendMessage(WM_NEXTDLGCTL, 0, 0);
    else if (wParam == HAT_LEFT)
        SendMessage(WM_NEXTDLGCTL, 1, 0);
    return 0;
}

LRESULT CPPMessageBoxTemplate::OnGamepadAxisStep(WPARAM, LPARAM lParam)
{
    const auto x = static_cast<short>(HIWORD(lParam));
    if (x > 0)
        SendMessage(WM_NEXTDLGCTL, 0, 0);
    else if (x < 0)
        SendMessage(WM_NEXTDLGCTL, 1, 0);
    return 0;
}
