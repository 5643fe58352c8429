#include "data/STMPalette.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <new>

#include "data/Graph.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "foundation/Interpolation.h"
#include "foundation/Logger.h"
#include "foundation/PathHelpers.h"
#include "foundation/Rounding.h"
#include "foundation/StringStream.h"
#include "foundation/ZoltStream.h"
#include "platform/win/CRuntime.h"
#include "platform/win/File.h"
#include "platform/win/Module.h"
#include "platform/win/SafeSave.h"
#include "shell/CommonApp.h"

namespace
{
constexpr int MAX_LEVEL = 255;
constexpr int RAW_PALETTE_BYTES = 3 * CSTMPalette::NUMBER_OF_ENTRIES;
// A step of at least this many levels is kept as a control point: (2 x 256 - 2) div 100.
constexpr int STEP_THRESHOLD = (2 * CSTMPalette::NUMBER_OF_ENTRIES - 2) / 100;
// Fewer derived points than this get ten evenly spread ones.
constexpr int MIN_DERIVED_POINTS = 10;

constexpr const char* FILE_TITLE_WRITTEN = "Zolt file copyright ZQK";
constexpr const char* FILE_FORMAT_LINE = "New Format Palette. 2001";

constexpr const char* SECTION_CHANNELS[CSTMPalette::NUMBER_OF_CHANNELS] = {
    CSTMPalette::SECTION_RED, CSTMPalette::SECTION_GREEN, CSTMPalette::SECTION_BLUE};
constexpr const char* KEY_NUMBER_OF_POINTS = "Number of Control Points";
constexpr const char* KEY_POINT = "Control Point";
constexpr const char* KEY_SMOOTH[CSTMPalette::NUMBER_OF_CHANNELS] = {"Smooth Red", "Smooth Green",
                                                                     "Smooth Blue"};
constexpr const char* KEY_DERIVATE[CSTMPalette::NUMBER_OF_CHANNELS] = {
    "Derivate Mode for the last red Point", "Derivate Mode for the last green Point",
    "Derivate Mode for the last blue Point"};
constexpr const char* KEY_HAS_PARTICULAR = "Is there a particular palette index colored?";
constexpr const char* KEY_PARTICULAR_INDEX = "Particular palette index colored";
constexpr const char* KEY_PARTICULAR_COLOR = "Level of R,G,B Color for the particular palette index";
constexpr const char* YES = "Yes";
constexpr const char* NO = "No";
constexpr const char* DERIVATE_TEXT_ZERO = "Zero";
constexpr const char* DERIVATE_TEXT_AUTOMATIC = "Automatic";

constexpr const char* SECTION_REPRESENTATION = "Representation Settings";
constexpr const char* KEY_DEFAULT_LUT_PATH = "Default LUT Path";
constexpr const char* KEY_DEFAULT_LUT = "Default LUT";
constexpr const char* PALETTE_FOLDER_NAME = "lut";

bool IsInRange(LONG value)
{
    return value >= 0 && value <= MAX_LEVEL;
}

// Sorting must keep equal indexes in their order: merging keeps the first of them.
void SortByIndex(CArray<POINT>& points, int count)
{
    std::stable_sort(points.GetData(), points.GetData() + count,
                     [](const POINT& a, const POINT& b) { return a.x < b.x; });
}

// x - offset without leaving the range of a point coordinate.
LONG Shifted(LONG x, double offset)
{
    return SaturateToInt(static_cast<double>(x) - offset);
}

BYTE Component(const PALETTEENTRY& entry, int channel)
{
    return channel == CSTMPalette::CHANNEL_RED
               ? entry.peRed
               : (channel == CSTMPalette::CHANNEL_GREEN ? entry.peGreen : entry.peBlue);
}

bool IsPaletteTextByte(char byte)
{
    return (byte >= '0' && byte <= '9') || byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
}

bool IsTextContent(const CString& content)
{
    for (int i = 0; i < content.GetLength(); ++i)
        if (!IsPaletteTextByte(content[i]))
            return false;
    return true;
}

bool IsNewFormatStream(CCommonStreamInterface* pStream)
{
    CString first;
    CString second;
    if (!pStream->ReadString(first) || !pStream->ReadString(second))
        return false;
    if (second != FILE_FORMAT_LINE)
        return false;
    return std::any_of(std::begin(NATIVE_SIGNATURE_LINES), std::end(NATIVE_SIGNATURE_LINES),
                       [&first](const char* title) { return first == title; });
}

// The colours of a text palette: one line of three decimal numbers per colour, of which only the
// low byte counts. Numbers are decimal even with leading zeros.
CArray<PALETTEENTRY> ParseColorLines(const CString& content)
{
    CArray<PALETTEENTRY> colors;
    int position = 0;
    const int length = content.GetLength();
    while (position < length)
    {
        int end = position;
        while (end < length && content[end] != '\n' && content[end] != '\r')
            ++end;
        int components[3] = {0, 0, 0};
        int found = 0;
        for (int i = position; i < end && found < 3;)
        {
            if (content[i] < '0' || content[i] > '9')
            {
                ++i;
                continue;
            }
            int value = 0;
            for (; i < end && content[i] >= '0' && content[i] <= '9'; ++i)
                value = (value * 10 + (content[i] - '0')) & 0xFF;
            components[found++] = value;
        }
        if (found > 0)
            colors.Add(PALETTEENTRY{static_cast<BYTE>(components[0]), static_cast<BYTE>(components[1]),
                                    static_cast<BYTE>(components[2]), 0});
        position = end + 1;
    }
    return colors;
}

CString GetProgramFolder()
{
    char path[4096] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof(path));
    if (length == 0 || length >= sizeof(path))
        return CString();
    return GetFolderOfPath(CString(path));
}
} // namespace

CSTMPalette::CSTMPalette()
{
    m_arrNumControlPoints.SetSize(NUMBER_OF_CHANNELS);
    CreateGrayPalette();
}

CSTMPalette::CSTMPalette(const CSTMPalette* pOther) : CSTMPalette()
{
    if (pOther)
        Copy(pOther);
}

CSTMPalette::CSTMPalette(const CSTMPalette& other) : CSTMPalette(&other) {}

CSTMPalette& CSTMPalette::operator=(const CSTMPalette& other)
{
    Copy(&other);
    return *this;
}

bool CSTMPalette::operator==(const CSTMPalette& other) const
{
    for (int i = 0; i < NUMBER_OF_ENTRIES; ++i)
    {
        const PALETTEENTRY& a = m_arrEntries[i];
        const PALETTEENTRY& b = other.m_arrEntries[i];
        if (a.peRed != b.peRed || a.peGreen != b.peGreen || a.peBlue != b.peBlue || a.peFlags != b.peFlags)
            return false;
    }
    return true;
}

BOOL CSTMPalette::Copy(const CSTMPalette* pOther)
{
    if (pOther == this)
        return TRUE;
    ResetControlPoints();
    if (!pOther)
        return FALSE;
    std::copy(std::begin(pOther->m_arrEntries), std::end(pOther->m_arrEntries), std::begin(m_arrEntries));
    m_strName = pOther->m_strName;
    for (int channel = 0; channel < NUMBER_OF_CHANNELS; ++channel)
    {
        m_bSmooth[channel] = pOther->m_bSmooth[channel];
        m_iDerivateMode[channel] = pOther->m_iDerivateMode[channel];
        const int count = std::clamp(pOther->m_arrNumControlPoints[channel], 0,
                                     pOther->m_ppControlPoints[channel].GetSize());
        m_ppControlPoints[channel].Copy(pOther->m_ppControlPoints[channel]);
        m_ppControlPoints[channel].SetSize(std::max(count, MAX_CONTROL_POINTS));
        m_arrNumControlPoints[channel] = count;
    }
    m_iBrightnessContrastMode = pOther->m_iBrightnessContrastMode;
    m_lfContrast = pOther->m_lfContrast;
    m_lfBrightness = pOther->m_lfBrightness;
    m_bParticularIndex = pOther->m_bParticularIndex;
    m_iParticularIndex = pOther->m_iParticularIndex;
    std::copy(std::begin(pOther->m_rgbParticular), std::end(pOther->m_rgbParticular),
              std::begin(m_rgbParticular));
    return TRUE;
}

void CSTMPalette::CreateGrayPalette()
{
    ResetControlPoints();
    for (int i = 0; i < NUMBER_OF_ENTRIES; ++i)
    {
        const BYTE level = static_cast<BYTE>(i);
        m_arrEntries[i] = PALETTEENTRY{level, level, level, 0};
    }
    CreateControlPointsFromPalette();
}

bool CSTMPalette::PrepareColorTable()
{
    if (m_mxColorTable.GetWidth() == NUMBER_OF_ENTRIES && m_mxColorTable.GetHeight() == WORK_ROW + 1)
        return true;
    if (!m_mxColorTable.SetSize(NUMBER_OF_ENTRIES, WORK_ROW + 1))
    {
        LogMessage("[CSTMPalette::PrepareColorTable] Out of memory; the palette stays as it was");
        return false;
    }
    m_mxColorTable.Fill(MAX_LEVEL);
    return true;
}

void CSTMPalette::Generate(int* pCounts, CArray<POINT>* pPoints)
{
    if (!pCounts || !pPoints)
    {
        pCounts = m_arrNumControlPoints.GetData();
        pPoints = m_ppControlPoints;
    }
    if (!PrepareColorTable())
        return;
    for (int channel = 0; channel < NUMBER_OF_CHANNELS; ++channel)
        std::fill_n(m_mxColorTable[channel], NUMBER_OF_ENTRIES, static_cast<unsigned char>(MAX_LEVEL));
    for (int channel = 0; channel < NUMBER_OF_CHANNELS; ++channel)
    {
        const int count = std::clamp(pCounts[channel], 0, pPoints[channel].GetSize());
        SortByIndex(pPoints[channel], count);
        GenerateChannel(channel, count, pPoints[channel]);
    }
}

void CSTMPalette::GenerateChannel(int channel, int count, CArray<POINT>& points)
{
    unsigned char* pWork = m_mxColorTable[WORK_ROW];
    // Entries that no point covers show intensity 0, as a channel without points does.
    std::fill_n(pWork, NUMBER_OF_ENTRIES, static_cast<unsigned char>(MAX_LEVEL));
    if (count <= 0)
        return;

    // The spline needs strictly increasing knots: of equal indexes the first is taken.
    CArray<short> knots;
    CArray<short> levels;
    if (m_bSmooth[channel] && count >= 3)
    {
        knots.Add(0);
        levels.Add(0);
        for (int i = 0; i < count; ++i)
        {
            const short index = static_cast<short>(std::clamp<LONG>(points[i].x, -32768, 32767));
            if (knots.GetSize() > 1 && index == knots[knots.GetSize() - 1])
                continue;
            knots.Add(index);
            levels.Add(static_cast<short>(std::clamp<LONG>(points[i].y, -32768, 32767)));
        }
    }
    const int knotCount = knots.GetSize() - 1;
    if (knotCount >= 2)
    {
        float slopeFirst = 0.0f;
        float slopeLast = 0.0f;
        if (m_iDerivateMode[channel] != DERIVATE_ZERO)
        {
            slopeFirst = static_cast<float>(levels[2] - levels[1]) / static_cast<float>(knots[2] - knots[1]);
            slopeLast = static_cast<float>(levels[knotCount] - levels[knotCount - 1]) /
                        static_cast<float>(knots[knotCount] - knots[knotCount - 1]);
        }
        CArray<float> secondDerivatives;
        secondDerivatives.SetSize(knotCount + 1);
        if (SplineSecondDerivatives(knots.GetData(), levels.GetData(), knotCount, slopeFirst, slopeLast,
                                    secondDerivatives.GetData()) == 0)
        {
            const int last = std::min<int>(knots[knotCount], NUMBER_OF_ENTRIES - 1);
            for (int k = 0; k <= last; ++k)
            {
                float value = 0.0f;
                SplineValue(knots.GetData(), levels.GetData(), secondDerivatives.GetData(), knotCount,
                            static_cast<float>(k), &value);
                pWork[k] = static_cast<unsigned char>(std::clamp(SaturateToInt(value), 0, MAX_LEVEL));
            }
        }
    }
    else if (count == 1)
    {
        if (points[0].x >= 0 && points[0].x < NUMBER_OF_ENTRIES)
            pWork[points[0].x] = static_cast<unsigned char>(points[0].y & 0xFF);
    }
    else
    {
        for (int i = 0; i + 1 < count; ++i)
        {
            const LONG i0 = points[i].x;
            const LONG i1 = points[i + 1].x;
            const float v0 = static_cast<float>(points[i].y);
            // Differences in 64 bits, for points read from a header may lie anywhere in the int range.
            const float slope = i1 == i0 ? 0.0f
                                         : static_cast<float>(std::int64_t{points[i + 1].y} - points[i].y) /
                                               static_cast<float>(std::int64_t{i1} - i0);
            const LONG first = std::max<LONG>(i0, 0);
            const LONG last = std::min<LONG>(i1, NUMBER_OF_ENTRIES - 1);
            for (LONG k = first; k <= last; ++k)
            {
                const float value = v0 + slope * static_cast<float>(std::int64_t{k} - i0) + 0.5f;
                pWork[k] = static_cast<unsigned char>(SaturateToInt(value) & 0xFF);
            }
        }
    }
    BuildPalette(channel);
}

void CSTMPalette::BuildPalette(int channel)
{
    if (channel < 0 || channel >= NUMBER_OF_CHANNELS || !PrepareColorTable())
        return;
    std::copy_n(m_mxColorTable[WORK_ROW], NUMBER_OF_ENTRIES, m_mxColorTable[channel]);
    const unsigned char* pRed = m_mxColorTable[CHANNEL_RED];
    const unsigned char* pGreen = m_mxColorTable[CHANNEL_GREEN];
    const unsigned char* pBlue = m_mxColorTable[CHANNEL_BLUE];
    for (int i = 0; i < NUMBER_OF_ENTRIES; ++i)
        m_arrEntries[i] =
            PALETTEENTRY{static_cast<BYTE>(MAX_LEVEL - pRed[i]), static_cast<BYTE>(MAX_LEVEL - pGreen[i]),
                         static_cast<BYTE>(MAX_LEVEL - pBlue[i]), 0};
}

void CSTMPalette::CreateControlPointsFromPalette()
{
    if (!PrepareColorTable())
        return;
    for (int i = 0; i < NUMBER_OF_ENTRIES; ++i)
    {
        m_mxColorTable[CHANNEL_RED][i] = static_cast<unsigned char>(MAX_LEVEL - m_arrEntries[i].peRed);
        m_mxColorTable[CHANNEL_GREEN][i] = static_cast<unsigned char>(MAX_LEVEL - m_arrEntries[i].peGreen);
        m_mxColorTable[CHANNEL_BLUE][i] = static_cast<unsigned char>(MAX_LEVEL - m_arrEntries[i].peBlue);
    }
    for (int channel = 0; channel < NUMBER_OF_CHANNELS; ++channel)
    {
        const unsigned char* pRow = m_mxColorTable[channel];
        CArray<POINT>& points = m_ppControlPoints[channel];
        points.RemoveAll();
        points.SetSize(MAX_CONTROL_POINTS);
        points[0] = POINT{0, pRow[0]};
        points[1] = POINT{NUMBER_OF_ENTRIES - 1, pRow[NUMBER_OF_ENTRIES - 1]};
        int count = 2;
        for (int i = 1; i < NUMBER_OF_ENTRIES - 1; ++i)
        {
            const int previous = pRow[i - 1];
            const int current = pRow[i];
            const int next = pRow[i + 1];
            const bool bMonotone = (previous < current && current < next) ||
                                   (previous > current && current > next) ||
                                   (previous == current && current == next);
            if (bMonotone)
                continue;
            if (std::abs(current - previous) >= STEP_THRESHOLD || std::abs(current - next) >= STEP_THRESHOLD)
                points[count++] = POINT{i, current};
        }
        if (count < MIN_DERIVED_POINTS)
            for (int k = 1; k <= MIN_DERIVED_POINTS; ++k)
            {
                const int index = RoundToNearestInt((NUMBER_OF_ENTRIES - 1) * k / 10.0);
                points[count++] = POINT{index, pRow[index]};
            }
        m_arrNumControlPoints[channel] = count;
    }
    SortAndMergePoints();
    Generate();
}

void CSTMPalette::SortAndMergePoints(int* pCounts, CArray<POINT>* pPoints)
{
    if (!pCounts || !pPoints)
    {
        pCounts = m_arrNumControlPoints.GetData();
        pPoints = m_ppControlPoints;
    }
    for (int channel = 0; channel < NUMBER_OF_CHANNELS; ++channel)
    {
        CArray<POINT>& points = pPoints[channel];
        const int count = std::clamp(pCounts[channel], 0, points.GetSize());
        SortByIndex(points, count);
        int kept = 0;
        for (int i = 0; i < count; ++i)
        {
            if (i + 1 < count && points[i].x == points[i + 1].x)
            {
                points[i + 1].y = points[i].y;
                continue;
            }
            points[kept++] = points[i];
        }
        pCounts[channel] = kept;
    }
}

void CSTMPalette::DropOutOfRangePoints(int* pCounts, CArray<POINT>* pPoints)
{
    if (!pCounts || !pPoints)
    {
        pCounts = m_arrNumControlPoints.GetData();
        pPoints = m_ppControlPoints;
    }
    for (int channel = 0; channel < NUMBER_OF_CHANNELS; ++channel)
    {
        CArray<POINT>& points = pPoints[channel];
        const int count = std::clamp(pCounts[channel], 0, points.GetSize());
        SortByIndex(points, count);
        int kept = 0;
        for (int i = 0; i < count; ++i)
            if (IsInRange(points[i].x) && IsInRange(points[i].y))
                points[kept++] = points[i];
        pCounts[channel] = kept;
    }
}

void CSTMPalette::Invert()
{
    for (int channel = 0; channel < NUMBER_OF_CHANNELS; ++channel)
    {
        const int count = std::min(m_arrNumControlPoints[channel], m_ppControlPoints[channel].GetSize());
        for (int i = 0; i < count; ++i)
            m_ppControlPoints[channel][i].x = Shifted(MAX_LEVEL, m_ppControlPoints[channel][i].x);
    }
    Generate();
    ApplyParticularIndex();
}

void CSTMPalette::SetBrightnessContrast(double lfBrightness, double lfContrast, int iMode)
{
    if (iMode != BRIGHTNESS_CONTRAST_DISCRETE && iMode != BRIGHTNESS_CONTRAST_CONTINUOUS)
    {
        LogMessage("[CSTMPalette::SetBrightnessContrast] Unknown mode %d; nothing changed", iMode);
        return;
    }
    constexpr int entries = NUMBER_OF_ENTRIES;
    constexpr int half = (entries - 1) / 2;
    const int offset = SaturateToInt(entries * lfBrightness / 1998.0);
    const bool bBrightnessChanged = lfBrightness != m_lfBrightness;
    const bool bContrastChanged = lfContrast != m_lfContrast;

    CArray<POINT> work[NUMBER_OF_CHANNELS];
    int counts[NUMBER_OF_CHANNELS];
    for (int channel = 0; channel < NUMBER_OF_CHANNELS; ++channel)
    {
        counts[channel] = std::min(m_arrNumControlPoints[channel], m_ppControlPoints[channel].GetSize());
        work[channel].Copy(m_ppControlPoints[channel]);
        work[channel].SetSize(std::max(MAX_WORK_POINTS, counts[channel]));
    }
    bool bFull = false;
    const auto add = [&work, &counts, &bFull](int channel, LONG index, LONG level)
    {
        if (counts[channel] >= MAX_WORK_POINTS)
        {
            bFull = true;
            return;
        }
        work[channel][counts[channel]++] = POINT{index, level};
    };
    const auto entryLevel = [this](int index, int channel)
    { return MAX_LEVEL - Component(m_arrEntries[std::clamp(index, 0, NUMBER_OF_ENTRIES - 1)], channel); };

    if (iMode == BRIGHTNESS_CONTRAST_CONTINUOUS)
    {
        for (int channel = 0; channel < NUMBER_OF_CHANNELS; ++channel)
            for (int i = 0; i < counts[channel]; ++i)
            {
                LONG& index = work[channel][i].x;
                if (bBrightnessChanged)
                    index = Shifted(index, offset);
                if (bContrastChanged)
                    index = SaturateToInt(std::trunc((index - entries / 2) / lfContrast) + entries / 2);
            }
        if (bBrightnessChanged || bContrastChanged)
        {
            const int firstEntry = half + RoundToNearestInt(-half * lfContrast) + offset;
            const int lastEntry = half + RoundToNearestInt((entries - half - 1) * lfContrast) + offset;
            for (int channel = 0; channel < NUMBER_OF_CHANNELS; ++channel)
            {
                const int count = counts[channel];
                SortByIndex(work[channel], count);
                const POINT first = count > 0 ? work[channel][0] : POINT{-1, 0};
                const POINT last = count > 0 ? work[channel][count - 1] : POINT{-1, 0};
                add(channel, 0, IsInRange(first.x) ? first.y : entryLevel(firstEntry, channel));
                add(channel, MAX_LEVEL, IsInRange(last.x) ? last.y : entryLevel(lastEntry, channel));
            }
        }
    }
    else
    {
        for (int channel = 0; channel < NUMBER_OF_CHANNELS; ++channel)
            for (int i = 0; i < counts[channel]; ++i)
            {
                LONG& level = work[channel][i].y;
                if (bContrastChanged)
                    level = SaturateToInt(std::trunc((level - MAX_LEVEL) * lfContrast) + MAX_LEVEL);
                if (bBrightnessChanged)
                    level = Shifted(level, offset);
            }
        if (bBrightnessChanged || bContrastChanged)
            for (int channel = 0; channel < NUMBER_OF_CHANNELS; ++channel)
            {
                // Runs of entries that the new levels clip are pinned at their ends.
                int runSign = 0;
                for (int i = 0; i < NUMBER_OF_ENTRIES; ++i)
                {
                    const double component = Component(m_arrEntries[i], channel);
                    const double level = MAX_LEVEL - std::trunc(component * lfContrast) - offset;
                    const int sign = level > MAX_LEVEL ? 1 : (level < 0 ? -1 : 0);
                    if (sign != runSign && runSign != 0)
                        add(channel, i - 1, runSign > 0 ? MAX_LEVEL : 0);
                    if (sign != 0 && (sign != runSign || i == NUMBER_OF_ENTRIES - 1))
                        add(channel, i, sign > 0 ? MAX_LEVEL : 0);
                    runSign = sign;
                }
            }
    }
    if (bBrightnessChanged || bContrastChanged)
    {
        if (bFull)
            LogMessage(
                "[CSTMPalette::SetBrightnessContrast] More than %d points in a channel; the rest are dropped",
                MAX_WORK_POINTS);
        DropOutOfRangePoints(counts, work);
        SortAndMergePoints(counts, work);
        Generate(counts, work);
    }
    for (int channel = 0; channel < NUMBER_OF_CHANNELS; ++channel)
        if (counts[channel] > MAX_CONTROL_POINTS)
        {
            LogMessage(
                "[CSTMPalette::SetBrightnessContrast] %d points in channel %d; the control points stay",
                counts[channel], channel);
            return;
        }
    for (int channel = 0; channel < NUMBER_OF_CHANNELS; ++channel)
    {
        work[channel].SetSize(MAX_CONTROL_POINTS);
        m_ppControlPoints[channel].Copy(work[channel]);
        m_arrNumControlPoints[channel] = counts[channel];
    }
    m_lfBrightness = lfBrightness;
    m_lfContrast = lfContrast;
    m_iBrightnessContrastMode = iMode;
}

void CSTMPalette::ResetBrightnessContrast()
{
    m_lfContrast = 1.0;
    m_lfBrightness = 0.0;
}

void CSTMPalette::ResetControlPoints()
{
    m_arrNumControlPoints.SetSize(NUMBER_OF_CHANNELS);
    for (int channel = 0; channel < NUMBER_OF_CHANNELS; ++channel)
    {
        m_ppControlPoints[channel].RemoveAll();
        m_arrNumControlPoints[channel] = 0;
        m_bSmooth[channel] = false;
        m_iDerivateMode[channel] = DERIVATE_ZERO;
    }
    m_iBrightnessContrastMode = BRIGHTNESS_CONTRAST_DISCRETE;
}

void CSTMPalette::ApplyParticularIndex()
{
    if (m_bParticularIndex)
        SetPaletteEntry(m_iParticularIndex,
                        PALETTEENTRY{m_rgbParticular[0], m_rgbParticular[1], m_rgbParticular[2], 0});
}

void CSTMPalette::SetPaletteEntry(int index, const PALETTEENTRY& entry)
{
    if (index >= 0 && index < NUMBER_OF_ENTRIES)
        m_arrEntries[index] = entry;
}

void CSTMPalette::SetPaletteEntries(int start, int count, const PALETTEENTRY* pEntries)
{
    if (!pEntries)
        return;
    for (int i = 0; i < count; ++i)
        SetPaletteEntry(start + i, pEntries[i]);
}

void CSTMPalette::FillAllEntries(COLORREF color)
{
    std::fill(std::begin(m_arrEntries), std::end(m_arrEntries),
              PALETTEENTRY{GetRValue(color), GetGValue(color), GetBValue(color), 0});
}

bool CSTMPalette::IsSamePalette(const CSTMPalette* pOther) const
{
    if (!pOther)
        return false;
    for (int i = 0; i < NUMBER_OF_ENTRIES; ++i)
    {
        const PALETTEENTRY& a = m_arrEntries[i];
        const PALETTEENTRY& b = pOther->m_arrEntries[i];
        if (a.peRed != b.peRed || a.peGreen != b.peGreen || a.peBlue != b.peBlue)
            return false;
    }
    return true;
}

BOOL CSTMPalette::Load(CString path)
{
    CString content;
    if (!ReadFileToString(path, &content))
    {
        LogMessage("[CSTMPalette::Load] Cannot read %s", path.GetString());
        return FALSE;
    }
    m_strName = path;
    CStringStream stream(content);
    if (IsNewFormatStream(&stream))
    {
        ReadNewFormatText(content);
        Generate();
        ApplyParticularIndex();
        return TRUE;
    }
    if (IsTextContent(content))
    {
        const CArray<PALETTEENTRY> lines = ParseColorLines(content);
        if (lines.IsEmpty())
        {
            LogMessage("[CSTMPalette::Load] %s holds no colour", path.GetString());
            return FALSE;
        }
        // Entry i takes colour trunc((n - 1) i / 255).
        CArray<PALETTEENTRY> colors;
        colors.SetSize(NUMBER_OF_ENTRIES);
        for (int i = 0; i < NUMBER_OF_ENTRIES; ++i)
            colors[i] = lines[static_cast<int>((lines.GetSize() - 1) * (i / 255.0))];
        return LoadColorList(colors);
    }
    if (content.GetLength() < RAW_PALETTE_BYTES)
    {
        LogMessage("[CSTMPalette::Load] %s has %d bytes, fewer than the %d of a raw palette",
                   path.GetString(), content.GetLength(), RAW_PALETTE_BYTES);
        return FALSE;
    }
    CArray<PALETTEENTRY> colors;
    colors.SetSize(NUMBER_OF_ENTRIES);
    for (int i = 0; i < NUMBER_OF_ENTRIES; ++i)
        colors[i] = PALETTEENTRY{static_cast<BYTE>(content[3 * i]), static_cast<BYTE>(content[3 * i + 1]),
                                 static_cast<BYTE>(content[3 * i + 2]), 0};
    return LoadColorList(colors);
}

void CSTMPalette::ReadNewFormatText(const CString& content)
{
    CStringStream stream(content);
    CImageHeader header;
    if (!header.Read(&stream))
    {
        // A file cut short keeps the keys read so far.
        LogMessage("[CSTMPalette::LoadNewFormat] %s ends before its end line", m_strName.GetString());
        CParametersFile::SortEntries(header.m_arrSections, header.m_arrKeys, header.m_arrValues);
    }
    ReadFromHeader(&header);
}

BOOL CSTMPalette::LoadColorList(const CArray<PALETTEENTRY>& colors)
{
    for (int i = 0; i < NUMBER_OF_ENTRIES; ++i)
        m_arrEntries[i] = colors[i];
    CreateControlPointsFromPalette();
    return TRUE;
}

bool CSTMPalette::IsNewFormatFile(CString path)
{
    CZoltStream stream;
    return stream.Open(path) && IsNewFormatStream(&stream);
}

bool CSTMPalette::IsTextFile(CString path)
{
    CString content;
    return ReadFileToString(path, &content) && IsTextContent(content);
}

void CSTMPalette::LoadNewFormat(CString path)
{
    CString content;
    if (!ReadFileToString(path, &content))
    {
        LogMessage("[CSTMPalette::LoadNewFormat] Cannot read %s", path.GetString());
        return;
    }
    ReadNewFormatText(content);
}

BOOL CSTMPalette::Save(CString path) const
{
    CImageHeader header;
    header.AddTitleLine(FILE_TITLE_WRITTEN);
    header.AddTitleLine(FILE_FORMAT_LINE);
    WriteToHeader(&header);
    const bool bSaved = SaveThroughTemporaryFile(
        path,
        [&header](const CString& temporaryPath)
        {
            CFile file;
            if (!file.Open(temporaryPath, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite))
                return false;
            return header.Write(&file, false) > 0;
        });
    if (!bSaved)
        LogMessage("[CSTMPalette::Save] The palette could not be saved to %s", path.GetString());
    return bSaved ? TRUE : FALSE;
}

void CSTMPalette::WriteToHeader(CParametersFile* pHeader) const
{
    if (!pHeader)
        return;
    for (int channel = 0; channel < NUMBER_OF_CHANNELS; ++channel)
    {
        const int count = std::clamp(m_arrNumControlPoints[channel], 0, m_ppControlPoints[channel].GetSize());
        pHeader->SetInt(SECTION_CHANNELS[channel], KEY_NUMBER_OF_POINTS, count);
        for (int i = 0; i < count; ++i)
        {
            CString key;
            key.Format("%s %d", KEY_POINT, i);
            CString value;
            value.Format("(%d , %d)", static_cast<int>(m_ppControlPoints[channel][i].x),
                         static_cast<int>(m_ppControlPoints[channel][i].y));
            pHeader->SetString(SECTION_CHANNELS[channel], key, value);
        }
    }
    for (int channel = 0; channel < NUMBER_OF_CHANNELS; ++channel)
    {
        pHeader->SetString(SECTION_GENERATION, KEY_SMOOTH[channel], m_bSmooth[channel] ? YES : NO);
        pHeader->SetString(SECTION_GENERATION, KEY_DERIVATE[channel],
                           m_iDerivateMode[channel] == DERIVATE_ZERO ? DERIVATE_TEXT_ZERO
                                                                     : DERIVATE_TEXT_AUTOMATIC);
    }
    pHeader->SetString(SECTION_GENERATION, KEY_HAS_PARTICULAR, m_bParticularIndex ? YES : NO);
    if (!m_bParticularIndex)
        return;
    pHeader->SetInt(SECTION_GENERATION, KEY_PARTICULAR_INDEX, m_iParticularIndex);
    CString color;
    color.Format("(%d , %d , %d)", m_rgbParticular[0], m_rgbParticular[1], m_rgbParticular[2]);
    pHeader->SetString(SECTION_GENERATION, KEY_PARTICULAR_COLOR, color);
}

BOOL CSTMPalette::ReadFromHeader(CParametersFile* pHeader)
{
    if (!pHeader)
        return FALSE;
    for (int channel = 0; channel < NUMBER_OF_CHANNELS; ++channel)
    {
        const char* section = SECTION_CHANNELS[channel];
        int count = SaturateToInt(pHeader->GetNumber(section, KEY_NUMBER_OF_POINTS));
        if (count > MAX_CONTROL_POINTS)
        {
            LogMessage("[CSTMPalette::ReadFromHeader] %s declares %d control points; the first %d are read",
                       section, count, MAX_CONTROL_POINTS);
            count = MAX_CONTROL_POINTS;
        }
        CArray<POINT>& points = m_ppControlPoints[channel];
        points.RemoveAll();
        points.SetSize(MAX_CONTROL_POINTS);
        for (int i = 0; i < count; ++i)
        {
            CString key;
            key.Format("%s %i", KEY_POINT, i);
            int index = 0;
            int level = 0;
            SscanfC(pHeader->GetString(section, key), "(%d , %d)", &index, &level);
            points[i] = POINT{index, level};
        }
        if (count <= 0)
        {
            points[0] = POINT{0, 0};
            points[1] = POINT{MAX_LEVEL, 0};
            count = 2;
        }
        m_arrNumControlPoints[channel] = count;
    }
    for (int channel = 0; channel < NUMBER_OF_CHANNELS; ++channel)
    {
        const CString smooth = pHeader->GetString(SECTION_GENERATION, KEY_SMOOTH[channel]);
        if (smooth == NO)
            m_bSmooth[channel] = false;
        else if (smooth == YES)
            m_bSmooth[channel] = true;
        const CString derivate = pHeader->GetString(SECTION_GENERATION, KEY_DERIVATE[channel]);
        if (derivate == DERIVATE_TEXT_AUTOMATIC)
            m_iDerivateMode[channel] = DERIVATE_AUTOMATIC;
        else if (derivate == DERIVATE_TEXT_ZERO)
            m_iDerivateMode[channel] = DERIVATE_ZERO;
    }
    m_bParticularIndex = pHeader->GetString(SECTION_GENERATION, KEY_HAS_PARTICULAR) == YES;
    if (m_bParticularIndex)
    {
        m_iParticularIndex = SaturateToInt(pHeader->GetNumber(SECTION_GENERATION, KEY_PARTICULAR_INDEX));
        int red = 0;
        int green = 0;
        int blue = 0;
        SscanfC(pHeader->GetString(SECTION_GENERATION, KEY_PARTICULAR_COLOR), "(%d , %d , %d)", &red, &green,
                &blue);
        m_rgbParticular[0] = static_cast<BYTE>(red & 0xFF);
        m_rgbParticular[1] = static_cast<BYTE>(green & 0xFF);
        m_rgbParticular[2] = static_cast<BYTE>(blue & 0xFF);
    }
    return TRUE;
}

BOOL CSTMPalette::BuildFromHeader(CParametersFile* pHeader)
{
    if (!ReadFromHeader(pHeader))
        return FALSE;
    Generate();
    ApplyParticularIndex();
    return TRUE;
}

void CSTMPalette::RemoveFromHeader(CParametersFile* pHeader) const
{
    if (!pHeader)
        return;
    pHeader->RemoveSection(SECTION_GENERATION);
    pHeader->RemoveSection(SECTION_RED);
    pHeader->RemoveSection(SECTION_GREEN);
    pHeader->RemoveSection(SECTION_BLUE);
}

bool CSTMPalette::HasPaletteSections(const CParametersFile* pHeader)
{
    return pHeader && pHeader->HasSection(SECTION_GENERATION) && pHeader->HasSection(SECTION_RED) &&
           pHeader->HasSection(SECTION_GREEN) && pHeader->HasSection(SECTION_BLUE);
}

CString CSTMPalette::GetPaletteFolder()
{
    CIniFile* pIni = GetIniFile();
    if (pIni)
    {
        CString folder = pIni->GetString(SECTION_REPRESENTATION, KEY_DEFAULT_LUT_PATH);
        folder.Replace('\\', '/');
        if (!folder.IsEmpty() && IsFolder(folder))
            return folder;
    }
    // The application's folder, which may be set apart from the executable's.
    if (const CCommonApp* pApp = GetCommonApp(); pApp && !pApp->GetLutPath().IsEmpty())
        return pApp->GetLutPath();
    return AppendPathName(GetProgramFolder(), PALETTE_FOLDER_NAME);
}

CString CSTMPalette::GetDefaultPalettePath()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return CString();
    CString setting = pIni->GetString(SECTION_REPRESENTATION, KEY_DEFAULT_LUT);
    if (setting.IsEmpty())
        return CString();
    setting.Replace('\\', '/');
    const bool bDrive = setting.GetLength() >= 3 && std::isalpha(static_cast<unsigned char>(setting[0])) &&
                        setting[1] == ':' && setting[2] == '/';
    if (setting[0] == '/' || bDrive)
        return setting;
    // A relative name lies inside the palette folder; one that climbs out of it by its file name.
    const CString folder = GetPaletteFolder();
    if (setting.Find("..") >= 0)
    {
        const CString name = StripPathEscapes(GetFileNameWithExtension(setting));
        return name.IsEmpty() ? CString() : AppendPathName(folder, name);
    }
    return AppendPathName(folder, setting);
}

BOOL CSTMPalette::LoadDefaultPaletteFile()
{
    const CString path = GetDefaultPalettePath();
    if (path.IsEmpty())
        return FALSE;
    CSTMPalette loaded;
    if (!loaded.Load(path))
        return FALSE;
    Copy(&loaded);
    return TRUE;
}

PALETTEENTRY CSTMPalette::GetEntry(int index) const
{
    return m_arrEntries[std::clamp(index, 0, NUMBER_OF_ENTRIES - 1)];
}

COLORREF CSTMPalette::GetColor(int index) const
{
    const PALETTEENTRY entry = GetEntry(index);
    return RGB(entry.peRed, entry.peGreen, entry.peBlue);
}

int CSTMPalette::GetIndexOfValue(double value, double minimum, double maximum)
{
    const double range = maximum - minimum;
    if (!(range != 0.0) || !std::isfinite(range))
        return 0;
    const double index = 255.0 * (value - minimum) / range;
    if (std::isnan(index) || index < 0.0)
        return 0;
    if (index > 255.0)
        return 255;
    return static_cast<int>(index);
}
