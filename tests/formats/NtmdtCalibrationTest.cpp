#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "common/AllocationWatch.h"
#include "common/TemporaryFolder.h"
#include "files/ForeignBytes.h"
#include "files/NtmdtCalibration.h"
#include "foundation/ZoltStream.h"

using namespace foreign_bytes;

namespace
{
// A calibration record as an NT-MDT frame holds it, lengths and all.
struct Calibration_t
{
    std::int64_t llTotal = -1;
    std::int32_t iHeader = 76;
    std::string strName = "X";
    std::string strComment;
    std::string strUnit = "nm";
    std::string strAuthor = "me";
    // -1: the length of the text.
    std::int32_t iNameLength = -1;
    std::int32_t iUnitLength = -1;
    std::int32_t iAuthorLength = -1;
    std::int64_t llMinimum = 0;
    std::int64_t llMaximum = 255;

    std::string Bytes() const
    {
        std::string strFields =
            Le32(static_cast<std::uint32_t>(iHeader)) +
            Le32(static_cast<std::uint32_t>(iNameLength == -1 ? strName.size() : iNameLength)) +
            Le32(static_cast<std::uint32_t>(strComment.size())) +
            Le32(static_cast<std::uint32_t>(iUnitLength == -1 ? strUnit.size() : iUnitLength)) + "value-20" +
            LeDouble(28) + std::string(8, '\0') + LeDouble(-1.5) + LeDouble(0.25) +
            Le64(static_cast<std::uint64_t>(llMinimum)) + Le64(static_cast<std::uint64_t>(llMaximum)) +
            Le32(2) +
            Le32(static_cast<std::uint32_t>(iAuthorLength == -1 ? strAuthor.size() : iAuthorLength));
        std::string strRecord = strFields +
                                std::string(static_cast<std::size_t>(std::max(iHeader - 76, 0)), 'h') +
                                strName + strComment + strUnit + strAuthor;
        const auto total = llTotal < 0 ? strRecord.size() + 4 : static_cast<std::uint64_t>(llTotal);
        return Le32(static_cast<std::uint32_t>(total)) + strRecord;
    }
};
} // namespace

class NtmdtCalibrationTest : public ::testing::Test
{
protected:
    // The record read from the start of a file of the bytes; the stream's position after it.
    bool Read(const std::string& strBytes, NtmdtCalibration_t* pRecord, LONGLONG* pAfter = nullptr)
    {
        CZoltStream stream;
        if (!stream.Open(m_folder.WriteFile("frame.mdt", strBytes).c_str()))
            return false;
        const bool bRead = ReadMDACalibration(&stream, pRecord);
        if (pAfter)
            *pAfter = stream.GetPosition();
        return bRead;
    }

    CTemporaryFolder m_folder;
};

TEST_F(NtmdtCalibrationTest, ARecordGivesItsUnitScaleAndIndexRange)
{
    Calibration_t calibration;
    NtmdtCalibration_t record;
    LONGLONG llAfter = 0;
    const std::string strBytes = calibration.Bytes() + "next record";
    ASSERT_TRUE(Read(strBytes, &record, &llAfter));
    EXPECT_EQ(record.m_strUnit, "nm");
    EXPECT_EQ(record.m_iUnitLength, 2);
    EXPECT_EQ(record.m_iNameLength, 1);
    EXPECT_EQ(record.GetPointCount(), 256);
    EXPECT_EQ(record.m_lfScale, 0.25);
    EXPECT_EQ(record.m_lfOffset, -1.5);
    EXPECT_EQ(record.m_lfValue28, 28);
    EXPECT_EQ(record.m_iDataType, 2);
    EXPECT_EQ(record.m_iTotalLength, static_cast<int>(calibration.Bytes().size()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.m_abValue20), 8), "value-20");
    // After the author text.
    EXPECT_EQ(llAfter, static_cast<LONGLONG>(calibration.Bytes().size()));

    // No unit, and a longer header before the name.
    calibration.strUnit.clear();
    calibration.iHeader = 90;
    ASSERT_TRUE(Read(calibration.Bytes(), &record));
    EXPECT_TRUE(record.m_strUnit.IsEmpty());
    EXPECT_EQ(record.m_iUnitLength, 0);
}

TEST_F(NtmdtCalibrationTest, AnIndexRangeCountsItsEndsWhateverTheirSignsAndSaturatesBeyond64Bits)
{
    const struct
    {
        std::int64_t llMinimum;
        std::int64_t llMaximum;
        LONGLONG llCount;
    } cases[] = {
        {-5, 5, 11},
        {7, 7, 1},
        {INT64_MIN, INT64_MIN + 2, 3},
        {INT64_MIN, 0, LLONG_MAX},
        {0, INT64_MAX, LLONG_MAX},
        {INT64_MIN, INT64_MAX, LLONG_MAX},
    };
    for (const auto& c : cases)
    {
        Calibration_t calibration;
        calibration.llMinimum = c.llMinimum;
        calibration.llMaximum = c.llMaximum;
        NtmdtCalibration_t record;
        ASSERT_TRUE(Read(calibration.Bytes(), &record)) << c.llMinimum << " " << c.llMaximum;
        EXPECT_EQ(record.GetPointCount(), c.llCount) << c.llMinimum << " " << c.llMaximum;
    }
}

TEST_F(NtmdtCalibrationTest, ADamagedRecordIsRefusedAndLeavesTheRecordAsItWas)
{
    const auto Damaged = [](auto change)
    {
        Calibration_t calibration;
        change(calibration);
        return calibration.Bytes();
    };
    const struct
    {
        const char* pszCase;
        std::string strBytes;
    } cases[] = {
        {"cut in the fixed fields", Calibration_t().Bytes().substr(0, 60)},
        {"cut in the unit", Calibration_t().Bytes().substr(0, 86)},
        {"a total length below the fixed fields", Damaged([](Calibration_t& c) { c.llTotal = 40; })},
        {"a negative total length", Damaged([](Calibration_t& c) { c.llTotal = 0xFFFFFFF0; })},
        {"a total length beyond the file", Damaged([](Calibration_t& c) { c.llTotal = 2147483647; })},
        {"a header length below 0", Damaged([](Calibration_t& c) { c.iHeader = -8; })},
        {"a unit length below 0", Damaged([](Calibration_t& c) { c.iUnitLength = -2; })},
        {"a unit beyond the record", Damaged([](Calibration_t& c) { c.iUnitLength = 2147483647; })},
        {"a name beyond the record", Damaged([](Calibration_t& c) { c.iNameLength = 1000; })},
        {"an author beyond the record", Damaged([](Calibration_t& c) { c.iAuthorLength = 50; })},
        {"a minimum index above the maximum", Damaged([](Calibration_t& c) { c.llMinimum = 300; })},
    };
    for (const auto& c : cases)
    {
        NtmdtCalibration_t record;
        record.m_strUnit = "kept";
        record.m_iTotalLength = 7;
        CAllocationWatch watch;
        EXPECT_FALSE(Read(c.strBytes, &record)) << c.pszCase;
        watch.Stop();
        // No text longer than the record is made.
        EXPECT_LT(watch.GetLargest(), CZoltStream::BUFFER_SIZE + c.strBytes.size()) << c.pszCase;
        EXPECT_EQ(record.m_strUnit, "kept") << c.pszCase;
        EXPECT_EQ(record.m_iTotalLength, 7) << c.pszCase;
    }

    // A closed stream reads nothing.
    CZoltStream closed;
    NtmdtCalibration_t record;
    EXPECT_FALSE(ReadMDACalibration(&closed, &record));
    EXPECT_FALSE(ReadMDACalibration(nullptr, &record));
}
