#include <algorithm>
#include <cmath>
#include <vector>

#include "data/ImageMovie.h"
#include "data/LatticeCorrectionList.h"
#include "data/MovFilter.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/ZoltStream.h"
#include "platform/win/File.h"

namespace
{
constexpr const char* KEY_OFFSETS = "Offset for each frame";
constexpr const char* KEY_PLANE_X = "Plane coefficient for X's";
constexpr const char* KEY_PLANE_Y = "Plane coefficient for Y's";
constexpr const char* KEY_PLANES_X = "Plane coefficients for X's for each frame";
constexpr const char* KEY_PLANES_Y = "Plane coefficients for Y's for each frame";
constexpr const char* KEY_MAXIMUM_VALUE = "Maximum value";
constexpr const char* KEY_MINIMUM_VALUE = "Minimum value";
constexpr const char* KEY_MATRIX_HEIGHT = "Matrix Height";
constexpr const char* KEY_MATRIX_WIDTH = "Matrix Width";
constexpr const char* KEY_FIRST_COLUMN = "First Column";
constexpr const char* KEY_FIRST_ROW = "First Row";
constexpr const char* KEY_DISPLACEMENTS = "Displacements Array of the Frames";
constexpr const char* KEY_PADDING = "Padding";
constexpr const char* KEY_ROTATE_ANGLE = "Rotate angle";
constexpr const char* KEY_REDUCE_CORNERS = "Reduce corners";
constexpr const char* KEY_FLATTEN_TYPE = "Flatten type";
constexpr const char* KEY_FLATTEN_DIRECTION = "Flatten direction";
constexpr const char* KEY_FLATTEN_SUBTRACT_TYPE = "Flatten SubtractType";
constexpr const char* KEY_FLATTEN_SUBSTRATE_PROPORTION = "Flatten substrate proportion";
constexpr const char* KEY_FLOODING_IGNORE_BORDERS = "Flooding Ignore Borders";
constexpr const char* KEY_FLOODING_FIND_HILLS = "Flooding Find Hills";
constexpr const char* KEY_FLOODING_HEIGHT = "Flooding Height";
constexpr const char* KEY_FLOODING_MIN_UNITS = "Flooding MinUnits";
constexpr const char* KEY_FLOODING_HOLES = "Flooding Number of Holes";
constexpr const char* KEY_LATTICE_LISTS = "Lattice Corrections Lists";
constexpr const char* KEY_LATTICE_NUMBER = "Lattice Corrections Number";
constexpr const char* KEY_FIRST_FRAME = "First Frame";
constexpr const char* KEY_DISABLED_FRAMES = "Disabled Frames";
constexpr int LATTICE_COEFFICIENTS = 6;

template <class T> CString ListText(const std::vector<T>& values, const char* pszFormat)
{
    CString text;
    CString number;
    for (const T value : values)
    {
        number.Format(pszFormat, static_cast<double>(value));
        text += number;
    }
    return text;
}

// The first n numbers of the text; fewer when it holds fewer (every number takes at least one
// character and its blank, so a count beyond the text is not allocated).
template <class T> std::vector<T> NumberList(const CString& text, int n)
{
    if (n <= 0 || n > text.GetLength())
        return {};
    std::vector<double> numbers(static_cast<size_t>(n));
    numbers.resize(
        static_cast<size_t>(ExtractNumbers(text.GetString(), text.GetLength(), numbers.data(), n)));
    return std::vector<T>(numbers.begin(), numbers.end());
}

int IntOf(CImageHeader& header, const CString& section, const char* pszKey)
{
    return static_cast<int>(std::clamp(header.GetNumber(section, pszKey), -2147483648.0, 2147483647.0));
}
} // namespace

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
    // The frames taken out of the movie are only in this object, not in the movie file that the
    // reader opens again: the selection travels with the filters.
    filters.SetInt(SECTION_MOVIE_FILTERS, KEY_FIRST_FRAME, m_iFirstFrame);
    std::vector<int> disabled;
    for (int i = m_iFirstFrame; i < std::min(GetNumberOfFrames(true), MAX_FRAMES); ++i)
        if (!IsFrameEnabled(i))
            disabled.push_back(i);
    filters.SetString(SECTION_MOVIE_FILTERS, KEY_DISABLED_FRAMES, ListText(disabled, "%.0f "));
    WriteViewSettings(&filters);
    for (int i = 0; i < m_arrFilters.GetSize(); ++i)
    {
        const CMovFilter& filter = *m_arrFilters[i];
        const CString section = GetFilterSectionName(i);
        filters.SetInt(section, KEY_MOVIE_FILTER_TYPE, filter.GetType());
        switch (filter.GetType())
        {
        case CMovFilter::KIND_OFFSET:
            filters.SetString(section, KEY_OFFSETS, ListText(filter.GetOffsets(), "%lf "));
            break;
        case CMovFilter::KIND_PLANE:
            filters.SetString(section, KEY_OFFSETS, ListText(filter.GetOffsets(), "%g "));
            filters.SetNumber(section, KEY_PLANE_X, filter.GetPlaneX());
            filters.SetNumber(section, KEY_PLANE_Y, filter.GetPlaneY());
            break;
        case CMovFilter::KIND_EQUALIZE:
            filters.SetNumber(section, KEY_MAXIMUM_VALUE, filter.GetMaximum());
            filters.SetNumber(section, KEY_MINIMUM_VALUE, filter.GetMinimum());
            break;
        case CMovFilter::KIND_CUT:
            filters.SetInt(section, KEY_MATRIX_HEIGHT, filter.GetTargetRows());
            filters.SetInt(section, KEY_MATRIX_WIDTH, filter.GetTargetColumns());
            filters.SetInt(section, KEY_FIRST_COLUMN, filter.GetFirstColumn());
            filters.SetInt(section, KEY_FIRST_ROW, filter.GetFirstRow());
            break;
        case CMovFilter::KIND_REDIMENSION:
        case CMovFilter::KIND_FFT:
            filters.SetInt(section, KEY_MATRIX_HEIGHT, filter.GetTargetRows());
            filters.SetInt(section, KEY_MATRIX_WIDTH, filter.GetTargetColumns());
            break;
        case CMovFilter::KIND_PLANE_PER_FRAME:
            filters.SetString(section, KEY_OFFSETS, ListText(filter.GetOffsets(), "%g "));
            filters.SetString(section, KEY_PLANES_X, ListText(filter.GetPlanesX(), "%g "));
            filters.SetString(section, KEY_PLANES_Y, ListText(filter.GetPlanesY(), "%g "));
            break;
        case CMovFilter::KIND_DRIFT:
        {
            filters.SetInt(section, KEY_MATRIX_HEIGHT, filter.GetTargetRows());
            filters.SetInt(section, KEY_MATRIX_WIDTH, filter.GetTargetColumns());
            CString text;
            CString pair;
            for (const CPoint& shift : filter.GetDisplacements())
            {
                pair.Format("(%ld,%ld);", static_cast<long>(shift.x), static_cast<long>(shift.y));
                text += pair;
            }
            filters.SetString(section, KEY_DISPLACEMENTS, text);
            filters.SetInt(section, KEY_PADDING, filter.GetPadding());
            break;
        }
        case CMovFilter::KIND_ROTATE:
            filters.SetNumber(section, KEY_ROTATE_ANGLE, filter.GetAngle());
            filters.SetBool(section, KEY_REDUCE_CORNERS, filter.IsReduceCorners());
            break;
        case CMovFilter::KIND_FLATTEN:
            filters.SetInt(section, KEY_FLATTEN_TYPE, filter.GetFlattenType());
            filters.SetInt(section, KEY_FLATTEN_DIRECTION, filter.GetFlattenDirection());
            filters.SetInt(section, KEY_FLATTEN_SUBTRACT_TYPE, filter.GetSubtractType());
            filters.SetNumber(section, KEY_FLATTEN_SUBSTRATE_PROPORTION, filter.GetSubstrateProportion());
            break;
        case CMovFilter::KIND_FLOODING:
            filters.SetBool(section, KEY_FLOODING_IGNORE_BORDERS, filter.IsIgnoreBorders());
            filters.SetBool(section, KEY_FLOODING_FIND_HILLS, filter.IsFindHills());
            filters.SetNumber(section, KEY_FLOODING_HEIGHT, filter.GetFloodingHeight());
            filters.SetInt(section, KEY_FLOODING_MIN_UNITS, filter.GetMinUnits());
            filters.SetInt(section, KEY_FLOODING_HOLES, filter.GetNumberOfHoles());
            break;
        case CMovFilter::KIND_LATTICE:
        {
            // Six numbers and "," per correction, ";" after each frame's list.
            CString text;
            CString number;
            int nLast = 0;
            for (const CLatticeCorrectionList& list : filter.GetLatticeCorrections())
            {
                for (int c = 0; c < list.GetCount(); ++c)
                {
                    for (const double lfValue : list.GetAt(c).m_lfCoefficients)
                    {
                        number.Format("%g ", lfValue);
                        text += number;
                    }
                    text += ",";
                }
                text += ";";
                nLast = list.GetCount();
            }
            filters.SetString(section, KEY_LATTICE_LISTS, text);
            filters.SetInt(section, KEY_LATTICE_NUMBER, nLast);
            break;
        }
        default:
            // The scale from converter units keeps no setting here: the reader of the movie file
            // makes it again from the movie's header.
            break;
        }
    }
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
    const int nFrames = TruncatedCount(filters.GetNumber(SECTION_MOVIE_FILTERS, KEY_NUMBER_OF_FRAMES));
    SetTitle(filters.GetString(SECTION_MOVIE_FILTERS, KEY_TITLE_WITH_FILTERS));
    ReadViewSettings(&filters);
    const bool bSelected = ReadFrameSelection(filters, nFrames);
    // The movie holds the filters its reader made, which the file lists among its own: they are
    // taken back in their order, the others appended as the file lists them.
    std::vector<CMovFilter*> made(m_arrFilters.GetData(), m_arrFilters.GetData() + m_arrFilters.GetSize());
    m_arrFilters.RemoveAll();
    m_iNumberOfFilters = 0;
    size_t uNextMade = 0;
    for (int i = 0; i < nFilters; ++i)
        if (!ReadFilterSection(filters, GetFilterSectionName(i), nFrames, made, uNextMade))
        {
            LogMessage("[CImageMovie::ReadFilters] %s stops at filter %d: %d filters kept", path.GetString(),
                       i, m_iNumberOfFilters);
            break;
        }
    // Filters not taken back are dropped, so that the next filter added is the next one applied.
    for (size_t i = uNextMade; i < made.size(); ++i)
        delete made[i];
    if (bSelected)
        RecalculateMaximumAndMinimum(FALSE, FALSE);
    m_bRedraw = TRUE;
}

bool CImageMovie::ReadFrameSelection(CImageHeader& filters, int nFrames)
{
    if (!filters.HasKey(SECTION_MOVIE_FILTERS, KEY_FIRST_FRAME))
        return false;
    // Frames can only have been taken away from the movie file's own.
    const int nAll = nFrames >= 1 ? std::min(nFrames, GetNumberOfFrames(true)) : GetNumberOfFrames(true);
    const int iFirst = IntOf(filters, SECTION_MOVIE_FILTERS, KEY_FIRST_FRAME);
    const CString disabledText = filters.GetString(SECTION_MOVIE_FILTERS, KEY_DISABLED_FRAMES);
    const std::vector<int> disabled = NumberList<int>(disabledText, disabledText.GetLength());
    int nKept = 0;
    for (int i = std::max(iFirst, 0); i < std::min(nAll, MAX_FRAMES); ++i)
        if (IsFrameEnabled(i) && std::find(disabled.begin(), disabled.end(), i) == disabled.end())
            ++nKept;
    if (iFirst < 0 || nKept == 0)
    {
        LogMessage("[CImageMovie::ReadFilters] The frame selection (first %d of %d) leaves no frame: all "
                   "frames kept",
                   iFirst, nAll);
        return false;
    }
    if (nAll == GetNumberOfFrames(true) && iFirst == m_iFirstFrame && disabled.empty())
        return false;
    // The limits of each frame are kept by index only once every frame has its entry, which the
    // frames before the first one kept would no longer get.
    if (m_arrFrameMaximum.GetSize() < GetNumberOfFrames(true))
        RecalculateMaximumAndMinimum(FALSE, FALSE);
    SetNumberOfFrames(nAll);
    SetFirstFrame(iFirst);
    for (const int i : disabled)
        if (i >= 0 && i < nAll)
            EnableFrame(i, false);
    if (!IsFrameEnabled(m_iCurrentFrame) || m_iCurrentFrame < m_iFirstFrame || m_iCurrentFrame >= nAll)
        m_iCurrentFrame = GetFirstFrame(false);
    return true;
}

bool CImageMovie::ReadFilterSection(CImageHeader& filters, const CString& section, int nFrames,
                                    std::vector<CMovFilter*>& made, size_t& uNextMade)
{
    const int iType = TruncatedCount(filters.GetNumber(section, KEY_MOVIE_FILTER_TYPE));
    const bool bPerFrame = iType == CMovFilter::KIND_OFFSET || iType == CMovFilter::KIND_PLANE ||
                           iType == CMovFilter::KIND_PLANE_PER_FRAME || iType == CMovFilter::KIND_DRIFT ||
                           iType == CMovFilter::KIND_LATTICE;
    const int nMovieFrames = GetNumberOfFrames(true);
    if (bPerFrame && nFrames != nMovieFrames)
    {
        LogMessage("[CImageMovie::ReadFilters] %s lists %d frames for a movie of %d", section.GetString(),
                   nFrames, nMovieFrames);
        return false;
    }
    switch (iType)
    {
    case CMovFilter::KIND_OFFSET:
    {
        const auto offsets = NumberList<double>(filters.GetString(section, KEY_OFFSETS), nFrames);
        return AddOffsetFilter(&offsets) != FALSE;
    }
    case CMovFilter::KIND_PLANE:
    {
        const auto offsets = NumberList<double>(filters.GetString(section, KEY_OFFSETS), nFrames);
        return AddPlaneFilter(&offsets, static_cast<float>(filters.GetNumber(section, KEY_PLANE_X)),
                              static_cast<float>(filters.GetNumber(section, KEY_PLANE_Y))) != FALSE;
    }
    case CMovFilter::KIND_PLANE_PER_FRAME:
    {
        const auto offsets = NumberList<float>(filters.GetString(section, KEY_OFFSETS), nFrames);
        const auto planeX = NumberList<float>(filters.GetString(section, KEY_PLANES_X), nFrames);
        const auto planeY = NumberList<float>(filters.GetString(section, KEY_PLANES_Y), nFrames);
        return AddPlanePerFrameFilter(&offsets, &planeX, &planeY) != FALSE;
    }
    case CMovFilter::KIND_EQUALIZE:
        AddEqualizeFilter(TRUE, static_cast<float>(filters.GetNumber(section, KEY_MAXIMUM_VALUE)),
                          static_cast<float>(filters.GetNumber(section, KEY_MINIMUM_VALUE)));
        return true;
    case CMovFilter::KIND_CUT:
    {
        const long long x0 = IntOf(filters, section, KEY_FIRST_COLUMN);
        const long long y0 = IntOf(filters, section, KEY_FIRST_ROW);
        const long long x1 = x0 + IntOf(filters, section, KEY_MATRIX_WIDTH) - 1;
        const long long y1 = y0 + IntOf(filters, section, KEY_MATRIX_HEIGHT) - 1;
        // The corners are clipped to the frame by the cut itself; these only stay in int.
        const auto Corner = [](long long v) { return static_cast<int>(std::clamp(v, -1LL, 2147483647LL)); };
        return AddCutFilter(Corner(x0), Corner(y0), Corner(x1), Corner(y1)) != FALSE;
    }
    case CMovFilter::KIND_REDIMENSION:
        return AddRedimensionFilter(IntOf(filters, section, KEY_MATRIX_HEIGHT),
                                    IntOf(filters, section, KEY_MATRIX_WIDTH)) != FALSE;
    case CMovFilter::KIND_SCALE:
        if (uNextMade < made.size() && made[uNextMade]->GetType() == CMovFilter::KIND_SCALE)
        {
            AppendFilter(made[uNextMade++], false);
            return true;
        }
        LogMessage("[CImageMovie::ReadFilters] %s names a scale from counts the movie does not have",
                   section.GetString());
        return true;
    case CMovFilter::KIND_DRIFT:
        return RestoreDriftFilter(filters.GetString(section, KEY_DISPLACEMENTS), nFrames,
                                  IntOf(filters, section, KEY_MATRIX_WIDTH),
                                  IntOf(filters, section, KEY_MATRIX_HEIGHT),
                                  IntOf(filters, section, KEY_PADDING)) != FALSE;
    case CMovFilter::KIND_ROTATE:
    {
        const double lfAngle = filters.GetNumber(section, KEY_ROTATE_ANGLE);
        if (!filters.HasKey(section, KEY_ROTATE_ANGLE) || !std::isfinite(lfAngle))
        {
            LogMessage("[CImageMovie::ReadFilters] %s holds no rotation angle", section.GetString());
            return true;
        }
        AddRotateFilter(lfAngle, filters.GetBool(section, KEY_REDUCE_CORNERS) ? TRUE : FALSE);
        return true;
    }
    case CMovFilter::KIND_FLATTEN:
    {
        // Only the two flattens a movie offers come back; another type adds nothing.
        const int iSubtract = IntOf(filters, section, KEY_FLATTEN_SUBTRACT_TYPE);
        const int iFlattenType = IntOf(filters, section, KEY_FLATTEN_TYPE);
        const double lfProportion = filters.GetNumber(section, KEY_FLATTEN_SUBSTRATE_PROPORTION);
        if (iFlattenType == CMovFilter::FLATTEN_SIMPLE)
            AddFlattenFilter(iSubtract, IntOf(filters, section, KEY_FLATTEN_DIRECTION));
        else if (iFlattenType == CMovFilter::FLATTEN_SUBSTRATE && std::isfinite(lfProportion))
            AddFlattenSubstrateFilter(iSubtract, std::clamp(lfProportion, 0.0, 1.0));
        else
            LogMessage("[CImageMovie::ReadFilters] %s holds a flatten of type %d, not rebuilt",
                       section.GetString(), iFlattenType);
        return true;
    }
    case CMovFilter::KIND_FLOODING:
    {
        const double lfHeight = filters.GetNumber(section, KEY_FLOODING_HEIGHT);
        if (!filters.HasKey(section, KEY_FLOODING_HEIGHT) || std::isnan(lfHeight))
        {
            LogMessage("[CImageMovie::ReadFilters] %s holds no flooding height", section.GetString());
            return true;
        }
        AddFloodingFilter(lfHeight, filters.GetBool(section, KEY_FLOODING_FIND_HILLS) ? TRUE : FALSE,
                          filters.GetBool(section, KEY_FLOODING_IGNORE_BORDERS) ? TRUE : FALSE,
                          std::max(IntOf(filters, section, KEY_FLOODING_MIN_UNITS), 0));
        return true;
    }
    case CMovFilter::KIND_LATTICE:
    {
        // Every list holds the same number of corrections; a text shorter than that is refused.
        const int nCorrections = IntOf(filters, section, KEY_LATTICE_NUMBER);
        const long long llNumbers =
            static_cast<long long>(nFrames) * std::max(nCorrections, 0) * LATTICE_COEFFICIENTS;
        const CString text = filters.GetString(section, KEY_LATTICE_LISTS);
        if (nCorrections < 0 || llNumbers > text.GetLength())
        {
            LogMessage("[CImageMovie::ReadFilters] %s holds no %d corrections for %d frames",
                       section.GetString(), nCorrections, nFrames);
            return false;
        }
        const auto numbers = NumberList<double>(text, static_cast<int>(llNumbers));
        if (static_cast<long long>(numbers.size()) < llNumbers)
            return false;
        std::vector<CLatticeCorrectionList> lists(static_cast<size_t>(nFrames));
        size_t uNext = 0;
        for (CLatticeCorrectionList& list : lists)
            for (int c = 0; c < nCorrections; ++c)
            {
                CLatticeCorrection correction;
                for (double& lfValue : correction.m_lfCoefficients)
                    lfValue = numbers[uNext++];
                list.Add(correction);
            }
        return AddLatticeFilter(std::move(lists)) != FALSE;
    }
    case CMovFilter::KIND_DERIVATIVE:
    case CMovFilter::KIND_REVERSE:
    case CMovFilter::KIND_SMOOTH:
    case CMovFilter::KIND_FFT:
        // A Fourier filter comes back without its transform and mask: it leaves the frames alone.
        AppendFilter(new CMovFilter(iType, this));
        return true;
    default:
        LogMessage("[CImageMovie::ReadFilters] Filter %s of kind %d is not rebuilt", section.GetString(),
                   iType);
        return true;
    }
}
