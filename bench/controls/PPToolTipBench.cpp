#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QUrl>

#include "controls/PPToolTip.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/Wnd.h"

namespace
{
// The tip of a disabled control with its two conditions, as the dialogs show it.
const char TIP_TEXT[] =
    "Approach the tip<br><br><hr color=#000000><br><br>To use this feature, these conditions "
    "must be met:<br><br><icon idres=813 width=14 height=14> <i>The microscope is "
    "connected</i><br><icon idres=812 width=14 height=14> A tip is mounted<br>";
// The same text in Qt's own rich text, the icons as images of the same size.
const char QT_TEXT[] =
    "Approach the tip<br><br><hr><br><br>To use this feature, these conditions must be "
    "met:<br><br><img src=\"icon:no\" width=\"14\" height=\"14\"> <i>The microscope is "
    "connected</i><br><img src=\"icon:yes\" width=\"14\" height=\"14\"> A tip is mounted<br>";
constexpr POINT CURSOR = {300, 400};

// An owner window and its balloon tip, made once.
struct BenchTip_t
{
    BenchTip_t()
    {
        bReady = CGuiApplication::StartForTests() &&
                 owner.CreateEx(0, nullptr, "Owner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0) &&
                 tip.Create(&owner, TRUE);
    }
    CWnd owner;
    CPPToolTip tip;
    bool bReady = false;
};

BenchTip_t& Tip()
{
    static BenchTip_t s_tip;
    return s_tip;
}

void LoadQtText(QTextDocument& document)
{
    QImage icon(14, 14, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::green);
    document.addResource(QTextDocument::ImageResource, QUrl("icon:no"), icon);
    document.addResource(QTextDocument::ImageResource, QUrl("icon:yes"), icon);
    document.setDocumentMargin(0);
    document.setHtml(QT_TEXT);
    document.setTextWidth(document.idealWidth());
}

void DrawQtText(QTextDocument& document, QImage& image)
{
    image.fill(Qt::transparent);
    QPainter painter(&image);
    document.documentLayout()->draw(&painter, QAbstractTextDocumentLayout::PaintContext());
}

// A repaint of the tip on display: the text layer over its background, the border, the shadow
// and the blend, into the layered window.
void TipRepaint(benchmark::State& state)
{
    BenchTip_t& bench = Tip();
    if (!bench.bReady)
    {
        state.SkipWithError("no tip window");
        return;
    }
    bench.tip.ShowHelpTooltip(CURSOR, 0, TIP_TEXT, TIP_BOTTOMEDGE_LEFT);
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.tip.SendMessage(WM_TIP_REPAINT_REQUEST));
    bench.tip.HideNow();
}
BENCHMARK(TipRepaint)->Unit(benchmark::kMillisecond);

// The yardstick of the repaint: Qt drawing the laid-out text into an image of the tip's size.
void QtTextDraw(benchmark::State& state)
{
    QTextDocument document;
    LoadQtText(document);
    QImage image(document.size().toSize() + QSize(30, 46), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        DrawQtText(document, image);
}
BENCHMARK(QtTextDraw)->Unit(benchmark::kMillisecond);

// A tip shown from its text: laid out, placed, its region and background made, and drawn.
void TipDisplay(benchmark::State& state)
{
    BenchTip_t& bench = Tip();
    if (!bench.bReady)
    {
        state.SkipWithError("no tip window");
        return;
    }
    for (auto _ : state)
    {
        bench.tip.ShowHelpTooltip(CURSOR, 0, TIP_TEXT, TIP_BOTTOMEDGE_LEFT);
        benchmark::DoNotOptimize(bench.tip.SendMessage(WM_TIP_REPAINT_REQUEST));
        bench.tip.HideNow();
    }
}
BENCHMARK(TipDisplay)->Unit(benchmark::kMillisecond);

// The yardstick of the display: Qt laying the same text out and drawing it.
void QtTextLayoutAndDraw(benchmark::State& state)
{
    QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
    {
        QTextDocument document;
        LoadQtText(document);
        DrawQtText(document, image);
    }
}
BENCHMARK(QtTextLayoutAndDraw)->Unit(benchmark::kMillisecond);
} // namespace
