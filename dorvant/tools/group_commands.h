// The agent driver's chat-group commands and lines (see agent_driver.cpp for the protocol):
//   prints:    group <signal> <fields...>     every result and notification of the group hub,
//                                              named by its signal without the prefix sig_on
//   commands:  g-list | g-info <group> | g-option <group> | g-members <group> | g-managers <group>
//              g-create <verify type> <name> | g-join <group> | g-quit <group> | g-drop <group>
//              g-verify <group> <manager> <text> | g-confirm <group> <applicant> <code> [<reason>]
//              g-rename <group> <name> (the other texts emptied) | g-notice <group> <text>
//              g-kick <group> <member> | g-manager <group> <member> <value>
//              g-invite <group> <user>... | g-invite-reply <group> <inviter> <code> <reason>
//              g-card <group> <member> | g-talk <group> <mode> | g-subscribe <group>...
//              g-text <group> [<font header>]<text> | g-picture <group> <path>
//              g-voice <group> <duration> <wav path>
//              g-head <group> <picture path>
//   information lines: GetGroupInfo <group> <owner> <name> <notice> avatar=<avatar>;
//              NotifyUpdateGroupInfo <group> <who changed it> <name>|<notice>|<avatar>
//   picture and voice lines: Send...Message <group> <result> <local file> <message>;
//              NotifyRecvGroupPictureMessage <group> <sender> <spare> path=<local path> name=<net name>;
//              NotifyRecvGroupVoiceMessage <group> <sender> <duration> <spare> path=<...> name=<...>
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace group_commands {

// Where the lines go: the driver prints them, the end-to-end tests keep them. They are written
// on the thread the object lives on.
class ResultLines : public QObject {
 public:
  explicit ResultLines(std::function<void(const QString&)> write, QObject* parent = nullptr);
  void write(const QString& line) const;

 private:
  const std::function<void(const QString&)> write_;
};

// Writes every signal of the library's group hub as a line of its own.
void printResults(ResultLines* context);
// Runs one group command; false when the words name none.
bool run(const QStringList& words, const QString& text, quint64 me);

}  // namespace group_commands
