#pragma once

class CDPRam;
class CDsp;

// The board objects that the acquisition document owns, for the floors that drive them. Each gives
// null while its object does not exist and never transfers ownership; the owner registers its
// objects when it makes them and clears them before it deletes them. Any thread may ask.

// The DSP board object.
CDsp* GetDsp();
void SetDsp(CDsp* pDsp);
// The board's volts per unit of its converters; 0 while there is no board.
double GetDspVoltsPerDACUnit();
// Whether the board is the networked multi-core board; false while there is no board.
bool IsDspC6678();
// The action mailbox.
CDPRam* GetDPRam();
void SetDPRam(CDPRam* pDPRam);
