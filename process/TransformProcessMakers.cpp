#include "process/TransformProcessMakers.h"

#include "data/ImageSTM.h"
#include "process/GraphProcessDerivate.h"
#include "process/GraphProcessEqualize.h"
#include "process/GraphProcessFilterCosine.h"
#include "process/GraphProcessImageToCurve.h"
#include "process/GraphProcessMirrorImage.h"
#include "process/GraphProcessReverseImage.h"
#include "process/GraphProcessSmoothImage.h"

namespace
{
// The output of a run on the image, or null when the run made none.
CGraph* RunOnImage(CGraphProcess&& process, CImageSTM* pImage, bool bShowProgress)
{
    CGraph* pOutput = nullptr;
    if (process.Run(pImage, &pOutput, bShowProgress) != GRAPH_PROCESS_RESULT_OK)
    {
        delete pOutput;
        return nullptr;
    }
    return pOutput;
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
