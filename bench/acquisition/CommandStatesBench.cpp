#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/acquisition/BenchProgram.h"
#include "console/MainDAFrame.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessagePump.h"
#include "shell/ItemStateConditions.h"
#include "shell/ZoltToolBar.h"

namespace
{
// An item's state asked and dropped, as a menu item's would be set.
class CSinkCmdUI : public CCmdUI
{
public:
    void Enable(BOOL bOn) override { m_nEnabled += bOn ? 1 : 0; }
    void SetCheck(int nCheck) override { m_nChecked += nCheck; }
    void SetText(const char*) override {}
    int m_nEnabled = 0;
    int m_nChecked = 0;
};

void CollectItems(CMenu* pMenu, std::vector<UINT>& arrItems)
{
    for (int i = 0; pMenu && i < pMenu->GetMenuItemCount(); ++i)
    {
        if (CMenu* pSub = pMenu->GetSubMenu(i))
            CollectItems(pSub, arrItems);
        else if (const UINT nID = pMenu->GetMenuItemID(i); nID != 0 && nID != static_cast<UINT>(-1))
            arrItems.push_back(nID);
    }
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One command-update pass of the acquiring face (every menu item, every toolbar button, every bar
// by its list), against the yardstick of a plain loop evaluating the same items' conditions;
// ratio = pass / loop.
void BM_CommandUpdatePass(benchmark::State& state)
{
    CBenchProgram program("CommandStatesBench");
    CMainDAFrame* pFrame = program.Frame();
    if (!pFrame || !pFrame->StartAcquisition(TRUE, ""))
    {
        state.SkipWithError("the acquisition did not start");
        return;
    }
    PumpPendingMessages();
    std::vector<UINT> arrItems;
    CollectItems(pFrame->GetMenu(), arrItems);
    std::vector<const CItemStateConditions*> arrLists;
    for (const UINT nID : arrItems)
        if (const CItemStateConditions* pList = pFrame->GetConditions(nID))
            arrLists.push_back(pList);
    double lfPass = 0.0;
    double lfToolBars = 0.0;
    double lfLoop = 0.0;
    int nSeen = 0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        CSinkCmdUI item;
        for (const UINT nID : arrItems)
        {
            item.m_nID = nID;
            pFrame->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &item, nullptr);
        }
        const auto startToolBars = std::chrono::steady_clock::now();
        for (CZoltToolBar* pBar : pFrame->GetToolBars())
            if (pBar)
                pBar->OnUpdateCmdUI(pFrame, TRUE);
        lfToolBars += Seconds(startToolBars);
        pFrame->EnableDialogBarsByConditions();
        lfPass += Seconds(start);
        start = std::chrono::steady_clock::now();
        for (const CItemStateConditions* pList : arrLists)
        {
            bool bAll = true;
            for (const CSystemCondition& condition : pList->m_arrEnableConditions)
                bAll = condition.IsMet() && bAll;
            for (const CSystemCondition& condition : pList->m_arrCheckConditions)
                bAll = condition.IsMet() && bAll;
            nSeen += bAll ? 1 : 0;
        }
        lfLoop += Seconds(start);
        benchmark::DoNotOptimize(item.m_nEnabled + nSeen);
    }
    const double lfIterations = static_cast<double>(state.iterations());
    state.counters["items"] = benchmark::Counter(static_cast<double>(arrItems.size()));
    state.counters["lists"] = benchmark::Counter(static_cast<double>(arrLists.size()));
    state.counters["pass_us"] = benchmark::Counter(lfPass * 1e6 / lfIterations);
    state.counters["toolbars_us"] = benchmark::Counter(lfToolBars * 1e6 / lfIterations);
    state.counters["loop_us"] = benchmark::Counter(lfLoop * 1e6 / lfIterations);
    state.counters["ratio"] = benchmark::Counter(lfLoop > 0.0 ? lfPass / lfLoop : 0.0);
    pFrame->FinishAcquisition();
}
BENCHMARK(BM_CommandUpdatePass)->Unit(benchmark::kMicrosecond);
} // namespace
