#include "process/TransformProcessMakers.h"

#include "data/ImageSTM.h"
#include "process/GraphProcessDerivate.h"
#include "process/GraphProcessEqualize.h"
#include "process/GraphProcessFilterCosine.h"
#include "process/GraphProcessHelpers.h"
#include "process/GraphProcessImageToCurve.h"
#include "process/GraphProcessMirrorImage.h"
#include "process/GraphProcessReverseImage.h"
#include "process/GraphProcessSmoothImage.h"

namespace
{
// The makers build their process in place: the run itself is the one every maker shares.
CGraph* RunOnImage(CGraphProcess&& process, CImageSTM* pImage, bool bShowProgress)
{
    return RunGraphProcessOutput(process, pImage, bShowProgress);
}
} // namespace

CGraph* MakeMirrorProcess(CImageSTM* pImage, const ImageProcessArguments_t& arguments, bool bShowProgress)
{
    return RunOnImage(CGraphProcessMirrorImage(arguments.iFirst == 1), pImage, bShowProgress);
}

CGraph* MakeReverseProcess(CImageSTM* pImage, const ImageProcessArguments_t&, bool bShowProgress)
{
    return RunOnImage(CGraphProcessReverseImage(), pImage, bShowProgress);
}

CGraph* MakeSmoothProcess(CImageSTM* pImage, const ImageProcessArguments_t&, bool bShowProgress)
{
    return RunOnImage(CGraphProcessSmoothImage(), pImage, bShowProgress);
}

CGraph* MakeDerivateProcess(CImageSTM* pImage, const ImageProcessArguments_t& arguments, bool bShowProgress)
{
    return RunOnImage(CGraphProcessDerivate(arguments.iFirst), pImage, bShowProgress);
}

CGraph* MakeCosineProcess(CImageSTM* pImage, const ImageProcessArguments_t&, bool bShowProgress)
{
    return RunOnImage(CGraphProcessFilterCosine(), pImage, bShowProgress);
}

CGraph* MakeEqualizeProcess(CImageSTM* pImage, const ImageProcessArguments_t&, bool bShowProgress)
{
    return RunOnImage(CGraphProcessEqualize(), pImage, bShowProgress);
}

CGraph* MakeImageToCurveProcess(CImageSTM* pImage, const ImageProcessArguments_t&, bool bShowProgress)
{
    return RunOnImage(CGraphProcessImageToCurve(), pImage, bShowProgress);
}
