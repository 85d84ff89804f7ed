// A login view over the facade's agents in a private home folder, with the service's
// addresses pointing nowhere, so a login that gets through fails harmlessly.
#pragma once

#include "dorvant/agents/login_agent.h"
#include "dorvant/vy_client.h"
#include "paneva/login_view.h"
#include "webmule/webmule.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class LoginFixture : public testing::Test {
 protected:
  LoginFixture() {
    for (const char* name : {"XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
      const QString path = QDir(home_.path()).filePath(name);
      QDir().mkpath(path);
      qputenv(name, path.toUtf8());
    }
    Webmule::instance()->setServerBases({"http://127.0.0.1:9/live", "http://127.0.0.1:9/uploadapi",
                                         "http://127.0.0.1:9/file", "http://127.0.0.1:9/image/",
                                         "http://127.0.0.1:9/balance"});
    view_ = new LoginView();
    login_ = VyClient::instance()->getLoginAgent();
    QObject::connect(
        login_, &LoginAgent::getLogIp, &counter_, [this] { ++requests_; }, Qt::DirectConnection);
    QObject::connect(
        login_, &LoginAgent::sig_loginResponse, &counter_, [this] { ++answers_; }, Qt::QueuedConnection);
  }
  // No sign-in is left running when the process ends.
  ~LoginFixture() override {
    QElapsedTimer elapsed;
    elapsed.start();
    while (answers_ < requests_ && elapsed.elapsed() < 20000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  static LoginRecord record(const QString& id, const QString& password, bool remember, bool autoLogin,
                            const QString& image = QString()) {
    LoginRecord r;
    r.loginId = id;
    r.password = password;
    r.isRemeberPWD = remember;
    r.isAutoLogin = autoLogin;
    r.userImage = image;
    return r;
  }

  // The stored logins as the database holds them now.
  QList<LoginRecord> storedLogins() {
    QSignalSpy delivered(login_, &LoginAgent::sig_onGetLoginRecords);
    login_->getLoginRecords();
    if (delivered.isEmpty() && !delivered.wait(10000)) return {};
    return delivered.last().at(0).value<QList<LoginRecord>>();
  }

  QTemporaryDir home_;
  QObject counter_;
  int requests_ = 0;
  int answers_ = 0;
  LoginView* view_ = nullptr;
  LoginAgent* login_ = nullptr;
};
