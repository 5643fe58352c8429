#pragma once

#include "data/Graph.h"
#include "foundation/DateTime.h"
#include "foundation/Measure.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CImageHeader;
class CSTMPalette;
struct EnvironmentReading_t;

// The base of every image: it owns the image's header, where every acquisition parameter, unit,
// process and comment lives, and its palette. The header accessors below name every section and
// key of the image base once; readers, writers and processes go through them.
class CZoltImage : public CGraph
{
public:
    static constexpr const char* SECTION_GENERAL_INFO = "General Info";
    static constexpr const char* SECTION_CONTROL = "Control";
    static constexpr const char* SECTION_HEAD_SETTINGS = "Head Settings";
    static constexpr const char* SECTION_FEEDBACK_SETTINGS = "Feedback settings";
    static constexpr const char* SECTION_MISCELLANEOUS = "Miscellaneous";
    static constexpr const char* SECTION_3D_MODES_SETTINGS = "3d Modes settings";

    static constexpr const char* KEY_NUMBER_OF_ROWS = "Number of rows";
    static constexpr const char* KEY_NUMBER_OF_COLUMNS = "Number of columns";
    static constexpr const char* KEY_Z_AMPLITUDE = "Z Amplitude";
    static constexpr const char* KEY_CORRELATION_IMAGE = "Correlation image";
    static constexpr const char* KEY_ACQUISITION_CHANNEL = "Acquisition channel";
    static constexpr const char* KEY_ACQUISITION_PRIMARY_CHANNEL = "Acquisition primary channel";
    static constexpr const char* KEY_ACQUISITION_TIME = "Acquisition time";
    static constexpr const char* KEY_CHANNEL_INVERTED = "Channel is inverted";
    static constexpr const char* KEY_FORCE_CONSTANT = "Force constant";
    static constexpr const char* KEY_HEAD_TYPE = "Head type";
    static constexpr const char* KEY_OUTPUT_CHANNEL = "Output channel";
    static constexpr const char* KEY_Y_SCANNING_DIRECTION = "Y scanning direction";
    static constexpr const char* KEY_X_SCANNING_DIRECTION = "X scanning direction";
    static constexpr const char* KEY_IMAGE_PROCESSES = "Image processes";
    static constexpr const char* KEY_Z_GAIN = "Z Gain";
    static constexpr const char* KEY_XY_GAIN = "XY Gain";
    static constexpr const char* KEY_SIGNAL_GAIN = "Signal Gain";
    static constexpr const char* KEY_ANGLE = "Angle";
    static constexpr const char* KEY_X_AMPLITUDE = "X Amplitude";
    static constexpr const char* KEY_Y_AMPLITUDE = "Y Amplitude";
    static constexpr const char* KEY_X_OFFSET = "X Offset";
    static constexpr const char* KEY_Y_OFFSET = "Y Offset";
    static constexpr const char* KEY_Z_OFFSET = "Z Offset";
    static constexpr const char* KEY_SET_POINT = "Set Point";
    static constexpr const char* KEY_X_FREQUENCY = "X-Frequency";
    static constexpr const char* KEY_TOPOGRAPHY_BIAS = "Topography Bias";
    static constexpr const char* KEY_PREAMP_GAIN = "Preamp Gain";
    static constexpr const char* KEY_X_CALIBRATION = "X Calibration";
    static constexpr const char* KEY_Y_CALIBRATION = "Y Calibration";
    static constexpr const char* KEY_Z_CALIBRATION = "Z Calibration";
    static constexpr const char* KEY_PROPORTIONAL = "Proportional";
    static constexpr const char* KEY_INTEGRAL = "Integral";
    static constexpr const char* KEY_TILT_X = "Tilt X";
    static constexpr const char* KEY_TILT_Y = "Tilt Y";
    static constexpr const char* KEY_INPUT_CHANNEL = "Input channel";
    static constexpr const char* KEY_VERSION = "Version";
    static constexpr const char* KEY_COMMENTS = "Comments";
    static constexpr const char* KEY_SAMPLING_FREQUENCY = "Sampling frequency";
    static constexpr const char* KEY_Z_SCALE_FACTOR = "Z Scale Factor";
    static constexpr const char* KEY_Z_SCALE_OFFSET = "Z Scale Offset";
    static constexpr const char* KEY_MAXIMUM = "Maximum";
    static constexpr const char* KEY_MINIMUM = "Minimum";
    static constexpr const char* KEY_SAVED_WITH_VERSION = "Saved with version";

    // What a missing "Sampling frequency" reads as, in Hz.
    static constexpr double DEFAULT_SAMPLING_FREQUENCY = 15000.0;

    CZoltImage();
    // Palette and header are copied, nothing is shared; title and source name are left to the
    // subclasses.
    explicit CZoltImage(const CZoltImage* pSource);
    CZoltImage(const CZoltImage&) = delete;
    CZoltImage& operator=(const CZoltImage&) = delete;
    ~CZoltImage() override;

    const char* GetRuntimeClassName() const override { return "CZoltImage"; }
    static CGraph* CreateObject();

    // Writes "Saved with version"; the subclasses write their file after it.
    BOOL Serialize(CFile* pFile) override;
    // Also appends the name to "Image processes".
    void AddProcess(CString processName) override;
    bool IsImage() const override { return true; }

    CImageHeader* GetHeader() const { return m_pHeader; }
    CSTMPalette* GetPalette() const { return m_pPalette; }

    // No image draws through this slot yet.
    virtual void Draw(CDC* pDC, WPARAM wArgument, LPARAM lArgument, void* pArgument);
    virtual void InitDrawing(int iMode, HANDLE* phDrawDib, bool bRecomputeScale, LPARAM spare);
    // Installs a copy of the palette, or the grey palette for null; the caller keeps its palette.
    virtual BOOL SetPalette(const CSTMPalette* pPalette);
    // From the palette sections of the header (the given one with bUseGivenHeader, else the
    // image's own), or else from the default palette file; the grey palette when neither gives one.
    virtual BOOL LoadPaletteFromHeader(bool bUseGivenHeader, CImageHeader* pHeader);
    // False, the palette unchanged, when the default palette file cannot be loaded.
    virtual bool LoadDefaultPalette();
    virtual bool IsRelativeZ() const { return true; }
    virtual double GetZAmplitudeInUnit(CString unit) const;
    virtual CMeasure GetZAmplitude() const;
    virtual double GetMaximum() const { return 1.0; }
    virtual double GetMinimum() const { return 0.0; }
    virtual void SetRedraw(BOOL) {}

    CString GetZUnit() const;

    void SetNumberOfRows(int rows);
    void SetNumberOfColumns(int columns);
    bool IsCorrelationImage() const;
    void SetCorrelationImage(bool bCorrelation);
    CString GetAcquisitionChannel() const;
    void SetAcquisitionChannel(CString channel);
    CString GetAcquisitionPrimaryChannel() const;
    void SetAcquisitionPrimaryChannel(CString channel);
    CDateTime GetAcquisitionTime() const;
    void SetAcquisitionTime(const CDateTime& time);
    void SetChannelInverted(bool bInverted);
    CMeasure GetForceConstant() const;
    void SetForceConstant(const CMeasure& forceConstant);
    CString GetHeadType() const;
    void SetHeadType(CString headType);
    CString GetOutputChannel() const;
    void SetOutputChannel(CString channel);
    // 1 "Up", -1 "Down"; reading gives -1 only for "Down". Other values write nothing.
    int GetYScanDirection() const;
    void SetYScanDirection(int direction);
    // 1 "Forward", -1 "Backward"; reading gives -1 only for "Backward". Other values write nothing.
    int GetXScanDirection() const;
    void SetXScanDirection(int direction);

    double GetZGain() const;
    void SetZGain(double gain);
    void SetXYGain(double gain);
    double GetSignalGain() const;
    void SetSignalGain(double gain);
    double GetAngle() const;
    void SetAngle(double angle);
    CMeasure GetXAmplitude() const;
    void SetXAmplitude(const CMeasure& amplitude);
    CMeasure GetYAmplitude() const;
    void SetYAmplitude(const CMeasure& amplitude);
    CMeasure GetXOffset() const;
    void SetXOffset(const CMeasure& offset);
    CMeasure GetYOffset() const;
    void SetYOffset(const CMeasure& offset);
    void SetZOffset(const CMeasure& offset);
    CMeasure GetSetPoint() const;
    void SetSetPoint(const CMeasure& setPoint);
    CMeasure GetXFrequency() const;
    void SetXFrequency(const CMeasure& frequency);
    CMeasure GetTopographyBias() const;

    CMeasure GetPreampGain() const;
    void SetPreampGain(const CMeasure& gain);
    CMeasure GetXCalibration() const;
    void SetXCalibration(const CMeasure& calibration);
    CMeasure GetYCalibration() const;
    void SetYCalibration(const CMeasure& calibration);
    CMeasure GetZCalibration() const;
    void SetZCalibration(const CMeasure& calibration);

    void SetProportionalGain(double gain);
    void SetIntegralGain(double gain);
    // Written as measures in "nm/nm".
    void SetTiltX(double tilt);
    void SetTiltY(double tilt);
    void SetFeedbackInputChannel(CString channel);

    CString GetVersion() const;
    void SetVersion(CString version);
    CString GetComments() const;
    void SetComments(CString comments);
    // In Hz, stored as a measure in "Hz"; 15000 when missing.
    double GetSamplingFrequency() const;
    void SetSamplingFrequency(double frequency);
    // 1.0 when missing.
    double GetZScaleFactor() const;
    void SetZScaleFactor(double factor);
    // 0.0 when missing.
    double GetZScaleOffset() const;
    void SetZScaleOffset(double offset);
    // The limits as the header records them (movies read them back).
    void SetMaximum(double maximum);
    void SetMinimum(double minimum);

    // The primary channel is "Topography", or else the channel is "Topo".
    bool IsTopography() const;
    bool Has3dModesSettings() const;

    // The measure in the unit; the stored value for an empty unit or one it cannot be converted to.
    double GetXAmplitudeInUnit(CString unit) const;
    double GetYAmplitudeInUnit(CString unit) const;
    double GetSetPointInUnit(CString unit) const;
    double GetTopographyBiasInUnit(CString unit) const;
    double GetXFrequencyInUnit(CString unit) const;
    double GetPreampGainInUnit(CString unit) const;
    double GetXCalibrationInUnit(CString unit) const;
    double GetYCalibrationInUnit(CString unit) const;
    double GetZCalibrationInUnit(CString unit) const;

    // Records the readings of the environment devices that are present: under their own sections
    // for a single image (iFrame < 0), or per frame of a movie under "<key> list", "Frame %03d".
    void WriteEnvironmentInfo(int iFrame);
    void WriteEnvironmentReadings(const CArray<EnvironmentReading_t>& readings, int iFrame);

    // The segment runs at 45 degrees.
    static bool IsDiagonalSegment(int x0, int y0, int x1, int y1);
    // Shortens the longer leg to the shorter one, keeping its direction.
    static void SnapToDiagonal(int x0, int y0, int* x1, int* y1);

    CImageHeader* m_pHeader = nullptr;
    CSTMPalette* m_pPalette = nullptr;

protected:
    void CreatePaletteAndHeader();
    static double MeasureInUnit(const CMeasure& measure, const CString& unit);
};
