// Registers the types that chat-history answers carry in queued signals.
// Any thread; repeated calls are harmless.
#pragma once

void registerChatHistoryTypes();
