// The chat windows' emoticon and font popup, and the rich input holding text and emoticons.
#include <QVBoxLayout>

#include "kitvel/chat_font_and_emoticons.h"
#include "kitvel/rich_text_edit_ex.h"
#include "screenshot_main.h"

VY_SCREENSHOT(chat_popup) {
  auto* popup = new ChatFontAndEmoticons;
  popup->move(40, 40);
  return popup;
}

VY_SCREENSHOT(chat_input) {
  auto* input = new RichTextEditEx;
  input->resize(420, 120);
  input->move(40, 40);
  input->insertPlainText(QStringLiteral("今晚的直播太精彩了 "));
  input->addAnimation(QStringLiteral(":/exp/Resources/exp/01.gif"));
  input->addAnimation(QStringLiteral(":/exp/Resources/exp/30.gif"));
  input->insertPlainText(QStringLiteral(" 明天见 "));
  input->addAnimation(QStringLiteral(":/exp/Resources/exp/51.gif"));
  return input;
}
