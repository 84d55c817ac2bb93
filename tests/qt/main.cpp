#include <gtest/gtest.h>

#include <QApplication>

#include "ui/qt/QtHost.h"

// Renders need a QApplication but no display.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::qt::QtHost::PrepareProcess();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
