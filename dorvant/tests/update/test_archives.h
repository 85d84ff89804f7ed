// Zip archives made in the tests, hostile ones included.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct TestEntry {
  QString name;
  QByteArray content;
  bool symbolicLink = false;  // content is the link's target
};

// The archive's bytes; written through a temporary file.
QByteArray makeZip(const QList<TestEntry>& entries);
// Declares `declared` as the uncompressed size of every entry in the central directory.
QByteArray withDeclaredSize(QByteArray zip, quint32 declared);
// Every file below `folder`, relative, sorted, symbolic links included.
QStringList filesBelow(const QString& folder);
