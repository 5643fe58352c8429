#pragma once

#include <atomic>

#include "platform/ui/Object.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CDC;
class CDocTemplate;
class CFile;

// The file-type codes derived from a file name and passed as the expected type of a read.
enum _eGraphFileType
{
    GRAPH_FILE_TYPE_CITS = 2,
    GRAPH_FILE_TYPE_CIM = 3,
    GRAPH_FILE_TYPE_CURVE_IV = 5,
    GRAPH_FILE_TYPE_CURVE_IZ = 6,
    GRAPH_FILE_TYPE_CURVE_ZV = 7,
    GRAPH_FILE_TYPE_CURVE_FZ = 8,
    GRAPH_FILE_TYPE_CURVE_GENERIC = 9,
    GRAPH_FILE_TYPE_PROFILE = 10,
    GRAPH_FILE_TYPE_HISTOGRAM = 11,
    GRAPH_FILE_TYPE_SESSION = 18,
    GRAPH_FILE_TYPE_GROUP = 19,
    GRAPH_FILE_TYPE_NONE = 20
};

// The block that the two registered clipboard formats carry before the bytes of a native file.
// Its layout reaches other instances of the program through the clipboard: 536 bytes, integers
// little-endian.
#pragma pack(push, 1)
struct _sClipboardGraph_t
{
    char szFileName[260];
    char szMoviePath[260];
    ULONGLONG ullDataLength;
    BYTE bMovie;
    BYTE bDataIncluded;
    BYTE reserved[6];
};
#pragma pack(pop)
static_assert(sizeof(_sClipboardGraph_t) == 536);

// The clipboard formats of a graph and of a movie, as the desktop's clipboard names them.
inline constexpr const char* CLIPBOARD_FORMAT_GRAPH = "application/x-zolt-format";
inline constexpr const char* CLIPBOARD_FORMAT_MOVIE = "application/x-zolt-movie-format";

// Every native file starts with these bytes; the program writes its own owner line after them.
inline constexpr char NATIVE_FILE_SIGNATURE[] = "Zolt file";
inline constexpr const char* NATIVE_FILE_OWNER_LINE = "Zolt file copyright ZQK";
// The owner lines a native file may begin with; palettes and stroke fonts begin with one of them too.
inline constexpr const char* NATIVE_SIGNATURE_LINES[] = {
    "Zolt file copyright Zolt solutions", "Zolt file copyright Korvane", NATIVE_FILE_OWNER_LINE};

// The base of every data object: images, curves and lithography instructions. It carries a title,
// the name of the file it came from and a serial number unique within the run, and answers the kind
// questions through virtual predicates that the classes of each kind override.
class CGraph : public CObject
{
public:
    CGraph();
    // A copy takes title and source name and a serial number of its own.
    CGraph(const CGraph& other);
    CGraph& operator=(const CGraph& other);
    ~CGraph() override = default;

    const char* GetRuntimeClassName() const override { return "CGraph"; }
    static CGraph* CreateObject();

    CString GetTitle() const { return m_strTitle; }
    void SetTitle(CString title) { m_strTitle = title; }
    CString GetSourceName() const { return m_strSourceName; }
    void SetSourceName(CString sourceName) { m_strSourceName = sourceName; }
    // The source name is cleared when the new title no longer begins with it.
    void SetTitleKeepingSource(CString title);
    int GetSerial() const { return m_iSerial; }

    // Writes the graph's native file; a graph of this class has none and answers FALSE.
    virtual BOOL Serialize(CFile* pFile);
    // Appends " :" and the name to the title; images and curves also record it in their header.
    virtual void AddProcess(CString processName);

    virtual bool IsCurve() const { return false; }
    virtual bool IsImage() const { return false; }
    // No class answers true; kept so that the kinds stay in their designed order.
    virtual bool IsReservedKind() const { return false; }
    virtual bool IsImageSTM() const { return false; }
    virtual bool IsMovie() const { return false; }
    virtual bool IsImageSTMAcquired() const { return false; }
    virtual bool IsSpectroscopyImaging() const { return false; }
    virtual bool IsSpectroscopyImagingAcquired() const { return false; }
    virtual bool IsCitm() const { return false; }
    virtual bool IsIsoSurface() const { return false; }
    virtual bool IsLithoCurves() const { return false; }
    virtual bool IsCurveFZ() const { return false; }
    virtual bool IsGenericCurve() const { return false; }
    virtual bool IsCurveHistogram() const { return false; }
    virtual bool IsCurveIV() const { return false; }
    virtual bool IsCurveIZ() const { return false; }
    virtual bool IsCurveProfile() const { return false; }
    virtual bool IsCurveZV() const { return false; }

    // The curve state name ("Normal state", "Derivate state", ...) that chooses a curve's file
    // extension; empty for graphs that have no state.
    virtual CString GetStateName() const { return CString(); }

    // The application's template that opens this kind of graph; null when none does.
    virtual CDocTemplate* GetDocTemplate() const { return nullptr; }
    // Draws the graph fitted into a box of the given size; nothing is drawn here.
    virtual BOOL DrawFitted(CDC* pDC, SIZE boxSize, LPARAM argument);

    static _eGraphFileType GetFileTypeFromName(CString fileName);
    // Without the leading dot; empty for kinds that have no extension of their own.
    static CString GetDefaultExtension(const CGraph* graph);
    // A new graph owned by the caller: a curve of its own class, a main image as a plain CImageSTM;
    // null for a null graph or a kind that has no copy.
    static CGraph* CreateCopy(const CGraph* graph);
    // Writes the graph's native file (its Serialize) into a temporary file beside the path, which
    // replaces the file at the path only when complete; FALSE, with a log line and the previous
    // file untouched, when it could not be saved.
    static BOOL SaveNativeFileThroughTemporaryFile(CGraph* graph, const CString& path);

    // The caller has opened and emptied the clipboard and closes it afterwards. The clipboard
    // carries the graph's native file behind a _sClipboardGraph_t; a file too large for the
    // memory stays in the clipboard folder and only the header goes. A movie goes as its filters
    // file with the path of its movie file in the header.
    static bool CopyToClipboard(CGraph* graph, bool bMovie);
    // The path of the file opened from the clipboard folder, or an empty text; the caller has
    // opened the clipboard and closes it afterwards. Plain text of numeric columns becomes a curve.
    static CString PasteFromClipboard();
    // Columns of numbers become a generic curve titled "Unnamed": columns 2i and 2i + 1 give X and
    // Y of line i, one point per text line. On success the new curve is open in a new document,
    // marked modified; false, nothing open, for a text that makes no curve or a curve that no
    // document took.
    static bool CurveFromText(CString text);

    // "Clipboard" in the user's private temporary folder.
    static CString GetClipboardFolder();
    // The header of a graph's clipboard block: the file name from the title (base name, then
    // characters that no file name may hold replaced), a movie's file path; no data yet.
    static void BuildClipboardHeader(const CGraph* pGraph, bool bMovie, _sClipboardGraph_t* pHeader);
    // Lines of numbers, each with as many as the first: the values line by line, the number of
    // columns and of lines. False for a text that makes no curve (fewer than two columns or lines).
    static bool ParseCurveText(CString text, CArray<double>* pValues, int* pColumns, int* pLines);

    CString m_strTitle;
    CString m_strSourceName;
    int m_iSerial;

private:
    static std::atomic<int> s_iNextSerial;
};
