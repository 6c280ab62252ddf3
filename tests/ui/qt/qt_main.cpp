// GoogleTest's main with a Qt application around the tests: widgets for
// the tests on a screen, only the event dispatcher for the others.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>

#include <memory>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
#ifdef TELVORA_QT_TEST_SCALE
  // A test program of the high-DPI screen: Qt reads it when it starts.
  qputenv("QT_SCALE_FACTOR", TELVORA_QT_TEST_SCALE);
#endif
#ifdef TELVORA_QT_TEST_WIDGETS
  QApplication app(argc, argv);
#else
  QCoreApplication app(argc, argv);
#endif
  return RUN_ALL_TESTS();
}
