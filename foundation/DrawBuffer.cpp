#include "foundation/DrawBuffer.h"

#include <new>

#include "foundation/MessageBoxes.h"

int AllocateDrawBuffer(BITMAPINFOHEADER** ppHeader, BYTE** ppBuffer, HDRAWDIB* phDrawDib)
{
    if (!ppHeader || !ppBuffer || !phDrawDib)
        return 0;
    *ppHeader = new (std::nothrow) BITMAPINFOHEADER{
        sizeof(BITMAPINFOHEADER), DRAW_BUFFER_SIDE,           DRAW_BUFFER_SIDE,           1, 24, BI_RGB,
        DRAW_BUFFER_BYTES,        DRAW_BUFFER_PELS_PER_METER, DRAW_BUFFER_PELS_PER_METER, 0, 0};
    *ppBuffer = *ppHeader ? new (std::nothrow) BYTE[DRAW_BUFFER_BYTES] : nullptr;
    *phDrawDib = *ppBuffer ? DrawDibOpen() : nullptr;
    if (*phDrawDib)
        return 1;
    ShowMessageBox("Fatal Error\nOut of memory.", MB_ICONHAND);
    FreeDrawBuffer(ppHeader, ppBuffer);
    return 0;
}

void FreeDrawBuffer(BITMAPINFOHEADER** ppHeader, BYTE** ppBuffer)
{
    if (ppHeader)
    {
        delete *ppHeader;
        *ppHeader = nullptr;
    }
    if (ppBuffer)
    {
        delete[] * ppBuffer;
        *ppBuffer = nullptr;
    }
}
