// The stored-message records belong to the library's front door: the chat agents' history
// pages carry them to the views.
#pragma once

#include "dorvant/records/chat_history_records.h"
