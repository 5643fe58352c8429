#include <memory>

#include <gtest/gtest.h>

#include "data/ImageSTM.h"

TEST(TypedImageSTMAttach, AnAttachedMatrixIsSharedAndNeverFreedByTheImage)
{
    CMx<double> frame(3, 2);
    frame.Fill(4.0);
    {
        auto pImage = std::make_unique<CImageSTM>();
        pImage->SetSize(5, 5);
        pImage->AttachMatrixStorage(&frame);
        EXPECT_EQ(pImage->GetColumns(), 3);
        EXPECT_EQ(pImage->GetRows(), 2);
        EXPECT_EQ(pImage->m_mxData[1], frame[1]) << "the same rows, not a copy";
        pImage->m_mxData[1][2] = 9.0;
        EXPECT_EQ(frame[1][2], 9.0);
        pImage->UpdateLimits();
        EXPECT_EQ(pImage->GetMaximum(), 9.0);
        // Resizing lets the borrowed rows go and allocates the image's own.
        pImage->SetSize(2, 3);
        EXPECT_NE(pImage->m_mxData[0], frame[0]);
        pImage->AttachMatrixStorage(&frame);
    }
    // The image is gone and the frame's values are still there, freed once by the frame.
    EXPECT_EQ(frame[1][2], 9.0);

    CImageSTM image;
    image.AttachMatrixStorage(&frame);
    image.AttachMatrixStorage(nullptr);
    EXPECT_EQ(image.GetRows(), 0);
    EXPECT_EQ(image.GetColumns(), 0);
    EXPECT_EQ(frame.GetWidth(), 3);
}
