#include "process/DialogRemoveLines.h"

#include <algorithm>
#include <new>
#include <vector>

#include "controls/NumericEdit.h"
#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/SliderCtrl.h"
#include "resources/Resource.h"
#include "shell/ZoltWaitCursor.h"

namespace
{
// The scroll codes of a bar's ends.
constexpr UINT SCROLL_TOP = 6;
constexpr UINT SCROLL_BOTTOM = 7;

struct EditRow_t
{
    UINT nEditID;
    UINT nScrollID;
    const char* pszName;
    const char* pszLabel;
};

const EditRow_t EDIT_ROWS[CDialogRemoveLines::EDIT_COUNT] = {
    {IDC_EDIT_REMOVE_LINES_NUMBER_OF_LINES, IDC_SCROLL_REMOVE_LINES_NUMBER_OF_LINES, "Number of lines",
     "Number of lines:"},
    {IDC_EDIT_REMOVE_LINES_FIRST_LINE, IDC_SCROLL_REMOVE_LINES_FIRST_LINE, "First line", "First line:"},
    {IDC_EDIT_REMOVE_LINES_NUMBER_OF_COLS, IDC_SCROLL_REMOVE_LINES_NUMBER_OF_COLS, "Number of columns",
     "Number of columns:"},
    {IDC_EDIT_REMOVE_LINES_FIRST_COL, IDC_SCROLL_REMOVE_LINES_FIRST_COL, "First column", "First column:"},
};
} // namespace

BEGIN_MESSAGE_MAP(CDialogRemoveLines, CDialogResizing)
ON_COMMAND(IDC_BUTTON_REMOVE_LINES_APPLY, &CDialogRemoveLines::OnApply)
ON_COMMAND(IDC_BUTTON_PREVIOUS, &CDialogRemoveLines::OnUndo)
ON_COMMAND(IDC_BUTTON_NEXT, &CDialogRemoveLines::OnRedo)
ON_COMMAND(IDC_RADIO_REMOVE_LINES_AVERAGE, &CDialogRemoveLines::OnAverage)
ON_COMMAND(IDC_RADIO_REMOVE_LINES_SET_ZERO, &CDialogRemoveLines::OnSetZero)
ON_COMMAND(IDC_BUTTON_REM_LINES_SEL_BEGIN, &CDialogRemoveLines::OnSelectionBegin)
ON_COMMAND(IDC_BUTTON_REM_LINES_SEL_END, &CDialogRemoveLines::OnSelectionEnd)
ON_COMMAND(ID_OK, &CDialogRemoveLines::OnRemoveLinesOk)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogRemoveLines::OnNumericChanged)
ON_MESSAGE(WM_VSCROLL, &CDialogRemoveLines::OnVScrollMessage)
ON_WM_SIZE()
END_MESSAGE_MAP()

CDialogRemoveLines::CDialogRemoveLines(const CImageSTM* pImage, CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_REMOVE_LINES, pParent)
{
    if (pImage)
    {
        m_pSource.reset(new (std::nothrow) CImageSTM(pImage));
        if (!m_pSource)
            LogMessage("[CDialogRemoveLines] No memory for a copy of the image");
    }
    const int columns = m_pSource ? m_pSource->GetColumns() : 0;
    m_pending.iNumColumns = columns;
    m_iSelectionEnd = std::max(columns - 1, 0);
    std::vector<UnitItem_t> arrItems = {
        {"Button", "", BS_OWNERDRAW, 5, 5, 150, 150, IDC_BUTTON_REMOVE_LINES_IMAGE},
        {TRACKBAR_CLASS, "", TBS_VERT | WS_TABSTOP, 156, 5, 16, 150, IDC_SLIDER_REMOVE_LINES_FIRST_LINE},
        {TRACKBAR_CLASS, "", TBS_ENABLESELRANGE | WS_TABSTOP, 5, 156, 150, 14,
         IDC_SLIDER_REMOVE_LINES_FIRST_COLUMN},
        {"Button", "|<", WS_TABSTOP, 5, 171, 20, 12, IDC_BUTTON_REM_LINES_SEL_BEGIN},
        {"Button", ">|", WS_TABSTOP, 135, 171, 20, 12, IDC_BUTTON_REM_LINES_SEL_END},
        {"Button", "Average", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 180, 90, 60, 10,
         IDC_RADIO_REMOVE_LINES_AVERAGE},
        {"Button", "Set Zero", BS_AUTORADIOBUTTON, 245, 90, 60, 10, IDC_RADIO_REMOVE_LINES_SET_ZERO},
        {"Button", "Apply", WS_TABSTOP, 180, 108, 60, 14, IDC_BUTTON_REMOVE_LINES_APPLY},
        {"Button", "Undo last", WS_TABSTOP | WS_DISABLED, 180, 126, 60, 14, IDC_BUTTON_PREVIOUS},
        {"Button", "Redo next", WS_TABSTOP | WS_DISABLED, 245, 126, 60, 14, IDC_BUTTON_NEXT},
        {"Button", "OK", WS_TABSTOP, 180, 160, 60, 14, ID_OK},
        {"Button", "Cancel", WS_TABSTOP, 245, 160, 60, 14, IDCANCEL},
    };
    for (int i = 0; i < EDIT_COUNT; ++i)
    {
        const int y = 5 + i * 18;
        arrItems.push_back({"Static", EDIT_ROWS[i].pszLabel, 0, 180, y + 2, 70, 10, IDC_STATIC});
        arrItems.push_back({"Edit", "", WS_TABSTOP, 252, y, 40, 12, EDIT_ROWS[i].nEditID});
        arrItems.push_back({"ScrollBar", "", SBS_VERT, 293, y, 10, 12, EDIT_ROWS[i].nScrollID});
    }
    SetTemplateInDialogUnits(310, 190, arrItems);
    for (auto& pEdit : m_arrEdits)
        pEdit = std::make_unique<CNumericEdit>(this);
}

CDialogRemoveLines::~CDialogRemoveLines()
{
    m_preview.SetGraph(nullptr);
}

void CDialogRemoveLines::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUTTON_REMOVE_LINES_IMAGE, m_preview);
    DDX_Control(pDX, IDC_SLIDER_REMOVE_LINES_FIRST_LINE, m_sliderFirstLine);
    DDX_Control(pDX, IDC_SLIDER_REMOVE_LINES_FIRST_COLUMN, m_sliderFirstColumn);
}

BOOL CDialogRemoveLines::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(TITLE);
    const int rows = m_pSource ? m_pSource->GetRows() : 0;
    const int columns = m_pSource ? m_pSource->GetColumns() : 0;
    m_preview.InitPreview();
    SIZE removed = {};
    m_preview.MakeSquare(&removed);
    const double values[EDIT_COUNT] = {1.0, 0.0, static_cast<double>(columns), 0.0};
    for (int i = 0; i < EDIT_COUNT; ++i)
    {
        CNumericEdit* pEdit = m_arrEdits[i].get();
        pEdit->SubclassEdit(static_cast<int>(EDIT_ROWS[i].nEditID), this, false, 6, 0, true, values[i],
                            EDIT_ROWS[i].pszName);
        pEdit->SetSteps(0, 1.0, 1.0, 1.0);
    }
    m_arrEdits[EDIT_NUMBER_OF_LINES]->SetMinimum(1.0, true);
    m_arrEdits[EDIT_NUMBER_OF_COLUMNS]->SetMinimum(1.0, true);
    CheckDlgButton(IDC_RADIO_REMOVE_LINES_AVERAGE, m_pending.bAverage ? 1 : 0);
    CheckDlgButton(IDC_RADIO_REMOVE_LINES_SET_ZERO, m_pending.bAverage ? 0 : 1);
    m_sliderFirstLine.SetRange(0, std::max(rows - 1, 0));
    m_sliderFirstLine.SetPos(0);
    m_sliderFirstColumn.SetRange(0, std::max(columns - 1, 0));
    m_sliderFirstColumn.SetSelectionColor(SELECTION_COLOR);
    m_sliderFirstColumn.SetSelection(m_iSelectionStart, m_iSelectionEnd);
    ComputePendingBlock();
    RefreshPreview();
    UpdateButtons();
    m_bInitialized = true;
    LayoutSliders();
    return TRUE;
}

void CDialogRemoveLines::OnSize(UINT nType, int cx, int cy)
{
    CDialogResizing::OnSize(nType, cx, cy);
    if (m_bInitialized)
        LayoutSliders();
}

void CDialogRemoveLines::LayoutSliders()
{
    if (!m_preview.GetSafeHwnd() || !m_sliderFirstLine.GetSafeHwnd() || !m_sliderFirstColumn.GetSafeHwnd())
        return;
    const int rows = m_pSource ? m_pSource->GetRows() : 0;
    const int columns = m_pSource ? m_pSource->GetColumns() : 0;
    CRect preview;
    m_preview.GetWindowRect(&preview);
    ScreenToClient(&preview);
    // The longer side of the image fills the square preview from its top-left corner.
    const int side = std::min(preview.Width(), preview.Height());
    const int height = rows < columns && columns > 0 ? side * rows / columns : side;
    const int width = columns < rows && rows > 0 ? side * columns / rows : side;
    // Each bar is placed so that its channel, inside the room its thumb needs at both ends, runs
    // along the image.
    const auto place = [this](CSliderCtrl& slider, bool bVertical, int start, int length)
    {
        CRect bar;
        slider.GetWindowRect(&bar);
        ScreenToClient(&bar);
        CRect channel;
        slider.GetChannelRect(&channel);
        if (bVertical)
        {
            const int ends = bar.Height() - channel.Height();
            bar.top = start - channel.top;
            bar.bottom = bar.top + length + ends;
        }
        else
        {
            const int ends = bar.Width() - channel.Width();
            bar.left = start - channel.left;
            bar.right = bar.left + length + ends;
        }
        slider.MoveWindow(&bar, TRUE);
    };
    place(m_sliderFirstLine, true, preview.top, height);
    place(m_sliderFirstColumn, false, preview.left, width);
}

int CDialogRemoveLines::Value(Edit_e edit) const
{
    return static_cast<int>(m_arrEdits[edit]->GetValue());
}

void CDialogRemoveLines::SetEditValue(Edit_e edit, int value)
{
    m_arrEdits[edit]->SetValue(value);
}

bool CDialogRemoveLines::IsAverage() const
{
    return m_pending.bAverage != FALSE;
}

void CDialogRemoveLines::ComputePendingBlock()
{
    const int rows = m_pSource ? m_pSource->GetRows() : 0;
    m_pending.iNumRows = Value(EDIT_NUMBER_OF_LINES);
    m_pending.iFirstRow = rows - Value(EDIT_FIRST_LINE) - m_pending.iNumRows;
    m_pending.iFirstColumn = Value(EDIT_FIRST_COLUMN);
    m_pending.iNumColumns = Value(EDIT_NUMBER_OF_COLUMNS);
}

CImageSTM* CDialogRemoveLines::Run(const CArray<_RemoveLinesInfo_t>& arrLines)
{
    if (!m_pSource)
        return nullptr;
    CGraphProcessRemoveLines process(arrLines);
    CGraph* pOutput = nullptr;
    if (process.Run(m_pSource.get(), &pOutput, false) != GRAPH_PROCESS_RESULT_OK)
    {
        delete pOutput;
        return nullptr;
    }
    return static_cast<CImageSTM*>(pOutput);
}

void CDialogRemoveLines::RefreshPreview()
{
    CArray<_RemoveLinesInfo_t> arrLines;
    for (int i = 0; i < std::min(m_arrLines.GetSize(), m_iCurrent); ++i)
        arrLines.Add(m_arrLines[i]);
    arrLines.Add(m_pending);
    m_preview.SetGraph(nullptr);
    m_pPreview.reset(Run(arrLines));
    m_preview.SetGraph(m_pPreview.get());
    if (m_preview.m_hWnd)
        m_preview.Refresh(FALSE, TRUE);
}

void CDialogRemoveLines::UpdateButtons()
{
    if (CWnd* pUndo = GetDlgItem(IDC_BUTTON_PREVIOUS))
        pUndo->EnableWindow(m_iCurrent > 0 ? TRUE : FALSE);
    if (CWnd* pRedo = GetDlgItem(IDC_BUTTON_NEXT))
        pRedo->EnableWindow(m_iCurrent < m_arrLines.GetSize() ? TRUE : FALSE);
}

bool CDialogRemoveLines::CorrectValues()
{
    const int rows = m_pSource ? m_pSource->GetRows() : 0;
    const int columns = m_pSource ? m_pSource->GetColumns() : 0;
    const int firstColumn = Value(EDIT_FIRST_COLUMN);
    const int nColumns = Value(EDIT_NUMBER_OF_COLUMNS);
    const int firstLine = Value(EDIT_FIRST_LINE);
    const int nLines = Value(EDIT_NUMBER_OF_LINES);
    if (firstColumn >= columns)
        SetEditValue(EDIT_FIRST_COLUMN, columns - 1);
    else if (firstColumn + nColumns > columns)
        SetEditValue(EDIT_NUMBER_OF_COLUMNS, columns - firstColumn);
    else if (firstLine >= rows)
        SetEditValue(EDIT_FIRST_LINE, rows - 1);
    else if (firstLine + nLines > rows)
        SetEditValue(EDIT_NUMBER_OF_LINES, rows - firstLine);
    // A blend needs a line beside the block: one that reaches the bottom line gives up that line,
    // or moves up when it is that line alone.
    else if (IsAverage() && firstLine + nLines == rows && nLines > 1)
        SetEditValue(EDIT_NUMBER_OF_LINES, nLines - 1);
    else if (IsAverage() && firstLine + nLines == rows && rows > 1)
        SetEditValue(EDIT_FIRST_LINE, firstLine - 1);
    else
        return false;
    return true;
}

LRESULT CDialogRemoveLines::OnNumericChanged(WPARAM, LPARAM)
{
    if (!m_bInitialized || CorrectValues())
        return 0;
    if (!m_bFromSlider)
    {
        m_iSelectionStart = Value(EDIT_FIRST_COLUMN);
        m_iSelectionEnd = Value(EDIT_FIRST_COLUMN) + Value(EDIT_NUMBER_OF_COLUMNS) - 1;
        m_sliderFirstColumn.SetSelection(m_iSelectionStart, m_iSelectionEnd);
        m_sliderFirstLine.SetPos(Value(EDIT_FIRST_LINE));
    }
    ComputePendingBlock();
    RefreshPreview();
    return 0;
}

LRESULT CDialogRemoveLines::OnVScrollMessage(WPARAM wParam, LPARAM lParam)
{
    const UINT nCode = LOWORD(wParam);
    CWnd* pBar = CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
    if (!pBar)
        return 0;
    const UINT nID = static_cast<UINT>(pBar->GetDlgCtrlID());
    if (nID == IDC_SLIDER_REMOVE_LINES_FIRST_LINE)
    {
        // The first line follows once the thumb is let go.
        if (nCode == TB_ENDTRACK)
            OnFirstLineSlider(m_sliderFirstLine.GetPos());
        return 0;
    }
    for (int i = 0; i < EDIT_COUNT; ++i)
        if (EDIT_ROWS[i].nScrollID == nID)
        {
            if (nCode == SB_LINEUP || nCode == SCROLL_TOP)
                m_arrEdits[i]->Step(false);
            else if (nCode == SB_LINEDOWN || nCode == SCROLL_BOTTOM)
                m_arrEdits[i]->Step(true);
        }
    return 0;
}

void CDialogRemoveLines::OnFirstLineSlider(int iPosition)
{
    const int rows = m_pSource ? m_pSource->GetRows() : 0;
    if (IsAverage() && iPosition == rows - 1 && rows > 1)
        iPosition = rows - 2;
    m_bFromSlider = true;
    SetEditValue(EDIT_FIRST_LINE, iPosition);
    m_bFromSlider = false;
}

void CDialogRemoveLines::OnSelectionBegin()
{
    const int position = m_sliderFirstColumn.GetPos();
    if (position < m_iSelectionEnd)
        m_iSelectionStart = position;
    else
        m_iSelectionStart = m_iSelectionEnd = position;
    m_sliderFirstColumn.SetSelection(m_iSelectionStart, m_iSelectionEnd);
    m_bFromSlider = true;
    SetEditValue(EDIT_FIRST_COLUMN, m_iSelectionStart);
    SetEditValue(EDIT_NUMBER_OF_COLUMNS, m_iSelectionEnd - m_iSelectionStart + 1);
    m_bFromSlider = false;
}

void CDialogRemoveLines::OnSelectionEnd()
{
    const int position = m_sliderFirstColumn.GetPos();
    if (m_iSelectionStart < position)
        m_iSelectionEnd = position;
    else
        m_iSelectionStart = m_iSelectionEnd = position;
    m_sliderFirstColumn.SetSelection(m_iSelectionStart, m_iSelectionEnd);
    m_bFromSlider = true;
    SetEditValue(EDIT_NUMBER_OF_COLUMNS, m_iSelectionEnd - m_iSelectionStart + 1);
    SetEditValue(EDIT_FIRST_COLUMN, m_iSelectionStart);
    m_bFromSlider = false;
}

void CDialogRemoveLines::SetMode(bool bAverage)
{
    CheckDlgButton(IDC_RADIO_REMOVE_LINES_AVERAGE, bAverage ? 1 : 0);
    CheckDlgButton(IDC_RADIO_REMOVE_LINES_SET_ZERO, bAverage ? 0 : 1);
    if (IsAverage() == bAverage)
        return;
    m_pending.bAverage = bAverage ? TRUE : FALSE;
    // The values are entered again, so that the checks of the new mode run.
    SetEditValue(EDIT_FIRST_LINE, Value(EDIT_FIRST_LINE));
    SetEditValue(EDIT_FIRST_COLUMN, Value(EDIT_FIRST_COLUMN));
    ComputePendingBlock();
    RefreshPreview();
}

void CDialogRemoveLines::OnAverage()
{
    SetMode(true);
}

void CDialogRemoveLines::OnSetZero()
{
    SetMode(false);
}

void CDialogRemoveLines::OnApply()
{
    CZoltWaitCursor wait;
    RefreshPreview();
    m_arrLines.SetSize(std::min(m_iCurrent, m_arrLines.GetSize()));
    m_arrLines.Add(m_pending);
    m_iCurrent = m_arrLines.GetSize();
    UpdateButtons();
}

void CDialogRemoveLines::OnUndo()
{
    if (m_iCurrent <= 0)
        return;
    --m_iCurrent;
    RefreshPreview();
    UpdateButtons();
}

void CDialogRemoveLines::OnRedo()
{
    if (m_iCurrent >= m_arrLines.GetSize())
        return;
    ++m_iCurrent;
    RefreshPreview();
    UpdateButtons();
}

void CDialogRemoveLines::OnRemoveLinesOk()
{
    CArray<_RemoveLinesInfo_t> arrLines;
    for (int i = 0; i < std::min(m_iCurrent, m_arrLines.GetSize()); ++i)
        arrLines.Add(m_arrLines[i]);
    SetProcess(new (std::nothrow) CGraphProcessRemoveLines(arrLines));
    m_pResult.reset(Run(arrLines));
    if (IsMultiple())
        m_pResult.reset();
    else if (m_pResult)
        m_pResult->AddProcess(CGraphProcessRemoveLines::NAME);
    EndDialog(IDOK);
}
