#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QPixmap>
#include <QToolBar>

#include <benchmark/benchmark.h>

#include "foundation/HooksAPI.h"
#include "foundation/IniFile.h"
#include "platform/ui/ControlBar.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/StringResources.h"
#include "platform/ui/ToolBar.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ToolbarNames.h"
#include "shell/ZoltMainFrame.h"
#include "shell/ZoltToolBar.h"

namespace
{
constexpr int BARS = 5;
constexpr int BUTTONS = 12;
// Each bar: buttons 0-2 and 6-8 form two groups, separators after buttons 3 and 9.
constexpr int SEPARATOR_AFTER[] = {3, 9};
constexpr int ITEMS = BUTTONS + 2;
constexpr UINT FIRST_COMMAND = 33000;
constexpr UINT IMAGE_SHIFT = 100;

// The two sets the frame switches between, by document type.
const std::map<UINT, std::vector<UINT>> SETS = {
    {IDR_STM,
     {IDR_STM_PROCESSES, IDR_STM_FILTERS, IDR_STM_DIMENSION, IDR_STM_INFORMATION, IDR_NEWMOVIE_PROCESSES}},
    {IDR_CURVE,
     {IDR_CURVE_DISPLAY, IDR_CURVE_PROCESSES, IDR_CURVE_FZ_DISPLAY, IDR_CURVE_IV_DISPLAY,
      IDR_CURVE_ZV_DISPLAY}},
};

UINT Command(UINT nBar, int nButton)
{
    return FIRST_COMMAND + nBar * IMAGE_SHIFT + static_cast<UINT>(nButton);
}

CString ButtonText(UINT nBar, int nButton)
{
    CString strText;
    strText.Format("Tool %u.%d", nBar, nButton);
    return strText;
}

// The group line of buttons first to first + 2, the second one shown.
CString GroupLine(UINT nBar, int nFirst)
{
    return "Default visible button: " + ButtonText(nBar, nFirst + 1) + "; Non visible buttons: ; " +
           ButtonText(nBar, nFirst) + ", " + ButtonText(nBar, nFirst + 1) + ", " +
           ButtonText(nBar, nFirst + 2);
}

// The program's toolbar settings in a private folder, served to the layout's profile functions
// as the program serves them.
class CBenchApp : public CCommonApp
{
public:
    CBenchApp()
    {
        std::random_device seed;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100 && m_folder.empty(); ++attempt)
        {
            const std::filesystem::path candidate = base / ("zolt-bench-" + std::to_string(seed()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error))
                m_folder = candidate;
        }
        CIniFile::SetIniFolder(m_folder.string().c_str());
        m_pToolbarIni = std::make_unique<CIniFile>("Toolbar.ini", "", false, "", false, "", false);
        m_pToolbarIni->m_bSaveOnDestroy = false;
        m_pToolbarIni->m_bWarningsOff = true;
        m_pHooks = std::make_unique<CHooksAPI>(m_pToolbarIni.get(), nullptr);
        for (const auto& set : SETS)
            for (const UINT nBar : set.second)
                AddBar(nBar);
    }
    ~CBenchApp() override
    {
        m_pHooks.reset();
        m_pToolbarIni.reset();
        CIniFile::SetIniFolder("");
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
    CBenchApp(const CBenchApp&) = delete;
    CBenchApp& operator=(const CBenchApp&) = delete;

    CString GetIniPath() const override { return m_folder.string().c_str(); }
    CIniFile* GetToolbarIniFile() const override { return m_pToolbarIni.get(); }

private:
    // The bar's buttons, their texts and its two groups.
    void AddBar(UINT nBar)
    {
        std::vector<UINT> arrIDs;
        const int* pSeparator = SEPARATOR_AFTER;
        for (int i = 0; i < BUTTONS; ++i)
        {
            arrIDs.push_back(Command(nBar, i));
            RegisterStringResource(Command(nBar, i), "Runs the tool\n" + ButtonText(nBar, i));
            if (pSeparator != std::end(SEPARATOR_AFTER) && *pSeparator == i)
            {
                arrIDs.push_back(ID_TOOLBAR_SEPARATOR);
                ++pSeparator;
            }
        }
        RegisterToolBarResource(nBar, arrIDs);
        const CString strSection = GetToolbarName(nBar);
        m_pToolbarIni->SetString(strSection, "Group0", GroupLine(nBar, 0));
        m_pToolbarIni->SetString(strSection, "Group1", GroupLine(nBar, 6));
    }

    std::filesystem::path m_folder;
    std::unique_ptr<CIniFile> m_pToolbarIni;
    std::unique_ptr<CHooksAPI> m_pHooks;
};

// A main frame that builds the set of a document type as the program's frames do.
class CBenchFrame : public CZoltMainFrame
{
public:
    void SetToolBarsForResource(UINT nIDResource, bool bForce) override
    {
        if (!ChangeToolBars(nIDResource, bForce, "Toolbar.ini", true))
            return;
        CZoltToolBar* pPrevious = nullptr;
        for (const UINT nBar : SETS.at(nIDResource))
        {
            auto* pBar = new CZoltToolBar(nBar);
            m_arrToolBarIds.Add(nBar);
            m_arrToolBars.Add(pBar);
            if (!pBar->CreateInFrame(nBar, CBRS_ALIGN_TOP, this, pPrevious, 0, IDB_BITMAP_HEAD, 16, TRUE))
                return;
            pPrevious = pBar;
        }
        LoadToolBarsLayout(0);
    }
};

// The yardstick: as many plain Qt toolbars and actions, with images, in a plain main window.
void BuildQtToolBars(QMainWindow& window, const QPixmap& image)
{
    for (QToolBar* pOld : window.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        delete pOld;
    const QIcon icon(image);
    for (int nBar = 0; nBar < BARS; ++nBar)
    {
        auto* pBar = new QToolBar(QString::number(nBar), &window);
        for (int i = 0; i < ITEMS; ++i)
        {
            if (i == 4 || i == 11)
                pBar->addSeparator();
            else
                pBar->addAction(icon, QString::number(i));
        }
        window.addToolBar(Qt::TopToolBarArea, pBar);
    }
}

using Clock = std::chrono::steady_clock;

// Each iteration changes the frame's set (the old set's layout saved, its five bars written back
// and deleted, five bars with two groups each built, docked beside one another and laid out from
// the saved layout of the new type) and then rebuilds five plain Qt toolbars of as many items, so
// both see the same load of the machine: "xQtToolBars" is the ratio of their times over the run
// and "qt_ms" the yardstick's time per iteration. Both include the events they leave pending.
void ToolBarSetOfFiveWithGroupsRebuilt(benchmark::State& state)
{
    CGuiApplication::StartForTests();
    CBenchApp app;
    auto* pFrame = new CBenchFrame;
    pFrame->Create(nullptr, "Sets", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1200, 700));
    QMainWindow window;
    window.resize(1200, 700);
    window.show();
    QPixmap image(16, 16);
    image.fill(Qt::red);
    // Both sets once, so that each has a saved layout to load.
    pFrame->SetToolBarsForResource(IDR_STM, true);
    pFrame->SetToolBarsForResource(IDR_CURVE, true);
    PumpPendingMessages();
    UINT nNext = IDR_STM;
    Clock::duration sets{}, qt{};
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        pFrame->SetToolBarsForResource(nNext, false);
        PumpPendingMessages();
        const Clock::time_point built = Clock::now();
        BuildQtToolBars(window, image);
        PumpPendingMessages();
        const Clock::time_point made = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(built - start).count());
        sets += built - start;
        qt += made - built;
        nNext = nNext == IDR_STM ? IDR_CURVE : IDR_STM;
        benchmark::DoNotOptimize(pFrame->GetToolBars().GetSize());
    }
    state.counters["xQtToolBars"] =
        std::chrono::duration<double>(sets).count() / std::chrono::duration<double>(qt).count();
    state.counters["qt_ms"] =
        std::chrono::duration<double, std::milli>(qt).count() / static_cast<double>(state.iterations());
    pFrame->DestroyWindow();
    PumpPendingMessages();
}
} // namespace

BENCHMARK(ToolBarSetOfFiveWithGroupsRebuilt)->UseManualTime()->Unit(benchmark::kMillisecond);
