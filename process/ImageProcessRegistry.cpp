#include "process/ImageProcessRegistry.h"

#include "data/CurveRedimensionProcess.h"
#include "data/ImageProcessMakers.h"
#include "process/GraphProcessAutoCorrelation.h"
#include "process/GraphProcessCurveRedimension.h"
#include "process/GraphProcessImageRedimension.h"
#include "process/GraphProcessPlane.h"
#include "process/GraphProcessPolygonRegion.h"
#include "process/GraphProcessRadialAverage.h"

void RegisterImageProcesses()
{
    SetImageProcessMaker(IMAGE_PROCESS_PLANE_FIT, MakePlaneFit);
    SetImageProcessMaker(IMAGE_PROCESS_POLYGON_REGION, MakePolygonRegion);
    SetImageProcessMaker(IMAGE_PROCESS_RADIAL_AVERAGE, MakeRadialAverage);
    SetImageProcessMaker(IMAGE_PROCESS_AUTO_CORRELATION, MakeAutoCorrelation);
    SetImageProcessMaker(IMAGE_PROCESS_REDIMENSION, MakeImageRedimension);
    SetCurveRedimensionRunner(RunCurveRedimension);
}

void UnregisterImageProcesses()
{
    for (int i = 0; i < IMAGE_PROCESS_COUNT; ++i)
        SetImageProcessMaker(static_cast<_eImageProcess>(i), nullptr);
    SetCurveRedimensionRunner(nullptr);
}
