#include "platform/faces/ProgramFaces.h"

#include <QApplication>
#include <gtest/gtest.h>

// The editor tests drive real dialogs: one QApplication for the whole run, on the offscreen
// platform unless the caller chose another (test discovery at build time sets none).
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::loadProgramFaces(); // every text in the program's own faces
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
