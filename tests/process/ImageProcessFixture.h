#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "common/ProcessLogTest.h"
#include "data/ImageSTM.h"
#include "foundation/CommonThread.h"
#include "process/GraphProcess.h"
#include "process/GraphProcessContext.h"

// What a process made of one input, run in the test's thread through a context of its own.
struct ProcessRun_t
{
    int iResult = -1;
    int iTotal = 0;
    bool bFinished = false;
    std::unique_ptr<CGraph> pOutput;
    std::unique_ptr<CGraph> pSecond;

    CImageSTM* Image() const { return dynamic_cast<CImageSTM*>(pOutput.get()); }
};

// Runs Process directly, so a test sees the result code a waiting Run would turn into 4.
inline ProcessRun_t RunDirect(CGraphProcess& process, CGraph* pInput)
{
    CCommonThread thread("Graph Process");
    ProcessRun_t run;
    {
        CGraphProcessContext context(&thread, &process, pInput, nullptr);
        process.Process(&context);
        run.iResult = context.GetResult();
        run.iTotal = context.GetTotal();
        run.bFinished = context.IsFinished();
        if (run.bFinished)
        {
            CGraph* pFirst = nullptr;
            CGraph* pSecond = nullptr;
            context.TakeOutput(&pFirst, 0);
            if (process.GetNumberOfOutputs() > 1)
                context.TakeOutput(&pSecond, 1);
            run.pOutput.reset(pFirst);
            run.pSecond.reset(pSecond);
        }
    }
    return run;
}

// An image of rows x columns whose pixel (r, c) is value(r, c), limits refreshed.
inline std::unique_ptr<CImageSTM>
MakeImage(int rows, int columns, const std::function<double(int, int)>& value, const char* pszZUnit = "nm")
{
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            pImage->m_mxData[r][c] = value(r, c);
    pImage->SetXAmplitude(CMeasure(columns, "nm"));
    pImage->SetYAmplitude(CMeasure(rows, "nm"));
    pImage->SetZAmplitude(CMeasure(0.0, pszZUnit));
    pImage->UpdateZAmplitude();
    return pImage;
}

// The image processes' tests: a log and a thread registry of their own.
class ImageProcessTest : public ProcessLogTest
{
};
