#pragma once

class CAcquisitionSettings;
class CDsp;

// The DSP board object held by the acquisition frame, or null when there is no acquisition frame or no
// board object. Any thread may ask.
CDsp* GetDsp();
// The acquisition frame registers its open board object here and clears it (null) when it closes it.
void SetDsp(CDsp* pDsp);
// The acquisition settings object, or null when there is none. Any thread may ask.
CAcquisitionSettings* GetAcquisitionSettings();
