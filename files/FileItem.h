#pragma once

#include <memory>

#include "platform/win/Rect.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CBitmap;
class CGraph;

// A file as the browser offers it: its path, the number of graphs it holds, the graph that
// previews it and its picture (the item's own; null when it has none), and where the thumbnail
// pane shows it with its two lines of text. A copy takes the name, place, texts, size and time;
// the graph and the picture stay with the original. A move carries them.
class CFileItem
{
public:
    explicit CFileItem(const CString& path, int iNumberOfGraphs = 0,
                       std::unique_ptr<CGraph> pPreviewGraph = nullptr);
    ~CFileItem();
    CFileItem(const CFileItem& other);
    CFileItem& operator=(const CFileItem& other);
    CFileItem(CFileItem&& other) noexcept;
    CFileItem& operator=(CFileItem&& other) noexcept;

    const CString& GetPath() const { return m_strPath; }
    int GetNumberOfGraphs() const { return m_iGraphCount; }
    CGraph* GetGraph() const { return m_pGraph.get(); }
    // The item takes the graph (null drops the one it had) and the file's number of graphs.
    void SetGraph(CGraph* pGraph, int iGraphCount);
    // Drops the graph and the picture, which the next look reads again.
    void FreeGraph();
    CBitmap* GetBitmap() const { return m_pBitmap.get(); }
    void SetBitmap(std::unique_ptr<CBitmap> pBitmap);

    // The thumbnail's picture in the pane's scrolled coordinates; the text lines sit below it.
    CRect m_rect;
    CString m_strInfo1;
    CString m_strInfo2;
    ULONGLONG m_ullSize = 0;
    long long m_llTime = 0;

private:
    CString m_strPath;
    int m_iGraphCount = 0;
    std::unique_ptr<CGraph> m_pGraph;
    std::unique_ptr<CBitmap> m_pBitmap;
};
