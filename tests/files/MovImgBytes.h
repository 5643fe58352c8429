#pragma once

#include <string>
#include <vector>

#include "files/ForeignBytes.h"

namespace movimg_bytes
{
using foreign_bytes::Le16;
using foreign_bytes::Le32;
using foreign_bytes::LeFloat;

// A MOV_IMG header of frames of rows x columns, then the samples.
inline std::string MovImg(int rows, int columns, int frames, const std::vector<int>& samples,
                          int direction = 1)
{
    std::string bytes(512, '\0');
    bytes.replace(0, 7, "MOV_IMG");
    bytes.replace(10, 4, Le16(static_cast<unsigned>(rows)) + Le16(static_cast<unsigned>(columns)));
    bytes.replace(20, 4, Le16(40) + Le16(static_cast<unsigned>(-40)));
    bytes.replace(36, 4, LeFloat(2.0F));
    bytes.replace(156, 20,
                  LeFloat(75.0F) + LeFloat(300.0F) + LeFloat(200.0F) + LeFloat(500.0F) + LeFloat(2.0F));
    bytes.replace(176, 6, "frames");
    bytes.replace(268, 8, LeFloat(4000.0F) + LeFloat(0.3F));
    bytes.replace(324, 12,
                  Le16(static_cast<unsigned>(frames)) + Le16(0) + Le16(static_cast<unsigned>(direction)) +
                      Le16(0) + Le32(1250));
    bytes.replace(336, 10, "05-03-2001");
    bytes.replace(348, 11, "10:20:30.45");
    for (int sample : samples)
        bytes += Le16(static_cast<unsigned>(sample));
    return bytes;
}
} // namespace movimg_bytes
