#include <chrono>
#include <memory>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <benchmark/benchmark.h>

#include "controls/DialogResizing.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessagePump.h"
#include "shell/CommonApp.h"

namespace
{
constexpr UINT IDD_BENCH = 0x7CE1;
constexpr UINT IDC_FIRST = 0x7CE2;
constexpr int CONTROLS = 200;
constexpr int COLUMNS = 10;
constexpr int CELL_WIDTH = 100;
constexpr int CELL_HEIGHT = 30;
constexpr int WIDTH = COLUMNS * CELL_WIDTH;
constexpr int HEIGHT = CONTROLS / COLUMNS * CELL_HEIGHT;
// The four kinds of the dialogs' controls, in turn.
constexpr const char* CLASSES[] = {"Edit", "Static", "Button", "ComboBox"};

RECT Cell(int i)
{
    const int x = i % COLUMNS * CELL_WIDTH + 5;
    const int y = i / COLUMNS * CELL_HEIGHT + 5;
    return {x, y, x + CELL_WIDTH - 10, y + CELL_HEIGHT - 10};
}

// The dialog of 200 controls made and laid out at one and a half times its size.
void BuildDialog()
{
    CDialogResizing dialog(IDD_BENCH);
    dialog.SetTemplateSize(WIDTH, HEIGHT);
    for (int i = 0; i < CONTROLS; ++i)
        dialog.AddItem(CLASSES[i % 4], "Text", i % 4 == 3 ? CBS_DROPDOWNLIST : 0, Cell(i),
                       IDC_FIRST + static_cast<UINT>(i));
    dialog.Create(IDD_BENCH);
    dialog.MoveWindow(0, 0, WIDTH * 3 / 2, HEIGHT * 3 / 2);
    benchmark::DoNotOptimize(dialog.GetControlPositions().data());
    dialog.DestroyWindow();
}

// The yardstick: the same 200 controls as plain Qt widgets in a plain window.
std::unique_ptr<QWidget> BuildWidgets()
{
    auto pWindow = std::make_unique<QWidget>();
    pWindow->resize(WIDTH, HEIGHT);
    for (int i = 0; i < CONTROLS; ++i)
    {
        QWidget* pChild = nullptr;
        switch (i % 4)
        {
        case 0:
            pChild = new QLineEdit("Text", pWindow.get());
            break;
        case 1:
            pChild = new QLabel("Text", pWindow.get());
            break;
        case 2:
            pChild = new QPushButton("Text", pWindow.get());
            break;
        default:
            pChild = new QComboBox(pWindow.get());
            break;
        }
        const RECT rect = Cell(i);
        pChild->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    }
    return pWindow;
}

using Clock = std::chrono::steady_clock;

// Each iteration times the dialog and then the yardstick, so both see the same load of the
// machine: "xQtWidgets" is the ratio of their times over the run and "qt_ms" the yardstick's time
// per iteration. Windows go after the timed part of each.
void ResizableDialogOf200Controls(benchmark::State& state)
{
    CGuiApplication::StartForTests();
    CCommonApp app;
    Clock::duration dialogs{}, widgets{};
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        BuildDialog();
        const Clock::time_point built = Clock::now();
        std::unique_ptr<QWidget> pWidgets = BuildWidgets();
        benchmark::DoNotOptimize(pWidgets.get());
        const Clock::time_point made = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(built - start).count());
        dialogs += built - start;
        widgets += made - built;
        pWidgets.reset();
        PumpPendingMessages();
    }
    state.counters["xQtWidgets"] =
        std::chrono::duration<double>(dialogs).count() / std::chrono::duration<double>(widgets).count();
    state.counters["qt_ms"] =
        std::chrono::duration<double, std::milli>(widgets).count() / static_cast<double>(state.iterations());
}
} // namespace

BENCHMARK(ResizableDialogOf200Controls)->UseManualTime()->Unit(benchmark::kMillisecond);
