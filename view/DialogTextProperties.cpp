#include "view/DialogTextProperties.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "controls/ControlHelpers.h"
#include "foundation/CharFormats.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/FontDialog.h"
#include "resources/Resource.h"
#include "view/DialogInsertSymbol.h"
#include "view/DraggableWnd.h"

COLORREF CDialogTextProperties::s_arrCustomColors[CUSTOM_COLOR_COUNT] = {};

namespace
{
// The buttons that show a picture, with the words of their tooltips.
const struct
{
    UINT nControl;
    UINT nIcon;
    const char* pszTip;
} PICTURE_BUTTONS[] = {{IDC_CHECK_SUB, IDI_ICON_TEXT_SUB, "Subscript"},
                       {IDC_CHECK_SUPER, IDI_ICON_TEXT_SUPER, "Superscript"},
                       {IDC_CHECK_GREEK, IDI_ICON_TEXT_GREEK, "Symbols"}};
constexpr int PICTURE_SIZE = 16;
} // namespace

BEGIN_MESSAGE_MAP(CDialogTextProperties, CZoltDialog)
ON_WM_DESTROY()
ON_COMMAND(ID_BUTTON_TEXT_PROPERTIES_OK, &CDialogTextProperties::OnOKButton)
ON_COMMAND(IDC_BUTTON_FONT, &CDialogTextProperties::OnFont)
ON_COMMAND(IDC_BUTTON_COLOR, &CDialogTextProperties::OnBackgroundColor)
ON_COMMAND_RANGE(IDC_RADIO_0, IDC_RADIO_270, &CDialogTextProperties::OnOrientation)
ON_COMMAND(IDC_RADIO_OPAQUE, &CDialogTextProperties::OnOpaque)
ON_COMMAND(IDC_RADIO_TANSPARENT, &CDialogTextProperties::OnTransparent)
ON_COMMAND(IDC_CHECK_TEXT_PROPERTIES_AUTOADJUST, &CDialogTextProperties::OnAutoAdjust)
ON_COMMAND(IDC_CHECK_SUB, &CDialogTextProperties::OnSubscript)
ON_COMMAND(IDC_CHECK_SUPER, &CDialogTextProperties::OnSuperscript)
ON_COMMAND(IDC_CHECK_GREEK, &CDialogTextProperties::OnSymbols)
ON_MESSAGE(WM_RICH_TEXT_CHANGED, &CDialogTextProperties::OnRichTextChanged)
ON_MESSAGE(WM_CLOSE_INSERT_SYMBOL, &CDialogTextProperties::OnCloseInsertSymbol)
END_MESSAGE_MAP()

CDialogTextProperties::CDialogTextProperties(CTextProperties* pProperties, CDraggableWnd* pTextWindow)
    : CZoltDialog(IDD_DIALOG_TEXT_PROPERTIES, pTextWindow), m_pTextWindow(pTextWindow),
      m_pProperties(pProperties)
{
    if (m_pProperties)
        m_backup = *m_pProperties;
    SetTemplateInDialogUnits(
        242, 149,
        {{"Static", "Text:", 0, 7, 7, 30, 8, IDC_STATIC},
         {"Button", "", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 171, 4, 20, 14, IDC_CHECK_SUB},
         {"Button", "", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 193, 4, 20, 14, IDC_CHECK_SUPER},
         {"Button", "", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 215, 4, 20, 14, IDC_CHECK_GREEK},
         // The place of the rich edit, made at initialisation.
         {"Static", "", 0, 7, 20, 228, 44, IDC_RICHEDIT_TEXT},
         {"Button", "Orientation:", BS_GROUPBOX, 7, 68, 110, 38, IDC_STATIC},
         {"Button", "0\xBA", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 13, 80, 45, 10, IDC_RADIO_0},
         {"Button", "90\xBA", BS_AUTORADIOBUTTON, 63, 80, 45, 10, IDC_RADIO_90},
         {"Button", "180\xBA", BS_AUTORADIOBUTTON, 13, 92, 45, 10, IDC_RADIO_180},
         {"Button", "270\xBA", BS_AUTORADIOBUTTON, 63, 92, 45, 10, IDC_RADIO_270},
         {"Button", "Background mode:", BS_GROUPBOX, 125, 68, 110, 38, IDC_STATIC},
         {"Button", "Opaque", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 131, 80, 45, 10, IDC_RADIO_OPAQUE},
         {"Button", "Transparent", BS_AUTORADIOBUTTON, 131, 92, 60, 10, IDC_RADIO_TANSPARENT},
         {"Button", "Advance mode:", BS_GROUPBOX, 7, 108, 110, 22, IDC_STATIC},
         {"Button", "Adjust to size of the text", BS_AUTOCHECKBOX | WS_TABSTOP, 13, 117, 100, 10,
          IDC_CHECK_TEXT_PROPERTIES_AUTOADJUST},
         {"Button", "Font", WS_TABSTOP, 125, 112, 50, 14, IDC_BUTTON_FONT},
         {"Button", "Background color", WS_TABSTOP, 178, 112, 57, 14, IDC_BUTTON_COLOR},
         {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 131, 132, 50, 14, ID_BUTTON_TEXT_PROPERTIES_OK},
         {"Button", "Cancel", WS_TABSTOP, 185, 132, 50, 14, IDCANCEL}});
}

CDialogTextProperties::~CDialogTextProperties()
{
    CloseSymbols();
}

BOOL CDialogTextProperties::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText(CAPTION);
    // The edit is made here rather than taken over from the layout, so that it reports its own
    // changes.
    if (CWnd* pPlace = GetDlgItem(IDC_RICHEDIT_TEXT))
    {
        CRect rect;
        pPlace->GetWindowRect(&rect);
        ScreenToClient(&rect);
        pPlace->DestroyWindow();
        m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, rect, this, IDC_RICHEDIT_TEXT);
    }
    LoadText();
    for (const auto& button : PICTURE_BUTTONS)
    {
        SetButtonIconSized(button.nIcon, dynamic_cast<CButton*>(GetDlgItem(button.nControl)), PICTURE_SIZE,
                           PICTURE_SIZE);
        AddToolTip(button.nControl, button.pszTip);
    }
    const int iOrientation = m_pProperties ? ((m_pProperties->GetAngle() % 360) + 360) % 360 / 90 : 0;
    for (int i = 0; i < 4; ++i)
        CheckDlgButton(IDC_RADIO_0 + i, i == iOrientation ? 1 : 0);
    const bool bOpaque = m_pProperties && m_pProperties->GetBackgroundMode() == OPAQUE;
    CheckDlgButton(IDC_RADIO_OPAQUE, bOpaque ? 1 : 0);
    CheckDlgButton(IDC_RADIO_TANSPARENT, bOpaque ? 0 : 1);
    if (m_pTextWindow)
    {
        CheckDlgButton(IDC_CHECK_TEXT_PROPERTIES_AUTOADJUST, m_pTextWindow->GetAutoSize() ? 1 : 0);
        m_pTextWindow->SetRestoreRect(m_pTextWindow->GetWindowRectInParent());
        // While the text is edited the window grows about its place at opening.
        m_pTextWindow->SetDragRect(m_pTextWindow->GetWindowRectInParent());
    }
    return TRUE;
}

void CDialogTextProperties::OnDestroy()
{
    // The buttons' pictures stay their setter's.
    for (const auto& button : PICTURE_BUTTONS)
        DestroyButtonIcon(dynamic_cast<CButton*>(GetDlgItem(button.nControl)));
    CZoltDialog::OnDestroy();
}

void CDialogTextProperties::LoadText()
{
    if (!m_pProperties || !m_edit.GetSafeHwnd())
        return;
    m_edit.SetTextProperties(m_pProperties);
    if (m_pProperties->GetBackgroundMode() == OPAQUE)
        m_edit.SetBackgroundColor(FALSE, m_pProperties->GetBackgroundColor());
    m_edit.SetEventMask(m_edit.GetEventMask() | ENM_CHANGE | ENM_SELCHANGE);
    ShowText();
    CFormattedString text = m_pProperties->GetText();
    text.FromRichEdit(&m_edit);
    m_pProperties->SetText(text);
}

void CDialogTextProperties::ShowText()
{
    LOGFONT font;
    m_pProperties->GetFont(font);
    CHARFORMAT2 format;
    LogFontToCharFormat(format, font);
    format.crTextColor = m_pProperties->GetTextColor();
    m_edit.SetDefaultCharFormat(format);
    m_edit.SetAllCharFormat(format);
    m_pProperties->GetText().ToRichEdit(&m_edit);
}

void CDialogTextProperties::RefreshTextWindow()
{
    if (!m_pTextWindow || !m_pTextWindow->GetSafeHwnd())
        return;
    if (m_pTextWindow->GetAutoSize())
        m_pTextWindow->UpdateSize();
    m_pTextWindow->Invalidate();
    m_pTextWindow->UpdateWindow();
}

void CDialogTextProperties::OnOKButton()
{
    if (m_pTextWindow)
        m_pTextWindow->SetState(CDraggableWnd::STATE_IDLE);
    RefreshTextWindow();
    CloseSymbols();
    EndDialog(IDOK);
}

void CDialogTextProperties::OnCancel()
{
    if (m_pProperties)
    {
        m_pProperties->CopyFrom(m_backup);
        // The font chooser also changed the text's share of the window.
        m_pProperties->SetRelativeSize(m_backup.GetRelativeSize());
    }
    if (m_pTextWindow)
    {
        m_pTextWindow->SetState(CDraggableWnd::STATE_IDLE);
        m_pTextWindow->Restore();
        m_pTextWindow->Invalidate();
        m_pTextWindow->UpdateWindow();
    }
    CloseSymbols();
    EndDialog(IDCANCEL);
}

void CDialogTextProperties::OnFont()
{
    if (!m_pProperties)
        return;
    LOGFONT font;
    m_pProperties->GetFont(font);
    CFontDialog dialog(&font, CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT, nullptr, this);
    dialog.SetColor(m_pProperties->GetTextColor());
    if (dialog.DoModal() != IDOK)
        return;
    const int iAngle = m_pProperties->GetAngle();
    dialog.GetCurrentFont(&font);
    m_pProperties->SetFont(font);
    m_pProperties->SetTextColor(dialog.GetColor());
    // The chooser knows no orientation.
    m_pProperties->SetAngle(iAngle);
    CWnd* pView = m_pTextWindow ? m_pTextWindow->GetParent() : nullptr;
    CRect rcView;
    if (pView && pView->GetSafeHwnd())
        pView->GetClientRect(&rcView);
    if (const int nSide = std::min(rcView.Width(), rcView.Height()); nSide > 0)
        m_pProperties->SetRelativeSize(std::abs(font.lfHeight) / static_cast<double>(nSide));
    ShowText();
    RefreshTextWindow();
}

void CDialogTextProperties::OnBackgroundColor()
{
    if (!m_pProperties)
        return;
    CHOOSECOLORA choice;
    choice.hwndOwner = m_hWnd;
    choice.rgbResult = m_pProperties->GetBackgroundColor();
    choice.lpCustColors = s_arrCustomColors;
    choice.Flags = CC_FULLOPEN | CC_RGBINIT;
    if (!ChooseColorA(&choice))
        return;
    m_pProperties->SetBackgroundColor(choice.rgbResult);
    if (m_pProperties->GetBackgroundMode() == OPAQUE)
        m_edit.SetBackgroundColor(FALSE, choice.rgbResult);
    RefreshTextWindow();
}

void CDialogTextProperties::OnOrientation(UINT nID)
{
    if (!m_pProperties || nID < IDC_RADIO_0 || nID > IDC_RADIO_270)
        return;
    m_pProperties->SetAngle(ORIENTATIONS[nID - IDC_RADIO_0]);
    RefreshTextWindow();
}

void CDialogTextProperties::OnOpaque()
{
    if (!m_pProperties)
        return;
    m_edit.SetBackgroundColor(FALSE, m_pProperties->GetBackgroundColor());
    m_pProperties->SetBackgroundMode(OPAQUE);
    RefreshTextWindow();
}

void CDialogTextProperties::OnTransparent()
{
    if (!m_pProperties)
        return;
    m_edit.SetBackgroundColor(TRUE, 0);
    m_pProperties->SetBackgroundMode(TRANSPARENT);
    RefreshTextWindow();
}

void CDialogTextProperties::OnAutoAdjust()
{
    if (m_pTextWindow)
        m_pTextWindow->SetAutoSize(IsDlgButtonChecked(IDC_CHECK_TEXT_PROPERTIES_AUTOADJUST) != 0);
}

void CDialogTextProperties::ToggleSize(bool bSubscript)
{
    CHARFORMAT2 format;
    m_edit.GetSelectionCharFormat(format);
    const DWORD dwThis = bSubscript ? CFE_SUBSCRIPT : CFE_SUPERSCRIPT;
    const DWORD dwOther = bSubscript ? CFE_SUPERSCRIPT : CFE_SUBSCRIPT;
    if (format.dwEffects & dwThis)
        format.dwEffects &= ~dwThis;
    else
        format.dwEffects = (format.dwEffects & ~dwOther) | dwThis;
    format.dwMask = CFM_SUBSCRIPT;
    m_edit.SetSelectionCharFormat(format);
    m_edit.SetFocus();
    // The edit tells of text changes only; a new size of some of it is one too.
    m_edit.TakeText();
    ShowSelectionSize();
}

void CDialogTextProperties::OnSubscript()
{
    ToggleSize(true);
}

void CDialogTextProperties::OnSuperscript()
{
    ToggleSize(false);
}

void CDialogTextProperties::ShowSelectionSize()
{
    CHARFORMAT2 format;
    m_edit.GetSelectionCharFormat(format);
    CheckDlgButton(IDC_CHECK_SUB, (format.dwEffects & CFE_SUBSCRIPT) ? 1 : 0);
    CheckDlgButton(IDC_CHECK_SUPER, (format.dwEffects & CFE_SUPERSCRIPT) ? 1 : 0);
}

BOOL CDialogTextProperties::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    if (pHeader && pHeader->idFrom == IDC_RICHEDIT_TEXT && pHeader->code == EN_SELCHANGE)
        ShowSelectionSize();
    return CZoltDialog::OnNotify(wParam, lParam, pResult);
}

void CDialogTextProperties::OnSymbols()
{
    if (m_pInsertSymbol)
    {
        CloseSymbols();
        return;
    }
    CheckDlgButton(IDC_CHECK_GREEK, 1);
    m_pInsertSymbol.reset(new (std::nothrow) CDialogInsertSymbol(this));
    if (m_pInsertSymbol && m_pInsertSymbol->Create(IDD_DIALOG_GRID_INSERT_SYMBOLS, this))
        m_pInsertSymbol->ShowWindow(SW_SHOW);
    else
        CloseSymbols();
}

void CDialogTextProperties::CloseSymbols()
{
    if (GetSafeHwnd())
        CheckDlgButton(IDC_CHECK_GREEK, 0);
    if (!m_pInsertSymbol)
        return;
    if (m_pInsertSymbol->GetSafeHwnd())
        m_pInsertSymbol->DestroyWindow();
    m_pInsertSymbol.reset();
}

LRESULT CDialogTextProperties::OnCloseInsertSymbol(WPARAM, LPARAM)
{
    CloseSymbols();
    return 0;
}

LRESULT CDialogTextProperties::OnRichTextChanged(WPARAM, LPARAM)
{
    m_bTextChanged = true;
    if (m_pTextWindow)
        m_pTextWindow->SetState(CDraggableWnd::STATE_EDITING);
    RefreshTextWindow();
    return 0;
}

void CDialogTextProperties::InsertSymbol(const CString& strCharacter)
{
    if (!m_pProperties || !m_edit.GetSafeHwnd() || strCharacter.IsEmpty())
        return;
    // The selection goes first, through the edit's own change.
    m_edit.ReplaceSel("");
    long nCaret = 0;
    long nEnd = 0;
    m_edit.GetSel(nCaret, nEnd);
    CHARFORMAT2 here;
    m_edit.GetSelectionCharFormat(here);
    CFormattedString text = m_pProperties->GetText();
    const int iAt = static_cast<int>(nCaret);
    const int iLength = strCharacter.GetLength();
    text.InsertText(strCharacter, iAt, true);
    if (here.dwEffects & CFE_SUPERSCRIPT)
        text.ApplyFormat(iAt, iAt + iLength, CFormattedString::FORMAT_SUPERSCRIPT);
    else if (here.dwEffects & CFE_SUBSCRIPT)
        text.ApplyFormat(iAt, iAt + iLength, CFormattedString::FORMAT_SUBSCRIPT);
    text.ApplyFormat(iAt, iAt + iLength, CFormattedString::FORMAT_SYMBOL);
    m_pProperties->SetText(text);
    m_pProperties->SetEdited(true);
    ShowText();
    m_edit.SetSel(nCaret + iLength, nCaret + iLength);
    OnRichTextChanged(0, 0);
}
