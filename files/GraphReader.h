#pragma once

#include "platform/ui/Object.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"

class CCommonStreamInterface;
class CCurve;
class CGraph;
class CGraphReader;
class CGraphReaderContext;
class CImageCits;
class CLithoCurves;
class CMatrixParameters;
class CImageMovie;
class CImageSTM;
class CImageSpectroscopyImaging;
class CXmlDocument;
class CZoltStream;
struct CHeuristicConfiguration;

// The graphs a read hands back; the caller owns every one.
using CGraphArray = CArray<CGraph*>;

// A reader turns the file into graphs through AddGraph and returns a reading result code.
using GraphFileReader_t = int (CGraphReader::*)(CZoltStream* pStream, CGraphArray* pGraphs,
                                                CGraphReaderContext* pContext) const;
// A detector accepts a file from its first bytes, reporting the number of graphs it holds.
using GraphFileDetector_t = bool (CGraphReader::*)(CZoltStream* pStream, const char* pHeader,
                                                   int iExpectedType, int* pNumberOfGraphs) const;

// One row of the format table. A row whose reader is not built yet holds a null reader: its files
// are refused as a known format whose import is not available, logged under the reader's name.
struct _sGraphFileFormat_t
{
    int iFormatIndex;
    GraphFileReader_t pReader;
    GraphFileDetector_t pDetector;
    const char* pReaderName;
};

// A reader joined to the row of its index where the row itself holds none: the readers of the
// foreign formats stand in tables of their own (GraphReaderForeignRows.cpp), one block a topic.
struct _sGraphFileReaderRow_t
{
    int iFormatIndex;
    GraphFileReader_t pReader;
};

// The results of the readers and of the reading entry points.
enum _eGraphReadResult
{
    GRAPH_READ_OK = 0,
    GRAPH_READ_PARTIAL = 1,
    GRAPH_READ_NO_FILE = 2,
    GRAPH_READ_UNREADABLE = 3,
    GRAPH_READ_UNKNOWN_FORMAT = 4,
    GRAPH_READ_IMPORT_DISABLED = 5,
    GRAPH_READ_INTERNAL_FAILURE = 6,
    GRAPH_READ_OPEN_PARAMETERS_FILE = 7,
    GRAPH_READ_LITHOGRAPHY_BITMAP_REFUSED = 8,
    GRAPH_READ_FULL_COLOR_TIFF = 9,
    GRAPH_READ_FULL_COLOR_BITMAP = 10,
    GRAPH_READ_NO_SUCH_GRAPH = 11
};

// The table of every readable file format and the entry points that read a file through it.
// The application builds the one table at start-up; it never changes afterwards, and readers and
// detectors keep no state, so any number of threads read files through it at once.
class CGraphReader : public CObject
{
public:
    static constexpr int FORMAT_COUNT = 91;
    // The most bytes of a file that the detectors see.
    static constexpr int HEADER_SIZE = 256;

    CGraphReader();
    ~CGraphReader() override = default;
    CGraphReader(const CGraphReader&) = delete;
    CGraphReader& operator=(const CGraphReader&) = delete;

    const char* GetRuntimeClassName() const override { return "CGraphReader"; }

    // The rows in detection order.
    const CArray<_sGraphFileFormat_t>& GetFormats() const { return m_arrFormats; }

    // Reads the file of the stream through the first row whose detector accepts it. A null
    // context reads every graph with the defaults.
    int ReadGraphs(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    // The first graph (owned by the caller) and/or the number of graphs; either output may be
    // null, not both.
    int ReadSingleGraph(CZoltStream* pStream, CGraph** ppGraph, int* pNumberOfGraphs,
                        int iExpectedType) const;
    int ReadAllGraphs(CZoltStream* pStream, CGraphArray* pGraphs, bool bShowProgress,
                      int iExpectedType) const;

    // Hands one graph of a reader to the output; false when the reader must stop (nothing is
    // appended in count-only mode, and the first graph ends a first-only read).
    bool AddGraph(CGraph* pGraph, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    // Runs the row's reader, or refuses the file when the row has none.
    int RunFormatReader(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext,
                        const _sGraphFileFormat_t& format, int iFirstGraph) const;
    // Titles (an image's with its scan size and, one of several, its number), source names,
    // palettes, the user's "Z Relative" choice and the "converted" mark of the graphs from
    // iFirstGraph on.
    int NameReadGraphs(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext,
                       int iFirstGraph) const;

    // The detectors, in table order.
    bool IsNativeFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                      int* pNumberOfGraphs) const;
    bool IsDmeFile(CZoltStream* pStream, const char* pHeader, int iExpectedType, int* pNumberOfGraphs) const;
    bool IsMolecularImagingFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                                int* pNumberOfGraphs) const;
    bool IsNanosurfFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                        int* pNumberOfGraphs) const;
    bool IsQuesantFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                       int* pNumberOfGraphs) const;
    bool IsStmDataMillFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                           int* pNumberOfGraphs) const;
    bool IsKhGridFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                      int* pNumberOfGraphs) const;
    bool IsPicoViewImageFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                             int* pNumberOfGraphs) const;
    bool IsPicoViewSpectroscopyFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                                    int* pNumberOfGraphs) const;
    bool IsTrenholmFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                        int* pNumberOfGraphs) const;
    bool IsWaTechnologyFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                            int* pNumberOfGraphs) const;
    bool IsParkInstrumentsFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                               int* pNumberOfGraphs) const;
    bool IsParkInstrumentsTiffFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                                   int* pNumberOfGraphs) const;
    bool IsFeedbackTextFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                            int* pNumberOfGraphs) const;
    bool IsDataVersionTextFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                               int* pNumberOfGraphs) const;
    bool IsLollypopFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                        int* pNumberOfGraphs) const;
    bool IsDrimselFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                       int* pNumberOfGraphs) const;
    bool IsDrimselLowTemperatureFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                                     int* pNumberOfGraphs) const;
    bool IsStm100File(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                      int* pNumberOfGraphs) const;
    bool IsBenyuanCspmFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                           int* pNumberOfGraphs) const;
    bool IsBurleighBitmapFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                              int* pNumberOfGraphs) const;
    bool IsBurleighFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                        int* pNumberOfGraphs) const;
    bool IsNtMdtFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                     int* pNumberOfGraphs) const;
    bool IsSelvikLaboratoryFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                                int* pNumberOfGraphs) const;
    bool IsShimadzuFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                        int* pNumberOfGraphs) const;
    bool IsQuartzFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                      int* pNumberOfGraphs) const;
    bool IsBcrFile(CZoltStream* pStream, const char* pHeader, int iExpectedType, int* pNumberOfGraphs) const;
    bool IsNanonicsFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                        int* pNumberOfGraphs) const;
    bool IsAnfatecFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                       int* pNumberOfGraphs) const;
    bool IsApeResearchFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                           int* pNumberOfGraphs) const;
    bool IsNetCdfFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                      int* pNumberOfGraphs) const;
    bool IsSpicFile(CZoltStream* pStream, const char* pHeader, int iExpectedType, int* pNumberOfGraphs) const;
    bool IsNanoscopeIIIaFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                             int* pNumberOfGraphs) const;
    bool IsOpdFile(CZoltStream* pStream, const char* pHeader, int iExpectedType, int* pNumberOfGraphs) const;
    bool IsSpecsFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                     int* pNumberOfGraphs) const;
    bool IsJeolFile(CZoltStream* pStream, const char* pHeader, int iExpectedType, int* pNumberOfGraphs) const;
    bool IsSchulStmFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                        int* pNumberOfGraphs) const;
    bool IsSisFile(CZoltStream* pStream, const char* pHeader, int iExpectedType, int* pNumberOfGraphs) const;
    bool IsChannelTextFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                           int* pNumberOfGraphs) const;
    bool IsRhkStimageFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                          int* pNumberOfGraphs) const;
    bool IsRhkIvCurveFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                          int* pNumberOfGraphs) const;
    bool IsRhkSm3Version3File(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                              int* pNumberOfGraphs) const;
    bool IsRhkSm3Version4File(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                              int* pNumberOfGraphs) const;
    bool IsRhkStimage5File(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                           int* pNumberOfGraphs) const;
    bool IsNtMdtAsciiFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                          int* pNumberOfGraphs) const;
    bool IsNanonisFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                       int* pNumberOfGraphs) const;
    bool IsNanonisSpectroscopyFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                                   int* pNumberOfGraphs) const;
    bool IsNanonisGridFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                           int* pNumberOfGraphs) const;
    bool IsDataKeyTextFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                           int* pNumberOfGraphs) const;
    bool IsHSizeTextFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                         int* pNumberOfGraphs) const;
    bool IsAistScanFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                        int* pNumberOfGraphs) const;
    bool IsAistCurveFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                         int* pNumberOfGraphs) const;
    bool IsUnformattedGridFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                               int* pNumberOfGraphs) const;
    bool IsUnformattedGridSwappedFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                                      int* pNumberOfGraphs) const;
    bool IsTopoMetrixFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                          int* pNumberOfGraphs) const;
    bool IsSpmLabFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                      int* pNumberOfGraphs) const;
    bool IsOxfordInstrumentsImageFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                                      int* pNumberOfGraphs) const;
    bool IsOxfordFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                      int* pNumberOfGraphs) const;
    bool IsMovImgFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                      int* pNumberOfGraphs) const;
    bool IsStmImgFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                      int* pNumberOfGraphs) const;
    bool IsParamcoFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                       int* pNumberOfGraphs) const;
    bool IsCalculatedGridFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                              int* pNumberOfGraphs) const;
    bool IsNanoscopeFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                         int* pNumberOfGraphs) const;
    bool IsNanoscopeDataFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                             int* pNumberOfGraphs) const;
    bool IsNanoscopeVersion626File(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                                   int* pNumberOfGraphs) const;
    bool IsDiFile(CZoltStream* pStream, const char* pHeader, int iExpectedType, int* pNumberOfGraphs) const;
    bool IsTiffIntelFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                         int* pNumberOfGraphs) const;
    bool IsTiffMotorolaFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                            int* pNumberOfGraphs) const;
    bool IsDaisySnapshotFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                             int* pNumberOfGraphs) const;
    bool IsWsfFile(CZoltStream* pStream, const char* pHeader, int iExpectedType, int* pNumberOfGraphs) const;
    bool IsEventsTextFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                          int* pNumberOfGraphs) const;
    bool IsCitsImgFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                       int* pNumberOfGraphs) const;
    bool IsCitsBinaryFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                          int* pNumberOfGraphs) const;
    bool IsDdFile(CZoltStream* pStream, const char* pHeader, int iExpectedType, int* pNumberOfGraphs) const;
    bool IsCimBinaryFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                         int* pNumberOfGraphs) const;
    bool IsGaussianCubeFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                            int* pNumberOfGraphs) const;
    bool IsScanXmlFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                       int* pNumberOfGraphs) const;
    bool IsChannelXmlFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                          int* pNumberOfGraphs) const;
    bool IsBitmapFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                      int* pNumberOfGraphs) const;
    bool IsBitmapLithographyFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                                 int* pNumberOfGraphs) const;
    bool IsLithographyScriptFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                                 int* pNumberOfGraphs) const;
    bool IsInt16StackFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                          int* pNumberOfGraphs) const;
    bool IsAsylumResearchFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                              int* pNumberOfGraphs) const;
    bool IsAsylumFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                      int* pNumberOfGraphs) const;
    bool IsAtomsTextFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                         int* pNumberOfGraphs) const;
    bool IsRawInt16File(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                        int* pNumberOfGraphs) const;
    bool IsOmicronParametersFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                                 int* pNumberOfGraphs) const;
    bool IsMparFile(CZoltStream* pStream, const char* pHeader, int iExpectedType, int* pNumberOfGraphs) const;
    bool IsMppcFile(CZoltStream* pStream, const char* pHeader, int iExpectedType, int* pNumberOfGraphs) const;
    bool IsOmicronMatrixFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                             int* pNumberOfGraphs) const;
    bool IsHeuristicConfigurationFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                                      int* pNumberOfGraphs) const;

    // The native files.
    int ReadNativeFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    CImageSTM* ReadNativeImage(CCommonStreamInterface* pStream) const;
    CCurve* ReadNativeCurve(CCommonStreamInterface* pStream, const CString& kindLine) const;
    CCurve* ReadNativeCurveV2(CCommonStreamInterface* pStream, const CString& kindLine) const;
    // A lithography-curves file after its kind line: the base image (null when it cannot be read),
    // then the curves up to the first that is damaged, of another kind or missing.
    CLithoCurves* ReadNativeLithoCurves(CCommonStreamInterface* pStream) const;
    CCurve* ReadNativeCurveV1(CCommonStreamInterface* pStream, const CString& kindLine) const;
    bool ReadOldCurveBlock(CCommonStreamInterface* pStream, CCurve* pCurve, bool bSkipFirstLine,
                           bool bThreeColumnsArePairs, bool bSharedX) const;
    CImageMovie* ReadNativeMovie(CZoltStream* pStream, const CString& kindLine,
                                 const CString& ownerLine) const;
    // An older CITS file: read as a spectroscopy-imaging file into a CITS map, whose older header
    // keys move to the generic ones as they are read.
    CImageCits* ReadNativeCits(CCommonStreamInterface* pStream) const;
    template <class Map> Map* ReadNativeMap(CCommonStreamInterface* pStream) const;
    // The header, the topography and the ramp images into the map; false, logged, when the file is
    // refused.
    bool FillNativeSpectroscopyImaging(CCommonStreamInterface* pStream,
                                       CImageSpectroscopyImaging* pDataSet) const;
    // The spectroscopy-imaging file after its kind line (GraphReaderSpectroscopyImaging.cpp): the
    // header, the topography, then the image of every ramp point, each checked against the bytes
    // left before anything is allocated. Null, with a log line, for a header that does not parse,
    // sizes the file cannot hold or data that end early.
    CImageSpectroscopyImaging* ReadNativeSpectroscopyImaging(CCommonStreamInterface* pStream) const;
    // The ramp images of the data set's shape, in the file's element type.
    bool ReadSpectroscopyImagingData(CCommonStreamInterface* pStream, CImageSpectroscopyImaging* pDataSet,
                                     bool bDouble) const;
    // The topography as an image titled "Topography" with the data set's header values; null when
    // the data end early.
    CImageSTM* ReadSpectroscopyTopography(CCommonStreamInterface* pStream,
                                          CImageSpectroscopyImaging* pDataSet, bool bDouble) const;
    // The ASCII exports, from the line after the kind line (GraphReaderAscii.cpp). A list of x, y,
    // z points on a raster (the first of each row into the last column), and a matrix of rows,
    // the first row giving the columns and the numbers beyond them dropped. Null, with a log line,
    // for a file without data, a row or point with fewer numbers than the first, points off any
    // raster, or rows that cannot fit in the bytes left.
    CImageSTM* ReadAsciiXYZ(CCommonStreamInterface* pStream) const;
    CImageSTM* ReadAsciiMatrix(CCommonStreamInterface* pStream, bool bLabelled) const;
    // The ASCII XYZF export of a spectroscopy-imaging data set: its units line, then x, y, z, f per
    // line on a regular raster. Null, with a log line, for a file without points, a line of fewer
    // than four numbers, or points off any raster.
    CImageSpectroscopyImaging* ReadAsciiXYZF(CCommonStreamInterface* pStream) const;

    // A DME microscope's image (GraphReaderDme.cpp): a header of 6-byte reals and counts, rows of
    // 16-bit raw values stored from the last column to the first, then a gain code per row that
    // scales the height range. Counts and offsets that do not fit in the file are refused before
    // anything is read or allocated.
    int ReadDmeFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;

    // The teaching microscope's image: text lines (size, scan size, label, unused numbers) then
    // n x n floats, the first of them the last row's last column (GraphReaderSchulStm.cpp).
    int ReadSchulStmFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;

    // Volume grids and atom lists for the 3D view (GraphReaderIsoSurface.cpp), built by the
    // registered iso-surface builder: the grid with one-byte record lengths (table position 6)
    // and the unformatted grids in either byte order (52 little-, 53 big-endian).
    int ReadGridFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext,
                     int iVariant) const;
    int ReadKhGridFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadUnformattedGridFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                CGraphReaderContext* pContext) const;
    int ReadUnformattedGridSwappedFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                       CGraphReaderContext* pContext) const;
    // Three lattice lines, the atom count and one line per atom, nothing after the last.
    int ReadAtomsTextFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;

    // Binary CITS (versions 512 and 4096) and CITM files (GraphReaderCits.cpp), built by the
    // registered spectroscopy imaging, with the native topography image beside them.
    int ReadCitsBinaryData(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext,
                           int iFileType) const;
    int ReadCitsBinaryFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadCimBinaryFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    // "/d/my.run/scan.CIT" gives "/d/my.run/scan.stm".
    static CString GetCitsSiblingName(const CString& path);
    // The first graph of the file when it is an image, else null.
    CImageSTM* ReadCitsSibling(const CString& path) const;

    // A bitmap taken as a lithography design, through the registered importer
    // (GraphReaderLithographyBitmap.cpp).
    int ReadBitmapLithographyFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                  CGraphReaderContext* pContext) const;

    // The formats whose own parsers build their graphs (GraphReaderParsers.cpp,
    // GraphReaderXml.cpp): each row walks what its registered parser finds, or refuses the file
    // with 5 while no parser is registered.
    int ReadNanosurfFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadNetCdfFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadSpicFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadSisFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadOpdFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadRhkStimageFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadRhkIvCurveFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadNanonisFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadNanonisSpectroscopyFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                    CGraphReaderContext* pContext) const;
    int ReadNanonisGridFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadNanoscopeFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadTiffIntelFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadTiffMotorolaFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadNanoscopeDataFile(CZoltStream* pStream, CGraphArray* pGraphs,
                              CGraphReaderContext* pContext) const;
    int ReadNanoscopeVersion626File(CZoltStream* pStream, CGraphArray* pGraphs,
                                    CGraphReaderContext* pContext) const;
    int ReadScanXmlFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadChannelXmlFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadOmicronParametersFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                  CGraphReaderContext* pContext) const;
    int ReadMparFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadMppcFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    // The whole stream as an XML document; false when it is not one.
    static bool LoadXmlDocument(CZoltStream* pStream, CXmlDocument* pDocument);
    // The log line of a row whose parser or data set is not registered.
    void LogImportNotAvailable(const char* pReaderName, const CGraphReaderContext* pContext) const;
    // Rows 87 and 88: one loop, the MPAR flag telling them apart.
    int ReadMparItems(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext,
                      bool bMpar) const;

    // MATRIX measurements (GraphReaderMatrix.cpp): the walk over a parameter file's blocks that
    // opens each data file it names beside it, either reading into the output or only counting.
    bool WalkMatrixParameters(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext,
                              bool bCountOnly, int* pNumberOfGraphs) const;
    // The graphs of a parameter file's data files, 0 when the walk fails; the stream back at 0.
    int CountMatrixGraphs(CZoltStream* pStream) const;
    // The file is a parameter file, not one of its data files; the stream back at 0.
    static bool IsMatrixParameterFile(CZoltStream* pStream);
    // A data file opened directly gives 7.
    int ReadOmicronMatrixFile(CZoltStream* pStream, CGraphArray* pGraphs,
                              CGraphReaderContext* pContext) const;
    // The data files of a walk (GraphReaderMatrixData.cpp): an image channel's directions, each an
    // image, and a spectroscopy channel's grids, one data set a direction, handed over in order.
    // True when the file was read (also when AddGraph ended it), with the graphs handed over in
    // *pAdded; false when the file does not hold what its value count and the record state.
    bool ReadMatrixImageData(CZoltStream* pDataStream, CMatrixParameters* pParameters, CGraphArray* pGraphs,
                             CGraphReaderContext* pContext, int* pAdded) const;
    bool ReadMatrixGridData(CZoltStream* pDataStream, CMatrixParameters* pParameters, CGraphArray* pGraphs,
                            CGraphReaderContext* pContext, int* pAdded) const;

    // RHK SM3 files (GraphReaderRhkSm3.cpp): their pages one after the other, each built by the
    // registered RHK reader as an image or a line page.
    int ReadRhkSm3Pages(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext,
                        int iVersion) const;
    int ReadRhkSm3Version3File(CZoltStream* pStream, CGraphArray* pGraphs,
                               CGraphReaderContext* pContext) const;
    int ReadRhkSm3Version4File(CZoltStream* pStream, CGraphArray* pGraphs,
                               CGraphReaderContext* pContext) const;
    // The object files of version 5: the page index's pages, each built by the registered RHK
    // reader, a grid page also as a spectroscopy-imaging set.
    int ReadRhkStimage5File(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;

    // The heuristic open's reading (GraphReaderHeuristic.cpp). Set iSet of raw curves from the
    // offset: curves-per-set lines of points each, X spread evenly from the start to the end and
    // Y rescaled into the minimum to maximum (a flat set stays at the minimum). Null when the set
    // lies beyond the stream.
    CCurve* ReadRawCurves(CCommonStreamInterface* pStream, LONGLONG llOffset, int nPoints, int nCurves,
                          bool bReverseBytes, bool bUnsigned, int iDataType, double lfXStart, double lfXEnd,
                          double lfYMinimum, double lfYMaximum, int iSet) const;
    // Graph iIndex of the configuration, finished as any converted graph; 11 beyond its graphs.
    int ReadHeuristicGraph(CZoltStream* pStream, int iIndex, const CHeuristicConfiguration* pConfig,
                           CGraph** ppGraph) const;
    // Every graph of the configuration; 1 when some could not be read, 3 when none.
    int ReadHeuristicGraphs(CZoltStream* pStream, CGraphArray* pGraphs,
                            const CHeuristicConfiguration* pConfig) const;

    // The reader of the foreign readers' tables for the row's index; null when none has joined it.
    static GraphFileReader_t FindForeignReader(int iFormatIndex);

    // Foreign files, second half: one reader a format, each in a file of its own.
    int ReadSelvikLaboratoryFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                 CGraphReaderContext* pContext) const;
    int ReadShimadzuFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadQuartzFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadNanonicsFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadAnfatecFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadApeResearchFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadNanoscopeIIIaFile(CZoltStream* pStream, CGraphArray* pGraphs,
                              CGraphReaderContext* pContext) const;
    int ReadSpecsFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadDataKeyTextFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadHSizeTextFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadTopoMetrixFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadSpmLabFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadBcrFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadChannelTextFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadGaussianCubeFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadRawInt16File(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadInt16StackFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadBitmapFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadCalculatedGridFile(CZoltStream* pStream, CGraphArray* pGraphs,
                               CGraphReaderContext* pContext) const;
    int ReadNtMdtAsciiFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadStmImgFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadMovImgFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadOxfordInstrumentsImageFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                       CGraphReaderContext* pContext) const;
    int ReadOxfordFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadLithographyScriptFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                  CGraphReaderContext* pContext) const;
    int ReadDiFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadDdFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadCitsImgFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    // NT-MDT MDT files: every scanned-image and MDA frame an image, in file order.
    int ReadNtMdtFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    // The unit text of an NT-MDT scanned frame's unit code; "\xC5" for a code it does not name.
    static CString GetNtMdtUnitName(int iCode);
    // A JEOL curve file: one current-voltage curve (GraphReaderJeol.cpp).
    int ReadJeolFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    // An Asylum Research wave: a force file's columns against its first, or a profile against its
    // index (GraphReaderAsylumWave.cpp).
    int ReadAsylumFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    // AIST files: a chain of tagged items, one image per "raster" block, one curve per "curve"
    // block, each titled by the reader (GraphReaderAist.cpp).
    int ReadAistScanFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    int ReadAistCurveFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    // Molecular Imaging files: a text header, then one image per buffer of unsigned 16-bit values at
    // the file's end (GraphReaderMolecularImaging.cpp).
    int ReadMolecularImagingFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                 CGraphReaderContext* pContext) const;
    // A Quesant file: a directory of tagged offsets to a square 16-bit image, its scan size and its
    // height scale (GraphReaderQuesant.cpp).
    int ReadQuesantFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    // Burleigh images (GraphReaderBurleigh.cpp): 16-bit heights behind a bitmap-like header with
    // a trailer of doubles at fixed offsets, or at the end of a file that starts with the float 3.1.
    int ReadBurleighBitmapFile(CZoltStream* pStream, CGraphArray* pGraphs,
                               CGraphReaderContext* pContext) const;
    int ReadBurleighFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    // A Trenholm text image: twelve header lines in order, then rows of numbers, rescaled to
    // +-30000 (GraphReaderTrenholm.cpp).
    int ReadTrenholmFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    // A W.A. Technology image: a header of integers whose blank bytes count as zeros, the 16-bit
    // image at the file's end (GraphReaderWaTechnology.cpp).
    int ReadWaTechnologyFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    // A key-value image: a header of "key=" lines, then float pixels times the Z transfer
    // coefficient (GraphReaderKeyValue.cpp).
    int ReadDataVersionTextFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                CGraphReaderContext* pContext) const;
    // Scattered points of three signals, gridded into the images "[Q]", "[F]" and "[Z]"
    // (GraphReaderFeedbackPoints.cpp).
    int ReadFeedbackTextFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    // A Lollypop file: channels of one scan whose 16-bit values are interleaved point by point
    // (GraphReaderLollypop.cpp).
    int ReadLollypopFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    // A Benyuan CSPM bitmap: 24-bit pixels whose two first bytes are a height code, and a trailer of
    // key=value lines (GraphReaderBenyuan.cpp).
    int ReadBenyuanCspmFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    // An STMDataMill file: German header lines, then 16-bit data, plain or packed as byte steps,
    // turned by 180 degrees (GraphReaderStmDataMill.cpp).
    int ReadStmDataMillFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    // A Drimsel file: big-endian patterns of images, an entry per image, rows of offset 16-bit
    // samples (GraphReaderDrimsel.cpp).
    int ReadDrimselFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    // A Drimsel low-temperature file: key lines to "END", the 16-bit image at the file's end, turned
    // by 180 degrees (GraphReaderDrimselLowTemperature.cpp).
    int ReadDrimselLowTemperatureFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                      CGraphReaderContext* pContext) const;
    // A PicoView image file: a padded key header, then its buffers as text, 16- or 32-bit integers
    // (GraphReaderPicoView.cpp).
    int ReadPicoViewImageFile(CZoltStream* pStream, CGraphArray* pGraphs,
                              CGraphReaderContext* pContext) const;
    // A PicoView spectroscopy file: one force-distance curve per Y channel, its segments named by
    // chunk lines (GraphReaderPicoView.cpp).
    int ReadPicoViewSpectroscopyFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                     CGraphReaderContext* pContext) const;
    // A Park Instruments tagged image: big-endian directories of tagged entries pointing at its
    // size, its 16-bit data, its units and a binary header block (GraphReaderParkTagged.cpp).
    int ReadParkInstrumentsFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                CGraphReaderContext* pContext) const;
    // A Park Instruments image list: fixed records, each naming a file of big-endian 16-bit values
    // beside the list (GraphReaderParkList.cpp).
    int ReadParkInstrumentsTiffFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                    CGraphReaderContext* pContext) const;
    // A LASZQK file: header keywords in its first 512 bytes, 16-bit images as its last blocks, the
    // calibrations of the highest "UhvNN.cfg" beside it or in the INI folder (GraphReaderStm100.cpp).
    int ReadStm100File(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    // A Quellbrandt STM file (GraphReaderQuellbrandt.cpp): a text header, then each channel as 16-bit
    // integers, floats or zlib-compressed floats, both axes stored in reverse.
    int ReadParamcoFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    // Text images of a frame view's snapshot, turned by 180 degrees (GraphReaderFrameView.cpp), and
    // of WSF files, both axes reversed (GraphReaderWsf.cpp).
    int ReadDaisySnapshotFile(CZoltStream* pStream, CGraphArray* pGraphs,
                              CGraphReaderContext* pContext) const;
    int ReadWsfFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    // A text curve between rules of "=", of the kind the caller's file type or the file's name
    // gives (GraphReaderRuledCurve.cpp).
    int ReadEventsTextFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const;
    // An MFP-3D wave of images, one per layer, with its note and channel list
    // (GraphReaderMfp3d.cpp); 4 for a complex wave.
    int ReadAsylumResearchFile(CZoltStream* pStream, CGraphArray* pGraphs,
                               CGraphReaderContext* pContext) const;
    // Row 90: the file read by every saved layout of the heuristic open bound to its extension
    // (GraphReaderHeuristicConfiguration.cpp).
    int ReadHeuristicConfigurationFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                       CGraphReaderContext* pContext) const;

protected:
    // A table without rows, for a table of other rows.
    struct EmptyTable_t
    {
    };
    explicit CGraphReader(EmptyTable_t) {}

    void AddFormat(const _sGraphFileFormat_t& format);

private:
    CArray<_sGraphFileFormat_t> m_arrFormats;
};
