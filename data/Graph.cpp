#include "data/Graph.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "data/Curve.h"
#include "data/CurveFFT.h"
#include "data/CurveForceClamp.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageCitm.h"
#include "data/ImageIsoSurface.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "data/LithoCurves.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/NumberTexts.h"
#include "foundation/PathHelpers.h"
#include "foundation/StringHelpers.h"
#include "platform/ui/Clipboard.h"
#include "platform/win/File.h"
#include "platform/win/Files.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/LastError.h"
#include "platform/win/SafeSave.h"
#include "platform/win/SystemInfo.h"

std::atomic<int> CGraph::s_iNextSerial{0};

namespace
{
// The session files' extension is the product word.
constexpr const char* SESSION_EXTENSION = ".ZOLT";

// The name parts that decide a file type, tested in this order; the first found anywhere in the
// upper-cased name wins.
struct FileTypeOfName_t
{
    const char* pszPart;
    _eGraphFileType eType;
};
constexpr FileTypeOfName_t FILE_TYPES_OF_NAMES[] = {{".CIM", GRAPH_FILE_TYPE_CIM},
                                                    {".CIT", GRAPH_FILE_TYPE_CITS},
                                                    {".IV", GRAPH_FILE_TYPE_CURVE_IV},
                                                    {".IZ", GRAPH_FILE_TYPE_CURVE_IZ},
                                                    {".ZV", GRAPH_FILE_TYPE_CURVE_ZV},
                                                    {".FZ", GRAPH_FILE_TYPE_CURVE_FZ},
                                                    {".CURVE", GRAPH_FILE_TYPE_CURVE_GENERIC},
                                                    {".PR", GRAPH_FILE_TYPE_PROFILE},
                                                    {".DST", GRAPH_FILE_TYPE_HISTOGRAM},
                                                    {SESSION_EXTENSION, GRAPH_FILE_TYPE_SESSION},
                                                    {".ZQ", GRAPH_FILE_TYPE_GROUP}};

constexpr const char* CLIPBOARD_FOLDER_NAME = "Clipboard";
// A file goes with the clipboard data only when this many times its size is free memory.
constexpr double MEMORY_MARGIN = 1.1;
constexpr const char* MESSAGE_COPY_FAILED = " The document couldn't be copied.";
constexpr const char* MESSAGE_MOVIE_TOO_LARGE =
    " The movie couldn't be copied, there is not enogh memory available.";
constexpr const char* MESSAGE_PASTE_FAILED = " The document couldn't be pasted.";
constexpr const char* MESSAGE_PASTE_NO_MEMORY =
    " The document couldn't be pasted (insufficient memory available).";

// Copies at most the field's size less one and ends it with a zero.
template <std::size_t N> void CopyClipboardText(char (&field)[N], const CString& text)
{
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(text.GetLength()), N - 1);
    std::memcpy(field, text.GetString(), length);
    field[length] = '\0';
}

// The text of a field up to its zero, or the whole field when it has none.
template <std::size_t N> CString ReadClipboardText(const char (&field)[N])
{
    const void* pZero = std::memchr(field, 0, N);
    return CString(field, static_cast<int>(pZero ? static_cast<const char*>(pZero) - field : N));
}

bool FailCopy(const CString& folder, const CString& reason)
{
    LogMessage("[CGraph::CopyToClipboard] %s", reason.GetString());
    ShowMessage(MESSAGE_COPY_FAILED);
    PrepareHiddenFolder(folder);
    return false;
}

CString FailPaste(const CString& reason, bool bNoMemory)
{
    LogMessage("[CGraph::PasteFromClipboard] %s", reason.GetString());
    ShowMessage(bNoMemory ? MESSAGE_PASTE_NO_MEMORY : MESSAGE_PASTE_FAILED);
    return CString();
}

constexpr const char* STATE_DERIVATE = "Derivate state";
constexpr const char* STATE_DERIVATE_NORMALIZE = "Derivate-Normalize state";
constexpr const char* STATE_LOGARIZE = "Logarize state";

CString GetCurveExtension(const CGraph* pGraph)
{
    const CString state = pGraph->GetStateName();
    if (pGraph->IsCurveFZ())
        return "fz.cur";
    if (pGraph->IsCurveZV())
        return state == STATE_DERIVATE ? "dzv.cur" : "zv.cur";
    if (pGraph->IsCurveIV())
    {
        if (state == STATE_DERIVATE)
            return "div.cur";
        return state == STATE_DERIVATE_NORMALIZE ? "din.cur" : "iv.cur";
    }
    if (pGraph->IsCurveProfile())
        return "prf.cur";
    if (pGraph->IsCurveHistogram())
        return "dst.cur";
    if (pGraph->IsCurveIZ())
        return state == STATE_LOGARIZE ? "liz.cur" : "iz.cur";
    return "cur";
}

// A copy of the curve's own class. Spectra and force-clamp curves answer no kind of their own, so
// their classes are asked for; every other kind copies through its curve.
CCurve* CopyCurve(const CCurve* pCurve)
{
    if (const auto* pSpectrum = dynamic_cast<const CCurveFFT*>(pCurve))
        return new CCurveFFT(pSpectrum);
    if (const auto* pClamp = dynamic_cast<const CCurveForceClamp*>(pCurve))
        return new CCurveForceClamp(pClamp);
    return pCurve->Clone();
}
} // namespace

CGraph::CGraph() : m_iSerial(s_iNextSerial.fetch_add(1)) {}

CGraph::CGraph(const CGraph& other)
    : CObject(other), m_strTitle(other.m_strTitle), m_strSourceName(other.m_strSourceName),
      m_iSerial(s_iNextSerial.fetch_add(1))
{
}

CGraph& CGraph::operator=(const CGraph& other)
{
    m_strTitle = other.m_strTitle;
    m_strSourceName = other.m_strSourceName;
    return *this;
}

CGraph* CGraph::CreateObject()
{
    return new (std::nothrow) CGraph;
}

void CGraph::SetTitleKeepingSource(CString title)
{
    if (!StartsWith(title, m_strSourceName))
        m_strSourceName.Empty();
    m_strTitle = title;
}

BOOL CGraph::Serialize(CFile*)
{
    return FALSE;
}

void CGraph::AddProcess(CString processName)
{
    m_strTitle += " :" + processName;
}

BOOL CGraph::DrawFitted(CDC*, SIZE, LPARAM)
{
    return FALSE;
}

_eGraphFileType CGraph::GetFileTypeFromName(CString fileName)
{
    fileName.MakeUpper();
    for (const FileTypeOfName_t& row : FILE_TYPES_OF_NAMES)
        if (fileName.Find(row.pszPart) >= 0)
            return row.eType;
    return GRAPH_FILE_TYPE_NONE;
}

CString CGraph::GetDefaultExtension(const CGraph* pGraph)
{
    if (!pGraph)
        return CString();
    if (pGraph->IsImageSTM())
        return "stp";
    if (pGraph->IsCurve())
        return GetCurveExtension(pGraph);
    if (pGraph->IsSpectroscopyImaging())
        return "gsi";
    if (pGraph->IsIsoSurface())
        return "ldos";
    return CString();
}

CGraph* CGraph::CreateCopy(const CGraph* pGraph)
{
    if (!pGraph)
        return nullptr;
    CGraph* pCopy = nullptr;
    try
    {
        // The other kinds get their copies with their classes.
        if (pGraph->IsImageSTM())
        {
            if (const CImageSTM* pImage = dynamic_cast<const CImageSTM*>(pGraph))
                pCopy = new CImageSTM(pImage);
        }
        else if (pGraph->IsCurve())
        {
            if (const CCurve* pCurve = dynamic_cast<const CCurve*>(pGraph))
                pCopy = CopyCurve(pCurve);
        }
        else if (pGraph->IsMovie())
        {
            // Not a movie: the image of the frame it shows, under the movie's title. Reading the
            // frame only refills the movie's frame buffer, which is no part of its value.
            if (const auto* pMovie = dynamic_cast<const CImageMovie*>(pGraph))
                if (std::unique_ptr<CImageSTM> pFrame =
                        const_cast<CImageMovie*>(pMovie)->GetCurrentFrameImage())
                {
                    pFrame->SetTitle(pMovie->GetTitle());
                    pCopy = pFrame.release();
                }
        }
        else if (pGraph->IsIsoSurface())
        {
            // The surface as the previews know it; its title goes with it.
            if (const auto* pSurface = dynamic_cast<const CImageIsoSurface*>(pGraph))
                pCopy = new CImageIsoSurface(*pSurface);
        }
        else if (pGraph->IsSpectroscopyImaging())
        {
            if (const auto* pMap = dynamic_cast<const CImageSpectroscopyImaging*>(pGraph))
                pCopy = pMap->Clone();
        }
        else if (pGraph->IsCitm())
        {
            if (const auto* pCitm = dynamic_cast<const CImageCitm*>(pGraph))
                pCopy = new CImageCitm(pCitm);
        }
        else if (pGraph->IsLithoCurves())
        {
            if (const auto* pCurves = dynamic_cast<const CLithoCurves*>(pGraph))
                pCopy = new CLithoCurves(*pCurves);
        }
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraph::CreateCopy] Out of memory copying \"%s\"", pGraph->m_strTitle.GetString());
        return nullptr;
    }
    if (pCopy)
        pCopy->SetSourceName(pGraph->GetSourceName());
    return pCopy;
}

BOOL CGraph::SaveNativeFileThroughTemporaryFile(CGraph* pGraph, const CString& path)
{
    if (!pGraph)
        return FALSE;
    DWORD dwWriteError = 0;
    const bool bSaved = SaveThroughTemporaryFile(
        path,
        [&](const CString& temporaryPath)
        {
            CFile file;
            if (!file.Open(temporaryPath, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite))
            {
                dwWriteError = GetLastError();
                return false;
            }
            const BOOL bWritten = pGraph->Serialize(&file);
            if (!bWritten)
                dwWriteError = GetLastError();
            file.Close();
            return bWritten != FALSE;
        });
    // Removing the temporary file must not hide why the write failed.
    if (!bSaved && dwWriteError != 0)
        SetLastError(dwWriteError);
    return bSaved ? TRUE : FALSE;
}

CString CGraph::GetClipboardFolder()
{
    char szTemporary[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, szTemporary);
    return AppendPathName(szTemporary, CLIPBOARD_FOLDER_NAME);
}

void CGraph::BuildClipboardHeader(const CGraph* pGraph, bool bMovie, _sClipboardGraph_t* pHeader)
{
    std::memset(pHeader, 0, sizeof(*pHeader));
    if (!pGraph)
        return;
    const CString name = MakeValidFileName(GetDocumentBaseName(pGraph->GetTitle(), false, false));
    CopyClipboardText(pHeader->szFileName, name);
    if (pGraph->IsMovie())
        CopyClipboardText(pHeader->szMoviePath, static_cast<const CImageMovie*>(pGraph)->GetFileName());
    pHeader->bMovie = bMovie ? 1 : 0;
}

bool CGraph::CopyToClipboard(CGraph* pGraph, bool bMovie)
{
    if (!pGraph)
        return false;
    const CString folder = GetClipboardFolder();
    PrepareHiddenFolder(folder);
    auto* pMovie = pGraph->IsMovie() ? static_cast<CImageMovie*>(pGraph) : nullptr;
    // A cut path would open another file when pasted.
    if (pMovie &&
        pMovie->GetFileName().GetLength() >= static_cast<int>(sizeof(_sClipboardGraph_t::szMoviePath)))
        return FailCopy(folder, "the path of the movie file is too long: " + pMovie->GetFileName());
    const UINT format = RegisterClipboardFormatA(bMovie ? CLIPBOARD_FORMAT_MOVIE : CLIPBOARD_FORMAT_GRAPH);
    if (format == 0)
        return FailCopy(folder, "the clipboard format could not be registered");

    _sClipboardGraph_t header;
    BuildClipboardHeader(pGraph, bMovie, &header);
    const CString path = AppendPathName(folder, header.szFileName);
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite | CFile::typeBinary))
        return FailCopy(folder, "the file " + path + " could not be created");
    // A movie goes as its filters over its own file, which the paste opens again.
    const BOOL bWritten = pMovie ? pMovie->WriteFilters(&file) : pGraph->Serialize(&file);
    file.Close();
    if (!bWritten)
        return FailCopy(folder, "the graph could not be written");
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
        return FailCopy(folder, "the file " + path + " could not be opened again");

    const ULONGLONG ullLength = file.GetLength();
    MEMORYSTATUSEX memory = {};
    memory.dwLength = sizeof(memory);
    const double lfAvailable = GlobalMemoryStatusEx(&memory) ? static_cast<double>(memory.ullAvailPhys) : 0.0;
    // Readers take the data length as 32 bits.
    const bool bFits = static_cast<double>(ullLength) * MEMORY_MARGIN <= lfAvailable &&
                       ullLength <= 0xFFFFFFFFull - sizeof(_sClipboardGraph_t);
    if (!bFits && bMovie)
    {
        file.Close();
        PrepareHiddenFolder(folder);
        LogMessage("[CGraph::CopyToClipboard] The movie file of %llu bytes does not fit into the memory",
                   static_cast<unsigned long long>(ullLength));
        ShowMessage(MESSAGE_MOVIE_TOO_LARGE);
        return false;
    }
    header.bDataIncluded = bFits ? 1 : 0;
    header.ullDataLength = bFits ? ullLength : 0;

    HGLOBAL hBlock =
        GlobalAlloc(GMEM_MOVEABLE, sizeof(header) + static_cast<std::size_t>(header.ullDataLength));
    BYTE* pBytes = hBlock ? static_cast<BYTE*>(GlobalLock(hBlock)) : nullptr;
    if (!pBytes)
    {
        file.Close();
        if (hBlock)
            GlobalFree(hBlock);
        return FailCopy(folder, "no memory for the clipboard block");
    }
    std::memcpy(pBytes, &header, sizeof(header));
    const UINT uDataLength = static_cast<UINT>(header.ullDataLength);
    const bool bRead = uDataLength == 0 || file.Read(pBytes + sizeof(header), uDataLength) == uDataLength;
    GlobalUnlock(hBlock);
    file.Close();
    if (!bRead)
    {
        GlobalFree(hBlock);
        return FailCopy(folder, "the file " + path + " could not be read back");
    }
    if (!SetClipboardData(format, hBlock))
    {
        GlobalFree(hBlock);
        return FailCopy(folder, "the clipboard refused the data");
    }
    if (header.bDataIncluded)
        PrepareHiddenFolder(folder);
    return true;
}

CString CGraph::PasteFromClipboard()
{
    const UINT graphFormat = RegisterClipboardFormatA(CLIPBOARD_FORMAT_GRAPH);
    HANDLE hBlock = graphFormat ? GetClipboardData(graphFormat) : nullptr;
    if (!hBlock)
    {
        const UINT movieFormat = RegisterClipboardFormatA(CLIPBOARD_FORMAT_MOVIE);
        if (movieFormat == 0)
            return FailPaste("the clipboard formats could not be registered", false);
        hBlock = GetClipboardData(movieFormat);
    }
    if (!hBlock)
    {
        HANDLE hText = GetClipboardData(CF_TEXT);
        const char* pszText = hText ? static_cast<const char*>(GlobalLock(hText)) : nullptr;
        if (!pszText)
            return FailPaste("the clipboard holds neither a graph nor text", false);
        // The text ends at its zero or at the end of the block.
        const std::size_t size = GlobalSize(hText);
        const void* pZero = std::memchr(pszText, 0, size);
        const CString text(pszText,
                           static_cast<int>(pZero ? static_cast<const char*>(pZero) - pszText : size));
        GlobalUnlock(hText);
        if (!CurveFromText(text))
            return FailPaste("the text on the clipboard gave no curve", false);
        return CString();
    }

    const std::size_t blockSize = GlobalSize(hBlock);
    const BYTE* pBytes = static_cast<const BYTE*>(GlobalLock(hBlock));
    if (!pBytes)
        return FailPaste("the clipboard block could not be locked", false);
    if (blockSize < sizeof(_sClipboardGraph_t))
    {
        GlobalUnlock(hBlock);
        return FailPaste("the clipboard block is shorter than its header", false);
    }
    auto pHeader = std::unique_ptr<_sClipboardGraph_t>(new (std::nothrow) _sClipboardGraph_t);
    if (!pHeader)
    {
        GlobalUnlock(hBlock);
        return FailPaste("no memory for the clipboard header", true);
    }
    std::memcpy(pHeader.get(), pBytes, sizeof(*pHeader));
    const CString folder = GetClipboardFolder();
    // The name comes from whichever program filled the clipboard: it may only name a file in the folder.
    const CString name = StripPathEscapes(ReadClipboardText(pHeader->szFileName));
    if (name.IsEmpty())
    {
        GlobalUnlock(hBlock);
        return FailPaste("the clipboard block names no file", false);
    }
    const CString path = AppendPathName(folder, name);
    const bool bIncluded = pHeader->bDataIncluded != 0;
    if (bIncluded)
    {
        const ULONGLONG ullLength = pHeader->ullDataLength & 0xFFFFFFFFull;
        if (ullLength > blockSize - sizeof(_sClipboardGraph_t))
        {
            GlobalUnlock(hBlock);
            return FailPaste("the clipboard block is shorter than the data it announces", false);
        }
        PrepareHiddenFolder(folder);
        CFile file;
        const bool bWritten =
            file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary) &&
            (ullLength == 0 || file.Write(pBytes + sizeof(_sClipboardGraph_t), static_cast<UINT>(ullLength)));
        file.Close();
        if (!bWritten)
        {
            GlobalUnlock(hBlock);
            PrepareHiddenFolder(folder);
            return FailPaste("the file " + path + " could not be written", false);
        }
    }
    GlobalUnlock(hBlock);

    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    if (!pOpener)
    {
        if (bIncluded)
            PrepareHiddenFolder(folder);
        return FailPaste("documents cannot be opened", false);
    }
    if (pHeader->bMovie)
    {
        if (!pOpener->OpenMovieWithFilters(ReadClipboardText(pHeader->szMoviePath), path))
            return CString();
    }
    else
        pOpener->OpenDocumentFile(path, GRAPH_FILE_TYPE_NONE);
    if (bIncluded)
        PrepareHiddenFolder(folder);
    return path;
}

bool CGraph::ParseCurveText(CString text, CArray<double>* pValues, int* pColumns, int* pLines)
{
    if (!pValues || !pColumns || !pLines)
        return false;
    pValues->RemoveAll();
    int columns = 0;
    int lines = 0;
    int start = 0;
    // Lines end with "\r\n", "\n" or a lone "\r", as the program that copied them writes them.
    const int length = text.GetLength();
    while (start < length)
    {
        int end = start;
        while (end < length && text[end] != '\r' && text[end] != '\n')
            ++end;
        const CString line = text.Mid(start, end - start);
        start = end + (end + 1 < length && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
        if (!ExtractNumbers(line, false, pValues))
            return false;
        if (lines == 0)
            columns = pValues->GetSize();
        ++lines;
        if (pValues->GetSize() != lines * columns)
            return false;
    }
    *pColumns = columns;
    *pLines = lines;
    return columns / 2 >= 1 && lines >= 2;
}

bool CGraph::CurveFromText(CString text)
{
    CArray<double> values;
    int columns = 0;
    int lines = 0;
    if (!ParseCurveText(text, &values, &columns, &lines))
        return false;
    const int curveLines = columns / 2;
    std::unique_ptr<CCurve> pCurve;
    try
    {
        pCurve = std::make_unique<CCurve>("", "", 0);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraph::CurveFromText] Out of memory for a curve of %d lines", curveLines);
        return false;
    }
    if (!pCurve->SetSize(curveLines, lines, true))
        return false;
    // The curve is nobody else's yet: its lines are filled without the lock.
    for (int i = 0; i < curveLines; ++i)
    {
        double* pX = pCurve->GetXLine(i);
        double* pY = pCurve->GetYLine(i);
        for (int j = 0; j < lines; ++j)
        {
            pX[j] = values[j * columns + 2 * i];
            pY[j] = values[j * columns + 2 * i + 1];
        }
    }
    pCurve->UpdateLimits(false);
    pCurve->SetTitle("Unnamed");
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    if (!pOpener || !pOpener->OpenGraphInNewDocument(pCurve.get(), true))
    {
        LogMessage("[CGraph::CurveFromText] No document took the curve of %d lines of %d points", curveLines,
                   lines);
        return false;
    }
    // The document owns it now.
    pCurve.release();
    return true;
}
