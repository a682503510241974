// The network tests need Qt's event loop, without windows; the tests' own blog platform is registered
// beside the program's.
#include "tests/net/TestPlatform.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    harmona::testing_support::registerTestPlatform();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
