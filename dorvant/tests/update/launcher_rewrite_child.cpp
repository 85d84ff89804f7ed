// Helper of the launcher crash test: points the launcher file at "v1", "v2", ... forever and,
// after each rewrite, prints its number. The test kills it at some point.
// Usage: launcher_rewrite_child <launcher file>
#include "launcher_file.h"

#include <unistd.h>

#include <QByteArray>
#include <QString>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const QString path = QString::fromLocal8Bit(argv[1]);
  for (int i = 1;; ++i) {
    LauncherFile launcher(path);
    QString error;
    if (!launcher.load(&error) || !launcher.pointAt(QStringLiteral("v%1").arg(i), &error)) return 3;
    const QByteArray line = QByteArray::number(i) + '\n';
    // Unbuffered: the line is out before the next rewrite starts.
    if (::write(STDOUT_FILENO, line.constData(), static_cast<size_t>(line.size())) < 0) return 4;
  }
}
