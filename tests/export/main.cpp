// The export tests' main: one QApplication for the whole run, on the offscreen platform
// unless the environment chose another (test discovery runs without the test environment).
#include "platform/faces/ProgramFaces.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::loadProgramFaces(); // every text in the program's own faces
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
