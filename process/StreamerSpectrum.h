#pragma once

#include <vector>

class CCurve;
class CCurveFFT;

// The raw data streamer's figures and its averaged spectrum. A record is 8192 samples of one
// signal, taken at the rate figure F (kHz) over the decimation D; its spectrum holds 1024 bins,
// the last at the bandwidth.

inline constexpr int STREAMER_RECORD_SAMPLES = 8192;
inline constexpr int STREAMER_SPECTRUM_BINS = 1024;
inline constexpr int STREAMER_MIN_DECIMATION = 1;
inline constexpr int STREAMER_MAX_DECIMATION = 255;
// The sources of a record: the first or second lock-in's output, or an analog input of the board.
inline constexpr int STREAMER_SOURCE_LOCK_IN_1 = 0;
inline constexpr int STREAMER_SOURCE_LOCK_IN_2 = 1;
inline constexpr int STREAMER_SOURCE_ANALOG_INPUT = 2;

// F in kHz: 50000 for a lock-in, the board's sampling frequency (Hz) in kHz for the analog input.
double GetStreamerRate(int iSource, double lfSamplingFrequencyHz);
int ClampStreamerDecimation(double lfDecimation);
// Bandwidth B (kHz) and resolution R (Hz) of a decimation.
double GetStreamerBandwidth(double lfRate, int iDecimation);
double GetStreamerResolution(double lfRate, int iDecimation);
// The decimation of a typed bandwidth or resolution, rounded and held to 1..255; -1 for a value
// of 0 or below (refused) or a rate that gives none.
int GetStreamerDecimationFromBandwidth(double lfRate, double lfBandwidth);
int GetStreamerDecimationFromResolution(double lfRate, double lfResolution);

// Adds one record to the running average of the spectrum: the direct FFT of its 8192 values (no
// window, the mean kept), bins 1 to 1023 scaled by 2 T / 8192 with T the record's duration in s,
// averaged from bin 1 on. The work arrays take 8192 values each. FALSE for a record of another
// size or a transform that failed.
bool AddStreamerRecord(const CCurve& record, CCurveFFT& spectrum, std::vector<double>& arrReal,
                       std::vector<double>& arrImaginary);

// The band around the spectrum's largest bin that the peak amplitude is taken over: the peak's
// width at 5 % of its height over the mean (0.25 % for a power spectrum), widened three times on
// each side and held to the spectrum. Nothing for a spectrum of fewer than 2 bins.
bool FindStreamerPeakLimits(const CCurveFFT& spectrum, double* plfMinimum, double* plfMaximum);
