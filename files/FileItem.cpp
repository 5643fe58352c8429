#include "files/FileItem.h"

#include <utility>

#include "data/Graph.h"
#include "platform/ui/Bitmap.h"

CFileItem::CFileItem(const CString& path, int iNumberOfGraphs, std::unique_ptr<CGraph> pPreviewGraph)
    : m_strPath(path), m_iGraphCount(iNumberOfGraphs), m_pGraph(std::move(pPreviewGraph))
{
}

CFileItem::~CFileItem() = default;

CFileItem::CFileItem(const CFileItem& other)
    : m_rect(other.m_rect), m_strInfo1(other.m_strInfo1), m_strInfo2(other.m_strInfo2),
      m_ullSize(other.m_ullSize), m_llTime(other.m_llTime), m_strPath(other.m_strPath),
      m_iGraphCount(other.m_iGraphCount)
{
}

CFileItem& CFileItem::operator=(const CFileItem& other)
{
    if (this != &other)
    {
        m_rect = other.m_rect;
        m_strInfo1 = other.m_strInfo1;
        m_strInfo2 = other.m_strInfo2;
        m_ullSize = other.m_ullSize;
        m_llTime = other.m_llTime;
        m_strPath = other.m_strPath;
        m_iGraphCount = other.m_iGraphCount;
        m_pGraph.reset();
        m_pBitmap.reset();
    }
    return *this;
}

CFileItem::CFileItem(CFileItem&& other) noexcept = default;
CFileItem& CFileItem::operator=(CFileItem&& other) noexcept = default;

void CFileItem::SetGraph(CGraph* pGraph, int iGraphCount)
{
    if (pGraph != m_pGraph.get())
        m_pGraph.reset(pGraph);
    m_iGraphCount = iGraphCount;
}

void CFileItem::FreeGraph()
{
    m_pGraph.reset();
    m_pBitmap.reset();
}

void CFileItem::SetBitmap(std::unique_ptr<CBitmap> pBitmap)
{
    m_pBitmap = std::move(pBitmap);
}
