// Names the pages give meaning to: the friend branches placed first and last, and the three
// sections of the channel tree. Their texts are the service's own.
#pragma once

#include <QString>

namespace page_texts {

inline const QString kMyFriends = QStringLiteral("我的好友");
inline const QString kBlacklist = QStringLiteral("黑名单");
inline const QString kMyChannels = QStringLiteral("我的频道");
inline const QString kCollection = QStringLiteral("我的收藏");
inline const QString kRecentVisits = QStringLiteral("最近访问");
inline const QString kPromptTitle = QStringLiteral("操作提示");

// A channel remark that is empty or "null" is none: the channel's name stands instead.
inline bool hasRemark(const QString& remark) { return !remark.isEmpty() && remark != QLatin1String("null"); }

}  // namespace page_texts
