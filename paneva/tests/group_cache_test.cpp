// The group cache: records by value, blocks filled with their flags, nothing made on the way,
// and the diagnostic dumps.
#include "paneva/group_cache.h"
#include "paneva/group_users_cache.h"
#include "qt_test_support.h"

#include <gtest/gtest.h>

namespace {

// The value is 5 * 4294967296 + 5 = 21474836485, which becomes 5 when cut to 32 bits. The cast
// comes before the shift because shifting a 32-bit int by 32 is undefined.
constexpr quint64 kGroup = (quint64(5) << 32) + 5;

// Reading or updating an unknown group must not create it. Only addGroup makes a record, and a
// second add leaves the existing one untouched.
TEST(GroupCache, NothingIsMadeOnTheWayAndAddingAgainKeepsTheRecord) {
  CGroups* groups = CGroups::instance();
  // An unknown group yields a record carrying the requested id with its three flags false, so
  // callers test the flags, not the id, to learn whether data is there.
  const CGroupInfo absent = groups->getGroupInfo(kGroup);
  EXPECT_EQ(absent.getGroupId(), kGroup);
  EXPECT_FALSE(absent.isInitialized4GroupBaseInfo() || absent.isInitialized4GroupExtendInfo() ||
               absent.isInitialized4GroupOptionInfo());
  EXPECT_TRUE(absent.getGroupName().isEmpty());
  EXPECT_FALSE(groups->setGroupBaseInfo(kGroup, "name", 1, "a.png", "r"));  // never added
  EXPECT_FALSE(groups->updateGroupNotice(kGroup, "n"));
  // Looks again after the refused updates, since an update could return false and still have left
  // a record behind.
  EXPECT_FALSE(groups->getGroupInfo(kGroup).isInitialized4GroupBaseInfo());
  EXPECT_FALSE(groups->removeGroup(kGroup));

  ASSERT_TRUE(groups->addGroup(kGroup));
  EXPECT_TRUE(groups->setGroupBaseInfo(kGroup, QStringLiteral("粉丝群"), 3, "a.png", "mine"));
  // The first 2 is the verify type checked below. This block also sets the option flag, which the
  // end of the test expects to be gone.
  EXPECT_TRUE(groups->setGroupOptionInfo(kGroup, 2, 1, 2, 42));
  EXPECT_FALSE(groups->addGroup(kGroup));  // kept as it was
  const CGroupInfo kept = groups->getGroupInfo(kGroup);
  EXPECT_EQ(kept.getGroupName(), QStringLiteral("粉丝群"));
  EXPECT_TRUE(kept.isInitialized4GroupBaseInfo());
  EXPECT_EQ(kept.getGroupVerifyType(), 2u);
  EXPECT_FALSE(groups->getGroupInfo(kGroup & 0xffffffffu).isInitialized4GroupBaseInfo());  // the low 32 bits: another

  // A copy never changes under its reader, and changing it never changes the cache.
  CGroupInfo copy = groups->getGroupInfo(kGroup);
  // The copy gets 2 and the cache gets 1. Different values show that neither write reached the
  // other.
  copy.setGroupTalkMode(2);
  groups->updateGroupTalkMode(kGroup, 1);
  EXPECT_EQ(copy.getGroupTalkMode(), 2);
  EXPECT_EQ(groups->getGroupInfo(kGroup).getGroupTalkMode(), 1);

  // Removing drops the contents with the entry: after the new add, the option flag set earlier is
  // false again.
  ASSERT_TRUE(groups->removeGroup(kGroup));
  ASSERT_TRUE(groups->addGroup(kGroup));
  EXPECT_FALSE(groups->getGroupInfo(kGroup).isInitialized4GroupOptionInfo());  // a fresh record
}

TEST(GroupCache, AnInformationUpdateChangesItsSixFieldsOnly) {
  CGroups* groups = CGroups::instance();
  ASSERT_TRUE(groups->addGroup(kGroup));
  // Fills the type 4, subtype 6, number 70001 and owner 10001, which the update does not take, so
  // the later checks can show they survive. The introduction and the notice are overwritten.
  groups->setGroupExtendInfo(kGroup, 4, "intro", "notice", 6, 70001, 10001);
  EXPECT_TRUE(groups->updateGroupInfo(kGroup, "n2", "r2", "i2", "o2", 9, "b.png"));
  const CGroupInfo group = groups->getGroupInfo(kGroup);
  EXPECT_EQ(group.getGroupName(), "n2");
  EXPECT_EQ(group.getGroupRemark(), "r2");
  EXPECT_EQ(group.getGroupoIntroduction(), "i2");
  EXPECT_EQ(group.getGroupNotice(), "o2");
  EXPECT_EQ(group.getGroupAvatarId(), 9);
  EXPECT_EQ(group.getGroupAvatar(), "b.png");
  EXPECT_EQ(group.getGroupType(), 4u);
  EXPECT_EQ(group.getGroupSubType(), 6u);
  EXPECT_EQ(group.getGroupNumber(), 70001u);
  EXPECT_EQ(group.getGroupOwnerId(), 10001u);
  EXPECT_FALSE(group.isInitialized4GroupBaseInfo());  // updates leave the flags alone
}

// The managers list changes roles of members already present. It neither demotes the owner nor
// adds an id it does not find.
TEST(GroupCache, AManagersListPromotesOnlyKnownMembersWhoAreNotTheOwner) {
  CGroupUsers users;
  users.setGroupId(kGroup);
  for (const quint64 id : {1ull, 2ull, 3ull}) users.addGroupUser(id);
  users.setBaseInfo(1, "owner", 0, "", 0, kGroupOwner);
  users.setBaseInfo(2, "member", 0, "", 0, kGroupMember);
  users.setBaseInfo(3, "other", 0, "", 0, kGroupMember);
  users.setGroupCard(2, "alias", "110", "m@x", "card");
  // Each id tries one case: 1 is the owner and keeps his role, 2 is a member and is promoted, and
  // 4294967298 is unknown but equals 2 in its low 32 bits. Member 3 is not listed and stays a
  // member.
  users.initGroupManagers({1, 2, (quint64(1) << 32) + 2});
  EXPECT_EQ(users.getGroupUser(1).getUserRole(), kGroupOwner);
  EXPECT_EQ(users.getGroupUser(2).getUserRole(), kGroupManager);
  EXPECT_EQ(users.getGroupUser(3).getUserRole(), kGroupMember);
  EXPECT_FALSE(users.getGroupUser((quint64(1) << 32) + 2).isInitialized4MemberBaseInfo());  // nobody added
  // Adding a present member returns false and must not reset him, which the alias set before the
  // promotion shows.
  EXPECT_FALSE(users.addGroupUser(2));
  EXPECT_EQ(users.getGroupUser(2).getUserAlias(), "alias");  // the card stays with the member
}

TEST(GroupCache, TheDumpsNameEveryFieldButTheChannelAndTheMembersFlags) {
  // A record with nothing set still prints every label, with 0 for numbers and flags and nothing
  // after the colon for empty strings.
  const QString group = CGroupInfo(5).toString();
  EXPECT_EQ(group,
            "CGroupInfo:\r\ngroup_id:5\r\n"
            "BASEINFO_init:0, name:, avatar_id:0, avatar:, remark:\r\n"
            "EXTENDINFO_init:0, type:0, introduction:, notice:, subtype:0, number:0, owner_id:0\r\n"
            "OPTIONINFO_init:0, verify_type:0, msg_mode:0, talk_mode:0\r\n");
  CGroupInfo filled(kGroup);
  // The name and remark contain %1 and %2, which chained QString::arg calls would take for
  // placeholders and replace. The dump must print them as they are.
  filled.initGroupBaseInfo("%1 n", 3, "a", "%2");
  // The fourth value, 99, is the channel. It occurs in no other value of this record, so finding
  // "99" in the dump would mean the channel was printed.
  filled.initGroupOptionInfo(1, 2, 3, 99);
  EXPECT_TRUE(filled.toString().contains("BASEINFO_init:1, name:%1 n, avatar_id:3, avatar:a, remark:%2\r\n"));
  EXPECT_TRUE(filled.toString().contains(QStringLiteral("group_id:%1\r\n").arg(kGroup)));
  EXPECT_FALSE(filled.toString().contains("99"));

  CGroupUserInfo member((quint64(1) << 32) + 7);
  // The avatar id of -1 must print as a signed number, and the id above 32 bits must print whole,
  // as 4294967303.
  member.setBaseInfo("Bob", -1, "b.png", 5, 2);
  member.setGroupCard("B", "1", "m", "r");
  EXPECT_EQ(member.toString(), QStringLiteral("CGroupMemberInfo:\r\nuser_id:%1, nickname:Bob, avatar_id:-1, "
                                              "avatar:b.png, online_state:5, role:2\r\nalias:B, phone:1, mail:m, "
                                              "remark:r\r\n")
                                   .arg((quint64(1) << 32) + 7));
}

}  // namespace
