#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "common/TemporaryFolder.h"
#include "data/Graph.h"
#include "data/ImageMovie.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/IsoSurfaceBuilder.h"
#include "foundation/ZoltStream.h"
#include "fuzz/FormatTableReaderSeeds.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/InstrumentFileSeeds.h"
#include "fuzz/IsoSurfaceFuzzBuilder.h"
#include "fuzz/NativeFileSeeds.h"
#include "fuzz/SeparateReadersFuzzParsers.h"
#include "process/ImageProcessRegistry.h"

namespace
{
// A grey bitmap of one bit a pixel holds eight pixels a byte, four times what the bound grants.
std::size_t BitmapExpansion(const std::uint8_t* pData, std::size_t size)
{
    constexpr std::size_t PIXELS_PER_BYTE = 8;
    constexpr std::size_t BOUND_PIXELS_PER_BYTE = 2;
    const bool bBitmap = size >= 2 && pData[0] == 'B' && pData[1] == 'M';
    return bBitmap ? (PIXELS_PER_BYTE - BOUND_PIXELS_PER_BYTE) * sizeof(double) * size : 0;
}
} // namespace

// The format table's entry point: every detector in table order, then the reader of the row that
// accepts the input. The table reads files only, so the input is written to a file of its own in
// a private folder first.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t size)
{
    static const CGraphReader reader;
    static const CTemporaryFolder folder;
    static const std::string path = (folder.Path() / "input").string();
    // The grid and atom rows build their data sets through a builder that allocates as the 3D
    // view does.
    static const bool bBuilder = (SetIsoSurfaceBuilderMaker(&MakeFuzzIsoSurface), true);
    (void)bBuilder;
    // CITS and CITM data sets and the walks of the separate parsers' rows. No topography stands
    // beside the input: opening one takes a stream buffer far above the inputs' bound, so the
    // binary CITS files end at their missing topography, which the tests cover.
    static const bool bParsers = (RegisterFuzzSeparateReaders(), true);
    (void)bParsers;
    // The data files that instruments' header and parameter files name beside them.
    static const bool bInstrumentSiblings = (instrument_seeds::WriteSiblings(folder.Path()), true);
    (void)bInstrumentSiblings;
    // Frame-view snapshots are turned by the program's rotation.
    static const bool bProcesses = (RegisterImageProcesses(), true);
    (void)bProcesses;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(pData), static_cast<std::streamsize>(size));
        if (!out)
            std::abort();
    }
    CZoltStream stream;
    if (!stream.Open(path.c_str()))
        std::abort();
    CGraphArray graphs;
    // A movie keeps a read stream of its own on its file, with the stream's buffer; its frames are
    // read from the file when shown.
    // Compressed Quellbrandt data decompress into up to zlib's ratio of their bytes.
    constexpr char COMPRESSED_QUELLBRANDT[] = "[Paramco32]";
    const bool bCompressed =
        size >= sizeof(COMPRESSED_QUELLBRANDT) - 1 &&
        std::memcmp(pData, COMPRESSED_QUELLBRANDT, sizeof(COMPRESSED_QUELLBRANDT) - 1) == 0;
    const std::size_t inflatedBytes = bCompressed ? 1032 * size + 33280 : 0;
    ReadWatched(
        size,
        [&]
        {
            reader.ReadGraphs(&stream, &graphs, nullptr);
            for (CGraph* pGraph : graphs)
                if (pGraph && pGraph->IsMovie())
                {
                    auto* pMovie = static_cast<CImageMovie*>(pGraph);
                    for (int f = 0; f < pMovie->GetNumberOfFrames(true); ++f)
                        pMovie->LoadFrame(f);
                }
        },
        CZoltStream::BUFFER_SIZE + BitmapExpansion(pData, size) + inflatedBytes);
    // CITM files are taken only when the caller expects one.
    if (size >= 2 && pData[0] == 0 && pData[1] == 2)
    {
        CGraphReaderContext context;
        context.SetExpectedType(GRAPH_FILE_TYPE_CIM);
        ReadWatched(size, [&] { reader.ReadGraphs(&stream, &graphs, &context); });
    }
    for (CGraph* pGraph : graphs)
        delete pGraph;
    return 0;
}

namespace
{
// A teaching-microscope image of 2 x 2 floats.
std::string SchulStmSeed()
{
    std::string bytes = "Schul-STM-Datenfile, (c) Arbeitsgruppe Prof. Vemko, Universitaet Muenster\r\n2\r\n"
                        "0,5\r\nLabel: gold\r\n1\r\n2\r\n3\r\n4\r\nskipped\r\n";
    for (const char* pBits : {"\0\0\x80\x3F", "\0\0\0\x40", "\0\0\x40\x40", "\0\0\x80\x40"})
        bytes += std::string(pBits, 4);
    return bytes;
}

// A binary CITS or CITM header of the version with 1 x 2 points of the given ramp images.
std::string CitsSeed(unsigned version, int nImages)
{
    std::string bytes(version, '\0');
    bytes[1] = static_cast<char>(version >> 8);
    bytes[2] = 1;
    bytes[4] = 2;
    if (version == 4096)
        bytes[2186] = static_cast<char>(nImages);
    return bytes + std::string(static_cast<std::size_t>(2 * 2 * nImages), '\x01');
}

std::string Word32(std::uint32_t value, bool bBigEndian)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[bBigEndian ? 3 - i : i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// Two image directories of one entry each, chained forward.
std::string TiffFile(bool bBigEndian)
{
    const std::string entry(12, '\x01');
    const std::string oneEntry = bBigEndian ? std::string("\0\x01", 2) : std::string("\x01\0", 2);
    return std::string(bBigEndian ? "MM\0*" : "II*\0", 4) + Word32(8, bBigEndian) + oneEntry + entry +
           Word32(26, bBigEndian) + oneEntry + entry + Word32(0, bBigEndian);
}

// TIFF files of the makers' variants: directories one after the other from uFirstAt (the bytes
// before it from byte 8 given), and the values that do not fit an entry from byte 512 on.
struct FuzzTiff_t
{
    static constexpr std::uint32_t DATA_AT = 512;

    bool bBigEndian = false;
    std::string strData;

    std::string U16(unsigned value) const { return Word32(value, bBigEndian).substr(bBigEndian ? 2 : 0, 2); }
    std::string Entry(unsigned tag, unsigned type, std::uint32_t count, const std::string& field) const
    {
        return U16(tag) + U16(type) + Word32(count, bBigEndian) + (field + std::string(4, '\0')).substr(0, 4);
    }
    std::string Short(unsigned tag, unsigned value) const { return Entry(tag, 3, 1, U16(value)); }
    std::string Long(unsigned tag, std::uint32_t value) const
    {
        return Entry(tag, 4, 1, Word32(value, bBigEndian));
    }
    std::uint32_t Put(const std::string& bytes)
    {
        const auto offset = static_cast<std::uint32_t>(DATA_AT + strData.size());
        strData += bytes;
        return offset;
    }
    std::string Text(unsigned tag, const std::string& text)
    {
        const auto count = static_cast<std::uint32_t>(text.size() + 1);
        return count <= 4 ? Entry(tag, 2, count, text)
                          : Entry(tag, 2, count, Word32(Put(text + '\0'), bBigEndian));
    }
    std::string Double(unsigned tag, std::uint64_t bits)
    {
        const std::string high = Word32(static_cast<std::uint32_t>(bits >> 32), bBigEndian);
        const std::string low = Word32(static_cast<std::uint32_t>(bits), bBigEndian);
        return Entry(tag, 12, 1, Word32(Put(bBigEndian ? high + low : low + high), bBigEndian));
    }
    // A grey image of 2 x 3 bytes.
    std::vector<std::string> Grey()
    {
        return {Short(256, 3), Short(257, 2), Short(258, 8), Long(273, Put("\x01\x02\x03\x04\x05\x06")),
                Long(279, 6)};
    }
    std::string Bytes(const std::vector<std::vector<std::string>>& directories, std::uint32_t firstAt = 8,
                      const std::string& front = "") const
    {
        std::string bytes =
            std::string(bBigEndian ? "MM\0*" : "II*\0", 4) + Word32(firstAt, bBigEndian) + front;
        bytes.resize(firstAt, '\0');
        for (std::size_t d = 0; d < directories.size(); ++d)
        {
            const auto next = static_cast<std::uint32_t>(bytes.size() + 2 + 12 * directories[d].size() + 4);
            bytes += U16(static_cast<unsigned>(directories[d].size()));
            for (const std::string& entry : directories[d])
                bytes += entry;
            bytes += Word32(d + 1 < directories.size() ? next : 0, bBigEndian);
        }
        bytes.resize(DATA_AT, '\0');
        return bytes + strData;
    }
};

// One file of each variant: JPK, PSIA, SDF, WinSPM and sizes as text.
void AddTiffVariantSeeds(std::vector<FuzzSeed_t>* pSeeds)
{
    constexpr std::uint64_t MICROMETRE_BITS = 0x3EB0C6F7A0B5ED8Dull;
    FuzzTiff_t jpk;
    jpk.bBigEndian = true;
    std::vector<std::string> first = jpk.Grey();
    first.push_back(jpk.Double(32834, MICROMETRE_BITS));
    first.push_back(jpk.Double(32835, MICROMETRE_BITS));
    first.push_back(jpk.Short(32837, 0));
    std::vector<std::string> shown = jpk.Grey();
    for (const std::string& entry :
         {jpk.Long(32896, 1), jpk.Text(32897, "height"), jpk.Text(32912, "height"), jpk.Text(32930, "nm"),
          jpk.Text(32931, "LinearScalling"), jpk.Double(32932, 0x3FF0000000000000ull), jpk.Double(32933, 0)})
        shown.push_back(entry);
    pSeeds->push_back({"tiff-jpk", jpk.Bytes({first, shown})});

    FuzzTiff_t psia;
    std::vector<std::string> marked = psia.Grey();
    marked.push_back(psia.Long(50432, 1));
    marked.push_back(psia.Long(50433, 1));
    std::string block(580, '\0');
    block.replace(100, 8, Word32(3, false) + Word32(2, false));
    block.replace(140, 8, Word32(0, false) + Word32(0x3FF00000u, false));
    block.replace(220, 8, Word32(0, false) + Word32(0x3FF00000u, false));
    block.replace(244, 4, std::string("\xBC\x03m\0", 4));
    pSeeds->push_back({"tiff-psia", psia.Bytes({marked}) +
                                        std::string("\x01\0\x02\0\x03\0\x04\0\x05\0\x06\0", 12) + block});

    FuzzTiff_t sdf;
    std::vector<std::string> tags = sdf.Grey();
    for (const std::string& entry :
         {sdf.Long(65000, 0x00534446), sdf.Short(65002, 1),
          sdf.Entry(65006, 3, 6,
                    Word32(sdf.Put(std::string("\x04\0\x08\0\x0C\0\x10\0\x14\0\x18\0", 12)), false)),
          sdf.Long(65007, 4), sdf.Text(65008, "nm"), sdf.Entry(65009, 11, 1, Word32(0x40400000u, false)),
          sdf.Entry(65010, 11, 1, Word32(0x40000000u, false)), sdf.Text(65012, "nm"), sdf.Text(65013, "nm")})
        tags.push_back(entry);
    pSeeds->push_back({"tiff-sdf", sdf.Bytes({tags})});

    FuzzTiff_t winSpm;
    std::vector<std::string> made = winSpm.Grey();
    made.push_back(winSpm.Text(271, "WinSPM 2.0"));
    std::string ranges(88, '\0');
    ranges += Word32(0x41A00000u, false) + Word32(0x41200000u, false) + Word32(0xC0A00000u, false) +
              Word32(0x41700000u, false);
    pSeeds->push_back({"tiff-winspm", winSpm.Bytes({made}, 128, ranges)});

    FuzzTiff_t textSize;
    std::vector<std::string> sized = textSize.Grey();
    sized.push_back(textSize.Text(34118, "[Scan]\nWidth = 5.00 \xB5m\nHeight = 2.50 \xB5m\n"));
    pSeeds->push_back({"tiff-text-size", textSize.Bytes({sized})});
}
} // namespace

// The separate readers' formats, each small and whole: Nanonis spectra and grids, RHK object and
// text-header files, Omicron parameter, MPAR and MPPC files without their data files, OPD, NID and
// the TIFF makers' variants.
std::vector<FuzzSeed_t> ForeignReaderSeeds()
{
    std::vector<FuzzSeed_t> seeds;
    seeds.push_back(
        {"nanonis-spectrum",
         "Experiment\tbias spectroscopy\r\n\r\n[DATA]\r\nBias calc (V)\tCurrent (A)\tCurrent [bwd] (A)\r\n"
         "-1\t1E-12\t2E-12\r\n1\t3E-12\t4E-12\r\n"});
    std::string grid =
        "Grid dim=\"1 x 1\"\r\nGrid settings=0;0;1E-9;1E-9;0\r\nSweep Signal=\"Bias (V)\"\r\n"
        "Fixed parameters=\"Sweep Start;Sweep End\"\r\nExperiment parameters=\"X (m);Y (m);Z (m)\"\r\n"
        "# Parameters (4 byte)=5\r\nPoints=2\r\nChannels=\"Current (A)\"\r\n:HEADER_END:\r\n";
    for (std::uint32_t value : {0xBF800000u, 0x3F800000u, 0u, 0u, 0u, 0x3F800000u, 0x40000000u})
        grid += Word32(value, true);
    seeds.push_back({"nanonis-grid", grid});
    // An object file of one image page of 1 x 1 value.
    std::string rhk5 = std::string("\x46\0", 2);
    for (char ch : std::string("STiMage 005.004"))
        rhk5 += std::string{ch, '\0'};
    rhk5.resize(38, '\0');
    rhk5 += Word32(1, false) + std::string(16, '\0') + Word32(7, false) + Word32(70, false) +
            Word32(0, false) + std::string(16, '\0') + Word32(7, false) + Word32(98, false) +
            Word32(0, false);
    rhk5 += std::string(16, '\0') + Word32(1, false) + std::string(12, '\0') + Word32(7, false) +
            Word32(178, false) + Word32(0, false) + Word32(7, false) + Word32(358, false) + Word32(4, false) +
            std::string(24, '\0');
    std::string page(180, '\0');
    page.replace(12, 4, Word32(1, false));
    page.replace(24, 8, Word32(1, false) + Word32(1, false));
    page.replace(44, 4, Word32(4, false));
    seeds.push_back({"rhk-object-file", rhk5 + page + Word32(5, false)});
    std::string rhkText = "Ss* RHK\nPix 2\nLin 1\nSGn 4660\nImC 1\nMat\n";
    seeds.push_back({"rhk-text-header", rhkText + "\x01\x02\x03\x04"});
    seeds.push_back({"omicron-parameters",
                     "; Omicron SPM Control\nImage Size in X : 2 ;\nImage Size in Y : 1 ;\n"
                     "Topographic Channel : Z ;\n  nm ;Physical unit\n  input.tf0 ;Filename\n"});
    for (const char* signature : {"MPAR", "MPPC"})
    {
        std::string mpar(382, '\0');
        mpar.replace(0, 4, signature);
        mpar[65] = 1;
        mpar[68] = 2;
        seeds.push_back({signature, mpar});
    }
    std::string opd = "\x01\x02Directory" + std::string(7, '\0') + std::string("\x03\0", 2) +
                      Word32(96, false) + std::string(2, '\0');
    const auto opdEntry = [](const char* name, int type, std::uint32_t length)
    {
        std::string entry(name);
        entry.resize(16, '\0');
        return entry + std::string{static_cast<char>(type), '\0'} + Word32(length, false) +
               std::string(2, '\0');
    };
    opd += opdEntry("Pixel_size", 7, 4) + opdEntry("Wavelength", 7, 4) + opdEntry("OPD", 3, 10);
    opd += Word32(0x3A83126Fu, false) + Word32(0x441E3333u, false) + std::string("\x02\0\x01\0\x02\0", 6) +
           std::string("\x01\0\xFE\x7F", 4);
    seeds.push_back({"opd", opd});
    seeds.push_back({"nid",
                     "[DataSet]\r\nGroupCount=1\r\nGr0-Count=1\r\nGr0-Ch0=A\r\n[A]\r\nPoints=2\r\nLines=2\r\n"
                     "SaveBits=8\r\nDim2Unit=nm\r\nDim2Range=1\r\n#!\x01\x02\x03\x04"});
    AddTiffVariantSeeds(&seeds);
    return seeds;
}

std::vector<FuzzSeed_t> FuzzSeeds()
{
    std::vector<FuzzSeed_t> seeds = NativeImageSeeds();
    for (FuzzSeed_t& seed : NativeCurveSeeds())
        seeds.push_back(std::move(seed));
    for (FuzzSeed_t& seed : NativeAsciiSeeds())
        seeds.push_back(std::move(seed));
    for (FuzzSeed_t& seed : NativeMovieAndMapSeeds())
        seeds.push_back(std::move(seed));
    for (FuzzSeed_t& seed : NativeLithoCurvesSeeds())
        seeds.push_back(std::move(seed));
    for (FuzzSeed_t& seed : instrument_seeds::Seeds())
        seeds.push_back(std::move(seed));
    seeds.push_back({"tiff-intel", TiffFile(false)});
    seeds.push_back({"tiff-motorola", TiffFile(true)});
    std::string bitmap = "BM" + Word32(64, false);
    bitmap.resize(64, '\0');
    seeds.push_back({"bitmap", bitmap});
    seeds.push_back({"text", "Nothing any row knows\r\n1 2 3\r\n"});
    seeds.push_back({"schul-stm", SchulStmSeed()});
    // A scan of 2 x 1 pixels of one channel scanned both ways: four big-endian floats.
    seeds.push_back({"nanonis-scan", ":NANONIS_VERSION:\n2\n:SCAN_PIXELS:\n2 1\n:SCAN_RANGE:\n1E-8 1E-8\n"
                                     ":SCAN_DIR:\ndown\n:DATA_INFO:\n\tChannel\tName\tUnit\tDirection\n"
                                     "\t1\tZ\tm\tboth\n\n:SCANIT_END:\n\n\n" +
                                         Word32(0x3F800000u, true) + Word32(0x40000000u, true) +
                                         Word32(0x7FC00000u, true) + Word32(0x40400000u, true)});
    // A Nanoscope header of an image of 2 x 2 samples, a force curve of 2 points over them and a
    // force volume of 1 x 1 pixels of 2 + 2 points, its samples at 512; an early text-header image
    // of 2 x 2 samples.
    const std::string nanoscopeSamples("\x01\0\x02\0\x03\0\xFF\xFF", 8);
    std::string nanoscope = "\\*File list\r\n\\Version: 0x05120005\r\n\\*Scanner list\r\n"
                            "\\@Sens. Zscan: V 8.7 nm/V\r\n\\*Ciao image list\r\n\\Data offset: 512\r\n"
                            "\\Data length: 8\r\n\\Samps/line: 2\r\n\\Number of lines: 2\r\n"
                            "\\Scan size: 1 1 ~m\r\n\\@2:Z scale: V [Sens. Zscan] (0.1 V/LSB) 2 V\r\n"
                            "\\*Ciao force image list\r\n\\Data offset: 512\r\n\\Data length: 8\r\n"
                            "\\Samps/line: 2 2\r\n\\@4:Ramp size: V (1 V/LSB) 5 nm\r\n"
                            "\\*Ciao force image list\r\n\\Start context: FVOL\r\n\\Data offset: 512\r\n"
                            "\\Data length: 8\r\n\\Samps/line: 2 2\r\n\\*File list end\r\n";
    nanoscope.resize(512, '\0');
    seeds.push_back({"nanoscope", nanoscope + nanoscopeSamples});
    seeds.push_back({"nanoscope-data-file",
                     "Data_File_Type 7\r\nscan_sz 10\r\nnum_samp 2\r\nz_scale 1\r\n\x1A" + nanoscopeSamples});
    // A MATRIX parameter file: the experiment, a modification, the dictionary and transfer
    // functions of one channel, and a data file reference (to a file the input never has).
    const auto wide = [](const std::string& text)
    {
        std::string bytes = Word32(static_cast<std::uint32_t>(text.size()), false);
        for (char ch : text)
            bytes += std::string{ch, '\0'};
        return bytes;
    };
    const auto block = [](const std::string& tag, const std::string& payload)
    { return tag + Word32(static_cast<std::uint32_t>(payload.size()), false) + payload; };
    const std::string points = std::string(4, '\0') + "GNOL" + Word32(2, false);
    seeds.push_back(
        {"matrix",
         "ONTMATRX0101" + block("ATEM", "") + std::string(8, '\0') +
             block("APEE", std::string(12, '\0') + Word32(1, false) + wide("XYScanner") + Word32(2, false) +
                               wide("X_Points") + wide("") + points + wide("Y_Points") + wide("") + points) +
             block("DOMP", std::string(12, '\0') + wide("XYScanner") + wide("Zoom") + wide("") + points +
                               std::string(4, '\0')) +
             block("TCID", std::string(8, '\0') + Word32(0, false) + Word32(1, false) + std::string(4, '\0') +
                               Word32(1, false) + std::string(8, '\0') + wide("Z") + wide("m") +
                               Word32(0, false)) +
             block("REFX", std::string(8, '\0') + wide("TFF_MultiLinear1D") + wide("m") + Word32(1, false) +
                               wide("Raw_1") + "BUOD" + std::string(8, '\0')) +
             "FERB" + Word32(0, false) + std::string(12, '\0') + wide("run--1_1.Z_mtrx") + block("DEOE", "") +
             std::string(8, '\0')});
    // A NetCDF classic image of 1 x 1 shorts with its ranges, their unit texts and dz.
    const auto name = [](const std::string& text)
    {
        std::string bytes = text;
        bytes.resize((text.size() + 3) / 4 * 4, '\0');
        return Word32(static_cast<std::uint32_t>(text.size()), true) + bytes;
    };
    const std::string unit = Word32(12, true) + Word32(1, true) + name("var_unit") + Word32(2, true) +
                             Word32(2, true) + std::string("nm\0\0", 4);
    const auto netcdfHeader = [&](std::uint32_t begin)
    {
        std::string bytes = std::string("CDF\x01", 4) + Word32(0, true) + Word32(10, true) + Word32(2, true) +
                            name("dimx") + Word32(1, true) + name("dimy") + Word32(1, true) +
                            Word32(0, true) + Word32(0, true) + Word32(11, true) + Word32(5, true) +
                            name("H") + Word32(2, true) + Word32(1, true) + Word32(0, true) +
                            Word32(0, true) + Word32(0, true) + Word32(3, true) + Word32(2, true) +
                            Word32(begin, true);
        begin += 4;
        for (const char* variable : {"rangex", "rangey", "rangez", "dz"})
        {
            bytes += name(variable) + Word32(0, true) + unit + Word32(6, true) + Word32(8, true) +
                     Word32(begin, true);
            begin += 8;
        }
        return bytes;
    };
    std::string netcdf = netcdfHeader(static_cast<std::uint32_t>(netcdfHeader(0).size()));
    netcdf += std::string("\0\x07\0\0", 4);
    for (int i = 0; i < 4; ++i)
        netcdf += std::string("\x3F\xF0\0\0\0\0\0\0", 8);
    seeds.push_back({"netcdf", netcdf});
    // One version-4 SM3 image page of ten one-letter texts and four data bytes.
    std::string sm3 = std::string("\xAA\0", 2);
    for (char ch : std::string("STiMage 004.002"))
        sm3 += std::string{ch, '\0'};
    sm3.resize(172, '\0');
    sm3[38] = 10;
    sm3[88] = 4;
    for (int i = 0; i < 10; ++i)
        sm3 += std::string("\x01\0t\0", 4);
    seeds.push_back({"rhk-sm3", sm3 + "dddd" + std::string("\x02\0tt", 4)});
    // Volume grids of 1 x 1 x 2 floats in their three framings, and an atom list of one atom.
    std::string lattice;
    for (int i = 0; i < 9; ++i)
        lattice += std::string(8, '\0');
    const auto gridHeader = [&lattice](bool bBigEndian)
    {
        std::string bytes =
            Word32(72, bBigEndian) + lattice + Word32(72, bBigEndian) + Word32(16, bBigEndian);
        for (std::uint32_t value : {1u, 1u, 2u, 1u, 16u})
            bytes += Word32(value, bBigEndian);
        return bytes;
    };
    for (bool bBigEndian : {false, true})
        seeds.push_back({bBigEndian ? "unformatted-grid-swapped" : "unformatted-grid",
                         gridHeader(bBigEndian) + Word32(8, bBigEndian) + Word32(0x3F800000u, bBigEndian) +
                             Word32(0x40000000u, bBigEndian) + Word32(8, bBigEndian)});
    std::string khGrid = "KH" + lattice + "\x48\x10";
    for (std::uint32_t value : {1u, 1u, 2u, 1u})
        khGrid += Word32(value, false);
    seeds.push_back({"kh-grid", khGrid + "\x10\x08" + Word32(0x3F800000u, false) +
                                    Word32(0x40000000u, false) + "\x08\x82"});
    seeds.push_back({"atoms-text", "1 0 0\r\n0 1 0\r\n0 0 1\r\n1\r\n1 6 0.5 0.5 0.5\r\n"});
    seeds.push_back({"cits-512", CitsSeed(512, 44)});
    seeds.push_back({"cits-4096", CitsSeed(4096, 3)});
    std::string rhkPage = "STiMage 3.1";
    rhkPage.resize(32, ' ');
    rhkPage += "0 1 0 9 9 4 ";
    rhkPage.resize(512, ' ');
    std::string curvePage = rhkPage;
    curvePage.replace(32, 5, "1 0 0");
    seeds.push_back({"rhk-stimage", rhkPage + "dddd" + curvePage + "dddd"});
    seeds.push_back({"sis", "SIS&STB text\x1A" + std::string("ab") + Word32(1, false) + "cdef" +
                                std::string("\x07\0\x01\0\x02ii", 7)});
    seeds.push_back({"scan-xml", "<?xml version=\"1.0\"?><scan><direction><vector name=\"forward\"><channel>"
                                 "<vector><d/></vector></channel></vector></direction></scan>"});
    seeds.push_back({"channel-xml", "<?xml version=\"1.0\"?><channels><item name=\"z\"><channel><vector><d/>"
                                    "</vector></channel></item></channels>"});
    seeds.push_back({"matrix-data-file", "ONTMATRX0101BKLD" + Word32(0, false) + Word32(0, false)});
    for (FuzzSeed_t& seed : ForeignReaderSeeds())
        seeds.push_back(std::move(seed));
    // The format table's own readers of other makers' files.
    for (FuzzSeed_t& seed : FormatTableReaderSeeds())
        seeds.push_back(std::move(seed));
    return seeds;
}
