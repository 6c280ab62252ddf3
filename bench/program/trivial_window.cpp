// The start-up peer: a plain Qt 6 window titled "Trivial", shown at once.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("Trivial");
  window.resize(320, 200);
  window.show();
  return QApplication::exec();
}
