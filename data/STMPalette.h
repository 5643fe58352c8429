#pragma once

#include "foundation/Mx.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CParametersFile;

// One entry of a 256-colour palette.
struct PALETTEENTRY
{
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

// The colour palette of an image: 256 entries through which every drawing of the image takes its
// colours. Each colour channel is described by control points (palette index, level), from which
// the entries are generated with straight segments or a cubic spline; brightness, contrast,
// inversion and one "particular" index with a fixed colour act on top.
//
// Levels are stored inverted wherever they are kept (control points, colour table, headers and
// files): a level v stands for the intensity 255 - v, so the grey ramp runs from (0, 255) to (255, 0).
class CSTMPalette
{
public:
    static constexpr int NUMBER_OF_ENTRIES = 256;
    static constexpr int NUMBER_OF_CHANNELS = 3;
    // The room of one channel, and of one channel's work list while brightness and contrast are applied.
    static constexpr int MAX_CONTROL_POINTS = 256;
    static constexpr int MAX_WORK_POINTS = 512;

    static constexpr int CHANNEL_RED = 0;
    static constexpr int CHANNEL_GREEN = 1;
    static constexpr int CHANNEL_BLUE = 2;
    // End slopes of a smoothed channel.
    static constexpr int DERIVATE_ZERO = 0;
    static constexpr int DERIVATE_AUTOMATIC = 1;
    // Brightness and contrast on the levels, or on the indexes.
    static constexpr int BRIGHTNESS_CONTRAST_DISCRETE = 0;
    static constexpr int BRIGHTNESS_CONTRAST_CONTINUOUS = 1;
    // Row of the colour table that a channel is generated into before it is committed.
    static constexpr int WORK_ROW = 3;

    static constexpr const char* SECTION_GENERATION = "Palette Generation Settings";
    static constexpr const char* SECTION_RED = "Red Info";
    static constexpr const char* SECTION_GREEN = "Green Info";
    static constexpr const char* SECTION_BLUE = "Blue Info";

    // The grey palette, which every new image gets.
    CSTMPalette();
    // The grey palette for null.
    explicit CSTMPalette(const CSTMPalette* pOther);
    CSTMPalette(const CSTMPalette& other);
    CSTMPalette& operator=(const CSTMPalette& other);
    virtual ~CSTMPalette() = default;

    // Entries only, flags included.
    bool operator==(const CSTMPalette& other) const;
    bool operator!=(const CSTMPalette& other) const { return !(*this == other); }

    // Control points, flags, brightness and contrast, particular index, name and entries of the
    // other; the colour table is rebuilt by the next Generate. FALSE, with the control points reset,
    // for null.
    BOOL Copy(const CSTMPalette* pOther);
    // Entry i = (i, i, i), 11 straight control points per channel.
    void CreateGrayPalette();

    // Regenerates the entries from control points: the palette's own for null arguments, else
    // three counts and three point arrays, which are sorted in place by index.
    void Generate(int* pCounts = nullptr, CArray<POINT>* pPoints = nullptr);
    // Control points derived from the current entries: the ends, the turns and steps of at least
    // 5 levels, and ten evenly spread points when fewer than 10 were found; then Generate.
    void CreateControlPointsFromPalette();
    // Mirrors the palette along its index axis.
    void Invert();
    // brightness -999..999 moves by up to 128 entries or levels; contrast scales about the middle.
    void SetBrightnessContrast(double lfBrightness, double lfContrast, int iMode);
    void ResetBrightnessContrast();
    // Three empty channels, straight, with zero end slopes; mode DISCRETE.
    void ResetControlPoints();
    void ApplyParticularIndex();
    // Per channel: sorted by index, and of equal indexes only the first in sorted order stays.
    void SortAndMergePoints(int* pCounts = nullptr, CArray<POINT>* pPoints = nullptr);
    // Per channel: sorted by index, and only points with index and level in 0..255 stay.
    void DropOutOfRangePoints(int* pCounts = nullptr, CArray<POINT>* pPoints = nullptr);

    // Indexes outside 0..255 are ignored.
    void SetPaletteEntry(int index, const PALETTEENTRY& entry);
    void SetPaletteEntries(int start, int count, const PALETTEENTRY* pEntries);
    void FillAllEntries(COLORREF color);
    // Commits the channel's work row and rebuilds every entry from the three rows.
    void BuildPalette(int channel);
    // Red, green and blue of every entry; the flags are not compared.
    bool IsSamePalette(const CSTMPalette* pOther) const;
    CString GetName() const { return m_strName; }

    // Reads a palette file in the first format that fits: the new format (a header), a text list
    // of colours or 768 raw bytes. FALSE, the colours unchanged, when the file cannot be read or
    // holds no palette; the name becomes the path whenever the file could be read.
    BOOL Load(CString path);
    // The new format, saved through a temporary file; FALSE (logged) when it could not be saved.
    BOOL Save(CString path) const;
    static bool IsNewFormatFile(CString path);
    // Every byte a decimal digit or white space; an empty file counts as text.
    static bool IsTextFile(CString path);
    // Control points and flags from a new-format file; generates nothing.
    void LoadNewFormat(CString path);

    // The palette sections; a null header writes nothing.
    void WriteToHeader(CParametersFile* pHeader) const;
    // Control points, flags and particular index from the palette sections; generates nothing.
    // FALSE for a null header.
    BOOL ReadFromHeader(CParametersFile* pHeader);
    // ReadFromHeader, Generate and ApplyParticularIndex: the palette an image's header describes.
    BOOL BuildFromHeader(CParametersFile* pHeader);
    // Removes "Palette Generation Settings", "Red Info", "Green Info" and "Blue Info".
    void RemoveFromHeader(CParametersFile* pHeader) const;
    // True when the header holds all four palette sections.
    static bool HasPaletteSections(const CParametersFile* pHeader);

    // "Default LUT Path" of "Representation Settings" when it names a folder, else the
    // application's palette folder ("lut" in its program folder), else "lut" beside the executable.
    static CString GetPaletteFolder();
    // "Default LUT" of "Representation Settings", with either separator: an absolute path as it
    // is, a relative one inside the palette folder (by its file name when it climbs out). Empty
    // without the setting.
    static CString GetDefaultPalettePath();
    // FALSE, the palette unchanged, when there is no default palette file or it cannot be loaded.
    BOOL LoadDefaultPaletteFile();

    // An index outside 0..255 gives the nearest entry.
    PALETTEENTRY GetEntry(int index) const;
    COLORREF GetColor(int index) const;

    // The entry of a value between the limits: 255 (v - min) / (max - min) truncated towards zero,
    // clamped to 0..255. Flat limits and NaN give entry 0.
    static int GetIndexOfValue(double value, double minimum, double maximum);

    // Rows 0..2: the levels of red, green and blue per index; row 3: the work row of Generate.
    CMx<unsigned char> m_mxColorTable;
    PALETTEENTRY m_arrEntries[NUMBER_OF_ENTRIES];
    double m_lfContrast = 1.0;
    double m_lfBrightness = 0.0;
    // The count of each channel; its point array holds at least that many points.
    CArray<int> m_arrNumControlPoints;
    // Per channel, points of (index, level).
    CArray<POINT> m_ppControlPoints[NUMBER_OF_CHANNELS];
    bool m_bSmooth[NUMBER_OF_CHANNELS] = {false, false, false};
    int m_iDerivateMode[NUMBER_OF_CHANNELS] = {DERIVATE_ZERO, DERIVATE_ZERO, DERIVATE_ZERO};
    int m_iBrightnessContrastMode = BRIGHTNESS_CONTRAST_DISCRETE;
    bool m_bParticularIndex = false;
    int m_iParticularIndex = 0;
    BYTE m_rgbParticular[3] = {0, 0, 0};
    CString m_strName;

private:
    // Control points and flags from the text of a new-format file; generates nothing.
    void ReadNewFormatText(const CString& content);
    BOOL LoadColorList(const CArray<PALETTEENTRY>& colors);
    // The colour table of 4 x 256 levels, sized when needed; false without memory.
    bool PrepareColorTable();
    void GenerateChannel(int channel, int count, CArray<POINT>& points);
};
