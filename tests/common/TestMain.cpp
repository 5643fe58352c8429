#include <clocale>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Take the locale from the environment, as a desktop session would hand it to the program, so
    // that a run under LC_ALL=de_DE.UTF-8 catches every number formatted outside the C locale.
    std::setlocale(LC_ALL, "");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
