#include <algorithm>

#include "data/ImageMovie.h"
#include "data/MovFilter.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/ZoltStream.h"
#include "platform/win/File.h"

CString CImageMovie::GetFilterSectionName(int iIndex)
{
    CString name;
    name.Format("%s %03i", SECTION_MOVIE_FILTERS, iIndex);
    return name;
}

BOOL CImageMovie::WriteFilters(CFile* pFile)
{
    if (!pFile)
        return FALSE;
    CImageHeader filters;
    filters.AddTitleLine(NATIVE_FILE_OWNER_LINE);
    filters.AddTitleLine(FILTERS_KIND_LINE);
    filters.SetString(SECTION_MOVIE_FILTERS, KEY_TITLE_WITH_FILTERS, GetTitle());
    filters.SetInt(SECTION_MOVIE_FILTERS, KEY_NUMBER_OF_FRAMES, GetNumberOfFramesInHeader(GetHeader()));
    filters.SetInt(SECTION_MOVIE_FILTERS, KEY_NUMBER_OF_FILTERS, m_arrFilters.GetSize());
    WriteViewSettings(&filters);
    // The scale from converter units keeps no setting here: the reader of the movie file makes it
    // again from the movie's header.
    for (int i = 0; i < m_arrFilters.GetSize(); ++i)
        filters.SetInt(GetFilterSectionName(i), KEY_MOVIE_FILTER_TYPE, m_arrFilters[i]->GetType());
    return filters.Write(pFile, false) != 0 ? TRUE : FALSE;
}

void CImageMovie::ReadFilters(const CString& path)
{
    CZoltStream stream;
    CString ownerLine;
    CString kindLine;
    CImageHeader filters;
    if (!stream.Open(path) || !stream.ReadString(ownerLine) || !stream.ReadString(kindLine) ||
        kindLine.Trim() != FILTERS_KIND_LINE || !filters.Read(&stream))
    {
        LogMessage("[CImageMovie::ReadFilters] %s is no readable filters file: the movie keeps its filters",
                   path.GetString());
        return;
    }
    stream.Close();
    // Every filter has its section: a count beyond them is no count of this file.
    const int nFilters =
        std::clamp(TruncatedCount(filters.GetNumber(SECTION_MOVIE_FILTERS, KEY_NUMBER_OF_FILTERS)), 0,
                   filters.GetSections().GetSize());
    SetTitle(filters.GetString(SECTION_MOVIE_FILTERS, KEY_TITLE_WITH_FILTERS));
    ReadViewSettings(&filters);
    // The movie holds the filters its reader made, which the file lists among its own: they are
    // taken back in their order.
    const int nMade = m_arrFilters.GetSize();
    m_iNumberOfFilters = 0;
    for (int i = 0; i < nFilters; ++i)
    {
        const int iType = TruncatedCount(filters.GetNumber(GetFilterSectionName(i), KEY_MOVIE_FILTER_TYPE));
        if (iType == CMovFilter::KIND_SCALE && m_iNumberOfFilters < nMade &&
            m_arrFilters[m_iNumberOfFilters]->GetType() == CMovFilter::KIND_SCALE)
            ++m_iNumberOfFilters;
        else
            LogMessage("[CImageMovie::ReadFilters] Filter %d of kind %d in %s is not rebuilt", i, iType,
                       path.GetString());
    }
    // Filters not taken back are dropped, so that the next filter added is the next one applied.
    for (int i = nMade - 1; i >= m_iNumberOfFilters; --i)
    {
        delete m_arrFilters[i];
        m_arrFilters.RemoveAt(i);
    }
    m_bRedraw = TRUE;
}
