#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "CurveSettingsFixture.h"
#include "acquisition/CurveDAArray.h"
#include "acquisition/FZDAData.h"
#include "data/Curve.h"
#include "dsp/Dsp.h"
#include "files/GraphReader.h"
#include "foundation/ZoltStream.h"

// An FZ display data of one view on "Normal Force" in volts, registered, whose acquisition
// settings run C curves of N points each way.
class CurveDAArrayBuildTest : public CurveSettingsTest
{
protected:
    void SetUp() override
    {
        CurveSettingsTest::SetUp();
        MakeData("[FZ View settings]\n  FZ Number of Views: 1\n"
                 "  FZ Channel for view#1: Normal Force\n  FZ Selected unit for view#1: V\n");
    }
    void TearDown() override
    {
        SetCurveDAData(CURVE_KIND_FZ, nullptr);
        m_pData.reset();
        CurveSettingsTest::TearDown();
    }
    // The display data anew from this FZ file, registered.
    void MakeData(const std::string& strContent)
    {
        SetCurveDAData(CURVE_KIND_FZ, nullptr);
        m_pData.reset();
        OpenPair(CURVE_KIND_FZ, strContent);
        m_pData = std::make_unique<CFZDAData>(CURVE_KIND_NAME_FZ);
        SetCurveDAData(CURVE_KIND_FZ, m_pData.get());
    }
    // Sizes the run; every curve's tables say N points each way.
    CCurveDAArray& Run(int C, int N)
    {
        CCurveAcqSettings& s = *m_pData->m_pSettings;
        s.m_iNumberOfCurves = s.m_iNumberOfCurvesToAcquire = C;
        s.m_iNumberOfPoints = N;
        s.m_bFirstForward = true;
        s.m_bForwardAndBackward = true;
        s.AllocateCurveTables();
        s.AllocateInitialStates();
        for (int c = 0; c < C; c++)
            s.m_piForwardPoints[static_cast<size_t>(c)] = s.m_piBackwardPoints[static_cast<size_t>(c)] = N;
        EXPECT_TRUE(s.m_pCurveDAArray->Allocate(C, N));
        m_pData->CreateCurves(m_pData->GetNumberOfViews(false), N, 2);
        return *s.m_pCurveDAArray;
    }
    CCurveAcqSettings& Settings() { return *m_pData->m_pSettings; }

    std::unique_ptr<CFZDAData> m_pData;
};

inline float Scaled(double lfValue)
{
    return static_cast<float>(lfValue * CDsp::GetVoltsPerDACUnit());
}

// A saved curve read back through the format table; null (with a failure) when it is not one.
inline std::unique_ptr<CCurve> ReadCurveFile(const std::filesystem::path& path)
{
    CZoltStream stream;
    EXPECT_TRUE(stream.Open(path.string().c_str())) << path;
    const CGraphReader reader;
    CGraph* pGraph = nullptr;
    const int iResult = reader.ReadSingleGraph(&stream, &pGraph, nullptr, GRAPH_FILE_TYPE_NONE);
    std::unique_ptr<CGraph> pOwned(pGraph);
    EXPECT_EQ(iResult, GRAPH_READ_OK) << path;
    if (!pGraph || !pGraph->IsCurve())
        return nullptr;
    return std::unique_ptr<CCurve>(static_cast<CCurve*>(pOwned.release()));
}
