#pragma once

#include <vector>

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCommonStreamInterface;
class CCurve;
class CImageSTM;
class CParametersFile;

// Layouts that the user states for a file of an unknown format: where the data begin, the number
// type they are stored in, how many values they hold, their amplitudes and units. The builders
// here turn a layout into graphs; the saved layouts ("configurations") are read from their
// settings file, and files whose extension is bound to one open through the format table.

// The text layouts besides the stored numbers 0 to 4 of the raw data types.
enum _eHeuristicTextType
{
    HEURISTIC_TEXT_MATRIX = 10,
    HEURISTIC_TEXT_XYZ = 11,
    HEURISTIC_TEXT_RAW = 12
};

// The layout values that can be read from the file, in the order of their names.
enum _eHeuristicField
{
    HEURISTIC_FIELD_ROWS = 0,
    HEURISTIC_FIELD_COLUMNS = 1,
    HEURISTIC_FIELD_IMAGES = 2,
    HEURISTIC_FIELD_X_AMPLITUDE = 3,
    HEURISTIC_FIELD_Y_AMPLITUDE = 4,
    HEURISTIC_FIELD_Z_AMPLITUDE = 5,
    HEURISTIC_FIELD_COUNT = 6
};

// "# rows", "# columns", "# images", "X Amp", "Y Amp", "Z Amp": they also key the saved layouts.
extern const char* const HEURISTIC_FIELD_NAMES[HEURISTIC_FIELD_COUNT];

// The amplitude a layout takes when nothing gives one.
inline constexpr double HEURISTIC_DEFAULT_AMPLITUDE = 1000.0;

// Where one layout value stands in the file; active when offset and type are both 0 or more.
struct HeuristicFieldSpec_t
{
    int iOffset = -1;
    int iDataType = -1;
    bool bBigEndian = false;

    bool IsActive() const { return iOffset >= 0 && iDataType >= 0; }
};

// One saved layout.
struct HeuristicConfiguration_t
{
    int iDataType = 0;
    bool bUnsigned = false;
    bool bBigEndian = false;
    // -1: the data end the file and the header is what stands before them.
    int iHeaderSize = 0;
    bool bInvertX = false;
    bool bInvertY = false;
    bool bCustomZ = false;
    CString zUnit;
    bool bImage = false;
    int nFixedImages = 0;
    int nFixedRows = 0;
    int nFixedColumns = 0;
    // The fixed numbers stand for the values without a spec.
    bool bFixedNumbers = false;
    HeuristicFieldSpec_t specs[HEURISTIC_FIELD_COUNT];
};

// One layout value: read from the file at the active spec's offset and type, else the
// configuration's fixed number (1000 for the amplitudes) when its fixed numbers are used. False,
// the result untouched, when the value cannot be read or nothing gives it.
bool ReadFieldValue(CCommonStreamInterface* pStream, const HeuristicFieldSpec_t& spec, double* plfResult,
                    const HeuristicConfiguration_t* pConfig, int iField);

// Image iIndex of a layout, read from the header size on: stored numbers (types 0 to 4), a text
// matrix, text x y z points or a raw text of numbers. Null when the index is not below the number
// of images or nothing can be read. Every image gets the channel "Topography", the version and
// the head type "AFM".
CImageSTM* BuildHeuristicImage(CCommonStreamInterface* pStream, LONGLONG llHeaderSize, int columns, int rows,
                               int images, bool bBigEndian, bool bUnsigned, int iDataType, bool bMirrorX,
                               bool bMirrorY, double lfXAmplitude, double lfYAmplitude, double lfZAmplitude,
                               bool bCustomZ, int iIndex, const CString& xUnit, const CString& yUnit,
                               const CString& zUnit);

// The numbers of the text from the current position, in reading order across its lines, filling
// rows x columns from the first row and column (the last with the mirror flags); pixels beyond
// the end of the text stay 0. Null without a stream, for sizes below 1 or more pixels than the
// text has bytes.
CImageSTM* BuildRawTextImage(CCommonStreamInterface* pStream, int columns, int rows, double lfXAmplitude,
                             double lfYAmplitude, bool bMirrorX, bool bMirrorY, const CString& xUnit,
                             const CString& yUnit, const CString& zUnit);

// Curves of text lines from the offset: each non-empty line one point, holding an X, Y pair for
// every curve line, the numbers parted by the separator that the first line shows between its
// first two numbers. Null without a stream, without such a separator, or for one point of one
// line or less.
CCurve* ReadXYTextCurve(CCommonStreamInterface* pStream, LONGLONG llOffset);

// Image iIndex of the file by a saved configuration, in the given units. Null when its counts
// cannot be had or are below 1, its header would be negative, or the image cannot be built.
CImageSTM* ReadGraphByConfiguration(CCommonStreamInterface* pStream, int iIndex,
                                    const HeuristicConfiguration_t& config, const CString& xUnit,
                                    const CString& yUnit, const CString& zUnit);

// The file of the saved layouts in the settings folder.
CString GetHeuristicConfigurationsPath();
// The section of the settings as a configuration; missing keys keep a new configuration's values.
void LoadConfiguration(CParametersFile* pSettings, const CString& name, HeuristicConfiguration_t* pConfig);
void LoadFieldSpec(CParametersFile* pSettings, const CString& section, const CString& field,
                   HeuristicFieldSpec_t* pSpec);
// Appends every configuration of the settings whose "Extension" list holds the extension (letter
// case significant, blanks around the commas ignored), in the file's order; true when the array
// then holds one.
bool FindConfigurationsForExtension(CParametersFile* pSettings, const CString& extension,
                                    std::vector<HeuristicConfiguration_t>* pConfigs);
// The same from the file of the saved layouts, read without writing it.
bool FindConfigurationsForExtension(const CString& extension,
                                    std::vector<HeuristicConfiguration_t>* pConfigs);
// The extension of the path's file name behind its last dot, empty without one.
CString GetFileExtension(const CString& path);
