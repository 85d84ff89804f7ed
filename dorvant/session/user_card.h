// The service's user card (the profile document of the HTTP API) read into a user record.
//
// The card is parsed as JSON data. A value read as text is a string unchanged, a number in its
// decimal integer form, true or false as words, null or absent as empty text; text read as a
// number that does not convert gives 0. Account numbers keep all 64 bits, and differences of
// experience never go below 0.
#pragma once

#include "service_records/user_info_datas_def.h"

#include <QString>

#include <optional>

namespace user_card {

// The record the card describes. When its user is the current user, the record starts as a copy
// of current, so that what the card does not carry (head picture, token, heart count, login
// data) stays; the card's keys overwrite the rest. None for a card that is not usable: not a
// JSON object, no "result" object, or no user id.
std::optional<SHOW_USER_INFO> parse(const QString& json, quint64 currentUserId, const SHOW_USER_INFO& current,
                                    int calendarYear);

}  // namespace user_card
