// The client's fixed texts: the microphone action captions and the restart marker.
// Header-only; nothing changes them at run time.
#pragma once

#include <QString>

// Captions of the microphone actions, shown on the microphone menu and buttons.
namespace MicCaption {
inline const QString kChairMode = QStringLiteral("主席模式");
inline const QString kEndPreview = QStringLiteral("结束预览");
inline const QString kEndVideo = QStringLiteral("结束视频");
inline const QString kControlMic = QStringLiteral("控麦");
inline const QString kLeaveMic = QStringLiteral("下麦");
inline const QString kForbidMic = QStringLiteral("禁麦");
inline const QString kCannotSpeak = QStringLiteral("当前模式不能说话");
inline const QString kFreeMode = QStringLiteral("自由模式");
inline const QString kQueueMode = QStringLiteral("麦序模式");
inline const QString kStartPreview = QStringLiteral("开始预览");
inline const QString kStartVideo = QStringLiteral("开始视频");
inline const QString kGrabMic = QStringLiteral("抢麦");
inline const QString kPressF2 = QStringLiteral("按F2说话");
inline const QString kFreeSpeech = QStringLiteral("自由发言");
inline const QString kReleaseMic = QStringLiteral("放麦");
inline const QString kOpenMic = QStringLiteral("开麦");
inline const QString kGoOnMic = QStringLiteral("上麦");
inline const QString kDoubleMicTime = QStringLiteral("增加1倍麦时");
inline const QString kClearQueue = QStringLiteral("清除麦序");
inline const QString kLinkWithMic1 = QStringLiteral("和1号连麦");
inline const QString kCancelLink = QStringLiteral("取消连麦");
inline const QString kMoveDown = QStringLiteral("麦序下移");
inline const QString kRemoveFromQueue = QStringLiteral("从麦序移除");
inline const QString kMoveUp = QStringLiteral("麦序上移");
inline const QString kMoveToMic2 = QStringLiteral("移到2号麦");
}  // namespace MicCaption

// The only argument with which the client restarts itself.
inline const QString kRestartMarker = QStringLiteral("Vy is a good Application");
