/*
 * Maps a sound kind to a path in the program folder and passes it to the player given at
 * construction. Several kinds share one sound; an unknown kind or an empty player plays nothing.
 */
#include "kitvel/vy_sound.h"

#include "program_folder/program_folder.h"

#include <utility>

VySound::VySound(QObject* parent, Player player) : QObject(parent), m_player(std::move(player)) {}

VySound::~VySound() = default;

QString VySound::fileOfKind(int kind) {
  switch (kind) {
    case 0:
    case 1: return program_folder::file(QStringLiteral("wave/system"));
    case 2:
    case 4:
    case 5: return program_folder::file(QStringLiteral("wave/message"));
    case 3: return program_folder::file(QStringLiteral("wave/heavy"));
    case 6: return program_folder::file(QStringLiteral("wave/voice"));
    default: return QString();
  }
}

void VySound::playSound(int kind) {
  const QString file = fileOfKind(kind);
  if (!file.isEmpty() && m_player) m_player(file);
}
