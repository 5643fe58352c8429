#include "process/ImageProcessRegistry.h"

#include "data/CurveRedimensionProcess.h"
#include "data/ImageProcessMakers.h"

void RegisterImageProcesses() {}

void UnregisterImageProcesses()
{
    for (int i = 0; i < IMAGE_PROCESS_COUNT; ++i)
        SetImageProcessMaker(static_cast<_eImageProcess>(i), nullptr);
    SetCurveRedimensionRunner(nullptr);
}
