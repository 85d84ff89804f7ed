// vy-host-driven: vy-host with a console on standard input, so that end-to-end tests can use
// its windows as a person would. One command a line:
//   set <object> <text>      the text of a line edit (the rest of the line; may be empty)
//   tick <object> 0|1        clicks a check box until it shows that state
//   click <object>           clicks a button
//   choose <object> <index>  picks the entry of a combo box, as a user's click on it would
//   press <object>, release <object>  the left mouse button pressed on a button and let go
//                            there, as a user holds it (nothing reaches a disabled one)
//   page                     prints "page <index of the login window's pages>"
//   chat <friend>            opens (and shows) the friend's chat window
//   type <friend> <text>     types the text into its input
//   emoticon <friend> <name> picks the emoticon from the popup
//   font <friend> bold|italic|underline 0|1, font <friend> color #rrggbb, font <friend> size N,
//   font <friend> family <family>   what the font bar would report
//   send <friend>            presses "发送"
//   picture <friend> <path>  presses the picture button; the file dialog answers the path
//   record <friend> <s>      records s seconds, then presses the bar's "发送"; prints "recorded <friend>"
//   history <friend>         opens or closes the history panel
//   turn <friend> first|prev|next|last   presses a paging button
//   query <friend> live|history <script>  prints "query <result as JSON>" of the script run in a
//                            transcript's page; a voice item clicked there plays on the engine's
//                            speaker and prints "played <path>", then "voice ended <path>" (or
//                            "voice failed <path> <why>"), each followed by "voice shows <what the
//                            voice items say, joined by |>"
//   prompts                  prints "shown prompt <text>" for each prompt shown, then "prompts end"
//   filedialog               opens the chat windows' picture dialog and closes it unanswered;
//                            prints "filedialog closed"
//   open <channel>           asks to open the channel, as the hall program does
//   rooms                    prints "rooms" and the channels of the room windows shown
//   text <object>            prints "text <object> <its text>" (a label, line edit or button)
//   items <object>           prints "items <object> <item>|<item>..." of a list
//   video <object>           prints "video <object> <width>x<height>" of the picture a video shows
//   next-picture <object>    prints "next-picture <object>" as soon as that video shows its next
//                            picture (asked before the room is opened, its first)
//   lines <object>           prints "lines <object> <line>|<line>..." of a text browser, as shown
//   pictures <object>        prints "pictures <object> <name> ..." of the pictures a text browser holds
//   visible <object>         prints "visible <object> 0|1"
//   gifts                    prints "gifts <id>:<local picture>,..." of the gift catalogue
//   close <object>           closes the window
//   mapped <file name start> prints "mapped <file name start> 0|1": whether a mapped file's name
//                            begins so (a shared object: "libQt5WebKit")
//   gchat, gtype, gemoticon, gfont, gsend, gpicture, grecord ("grecorded <group>"), ghistory,
//   gturn, gquery <group> ...  the same in the group's chat window ("gchat <group> open")
//   gwindow <group>          prints "gwindow <group> 1" while the group has a window, else 0
//   gname <group> <member>   prints "gname <group> <member> <his name in the group's window>"
//   rows friends|channels    prints "rows <tree> <row>|<row>|..." (a branch "name(online/total)",
//                            a friend "  name state", a section "name", a channel "  id name")
//   menu friends|channels <row>|<entry>   opens the row's context menu and chooses the entry
//                            (a submenu's too); prints "menu <entries offered, joined by |>"
//   dblclick friends|channels <row>   double-clicks the row
//   confirm <dialog class> <text>  puts the text into that one-line dialog and presses OK
//   notices                  prints "notices <senders with waiting tray notices>"
//   notice <sender>          opens the sender's waiting tray notices
//   glimra                   prints "glimra <call>" for each call of the outside UI library since
//                            the last time, then "glimra end"
//   strips                   prints "strips <show titles, joined by |>;<live titles, joined by |>"
//   list, tabs, pane, say, whisper, member  the room window's lists and chat (room_column_commands.h)
//   style                    prints "style <the application's style>"
//   quit
// and the group tab's commands of group_tab_driver.h, the group dialogs' of group_windows_driver.h,
// the panel's tray and routing of panel_driver.h and its card, reminders and popups of
// panel_commands.h. Objects are found by name among the top-level windows.
#include "fronvel/chat/buddy_chat_main.h"
#include "fronvel/chat/buddy_chat_main_mgr.h"
#include "fronvel/chat/chat_composer.h"
#include "fronvel/chat/chat_transcript.h"
#include "fronvel/chat/chat_window_parts.h"
#include "fronvel/chat/engine_sound.h"
#include "fronvel/chat/group_chat_main.h"
#include "fronvel/chat/group_chat_main_mgr.h"
#include "fronvel/login/login_window.h"
#include "fronvel/pages/friend_records.h"
#include "fronvel/pages/input_info_widget.h"
#include "fronvel/pages/main_channel_tree.h"
#include "fronvel/pages/main_friend_tree.h"
#include "fronvel/pages/page_seams.h"
#include "fronvel/pages/recommend_list_view.h"
#include "glimra/glimra_calls.h"
#include "glimra/prompt_widget.h"
#include "glimra/system_tray_manager.h"
#include "group_tab_driver.h"
#include "group_windows_driver.h"
#include "host_main.h"
#include "kitvel/chat_emoticons.h"
#include "page_tabs.h"
#include "panel_commands.h"
#include "panel_driver.h"
#include "poolrix/shared_view_sig_sender.h"
#include "room_column_commands.h"
#include "stagery/gift_table_view.h"
#include "vy_room_window.h"
#include "vy_video_widget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <QStackedWidget>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextStream>
#include <QTimer>
#include <QTreeView>

#include <unistd.h>
#include <cstdio>
#include <functional>

namespace {

template <typename W>
W* find(const QString& name) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == name)
      if (auto* w = qobject_cast<W*>(top)) return w;
    if (auto* w = top->findChild<W*>(name)) return w;
  }
  return nullptr;
}

void reply(const QString& line) {
  std::printf("%s\n", line.toUtf8().constData());
  std::fflush(stdout);
}

void clickIn(QWidget* window, const char* name) {
  if (auto* button = window->findChild<QAbstractButton*>(QLatin1String(name))) button->click();
}

// A chat window as the commands work it: the same form in both kinds.
struct ChatWindow {
  QWidget* window;
  ChatTranscript* live;
  ChatTranscript* history;
};

// A script's value in the transcript's page. The driver maps the web engine only when the client
// does, so it reaches the page's frame through its meta-object, not through the web engine's API.
QVariant evaluated(ChatTranscript* transcript, const QString& script) {
  for (QObject* object : transcript->loaded()->widget()->findChildren<QObject*>()) {
    if (qstrcmp(object->metaObject()->className(), "QWebFrame") != 0) continue;
    QVariant result;
    QMetaObject::invokeMethod(object, "evaluateJavaScript", Q_RETURN_ARG(QVariant, result), Q_ARG(QString, script));
    return result;
  }
  return {};
}

// The chat window commands; false for any other command. "g" before a command works the group's
// window instead of the friend's.
bool runChat(const QString& command, const QString& line) {
  static const QStringList commands{"chat",    "type",   "emoticon", "font", "send",
                                    "picture", "record", "history",  "turn", "query"};
  const bool group = command.startsWith(QLatin1Char('g')) && commands.contains(command.mid(1));
  if (!group && !commands.contains(command)) return false;
  const QString verb = group ? command.mid(1) : command;
  const quint64 id = line.section(QLatin1Char(' '), 1, 1).toULongLong();
  const QString rest = line.section(QLatin1Char(' '), 2);
  ChatWindow chat{};
  if (group) {
    GroupChatMain* window = GroupChatMainMgr::instance()->open(id, true);
    chat = {window, window->transcript(), window->historyTranscript()};
  } else {
    BuddyChatMain* window = BuddyChatMainMgr::instance()->open(id, true);
    chat = {window, window->transcript(), window->historyTranscript()};
  }
  QWidget* window = chat.window;
  // A voice item clicked plays on the media engine's speaker, as in the client, and says so with
  // what the voice items show once the transcript took the news.
  if (!chat.live->widget()->property("vyDrivenVoice").toBool()) {
    chat.live->widget()->setProperty("vyDrivenVoice", true);
    auto* voice = new EngineSound;
    chat.live->setVoicePlayer(voice);
    ChatTranscript* live = chat.live;
    const auto shown = [live] {
      reply(QStringLiteral("voice shows ") +
            evaluated(live, QStringLiteral("Array.prototype.map.call(document.getElementsByClassName('voiceState'),"
                                           "function(s){return s.textContent;}).join('|')"))
                .toString());
    };
    QObject::connect(voice, &VoicePlayer::sig_playing, [shown](const QString& path) {
      reply("played " + path);
      shown();
    });
    QObject::connect(voice, &VoicePlayer::sig_ended, [shown](const QString& path) {
      reply("voice ended " + path);
      shown();
    });
    QObject::connect(voice, &VoicePlayer::sig_failed,
                     [](const QString& path, const QString& why) { reply("voice failed " + path + " " + why); });
  }
  auto* composer = window->findChild<ChatComposer*>();
  auto* input = window->findChild<QTextEdit*>(QStringLiteral("textEdit_chat"));
  if (verb == QLatin1String("chat")) {
    reply(QStringLiteral("%1 %2 open").arg(command).arg(id));
  } else if (verb == QLatin1String("type")) {
    input->insertPlainText(rest);
  } else if (verb == QLatin1String("emoticon")) {
    composer->slot_movieGifLabelClicked(kitvel::emoticonGifPath(rest), rest);
  } else if (verb == QLatin1String("font")) {
    const QString what = rest.section(QLatin1Char(' '), 0, 0);
    const QString value = rest.section(QLatin1Char(' '), 1);
    if (what == QLatin1String("bold")) composer->slot_fontBoldChanged(value == QLatin1String("1"));
    if (what == QLatin1String("italic")) composer->slot_fontItalicChanged(value == QLatin1String("1"));
    if (what == QLatin1String("underline")) composer->slot_fontUnderlineChanged(value == QLatin1String("1"));
    if (what == QLatin1String("color")) composer->slot_fontColorChanged(QColor(value));
    if (what == QLatin1String("size")) composer->slot_fontSizeChanged(value);
    if (what == QLatin1String("family")) composer->slot_fontFamilyChanged(QFont(value));
  } else if (verb == QLatin1String("send")) {
    clickIn(window->findChild<QWidget*>(QStringLiteral("inputBottom")), "btn_send");
  } else if (verb == QLatin1String("picture")) {
    chat_window::setPictureAsker([rest](QWidget*) { return rest; });
    clickIn(window, "btn_pic");
  } else if (verb == QLatin1String("record")) {
    clickIn(window, "btn_micphone");
    QPointer<QWidget> recording(window);
    QTimer::singleShot(int(rest.toDouble() * 1000), qApp, [recording, command, id] {
      if (!recording) return;
      if (auto* bar = recording->findChild<QWidget*>(QStringLiteral("widget_record"))) clickIn(bar, "btn_send");
      reply(QStringLiteral("%1ed %2").arg(command).arg(id));
    });
  } else if (verb == QLatin1String("history")) {
    clickIn(window, "btn_record");
  } else if (verb == QLatin1String("turn")) {
    const QByteArray name = "btn_chatLog_" + rest.toLatin1();
    clickIn(window, name.constData());
  } else if (verb == QLatin1String("query")) {
    ChatTranscript* view = rest.startsWith(QLatin1String("history")) ? chat.history : chat.live;
    const QVariant result = evaluated(view, rest.section(QLatin1Char(' '), 1));
    const QJsonDocument json = QJsonDocument::fromVariant(QVariantList{result});
    reply(QStringLiteral("query ") + QString::fromUtf8(json.toJson(QJsonDocument::Compact)));
  }
  return true;
}

// Hands the first video of a name to be shown to `found`, and then ends.
class NextVideoFilter : public QObject {
 public:
  NextVideoFilter(QObject* parent, const QString& name, std::function<void(VyVideoWidget*)> found)
      : QObject(parent), name_(name), found_(std::move(found)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->objectName() == name_)
      if (auto* video = qobject_cast<VyVideoWidget*>(watched)) {
        qApp->removeEventFilter(this);
        found_(video);
      }
    return false;
  }

 private:
  const QString name_;
  const std::function<void(VyVideoWidget*)> found_;
};

// Says "next-picture <name>" once the video of that name shows a picture, the first video of the
// name to be made counting, so that a benchmark can ask before the room window is opened.
void watchNextPicture(const QString& name) {
  auto* watch = new QObject(qApp);
  const auto attach = [watch, name](VyVideoWidget* video) {
    QObject::connect(video, &VyVideoWidget::sig_pictureShown, watch, [watch, name] {
      reply(QStringLiteral("next-picture ") + name);
      watch->deleteLater();
    });
  };
  // A closed room's videos stay a while, hidden, before they go: they show nothing any more.
  if (auto* video = find<VyVideoWidget>(name); video != nullptr && video->isVisible()) return attach(video);
  qApp->installEventFilter(new NextVideoFilter(watch, name, attach));
}

// The room window commands; false for any other command.
bool runRoom(const QString& command, const QString& name) {
  if (command == QLatin1String("open")) {
    emit SharedViewSigSender::instance()->sig_openChannel(name.toULongLong());
  } else if (command == QLatin1String("rooms")) {
    QStringList channels;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* room = qobject_cast<VyRoomWindow*>(top); room != nullptr && room->isVisible())
        channels << QString::number(room->channelId());
    reply(QStringLiteral("rooms ") + channels.join(QLatin1Char(' ')));
  } else if (command == QLatin1String("text")) {
    QString text;
    if (auto* label = find<QLabel>(name))
      text = label->text();
    else if (auto* edit = find<QLineEdit>(name))
      text = edit->text();
    else if (auto* button = find<QAbstractButton>(name))
      text = button->text();
    reply(QStringLiteral("text %1 %2").arg(name, text));
  } else if (command == QLatin1String("items")) {
    QStringList items;
    if (auto* list = find<QListWidget>(name))
      for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    reply(QStringLiteral("items %1 %2").arg(name, items.join(QLatin1Char('|'))));
  } else if (command == QLatin1String("video")) {
    const QImage picture = find<VyVideoWidget>(name) ? find<VyVideoWidget>(name)->currentPicture() : QImage();
    reply(QStringLiteral("video %1 %2x%3").arg(name).arg(picture.width()).arg(picture.height()));
  } else if (command == QLatin1String("next-picture")) {
    // The room window may not exist yet: the video is looked for at each window shown until it is.
    watchNextPicture(name);
  } else if (command == QLatin1String("lines") || command == QLatin1String("pictures")) {
    QStringList found;
    if (auto* browser = find<QTextBrowser>(name))
      for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        if (command == QLatin1String("lines"))
          found << block.text().remove(QChar::ObjectReplacementCharacter).simplified();
        for (auto it = block.begin(); command == QLatin1String("pictures") && !it.atEnd(); ++it)
          if (it.fragment().charFormat().isImageFormat()) found << it.fragment().charFormat().toImageFormat().name();
      }
    reply(command + QLatin1Char(' ') + name + QLatin1Char(' ') +
          found.join(command == QLatin1String("lines") ? QLatin1Char('|') : QLatin1Char(' ')));
  } else if (command == QLatin1String("visible")) {
    auto* widget = find<QWidget>(name);
    reply(QStringLiteral("visible %1 %2").arg(name).arg(widget && widget->isVisible() ? 1 : 0));
  } else if (command == QLatin1String("gifts")) {
    QMap<int, GiftInfo> gifts;
    GiftTableView::instance()->getGiftInfoMap(gifts);
    QStringList pictures;
    for (const GiftInfo& gift : gifts) pictures << QStringLiteral("%1:%2").arg(gift.id).arg(gift.picLocalPath);
    reply(QStringLiteral("gifts ") + pictures.join(QLatin1Char(',')));
  } else if (command == QLatin1String("close")) {
    if (auto* window = find<QWidget>(name)) window->close();
  } else {
    return false;
  }
  return true;
}

// The tree of the friend or the channel page.
QTreeView* pageTree(const QString& name) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    QTreeView* tree = nullptr;
    if (name == QLatin1String("friends")) tree = top->findChild<MainFriendTree*>();
    if (name == QLatin1String("channels")) tree = top->findChild<MainChannelTree*>();
    if (tree == nullptr) continue;
    page_tabs::bringToFront(tree);
    return tree;
  }
  return nullptr;
}

QString rowLine(const QModelIndex& index) {
  const QVariant record = index.data(Qt::UserRole + 1);
  if (record.userType() == qMetaTypeId<FriendRootInfo>()) {
    const auto crow = record.value<FriendRootInfo>();
    return QStringLiteral("%1(%2/%3)").arg(crow.crowName).arg(crow.onlineCount).arg(crow.totalCount);
  }
  if (record.userType() == qMetaTypeId<FriendSelfInfo>())
    return QStringLiteral("  %1 %2").arg(pages::rowText(index)).arg(record.value<FriendSelfInfo>().onlineState);
  if (record.userType() == qMetaTypeId<CHANLLISTCELLINFO>())
    return QStringLiteral("  %1 %2").arg(record.value<CHANLLISTCELLINFO>().channelId).arg(pages::rowText(index));
  return pages::rowText(index);
}

void sendMouse(QWidget* to, QEvent::Type type, const QPoint& at) {
  QMouseEvent event(type, at, to->mapToGlobal(at), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(to, &event);
}

// The pages' commands; false for any other command.
bool runPages(const QString& command, const QString& line) {
  static const QStringList commands{"rows", "menu", "dblclick", "confirm", "notices", "notice", "glimra", "strips"};
  if (!commands.contains(command)) return false;
  const QString what = line.section(QLatin1Char(' '), 1, 1);
  const QString rest = line.section(QLatin1Char(' '), 2);
  if (command == QLatin1String("rows")) {
    QStringList rows;
    if (QTreeView* tree = pageTree(what)) {
      const QAbstractItemModel* model = tree->model();
      for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex top = model->index(row, 0);
        rows << rowLine(top);
        for (int child = 0; child < model->rowCount(top); ++child) rows << rowLine(model->index(child, 0, top));
      }
    }
    reply(QStringLiteral("rows %1 %2").arg(what, rows.join(QLatin1Char('|'))));
  } else if (command == QLatin1String("menu") || command == QLatin1String("dblclick")) {
    QTreeView* tree = pageTree(what);
    const QString rowName = command == QLatin1String("menu") ? rest.section(QLatin1Char('|'), 0, 0) : rest;
    const QModelIndex index = tree ? pages::rowShowing(tree, rowName) : QModelIndex();
    if (!index.isValid()) {
      reply(QStringLiteral("no such row: ") + rowName);
      return true;
    }
    tree->scrollTo(index);
    const QPoint at = tree->visualRect(index).center();
    if (command == QLatin1String("dblclick")) {
      for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                      QEvent::MouseButtonRelease})
        sendMouse(tree->viewport(), type, at);
      return true;
    }
    const QString entry = rest.section(QLatin1Char('|'), 1);
    QStringList offered;
    pages::setMenuRunner([&](QMenu* menu) {
      offered = pages::entryTexts(menu);
      pages::chooseEntry(menu, entry);
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree->viewport(), &event);
    pages::setMenuRunner(nullptr);
    reply(QStringLiteral("menu ") + offered.join(QLatin1Char('|')));
  } else if (command == QLatin1String("confirm")) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<InputInfoWidget*>(top);
      if (dialog == nullptr || !dialog->isVisible() || QLatin1String(dialog->metaObject()->className()) != what)
        continue;
      dialog->setInputText(rest);
      dialog->on_confirmButton_clicked();
      return true;
    }
    reply(QStringLiteral("no such dialog: ") + what);
  } else if (command == QLatin1String("notices")) {
    QStringList senders;
    for (const quint64 sender : SystemTrayManager::instance()->waitingSenders()) senders << QString::number(sender);
    reply(QStringLiteral("notices ") + senders.join(QLatin1Char(' ')));
  } else if (command == QLatin1String("notice")) {
    SystemTrayManager::instance()->openNotices(what.toULongLong());
  } else if (command == QLatin1String("glimra")) {
    for (const QString& call : GlimraCalls::take()) reply(QStringLiteral("glimra ") + call);
    reply(QStringLiteral("glimra end"));
  } else if (command == QLatin1String("strips")) {
    QStringList strips;
    for (const char* name : {"movieListView", "liveShowListView"}) {
      QStringList titles;
      if (auto* strip = find<RecommendListView>(QLatin1String(name))) {
        const QAbstractItemModel* model = strip->model();
        for (int row = 0; row < model->rowCount(); ++row) {
          const QModelIndex tile = model->index(row, 0);
          const QVariant movie = tile.data(RecommendListView::kMovieRole);
          titles << (movie.isValid() ? movie.value<MovieDemandInfo>().title
                                     : tile.data(RecommendListView::kLiveRole).value<LiveRecommendInfo>().title);
        }
      }
      strips << titles.join(QLatin1Char('|'));
    }
    reply(QStringLiteral("strips ") + strips.join(QLatin1Char(';')));
  }
  return true;
}

void run(const QString& line) {
  const QString command = line.section(QLatin1Char(' '), 0, 0);
  const QString name = line.section(QLatin1Char(' '), 1, 1);
  const QString rest = line.section(QLatin1Char(' '), 2);
  if (command == QLatin1String("set")) {
    if (auto* edit = find<QLineEdit>(name)) return edit->setText(rest);
  } else if (command == QLatin1String("tick")) {
    if (auto* box = find<QCheckBox>(name)) {
      if (box->isChecked() != (rest == QLatin1String("1"))) box->click();
      return;
    }
  } else if (command == QLatin1String("click")) {
    if (auto* button = find<QAbstractButton>(name)) return button->click();
  } else if (command == QLatin1String("choose")) {
    if (auto* box = find<QComboBox>(name)) {
      box->setCurrentIndex(rest.toInt());
      emit box->activated(box->currentIndex());
      return;
    }
  } else if (command == QLatin1String("press") || command == QLatin1String("release")) {
    if (auto* button = find<QAbstractButton>(name)) {
      const bool press = command == QLatin1String("press");
      QMouseEvent event(press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, button->rect().center(),
                        Qt::LeftButton, press ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(button, &event);
      return;
    }
  } else if (command == QLatin1String("page")) {
    // The login window's: a chat window kept from an earlier session has pages of its own.
    QStackedWidget* pages = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* login = qobject_cast<LoginWindow*>(top)) pages = login->findChild<QStackedWidget*>("stackedWidget");
    return reply(QStringLiteral("page %1").arg(pages ? pages->currentIndex() : -1));
  } else if (command == QLatin1String("prompts")) {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<PromptWidget*>(top); box != nullptr && box->isVisible())
        reply(QStringLiteral("shown prompt ") + box->promptContent());
    return reply(QStringLiteral("prompts end"));
  } else if (command == QLatin1String("gname")) {
    const QString member = rest.section(QLatin1Char(' '), 0, 0);
    GroupChatMain* window = GroupChatMainMgr::instance()->open(name.toULongLong(), true);
    return reply(QStringLiteral("gname %1 %2 %3").arg(name, member, window->memberName(member.toULongLong())));
  } else if (command == QLatin1String("gwindow")) {
    const quint64 group = name.toULongLong();
    return reply(QStringLiteral("gwindow %1 %2").arg(group).arg(GroupChatMainMgr::instance()->hasWidget(group)));
  } else if (command == QLatin1String("filedialog")) {
    // Qt's own dialog keeps its settings when it goes.
    QFileDialog* dialog = chat_window::pictureDialog(nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QObject::destroyed, [] { reply(QStringLiteral("filedialog closed")); });
    dialog->open();
    return QTimer::singleShot(0, dialog, &QDialog::reject);
  } else if (command == QLatin1String("qttext")) {  // qttext <context> <Qt's English text>
    return reply(QStringLiteral("qttext ") +
                 QCoreApplication::translate(name.toLatin1().constData(), rest.toLatin1().constData()));
  } else if (command == QLatin1String("mapped")) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    const bool mapped = maps.open(QIODevice::ReadOnly) && maps.readAll().contains(("/" + name).toUtf8());
    return reply(QStringLiteral("mapped %1 %2").arg(name).arg(mapped ? 1 : 0));
  } else if (command == QLatin1String("style")) {
    return reply(QStringLiteral("style ") + QApplication::style()->objectName());
  } else if (command == QLatin1String("quit")) {
    return QCoreApplication::quit();
  } else if (runChat(command, line) || runRoom(command, name) || runPages(command, line) ||
             group_tab_driver::run(line, reply) || group_windows_driver::run(line, reply) ||
             panel_driver::run(line, reply) || runPanelCommand(line, reply) || runRoomColumnCommand(line, reply)) {
    return;
  }
  reply(QStringLiteral("no such thing: ") + line);
}

}  // namespace

int main(int argc, char** argv) {
  return runHost(argc, argv, [] {
    auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
    QObject::connect(input, &QSocketNotifier::activated, qApp, [input] {
      char buffer[4096];
      const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n <= 0) {
        input->setEnabled(false);
        return;
      }
      static QByteArray pending;
      pending.append(buffer, int(n));
      int end;
      while ((end = pending.indexOf('\n')) >= 0) {
        run(QString::fromUtf8(pending.left(end)));
        pending.remove(0, end + 1);
      }
    });
  });
}
