#include "console/3DModesAdvancedAcquisitionSettingsPage.h"

#include <algorithm>

#include "acquisition/3dModes.h"
#include "acquisition/GlobalAccessors.h"
#include "controls/NumericEdit.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"

namespace
{
constexpr int SPIN_WIDTH = 10;
} // namespace

BEGIN_MESSAGE_MAP(C3DModesAdvancedAcquisitionSettingsPage, CPropertyPageResizing)
ON_MESSAGE(WM_NUMERIC_CHANGED, &C3DModesAdvancedAcquisitionSettingsPage::OnNumericValueChanged)
ON_CONTROL(BN_CLICKED, IDC_CHECK_FEEDBACK_CLOSED_BEFORE_EACH_LINE,
           &C3DModesAdvancedAcquisitionSettingsPage::OnFeedbackClosedBeforeEachLine)
ON_CONTROL(BN_CLICKED, IDC_CHECK_OFFSET_CORRECTION_FAST_Z,
           &C3DModesAdvancedAcquisitionSettingsPage::OnOffsetCorrectionZFast)
END_MESSAGE_MAP()

C3DModesAdvancedAcquisitionSettingsPage::C3DModesAdvancedAcquisitionSettingsPage()
    : CPropertyPageResizing(IDD_PROPPAGE_3D_ACQUISITION_SETTINGS),
      m_pFeedbackTimeEdit(std::make_unique<CNumericEdit>(this))
{
    SetCaption("3d Modes Advanced Settings");
    SetTemplateInDialogUnits(
        196, 150,
        {{"Button", "Feedback closed before each scan ramp", BS_AUTOCHECKBOX | WS_TABSTOP, 12, 12, 174, 10,
          IDC_CHECK_FEEDBACK_CLOSED_BEFORE_EACH_LINE},
         {"Static", "Feedback time (ms):", SS_LEFT, 24, 30, 80, 10, IDC_STATIC},
         {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 106, 28, 40, 13, IDC_EDIT_MSECONDS_FEEDBACK_TIME},
         {"Button", "Offset correction when Z is Fast Scan", BS_AUTOCHECKBOX | WS_TABSTOP, 12, 50, 174, 10,
          IDC_CHECK_OFFSET_CORRECTION_FAST_Z}});
}

C3DModesAdvancedAcquisitionSettingsPage::~C3DModesAdvancedAcquisitionSettingsPage() = default;

BOOL C3DModesAdvancedAcquisitionSettingsPage::OnInitDialog()
{
    CPropertyPageResizing::OnInitDialog();
    const C3dModes* pModes = Get3dModes();
    m_bFeedbackClosedOpened = pModes && pModes->m_bFeedbackClosedBeforeEachLine;
    m_iFeedbackTimeOpened = pModes ? pModes->m_iFeedbackTimeEachLine : 0;
    m_bOffsetCorrectionOpened = pModes && pModes->m_bOffsetCorrectionZFast;
    CheckDlgButton(IDC_CHECK_FEEDBACK_CLOSED_BEFORE_EACH_LINE,
                   m_bFeedbackClosedOpened ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_CHECK_OFFSET_CORRECTION_FAST_Z,
                   m_bOffsetCorrectionOpened ? BST_CHECKED : BST_UNCHECKED);
    CNumericEdit& edit = *m_pFeedbackTimeEdit;
    edit.SubclassEdit(IDC_EDIT_MSECONDS_FEEDBACK_TIME, this, false, 5, 0, true, m_iFeedbackTimeOpened,
                      "Feedback Time");
    edit.SetSteps(0, 1, 1, 1);
    edit.SetMinimum(0, true);
    edit.SetMaximum(MAXIMUM_FEEDBACK_TIME, false);
    if (CWnd* pEditWnd = GetDlgItem(IDC_EDIT_MSECONDS_FEEDBACK_TIME))
    {
        CRect rect;
        pEditWnd->GetWindowRect(&rect);
        ScreenToClient(&rect);
        CRect spin(0, 0, SPIN_WIDTH, 0);
        MapDialogRect(&spin);
        m_spinFeedbackTime.Create(WS_CHILD | WS_VISIBLE,
                                  CRect(rect.right + 1, rect.top, rect.right + 1 + spin.Width(), rect.bottom),
                                  this, IDC_SPIN_MSECONDS_FEEDBACK_TIME);
    }
    return TRUE;
}

void C3DModesAdvancedAcquisitionSettingsPage::TakeFeedbackTime()
{
    if (C3dModes* pModes = Get3dModes())
        pModes->m_iFeedbackTimeEachLine = static_cast<int>(m_pFeedbackTimeEdit->GetValue());
}

BOOL C3DModesAdvancedAcquisitionSettingsPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pNotice = reinterpret_cast<const NMHDR*>(lParam);
    if (pNotice && pNotice->code == UDN_DELTAPOS && pNotice->hwndFrom == m_spinFeedbackTime.GetSafeHwnd())
    {
        // A delta of 0 or less adds one below the maximum, a positive one takes one above the minimum.
        CNumericEdit& edit = *m_pFeedbackTimeEdit;
        const double lfValue = edit.GetValue();
        if (reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta <= 0)
        {
            if (lfValue < edit.GetMaximum())
                edit.SetValue(lfValue + 1.0);
        }
        else if (lfValue > edit.GetMinimum())
            edit.SetValue(lfValue - 1.0);
        TakeFeedbackTime();
        if (pResult)
            *pResult = 1;
        return TRUE;
    }
    return CPropertyPageResizing::OnNotify(wParam, lParam, pResult);
}

LRESULT C3DModesAdvancedAcquisitionSettingsPage::OnNumericValueChanged(WPARAM /*wParam*/, LPARAM lParam)
{
    if (reinterpret_cast<const CNumericEdit*>(lParam) == m_pFeedbackTimeEdit.get())
        TakeFeedbackTime();
    return 0;
}

void C3DModesAdvancedAcquisitionSettingsPage::OnFeedbackClosedBeforeEachLine()
{
    if (C3dModes* pModes = Get3dModes())
        pModes->m_bFeedbackClosedBeforeEachLine =
            IsDlgButtonChecked(IDC_CHECK_FEEDBACK_CLOSED_BEFORE_EACH_LINE) != 0;
}

void C3DModesAdvancedAcquisitionSettingsPage::OnOffsetCorrectionZFast()
{
    if (C3dModes* pModes = Get3dModes())
        pModes->m_bOffsetCorrectionZFast = IsDlgButtonChecked(IDC_CHECK_OFFSET_CORRECTION_FAST_Z) != 0;
}

void C3DModesAdvancedAcquisitionSettingsPage::OnCancel()
{
    if (C3dModes* pModes = Get3dModes())
    {
        pModes->m_bFeedbackClosedBeforeEachLine = m_bFeedbackClosedOpened;
        pModes->m_iFeedbackTimeEachLine = m_iFeedbackTimeOpened;
        pModes->m_bOffsetCorrectionZFast = m_bOffsetCorrectionOpened;
    }
}
