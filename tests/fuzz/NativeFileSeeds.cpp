#include "fuzz/NativeFileSeeds.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "common/MovieFiles.h"
#include "common/NativeFileBytes.h"
#include "common/SpectroscopyDataSets.h"
#include "common/TemporaryFolder.h"
#include "data/Curve.h"
#include "data/CurveFZ.h"
#include "data/CurveHistogram.h"
#include "data/CurveIV.h"
#include "data/CurveIZ.h"
#include "data/CurveProfile.h"
#include "data/CurveZV.h"
#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "data/LithoCurves.h"
#include "files/NativeCurveFile.h"
#include "foundation/ImageHeader.h"
#include "platform/win/File.h"

namespace
{
// What a writer of the program puts into a file.
std::string WrittenBytes(const std::function<BOOL(CFile*)>& write)
{
    const CTemporaryFolder folder;
    const std::string path = (folder.Path() / "seed").string();
    {
        CFile file;
        if (!folder.IsValid() || !file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite) ||
            !write(&file))
            return std::string();
    }
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a writer of the program puts into the file at a path.
std::string ExportedBytes(const std::function<BOOL(const CString&)>& write)
{
    const CTemporaryFolder folder;
    const std::string path = (folder.Path() / "seed").string();
    if (!folder.IsValid() || !write(path.c_str()))
        return std::string();
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::unique_ptr<CImageSTM> MakeImage(int rows, int columns)
{
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            pImage->m_mxData[r][c] = (r * 7 + c * 3) % 11 - 5.5;
    pImage->SetZAmplitude(CMeasure(1.0, "nm"));
    pImage->UpdateZAmplitude();
    pImage->SetXAmplitude(CMeasure(250.0, "nm"));
    pImage->SetYAmplitude(CMeasure(125.0, "nm"));
    return pImage;
}

std::string SerializedImage(bool bFloat, bool bViewSettings)
{
    const std::unique_ptr<CImageSTM> pImage = MakeImage(3, 4);
    pImage->SetSaveAsFloat(bFloat);
    pImage->SetSaveViewSettings(bViewSettings);
    return WrittenBytes([&](CFile* pFile) { return pImage->Serialize(pFile); });
}

// 16-bit counts behind a header without a data type, as the acquisition and older versions write.
std::string CountsImage(bool bLinearCalibration)
{
    CImageHeader header;
    header.AddTitleLine(NATIVE_FILE_OWNER_LINE);
    header.AddTitleLine(NATIVE_IMAGE_KIND_LINE);
    header.SetInt(CZoltImage::SECTION_GENERAL_INFO, CZoltImage::KEY_NUMBER_OF_ROWS, 2);
    header.SetInt(CZoltImage::SECTION_GENERAL_INFO, CZoltImage::KEY_NUMBER_OF_COLUMNS, 3);
    header.SetMeasure(CZoltImage::SECTION_GENERAL_INFO, CZoltImage::KEY_Z_AMPLITUDE, CMeasure(2.5, "nm"));
    header.SetBool(CZoltImage::SECTION_GENERAL_INFO, CImageSTM::KEY_LINEAR_CALIBRATION_IMAGE,
                   bLinearCalibration);
    std::string block;
    for (const short count : {-32768, -1, 0, 1, 1000, 32767})
    {
        block += static_cast<char>(count & 0xFF);
        block += static_cast<char>((count >> 8) & 0xFF);
    }
    const CString text = header.BuildHeaderText();
    return std::string(text.GetString(), static_cast<std::size_t>(text.GetLength())) + block;
}

// A map of 2 x 3 pixels and four ramp points as the program saves it, with or without its view
// settings.
std::string SavedMap(bool bViewSettings)
{
    const std::unique_ptr<CImageSpectroscopyImaging> pMap = MakeDataSet(
        2, 3, 4, [](int c, int r, int k) { return c - 2.5 * r + 0.25 * k; },
        [](int k) { return 0.5 * k - 1; });
    pMap->SetSavedWithViewSettings(bViewSettings);
    return ExportedBytes([&](const CString& path) { return pMap->SaveToFile(path, pMap->GetTopography()); });
}

std::string WrittenCurve(const char* pFileTitle)
{
    std::unique_ptr<CCurve> pCurve(CreateCurveForFileTitle(pFileTitle));
    if (!pCurve)
        return std::string();
    pCurve->SetSize(2, 5, true);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 5; ++i)
            pCurve->SetPoint(j, i, i * 0.5 - j, (j + 1) * 1e-3 * i);
    pCurve->SetNumberOfPoints(1, 4);
    pCurve->SetLineName(0, "forward");
    pCurve->UpdateLimits(false);
    return WrittenBytes([&](CFile* pFile) { return pCurve->Write(pFile); });
}
// A run's curves as the program saves them: one taken at a point, one along a stroke of two lines.
std::string SavedLithoCurves()
{
    CLithoCurves curves;
    curves.SetBaseImage(MakeImage(2, 3));
    std::unique_ptr<CCurve> pPoint(CreateCurveForFileTitle(CCurve::FILE_TITLE_GENERIC));
    std::unique_ptr<CCurve> pStroke(CreateCurveForFileTitle("IV curve file"));
    if (!pPoint || !pStroke)
        return std::string();
    pPoint->SetSize(1, 3, true);
    pStroke->SetSize(2, 4, true);
    for (int i = 0; i < 4; ++i)
    {
        if (i < 3)
            pPoint->SetPoint(0, i, i, i * i);
        pStroke->SetPoint(0, i, i * 10.0, -i);
        pStroke->SetPoint(1, i, i * 10.0, i);
    }
    pPoint->GetHeader()->SetRealPoint(CLithoCurves::SECTION_POSITION, CLithoCurves::KEY_ACQUISITION_POINT, 10,
                                      20);
    pStroke->GetHeader()->SetRealPoint(CLithoCurves::SECTION_POSITION, CLithoCurves::KEY_START_POINT, 0, 0);
    pStroke->GetHeader()->SetRealPoint(CLithoCurves::SECTION_POSITION, CLithoCurves::KEY_END_POINT, 30, 0);
    curves.AddCurve(std::move(pPoint));
    curves.AddCurve(std::move(pStroke));
    return WrittenBytes([&](CFile* pFile) { return curves.Serialize(pFile); });
}
} // namespace

std::vector<FuzzSeed_t> NativeImageSeeds()
{
    return {{"image-double", SerializedImage(false, false)},
            {"image-float-view", SerializedImage(true, true)},
            {"image-counts", CountsImage(false)},
            {"image-counts-linear", CountsImage(true)}};
}

std::vector<FuzzSeed_t> NativeCurveSeeds()
{
    std::vector<FuzzSeed_t> seeds;
    for (const char* pTitle :
         {CCurve::FILE_TITLE_GENERIC, CCurveFZ::FILE_TITLE, CCurveHistogram::FILE_TITLE, CCurveIV::FILE_TITLE,
          CCurveIZ::FILE_TITLE, CCurveProfile::FILE_TITLE, CCurveZV::FILE_TITLE})
    {
        std::string name = std::string("curve-") + pTitle;
        for (char& ch : name)
            if (ch == ' ')
                ch = '-';
        seeds.push_back({name, WrittenCurve(pTitle)});
    }
    // The older layouts have no writer any more: their header lines end at a line of '='.
    seeds.push_back({"curve-version-2",
                     "Zolt file copyright ZQK\r\nIV Derivate curve version 2.0\r\nskipped\r\n"
                     "Number of lines: 2\r\nNumber of points: 3\r\nX axis unit: mV\r\n"
                     "Set Point: 0.2\r\nBias: 100\r\nFirst Backward\r\n======\r\n"
                     "1 10 1 20\r\n2 11 2 21\r\n3 12 3 22\r\n"});
    seeds.push_back({"curve-version-1-shared-x",
                     "Zolt file copyright ZQK\r\nFZ curve Version 1.1\r\n=======\r\n"
                     "FZcurve size: 100 nm x 2.5 nA\r\nAquisition point: (1.5, 2)\r\nY axis text: I\r\n"
                     "======\r\n1 10 20\r\n2 11 21\r\n3 12 22\r\n\r\n"});
    seeds.push_back({"curve-version-1-pairs", "Zolt file copyright ZQK\r\nIV curve Version 1.0\r\n=\r\n"
                                              "X axis unit: mV\r\n======\r\n1 10 2 20\r\n3 30 4 40"});
    return seeds;
}

std::vector<FuzzSeed_t> NativeAsciiSeeds()
{
    const std::unique_ptr<CImageSTM> pImage = MakeImage(3, 4);
    return {{"ascii-matrix",
             ExportedBytes([&](const CString& path) { return pImage->ExportAsciiMatrix(path, false); })},
            {"ascii-matrix-labelled",
             ExportedBytes([&](const CString& path) { return pImage->ExportAsciiMatrix(path, true); })},
            {"ascii-xyz", ExportedBytes([&](const CString& path) { return pImage->ExportAsciiXYZ(path); })},
            {"ascii-matrix-by-hand",
             "Zolt file copyright ZQK\r\nZolt ASCII Matrix file\r\nX Amplitude: 1 nm\r\n"
             "Y Amplitude: 2 \xB5m\r\nZ Amplitude: 5 pA\r\n\r\n1 -2e-3\t3\r\n4 5 6 7\r\n"},
            {"ascii-xyz-by-hand",
             "Zolt file copyright ZQK\r\nZolt ASCII XYZ file\r\nX[nm]\t\tY[nm]\t\tZ[pA]\r\n\r\n"
             " 0 0 1\r\n1 0 2 9\r\n0 1 3\r\n1 1 4\r\n"}};
}

std::vector<FuzzSeed_t> NativeMovieAndMapSeeds()
{
    MovieFile_t doubles;
    doubles.iRows = 2;
    doubles.iColumns = 3;
    for (int f = 0; f < 3; ++f)
        doubles.frames.push_back(CountingFrame(2, 3, 10.0 * f));
    doubles.strOtherSections = "\r\n[Offsets List]\r\n\r\n    Frame 7 offset: (1 nm, 2 nm)\r\n";
    MovieFile_t counts = doubles;
    counts.strDataType = "short";
    counts.strGeneralLines = "    Z Amplitude: 20 nm\r\n";
    counts.strOtherSections = "\r\n[Miscellaneous]\r\n\r\n    Maximum: 25\r\n    Minimum: 0\r\n";
    // Before the size line the frames were placed from byte 512.
    const std::string oldHeader =
        "Zolt file copyright ZQK\r\nMovie Image file\r\n" + MovieSections(doubles) + "\r\n[Header end]\r\n";
    std::string oldMovie = oldHeader + std::string(512 - std::min<std::size_t>(oldHeader.size(), 512), ' ');
    oldMovie += MovieBlock(doubles);
    const std::vector<short> mapValues = {1, 2, 3, 4, -1, -2, -3, -4, 32767, -32768, 0, 5};
    return {
        {"movie-double", MovieBytes(doubles)},
        {"movie-counts", MovieBytes(counts)},
        {"movie-without-size-line", oldMovie},
        {"map-double", SavedMap(false)},
        {"map-double-view", SavedMap(true)},
        {"map-short",
         NativeFileBytes("Spectroscopy Imaging Image file",
                         "[General Info]\r\n\r\n    Image Data Type: short\r\n    Number of columns: 2\r\n"
                         "    Number of points per ramp: 2\r\n    Number of rows: 2\r\n",
                         ValueBlock(mapValues))}};
}

std::vector<FuzzSeed_t> NativeLithoCurvesSeeds()
{
    const std::string saved = SavedLithoCurves();
    // The base image alone, then a curve of the older header between its two "======" lines.
    CLithoCurves alone;
    alone.SetBaseImage(MakeImage(1, 2));
    const std::string base = WrittenBytes([&](CFile* pFile) { return alone.Serialize(pFile); });
    const std::vector<double> points = {0.0, 1.0, 0.5, 2.0};
    const std::string oldHeader = "======\r\nX axis unit: V\r\nNumber of lines: 1\r\nNumber of points: 2\r\n";
    std::vector<FuzzSeed_t> seeds = {
        {"litho-curves", saved},
        {"litho-curves-old-block", base + oldHeader + "======\r\n" + ValueBlock(points)},
        {"litho-curves-old-block-without-end", base + oldHeader + ValueBlock(points)}};
    // Damaged files, each a way the reader must stop before it allocates or reads beyond the
    // bytes: the stroke cut short in its header or its points, its counts beyond the file, at the
    // top of the int range or negative, and the base image cut short.
    const std::size_t stroke = saved.find("IV curve file\r\n");
    if (stroke == std::string::npos)
        return seeds;
    const auto withCount = [&](const char* pKey, const char* pValue)
    {
        std::string damaged = saved;
        const std::string key = std::string("    ") + pKey + ": ";
        const std::size_t at = damaged.find(key, stroke);
        const std::size_t end = at == std::string::npos ? at : damaged.find("\r\n", at);
        if (end == std::string::npos)
            return damaged;
        return damaged.replace(at + key.size(), end - at - key.size(), pValue);
    };
    seeds.push_back({"litho-curves-stroke-header-cut", saved.substr(0, stroke + 30)});
    seeds.push_back({"litho-curves-stroke-points-cut", saved.substr(0, saved.size() - 8)});
    seeds.push_back({"litho-curves-points-beyond-the-file", withCount("Number of points", "500")});
    seeds.push_back({"litho-curves-lines-int-max", withCount("Number of lines", "2147483647")});
    seeds.push_back({"litho-curves-points-int-max", withCount("Number of points", "2147483647")});
    seeds.push_back({"litho-curves-negative-lines", withCount("Number of lines", "-2")});
    const std::size_t first = saved.find(std::string(CCurve::FILE_TITLE_GENERIC) + "\r\n");
    if (first > 8 && first < stroke)
        seeds.push_back({"litho-curves-base-image-cut", saved.substr(0, first - 8)});
    return seeds;
}
