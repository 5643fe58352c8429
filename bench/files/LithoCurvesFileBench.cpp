#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "bench/files/RawFiles.h"
#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "data/LithoCurves.h"
#include "files/GraphReader.h"
#include "foundation/ImageHeader.h"
#include "foundation/ZoltStream.h"
#include "tests/common/TemporaryFolder.h"

namespace
{
constexpr int LITHO_CURVES = 100;
constexpr int LITHO_CURVE_POINTS = 10000;

// A run of 100 strokes of 10,000 points each over a 256 x 256 image, in one lithography-curves
// file written once.
struct BenchLithoCurves_t
{
    BenchLithoCurves_t()
    {
        CLithoCurves curves;
        auto pImage = std::make_unique<CImageSTM>();
        pImage->SetSize(256, 256);
        std::mt19937_64 random(9);
        std::uniform_real_distribution<double> noise(-1.0, 1.0);
        for (int r = 0; r < 256; ++r)
            for (int c = 0; c < 256; ++c)
                pImage->m_mxData[r][c] = noise(random);
        pImage->SetXAmplitude(CMeasure(1000.0, "nm"));
        pImage->SetYAmplitude(CMeasure(1000.0, "nm"));
        pImage->UpdateLimits();
        curves.SetBaseImage(std::move(pImage));
        for (int k = 0; k < LITHO_CURVES; ++k)
        {
            auto pCurve = std::make_unique<CCurve>("nm", "nA", 0);
            pCurve->SetSize(1, LITHO_CURVE_POINTS, true);
            for (int i = 0; i < LITHO_CURVE_POINTS; ++i)
                pCurve->SetPoint(0, i, i * 0.01, noise(random));
            pCurve->GetHeader()->SetRealPoint(CLithoCurves::SECTION_POSITION, CLithoCurves::KEY_START_POINT,
                                              0, k);
            pCurve->GetHeader()->SetRealPoint(CLithoCurves::SECTION_POSITION, CLithoCurves::KEY_END_POINT,
                                              100, k);
            curves.AddCurve(std::move(pCurve));
        }
        path = (folder.Path() / "run.litho.curves").string();
        bWritten = CGraph::SaveNativeFileThroughTemporaryFile(&curves, path.c_str()) != FALSE;
        std::error_code error;
        fileSize = static_cast<std::size_t>(std::filesystem::file_size(path, error));
    }

    CTemporaryFolder folder;
    std::string path;
    bool bWritten = false;
    std::size_t fileSize = 0;
};

BenchLithoCurves_t& Run()
{
    static BenchLithoCurves_t run;
    return run;
}

bool ReadLithoCurvesFile(const BenchLithoCurves_t& bench)
{
    const CGraphReader reader;
    CZoltStream stream;
    CString owner;
    CString kind;
    if (!stream.Open(bench.path.c_str()) || !stream.ReadString(owner) || !stream.ReadString(kind))
        return false;
    std::unique_ptr<CLithoCurves> pCurves(reader.ReadNativeLithoCurves(&stream));
    return pCurves && pCurves->GetCurveCount() == LITHO_CURVES;
}

// The native reader as the format table calls it: the stream after the kind line. Yardstick: the
// same bytes with the C library into new memory.
void LithoCurvesFileRead(benchmark::State& state)
{
    BenchLithoCurves_t& bench = Run();
    if (!bench.bWritten)
    {
        state.SkipWithError("cannot write the lithography-curves file");
        return;
    }
    MeasureAgainstYardstick(
        state, [&] { return ReadLithoCurvesFile(bench); },
        [&] { return ReadRawFileIntoNewMemory(bench.path, bench.fileSize); });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench.fileSize));
}
BENCHMARK(LithoCurvesFileRead)->Unit(benchmark::kMillisecond);
} // namespace
