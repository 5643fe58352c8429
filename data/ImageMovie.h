#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "data/3DParam.h"
#include "data/MovFramesTimes.h"
#include "data/ZoltImage.h"
#include "foundation/DateTime.h"
#include "foundation/Measure.h"
#include "foundation/Mx.h"
#include "foundation/RealPoint.h"
#include "platform/ui/BitmapInfo.h"
#include "platform/ui/DrawDib.h"
#include "platform/win/Array.h"
#include "platform/win/Point.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCommonSTMViewInterface;
class CCurve;
class CDC;
class CDocument;
class CFile;
class CImageHeader;
class CImageSTM;
class CImageSpectroscopyImaging;
class CLatticeCorrectionList;
class CMovFilter;
class CProgressInterface;
struct MovieFFTSettings_t;
class CZoltStream;
template <class T> class CTypedImageSTM;

// A sequence of frames of one size that stays in its native file: the movie keeps the file open
// and loads one frame at a time into its frame matrix, applying its filters to every frame as it
// is loaded. The header describes the movie; the object adds which frames take part, the filters,
// the drawing cache and the playback settings.
//
// Frames are named by their absolute index in the file, 0 to "Number of Frames" - 1. Frame i takes
// part when i is at least the first frame, below MAX_FRAMES and its bit is set. The frame matrix
// holds frame row r at matrix row r with each row mirrored: element (r, c) is frame column
// columns - 1 - c. The file and the frame images keep the columns in their natural order.
class CImageMovie : public CZoltImage
{
public:
    static constexpr int MAX_FRAMES = 5000;
    static constexpr const char* KIND_LINE = "Movie Image file";
    static constexpr const char* SAVING_PROGRESS_TEXT = "Saving movie";

    static constexpr const char* KEY_NUMBER_OF_FRAMES = "Number of Frames";
    static constexpr const char* KEY_DELAY_BETWEEN_FRAMES = "Delay between frames";
    static constexpr const char* KEY_TOTAL_TIME = "Total Time";
    static constexpr const char* KEY_ACQUISITION_START_TIME = "Acquisition Start Time";
    static constexpr const char* KEY_MAXIMUM_DAC = "Maximum DAC";
    static constexpr const char* KEY_MINIMUM_DAC = "Minimum DAC";
    static constexpr const char* KEY_VIEW_TYPE = "View type";
    static constexpr const char* KEY_MOVIE_MOVING = "Movie Moving";
    static constexpr const char* KEY_FAST_DIRECTION = "Fast Direction";
    static constexpr const char* KEY_CONTINUOUS_SCAN = "Continuous Scan";
    static constexpr const char* KEY_DIRECTION = "Direction";
    static constexpr const char* SECTION_PARAMETERS_EVOLUTION = "Parameters Evolution";
    static constexpr const char* KEY_INITIAL_BIAS = "Initial Bias";
    static constexpr const char* KEY_FINAL_BIAS = "Final Bias";
    static constexpr const char* KEY_INITIAL_SET_POINT = "Initial Set Point";
    static constexpr const char* KEY_FINAL_SET_POINT = "Final Set Point";
    static constexpr const char* KEY_EVOLVING_OUTPUT_CHANNEL = "Output Channel";
    static constexpr const char* SECTION_OFFSETS_LIST = "Offsets List";
    static constexpr const char* SECTION_3D_PARAMETERS = "3D Representation Params";
    static constexpr const char* SECTION_REPRESENTATION = "Representation Settings";
    static constexpr const char* KEY_FIT_PALETTE_TO_MOVIE = "Fit palette to the movie max/min values";
    static constexpr const char* FILTERS_KIND_LINE = "Filters of the Movie Image file";
    static constexpr const char* SECTION_MOVIE_FILTERS = "Movie Filters";
    static constexpr const char* KEY_TITLE_WITH_FILTERS = "Title of the Movie with Filters";
    static constexpr const char* KEY_NUMBER_OF_FILTERS = "Number of Filters";
    static constexpr const char* KEY_MOVIE_FILTER_TYPE = "Movie filter type";

    CImageMovie();
    // A copy of another movie over the same file, with a stream of its own and copies of its
    // filters; no view.
    explicit CImageMovie(const CImageMovie* pSource);
    CImageMovie(const CImageMovie&) = delete;
    CImageMovie& operator=(const CImageMovie&) = delete;
    ~CImageMovie() override;

    const char* GetRuntimeClassName() const override { return "CImageMovie"; }
    static CGraph* CreateObject();

    // The native movie file: the header, then every enabled frame in order, filtered, as doubles.
    // FALSE (and m_bSaveFailed) when the file refused bytes or a frame could not be read.
    BOOL Serialize(CFile* pFile) override;
    // The title's size part first, then the base.
    void AddProcess(CString processName) override;
    bool IsMovie() const override { return true; }
    // The palette's colours also go into the drawing table (a grey ramp without palette).
    BOOL SetPalette(const CSTMPalette* pPalette) override;
    // Only the drawing table takes the palette's colours (a grey ramp for null); the next drawing
    // rebuilds the bitmap.
    void FillColourTable(const CSTMPalette* pPalette);
    // The Z amplitude's unit is a length.
    bool IsRelativeZ() const override;
    CMeasure GetZAmplitude() const override;
    // "Maximum" and "Minimum" of the header; frames are never scanned here.
    double GetMaximum() const override;
    double GetMinimum() const override;
    void SetRedraw(BOOL bRedraw) override { m_bRedraw = bRedraw; }
    void SetZAmplitude(const CMeasure& amplitude);
    // The X amplitude times the Y amplitude.
    CMeasure GetScanArea() const { return GetXAmplitude() * GetYAmplitude(); }

    // Writes the file through a temporary file beside the path, which replaces the old file only
    // when complete. A movie saved over its own frames file then reads the new file: every frame
    // it wrote enabled and unfiltered, from frame 0. FALSE (logged, the old file and the movie as
    // they were) when the save failed.
    BOOL SaveToFile(const CString& path);

    // Frames taking part (the enable bits address frames 0 to MAX_FRAMES - 1).
    bool IsFrameEnabled(int i) const;
    void EnableFrame(int i, bool bEnable);
    // With bRaw the stored first frame; otherwise the first enabled frame from it (the stored one
    // when none is).
    int GetFirstFrame(bool bRaw) const;
    void SetFirstFrame(int iFrame) { m_iFirstFrame = iFrame; }
    // With bAll "Number of Frames"; otherwise the enabled frames from the first frame on.
    int GetNumberOfFrames(bool bAll) const;
    // The position of a frame among the enabled ones from the first frame (0 for the first).
    int GetFramePosition(int iIndex) const;
    // The frame at a position among the enabled ones; the position itself when there are not
    // that many.
    int GetFrameOfPosition(int n) const;
    int GetCurrentFrame(BOOL bAbsolute) const;
    void SetCurrentFrame(int iIndex, BOOL bAbsolute);
    // The next and the previous enabled frame become current, wrapping around.
    void NextFrame();
    void PreviousFrame();

    // Reads one frame (-1 the current one) into the frame matrix and applies the filters. FALSE,
    // the matrix as it was, for a frame that does not take part, without a stream, or when the
    // file delivers fewer bytes than the frame holds (logged).
    BOOL LoadFrame(int iFrame = -1);
    // The extremes of one frame, loaded; FALSE for a frame that does not take part.
    BOOL ComputeFrameMaxMin(int iFrame, BOOL bSizeFromHeader);
    // Every frame's extremes, then the movie's "Maximum", "Minimum" and Z amplitude.
    void RecalculateMaximumAndMinimum(BOOL bSizeFromHeader, BOOL bShowProgress);
    // The frame's stored extremes, the movie's outside the stored ones.
    double GetFrameMaximum(int i) const;
    double GetFrameMinimum(int i) const;
    // Replaces a stored value or appends it (for any index beyond the stored ones); nothing for i < 0.
    void SetFrameMaximum(int i, double lfValue);
    void SetFrameMinimum(int i, double lfValue);

    // The frame the movie holds, in frame pixels: column x from 0, row y from 0.
    const CMx<double>& GetFrame() const { return *m_pFrame; }
    int GetFrameRows() const { return m_pFrame->GetHeight(); }
    int GetFrameColumns() const { return m_pFrame->GetWidth(); }
    double GetFrameValue(int x, int y) const { return (*m_pFrame)[y][x]; }
    // In the Z amplitude's unit; -1 "Error" outside the frame.
    CMeasure GetValueMeasure(int x, int y) const;
    void ClampPoint(POINT* pPoint) const;
    void ClampIndices(int* pX, int* pY) const;
    // The amplitude times index / size for an index from 0 to the size; -1 "a.u." beyond.
    CMeasure GetXPosition(int iColumn) const;
    CMeasure GetYPosition(int iRow) const;
    int LengthToPixels(const CMeasure& length) const;
    // View pixels per frame pixel from the smaller side of the rectangle over the larger of
    // columns and rows.
    void FitScaleToRect(const RECT& rect);
    float GetScale() const { return m_fScale; }

    // The placeholder bitmap until a frame is drawn; FALSE (with a message) without memory.
    BOOL InitBitmap();
    // Builds the 24-bit bitmap of the frame: through the palette in the top view, the 3D scene of
    // the given size in 3D. Nothing for a frame that does not take part.
    void PrepareFrameBitmap(int iFrame, const SIZE* pSize);
    // The current frame at the top left of the DC: in the top view at the drawing scale, in 3D at
    // the given size.
    void DrawCurrentFrame(CDC* pDC, const SIZE* pSize);
    // The size DrawCurrentFrame gives the frame: the layers over it are laid out on that size.
    SIZE GetDrawnFrameSize(const SIZE* pSize) const;
    const BITMAPINFOHEADER* GetBitmapInfo() const { return m_pBitmapInfo.get(); }
    const BYTE* GetBitmapBits() const { return m_pBitmapBits.get(); }
    HDRAWDIB GetDrawDib() const { return m_hDrawDib; }
    void SetDrawDib(HDRAWDIB hDrawDib) { m_hDrawDib = hDrawDib; }
    BOOL GetRedraw() const { return m_bRedraw; }

    CString GetProgressText() const { return m_strProgressText; }
    void SetProgressText(const CString& text) { m_strProgressText = text; }
    CString GetFileName() const { return m_strFileName; }
    // Opens the read stream on the file (the old one closed); false when it cannot be opened.
    bool OpenFileStream(const CString& path);
    void CloseFileStream();
    bool HasFileStream() const { return m_pFileStream != nullptr; }
    // The byte offset of frame 0 in the file: the header's recorded size.
    LONGLONG GetFramesOffset() const { return m_llFramesOffset; }
    void SetFramesOffset(LONGLONG llOffset) { m_llFramesOffset = llOffset; }

    // The filters file, a text header without data: the title, the frame count and the filters of
    // the movie, one section "Movie Filters 000", "Movie Filters 001", ... each, with the view
    // settings. Another movie opened from the same movie file rebuilds the filters from it; it is
    // how a movie travels through the clipboard. FALSE when the file refused the bytes.
    BOOL WriteFilters(CFile* pFile);
    // Rebuilds the filters of a filters file on this movie, which holds the filters its reader
    // made, and takes its title and view settings. A file that cannot be opened or is no filters
    // file leaves the movie as it is (logged); a filter that cannot be rebuilt is logged and left out.
    void ReadFilters(const CString& path);
    // The section of the filter at the index: "Movie Filters 000" for the first.
    static CString GetFilterSectionName(int iIndex);

    const CArray<CMovFilter*>& GetFilters() const { return m_arrFilters; }
    int GetNumberOfFilters() const { return m_iNumberOfFilters; }
    // A scale filter for frames of raw converter values, from the header's limits and the Z
    // amplitude (or the Z calibration when that is 0), or by the given factor with bOverride.
    void AddDACScaleFilter(bool bOverride, double lfFactor);

    // Movie operations: each computes what its filter needs from the frames (or takes the values
    // of a filters file), appends the filter, counts it and refreshes the movie's extremes through
    // every filter; the frames on disk stay as they are. Per-frame lists hold one entry per frame
    // of the movie, 0 for frames that do not take part. A list shorter than the frames is refused.
    static constexpr const char* PROGRESS_FITTING_OFFSET = "Fitting offset";
    static constexpr const char* PROGRESS_FITTING_PLANE = "Fitting plane";
    static constexpr const char* PROGRESS_DERIVATING = "Derivating";
    static constexpr const char* PROGRESS_REVERSING = "Reversing";
    static constexpr const char* PROGRESS_SMOOTHING = "Smoothing";
    static constexpr const char* PROGRESS_EQUALIZING = "Equalizing";
    // The mean of a frame that takes part, loaded; FALSE, the mean untouched, for another.
    BOOL GetFrameMean(int iFrame, double* pMean);
    // The least-squares plane z = c + px x + py y over columns x0 .. x1 - 1 and rows y0 .. y1 - 1
    // of the frame held (x the matrix column, y the row), the rectangle clipped to the frame:
    // (px, py), and the rectangle's mean when asked. (0, 0) and mean 0 for an empty rectangle.
    CRealPoint FitPlaneToRect(int x0, int y0, int x1, int y1, float* pMean = nullptr) const;
    // Null lists: computed from the frames.
    BOOL AddOffsetFilter(const std::vector<double>* pOffsets);
    // The slopes from the first frame taking part, an offset per frame.
    BOOL AddPlaneFilter(const std::vector<double>* pOffsets, float fPlaneX, float fPlaneY);
    // Slopes and offset from every frame.
    BOOL AddPlanePerFrameFilter(const std::vector<float>* pOffsets, const std::vector<float>* pPlaneX,
                                const std::vector<float>* pPlaneY);
    void AddDerivativeFilter();
    void AddReverseFilter();
    void AddSmoothFilter();
    // With bFromFile the limits given, else those of ComputeEqualizeLimits.
    void AddEqualizeFilter(BOOL bFromFile, float fMaximum, float fMinimum);
    // The values of the frames taking part counted into the bins of *pCounts over the movie's range
    // (a flat movie counts them all in the first bin), the mean of the frames' means and the
    // standard deviation of every value from it; the number of frames counted (0 leaves the mean
    // and the deviation as they were).
    int ComputeHeightStatistics(std::vector<int>* pCounts, double* pMean, double* pDeviation);
    // The band of one standard deviation around the mean of every value of the frames taking
    // part, inside the movie's range; a movie of range 0 keeps its own limits.
    void ComputeEqualizeLimits(double* pMaximum, double* pMinimum);
    // Keeps the rectangle of the frame matrix between the corners, clipped to the frame, and
    // scales the X and Y amplitudes by the part kept. FALSE, no filter, for a rectangle outside
    // the frame or a side beyond CMovFilter::MAX_SIDE.
    BOOL AddCutFilter(int x0, int y0, int x1, int y1);
    // Resamples every frame to the size; only the current frame is reloaded. FALSE, no filter,
    // for a side outside 1 .. CMovFilter::MAX_SIDE.
    BOOL AddRedimensionFilter(int iHeight, int iWidth);
    // The drift filter of a filters file: "(dx,dy);" per frame, the canvas and the padding. FALSE,
    // no filter, for fewer pairs than frames or a canvas side outside 1 .. CMovFilter::MAX_SIDE.
    BOOL RestoreDriftFilter(const CString& text, int nFrames, int iWidth, int iHeight, int iPadding);
    // A shift per frame onto a canvas of the size, filled by the padding code. FALSE, no filter, for
    // fewer shifts than frames or a side outside 1 .. CMovFilter::MAX_SIDE.
    BOOL AddDriftDisplacementFilter(std::vector<CPoint> displacements, int iWidth, int iHeight, int iPadding);
    // Lattice corrections, one list per frame (all frames). FALSE, no filter, for fewer lists than frames.
    BOOL AddLatticeFilter(std::vector<CLatticeCorrectionList> lists);
    // The corrections that take out the shear the drift makes while each frame is scanned: the
    // drift per frame from the offsets in the header or, without them, from a drift correction of
    // a copy; for each frame the affine map of its corners moved by that drift, down or up as the
    // frame was scanned. FALSE for a movie of one frame or without a lateral size.
    BOOL ComputeAutoLatticeCorrections(std::vector<CLatticeCorrectionList>* pLists);
    // Flooding of every frame at the height (CMovFilter::FLOODING_HEIGHT_NOT_SET: the first
    // frame's middle value), holes or hills, regions of at least the minimum pixels.
    void AddFloodingFilter(double lfHeight, BOOL bFindHills, BOOL bIgnoreBorders, int iMinimumSize);
    // Flatten of every frame: each line less its fit of the subtract type along the direction, or
    // the fit on the substrate, the lowest proportion of the frame.
    void AddFlattenFilter(int iSubtractType, int iDirection);
    void AddFlattenSubstrateFilter(int iSubtractType, double lfProportion);
    // Rotation of every frame by the angle in degrees; with bReduceCorners the frames keep their size.
    void AddRotateFilter(double lfAngle, BOOL bReduceCorners);
    // The Fourier filter of the transform of the size with the settings and a copy of the mask;
    // the frames' lateral sizes are the movie's now.
    void AddFFTFilter(const MovieFFTSettings_t& settings, int iColumns, int iRows, const CMx<double>& mask);
    // Transform order from the centred layout a spectrum shows: out[i][j] =
    // in[(rows / 2 - 1 - i) mod rows][(columns / 2 - 1 - j) mod columns] for both parts. FALSE for
    // inputs of another size.
    static BOOL SwapFFTQuadrants(CMx<double>& outReal, CMx<double>& outImaginary, int iColumns, int iRows,
                                 const CMx<double>& inReal, const CMx<double>& inImaginary);

    // Frame images: one frame in its natural column order as an image of its own with the
    // movie's header less the movie-only items, stamped with the frame's time and ramped values.
    static constexpr const char* MESSAGE_NO_FRAME_IMAGE = "Failed: create a CImageSTM object!";
    static constexpr const char* PROGRESS_AVERAGE_FRAME = "Calculating average frame";
    static constexpr const char* AVERAGE_TITLE_PREFIX = "Average frame from ";
    // A new image of the caller's; null (after the message) when none can be made or the frame
    // does not load. With bAddProcess the process names the frame, or is the one given.
    std::unique_ptr<CImageSTM> GetFrameImage(int iFrame, BOOL bAddProcess, const CString& title,
                                             const CString& processName);
    std::unique_ptr<CImageSTM> GetCurrentFrameImage();
    // Every enabled frame in a new image window, from the current frame on with wrap-around; the
    // current frame is the same again at the end. The number of windows opened.
    // The window's document is handed on as each opens.
    int SaveFramesAsImages(const CString& processName, const std::function<void(CDocument*)>& onOpened = {});
    // The mean of the enabled frames, with the header of the first one; null without one.
    std::unique_ptr<CImageSTM> CreateAverageFrame();
    // The profile along the polyline of frame cells in every enabled frame: one row per frame, the
    // first frame the last row, the cells along the segments as columns (each segment
    // max(|dx|, |dy|) + 1 cells, sampled along its longer axis, clamped into the frame). Null for
    // fewer than two distinct points.
    static constexpr const char* PROGRESS_PROFILE = "Creating profile";
    std::unique_ptr<CImageSTM> CreateProfileAcrossFrames(const std::vector<CPoint>& points);
    // One segment of it from the image's column iStart on; its samples into *pLength.
    void FillProfileAcrossFrames(int iStart, int x0, int y0, int x1, int y1, int* pLength, CImageSTM& image);
    // The movie's header for the image of a profile of the length in cells: its X amplitude the
    // length's, its Y amplitude minus the total time, without the movie-only items.
    void SetTimeProfileHeader(CImageSTM* pImage, double lfLength);

    // The AVI video of the enabled frames, each drawn by draw at the size over white (the
    // movie's drawing scale fitted to it), at 1000 / delay frames per second (a delay under 1 ms
    // is 1 ms). The file is written beside the path and renamed onto it only when complete; the
    // current frame is the same again at the end. FALSE, reported, when there is no enabled frame,
    // the video would pass 2 GB, or the file could not be written (no file then).
    static constexpr const char* MESSAGE_AVI_TOO_LARGE =
        "The video would be larger than the 2 GB an AVI file holds: choose a smaller size.";
    static constexpr const char* MESSAGE_AVI_NO_FRAME = "The movie has no frame to export.";
    BOOL SaveAsAVI(const CString& path, SIZE size, const std::function<void(CDC*, const RECT&)>& draw);

    // A spectroscopy-imaging map of one point per frame (all frames), its ramp the frames' times in
    // minutes over "Total Time" (1 min when it is 0; one frame at 0), its values the frames as the
    // filters give them; a frame that does not take part repeats the one before it. Null for more
    // frames than a map holds or without memory. The current frame is the same again at the end.
    static constexpr const char* TIME_CHANNEL = "Time";
    std::unique_ptr<CImageSpectroscopyImaging> CreateSpectroscopyImaging();

    // Frames leave the movie at the position among the enabled frames: mode 0 that frame (its bit
    // cleared), 1 it and all after it ("Number of Frames" lowered), 2 every frame up to it (the
    // first frame moved past it). Ramped bias and set point keep the values of the frames that
    // stay; the frame times drop the removed frames and the extremes are computed again. FALSE,
    // nothing changed, when no frame would be left or the position is no frame of the movie.
    static constexpr int REMOVE_CURRENT = 0;
    static constexpr int REMOVE_TO_LAST = 1;
    static constexpr int REMOVE_FROM_FIRST = 2;
    BOOL RemoveFrames(int iPosition, int iMode);

    // Lateral drift measured by cross-correlating every enabled frame with a reference (method 1
    // the first enabled frame, 2 the enabled frame before it, 3 a reference renewed when the shift
    // grows beyond 0.4 of the frame), within a search radius (exactly -1: no limit) in the X
    // amplitude's unit. A drift filter then places each frame on a canvas that holds them all;
    // the amplitudes grow with it, and the header gains each frame's total offset ("Offsets List")
    // and its height drift since the first frame ("Z Rate List", "Z Offsets List"). Frames must
    // be square. FALSE, the movie unchanged, without an enabled frame or when a frame image
    // cannot be made. With bShowCurves the drift found opens in curve windows: the displacement of
    // each frame (with the offsets it had before beside it, when it had any) and the height drift
    // against time.
    static constexpr int DRIFT_FIRST_FRAME = 1;
    static constexpr int DRIFT_PREVIOUS_FRAME = 2;
    static constexpr int DRIFT_HEURISTIC = 3;
    static constexpr const char* PROGRESS_DRIFT = "Calculating drift correction";
    static constexpr const char* SECTION_Z_RATE_LIST = "Z Rate List";
    static constexpr const char* SECTION_Z_OFFSETS_LIST = "Z Offsets List";
    static constexpr const char* DISPLACEMENT_TITLE = "Displacement from ";
    static constexpr const char* LOCAL_DISPLACEMENT_TITLE = "Local Displacement from ";
    static constexpr const char* TOTAL_DISPLACEMENT_TITLE = "Total Displacement from ";
    static constexpr const char* Z_DISPLACEMENT_TITLE = "Z Displacement vs Time";
    BOOL CorrectDrift(int iMethod, double lfInfluenceRadius, BOOL bShowCurves, int iPadding);

    // The drift path of "Offsets List": point i is frame i's offset ("Frame %03i offset") in the
    // units of the X and Y amplitudes, frames before the first one at (0, 0). A new curve of the
    // caller's, null without memory.
    static constexpr const char* OFFSETS_CURVE_TITLE = "Offsets Curve from %s header";
    static constexpr const char* X_DISPLACEMENT_AXIS = "X Displacement [#x]";
    static constexpr const char* Y_DISPLACEMENT_AXIS = "Y Displacement [#y]";
    CCurve* CreateOffsetsCurve() const;
    // The header holds the offset of the stored first frame.
    bool HasOffsetsInHeader() const;

    CMovFramesTimes& GetFramesTimes() { return m_FramesTimes; }
    const CMovFramesTimes& GetFramesTimes() const { return m_FramesTimes; }

    const C3DParam& Get3DParam() const { return m_3DParam; }
    void Set3DParam(const C3DParam& parameters) { m_3DParam = parameters; }
    bool GetViewType() const { return m_bViewType; }
    // Also "View type" of the header.
    void SetViewType(bool b3D);
    bool IsFitPaletteToMovie() const { return m_bFitPaletteToMovie; }
    void SetFitPaletteToMovie(bool bFit) { m_bFitPaletteToMovie = bFit; }
    void SetSaveViewSettings(bool bSave) { m_bSaveViewSettings = bSave; }
    bool IsSaveFailed() const { return m_bSaveFailed; }
    void SetLayersSource(CCommonSTMViewInterface* pView) { m_pView = pView; }

    // Playback state kept for the movie's view.
    bool m_bContinuousPlay = true;
    bool m_bLoop = true;
    int m_iDelay = 100;
    UINT_PTR m_uTimerId = 0;

    // Header items. A missing one reads as its type's empty value.
    static int GetNumberOfFramesInHeader(CImageHeader* pHeader);
    static void SetNumberOfFramesInHeader(int iFrames, CImageHeader* pHeader);
    void SetNumberOfFrames(int iFrames);
    int GetNumberOfColumnsInHeader() const;
    int GetNumberOfRowsInHeader() const;
    // The frame matrix takes the size (values not kept), then "Number of rows" and "Number of columns".
    void SetFrameSize(int iColumns, int iRows);
    void SetDelayBetweenFrames(const CMeasure& delay);
    CMeasure GetTotalTime() const;
    double GetTotalTimeIn(const CString& unit) const;
    void SetTotalTime(const CMeasure& total);
    static CDateTime GetAcquisitionStartTime(CImageHeader* pHeader);
    CDateTime GetAcquisitionStartTime() const;
    void SetAcquisitionStartTime(const CDateTime& start);
    double GetMaximumDAC() const;
    void SetMaximumDAC(double lfValue);
    void SetMinimumDAC(double lfValue);
    CString GetFastDirection() const;
    void SetFastDirection(CString direction);
    void SetContinuousScan(bool bContinuous);
    CString GetDirection() const;
    void SetDirection(CString direction);
    // 1 "Up", -1 "Down", any other text the default's sign (1 with bDefaultUp).
    int GetDirectionSign(bool bDefaultUp) const;

    // The two view flags of a parameters file; a file without one gains its default first (No for
    // "View type", Yes for "Movie Moving").
    static bool ReadViewType(CParametersFile* pFile);
    static void WriteViewType(CParametersFile* pFile, bool b3D);
    static bool ReadMovieMoving(CParametersFile* pFile);
    static void WriteMovieMoving(CParametersFile* pFile, bool bMoving);
    // The palette and the two view flags of the movie's header into the file.
    void WriteViewSettings(CParametersFile* pFile);
    // The palette, the 3D parameters and the view flags from the file (the movie's own header for
    // null) into the movie.
    void ReadViewSettings(CImageHeader* pFile);
    void RemovePaletteFromHeader(CParametersFile* pFile) const;
    // The header of a movie of frames made from the ramp images of a spectroscopy-imaging data set.
    void SetHeaderFromSpectroscopyImaging(const CZoltImage* pSource, int iFrames);

    // A parameter ramped from frame to frame: its start and end values; every frame's value is
    // derived from them.
    CMeasure GetInitialBias() const;
    void SetInitialBias(const CMeasure& bias);
    CMeasure GetFinalBias() const;
    void SetFinalBias(const CMeasure& bias);
    CMeasure GetInitialSetPoint() const;
    void SetInitialSetPoint(const CMeasure& setPoint);
    CMeasure GetFinalSetPoint() const;
    void SetFinalSetPoint(const CMeasure& setPoint);
    // The ramped output channel's name; empty when none. Without one the values read 0 "a.u." and
    // are not written.
    CString GetEvolvingOutputChannel() const;
    void SetEvolvingOutputChannel(CString channel);
    CMeasure GetInitialOutputValue() const;
    void SetInitialOutputValue(const CMeasure& value);
    CMeasure GetFinalOutputValue() const;
    void SetFinalOutputValue(const CMeasure& value);
    // By the frame's time: the initial value at time 0, the final one at "Total Time".
    CMeasure GetBiasAtFrame(int iFrame) const;
    CMeasure GetSetPointAtFrame(int iFrame) const;
    // (final - initial) over the frames after the first one (1 when fewer than two frames).
    CMeasure GetBiasStep() const;
    CMeasure GetSetPointStep() const;
    CMeasure GetOutputValueStep() const;
    CMeasure GetOutputValueAtFrame(int n) const;
    // The unit in which a start and an end value show: that of the largest of their magnitudes and
    // their difference, with a fitting prefix.
    static CString GetDisplayUnit(const CMeasure& a, const CMeasure& b);
    CString GetBiasDisplayUnit() const;
    CString GetSetPointDisplayUnit() const;
    static CString GetOffsetDisplayUnit() { return "nm"; }

    // The movie file on disk. A filler entry keeps room in the header, so that the header of a
    // growing file is rewritten in place, the frames untouched.
    static constexpr const char* FILLER_SECTION = "zzz";
    static constexpr const char* FILLER_KEY = "zzz";
    static constexpr int FILLER_LENGTH = 67000;
    // The pause before the one more try at a file another writer holds.
    static constexpr DWORD REOPEN_DELAY_MS = 1000;
    void ReserveHeaderSpace();
    // The title lines and the header over the start of the existing file; FALSE when it cannot be
    // opened or written.
    BOOL WriteFileHeader(const CString& path);
    // A copy of the new header whose filler makes it as long as the old one; null when the old one
    // has no filler, the filler cannot absorb the growth or the size line jumps over the size.
    static std::unique_ptr<CImageHeader> FitHeaderToSize(CImageHeader& oldHeader, CImageHeader& newHeader);
    // The header (its filler fitted where it can be) replaces the file's: in place when it keeps
    // the size, otherwise through a new file beside it, holding the header and then the frames,
    // that replaces the movie only once complete (a failure leaves the file as it was). FALSE when
    // the file has no readable header or could not be written. Streams still open on the old
    // file keep reading the old, complete file.
    static BOOL UpdateFileHeader(const CString& path, CImageHeader& header);
    // For tests: asked once the new file is complete, before it replaces the movie; false stops there.
    using HeaderSwapHook = std::function<bool()>;
    static void SetHeaderSwapHookForTests(HeaderSwapHook hook);
    // A 16-bit image as frame number iFrame of the file, its last row first; columns in their
    // order or reversed. FALSE when the file cannot be read, opened or written.
    static BOOL WriteFrameToFile(const CString& path, const CTypedImageSTM<short>& image, int iFrame,
                                 BOOL bColumnsInOrder);
    // One value straight from the file: a double, or a count scaled by "Maximum" over "Maximum
    // DAC" (the raw count for a DAC maximum of 0). 0 without a stream or for indices outside the
    // movie.
    double ReadValueFromFile(int iFrame, int iRow, int iColumn);

    // Appends an image, or every enabled frame of a movie, to an existing movie file of doubles
    // whose header the caller holds, from frame index iAt on; the caller rewrites the file's
    // header afterwards. 1 when appended, 2 when the movie's capacity stopped it, 0 when the file
    // could not be opened or written (logged).
    static int AppendFramesToMovieFile(const CString& path, CImageHeader* pHeader, CGraph* pSource, int iAt,
                                       BOOL bKeepColumnOrder, CProgressInterface* pProgress);

private:
    // A count stored as a number: 0 for none or a negative one, INT_MAX at most.
    static int TruncatedCount(double lfValue);
    // A curve of one line of n points at (0, 0) with its axis texts; null without memory.
    static std::unique_ptr<CCurve> NewOneLineCurve(const CString& xUnit, const CString& yUnit, int n,
                                                   const char* pszXAxis, const char* pszYAxis);
    // The colour range of a frame's drawing.
    void GetDisplayRange(int iFrame, double* pMinimum, double* pMaximum) const;
    void FillTopViewBitmap(double lfMinimum, double lfMaximum);
    void Fill3DBitmap(double lfMinimum, double lfMaximum);
    // Resizes the bitmap to width x height (white); false without memory.
    bool ResizeBitmap(int iWidth, int iHeight);
    // The state of a movie that has just written itself to its own file, now the one it reads.
    void AdoptWrittenFile(const CImageHeader& written, int iFramesWritten);
    CMeasure ValueAtFrameByTime(const char* pszInitial, const char* pszFinal, int iFrame) const;
    CMeasure StepOf(const CMeasure& initial, const CMeasure& final) const;
    CString OutputValueKey(const char* pszWhich) const;
    void ClearFilters();
    // Appends and counts the filter, then refreshes the extremes with progress.
    void AppendFilter(CMovFilter* pFilter, bool bRecalculate = true);
    // Per-frame lists of a filters file or a caller: one entry per frame at least.
    bool IsFrameListComplete(size_t uSize, const char* pszCaller) const;
    // A filter of the filters file's section into the movie; false when reading must stop.
    // The reader's own filters are taken back, each once, from made[uNextMade] on.
    bool ReadFilterSection(CImageHeader& filters, const CString& section, int nFrames,
                           std::vector<CMovFilter*>& made, size_t& uNextMade);
    // The frames the filters file keeps of the movie file's (its count, first frame and disabled
    // frames); false when it names none or the movie shows them already. A selection that would
    // leave no frame is refused with a log line.
    bool ReadFrameSelection(CImageHeader& filters, int nFrames);

    CString m_strZUnit;
    float m_fScale = 1.0f;
    bool m_bViewType = false;
    bool m_bSaveViewSettings = false;
    std::uint8_t m_bitsEnabledFrames[MAX_FRAMES / 8];
    CCommonSTMViewInterface* m_pView = nullptr;
    C3DParam m_3DParam;
    std::unique_ptr<BYTE[]> m_pBitmapBits;
    std::unique_ptr<BITMAPINFOHEADER> m_pBitmapInfo;
    // The palette's colours as red, green and blue, for the drawing's table lookup.
    struct PaletteColour_t
    {
        BYTE red;
        BYTE green;
        BYTE blue;
    };
    PaletteColour_t m_rgbPalette[256] = {};
    HDRAWDIB m_hDrawDib = nullptr;
    bool m_bSaveFailed = false;
    CString m_strFileName;
    CArray<CMovFilter*> m_arrFilters;
    CArray<double> m_arrFrameMaximum;
    CArray<double> m_arrFrameMinimum;
    int m_iNumberOfFilters = 0;
    std::unique_ptr<CImageSTM> m_pFrameImage;
    // The frame shown and the one the next load reads into: a load that fails leaves the shown
    // frame as it was, and a frame is read straight into its matrix.
    std::unique_ptr<CMx<double>> m_pFrame = std::make_unique<CMx<double>>();
    std::unique_ptr<CMx<double>> m_pLoadingFrame = std::make_unique<CMx<double>>();
    std::unique_ptr<CZoltStream> m_pFileStream;
    int m_iFirstFrame = 0;
    CMovFramesTimes m_FramesTimes;
    CString m_strProgressText = SAVING_PROGRESS_TEXT;
    int m_iCurrentFrame = 0;
    BOOL m_bRedraw = TRUE;
    bool m_bFitPaletteToMovie = false;
    LONGLONG m_llFramesOffset = 512;
};
