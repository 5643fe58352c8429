#include "acquisition/AcquisitionSettings.h"

#include "foundation/IniFile.h"

namespace
{
constexpr char SECTION_ACQUISITION_SETTINGS[] = "Acquisition Settings";
constexpr char KEY_BEEP_WHEN_UPDATE_CONTROL_DATA[] = "Beep when update control data";
constexpr char KEY_CHANGE_Z_OFFSET_WITH_Z_GAIN[] = "Change Z Offset when changing Z Gain";
} // namespace

CAcquisitionSettings::CAcquisitionSettings()
{
    if (CIniFile* pIni = GetIniFile())
    {
        m_bBeepWhenUpdateControlData =
            pIni->GetBool(SECTION_ACQUISITION_SETTINGS, KEY_BEEP_WHEN_UPDATE_CONTROL_DATA);
        m_bChangeZOffsetWhenChangingZGain =
            pIni->GetBool(SECTION_ACQUISITION_SETTINGS, KEY_CHANGE_Z_OFFSET_WITH_Z_GAIN);
    }
}
