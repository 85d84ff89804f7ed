// Programs that end-to-end tests run as a client of their own and drive line by line through
// standard input (vy-agent-driver, vy-room-view-driver): one result a line out, flushed at once;
// commands read on a thread of their own and run on the main thread one at a time; the program
// quits when its input ends.
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <thread>

inline void printLine(const QString& line) {
  std::printf("%s\n", line.toUtf8().constData());
  std::fflush(stdout);
}

// The word after `name` on the command line, or empty.
inline QString optionOf(const QStringList& arguments, const QString& name) {
  const int at = arguments.indexOf(name);
  return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

// Runs `run` on the runner's thread for every line of standard input (trimmed), in turn, then
// quits the application.
inline void runInputLines(QObject& runner, std::function<void(const QString& line)> run) {
  std::thread([&runner, run = std::move(run)] {
    std::string line;
    while (std::getline(std::cin, line)) {
      const QString text = QString::fromStdString(line).trimmed();
      QMetaObject::invokeMethod(&runner, [run, text] { run(text); });
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit);
  }).detach();
}
