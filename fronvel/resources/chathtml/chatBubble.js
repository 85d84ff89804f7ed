// The chat page's functions. Titles and bubbles take markup the client made (escaped peer text,
// its own emoticon pictures, line breaks); a voice item's seconds and path are data, never
// markup or script.

function appendBubble(side, markup) {
  var bubble = document.createElement('div');
  bubble.className = side;
  var content = document.createElement('span');
  content.className = 'commonBubble bubbleContent';
  content.innerHTML = markup;
  bubble.appendChild(content);
  document.body.appendChild(bubble);
  return content;
}

function appendSelfBubble(infor) { appendBubble('selfChatBubble', infor); }

function appendOtherBubble(infor) { appendBubble('otherChatBubble', infor); }

// An empty value leaves the page's own look for that property.
function modifyBubbleFont(fontSize, fontFamily, color, fontStyle, fontWeight, textDecoration) {
  var all = document.getElementsByClassName('bubbleContent');
  if (!all.length) return;
  var style = all[all.length - 1].style;
  style.fontSize = fontSize ? fontSize + 'px' : '';
  style.fontFamily = fontFamily ? '"' + fontFamily + '", "WenQuanYi Micro Hei", sans-serif' : '';
  style.color = color;
  style.fontStyle = fontStyle;
  style.fontWeight = fontWeight;
  style.textDecoration = textDecoration;
}

function appendSelfBubbleFontEx(infor, fontSize, fontFamily, color, fontStyle, fontWeight, textDecoration) {
  appendSelfBubble(infor);
  modifyBubbleFont(fontSize, fontFamily, color, fontStyle, fontWeight, textDecoration);
}

function appendOtherBubbleFontEx(infor, fontSize, fontFamily, color, fontStyle, fontWeight, textDecoration) {
  appendOtherBubble(infor);
  modifyBubbleFont(fontSize, fontFamily, color, fontStyle, fontWeight, textDecoration);
}

function appendTitle(side, infor) {
  var title = document.createElement('div');
  title.className = 'commonChatTitle ' + side;
  title.innerHTML = infor;
  document.body.appendChild(title);
}

function appendChatTitle(infor) { appendTitle('selfChatTitle', infor); }

function appendOtherChatTitle(infor) { appendTitle('otherChatTitle', infor); }

function appendNotice(infor) { appendTitle('chatNotice', infor); }

function voiceItem(time, path) {
  var item = document.createElement('div');
  item.className = 'voicebg';
  item.onclick = function () { playImVoice(path); };
  var progress = document.createElement('div');
  progress.className = 'playbg';
  progress.id = 'playbg';
  var label = document.createElement('span');
  var seconds = document.createElement('font');
  seconds.id = 'voicebgf';
  seconds.textContent = time;
  var unit = document.createElement('b');
  unit.id = 'voicebgb';
  label.appendChild(seconds);
  label.appendChild(unit);
  var play = document.createElement('i');
  play.className = 'btnPlay';
  play.id = 'btnPlay';
  item.appendChild(progress);
  item.appendChild(label);
  item.appendChild(play);
  return item;
}

function appendSelfVoice(time, path) { appendBubble('selfChatBubble', '').appendChild(voiceItem(time, path)); }

function appendOtherVoice(time, path) { appendBubble('otherChatBubble', '').appendChild(voiceItem(time, path)); }

function playImVoice(voicePath) {
  if (window.QT_PlaySound) QT_PlaySound.IMPlaySound(voicePath);
}
