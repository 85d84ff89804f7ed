// The baseline of login_start_bench: a bare Qt window program. It shows an empty window of the
// login window's size, says so on its standard output as the client does ("window shown"), and
// runs until it is ended.
#include <QApplication>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(430, 330);
  window.show();
  std::printf("window shown\n");
  std::fflush(stdout);
  return app.exec();
}
