// A user's standing in a room, the value of SHOW_USER_INFO::manageLevel: from a visitor up to
// the service's own managers.
#pragma once

enum manage_level {
  VisitorLevel = 0,            // 游客(U)
  GuestLevel = 1,              // 嘉宾(VIP)
  MemberLevel = 2,             // 会员(R)
  SubChannelManagerLevel = 3,  // 子频道管理员(CA)
  ChannelManagerLevel = 4,     // 全频道管理员(MA)
  ChiefManagerLevel = 5,       // 频道总管(VP)
  OwnerLevel = 6,              // 频道所有者(OW)
  PatrolManagerLevel = 7,      // 巡管
  GeneralManagerLevel = 8      // 总管
};
