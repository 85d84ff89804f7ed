/*
 * Maps an online state to its label and icon file name through one table, checking the range
 * before each lookup.
 */
#include "fronvel/login/online_state.h"

namespace {

struct StateText {
  const char* label;
  const char* icon;
};

// Indexed by the state itself: Online has to be 0 and InGame 4, in row order.
const StateText kStates[] = {{"我在线上", "icon_onLine.png"},
                             {"隐身", "icon_hide.png"},
                             {"离开", "icon_leave.png"},
                             {"忙碌", "icon_busy.png"},
                             {"游戏中", "icon_game.png"}};

}  // namespace

bool onlinestate::isChoosable(int state) { return state >= Online && state <= InGame; }

QString onlinestate::label(int state) {
  return isChoosable(state) ? QString::fromUtf8(kStates[state].label) : QString();
}

QString onlinestate::iconName(int state) {
  return isChoosable(state) ? QString::fromLatin1(kStates[state].icon) : QString();
}
