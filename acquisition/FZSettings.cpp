#include "acquisition/FZSettings.h"

#include "acquisition/CurveSettingsValues.h"
#include "foundation/IniFile.h"

namespace
{
constexpr int CALIBRATION_POINTS = 256;
constexpr int CALIBRATION_SAMPLES = 5;
} // namespace

void CFZSettings::ReadForceCalibrationSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    ClearIVData();
    m_iNumberOfIVs = 1;
    SetOutputChannel(GetOutputChannelAt(CURVE_Z_OUTPUT_INDEX));
    m_lfInitialValue = ReadCurveNumber(*pIni, "FZ Dialog", "Z Forward motion");
    m_lfFinalValue = ReadCurveNumber(*pIni, "FZ Dialog", "Z Backward motion");
    SetUnreadValues();
    m_iNumberOfCurves = m_iNumberOfCurvesToAcquire = 1;
    m_iNumberOfPoints = CALIBRATION_POINTS;
    m_iNumberOfSamples = CALIBRATION_SAMPLES;
    m_iRestoreBias = 0;
}
