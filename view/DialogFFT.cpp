#include "view/DialogFFT.h"

CDialogFFT::CDialogFFT(UINT nIDTemplate, CWnd* pParentWnd) : CDialogResizing(nIDTemplate, pParentWnd) {}
