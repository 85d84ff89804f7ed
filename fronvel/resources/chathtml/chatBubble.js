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
  item.voicePath = path;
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
  unit.textContent = '\u2033';  // seconds: 3″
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

// A voice bubble: the item, and beside it what became of the voice (empty until it is played).
function appendVoice(side, time, path) {
  var content = appendBubble(side, '');
  content.appendChild(voiceItem(time, path));
  var state = document.createElement('span');
  state.className = 'voiceState';
  content.appendChild(state);
}

function appendSelfVoice(time, path) { appendVoice('selfChatBubble', time, path); }

function appendOtherVoice(time, path) { appendVoice('otherChatBubble', time, path); }

function eachVoiceOf(path, change) {
  var items = document.getElementsByClassName('voicebg');
  for (var i = 0; i < items.length; i++) {
    if (items[i].voicePath !== path) continue;
    var band = items[i].getElementsByClassName('playbg')[0];
    band.style.webkitTransition = band.style.transition = 'none';
    band.style.width = '0';
    change(items[i], band, items[i].parentNode.getElementsByClassName('voiceState')[0]);
  }
}

// While a voice plays its items say so, and a band runs across each for the voice's length.
function voicePlaying(path, milliseconds) {
  eachVoiceOf(path, function (item, band, state) {
    item.className = 'voicebg voicePlaying';
    state.textContent = '正在播放';
    band.offsetWidth;  // the band starts from nothing
    band.style.webkitTransition = band.style.transition = 'width ' + milliseconds + 'ms linear';
    band.style.width = '100%';
  });
}

// Once it ended (played through or stopped) they say that it was played.
function voiceEnded(path) {
  eachVoiceOf(path, function (item, band, state) {
    item.className = 'voicebg voicePlayed';
    state.textContent = '已播放';
  });
}

function voiceFailed(path) {
  eachVoiceOf(path, function (item, band, state) {
    item.className = 'voicebg';
    state.textContent = '无法播放';
  });
}

function playImVoice(voicePath) {
  if (window.QT_PlaySound) QT_PlaySound.IMPlaySound(voicePath);
}
