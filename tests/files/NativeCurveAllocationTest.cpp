#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "common/AllocationWatch.h"
#include "data/Curve.h"
#include "files/GraphReader.h"
#include "foundation/StringStream.h"

// The rows are read in blocks of at most what the stream has left, so a small file never asks for
// the full block.
TEST(NativeCurveAllocation, SmallFilesGetSmallRowBuffers)
{
    const CGraphReader reader;
    const struct
    {
        const char* name;
        std::string body;
        CCurve* (CGraphReader::*read)(CCommonStreamInterface*, const CString&) const;
        const char* kindLine;
    } cases[] = {
        {"current",
         "[General Info]\r\nNumber of lines: 1\r\nNumber of points: 2\r\n[Header end]\r\n1 2\r\n3 4\r\n",
         &CGraphReader::ReadNativeCurve, "IV curve file"},
        {"version 1", "=\r\nX axis unit: mV\r\n======\r\n1 10 20\r\n2 11 21\r\n",
         &CGraphReader::ReadNativeCurveV1, "IV curve Version 1.0"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        CStringStream stream{CString(std::string_view(test.body))};
        CAllocationWatch watch;
        const std::unique_ptr<CCurve> pCurve((reader.*test.read)(&stream, test.kindLine));
        watch.Stop();
        ASSERT_TRUE(pCurve);
        EXPECT_EQ(pCurve->GetNumberOfPoints(-1), 2);
        EXPECT_LT(watch.GetLargest(), 4096u);
    }
}
