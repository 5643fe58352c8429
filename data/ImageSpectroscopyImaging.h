#pragma once

#include <memory>

#include "data/ZoltImage.h"
#include "foundation/Measure.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CFile;
class CImageSTM;

// A spectroscopy map: over a grid of rows x columns pixels, one curve of N ramp points per pixel,
// kept as one image per ramp point, with a topography of the same grid. Everything besides the
// numbers lives in the header, reached through one accessor per key. The subclasses hold the
// values; this class writes the native file around them.
class CImageSpectroscopyImaging : public CZoltImage
{
public:
    static constexpr const char* KIND_LINE = "Spectroscopy Imaging Image file";
    static constexpr const char* SECTION_MAXMINS = "maxmins list";
    static constexpr const char* SECTION_RAMP_VALUES = "Spectroscopy images ramp value list";
    static constexpr const char* KEY_NUMBER_OF_POINTS_PER_RAMP = "Number of points per ramp";
    static constexpr const char* KEY_SCANNING_MODE = "Scanning mode";
    static constexpr const char* KEY_SPECTROSCOPY_AMPLITUDE = "Spectroscopy Amplitude";
    static constexpr const char* KEY_ADC_TO_V = "ADC to V conversion factor";
    static constexpr const char* KEY_DAC_TO_V = "DAC to V conversion factor";
    static constexpr const char* KEY_OUTPUT_PRIMARY_CHANNEL = "Output primary channel";
    static constexpr const char* KEY_WAVE_TYPE = "Wave type";
    static constexpr const char* KEY_SPECTROSCOPY_DIRECTION = "Spectroscopy direction";
    static constexpr const char* KEY_SPECTROSCOPY_TYPE = "Spectroscopy type";
    // At most this many ramp points.
    static constexpr int MAX_POINTS_PER_RAMP = 4096;

    CImageSpectroscopyImaging() = default;
    CImageSpectroscopyImaging(const CImageSpectroscopyImaging&) = delete;
    CImageSpectroscopyImaging& operator=(const CImageSpectroscopyImaging&) = delete;
    ~CImageSpectroscopyImaging() override;

    const char* GetRuntimeClassName() const override { return "CImageSpectroscopyImaging"; }
    bool IsSpectroscopyImaging() const override { return true; }

    // The native file: owner and kind lines, the header with its element type, the topography,
    // then the image of every ramp point. FALSE when the file refused bytes.
    BOOL Serialize(CFile* pFile) override;
    // Writes the native file through a temporary file, so that an old file is replaced only by a
    // complete one (FALSE, logged, the old file intact, otherwise). Then the second image becomes
    // a copy of the given one, or none for null, whatever the outcome.
    BOOL SaveToFile(const CString& path, const CImageSTM* pImage);
    const CImageSTM* GetSecondImage() const { return m_pSecondImage.get(); }

    virtual int GetNumberOfRows() const = 0;
    virtual int GetNumberOfColumns() const = 0;
    // "Number of points per ramp", truncated; 0 when missing.
    virtual int GetNumberOfPointsPerRamp() const;
    virtual void SetNumberOfPointsPerRamp(int iPoints);

    CMeasure GetSpectroscopyAmplitude() const;
    void SetSpectroscopyAmplitude(const CMeasure& amplitude);
    void SetZAmplitude(const CMeasure& amplitude);
    void SetTopographyBias(const CMeasure& bias);
    // "Image %03d" of the ramp value list.
    CMeasure GetRampValue(int iIndex) const;
    void SetRampValue(int iIndex, const CMeasure& value);
    void RemoveRampValues();
    CString GetScanningMode() const;
    void SetScanningMode(CString mode);

    double GetImageMaximum(int iIndex) const;
    double GetImageMinimum(int iIndex) const;
    int GetImageMaximumAsInt(int iIndex) const;
    int GetImageMinimumAsInt(int iIndex) const;
    // The maximum key first, then the minimum key.
    void SetImageMaxMin(int iIndex, double lfMaximum, double lfMinimum);

    void SetADCToVConversionFactor(double lfFactor);
    void SetInputConversionFactor(int iChannel, const CMeasure& factor);
    void SetInputConversionOffset(int iChannel, const CMeasure& offset);
    void SetOutputPrimaryChannel(CString channel);
    void SetDACToVConversionFactor(double lfFactor);
    void SetOutputConversionFactor(int iChannel, const CMeasure& factor);
    void SetOutputConversionOffset(int iChannel, const CMeasure& offset);
    CString GetWaveType() const;
    void SetWaveType(CString waveType);
    CString GetSpectroscopyDirection() const;
    void SetSpectroscopyDirection(CString direction);
    CString GetSpectroscopyType() const;
    void SetSpectroscopyType(CString type);

protected:
    // The three writing steps of the file's element type and its two data blocks.
    virtual void WriteDataType() = 0;
    virtual BOOL WriteTopographyData(CFile* pFile) = 0;
    virtual BOOL WriteSpectroscopyData(CFile* pFile) = 0;

private:
    // A copy of the topography as it was last saved.
    std::unique_ptr<CImageSTM> m_pSecondImage;
};
