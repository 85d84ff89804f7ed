// A Webmule pointed at a fresh HTTP stand-in on an ephemeral loopback port, with the log
// captured.
#pragma once

#include "gearbin/logger.h"
#include "gearbin/net_transfer.h"
#include "http_stand_in.h"
#include "qt_test_support.h"
#include "webmule/http_res_sender.h"
#include "webmule/webmule.h"

#include <gtest/gtest.h>
#include <QMutex>
#include <QStringList>
#include <QTemporaryDir>

// Maps one server onto the five bases by path prefix; only the image base ends in a slash.
inline ServerBases basesAt(const std::string& base) {
  const QString root = QString::fromStdString(base);
  return {root + "/live", root + "/uploadapi", root + "/file", root + "/image/", root + "/balance"};
}

class WebmuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testApp();
    // Log lines may come from another thread than the test's, hence the lock. The sink captures
    // this fixture, so TearDown has to remove it.
    Logger::instance()->setSink([this](Logger::Level, const QString& line) {
      QMutexLocker lock(&logMutex_);
      log_ << line;
    });
    // The port is chosen at the start, so the bases can be read only afterwards.
    ASSERT_GT(server_.start(), 0);
    Webmule::instance()->setServerBases(basesAt(server_.baseUrl()));
  }

  void TearDown() override {
    server_.stop();
    Logger::instance()->setSink(nullptr);
  }

  // Returns a copy, so a test can walk the lines while new ones arrive.
  QStringList logLines() {
    QMutexLocker lock(&logMutex_);
    return log_;
  }

  QString downloadUrl(const QString& name) const {
    return QString::fromStdString(server_.baseUrl()) + "/file/download/" + name;
  }

  devserver::HttpStandIn server_;
  QTemporaryDir dir_;

 private:
  QMutex logMutex_;
  QStringList log_;
};
