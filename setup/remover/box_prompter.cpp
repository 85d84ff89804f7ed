/*
 * Puts the remover's questions and messages into modal Qt boxes without a parent window; each call
 * blocks until the user closes its box.
 */
#include <QMessageBox>

#include "prompter.h"

namespace vy::setup {
namespace {

const QString kCaption = QStringLiteral("Dude");

}  // namespace

bool BoxPrompter::confirm(const std::string& question) {
  // Closing the box counts as Cancel, so only a click on OK gives true.
  return QMessageBox::warning(nullptr, kCaption, QString::fromStdString(question),
                              QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

void BoxPrompter::tell(const std::string& message, bool problem) {
  const QString text = QString::fromStdString(message);
  if (problem)
    QMessageBox::warning(nullptr, kCaption, text);
  else
    QMessageBox::information(nullptr, kCaption, text);
}

}  // namespace vy::setup
