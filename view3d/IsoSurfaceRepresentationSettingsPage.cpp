#include "view3d/IsoSurfaceRepresentationSettingsPage.h"

#include <algorithm>

#include "controls/NumericEdit.h"
#include "data/ImageIsoSurface.h"
#include "data/ImageSTM.h"
#include "foundation/IniFile.h"
#include "platform/ui/ControlMessages.h"
#include "resources/Resource.h"
#include "view3d/DialogChangeIsoValue.h"

IMPLEMENT_DYNCREATE(CIsoSurfaceRepresentationSettingsPage)

CIsoSurfaceRepresentationSettingsPage::CIsoSurfaceRepresentationSettingsPage()
    : CPropertyPageResizing(IDD_PROPPAGE_ISOSURFACE_REPRESENTATION_SETTINGS),
      m_pEditIsoValue(std::make_unique<CNumericEdit>(this))
{
    SetCaption(CAPTION);
    SetTemplateInDialogUnits(
        262, 362,
        {{"Static", "Initial Isovalue:", SS_LEFT, 10, 12, 70, 10, 0},
         {"Edit", "", ES_RIGHT | WS_BORDER | WS_TABSTOP, 84, 10, 80, 12, IDC_EDIT_INITIAL_ISOVALUE},
         {"ScrollBar", "", SBS_VERT, 165, 10, 10, 12, IDC_SCROLLBAR_INITIAL_ISOVALUE}});
}

CIsoSurfaceRepresentationSettingsPage::~CIsoSurfaceRepresentationSettingsPage() = default;

BOOL CIsoSurfaceRepresentationSettingsPage::OnInitDialog()
{
    CPropertyPageResizing::OnInitDialog();
    CIniFile* pIni = GetIniFile();
    const double lfValue = pIni ? pIni->GetNumber(CImageSTM::SECTION_REPRESENTATION_SETTINGS,
                                                  CImageIsoSurface::KEY_INITIAL_ISO_VALUE)
                                : CDialogChangeIsoValue::MINIMUM;
    m_pEditIsoValue->SubclassEdit(IDC_EDIT_INITIAL_ISOVALUE, this, false, 1, CDialogChangeIsoValue::DECIMALS,
                                  true, lfValue, "Isovalue", -1, IDC_SCROLLBAR_INITIAL_ISOVALUE);
    m_pEditIsoValue->SetSteps(1, 1.0, 0.1, 0.01);
    m_pEditIsoValue->SetMaximum(CDialogChangeIsoValue::MAXIMUM, true);
    m_pEditIsoValue->SetMinimum(CDialogChangeIsoValue::MINIMUM, true);
    return TRUE;
}

void CIsoSurfaceRepresentationSettingsPage::OnOK()
{
    if (CIniFile* pIni = GetIniFile(); pIni && m_pEditIsoValue->GetSafeHwnd())
    {
        // A value typed and never left is held to the range here.
        const double lfValue = std::clamp(m_pEditIsoValue->GetValue(), CDialogChangeIsoValue::MINIMUM,
                                          CDialogChangeIsoValue::MAXIMUM);
        pIni->SetNumber(CImageSTM::SECTION_REPRESENTATION_SETTINGS, CImageIsoSurface::KEY_INITIAL_ISO_VALUE,
                        lfValue);
        pIni->Save();
    }
    CPropertyPageResizing::OnOK();
}
