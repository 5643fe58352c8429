#include "acquisition/AcquisitionSettings.h"

#include "foundation/IniFile.h"

namespace
{
constexpr char SECTION_ACQUISITION_SETTINGS[] = "Acquisition Settings";
constexpr char KEY_BEEP_WHEN_UPDATE_CONTROL_DATA[] = "Beep when update control data";
} // namespace

CAcquisitionSettings::CAcquisitionSettings()
{
    if (CIniFile* pIni = GetIniFile())
        m_bBeepWhenUpdateControlData =
            pIni->GetBool(SECTION_ACQUISITION_SETTINGS, KEY_BEEP_WHEN_UPDATE_CONTROL_DATA);
}
