#include "process/GraphProcessPlane.h"

#include <memory>
#include <new>

#include "data/ImageProcessMakers.h"
#include "data/ImageSTM.h"
#include "process/GraphProcessHelpers.h"
#include "process/SubtractPlane.h"

CGraphProcess* CGraphProcessPlane::CreateClone() const
{
    return new (std::nothrow) CGraphProcessPlane(this);
}

void CGraphProcessPlane::Process(CGraphProcessContextInterface* pContext)
{
    CImageSTM* pInput = GetInputImage(pContext);
    if (!pInput)
        return;
    CImageSTM* pOutput = CreateOutputCopy(pContext, pInput, "CGraphProcessPlane::Process");
    if (!pOutput)
        return;
    const int columns = pInput->GetColumns();
    const int rows = pInput->GetRows();
    const int firstColumn = 0;
    const int firstRow = 0;
    PlaneSamples_t whole;
    whole.pFirstColumns = &firstColumn;
    whole.pEndColumns = &columns;
    whole.pFirstRows = &firstRow;
    whole.pEndRows = &rows;
    whole.nRectangles = 1;
    std::unique_ptr<CImageSTM> pResult(
        SubtractPlane(pInput, 1, columns, 1, rows, whole, nullptr, nullptr, nullptr));
    if (!pResult)
    {
        pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        return;
    }
    pOutput->CopyFrom(pResult.get());
    pContext->SetFinished(true);
}

CGraph* MakePlaneFit(CImageSTM* pImage, const ImageProcessArguments_t& arguments, bool)
{
    const int firstColumn = arguments.firstColumn - 1;
    const int firstRow = arguments.firstRow - 1;
    PlaneSamples_t samples;
    samples.pFirstColumns = arguments.pFirstColumns ? arguments.pFirstColumns : &firstColumn;
    samples.pEndColumns = arguments.pLastColumns ? arguments.pLastColumns : &arguments.lastColumn;
    samples.pFirstRows = arguments.pFirstRows ? arguments.pFirstRows : &firstRow;
    samples.pEndRows = arguments.pLastRows ? arguments.pLastRows : &arguments.lastRow;
    samples.nRectangles = arguments.nRectangles > 0 ? arguments.nRectangles : 1;
    samples.iStep = arguments.iStep;
    return SubtractPlane(pImage, arguments.firstColumn, arguments.lastColumn, arguments.firstRow,
                         arguments.lastRow, samples, arguments.pCoefficients[0], arguments.pCoefficients[1],
                         arguments.pCoefficients[2]);
}
