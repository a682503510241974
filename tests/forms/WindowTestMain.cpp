// Window tests build the real windows on Qt's offscreen platform. Their blogs are the tests' own: no
// test reaches the user's blog accounts or keyring.
#include "app/Startup.h"
#include "tests/support/BlogServicesForTests.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    harmona::setUpApplication(app);
    harmona::testing_support::TestBlogServices blogs;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
