#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/CurveAccessors.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/CurveDAArray.h"
#include "acquisition/DADoc.h"
#include "acquisition/FZDAData.h"
#include "acquisition/GlobalAccessors.h"
#include "common/TemporaryFolder.h"
#include "common/TestChannels.h"
#include "dsp/DummyDsp.h"
#include "dsp/ScriptedDsp.h"
#include "foundation/IniFile.h"

namespace
{
constexpr int POINTS = 4096;
constexpr int VIEWS = 8;

// One force curve of 4096 points each way from the board's queue into the arrays and the display
// curves of eight views, each on a channel of its own.
class CCurvePath
{
public:
    CCurvePath()
    {
        std::string strViews = "[FZ View settings]\n  FZ Number of Views: 8\n";
        for (int v = 1; v <= VIEWS; v++)
        {
            CString strName;
            strName.Format("Channel %d", v);
            AddTestInputChannel(*m_doc.GetChannelsManagerInput(), strName, v - 1, v)->SetEnabled(true);
            strViews += "  FZ Channel for view#" + std::to_string(v) + ": " + strName.GetString() + "\n";
            strViews += "  FZ Selected unit for view#" + std::to_string(v) + ": V\n";
        }
        SetDADoc(&m_doc);
        const std::string strDefaults = m_folder.WriteFile("DefaultFz.ini", "");
        const std::string strUser = m_folder.WriteFile("Fz.ini", strViews);
        m_pIni = std::make_unique<CIniFile>(strUser.c_str(), strDefaults.c_str());
        m_pIni->m_bWarningsOff = true;
        m_pIni->m_bSaveOnDestroy = false;
        SetCurveIniFile(CURVE_KIND_FZ, m_pIni.get());
        SetDsp(&m_board);
        m_pData = std::make_unique<CFZDAData>(CURVE_KIND_NAME_FZ);
        SetCurveDAData(CURVE_KIND_FZ, m_pData.get());
        CCurveAcqSettings& s = Settings();
        s.m_iNumberOfCurves = s.m_iNumberOfCurvesToAcquire = 1;
        s.m_iNumberOfPoints = POINTS;
        s.AllocateCurveTables();
        s.AllocateInitialStates();
        s.m_piForwardPoints[0] = s.m_piBackwardPoints[0] = POINTS;
        s.m_pCurveDAArray->Allocate(1, POINTS);
        m_pData->CreateCurves(m_pData->GetNumberOfViews(false), POINTS, 2);
        for (const bool bForward : {true, false})
            m_arrBlocks.push_back(CScriptedDsp::MakeBlock(
                DSP_BLOCK_GENERAL_DATA, CScriptedDsp::MakeCurvePayload(0, POINTS, bForward)));
    }
    ~CCurvePath()
    {
        SetCurveDAData(CURVE_KIND_FZ, nullptr);
        m_pData.reset();
        SetDsp(nullptr);
        SetCurveIniFile(CURVE_KIND_FZ, nullptr);
        SetDADoc(nullptr);
    }
    CCurveAcqSettings& Settings() const { return *m_pData->m_pSettings; }
    int Views() const { return m_pData->GetNumberOfViews(false); }
    // Both blocks queued as the board's thread queues them.
    void Queue()
    {
        for (const DspDataBlock& block : m_arrBlocks)
            m_board.OnDataBlock(block);
    }
    // What the worker and the page do with one curve: both ramps read and stored, every view drawn.
    bool Collect()
    {
        CCurveAcqSettings& s = Settings();
        const bool bForward = s.ReadCurveData(POINTS, nullptr);
        s.m_pCurveDAArray->StoreCurve(0, &s, &CCurveDAArray::SetForwardValue);
        const bool bBackward = s.ReadCurveData(POINTS, nullptr);
        s.m_pCurveDAArray->StoreCurve(0, &s, &CCurveDAArray::SetBackwardValue);
        s.m_pCurveDAArray->BuildAllViews(0, 0);
        return bForward && bBackward;
    }
    const std::vector<DspDataBlock>& Blocks() const { return m_arrBlocks; }

private:
    CTemporaryFolder m_folder;
    CDADoc m_doc;
    std::unique_ptr<CIniFile> m_pIni;
    CDummyDsp m_board;
    std::unique_ptr<CFZDAData> m_pData;
    std::vector<DspDataBlock> m_arrBlocks;
};

void BM_CurveFromQueuedBlocksToDisplayCurves(benchmark::State& state)
{
    CCurvePath path;
    if (path.Views() != VIEWS)
    {
        state.SkipWithError("the eight views were not made");
        return;
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        path.Queue();
        state.ResumeTiming();
        if (!path.Collect())
        {
            state.SkipWithError("a block did not come");
            return;
        }
    }
}
BENCHMARK(BM_CurveFromQueuedBlocksToDisplayCurves)->Unit(benchmark::kMillisecond);

// The yardstick: the same blocks' words copied once.
void BM_MemcpyOfTheCurveBlocks(benchmark::State& state)
{
    CCurvePath path;
    std::vector<int> arrTarget(path.Blocks()[0].size());
    for (auto _ : state)
        for (const DspDataBlock& block : path.Blocks())
        {
            std::memcpy(arrTarget.data(), block.data(), block.size() * sizeof(int));
            benchmark::DoNotOptimize(arrTarget.data());
            benchmark::ClobberMemory();
        }
}
BENCHMARK(BM_MemcpyOfTheCurveBlocks)->Unit(benchmark::kMillisecond);
} // namespace
