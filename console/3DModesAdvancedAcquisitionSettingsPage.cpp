#include "console/3DModesAdvancedAcquisitionSettingsPage.h"

#include "acquisition/3dModes.h"
#include "acquisition/GlobalAccessors.h"
#include "controls/NumericEdit.h"
#include "platform/ui/Button.h"
#include "resources/Resource.h"

namespace
{
constexpr int TIME_MAXIMUM = 32767;
} // namespace

BEGIN_MESSAGE_MAP(C3DModesAdvancedAcquisitionSettingsPage, CPropertyPageResizing)
ON_COMMAND(IDC_CHECK_FEEDBACK_CLOSED_BEFORE_EACH_LINE,
           &C3DModesAdvancedAcquisitionSettingsPage::OnFeedbackClosed)
ON_COMMAND(IDC_CHECK_OFFSET_CORRECTION_FAST_Z, &C3DModesAdvancedAcquisitionSettingsPage::OnOffsetCorrection)
ON_MESSAGE(WM_NUMERIC_CHANGED, &C3DModesAdvancedAcquisitionSettingsPage::OnTimeChanged)
END_MESSAGE_MAP()

C3DModesAdvancedAcquisitionSettingsPage::C3DModesAdvancedAcquisitionSettingsPage()
    : CPropertyPageResizing(IDD_PROPPAGE_3D_ACQUISITION_SETTINGS),
      m_pTime(std::make_unique<CNumericEdit>(this))
{
    SetCaption(CAPTION);
    SetTemplateInDialogUnits(
        220, 70,
        {{"Button", "Feedback closed before each scan ramp", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 10, 200, 10,
          IDC_CHECK_FEEDBACK_CLOSED_BEFORE_EACH_LINE},
         {"Static", "Feedback time (ms):", SS_LEFT, 22, 28, 70, 10, IDC_STATIC},
         {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 94, 26, 40, 13, IDC_EDIT_MSECONDS_FEEDBACK_TIME},
         {"Button", "Offset correction when Z is Fast Scan", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 48, 200, 10,
          IDC_CHECK_OFFSET_CORRECTION_FAST_Z}});
}

C3DModesAdvancedAcquisitionSettingsPage::~C3DModesAdvancedAcquisitionSettingsPage() = default;

BOOL C3DModesAdvancedAcquisitionSettingsPage::OnInitDialog()
{
    CPropertyPageResizing::OnInitDialog();
    if (const C3dModes* p3dModes = Get3dModes())
    {
        m_bFeedbackClosed = p3dModes->m_bFeedbackClosedBeforeEachLine;
        m_iFeedbackTime = p3dModes->m_iFeedbackTimeEachLine;
        m_bOffsetCorrection = p3dModes->m_bOffsetCorrectionZFast;
    }
    CheckDlgButton(IDC_CHECK_FEEDBACK_CLOSED_BEFORE_EACH_LINE,
                   m_bFeedbackClosed ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_CHECK_OFFSET_CORRECTION_FAST_Z, m_bOffsetCorrection ? BST_CHECKED : BST_UNCHECKED);
    m_pTime->SubclassEdit(IDC_EDIT_MSECONDS_FEEDBACK_TIME, this, false, 5, 0, true, m_iFeedbackTime,
                          "Feedback Time");
    m_pTime->SetMinimum(0.0, true);
    m_pTime->SetMaximum(TIME_MAXIMUM, false);
    m_pTime->SetSteps(0, 1.0, 1.0, 1.0);
    m_pTime->SetNotifyParent(true);
    if (CWnd* pEdit = GetDlgItem(IDC_EDIT_MSECONDS_FEEDBACK_TIME))
    {
        CRect rect;
        pEdit->GetWindowRect(&rect);
        ScreenToClient(&rect);
        CRect spin(0, 0, 10, 0);
        MapDialogRect(&spin);
        m_spin.Create(WS_CHILD | WS_VISIBLE,
                      CRect(rect.right + 1, rect.top, rect.right + 1 + spin.Width(), rect.bottom), this,
                      IDC_SPIN_MSECONDS_FEEDBACK_TIME);
    }
    return TRUE;
}

BOOL C3DModesAdvancedAcquisitionSettingsPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pNotice = reinterpret_cast<const NMHDR*>(lParam);
    if (!pNotice || pNotice->code != UDN_DELTAPOS || pNotice->hwndFrom != m_spin.GetSafeHwnd())
        return CPropertyPageResizing::OnNotify(wParam, lParam, pResult);
    // Up (a delta of 0 or less) adds a millisecond, down takes one away, within the limits.
    const double lfTime = m_pTime->GetValue();
    if (reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta <= 0)
    {
        if (lfTime < m_pTime->GetMaximum())
            m_pTime->SetValue(lfTime + 1.0);
    }
    else if (lfTime > m_pTime->GetMinimum())
        m_pTime->SetValue(lfTime - 1.0);
    OnTimeChanged(0, 0);
    if (pResult)
        *pResult = 1;
    return TRUE;
}

void C3DModesAdvancedAcquisitionSettingsPage::OnFeedbackClosed()
{
    if (C3dModes* p3dModes = Get3dModes())
        p3dModes->m_bFeedbackClosedBeforeEachLine =
            IsDlgButtonChecked(IDC_CHECK_FEEDBACK_CLOSED_BEFORE_EACH_LINE) == BST_CHECKED;
}

void C3DModesAdvancedAcquisitionSettingsPage::OnOffsetCorrection()
{
    if (C3dModes* p3dModes = Get3dModes())
        p3dModes->m_bOffsetCorrectionZFast =
            IsDlgButtonChecked(IDC_CHECK_OFFSET_CORRECTION_FAST_Z) == BST_CHECKED;
}

LRESULT C3DModesAdvancedAcquisitionSettingsPage::OnTimeChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (C3dModes* p3dModes = Get3dModes())
        p3dModes->m_iFeedbackTimeEachLine = static_cast<int>(m_pTime->GetValue());
    return 0;
}

void C3DModesAdvancedAcquisitionSettingsPage::OnCancel()
{
    if (C3dModes* p3dModes = Get3dModes())
    {
        p3dModes->m_bFeedbackClosedBeforeEachLine = m_bFeedbackClosed;
        p3dModes->m_iFeedbackTimeEachLine = m_iFeedbackTime;
        p3dModes->m_bOffsetCorrectionZFast = m_bOffsetCorrection;
    }
}
