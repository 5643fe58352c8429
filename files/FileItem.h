#pragma once

#include <memory>

#include "platform/win/String.h"

class CGraph;

// A file as the browser offers it: its path, the number of graphs it holds and the graph that
// previews it (the item's own; null when it has none).
class CFileItem
{
public:
    CFileItem(const CString& path, int iNumberOfGraphs, std::unique_ptr<CGraph> pPreviewGraph = nullptr);
    ~CFileItem();
    CFileItem(const CFileItem&) = delete;
    CFileItem& operator=(const CFileItem&) = delete;

    const CString& GetPath() const { return m_strPath; }
    int GetNumberOfGraphs() const { return m_iNumberOfGraphs; }
    CGraph* GetPreviewGraph() const { return m_pPreviewGraph.get(); }
    // Drops the preview graph, which the next look reads again.
    void FreeGraph();

private:
    CString m_strPath;
    int m_iNumberOfGraphs;
    std::unique_ptr<CGraph> m_pPreviewGraph;
};
