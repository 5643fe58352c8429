#include "tour/TourFiles.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "common/MovieFiles.h"
#include "common/VolumeDataSets.h"
#include "data/Curve.h"
#include "data/CurveFZ.h"
#include "data/CurveHistogram.h"
#include "data/CurveIV.h"
#include "data/CurveIZ.h"
#include "data/CurveProfile.h"
#include "data/CurveZV.h"
#include "data/ImageIsoSurface.h"
#include "data/ImageSTM.h"
#include "data/LithoCurves.h"
#include "foundation/FormattedString.h"
#include "foundation/ImageHeader.h"
#include "foundation/Measure.h"
#include "fuzz/FormatTableReaderSeeds.h"
#include "fuzz/InstrumentFileSeeds.h"
#include "platform/win/File.h"

namespace
{
std::string BigEndian(float value)
{
    std::uint32_t uBits = 0;
    std::memcpy(&uBits, &value, sizeof uBits);
    std::string strBytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        strBytes[static_cast<std::size_t>(i)] = static_cast<char>((uBits >> (24 - 8 * i)) & 0xFFu);
    return strBytes;
}
std::string LittleEndian(std::uint32_t uValue, int nBytes)
{
    std::string strBytes(static_cast<std::size_t>(nBytes), '\0');
    for (int i = 0; i < nBytes; ++i)
        strBytes[static_cast<std::size_t>(i)] = static_cast<char>((uValue >> (8 * i)) & 0xFFu);
    return strBytes;
}

// One directory entry of a SHORT or LONG value held in the entry itself.
std::string TiffEntry(std::uint16_t uTag, std::uint16_t uType, std::uint32_t uValue)
{
    const int nValueBytes = uType == 3 ? 2 : 4;
    return LittleEndian(uTag, 2) + LittleEndian(uType, 2) + LittleEndian(1, 4) +
           LittleEndian(uValue, nValueBytes) + std::string(static_cast<std::size_t>(4 - nValueBytes), '\0');
}
} // namespace

namespace tour_files
{
bool WriteGreyTiff(const std::filesystem::path& path)
{
    constexpr std::uint32_t WIDTH = 16;
    constexpr std::uint32_t HEIGHT = 8;
    constexpr std::uint32_t ENTRIES = 8;
    constexpr std::uint32_t DATA_OFFSET = 8 + 2 + ENTRIES * 12 + 4;
    std::string strBytes = "II" + LittleEndian(42, 2) + LittleEndian(8, 4) + LittleEndian(ENTRIES, 2);
    strBytes += TiffEntry(256, 3, WIDTH);
    strBytes += TiffEntry(257, 3, HEIGHT);
    strBytes += TiffEntry(258, 3, 16);
    strBytes += TiffEntry(259, 3, 1);
    strBytes += TiffEntry(262, 3, 1);
    strBytes += TiffEntry(273, 4, DATA_OFFSET);
    strBytes += TiffEntry(278, 3, HEIGHT);
    strBytes += TiffEntry(279, 4, WIDTH * HEIGHT * 2);
    strBytes += LittleEndian(0, 4);
    for (std::uint32_t r = 0; r < HEIGHT; ++r)
        for (std::uint32_t c = 0; c < WIDTH; ++c)
            strBytes += LittleEndian(c * 4000 + r * 100, 2);
    std::ofstream file(path, std::ios::binary);
    file.write(strBytes.data(), static_cast<std::streamsize>(strBytes.size()));
    return static_cast<bool>(file);
}

bool WriteRampImage(const std::filesystem::path& path)
{
    CImageSTM image;
    constexpr int ROWS = 64;
    constexpr int COLUMNS = 128;
    image.SetSize(ROWS, COLUMNS);
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLUMNS; ++c)
            image.m_mxData[r][c] = c / (COLUMNS - 1.0) + r / 200.0 + ((r * 7 + c * 3) % 5) / 100.0;
    image.UpdateLimits();
    image.SetXAmplitude(CMeasure(100.0, "nm"));
    image.SetYAmplitude(CMeasure(50.0, "nm"));
    image.SetZAmplitude(CMeasure(1.0, "nm"));
    return image.SaveToFile(path.string().c_str()) != FALSE;
}

bool WriteNanonisScan(const std::filesystem::path& path)
{
    constexpr int COLUMNS = 8;
    constexpr int ROWS = 6;
    std::string strBytes =
        ":NANONIS_VERSION:\n2\n:SCANIT_TYPE:\n              FLOAT            MSBFIRST\n"
        ":SCAN_PIXELS:\n       8 6\n:SCAN_RANGE:\n           1.000000E-8           2.000000E-8\n"
        ":SCAN_DIR:\nup\n:BIAS:\n1.000E-1\n:SCAN_ANGLE:\n0.000E+0\n"
        ":Z-Controller>Setpoint:\n1.000E-10\n:Z-Controller>Setpoint unit:\n A \n"
        ":Scan>channels:\nZ (m)\n:DATA_INFO:\n"
        "\tChannel\tName\tUnit\tDirection\tCalibration\tOffset\n"
        "\t14\tZ\tm\tboth\t1.000E+0\t0.000E+0\n\n:SCANIT_END:\n\n\n\x1a\x04";
    for (int iImage = 0; iImage < 2; ++iImage)
        for (int r = 0; r < ROWS; ++r)
            for (int c = 0; c < COLUMNS; ++c)
                strBytes +=
                    BigEndian(static_cast<float>((iImage == 0 ? c : COLUMNS - 1 - c) * 1e-10 + r * 1e-11));
    std::ofstream file(path, std::ios::binary);
    file << strBytes;
    return static_cast<bool>(file);
}

bool WriteCurve(const std::filesystem::path& path)
{
    CCurveIV curve("V", "nA", 0);
    constexpr int POINTS = 21;
    curve.SetSize(1, POINTS, true);
    for (int i = 0; i < POINTS; ++i)
    {
        const double lfV = -1.0 + 2.0 * i / (POINTS - 1);
        curve.SetPoint(0, i, lfV, lfV * lfV);
    }
    curve.UpdateLimits(false);
    return curve.SaveToFile(path.string().c_str()) != FALSE;
}

namespace
{
template <typename Curve>
bool WriteKindCurve(const std::filesystem::path& path, const char* pszXUnit, const char* pszYUnit)
{
    Curve curve(pszXUnit, pszYUnit, 0);
    constexpr int POINTS = 21;
    curve.SetSize(2, POINTS, true);
    for (int iLine = 0; iLine < 2; ++iLine)
        for (int i = 0; i < POINTS; ++i)
            curve.SetPoint(iLine, i, i, (i < 10 ? 0.0 : 0.04 * (i - 10)) + 0.01 * iLine + 0.001 * i * i);
    curve.UpdateLimits(false);
    return curve.SaveToFile(path.string().c_str()) != FALSE;
}
} // namespace

bool WriteForceCurve(const std::filesystem::path& path)
{
    return WriteKindCurve<CCurveFZ>(path, "nm", "V");
}

bool WriteProfileCurve(const std::filesystem::path& path)
{
    return WriteKindCurve<CCurveProfile>(path, "nm", "nm");
}

bool WriteHistogramCurve(const std::filesystem::path& path)
{
    return WriteKindCurve<CCurveHistogram>(path, "nm", "a.u.");
}

bool WriteCurrentDistanceCurve(const std::filesystem::path& path)
{
    return WriteKindCurve<CCurveIZ>(path, "nm", "nA");
}

bool WriteHeightVoltageCurve(const std::filesystem::path& path)
{
    return WriteKindCurve<CCurveZV>(path, "V", "nm");
}

bool WriteGenericCurve(const std::filesystem::path& path)
{
    return WriteKindCurve<CCurve>(path, "nm", "Hz");
}

bool WriteHeightsImage(const std::filesystem::path& path, const HeightsImage_t& heights)
{
    CImageSTM image;
    image.SetSize(heights.rows, heights.columns);
    for (int r = 0; r < heights.rows; ++r)
        for (int c = 0; c < heights.columns; ++c)
            image.m_mxData[r][c] = heights.height(r, c);
    image.UpdateLimits();
    image.SetXAmplitude(heights.xAmplitude);
    image.SetYAmplitude(heights.yAmplitude);
    image.SetZAmplitude(
        CMeasure(heights.lfZAmplitude != 0.0 ? heights.lfZAmplitude : image.GetMaximum() - image.GetMinimum(),
                 heights.pszZUnit));
    if (heights.pszChannel)
        image.SetAcquisitionChannel(heights.pszChannel);
    return image.SaveToFile(path.string().c_str()) != FALSE;
}

bool WritePitsImage(const std::filesystem::path& path, double lfLift)
{
    CImageSTM image;
    image.SetSize(64, 64);
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 64; ++c)
        {
            const bool bPit = (r >= 8 && r < 14 && c >= 8 && c < 14) ||
                              (r >= 30 && r < 40 && c >= 40 && c < 50) ||
                              (r >= 50 && r < 54 && c >= 10 && c < 14);
            image.m_mxData[r][c] = lfLift + (bPit ? 0.0 : 1.0);
        }
    image.UpdateLimits();
    image.SetXAmplitude(CMeasure(64.0, "nm"));
    image.SetYAmplitude(CMeasure(64.0, "nm"));
    image.SetZAmplitude(CMeasure(1.0, "nm"));
    if (lfLift != 0.0)
        image.SetRelativeZValue(true);
    return image.SaveToFile(path.string().c_str()) != FALSE;
}

bool WriteFrequencyShiftRamp(const std::filesystem::path& path)
{
    CCurve shift("nm", "Hz", 0);
    constexpr int POINTS = 41;
    shift.SetSize(1, POINTS, true);
    for (int i = 0; i < POINTS; ++i)
    {
        const double z = 10.0 * i / (POINTS - 1);
        shift.SetPoint(0, i, z, -20.0 + z);
    }
    shift.UpdateLimits(false);
    return shift.SaveToFile(path.string().c_str()) != FALSE;
}

bool WriteMakerSeed(const std::filesystem::path& path, const char* pszSeed)
{
    std::vector<FuzzSeed_t> seeds = FormatTableReaderSeeds();
    for (FuzzSeed_t& seed : instrument_seeds::Seeds())
        seeds.push_back(std::move(seed));
    for (const FuzzSeed_t& seed : seeds)
        if (seed.strName == pszSeed)
        {
            std::ofstream file(path, std::ios::binary);
            file.write(seed.bytes.data(), static_cast<std::streamsize>(seed.bytes.size()));
            return static_cast<bool>(file);
        }
    return false;
}

std::unique_ptr<CImageSTM> MakeLithoBaseImage()
{
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(16, 16);
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            pImage->m_mxData[r][c] = r + c;
    pImage->SetXAmplitude(CMeasure(100.0, "nm"));
    pImage->SetYAmplitude(CMeasure(100.0, "nm"));
    pImage->UpdateLimits();
    return pImage;
}

bool WriteLithoCurves(const std::filesystem::path& path)
{
    const auto stroke = [](int points, double y)
    {
        auto pCurve = std::make_unique<CCurve>("nm", "nA", 0);
        pCurve->SetSize(1, points, true);
        for (int i = 0; i < points; ++i)
            pCurve->SetPoint(0, i, i * 50.0 / (points - 1), i % 3);
        pCurve->SetYAxisText(CFormattedString("Z[#y]", false));
        pCurve->UpdateLimits(false);
        pCurve->GetHeader()->SetRealPoint(CLithoCurves::SECTION_POSITION, CLithoCurves::KEY_START_POINT, 10,
                                          y);
        pCurve->GetHeader()->SetRealPoint(CLithoCurves::SECTION_POSITION, CLithoCurves::KEY_END_POINT, 60, y);
        return pCurve;
    };
    CLithoCurves curves;
    curves.SetBaseImage(MakeLithoBaseImage());
    curves.AddCurve(stroke(11, 20.0));
    curves.AddCurve(stroke(11, 30.0));
    return curves.SaveToFile(path.string().c_str());
}

bool WriteUnknownRamp(const std::filesystem::path& path)
{
    std::ofstream file(path, std::ios::binary);
    for (int r = 0; r < 256; ++r)
        for (int c = 0; c < 256; ++c)
        {
            const auto value = static_cast<std::uint16_t>(r * 16 + c);
            file.put(static_cast<char>(value & 0xFF));
            file.put(static_cast<char>(value >> 8));
        }
    return static_cast<bool>(file);
}

bool WriteAsciiPairs(const std::filesystem::path& path)
{
    return WriteBytes(path, "0, 1, 0, 5\n1, 2, 1, 6\n2, 4, 2, 7\n");
}

bool WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool WriteMovie(const std::filesystem::path& path)
{
    MovieFile_t file = SampledMovie(3, 16, 16, [](int f, int r, int c) { return 0.1 * (r + c + f); });
    file.strGeneralLines = "    Total Time: 3 s\r\n    Z Amplitude: 4 nm\r\n";
    file.strOtherSections = "\r\n[Control]\r\n\r\n    X Amplitude: 50 nm\r\n    Y Amplitude: 50 nm\r\n";
    return WriteBytes(path, MovieBytes(file));
}

bool WriteBallVolume(const std::filesystem::path& path)
{
    std::unique_ptr<CImageIsoSurface> pBall = MakeBallVolume(12, 10.0);
    CFile file;
    return file.Open(path.string().c_str(), CFile::modeCreate | CFile::modeWrite) && pBall->Serialize(&file);
}
} // namespace tour_files
