// The names a device list of the media engine holds, whole and in order (UTF-8).
//
// Threads: the caller's; the engine's audio lists block for its device scan (about 500 ms).
#pragma once

#include "engine_calls.h"

#include <QStringList>

QStringList deviceNames(MediaDeviceList list);
// The first name of the list as the engine takes it; empty when the list is.
QByteArray firstDeviceName(MediaDeviceList list);
// The engine's default speaker, found without a scan; empty when there is none.
QString defaultSpeakerName();
