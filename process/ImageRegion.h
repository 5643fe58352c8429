#pragma once

// A rectangle of an image's pixels, ends exclusive: rows iFirstRow .. iEndRow - 1, columns
// iFirstColumn .. iEndColumn - 1.
struct CImageRegion
{
    int iFirstRow = 0;
    int iEndRow = 0;
    int iFirstColumn = 0;
    int iEndColumn = 0;
};
