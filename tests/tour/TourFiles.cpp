#include "tour/TourFiles.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "data/CurveIV.h"
#include "data/ImageSTM.h"
#include "foundation/Measure.h"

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
} // namespace

namespace tour_files
{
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
} // namespace tour_files
