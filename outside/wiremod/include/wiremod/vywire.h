/* Wiremod: the media engine's connection to the media relay. One client per process: the
 * engine makes it with Vywire_new, connects it to a relay over TCP (or to the in-process hub
 * that tests install, see wiremod/hub.h) and releases it with Vywire_release.
 *
 * Results are 0 for success and -1 for failure unless said. Every call is safe at any time:
 * without a client (before Vywire_new, after a failed one, after Vywire_release) or without a
 * connection it fails with -1.
 *
 * Threads: the calls may come from any thread. The data, group, key frame and event callbacks
 * run on the client's receive thread, one at a time. Vywire_uploadAVdata may be entered by
 * several threads at once. Control calls wait for the relay's answer (at most 3 s); called from inside a
 * callback they send without waiting. */
#ifndef WIREMOD_VYWIRE_H
#define WIREMOD_VYWIRE_H

#ifdef __cplusplus
extern "C" {
#endif

/* One received packet of a stream opened with Vywire_openStream: type is its upload channel
 * (0 audio, 1 video key frame, 2 other video); the packet is delivered unchanged. The result
 * is not read. */
typedef int (*Vywire_DataCallback)(void* stream_context, int type, const void* packet, int length);
/* The client's log lines: kind 0 debug, 1 info, 2 error. */
typedef void (*Vywire_LogCallback)(int kind, const char* format, ...);
/* Connection events: only VYWIRE_EVENT_CONNECTION_LOST, once for each connection that breaks
 * without Vywire_close; detail is 0. */
typedef void (*Vywire_EventCallback)(void* context, int event, int detail);
/* One received group-chat packet: type 0 audio of userId, 1 userId starts talking, 2 userId
 * stops talking, 3 everybody stops. The result is not read. */
typedef int (*Vywire_GroupCallback)(void* context, int type, int userId, const void* data, int length);
/* Someone began watching the video of the local host stream: a decoder can only start at a key
 * frame, so the host should make one now rather than at its next regular one. */
typedef void (*Vywire_KeyFrameCallback)(void* context);

enum { VYWIRE_EVENT_CONNECTION_LOST = 1 };
enum { VYWIRE_CONFIG_GROUP_CHAT = 0, VYWIRE_CONFIG_HOST = 1 };
enum { VYWIRE_CHANNEL_AUDIO = 0, VYWIRE_CHANNEL_VIDEO_KEY = 1, VYWIRE_CHANNEL_VIDEO = 2 };
/* The largest stream configuration that Vywire_registerConfig takes and Vywire_getConfig
 * writes. */
enum { VYWIRE_CONFIG_MAX = 512 };

/* Makes the process's client; -1 when data is NULL or a client exists already. */
int Vywire_new(Vywire_DataCallback data, Vywire_LogCallback log, Vywire_EventCallback event, void* context);
/* Closes the connection and frees the client; returns only when no callback runs. */
int Vywire_release(void);

/* Connects as userId to the relay at ip:port; 0 once the relay has greeted. flag is unused. */
int Vywire_connect(const char* ip, int port, int flag, int userId);
/* Connects again to the last address, then opens the rooms and streams that were open. */
int Vywire_reconnect(void);
/* Closes the connection without an event; streams and rooms are forgotten by the relay. 0 also
 * when the connection broke before (it is closed). */
int Vywire_close(void);
/* 1 while connected, else 0. */
int Vywire_isConnected(void);

/* Joins a room, whose members hear each other's group chat; -1 when the relay refuses it. */
int Vywire_openRoom(int roomId, int flag);
int Vywire_closeRoom(int roomId);
/* Announces a group-chat action (1 start talking, 2 stop talking, 3 everybody stops) of userId
 * to the room's members. */
int Vywire_groupChat(int action, int userId);
/* Sets the receiver of group-chat packets; NULL unregisters it and returns once it no longer
 * runs. */
int Vywire_setGroupCallback(Vywire_GroupCallback receive, void* context);
/* Sets who hears that the local host stream needs a key frame; NULL unregisters it and returns
 * once it no longer runs. The client forgets it with Vywire_release. */
int Vywire_setKeyFrameCallback(Vywire_KeyFrameCallback wanted, void* context);

/* Writes userId's published stream configuration into buffer (VYWIRE_CONFIG_MAX bytes) and
 * returns its length; negative when the user publishes none. */
int Vywire_getConfig(int userId, char* buffer);
/* Delivers userId's packets to the data callback with context, for the parts opened below. */
int Vywire_openStream(int userId, void* context);
int Vywire_openAudioStream(int userId);
int Vywire_openVideoStream(int userId);
int Vywire_closeAudioStream(int userId);
int Vywire_closeVideoStream(int userId);
/* Stops userId's packets; returns only when no data callback for its context runs or will. */
int Vywire_closeStream(int userId);

/* Announces the local stream (kind VYWIRE_CONFIG_HOST or VYWIRE_CONFIG_GROUP_CHAT); the relay
 * keeps the configuration until Vywire_stopAction or the end of the connection. */
int Vywire_registerConfig(int kind, const char* config, int length);
int Vywire_startAction(void);
int Vywire_stopAction(void);
/* Sends one packet of the local stream on channel (see VYWIRE_CHANNEL_*); a host's packets go
 * to the stream's subscribers, a group chat's audio to the room. */
int Vywire_uploadAVdata(int channel, const char* data, int length);

#ifdef __cplusplus
}
#endif

#endif
