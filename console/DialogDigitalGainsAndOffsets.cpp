#include "console/DialogDigitalGainsAndOffsets.h"

#include <utility>

#include "acquisition/GlobalAccessors.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "controls/DialogLayout.h"
#include "controls/NumericColorEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"
#include "platform/win/Rect.h"

BEGIN_MESSAGE_MAP(CDialogDigitalGainsAndOffsets, CZoltDialogBar)
ON_COMMAND(IDC_BUTTON_UPDATE_VALUES, &CDialogDigitalGainsAndOffsets::OnUpdateValues)
ON_COMMAND(IDC_BUTTON_INIT_VALUES, &CDialogDigitalGainsAndOffsets::OnInitValues)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogDigitalGainsAndOffsets::OnNumericEditChanged)
END_MESSAGE_MAP()

namespace
{
constexpr char TITLE[] = "Digital Gains and Offsets (Inputs)";
constexpr char BAR_TIP[] = "How the digital correction works:\n"
                           "ChannelValue = (ChannelValue - Offset) * Gain;";
constexpr COLORREF NORMAL_COLOUR = 0xFFFFFF;
constexpr COLORREF READ_ONLY_COLOUR = 0xC8C8C8;
constexpr COLORREF MODIFIED_COLOUR = 0x00FFFF;
constexpr COLORREF MODIFIED_READ_ONLY_COLOUR = 0xC8FFFF;
constexpr int ROW_HEIGHT = 14;
constexpr int FIRST_ROW_Y = 4;

CString RowName(const char* pszWord, int iRow)
{
    CString strName;
    strName.Format("%s %i", pszWord, iRow + 1);
    return strName;
}

UINT RowID(UINT nFirst, int iRow)
{
    return nFirst + static_cast<UINT>(iRow) + 1;
}

std::unique_ptr<CNumericColorEdit> MakeEdit(CWnd* pParent)
{
    return std::make_unique<CNumericColorEdit>(pParent, NORMAL_COLOUR, READ_ONLY_COLOUR, MODIFIED_COLOUR,
                                               MODIFIED_READ_ONLY_COLOUR, RGB(0, 0, 0));
}
} // namespace

CDialogDigitalGainsAndOffsets::CDialogDigitalGainsAndOffsets()
{
    for (int i = 0; i < DIGITAL_CORRECTION_CHANNELS; ++i)
    {
        m_tpOffsetEdits[i] = MakeEdit(this);
        m_tpGainEdits[i] = MakeEdit(this);
    }
}

CDialogDigitalGainsAndOffsets::~CDialogDigitalGainsAndOffsets() = default;

DigitalGainsAndOffsetsData_t* CDialogDigitalGainsAndOffsets::GetData()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame ? pFrame->GetDigitalGainsAndOffsetsData() : nullptr;
}

BOOL CDialogDigitalGainsAndOffsets::OnInitDialog()
{
    const int iButtonsY = FIRST_ROW_Y + DIGITAL_CORRECTION_CHANNELS * ROW_HEIGHT + 4;
    const CRect extent = DialogUnitRect(0, 0, 200, iButtonsY + 20);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    const struct
    {
        const char* pszText;
        int x;
        int cx;
    } LABELS[] = {{"", 4, 24}, {"Off. (V):", 30, 32}, {"Gain :", 116, 24}};
    for (int i = 0; i < DIGITAL_CORRECTION_CHANNELS; ++i)
    {
        const int y = FIRST_ROW_Y + i * ROW_HEIGHT;
        for (const auto& label : LABELS)
        {
            CString strText = label.pszText;
            if (strText.IsEmpty())
                strText.Format("Ch%i", i + 1);
            auto pLabel = std::make_unique<CStatic>();
            if (!pLabel->Create(strText, WS_CHILD | WS_VISIBLE | SS_LEFT,
                                DialogUnitRect(label.x, y + 2, label.cx, 10), this, IDC_STATIC))
                return FALSE;
            m_arrControls.push_back(std::move(pLabel));
        }
        const struct
        {
            CNumericColorEdit* pEdit;
            UINT nEditID;
            UINT nScrollID;
            int x;
        } EDITS[] = {{m_tpOffsetEdits[i].get(), IDC_EDIT_DIGITAL_OFFSET0, IDC_SCROLLBAR_DIGITAL_OFFSET0, 62},
                     {m_tpGainEdits[i].get(), IDC_EDIT_DIGITAL_GAIN0, IDC_SCROLLBAR_DIGITAL_GAIN0, 140}};
        for (const auto& edit : EDITS)
        {
            auto pScroll = std::make_unique<CScrollBar>();
            if (!edit.pEdit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT,
                                    DialogUnitRect(edit.x, y, 36, 12), this, RowID(edit.nEditID, i)) ||
                !pScroll->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, DialogUnitRect(edit.x + 37, y, 14, 12),
                                 this, RowID(edit.nScrollID, i)))
                return FALSE;
            m_arrControls.push_back(std::move(pScroll));
        }
    }
    const struct
    {
        const char* pszText;
        UINT nID;
        int x;
    } BUTTONS[] = {{"Init Values", IDC_BUTTON_INIT_VALUES, 30},
                   {"Update Values", IDC_BUTTON_UPDATE_VALUES, 110}};
    for (const auto& button : BUTTONS)
    {
        auto pButton = std::make_unique<CButton>();
        if (!pButton->Create(button.pszText, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                             DialogUnitRect(button.x, iButtonsY, 64, 14), this, button.nID))
            return FALSE;
        m_arrControls.push_back(std::move(pButton));
    }
    return TRUE;
}

void CDialogDigitalGainsAndOffsets::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    const DigitalGainsAndOffsetsData_t* pData = GetData();
    const DigitalGainsAndOffsetsData_t defaults;
    const DigitalGainsAndOffsetsData_t& data = pData ? *pData : defaults;
    for (int i = 0; i < DIGITAL_CORRECTION_CHANNELS; ++i)
    {
        CNumericColorEdit& offset = *m_tpOffsetEdits[i];
        offset.SubclassEdit(static_cast<int>(RowID(IDC_EDIT_DIGITAL_OFFSET0, i)), this, true, 2, 3, true,
                            data.offsets[i], RowName("Offset", i), -1,
                            static_cast<int>(RowID(IDC_SCROLLBAR_DIGITAL_OFFSET0, i)));
        offset.SetSteps(1, 0.1, 0.01, 0.001);
        offset.SetMinimum(-DIGITAL_OFFSET_LIMIT, true);
        offset.SetMaximum(DIGITAL_OFFSET_LIMIT, true);
        CNumericColorEdit& gain = *m_tpGainEdits[i];
        gain.SubclassEdit(static_cast<int>(RowID(IDC_EDIT_DIGITAL_GAIN0, i)), this, true, 3, 3, true,
                          data.gains[i], RowName("Gain", i), -1,
                          static_cast<int>(RowID(IDC_SCROLLBAR_DIGITAL_GAIN0, i)));
        gain.SetSteps(0, 1.0, 2.0, 10.0);
        gain.SetMinimum(-DIGITAL_GAIN_LIMIT, true);
        gain.SetMaximum(DIGITAL_GAIN_LIMIT, true);
    }
    SetWindowText(TITLE);
    AddToolTip(IDD_DIALOG_DIGITAL_GAINS_AND_OFFSETS, BAR_TIP);
    AddToolTip(IDC_BUTTON_UPDATE_VALUES, "Update gains and offsets.");
    AddToolTip(IDC_BUTTON_INIT_VALUES, "Load default gains and offsets.");
}

void CDialogDigitalGainsAndOffsets::OnUpdateValues()
{
    DigitalGainsAndOffsetsData_t* pData = GetData();
    if (!pData)
        return;
    for (int i = 0; i < DIGITAL_CORRECTION_CHANNELS; ++i)
    {
        pData->offsets[i] = m_tpOffsetEdits[i]->GetValue();
        pData->gains[i] = m_tpGainEdits[i]->GetValue();
        m_tpOffsetEdits[i]->RefreshColor(false, true);
        m_tpGainEdits[i]->RefreshColor(false, true);
    }
    ApplyDigitalGainsAndOffsets(*pData);
}

void CDialogDigitalGainsAndOffsets::OnInitValues()
{
    for (int i = 0; i < DIGITAL_CORRECTION_CHANNELS; ++i)
    {
        m_tpOffsetEdits[i]->SetValue(0.0);
        m_tpGainEdits[i]->SetValue(1.0);
    }
    OnUpdateValues();
}

LRESULT CDialogDigitalGainsAndOffsets::OnNumericEditChanged(WPARAM /*wParam*/, LPARAM lParam)
{
    DigitalGainsAndOffsetsData_t* pData = GetData();
    for (int i = 0; pData && i < DIGITAL_CORRECTION_CHANNELS; ++i)
    {
        for (auto [pEdit, pValue] : {std::pair{m_tpOffsetEdits[i].get(), &pData->offsets[i]},
                                     std::pair{m_tpGainEdits[i].get(), &pData->gains[i]}})
        {
            if (reinterpret_cast<LPARAM>(pEdit) != lParam)
                continue;
            *pValue = pEdit->GetValue();
            pEdit->RefreshColor(false, true);
            ApplyDigitalGainsAndOffsets(*pData);
            return 0;
        }
    }
    return 0;
}
