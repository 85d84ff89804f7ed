// The start of a room views driver (vy-room-view-driver, vy-room-chat-driver): the client reads
// its sign-in from the command line (--http <base URL of the HTTP API> --account <account>
// --password <password>), reaches the HTTP API there, starts no hall program and makes the
// facade's agents. On the main thread, after the application object.
#pragma once

#include "dorvant/agents/login_agent.h"
#include "dorvant/vy_client.h"
#include "line_driven.h"
#include "webmule/webmule.h"

#include <QSettings>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

struct DrivenSignIn {
  QString account;
  QString password;
};

// The sign-in asked for, with the client set up for it; nothing (the usage told) when an option
// is missing.
inline std::optional<DrivenSignIn> setUpDrivenClient(const QStringList& arguments, const char* program) {
  const QString http = optionOf(arguments, QStringLiteral("--http"));
  const DrivenSignIn signIn{optionOf(arguments, QStringLiteral("--account")),
                            optionOf(arguments, QStringLiteral("--password"))};
  if (http.isEmpty() || signIn.account.isEmpty()) {
    std::fprintf(stderr, "usage: %s --http <base URL> --account <account> --password <password>\n", program);
    return std::nullopt;
  }
  Webmule::instance()->setServerBases(
      {http + "/live", http + "/uploadapi", http + "/file", http + "/image/", http + "/balance"});
  // No hall program: its start fails and is logged.
  QSettings(QSettings::IniFormat, QSettings::UserScope, "vy", "client").setValue("hallProgram", "/nonexistent/hall");
  VyClient::instance()->initConnect();
  return signIn;
}

// Asks the login agent to sign in; its answer comes as LoginAgent::sig_loginResponse.
inline void signInDrivenClient(const DrivenSignIn& signIn) {
  emit VyClient::instance()->getLoginAgent()->getLogIp(signIn.account, signIn.password, 0);
}
