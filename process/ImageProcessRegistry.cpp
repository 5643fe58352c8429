#include "process/ImageProcessRegistry.h"

#include "data/CurveRedimensionProcess.h"
#include "data/ImageProcessMakers.h"
#include "data/ImageSTM.h"
#include "process/GraphProcessAutoCorrelation.h"
#include "process/GraphProcessCurveRedimension.h"
#include "process/GraphProcessFlattenPlus.h"
#include "process/GraphProcessFlattenSimple.h"
#include "process/GraphProcessHelpers.h"
#include "process/GraphProcessImageRedimension.h"
#include "process/GraphProcessMatrixConvolution.h"
#include "process/GraphProcessPlane.h"
#include "process/GraphProcessPolygonRegion.h"
#include "process/GraphProcessRadialAverage.h"
#include "process/GraphProcessRotate.h"
#include "process/TransformProcessMakers.h"

namespace
{
CGraph* MakeFlattenSimple(CImageSTM* pImage, const ImageProcessArguments_t& arguments, bool bShowProgress)
{
    CGraphProcessFlattenSimple process(arguments.iFirst, arguments.iSecond);
    return RunGraphProcessOutput(process, pImage, bShowProgress);
}

CGraph* MakeFlattenSubstrate(CImageSTM* pImage, const ImageProcessArguments_t& arguments, bool bShowProgress)
{
    CGraphProcessFlattenPlus process(arguments.iFirst, arguments.lfSubstrateProportion, CArray<CRect>());
    return RunGraphProcessOutput(process, pImage, bShowProgress);
}
} // namespace

void RegisterImageProcesses()
{
    SetImageProcessMaker(IMAGE_PROCESS_FLATTEN_SIMPLE, &MakeFlattenSimple);
    SetImageProcessMaker(IMAGE_PROCESS_FLATTEN_SUBSTRATE, &MakeFlattenSubstrate);
    SetImageProcessMaker(IMAGE_PROCESS_PLANE_FIT, MakePlaneFit);
    SetImageProcessMaker(IMAGE_PROCESS_POLYGON_REGION, MakePolygonRegion);
    SetImageProcessMaker(IMAGE_PROCESS_RADIAL_AVERAGE, MakeRadialAverage);
    SetImageProcessMaker(IMAGE_PROCESS_AUTO_CORRELATION, MakeAutoCorrelation);
    SetImageProcessMaker(IMAGE_PROCESS_REDIMENSION, MakeImageRedimension);
    SetCurveRedimensionRunner(RunCurveRedimension);
    SetImageProcessMaker(IMAGE_PROCESS_MIRROR, MakeMirrorProcess);
    SetImageProcessMaker(IMAGE_PROCESS_REVERSE, MakeReverseProcess);
    SetImageProcessMaker(IMAGE_PROCESS_SMOOTH, MakeSmoothProcess);
    SetImageProcessMaker(IMAGE_PROCESS_DERIVATE, MakeDerivateProcess);
    SetImageProcessMaker(IMAGE_PROCESS_FILTER_COSINE, MakeCosineProcess);
    SetImageProcessMaker(IMAGE_PROCESS_EQUALIZE, MakeEqualizeProcess);
    SetImageProcessMaker(IMAGE_PROCESS_IMAGE_TO_CURVE, MakeImageToCurveProcess);
    SetImageProcessMaker(IMAGE_PROCESS_MATRIX_CONVOLUTION, &CGraphProcessMatrixConvolution::MakeAndRun);
    SetImageProcessMaker(IMAGE_PROCESS_ROTATE, &CGraphProcessRotate::MakeAndRun);
}

void UnregisterImageProcesses()
{
    for (int i = 0; i < IMAGE_PROCESS_COUNT; ++i)
        SetImageProcessMaker(static_cast<_eImageProcess>(i), nullptr);
    SetCurveRedimensionRunner(nullptr);
}
