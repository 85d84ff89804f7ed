#include "directory_profiles.h"

#include "signalling/user_directory.h"
#include "stand_in_json.h"

#include <string>

namespace devserver {

namespace {

// Card members set by tests or accepted edits, by user; kept beside the directory's users.
struct CardMembers {
  // The inner map goes from card key to the value's JSON text, so a string is kept with its quotes
  // and a number without.
  std::map<std::uint64_t, std::map<std::string, std::string>> by_user;
};

// Texts the service writes as "null" when the user left them empty.
std::string textOrNull(const std::string& text) { return text.empty() ? "\"null\"" : jsonString(text); }

// Values are finished JSON, since DirectoryCard joins them without further quoting. Some numbers
// are quoted and others bare, so keep each key's form when changing its value.
std::map<std::string, std::string> baseCard(const UserProfile& p) {
  const std::string id = std::to_string(p.user_id);
  return {
      {"userID", jsonString(id)},
      {"Vynum", jsonString(std::to_string(p.vy_number))},
      {"goodVynum", jsonString("0")},
      {"nickName", jsonString(p.nick_name)},
      {"userName", jsonString(p.user_name.empty() ? p.account : p.user_name)},
      {"email", jsonString(p.email)},
      {"sex", jsonString(p.sex == 1 ? "男" : "女")},
      {"smalllogo", jsonString(p.avatar)},
      {"logo", jsonString(p.avatar)},
      {"biglogo", jsonString(p.avatar)},
      {"telephone", textOrNull(p.mobile)},
      {"qq", textOrNull(std::string())},
      {"sign", textOrNull(p.sign)},
      {"birthday", textOrNull(p.birthday)},
      {"constellation", jsonString(std::to_string(p.constellation))},
      {"zodiac", jsonString("0")},
      {"emotion", jsonString(std::string())},
      {"province", jsonString("0")},
      {"city", jsonString("0")},
      {"provinceName", jsonString(std::string())},
      {"cityName", jsonString(p.city)},
      {"address", jsonString(std::string())},
      {"education", jsonString(std::string())},
      {"profession", jsonString(std::string())},
      {"industry", jsonString(std::string())},
      {"preferred", jsonString(p.like)},
      {"income", jsonString("0")},
      {"explain", textOrNull(p.personal_desc)},
      {"viplevel", jsonString("0")},
      {"openbuss", jsonString(std::string())},
      {"userLevel", std::to_string(p.level)},
      {"level", std::to_string(p.level)},
      {"exp", jsonString("0")},
      {"UserNLevelExp", jsonString("0")},
      {"lackexp", jsonString("0")},
      {"announcerLevel", "0"},
      {"announcerExp", jsonString("0")},
      {"announcerBLevelExp", jsonString("0")},
      {"announcerNLevelExp", jsonString("0")},
  };
}

}  // namespace

// An unknown user ends the lookup before the extension is touched, so asking for a card leaves no
// empty entry behind for a user who does not exist.
std::optional<std::string> DirectoryCard(UserDirectory& directory, std::uint64_t user_id) {
  return directory.With([&](DirectoryData& data) -> std::optional<std::string> {
    const UserEntry* user = data.Find(user_id);
    if (user == nullptr) return std::nullopt;
    std::map<std::string, std::string> card = baseCard(user->profile);
    // Overlaid last so that a set member wins over the profile's value; a key the base card lacks
    // is added.
    for (const auto& [key, value] : data.Extension<CardMembers>().by_user[user_id]) card[key] = value;
    std::string json = "{";
    // The size is 1 while only the opening brace is there, so the comma starts with the second
    // member.
    for (const auto& [key, value] : card) json += (json.size() > 1 ? "," : "") + jsonString(key) + ":" + value;
    return json + "}";
  });
}

void SetCardMember(UserDirectory& directory, std::uint64_t user_id, const std::string& key,
                   const std::string& raw_json) {
  // The text goes into the card as it is, so it must be valid JSON unless a broken card is wanted.
  // The user need not exist yet.
  directory.With([&](DirectoryData& data) { data.Extension<CardMembers>().by_user[user_id][key] = raw_json; });
}

void ApplyCardEdit(UserDirectory& directory, std::uint64_t user_id, const std::map<std::string, std::string>& fields) {
  // The form's names and the card's keys agree, except the sex, which the form sends as 1 or 0.
  // The request's other parameters (the user, the session) are not card members.
  static const char* const kEditable[] = {"nickName", "sign",     "sex",  "birthday", "constellation",
                                          "zodiac",   "province", "city", "explain"};
  // A field missing from the form leaves its member as it was. For the sex, "1" gives 男 and any
  // other value 女; the rest are stored as quoted strings, even when they look like numbers.
  directory.With([&](DirectoryData& data) {
    auto& members = data.Extension<CardMembers>().by_user[user_id];
    for (const char* key : kEditable) {
      const auto field = fields.find(key);
      if (field == fields.end()) continue;
      const std::string& value = field->second;
      members[key] = field->first == "sex" ? jsonString(value == "1" ? "男" : "女") : jsonString(value);
    }
  });
}

void ServeDirectoryCards(HttpStandIn& http, UserDirectory& directory) {
  http.setProfileStore([&directory](std::uint64_t user_id) { return DirectoryCard(directory, user_id); },
                       [&directory](std::uint64_t user_id, const std::map<std::string, std::string>& fields) {
                         ApplyCardEdit(directory, user_id, fields);
                       });
}

}  // namespace devserver
