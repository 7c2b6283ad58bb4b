/*
 * Runs the tests without a QApplication, under the same environment settings.
 */
#include "support/test_support.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    velmora::test::set_test_environment();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
