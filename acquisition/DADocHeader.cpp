#include "acquisition/DADoc.h"

void CDADoc::FillAcquisitionHeader(CImageSTMAcquired*, CChannel*, CFastAcqModeImageInfo*) {}

void CDADoc::FillScannerHeaderSections(CImageHeader&) {}
