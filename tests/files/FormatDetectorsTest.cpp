#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Graph.h"
#include "files/AistBytes.h"
#include "files/GraphReader.h"
#include "foundation/ZoltStream.h"

namespace
{

std::string Le16(unsigned value)
{
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}
std::string Le32(std::uint32_t value)
{
    return Le16(value & 0xFFFF) + Le16(value >> 16);
}
std::string Be16(unsigned value)
{
    return {static_cast<char>(value >> 8 & 0xFF), static_cast<char>(value & 0xFF)};
}
std::string Be32(std::uint32_t value)
{
    return Be16(value >> 16) + Be16(value & 0xFFFF);
}
std::string BeDouble(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    return Be32(static_cast<std::uint32_t>(bits >> 32)) + Be32(static_cast<std::uint32_t>(bits));
}
std::string Utf16Le(const std::string& text)
{
    std::string bytes;
    for (char ch : text)
        bytes += std::string{ch, '\0'};
    return bytes;
}
std::string Utf16Be(const std::string& text)
{
    std::string bytes;
    for (char ch : text)
        bytes += std::string{'\0', ch};
    return bytes;
}
// The bytes placed at the offset of a block of the given size.
std::string At(std::string bytes, std::size_t offset, const std::string& part, std::size_t size = 0)
{
    if (bytes.size() < offset + part.size())
        bytes.resize(offset + part.size(), 'x');
    bytes.replace(offset, part.size(), part);
    if (bytes.size() < size)
        bytes.resize(size, 'x');
    return bytes;
}
std::string Padded(const std::string& start, std::size_t size = 300)
{
    return At(start, 0, start, size);
}

constexpr int NONE = -1;

struct DetectorCase
{
    const char* label;
    std::string bytes;
    int iPosition;
    int nGraphs;
    int iExpectedType = GRAPH_FILE_TYPE_NONE;
};

class FormatDetectorsTest : public ZoltAppTest
{
protected:
    struct Detection
    {
        int iResult = -1;
        int iPosition = NONE;
        int nGraphs = -1;
    };

    // Counts the graphs of the file through the application's table; the row that took the file
    // is the one the entry point logs.
    Detection Detect(const std::string& bytes, int iExpectedType = GRAPH_FILE_TYPE_NONE,
                     const std::string& name = "case.bin")
    {
        Detection detection;
        CZoltStream stream;
        if (!stream.Open(CString(m_folder.WriteFile(name, bytes).c_str())))
            return detection;
        const CArray<CString> before = LogLines();
        const CString lastBefore = before.IsEmpty() ? CString() : before[before.GetUpperBound()];
        detection.iResult =
            GetGraphReader()->ReadSingleGraph(&stream, nullptr, &detection.nGraphs, iExpectedType);
        const CArray<CString> after = LogLines();
        if (!after.IsEmpty() && after[after.GetUpperBound()] != lastBefore)
        {
            const CString& line = after[after.GetUpperBound()];
            const int at = line.Find("[CGraphReader::ReadGraphs] File with format ");
            if (at >= 0)
                detection.iPosition = std::atoi(line.GetString() + at + 44);
        }
        EXPECT_EQ(stream.GetPosition(), 0);
        return detection;
    }

    void Check(const DetectorCase& c)
    {
        const Detection detection = Detect(c.bytes, c.iExpectedType);
        EXPECT_EQ(detection.iPosition, c.iPosition) << c.label;
        if (c.iPosition == NONE)
            EXPECT_EQ(detection.iResult, GRAPH_READ_UNKNOWN_FORMAT) << c.label;
        else
        {
            EXPECT_EQ(detection.nGraphs, c.nGraphs) << c.label;
            EXPECT_EQ(detection.iResult, c.nGraphs > 0 ? GRAPH_READ_OK : GRAPH_READ_UNREADABLE) << c.label;
        }
    }

    CTemporaryFolder m_folder;
};

TEST_F(FormatDetectorsTest, TheApplicationOwnsTheTable)
{
    ASSERT_NE(GetGraphReader(), nullptr);
    EXPECT_EQ(GetGraphReader()->GetFormats().GetSize(), CGraphReader::FORMAT_COUNT);
}

TEST_F(FormatDetectorsTest, SignaturesAtFixedOffsets)
{
    const std::string banner = "#" + std::string(13, ' ') + "- G R I D  2 D -" + std::string(16, ' ') +
                               "Quenby Velmar, November 1998";
    const DetectorCase cases[] = {
        {"native", Padded("Zolt file copyright ZQK\r\nZlt Image file\r\n"), 0, 1},
        {"native, any owner", Padded("Zolt file anything"), 0, 1},
        {"native, nine bytes", "Zolt file", 0, 1},
        {"dme", Padded("RSCOPE"), 1, 1},
        {"quesant", Padded("01234567SDESH"), 4, 1},
        {"quesant date", Padded("01234567DATEH"), 4, 1},
        {"stm data mill", Padded("Version Nr.   = 2"), 5, 1},
        {"kh grid", Padded("KH"), 6, 1},
        {"trenholm", Padded("Date: 1999"), 9, 1},
        {"w.a. technology", Padded("0TOPSystem W.A.Technology"), 10, 1},
        {"park", Padded("\x0E\x03\x13\x01"), 11, 1},
        {"feedback", Padded("#Feedback :"), 13, 3},
        {"data version", Padded("[Data Version]"), 14, 1},
        {"drimsel low temperature", Padded("FHI_OF_4"), 17, 1},
        {"burleigh", Padded("ffF@"), 21, 1},
        {"selvik", Padded(":STM data"), 23, 1},
        {"shimadzu", Padded("Shimadzu SPM File"), 24, 1},
        {"bcr", Padded("fileformat = bcrf"), 26, 1},
        {"bcr stm in capitals", Padded("FILEFORMAT = BCRFSTM"), 26, 1},
        {"netcdf", Padded("CDF\x01"), 30, 1},
        {"spic", Padded("SPIC"), 31, 1},
        {"spiz", Padded("SPIZ"), 32, 1},
        {"jeol", Padded(Le32(500)), 35, 1},
        {"schul", Padded("Schul-STM-Datenfile, (c) Arbeitsgruppe Prof. Vemko, Universitaet Muenster"), 36, 1},
        {"channel text", Padded("# \xD0\x9A\xD0\xB0\xD0\xBD\xD0\xB0\xD0\xBB: 1"), 38, 1},
        {"rhk iv", Padded("Ss*"), 40, 1},
        // Without a page index an object file holds no page.
        {"rhk stimage 5", Padded(At("\x1E\x00", 2, Utf16Le("STiMage 005.004"))), 43, 0},
        {"nt-mdt ascii", Padded("File Format = ASCII"), 44, 1},
        {"data key", Padded("/0/data"), 48, 1},
        {"h size", Padded("!!hSize"), 49, 1},
        // An AIST file announces its raster blocks: with none it holds nothing to read.
        {"aist scan by its maker", Padded(At(std::string(6, '\0'), 6, Utf16Le("aist"))), 50, 0},
        {"unformatted grid", Padded(Le32(72)), 52, 1},
        {"unformatted grid swapped", Padded(Be32(72)), 53, 1},
        {"topometrix", Padded("#R4.02\r\n"), 54, 1},
        {"spmlab", Padded("#R5.01\r\n"), 55, 1},
        {"oxford image", Padded(At("Oxford Instruments", 48, "Image data\r\n")), 56, 1},
        {"oxford", Padded(At("Oxford Instruments", 48, "Force data\r\n")), 57, 1},
        {"mov img", Padded("MOV_IMG"), 58, 1},
        {"stm img", Padded("STM_IMG"), 59, 1},
        {"paramco", Padded("[Paramco32]\r\nChannels=2\r\n"), 60, 2},
        {"calculated grid", Padded(banner + "\r\n"), 61, 1},
        {"nanoscope data", Padded("Data_File_Type 7"), 63, 1},
        {"nanoscope 626", Padded("\\*File list\r\n\\Version: 0x06260003\r\n"), 64, 1},
        {"daisy", Padded("# Daisy frame view snapshot"), 68, 1},
        {"events", Padded("========"), 70, 1},
        {"cits img", Padded("CITSIMG"), 71, 1},
        {"dd", Padded("DD"), 73, 4},
        {"gaussian cube", Padded("Gaussian Cube"), 75, 1},
        {"sys1", Padded("SYS1"), 75, 1},
        {"aist scan", Padded(At(std::string(15, '\0'), 15, Utf16Le("scan"))), 50, 0},
        // The first section lists the channels.
        {"nanosurf", Padded("[DataSet]\r\nGroupCount=1\r\nGr0-Count=2\r\nGr0-Ch0=A\r\nGr0-Ch1=B\r\n"), 3, 2},
        {"nanosurf without channels", Padded("[DataSet]\r\n"), 3, 0},
        // Its text ended but no parameters or blocks after it: no image.
        {"sis", Padded("SIS&STB\x1a"), 37, 0},
        // A whole page header is a page; the header of no data size holds no data.
        {"rhk stimage", Padded("STiMage 3.1", 512), 39, 1},
        {"rhk stimage cut in its page header", Padded("STiMage 3.1", 511), 39, 0},
        // A signature without a whole page holds no page.
        {"rhk sm3 version 3", Padded(At("\x1E", 2, Utf16Le("STiMage 004.001"))), 41, 0},
        {"rhk sm3 version 4", Padded(At("\x1E", 2, Utf16Le("STiMage 004.002"))), 42, 0},
        // Without a channel table a scan file holds no image.
        {"nanonis", Padded(":NANONIS_VERSION:\n2\n"), 45, 0},
        // Without "[DATA]" a spectrum file holds no curve.
        {"nanonis spectroscopy", Padded("Experiment\tbias spectroscopy\n"), 46, 0},
        // Without "Channels=" a grid file holds no data set.
        {"nanonis grid", Padded("Grid dim=\"8 x 8\"\n"), 47, 0},
        // Without the size flag at byte 6 a di file holds two images.
        {"di", Padded(Le32(1320540)), 65, 2},
        {"omicron matrix", Padded("ONTMATRX0101"), 89, 1},
        // The channel codes at 65 to 68 that are not 0 count; a header cut short holds none.
        {"mpar", At(Padded("MPAR", 400), 65, std::string("\x01\x02\x00\x00", 4)), 87, 2},
        {"mppc", At(Padded("MPPC", 400), 65, std::string("\x01\x00\x00\x07", 4)), 88, 2},
        {"mpar header cut short", Padded("MPAR", 381), 87, 0},
    };
    for (const DetectorCase& c : cases)
        Check(c);
}

TEST_F(FormatDetectorsTest, NearMissesAndShortFilesAreNotTaken)
{
    const DetectorCase cases[] = {
        {"native cut short", "Zolt fil", NONE, 0},
        {"native in lower case", Padded("zolt file"), NONE, 0},
        {"native after a blank", Padded(" Zolt file"), NONE, 0},
        {"dme cut by a zero", Padded(std::string("RSC\0PE", 6)), NONE, 0},
        {"quesant at the start", Padded("SDESH"), NONE, 0},
        {"stm data mill with two blanks", Padded("Version Nr.  = 2"), NONE, 0},
        {"feedback without blank", Padded("#Feedback:"), NONE, 0},
        {"park one byte off", Padded("\x0E\x03\x13\x02"), NONE, 0},
        {"rhk sm3 of another version", Padded(At("\x1E\x00", 2, Utf16Le("STiMage 004.003"))), NONE, 0},
        {"rhk sm3 in 8-bit text", Padded(At("\x1E\x00", 2, "STiMage 004.001")), NONE, 0},
        {"topometrix without dot", Padded("#R45\r\n"), NONE, 0},
        {"ape research cut inside its signature", std::string(234, 'x') + "APE", NONE, 0},
        {"quesant beyond the file", "01234567SDE", NONE, 0},
        // Signatures that hold zero bytes are compared past them.
        {"tiff motorola with another byte after the zero", Padded(std::string("MM\0+", 4) + Be32(8)), NONE,
         0},
        {"specs without its second zero", Padded(Le32(0x00030001) + std::string("\0\x01", 2)), NONE, 0},
        {"nanoscope with a zero in the marker", Padded(std::string("\\*File\0list\r\n", 13)), NONE, 0},
    };
    for (const DetectorCase& c : cases)
        Check(c);

    CZoltStream stream;
    ASSERT_TRUE(stream.Open(CString(m_folder.WriteFile("seven.bin", "RSCOPE!").c_str())));
    int nGraphs = -1;
    EXPECT_EQ(GetGraphReader()->ReadSingleGraph(&stream, nullptr, &nGraphs, GRAPH_FILE_TYPE_NONE),
              GRAPH_READ_UNREADABLE);
}

TEST_F(FormatDetectorsTest, CountsFromTheFile)
{
    // Frames of an NT-MDT file: size, then the header size at 20, then the data word after it.
    std::string ntMdt = At(std::string(200, '\0'), 0, "\x01\xB0\x93\xFF");
    ntMdt = At(ntMdt, 12, Le16(1));
    ntMdt = At(ntMdt, 33, Le32(40));
    ntMdt = At(ntMdt, 53, Le16(4));
    ntMdt = At(ntMdt, 63, Le16(7));
    ntMdt = At(ntMdt, 73, Le32(40));

    std::string quartz = At(std::string(542, '\0'), 0, "\x33\x33\x83\x40");
    quartz = At(quartz, 6, Le16(2) + Le16(3));
    quartz = At(quartz, 276 + 6, Le16(1) + Le16(1));

    std::string opd = At(std::string(200, '\0'), 2, "Directory");
    const auto entry = [](const std::string& name, int type, std::uint32_t size)
    { return At(std::string(16, '\0'), 0, name) + Le16(static_cast<unsigned>(type)) + Le32(size) + Le16(0); };
    opd = At(opd, 2, entry("Directory", 1, 4 * 24));
    opd = At(opd, 26, entry("RAW_DATA", 3, 100) + entry("Image", 3, 0) + entry("OPD", 2, 5));

    const std::string specs =
        Le16(1) + Le32(3) + Le16(2) + Le32(9) + Le16(3) + Le32(9) + Le16(1) + Le32(9) + Le16(4) + Le32(9);

    std::string drimsel = At(std::string(200, '\0'), 80, "Zolt target");
    drimsel = At(drimsel, 26, Be16(2) + Be16(1) + Be16(2) + Be16(3));

    std::string ape = At(std::string(300, 'x'), 234, "APERES");
    ape = At(ape, 216, Le32(0xB));

    // AIST curve blocks: a big-endian UTF-16 name after its byte count, a block size, the block,
    // a second name and 5 bytes.
    std::string aist(10, '\0');
    aist += Be32(10) + Utf16Be("curve") + Be32(3) + "abc" + Be32(4) + Utf16Be("ab") + std::string(5, '\0');
    aist += Be32(10) + Utf16Be("curve") + Be32(0) + Be32(0) + std::string(5, '\0');
    aist += Be32(4) + Utf16Be("no");
    // Two AIST raster blocks with a settings block between them.
    const std::string aistRaster =
        aist_bytes::Block("raster", aist_bytes::RasterBody(aist_bytes::Raster_t{}));
    const std::string aistScan =
        aist_bytes::ImageFile(aistRaster + aist_bytes::Block("settings", "xyz") + aistRaster);

    const std::string tiffIntel = "II*" + std::string(1, '\0') + Le32(8) + Le16(1) + std::string(12, 'e') +
                                  Le32(26) + Le16(0) + Le32(0) + std::string(20, '\0');
    const std::string tiffLoop =
        "II*" + std::string(1, '\0') + Le32(8) + Le16(0) + Le32(8) + std::string(20, '\0');
    const std::string tiffMotorola = std::string("MM\0*", 4) + Be32(8) + Be16(0) + Be32(14) + Be16(0) +
                                     Be32(20) + Be16(0) + Be32(0) + std::string(20, '\0');

    const DetectorCase cases[] = {
        {"molecular imaging",
         Padded("UK SOFT\r\nbuffer_id 1\r\nother\r\nbuffer_id 2\r\nData_section\r\nbuffer_id 3\r\n"), 2, 2},
        {"picoview image",
         Padded("fileType      Image\nbufferLabel a\nbufferLabel b\ndata 1\nbufferLabel c\n"), 7, 2},
        {"picoview spectroscopy",
         Padded("fileType      Spectroscopy\nbufferLabel a\nbufferLabel b\ndata 1\n"), 8, 1},
        {"lollypop", Padded(At("\x67\x12\x54\x55", 12, Le16(5))), 15, 5},
        {"drimsel", drimsel, 16, 9},
        {"drimsel before the low-temperature family", At(drimsel, 0, "FHI_OF_4"), 16, 9},
        {"stm100", Padded("STM100 V1\r\nfoo\r\nImagenes: 4\r\n"), 18, 4},
        {"stm100 without count line", Padded("STM100 V1\r\n", 800), 18, 0},
        {"nt-mdt", ntMdt, 22, 1},
        {"quartz", quartz, 25, 2},
        {"nanonics", Padded("NAN File\r\n-Start Header- \r\nHeaderLength = 100\r\nDataLength = 50\r\n"), 27,
         8},
        {"anfatec",
         Padded("\r\n;ANFATEC Parameterfile\r\nFileName : a.int\r\n  FileName  : b.int\r\nFileDesc : x\r\n"),
         28, 2},
        {"ape research", ape, 29, 3},
        {"opd", opd, 33, 1},
        {"specs", specs, 34, 3},
        {"aist curve", aist, 51, 2},
        {"aist scan", aistScan, 50, 2},
        {"tiff intel", tiffIntel, 66, 2},
        // A chain that loops is damaged: the row announces nothing and the table refuses it.
        {"tiff intel whose chain loops", tiffLoop, 66, 0},
        {"tiff motorola", tiffMotorola, 67, 2},
        {"int16 stack", Le16(2) + Le16(3) + Le16(4) + std::string(58, 'x'), 81, 4},
        {"asylum research", At(std::string(200, 'x'), 140, Le32(3)) + " MFP3D", 82, 3},
        {"asylum force", At(std::string(200, 'x'), 136, Le32(5)) + " Force", 83, 4},
        {"asylum section wave", Padded(At(Le16(2), 22, "SectionWave")), 83, 1},
        {"atoms", "1 0 0\n0 1 0\n0 0 1\n2\n1 1 0.0 0.0 0.0\n2 1 0.5 0.5 0.5\n", 84, 1},
        {"raw int16", At(std::string(524, 'x'), 2, Le16(2) + Le16(3)), 85, 1},
        // Without a channel block a parameter file holds no image.
        {"omicron parameters", Padded("; Parameter file\r\n; Omicron SPM Control 2.1\r\n"), 86, 0},
        {"spip parameters", Padded("; SPIP\r\n; Parameter file for SPM data\r\n"), 86, 0},
    };
    for (const DetectorCase& c : cases)
        Check(c);

    const DetectorCase misses[] = {
        {"atoms with one atom line missing", "1 0 0\n0 1 0\n0 0 1\n2\n1 1 0.0 0.0 0.0\n", NONE, 0},
        {"atoms with too many atoms", "1 0 0\n0 1 0\n0 0 1\n10001\n1 1 0.0 0.0 0.0\n", NONE, 0},
        {"raw int16 one byte longer", At(std::string(525, 'x'), 2, Le16(2) + Le16(3)), NONE, 0},
        {"nanonics without data length", Padded("NAN File\r\n-Start Header- \r\nHeaderLength = 100\r\n"),
         NONE, 0},
    };
    for (const DetectorCase& c : misses)
        Check(c);
}

TEST_F(FormatDetectorsTest, ParkDataFilesAreCountedBesideTheListFile)
{
    std::filesystem::create_directory(m_folder.Path() / "sub");
    m_folder.WriteFile("sub/data1.tif", "data");
    // Outside the list file's folder: a name that climbs out of it must not find this one.
    m_folder.WriteFile("secret.tif", "data");

    std::string park = At(std::string(4400, '\0'), 0, Le32(0x080003D0));
    park = At(park, 2054, BeDouble(1e15));
    park = At(park, 2126, "data1.tif");
    park = At(park, 2800, BeDouble(1.0000001e15));
    park = At(park, 2872, "missing.tif");
    park = At(park, 3600, BeDouble(1.0000002e15));
    park = At(park, 3672, "../secret.tif");
    const Detection detection = Detect(park, GRAPH_FILE_TYPE_NONE, "sub/list.tif");
    EXPECT_EQ(detection.iPosition, 12);
    EXPECT_EQ(detection.nGraphs, 1);
}

TEST_F(FormatDetectorsTest, OverlappingFamiliesGoToTheirOwnRows)
{
    // "BM" then the size word at byte 2; "BM6" means the size word's low byte is '6'.
    const std::string bm6Wrong = At(std::string(100, '\0'), 0, "BM" + Le32(0x36 + 0x100));
    const std::string bm6Right = At(std::string(0x36, '\0'), 0, "BM" + Le32(0x36));
    const std::string bmRight = At(std::string(120, '\0'), 0, "BM" + Le32(120));

    std::string cspm = At(std::string(66, '\0'), 0, "BM" + Le32(66));
    cspm = At(cspm, 18, Le32(2) + Le32(2));
    cspm += "Version = CSPM";

    const DetectorCase cases[] = {
        {"bm6 with a wrong size word", bm6Wrong, 20, 1},
        {"bm6 with the right size word", bm6Right, 78, 1},
        {"bm with the right size word", bmRight, 78, 1},
        {"bm with a cspm trailer", cspm, 19, 1},
        // One image section each: the count is the parser's.
        {"nanoscope list",
         Padded("\\*File list\r\n\\Version: 0x05120005\r\n\\*Ciao image list\r\n\\Data offset: 0\r\n"), 62,
         1},
        // The version text counts only at byte 14.
        {"nanoscope force list",
         Padded("?*Force file list\r\n\\Version: 0x06260003\r\n\\*Ciao image list\r\n\\Data offset: 0\r\n"),
         62, 1},
        // A scan document of one swept axis and one channel goes past the row of area documents.
        {"xml",
         "<?xml version=\"1.0\"?>\r\n<scan><vector><contents><axis><vector><a/></vector></axis><direction>"
         "<vector><d><channel><vector><c><data/></c></vector></channel></d></vector></direction></contents>"
         "</vector></scan>\r\n<!--" +
             std::string(200, '-') + "-->",
         77, 1},
        {"cits binary", Padded(Le16(512) + Le16(7)), 72, 1},
        {"cits binary 4096", Padded(Le16(4096) + Le16(7)), 72, 1, GRAPH_FILE_TYPE_CITS},
        {"cits binary expected 4", Padded(Le16(512) + Le16(7)), 72, 1, 4},
        {"cim binary", Padded(Le16(512) + Le16(7)), 74, 1, GRAPH_FILE_TYPE_CIM},
        {"cits pair with equal words", Padded(Le16(512) + Le16(512)), NONE, 0},
        {"cim pair with equal words", Padded(Le16(512) + Le16(512)), NONE, 0, GRAPH_FILE_TYPE_CIM},
        {"anything expected as a cube", Padded("nothing known"), 75, 1, 17},
        {"short signature wins", Padded("DD" + std::string("UK SOFT")), 73, 4},
        {"lithography script", Padded("  \r\n// pattern\r\n"), 80, 1},
        {"lithography script begin", Padded("begin\r\n"), 80, 1},
        {"lithography comment block", Padded("\t/* pattern */"), 80, 1},
    };
    for (const DetectorCase& c : cases)
        Check(c);

    m_pApp->SetLithographyMode(true);
    Check({"bm in the lithography face", bmRight, 79, 1});
    Check({"bm6 with a wrong size word in the lithography face", bm6Wrong, 20, 1});
    m_pApp->SetLithographyMode(false);
}

// The export names its own file first, as the file name alone or as the path it was saved under.
TEST_F(FormatDetectorsTest, WsfFilesBeginWithTheirOwnName)
{
    const std::string path = (m_folder.Path() / "own.wsf").string();
    struct Case_t
    {
        const char* pszCase;
        std::string firstLine;
        std::string name;
        int iPosition;
    };
    const Case_t CASES[] = {
        {"the file name", "own.wsf", "own.wsf", 69},
        {"the whole path", path, "own.wsf", 69},
        {"another file's name", "own.wsf", "other.wsf", NONE},
        {"another file's path", path, "other.wsf", NONE},
        {"a name that differs in case", "OWN.WSF", "own.wsf", NONE},
        {"the name's start only", "own.ws", "own.wsf", NONE},
    };
    for (const Case_t& c : CASES)
    {
        const Detection detection =
            Detect(Padded(c.firstLine + "\r\ndata\r\n"), GRAPH_FILE_TYPE_NONE, c.name);
        EXPECT_EQ(detection.iPosition, c.iPosition) << c.pszCase;
        if (c.iPosition == 69)
        {
            EXPECT_EQ(detection.nGraphs, 1) << c.pszCase;
        }
    }
}

// A detector that accepts a file whose first records say nothing still answers without reading
// past the end, and the entry point turns a count of 0 into an unreadable file.
TEST_F(FormatDetectorsTest, CountsOfZeroMakeTheFileUnreadable)
{
    Check({"molecular imaging without buffers", Padded("UK SOFT\r\nData_section\r\n"), 2, 0});
    Check(
        {"ape research without channels", At(At(std::string(300, 'x'), 234, "APERES"), 216, Le32(0)), 29, 0});
    Check({"picoview spectroscopy without buffers", Padded("fileType      Spectroscopy\ndata 1\n"), 8, 0});
    Check({"tiff without image", "II*" + std::string(1, '\0') + Le32(0) + std::string(20, '\0'), 66, 0});
}

// Each row logs the refusal under the name of the reader it waits for.
TEST_F(FormatDetectorsTest, RowsWithoutTheirReaderRefuseTheFile)
{
    struct Case
    {
        const char* label;
        std::string bytes;
        const char* readerName;
    };
    const Case cases[] = {
        {"gaussian cube", Padded("Gaussian Cube"), "ReadGaussianCubeFile"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        const std::string path = m_folder.WriteFile(std::string(c.label) + ".bin", c.bytes);
        const std::string refusal = "[CGraphReader::" + std::string(c.readerName) +
                                    "] Import of this format is not available: " + path;
        const auto refusedLast = [&refusal]
        {
            const CArray<CString> lines = LogLines();
            return !lines.IsEmpty() && lines[lines.GetUpperBound()].Find(refusal.c_str()) >= 0;
        };
        CZoltStream stream;
        ASSERT_TRUE(stream.Open(CString(path.c_str())));
        CGraph unchanged;
        CGraph* pGraph = &unchanged;
        int nGraphs = -1;
        EXPECT_EQ(GetGraphReader()->ReadSingleGraph(&stream, &pGraph, &nGraphs, GRAPH_FILE_TYPE_NONE),
                  GRAPH_READ_IMPORT_DISABLED);
        EXPECT_EQ(pGraph, nullptr);
        EXPECT_EQ(nGraphs, 1);
        EXPECT_TRUE(refusedLast()) << refusal;

        CGraphArray graphs;
        EXPECT_EQ(GetGraphReader()->ReadAllGraphs(&stream, &graphs, true, GRAPH_FILE_TYPE_NONE),
                  GRAPH_READ_IMPORT_DISABLED);
        EXPECT_TRUE(graphs.IsEmpty());
        EXPECT_TRUE(refusedLast()) << refusal;
    }
}

} // namespace
