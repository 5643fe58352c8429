#pragma once

#include <functional>
#include <memory>

#include "data/ImageSTM.h"
#include "foundation/Measure.h"
#include "platform/win/Synchronization.h"
#include "process/GraphProcess.h"

// An image of the given size whose pixel (row, column) is the function's value, with square nm
// pixels and its limits and Z amplitude (nm) updated.
inline std::unique_ptr<CImageSTM> MakeFilterImage(int rows, int columns,
                                                  const std::function<double(int, int)>& value,
                                                  double lfXSize = 100.0, double lfYSize = 100.0)
{
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            pImage->m_mxData[r][c] = value(r, c);
    pImage->SetXAmplitude(CMeasure(lfXSize, "nm"));
    pImage->SetYAmplitude(CMeasure(lfYSize, "nm"));
    pImage->SetZAmplitude(CMeasure(0.0, "nm"));
    pImage->UpdateZAmplitude();
    return pImage;
}

// The result code that the process's run recorded (Run itself answers 4 for any run that did not
// finish); -1 when the run did not end within its bound.
inline int RecordedResult(CGraphProcess& process, CGraph* pInput)
{
    if (!process.RunThread(pInput, nullptr) || !process.GetThread() ||
        WaitForSingleObject(process.GetThread()->GetThreadHandle(), 10000) != WAIT_OBJECT_0 ||
        !process.GetContext())
        return -1;
    const int result = process.GetContext()->GetResult();
    process.StopAndRelease();
    return result;
}
