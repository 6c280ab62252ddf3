// GoogleTest's main inside a Qt application: Qt D-Bus delivers replies and
// signals through the event loop the tests run.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdlib>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Nothing here may reach the machine's session bus: a source created for
  // the session bus by mistake finds none.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/telvora-test-bus", 1);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
