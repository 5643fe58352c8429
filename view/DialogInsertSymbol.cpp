#include "view/DialogInsertSymbol.h"

#include <cstring>

#include "controls/TextProperties.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/ListCtrl.h"
#include "resources/Resource.h"
#include "view/DialogTextProperties.h"

namespace
{
// The soft hyphen shows nothing in the Symbol font.
constexpr int SOFT_HYPHEN = 173;
} // namespace

BEGIN_MESSAGE_MAP(CDialogInsertSymbol, CDialogResizing)
ON_COMMAND(IDC_BUTTON_INSERTSYMBOLS, &CDialogInsertSymbol::OnInsert)
ON_COMMAND(IDC_BUTTON_GRID_INSERTSYMBOLS_OK, &CDialogInsertSymbol::OnOK)
END_MESSAGE_MAP()

CDialogInsertSymbol::CDialogInsertSymbol(CDialogTextProperties* pOwner)
    : CDialogResizing(IDD_DIALOG_GRID_INSERT_SYMBOLS, pOwner), m_pOwner(pOwner)
{
    SetPlacementKey(PLACEMENT_KEY);
    SetTemplateInDialogUnits(299, 212,
                             {{"Button", "", BS_OWNERDRAW, 7, 7, 285, 176, IDC_GRID_INSERTSYMBOLS},
                              {"Button", "Insert", WS_TABSTOP, 7, 191, 50, 14, IDC_BUTTON_INSERTSYMBOLS},
                              {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 242, 191, 50, 14,
                               IDC_BUTTON_GRID_INSERTSYMBOLS_OK}});
}

CDialogInsertSymbol::~CDialogInsertSymbol() = default;

void CDialogInsertSymbol::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GRID_INSERTSYMBOLS, m_grid);
}

BOOL CDialogInsertSymbol::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(CAPTION);
    LOGFONT font{};
    if (m_pOwner && m_pOwner->GetTextProperties())
        m_pOwner->GetTextProperties()->GetFont(font);
    std::memset(font.lfFaceName, 0, sizeof(font.lfFaceName));
    std::strncpy(font.lfFaceName, "Symbol", sizeof(font.lfFaceName) - 1);
    font.lfEscapement = font.lfOrientation = 0;
    m_grid.SetFont(font);
    m_grid.SetBkColor(RGB(255, 255, 224));
    m_grid.SetRowCount(16);
    m_grid.SetColumnCount(16);
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
        {
            const int code = 16 * r + c;
            if (code != 0 && code != SOFT_HYPHEN)
                m_grid.SetItemText(r, c, CString(static_cast<char>(code)));
        }
    m_grid.Invalidate();
    return TRUE;
}

BOOL CDialogInsertSymbol::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    if (pHeader && pHeader->idFrom == IDC_GRID_INSERTSYMBOLS && pHeader->code == NM_DBLCLK)
    {
        OnInsert();
        return TRUE;
    }
    return CDialogResizing::OnNotify(wParam, lParam, pResult);
}

void CDialogInsertSymbol::OnInsert()
{
    const CCellID cell = m_grid.GetFocusCell();
    const CString text = m_grid.GetItemText(cell.row, cell.col);
    if (!text.IsEmpty() && m_pOwner)
        m_pOwner->InsertSymbol(text);
}

void CDialogInsertSymbol::OnOK()
{
    OnCancel();
}

void CDialogInsertSymbol::OnCancel()
{
    ShowWindow(SW_HIDE);
    if (m_pOwner && m_pOwner->GetSafeHwnd())
        m_pOwner->PostMessage(WM_CLOSE_INSERT_SYMBOL);
}
