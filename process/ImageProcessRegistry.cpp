#include "process/ImageProcessRegistry.h"

#include "data/CurveRedimensionProcess.h"
#include "data/ImageProcessMakers.h"
#include "process/TransformProcessMakers.h"

void RegisterImageProcesses()
{
    SetImageProcessMaker(IMAGE_PROCESS_MIRROR, MakeMirrorProcess);
    SetImageProcessMaker(IMAGE_PROCESS_REVERSE, MakeReverseProcess);
    SetImageProcessMaker(IMAGE_PROCESS_SMOOTH, MakeSmoothProcess);
    SetImageProcessMaker(IMAGE_PROCESS_DERIVATE, MakeDerivateProcess);
    SetImageProcessMaker(IMAGE_PROCESS_FILTER_COSINE, MakeCosineProcess);
    SetImageProcessMaker(IMAGE_PROCESS_EQUALIZE, MakeEqualizeProcess);
    SetImageProcessMaker(IMAGE_PROCESS_IMAGE_TO_CURVE, MakeImageToCurveProcess);
}

void UnregisterImageProcesses()
{
    for (int i = 0; i < IMAGE_PROCESS_COUNT; ++i)
        SetImageProcessMaker(static_cast<_eImageProcess>(i), nullptr);
    SetCurveRedimensionRunner(nullptr);
}
