#include "fuzz/FormatTableReaderSeeds.h"

#include <zlib.h>

#include <string>

#include "files/ParkBytes.h"

namespace
{
std::string Compressed(const std::string& bytes)
{
    uLongf length = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(length, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(bytes.data()),
             static_cast<uLong>(bytes.size()));
    out.resize(length);
    return out;
}

std::string Le32(unsigned value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// An MFP-3D wave of 2 x 2 x 2 16-bit values with its note and channel list.
std::string Mfp3dWave()
{
    std::string data;
    for (int k = 0; k < 8; ++k)
        data += std::string{static_cast<char>(k), '\0'};
    std::string file(384, '\0');
    const auto put = [&file](std::size_t at, const std::string& bytes)
    { file.replace(at, bytes.size(), bytes); };
    put(0, std::string("\x05\0", 2));
    put(4, Le32(320 + static_cast<unsigned>(data.size())));
    put(80, std::string("\x10\0", 2));
    put(132, Le32(2) + Le32(2) + Le32(2));
    put(216, "nm");
    put(220, "nm");
    const std::string list = "HeightTraceFileStart:1;PhaseRetraceFileStart:2;";
    // The list's length, its 4 digits and the 6-byte mark.
    std::string length = std::to_string(list.size() + 10);
    length.insert(0, 4 - length.size(), '0');
    return file + data + "FastScanSize:1e-6\rSlowScanSize:1e-6\rHeightUnit:nm\r" + list + length + " MFP3D";
}
} // namespace

std::vector<FuzzSeed_t> FormatTableReaderSeeds()
{
    std::vector<FuzzSeed_t> seeds;
    // Quellbrandt STM files of 2 x 2 values in each data form.
    const std::string quellbrandtHeader = "\r\nNum.X=2\r\nNum.Y=2\r\nChannels=1\r\nGainZ=2\r\n\r\n";
    seeds.push_back({"quellbrandt-integers", "[Parameter]" + quellbrandtHeader + std::string("DATA\0\0", 6) +
                                                 std::string("\x01\0\x02\0\x03\0\x04\0", 8)});
    seeds.push_back(
        {"quellbrandt-floats", "[Paramet32]" + quellbrandtHeader + std::string("DATA\0\0\0\0", 8) +
                                   std::string("\0\0\x80\x3F\0\0\0\x40\0\0\x40\x40\0\0\x80\x40", 16)});
    std::string compressed = "[Paramco32]" + quellbrandtHeader;
    compressed.resize(16384, ' ');
    seeds.push_back(
        {"quellbrandt-compressed",
         compressed + Compressed(std::string(4, '\0') +
                                 std::string("\0\0\x80\x3F\0\0\0\x40\0\0\x40\x40\0\0\x80\x40", 16))});
    // A Molecular Imaging file of two 2 x 2 buffers and a Quesant file of a 2 x 2 image.
    seeds.push_back(
        {"molecular-imaging", "UK SOFT\r\nbuffer_id 0\r\nbuffer_id 1\r\nsamples_x 2\r\n"
                              "samples_y 2\r\nop_mode STM\r\nsetpoint 1\r\nsource_mode 1\r\n"
                              "source_mode 2\r\nz_v_to_angs 10\r\nservo_range 1\r\n"
                              "Data_section\r\n" +
                                  std::string("\x01\0\x02\0\x03\0\x04\0\x05\0\x06\0\x07\0\x08\0", 16)});
    std::string quesant(400, '\0');
    const char* quesantEntries[] = {"SDES", "IMAG", "IMGP", "HARD"};
    const unsigned quesantOffsets[] = {72, 400, 340, 360};
    for (std::size_t i = 0; i < 4; ++i)
        quesant.replace(8 + 8 * i, 8, std::string(quesantEntries[i]) + Le32(quesantOffsets[i]));
    quesant.replace(348, 4, std::string("\0\0\x80\x3F", 4));
    quesant.replace(360, 4, std::string("\0\0\xA0\x40", 4));
    seeds.push_back({"quesant", quesant + std::string("\x02\0\x01\0\x02\0\x03\0\x04\0", 10)});
    // Burleigh images of both forms, a Trenholm text image and a W.A. Technology image, each of
    // 2 x 2 values.
    const std::string fourHeights("\x01\0\x02\0\x03\0\x04\0", 8);
    std::string burleighBitmap(131338, '\0');
    burleighBitmap.replace(0, 3, "BM6");
    burleighBitmap.replace(18, 8, Le32(2) + Le32(2));
    burleighBitmap.replace(54, 8, fourHeights);
    burleighBitmap.replace(131330, 8, std::string("\0\0\0\0\0\0\xF0\x3F", 8));
    seeds.push_back({"burleigh-bitmap", burleighBitmap});
    seeds.push_back({"burleigh-float", "ffF@" + std::string("\0\0\x02\0\x02\0", 6) + std::string(12, '\0') +
                                           Le32(1000) + Le32(1000) + Le32(50) + fourHeights});
    seeds.push_back({"trenholm", "Date: 1/2/99\r\nTime: 1\r\nFile: a\r\nImage Date: 1\r\nImage Time: 1\r\n"
                                 "SetPoint: 1\r\nBias: 1\r\nDistance in X: 100\r\nDistance in Y: 100\r\n"
                                 "Number Points: 2\r\nDescription: x\r\nDisplay Units: Angstrom\r\n"
                                 "1 2 \r\n3 4 \r\n"});
    std::string waTechnology = "0TOPSystem W.A.Technology";
    waTechnology.resize(211, '\0');
    for (const unsigned field :
         {1999u, 1u, 2u, 3u, 4u, 5u, 0u, 10000u, 10000u, 500u, 2u, 2u, 1000u, 1000u, 0u, 0u})
        waTechnology += Le32(field);
    seeds.push_back({"wa-technology", waTechnology + fourHeights});
    // Feedback points on a 2 x 2 raster and a key-value image of 2 x 1 floats.
    seeds.push_back(
        {"feedback-points", "#Feedback :\r\n0 0 1 2 3\r\n1 0 2 3 4\r\n0 1 3 4 5\r\n1 1 4 5 6\r\n"});
    seeds.push_back({"key-value", "[Data Version]\r\nResolutionX=2\r\nResolutionY=1\r\nScanRangeX=1 um\r\n"
                                  "ZTransferCoefficient=2 nm/V\r\n[Data]\r\n" +
                                      std::string("\0\0\x80\x3F\0\0\0\x40", 8)});
    // Two interleaved Lollypop channels of 2 x 2 values and a CSPM bitmap of 2 x 2 pixels.
    std::string lollypop(1024, '\0');
    lollypop.replace(0, 14, std::string("\x67\x12\x54\x55\0\0\x02\0\x02\0\0\0\x02\0", 14));
    lollypop.replace(88, 3, "2.5");
    lollypop.replace(106, 1, "3");
    seeds.push_back({"lollypop", lollypop + fourHeights + fourHeights});
    std::string cspm = "BM" + Le32(66) + Le32(0) + Le32(54) + Le32(40) + Le32(2) + Le32(2);
    cspm.resize(54, '\0');
    seeds.push_back({"benyuan-cspm", cspm + std::string("\x34\x12\0\0\0\0\xFF\xFF\0\x01\0\0", 12) +
                                         "Version = CSPM\r\nScanSize=100 nm\r\nHeightScale=10 nm\r\n"
                                         "StartHeightScale=0 nm\r\nMaxValue=65535\r\n"});
    // STMDataMill images of 2 x 2 values, plain and packed.
    const std::string dataMillHeader = "\x4D\x65\xE1\x67\x72\x94\xE1\x65 = 0\r\nAnzahl X = 2\r\n"
                                       "Anzahl Y = 2\r\nHV Z = 1\r\nRange X = 1\r\nHV X = 1\r\n";
    const std::string dataMillGain = "\x56\x56\x20\x4D\x65\xDF\x67\x72\xF6\xDF\x65 = 1\r\n\x1A";
    seeds.push_back({"stm-data-mill", "Version Nr.   = 3\r\n" + dataMillHeader + dataMillGain + fourHeights});
    seeds.push_back({"stm-data-mill-packed", "Version Nr.   = 3\r\npacked data = 1\r\n" + dataMillHeader +
                                                 dataMillGain +
                                                 std::string("\x01\0\x05\x02\0\x80\x10\0", 8)});
    // A Drimsel file of one pattern of one 2 x 2 image.
    std::string drimsel(1104, '\0');
    drimsel.replace(0, 5, "title");
    drimsel.replace(68, 12, std::string("\0\x0A\0\x0A\0\x0A\x80\0\x80\0\0\x04", 12));
    drimsel.replace(80, 11, "Zolt target");
    std::string drimselEntry(128, '\0');
    drimselEntry.replace(2, 2, std::string("\0\x02", 2));
    drimselEntry.replace(10, 2, std::string("\0\x02", 2));
    const unsigned drimselData = 1104 + 128 + 1280 + 30;
    drimselEntry.replace(
        48, 4,
        std::string{static_cast<char>(drimselData >> 24), static_cast<char>((drimselData >> 16) & 0xFF),
                    static_cast<char>((drimselData >> 8) & 0xFF), static_cast<char>(drimselData & 0xFF)});
    const std::string drimselRow = std::string(8, '\0') + std::string("\0\x02\x80\x01\x80\x05", 6);
    seeds.push_back(
        {"drimsel", drimsel + drimselEntry + std::string(1280 + 30, '\0') + drimselRow + drimselRow});
    // A Drimsel low-temperature file of 2 x 2 samples.
    seeds.push_back(
        {"drimsel-low-temperature", "FHI_OF_4\r\n LINES= 2\r\n LINE_SAMPLES= 2\r\nIMAGE_Z_SIZE= 5\r\n"
                                    "TUNNEL_CURRENT= 500\r\nSCAN_MODE= 0\r\nEND\r\n" +
                                        fourHeights});
    // A PicoView image file of one 2 x 2 buffer of 16-bit values.
    seeds.push_back({"picoview-image", "fileType      Image\nxPixels       2\nyPixels       2\n"
                                       "xLength       1e-06\nyLength       1e-06\nbufferLabel   Topography\n"
                                       "trace         TRUE\nbufferUnit    um\nbufferRange   2\n"
                                       "data          BINARY\n" +
                                           fourHeights});
    // A PicoView spectroscopy file of one curve of two binary points.
    seeds.push_back({"picoview-spectroscopy", "fileType      Spectroscopy\nbufferLabel   Distance\n"
                                              "bufferLabel   Deflection\nbufferUnit    um\nbufferUnit    nm\n"
                                              "chunk         0 2 0 0 1\ndata          BINARY\n" +
                                                  std::string(8, '\0') +
                                                  std::string("\0\0\0\0\0\0\xF0\x3F", 8)});
    // A Park Instruments tagged image of 2 x 2 values with its size, units and binary header.
    {
        const auto be16 = [](unsigned value) {
            return std::string{static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
        };
        const auto be32 = [&be16](unsigned value) { return be16(value >> 16) + be16(value & 0xFFFF); };
        const std::string description = std::string("PSI TAG for binary header block") + '\0';
        std::string block(118, '\0');
        block.replace(4, 10, "Topography");
        block.replace(114, 4, std::string("\0\0\x80\x3F", 4));
        const std::string size = be16(0) + be32(2) + be32(2);
        const std::string units("um\0um\0um\0", 9);
        const std::string parts[] = {description, size, fourHeights, units, block};
        const unsigned tags[][2] = {{102, 900}, {701, 0}, {702, 0}, {705, 0}, {900, 0}};
        std::string table = be16(5) + be32(0);
        std::string data;
        unsigned offset = 4 + 6 + 12 * 5;
        for (std::size_t i = 0; i < 5; ++i)
        {
            table += be16(tags[i][0]) + be16(tags[i][1]) + be32(offset) +
                     be32(static_cast<unsigned>(parts[i].size()));
            offset += static_cast<unsigned>(parts[i].size());
            data += parts[i];
        }
        seeds.push_back({"park-tagged", std::string("\x0E\x03\x13\x01", 4) + table + data});
    }
    // A Park Instruments image list of one 2 x 2 image in the sibling "park.dat".
    seeds.push_back(
        {"park-list", park_bytes::ParkList({park_bytes::ParkRecord("park.dat", 2, 2, 1.0, 0, 4, 1.0)})});
    // An STM100 (LASZQK) file of one 2 x 2 image after its 512-byte header.
    std::string stm100 = "STM100 V1.0\r\nImagen 1\r\nPx Py: 2 2\r\n";
    stm100.resize(512, ' ');
    seeds.push_back({"stm100", stm100 + "\r\n" + fourHeights});
    // Text images of a frame view's snapshot, a WSF export (which begins with its own file name,
    // the fuzzer's "input") and a ruled curve text, and an MFP-3D wave.
    seeds.push_back({"frame-view-snapshot",
                     "# Daisy frame view snapshot\r\n# x-pixels: 2\r\n# y-pixels: 2\r\n"
                     "# x-length: 10\r\n# x-unit: nm\r\n# Start of Data:\r\n1 2\r\n3 4\r\n"});
    std::string wsf = "input\r\nPixels in X: 2\r\nLines in Y: 2\r\nX Range: 3\r\nDisplay Type:\tZ_DRIVE\r\n";
    wsf.resize(300, ' ');
    seeds.push_back({"wsf", wsf + "\r\n1 2\r\n3 4\r\n"});
    seeds.push_back({"ruled-curve", "==========\r\nTitle: sweep\r\n======\r\n0 1\r\n1 2\r\n2 4\r\n"});
    seeds.push_back({"mfp3d-wave", Mfp3dWave()});
    return seeds;
}
