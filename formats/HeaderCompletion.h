#pragma once

class CImageSTM;

// The header entries the foreign images share once their values are in place.

// "Z Calibration": the Z amplitude in Å over the value range as DAC volts (3 / 32768 V a step)
// when the Z unit is a length, else 1 "nm/V"; a flat image, whose range is 0, gets 1 "nm/V" too.
void CompleteZCalibration(CImageSTM* pImage);
