#include "process/ImageProcessRegistry.h"

#include "data/CurveRedimensionProcess.h"
#include "data/ImageProcessMakers.h"
#include "process/GraphProcessMatrixConvolution.h"
#include "process/GraphProcessRotate.h"

void RegisterImageProcesses()
{
    SetImageProcessMaker(IMAGE_PROCESS_MATRIX_CONVOLUTION, &CGraphProcessMatrixConvolution::MakeAndRun);
    SetImageProcessMaker(IMAGE_PROCESS_ROTATE, &CGraphProcessRotate::MakeAndRun);
}

void UnregisterImageProcesses()
{
    for (int i = 0; i < IMAGE_PROCESS_COUNT; ++i)
        SetImageProcessMaker(static_cast<_eImageProcess>(i), nullptr);
    SetCurveRedimensionRunner(nullptr);
}
