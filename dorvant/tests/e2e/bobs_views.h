// Bob's views in a process of their own (a room views driver of stagery/tests), for the room
// views' end-to-end tests: commands in, one line per change out, read as they come. The process
// must end cleanly: its sanitizers end it with another code when they find anything.
#pragma once

#include "client_home.h"
#include "qt_test_support.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <string>
#include <utility>

// Bob's process: commands in, one line per change out.
class BobsViews {
 public:
  explicit BobsViews(QString program) : program_(std::move(program)) {}
  ~BobsViews() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.write("quit\n");
    process_.closeWriteChannel();
    EXPECT_TRUE(process_.waitForFinished(20000));
    // Its sanitizers end it with another code when they find anything.
    EXPECT_EQ(process_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process_.exitCode(), 0) << process_.readAllStandardError().right(4000).toStdString();
  }

  void start(const QTemporaryDir& home, const std::string& http) {
    QProcessEnvironment environment = client_home::secondClientEnvironment(home, "bob-");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process_.setProcessEnvironment(environment);
    process_.start(program_, {"--http", QString::fromStdString(http), "--account", "bob", "--password", "bob123"});
    ASSERT_TRUE(process_.waitForStarted());
  }

  void does(const QString& command) { process_.write((command + "\n").toUtf8()); }

  // Waits until a line `line` has come since the last wait that found one.
  bool said(const QString& line) {
    return waitFor(line, [&] {
      const int at = lines_.indexOf(line, next_);
      if (at >= 0) next_ = at + 1;
      return at >= 0;
    });
  }
  // Waits until the latest line of its kind (its first word) is `line`: what the window shows now.
  bool shows(const QString& line) {
    const QString kind = line.section(' ', 0, 0) + ' ';
    return waitFor(line, [&] {
      for (int at = lines_.size() - 1; at >= 0; --at)
        if (lines_.at(at).startsWith(kind) || lines_.at(at) == kind.trimmed()) return lines_.at(at) == line;
      return false;
    });
  }
  // The first line of the kind (its first word) that no wait took before and that passes
  // `check`, split into words; nothing after the time-out.
  std::optional<QStringList> takes(const QString& kind, const std::function<bool(const QStringList&)>& check = {}) {
    std::optional<QStringList> found;
    waitFor(kind, [&] {
      for (int at = 0; at < lines_.size(); ++at) {
        const QStringList words = lines_.at(at).split(QLatin1Char(' '));
        if (taken_.contains(at) || words.value(0) != kind || (check && !check(words))) continue;
        taken_.insert(at);
        found = words;
        return true;
      }
      return false;
    });
    return found;
  }
  // The lines from `prefix`'s first one on, up to the one that is `end`.
  QStringList linesUntil(const QString& prefix, const QString& end) {
    EXPECT_TRUE(said(end));
    QStringList found;
    for (int at = 0; at < next_; ++at)
      if (lines_.at(at).startsWith(prefix)) found << lines_.at(at);
    return found;
  }

 private:
  template <typename Found>
  bool waitFor(const QString& what, Found found) {
    const bool ok = waitUntil(
        [&] {
          partial_ += QString::fromUtf8(process_.readAllStandardOutput());
          const int end = partial_.lastIndexOf('\n');
          if (end >= 0) {
            lines_ << partial_.left(end).split('\n');
            partial_ = partial_.mid(end + 1);
          }
          return found();
        },
        30000);
    if (!ok)
      ADD_FAILURE() << "Bob's views did not say \"" << what.toStdString() << "\"; they said:\n"
                    << lines_.mid(qMax(0, lines_.size() - 20)).join('\n').toStdString() << "\n"
                    << process_.readAllStandardError().right(3000).toStdString();
    return ok;
  }

  const QString program_;
  QProcess process_;
  QStringList lines_;
  QSet<int> taken_;
  QString partial_;
  int next_ = 0;
};
