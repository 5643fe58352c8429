#include "foundation/MultipleDataExtraction.h"

#include <atomic>
#include <set>
#include <string>
#include <vector>

#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "platform/win/Files.h"
#include "platform/win/SafeSave.h"

namespace
{
std::atomic<ExtractToFolderDialogRunner> g_pExtractToFolderDialogRunner{nullptr};

struct CExtractedName
{
    int iNumber;
    const char* szExtension;
};

CExtractedName NameOf(_eGraphExtractionKind kind, int graphIndex, int frame)
{
    switch (kind)
    {
    case GRAPH_EXTRACTION_MOVIE:
        return {frame, ".stp"};
    case GRAPH_EXTRACTION_IMAGE:
        return {graphIndex + 1, ".stp"};
    case GRAPH_EXTRACTION_CURVE_FZ:
        return {graphIndex, ".fz"};
    case GRAPH_EXTRACTION_CURVE_IV:
        return {graphIndex, ".iv"};
    case GRAPH_EXTRACTION_CURVE_IZ:
        return {graphIndex, ".iz"};
    case GRAPH_EXTRACTION_CURVE_ZV:
        return {graphIndex, ".zv"};
    case GRAPH_EXTRACTION_CURVE:
        return {graphIndex, ".curve"};
    case GRAPH_EXTRACTION_SPECTROSCOPY_IMAGING:
    default:
        return {graphIndex + 1, ".gsi"};
    }
}

bool IsCurve(_eGraphExtractionKind kind)
{
    return kind == GRAPH_EXTRACTION_CURVE_FZ || kind == GRAPH_EXTRACTION_CURVE_IV ||
           kind == GRAPH_EXTRACTION_CURVE_IZ || kind == GRAPH_EXTRACTION_CURVE_ZV ||
           kind == GRAPH_EXTRACTION_CURVE;
}

CString ProgressText(const CArray<CGraph*>& graphs, const CString& fileName,
                     const CGraphExtractionInterface& io)
{
    CString text;
    if (!graphs[0])
        return "Extracting from file " + fileName;
    const _eGraphExtractionKind kind = io.GetExtractionKind(graphs[0]);
    const char* what = kind == GRAPH_EXTRACTION_IMAGE   ? "images"
                       : IsCurve(kind)                  ? "curves"
                       : kind == GRAPH_EXTRACTION_MOVIE ? "frames"
                                                        : nullptr;
    if (what)
        text.Format("Extracting %d %s from file %s", graphs.GetSize(), what, fileName.GetString());
    return text;
}

// The source file's name without folder, cut before its last ".". It holds no "/", so it cannot
// lead out of the target folder, and it is kept as the user named the file ("scan..v2").
CString BaseNameOf(const CString& sourcePath)
{
    CString name = GetFileNameWithExtension(sourcePath);
    const int dot = name.ReverseFind('.');
    if (dot >= 0)
        name = name.Left(dot);
    return name;
}

class CExtraction
{
public:
    CExtraction(const CString& folder, const CString& baseName, CGraphExtractionInterface& io)
        : m_strFolder(folder), m_strBaseName(baseName), m_io(io)
    {
    }

    // frame is the movie frame to write, -1 for the graph itself.
    bool Write(CGraph* graph, _eGraphExtractionKind kind, int graphIndex, int frame)
    {
        const CString fileName = UniqueName(NameOf(kind, graphIndex, frame));
        const CString path = AppendPathName(m_strFolder, fileName);
        const bool bWritten =
            SaveThroughTemporaryFile(path,
                                     [&](const CString& temporaryPath)
                                     {
                                         return frame >= 0 ? m_io.WriteMovieFrame(graph, frame, temporaryPath)
                                                           : m_io.WriteGraph(graph, temporaryPath);
                                     });
        if (!bWritten)
            LogMessage("[ExtractGraphsToFolder] Cannot write %s", path.GetString());
        return bWritten;
    }

private:
    CString UniqueName(const CExtractedName& name)
    {
        CString stem;
        stem.Format("%s_%03d", m_strBaseName.GetString(), name.iNumber);
        CString fileName = stem + name.szExtension;
        for (int repeat = 2; m_names.count(fileName.StdString()) > 0; ++repeat)
            fileName.Format("%s_%d%s", stem.GetString(), repeat, name.szExtension);
        m_names.insert(fileName.StdString());
        return fileName;
    }

    CString m_strFolder;
    CString m_strBaseName;
    CGraphExtractionInterface& m_io;
    std::set<std::string> m_names;
};
} // namespace

MultipleDataAction AskMultipleDataAction(bool* pbDontShowAgain)
{
    const MessageBoxButtonTexts_t buttonTexts = {
        {IDYES, "Extract && Load"}, {IDYESTOALL, "Extract"}, {IDNO, "Load"}};
    const int answer =
        ShowMessageBoxParent("This file contains multiple data. What do you want?\n(Extract will "
                             "create a subfolder called 'Extracted Files')",
                             MB_YESNOCANCEL | MB_YESTOALL, pbDontShowAgain, MB_DISABLE_CANCEL, &buttonTexts);
    switch (answer & ~static_cast<int>(MB_CHECKBOXCHECKED))
    {
    case IDYES:
        return MULTIPLE_DATA_EXTRACT_AND_LOAD;
    case IDNO:
        return MULTIPLE_DATA_LOAD;
    case IDYESTOALL:
        return MULTIPLE_DATA_EXTRACT;
    default:
        return MULTIPLE_DATA_NOTHING;
    }
}

bool ExtractGraphsToFolder(const CArray<CGraph*>& graphs, const CString& sourcePath, const CString& folder,
                           CGraphExtractionInterface& io)
{
    if (graphs.IsEmpty())
        return true;
    CString parent = folder;
    if (parent.IsEmpty())
    {
        std::vector<char> current(GetCurrentDirectoryA(0, nullptr) + 1);
        if (current.size() < 2 ||
            GetCurrentDirectoryA(static_cast<DWORD>(current.size()), current.data()) == 0)
        {
            LogMessage("[ExtractGraphsToFolder] The current folder cannot be read");
            return false;
        }
        parent = current.data();
    }
    const CString target = AppendPathName(parent, EXTRACTED_FILES_FOLDER);
    if (!CreateFolderPath(target))
    {
        LogMessage("[ExtractGraphsToFolder] Cannot create folder %s", target.GetString());
        return false;
    }
    CExtraction extraction(target, BaseNameOf(sourcePath), io);
    bool bAllWritten = true;
    io.BeginProgress(ProgressText(graphs, GetFileNameWithExtension(sourcePath), io), graphs.GetSize());
    for (int index = 0; index < graphs.GetSize(); ++index)
    {
        CGraph* graph = graphs[index];
        if (!graph)
            continue;
        io.StepProgress();
        const _eGraphExtractionKind kind = io.GetExtractionKind(graph);
        if (kind == GRAPH_EXTRACTION_OTHER)
            continue;
        if (kind == GRAPH_EXTRACTION_MOVIE)
        {
            const int frames = io.GetNumberOfFrames(graph);
            for (int frame = 0; frame < frames; ++frame)
                bAllWritten = extraction.Write(graph, kind, index, frame) && bAllWritten;
        }
        else
            bAllWritten = extraction.Write(graph, kind, index, -1) && bAllWritten;
    }
    io.EndProgress();
    return bAllWritten;
}

BOOL ShowExtractToFolderDialog(const CString& fileName)
{
    std::vector<char> current(GetCurrentDirectoryA(0, nullptr) + 1);
    if (GetCurrentDirectoryA(static_cast<DWORD>(current.size()), current.data()) == 0)
        current.assign(1, '\0');
    // A full path is taken as it is.
    const CString path =
        !fileName.IsEmpty() && fileName[0] == '/' ? fileName : AppendPathName(current.data(), fileName);
    const ExtractToFolderDialogRunner pRunner = g_pExtractToFolderDialogRunner.load();
    if (pRunner)
        return pRunner(path);
    LogMessage("[ShowExtractToFolderDialog] No extract-to-folder dialog is registered: %s", path.GetString());
    return FALSE;
}

void SetExtractToFolderDialogRunner(ExtractToFolderDialogRunner pRunner)
{
    g_pExtractToFolderDialogRunner.store(pRunner);
}
