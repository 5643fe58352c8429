#include "acquisition/DADoc.h"

void CDADoc::SaveSpectroscopyImagingData(int, CString) {}
