#pragma once

#include "platform/ui/Document.h"
#include "platform/ui/RuntimeClass.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CGraph;

// The document behind every window that shows one graph (images, curves, movies, spectroscopy
// maps, lithography curves). It owns its graph, takes its title from the graph's title, saves the
// graph with the view's graphic layers in the image header, keeps its path out of the title, and
// reports changes only when the user wants the program's questions.
class CSTMDoc : public CDocument
{
    DECLARE_DYNCREATE(CSTMDoc)

public:
    // Longer titles are cut to this many characters and "..." appended.
    static constexpr int MAX_TITLE_LENGTH = 256;

    CSTMDoc();
    ~CSTMDoc() override;

    CGraph* GetGraph() const { return m_pGraph; }

    // Storing: the first view's graphic layers go into a main image's header (a movie learns its
    // view), then the graph writes its file and the modified flag is cleared. Loading reads
    // nothing: the format table reads graphs. FALSE when the graph could not be written.
    BOOL Serialize(CFile* pFile, BOOL bStoring) override;
    void SetTitle(LPCTSTR lpszTitle) override;
    // Stores the path (and adds it to the recent files when asked) without touching the title.
    void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE) override;
    // The modified flag while "Show Zolt questions" is on; otherwise never modified.
    BOOL IsModified() override;

    // The plain text of the graph's formatted title, or an empty title without a graph.
    void UpdateTitleFromGraph();
    // Writes the graph to the path through a temporary file beside it; FALSE (the document still
    // modified) when it could not be saved.
    BOOL SaveToFile(const CString& strPath);
    // As SaveToFile with the view settings, as 4-byte floats unless bKeepDoublePrecision.
    BOOL SaveToFileWithView(const CString& strPath, bool bKeepDoublePrecision);
    // After a save under a new name: the name replaces the source name at the start of the title.
    void SetGraphNameFromPath(const CString& strPath);

    // The file the graph was read from, kept also where the path stays empty (a file of several
    // graphs, which a save must not overwrite): its Info takes that file apart.
    const CString& GetSourceFile() const
    {
        return m_strSourceFile.IsEmpty() ? GetPathName() : m_strSourceFile;
    }
    void SetSourceFile(const CString& strPath) { m_strSourceFile = strPath; }

    // Owned; assigned by the document's creator.
    CGraph* m_pGraph = nullptr;

private:
    CString m_strSourceFile;
    BOOL Save(const CString& strPath);
};

// Ascending order of two ints for qsort.
int CompareInts(const void* a, const void* b);
