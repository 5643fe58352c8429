#include "movies/PageMovieAdvancedSettings.h"

#include "acquisition/MovieAcquisitionData.h"
#include "resources/Resource.h"

CPageMovieAdvancedSettings::CPageMovieAdvancedSettings()
    : CPropertyPageResizing(IDD_PROPPAGE_MOVIE_ADVANCED_SETTINGS)
{
    SetCaption("Movie Advanced Settings");
    SetTemplateInDialogUnits(
        220, 90,
        {{"Button", "Maximum drift correction", BS_GROUPBOX, 7, 7, 206, 70, IDC_STATIC},
         {"Static", "When drift correction exceeds the value of maximum drift correction do:", SS_LEFT, 14,
          20, 192, 18, IDC_STATIC},
         {"Button", "No action", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 20, 42, 150, 10,
          IDC_RADIO_MOVIE_ADVANCED_SETTINGS_NO_ACTION},
         {"Button", "Find local maximum", BS_AUTORADIOBUTTON, 20, 56, 150, 10,
          IDC_RADIO_MOVIE_ADVANCED_SETTINGS_FIND_LOCAL_MAXIMUM}});
}

BOOL CPageMovieAdvancedSettings::OnInitDialog()
{
    CPropertyPageResizing::OnInitDialog();
    const CMovieAcquisitionData* pData = GetMovieAcquisitionData();
    const bool bFind = pData && pData->IsFindLocalMaximum();
    CheckDlgButton(IDC_RADIO_MOVIE_ADVANCED_SETTINGS_NO_ACTION, bFind ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(IDC_RADIO_MOVIE_ADVANCED_SETTINGS_FIND_LOCAL_MAXIMUM, bFind ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CPageMovieAdvancedSettings::OnOK()
{
    if (CMovieAcquisitionData* pData = GetMovieAcquisitionData())
        pData->SetFindLocalMaximum(IsDlgButtonChecked(IDC_RADIO_MOVIE_ADVANCED_SETTINGS_FIND_LOCAL_MAXIMUM) ==
                                   BST_CHECKED);
    CPropertyPageResizing::OnOK();
}
