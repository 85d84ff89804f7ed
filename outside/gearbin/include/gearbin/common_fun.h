// Picture and file helpers. Callable from any thread except where QPixmap needs the GUI
// thread: the pixmap functions run on a thread that may create pixmaps (the UI thread,
// or any thread under the offscreen and minimal platforms).
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

#include "gearbin/chat_content.h"
#include "service_records/user_info_datas_def.h"

class HttpDownLoadInterface;
struct ANCHOR_INFO;
struct ReciveGiftInfo;
struct SHOW_USER_INFO;
enum NobleLel : int;

class CommonFun {
 public:
  // Picture kinds, each kept in its own folder of the picture cache. A channel picture is a
  // name on the image server, or the number of a built-in channel icon (decimal digits alone),
  // which is drawn here and never fetched.
  enum PictureKind {
    HeadPicture = 1,
    ChannelPicture = 2,
    GroupHeadPicture = 3,
    RecommendPicture = 4,
    LargeHeadPicture = 5
  };

  // Made for paint code, which asks at every paint: returns the picture at hand for the
  // address at once (in memory, else kept on disk from an earlier run; null when there is
  // none yet). Without a handler an address is fetched at most once per run and kind; a
  // handler is always told of a fetch of its own. An empty address gives null and no request.
  // PixmapNotifier::pixmapReady(address) follows a fetch that brought a picture.
  // `url` is a full http(s) address, or a picture's bare name or number on the image server
  // ("f1_head.png", "12": letters, digits, ".", "_", "-"), fetched from the image server
  // base; anything else is refused with a log line (null, no request).
  static QPixmap downloadPixmap(const QString& url, int kind, HttpDownLoadInterface* handler);
  // Where bare picture names are fetched from: the image server base, ending with "/".
  // Until it is set, bare names are refused.
  static void setImageServerBase(const QString& base);
  // The address `url` is fetched from: itself for an http(s) address, the image server's
  // address for a bare name or number; empty when refused.
  static QString pictureAddress(const QString& url);
  // Forgets the pictures in memory and which addresses were fetched (tests).
  static void clearPixmapMemory();

  // A built-in head picture, drawn here; 0 is the default head.
  static QPixmap GetUserSysIcon(int index);
  // A built-in channel icon, drawn here, for channels that have no picture of their own.
  static QPixmap GetChannelSysIcon(int index);

  // The resource path of the badge of a role (vest level) in a channel, in the edition for
  // the user's gender; empty for a level without one (0 is no role, negative none shown).
  static QString GetMaJiaState(int vest, GenderType gender);

  // Turns the picture grey in place (the heads of users who are not online); alpha is kept.
  static void setImageGray(QPixmap& picture);

  // Loads a picture whose file name does not tell its format (or tells a wrong one);
  // null when the content is not a picture.
  static QPixmap getSuitablePixmap(const QString& path);

  // Fetches the URL into the folder under the name that ends the URL.
  static void downLoadFile(const QString& url, const QString& folder);

  // The skin list's colour texts, "RRGGBB" or "AARRGGBB" with or without a leading "#": the colour,
  // and the colour as a style sheet's "rgba(r, g, b, a)". Any other text gives an invalid colour
  // and an empty text.
  static QColor transformToRGBA(const QString& colour);
  static QString transformToRGBAStr(const QString& colour);

  // The format of the picture at `path` as QImageReader names it ("png", "jpeg", "gif"...), read
  // from the content; empty when the file is not a picture it can read.
  static QString getImageType(const QString& path);

  // A save-dialog filter for pictures of `suffix` ("png", "jpg"...), with "all files" after it.
  static QString getPicSaveSuffixes(QString suffix);
  // Where the file dialogs of pictures open: the user's pictures folder when he has one, else
  // his home folder.
  static QString userPicturesFolder();

  // The client's icon font (compiled in): its private-use characters are the picture viewer's
  // symbols, U+E6AD one-to-one, U+E65B full screen, U+E612 restore, U+E602 save, U+E6A5 send,
  // U+E6D9 rotate. Needs a GUI application; UI thread.
  static QFont getIconFont();

  // The folder that keeps pictures of one kind; ends with "/".
  static QString pictureFolder(int kind);

  // The display record of a text message: the title line of `name` and `time`, the font and
  // sender fields of the message's header (chat_content::displayRecord). `content` is a whole
  // message (header and text) or a header alone, whose text then comes as `text`; whatever
  // text either holds is kept, as data.
  static ChatContentInfo getChatContentInfo(const QString& time, const QString& content, const QString& name,
                                            const QString& text);
  // The title line above a picture or voice message: the name, then the time.
  static QString getFriendChatTittle(const QString& time, const QString& name);
  // The message content of a record to send: a compact JSON object holding "f" (family), "c"
  // (colour), "s" (size), "b" (bold, italic and underline as "1"/"0", from fontWeight,
  // fontStyle and textDecoration) and the eight sender keys, followed directly by `content`.
  static QString convertSendTextToJson(const ChatContentInfo& info);
  // Whether a second user number may be shown: a positive decimal number of at most 18 digits
  // without a leading zero.
  static bool isGoodVynum(const QString& number);
  // The number a room is shown and entered by: its short number, or its id when it has none.
  static QString roomNumber(quint64 channelId, qint64 shortId);

  // --- The room chat panes' lines (room_chat_lines.cpp) --------------------------------------
  // Each returns one finished line of HTML. Every text argument is another user's or the
  // service's and enters the line escaped; a chat text's font header is rendered by
  // chat_font::renderRoomText, so a sender's header or message never becomes markup.

  // A public message: the sender's name from the header's "nickname", then the text. `own`
  // marks the user's own line.
  static QString generateShowPublicChatHtml(QString text, bool own);
  // A private message: `nickname` (the sender's, or the user's own for `own` lines) and the
  // text. The nickname is kept as given: the line has no other source of a name.
  static QString generateShowPrivateChatHtml(QString text, bool own, QString& nickname);
  // `giver` gave `count` flowers to the anchor; "you" when the giver is `self`.
  static QString generateShowPublicChatFlowerHtml(const SHOW_USER_INFO& giver, const SHOW_USER_INFO& self,
                                                  const ANCHOR_INFO& anchor, int count);
  static QString generateShowPublicEnterHtml(QString nickname, QString channelName);
  static QString generateShowPublicLeaveHtml(QString nickname, QString channelName);
  // The user forbade (`disable`) or allowed another member's typing.
  static QString generateShowPublicAdminControlWord(bool disable, QString userName);
  // A manager forbade or allowed the user's own typing.
  static QString generateShowPublicOwnBannedWord(bool disable, QString adminName);
  // A manager forbade or allowed another member's typing.
  static QString generateShowPublicAudienceBannedWord(bool disable, QString userName, QString adminName);
  // The channel's write limit (0 everyone, 1 managers only, 2 no tourists) keeps the user from
  // typing.
  static QString generateShowPublicchannelLimitInput(int limitType);
  // The user's own change of the channel's write limit was taken.
  static QString generateShowPublicOwnDisableWord(int limitType);
  // A manager changed the channel's write limit.
  static QString generateShowPublicNotifyDisableWord(QString adminName, int limitType);
  static QString generateShowPublicnoInputText();
  static QString generateShowPublicToBlackList(QString name, QString adminName, QString channelName, QString reason);
  static QString generateShowPublicTickOutOfChannel(QString name, QString adminName, QString channelName,
                                                    QString reason);
  // A manager changed a member's role from one title to another.
  static QString generateShowPublicWeskitHtml(QString userName, QString adminName, QString oldTitle, QString newTitle);
  // The warning line of `number` (43 the microphone queue is full, 44 the free voice is full);
  // empty for a number without one.
  static QString setShowWarnInfo(quint64 number);
  // A member put on the microphone queue (`added`), or already on it, with an optional reason.
  static QString embraceUserOnMicOrder(QString nickname, QString reason, bool added);

  // --- The gift and nobility lines of the room's message area (gift_lines.cpp) -------------
  // The name of a noble title ("侯爵"), plain text; empty for none and for a level the service
  // does not name.
  static QString nobleTitleName(int level);

  // Names and shouts enter escaped; a picture is a local file, put in as an escaped file: URL
  // (none for an empty path); noble levels outside 1 to 7 show no title.

  // Gifts `first` on of a number sent at once: one gift when `step` is 1, else `step` gifts, or
  // `rest` when it is not 0 (the last line of a run). `receiverPicture` is the receiving anchor's
  // picture, shown when `hasPicture`.
  static QString generateRecvGiftHtml(const ReciveGiftInfo& gift, qint64 first, qint64 step, qint64 rest,
                                      bool hasPicture, QString receiverPicture);
  // The end of a continuous gift.
  static QString generateGiftContinusEndHtml(const ReciveGiftInfo& gift);
  // A shout of the room.
  static QString generateNobleSpeakHtml(NobleLel noble, QString name, QString text);
  // A noble user came in, in the car whose picture is `carPicture` (none when empty).
  static QString generateNobleEnterHtml(QString name, NobleLel noble, QString carPicture);
  // The anchor's greeting to the user who came in without a noble title.
  static QString generateUnNobleEnterHtml(NobleLel anchorNoble, QString anchorName);
  // A noble title opened, or renewed, anywhere on the service.
  static QString generateOpenNobleHtml(QString name, NobleLel noble);
  static QString genertateRenewNobleHtml(QString name, NobleLel noble);
  // `count` gifts (picture `giftPicture`) given in channel `channelId`, told to every channel.
  static QString generatateGiftAllChannelHtml(QString name, qint64 channelId, QString giftPicture, qint64 count,
                                              qint64 group);
};
