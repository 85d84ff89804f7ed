// The hall's pictures and style sheet (":/Harbel/...", ":/qss/Resources/hall.qss") and the
// fonts that stand in for the form's "微软雅黑" and "宋体". Safe to call more than once.
#pragma once

namespace harbel {

void initUiResources();

}  // namespace harbel
