#include "console/VisualizationAcquisitionSettingsPage.h"

#include <algorithm>

#include "acquisition/AcquisitionSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/ParentChannelsView.h"
#include "controls/NumericEdit.h"
#include "platform/ui/View.h"
#include "resources/Resource.h"

namespace
{
enum EditIndex_e
{
    EDIT_SELECTED_CHANNEL,
    EDIT_CHANNELS_VIEWER,
    EDIT_SPECTROSCOPY_IMAGING,
    EDIT_LINE_RATE,
};

struct Edit_t
{
    const char* pszLabel;
    UINT nEdit;
    UINT nScroll;
    const char* pszName;
    int nDigits;
    double lfMaximum;
    int CAcquisitionSettings::*pSetting;
};
constexpr const char* FONT_SIZE_NAME = "Image texts font size";
constexpr Edit_t EDIT_ROWS[CVisualizationAcquisitionSettingsPage::EDITS] = {
    {"Selected channel :", IDC_EDIT_ACQUISITION_SETTINGS_SELECTED_FONT_SIZE,
     IDC_SCROLLBAR_ACQUISITION_SETTINGS_SELECTED_FONT_SIZE, FONT_SIZE_NAME, 2, 40,
     &CAcquisitionSettings::m_iSelectedChannelFontSize},
    {"Channels viewer :", IDC_EDIT_ACQUISITION_SETTINGS_CHANNELS_FONT_SIZE,
     IDC_SCROLLBAR_ACQUISITION_SETTINGS_CHANNELS_FONT_SIZE, FONT_SIZE_NAME, 2, 40,
     &CAcquisitionSettings::m_iChannelsViewerFontSize},
    {"Spectroscopy imaging view :", IDC_EDIT_ACQUISITION_SETTINGS_SPECTROSCOPY_IMAGING_FONT_SIZE,
     IDC_SCROLLBAR_ACQUISITION_SETTINGS_SPECTROSCOPY_IMAGING_FONT_SIZE, FONT_SIZE_NAME, 2, 40,
     &CAcquisitionSettings::m_iSpectroscopyImagingFontSize},
    {"Max. lines/sec to plot in osci mode :", IDC_EDIT_ACQUISITION_SETTINGS_MAX_LINES_PER_SECOND_OSCI,
     IDC_SCROLLBAR_ACQUISITION_SETTINGS_MAX_LINES_PER_SECOND_OSCI,
     "Maximun number of lines to plot in a second in oscilloscope mode", 3, 999,
     &CAcquisitionSettings::m_iMaxOsciLinesPerSecond},
};
constexpr double MINIMUM = 1;

void RelayoutViewer(CMainDAFrame* pFrame, int iViewer)
{
    if (CParentChannelsView* pViewer = pFrame ? pFrame->GetChannelViewer(iViewer) : nullptr)
        pViewer->Relayout(false);
}
} // namespace

BEGIN_MESSAGE_MAP(CVisualizationAcquisitionSettingsPage, CPropertyPageResizing)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CVisualizationAcquisitionSettingsPage::OnNumericValueChanged)
ON_CONTROL(BN_CLICKED, IDC_CHECK_ACQUISITION_SETTINGS_BEEP_WHEN_UPDATE_CONTROL,
           &CVisualizationAcquisitionSettingsPage::OnBeep)
END_MESSAGE_MAP()

CVisualizationAcquisitionSettingsPage::CVisualizationAcquisitionSettingsPage()
    : CPropertyPageResizing(IDD_PROPPAGE_VISUALIZATION_ACQUISITION_SETTINGS)
{
    SetCaption("Visualization Settings");
    std::vector<UnitItem_t> arrItems;
    arrItems.push_back({"Button", "Texts Font Size", BS_GROUPBOX, 6, 4, 184, 62, IDC_STATIC});
    for (int i = 0; i < EDITS; ++i)
    {
        const Edit_t& edit = EDIT_ROWS[i];
        const int y = i < EDIT_LINE_RATE ? 16 + i * 16 : 78;
        arrItems.push_back({"Static", edit.pszLabel, SS_LEFT, 12, y + 2, 124, 10, IDC_STATIC});
        arrItems.push_back({"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 138, y, 30, 13, edit.nEdit});
        arrItems.push_back({"ScrollBar", "", SBS_HORZ, 170, y, 14, 13, edit.nScroll});
        m_arrEdits[i] = std::make_unique<CNumericEdit>(this);
    }
    arrItems.push_back({"Button", "Enable sounds.", BS_AUTOCHECKBOX | WS_TABSTOP, 12, 100, 174, 10,
                        IDC_CHECK_ACQUISITION_SETTINGS_BEEP_WHEN_UPDATE_CONTROL});
    SetTemplateInDialogUnits(196, 150, arrItems);
}

CVisualizationAcquisitionSettingsPage::~CVisualizationAcquisitionSettingsPage() = default;

BOOL CVisualizationAcquisitionSettingsPage::OnInitDialog()
{
    CPropertyPageResizing::OnInitDialog();
    CAcquisitionSettings* pSettings = GetAcquisitionSettings();
    m_bBeepOpened = pSettings && pSettings->m_bBeepWhenUpdateControlData;
    CheckDlgButton(IDC_CHECK_ACQUISITION_SETTINGS_BEEP_WHEN_UPDATE_CONTROL,
                   m_bBeepOpened ? BST_CHECKED : BST_UNCHECKED);
    for (int i = 0; i < EDITS; ++i)
    {
        const Edit_t& row = EDIT_ROWS[i];
        CNumericEdit& edit = *m_arrEdits[i];
        const double lfValue = pSettings ? pSettings->*row.pSetting : MINIMUM;
        edit.SubclassEdit(static_cast<int>(row.nEdit), this, false, row.nDigits, 0, true, lfValue,
                          row.pszName, -1, static_cast<int>(row.nScroll));
        edit.SetSteps(0, 1, 1, 1);
        edit.SetMinimum(MINIMUM, true);
        edit.SetMaximum(row.lfMaximum, true);
        // A stored value outside the limits is brought to the nearest one, as the edit does for
        // a typed one.
        if (const double lfHeld = std::clamp(edit.GetValue(), MINIMUM, row.lfMaximum);
            lfHeld != edit.GetValue())
            edit.SetValue(lfHeld);
        m_arrOpened[i] = edit.GetValue();
    }
    return TRUE;
}

LRESULT CVisualizationAcquisitionSettingsPage::OnNumericValueChanged(WPARAM /*wParam*/, LPARAM lParam)
{
    CAcquisitionSettings* pSettings = GetAcquisitionSettings();
    const auto* pSender = reinterpret_cast<const CNumericEdit*>(lParam);
    const auto* pEdit = std::find_if(std::begin(m_arrEdits), std::end(m_arrEdits),
                                     [pSender](const auto& pOwned) { return pOwned.get() == pSender; });
    if (!pSettings || pEdit == std::end(m_arrEdits))
        return 0;
    const auto iEdit = static_cast<int>(pEdit - std::begin(m_arrEdits));
    pSettings->*EDIT_ROWS[iEdit].pSetting = static_cast<int>(pSender->GetValue());
    CMainDAFrame* pFrame = GetMainDAFrame();
    switch (iEdit)
    {
    case EDIT_SELECTED_CHANNEL:
        RelayoutViewer(pFrame, 0);
        break;
    case EDIT_CHANNELS_VIEWER:
        RelayoutViewer(pFrame, 1);
        RelayoutViewer(pFrame, 2);
        break;
    case EDIT_SPECTROSCOPY_IMAGING:
        if (CView* pView = pFrame ? pFrame->GetSpectroscopyImagingAcquisitionView(0) : nullptr)
            pView->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
        break;
    default:
        // The oscilloscope reads its rate at its next trace.
        break;
    }
    return 0;
}

void CVisualizationAcquisitionSettingsPage::OnBeep()
{
    if (CAcquisitionSettings* pSettings = GetAcquisitionSettings())
        pSettings->m_bBeepWhenUpdateControlData =
            IsDlgButtonChecked(IDC_CHECK_ACQUISITION_SETTINGS_BEEP_WHEN_UPDATE_CONTROL) == BST_CHECKED;
}

void CVisualizationAcquisitionSettingsPage::OnCancel()
{
    if (CAcquisitionSettings* pSettings = GetAcquisitionSettings())
        pSettings->m_bBeepWhenUpdateControlData = m_bBeepOpened;
    for (int i = 0; i < EDITS; ++i)
        m_arrEdits[i]->SetValue(m_arrOpened[i]);
}
