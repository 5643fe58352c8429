#include "files/FileItem.h"

#include <utility>

#include "data/Graph.h"

CFileItem::CFileItem(const CString& path, int iNumberOfGraphs, std::unique_ptr<CGraph> pPreviewGraph)
    : m_strPath(path), m_iNumberOfGraphs(iNumberOfGraphs), m_pPreviewGraph(std::move(pPreviewGraph))
{
}

CFileItem::~CFileItem() = default;

void CFileItem::FreeGraph()
{
    m_pPreviewGraph.reset();
}
