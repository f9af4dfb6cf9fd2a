// Entry of the GoogleTest executables: a core application object exists, as
// in the program, so that paths, locale and settings behave the same.
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
