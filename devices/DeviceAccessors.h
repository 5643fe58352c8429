#pragma once

class CCommonLockIn;
class CElectronics;
class CTessarel;

// The control unit and its boards, which the acquisition document owns, for the floors that drive
// them. Each gives null while its object does not exist and never transfers ownership. Any thread
// may ask.

// The control unit.
CElectronics* GetElectronics();
void SetElectronics(CElectronics* pElectronics);
// The control unit when it is the text-command one (or its simulation), else null.
CTessarel* GetTessarel();
// The serial number the control unit reported; false, the number untouched, without a control unit.
bool GetControlUnitSerialNumber(int* piSerialNumber);
// Lock-in board 0 or 1 of the control unit; null without a control unit or such a board.
CCommonLockIn* GetLockIn(int iIndex);
