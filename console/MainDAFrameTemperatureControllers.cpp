#include "console/MainDAFrame.h"
#include "devices/CAL9500.h"
#include "devices/EnvironmentData.h"
#include "devices/Minichiller.h"
#include "devices/SerialDeviceManager.h"
#include "devices/ZoltSolutionsTM.h"
#include "foundation/Logger.h"

namespace
{
// The temperature sources the frame drives, one row each; each accessor gives null while its
// source is absent.
CTemperatureController* CAL9500Source()
{
    return GetCAL9500();
}

CTemperatureController* MinichillerSource()
{
    return GetMinichiller();
}

CTemperatureController* CompanionMonitorSource()
{
    return GetZoltSolutionsTM();
}

CTemperatureController* EnvironmentSource()
{
    return GetEnvironmentData();
}

using SourceAccessor = CTemperatureController* (*)();
constexpr SourceAccessor SOURCES[] = {&CAL9500Source, &MinichillerSource, &CompanionMonitorSource,
                                      &EnvironmentSource};
} // namespace

void CMainDAFrame::StartTemperatureControllers()
{
    for (const SourceAccessor pfnSource : SOURCES)
        if (CTemperatureController* pSource = pfnSource(); pSource && !pSource->StartPolling())
            LogMessage("[CMainDAFrame::StartTemperatureControllers] %s did not start",
                       pSource->GetThreadName().GetString());
}

void CMainDAFrame::StopTemperatureControllers()
{
    for (const SourceAccessor pfnSource : SOURCES)
        if (CTemperatureController* pSource = pfnSource())
            pSource->StopPolling();
}

void CMainDAFrame::PauseTemperatureControllers()
{
    for (const SourceAccessor pfnSource : SOURCES)
        if (CTemperatureController* pSource = pfnSource())
            pSource->SetEnabled(false);
}

void CMainDAFrame::ResumeTemperatureControllers()
{
    for (const SourceAccessor pfnSource : SOURCES)
        if (CTemperatureController* pSource = pfnSource())
            pSource->SetEnabled(true);
}
