/*
 * Runs the GUI tests; the platform variable must be set before QApplication is built, which reads
 * it.
 */
#include "support/test_support.h"
#include "web/web_engine.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    velmora::test::set_test_environment();
    velmora::WEB_prepare_engine();
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
