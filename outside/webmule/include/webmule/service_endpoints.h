// The service's HTTP endpoints: each is its server's base followed by its path. The bases
// come from the installation's settings; the table never changes at run time.
#pragma once

#include <QSettings>
#include <QString>

#include <array>

// The five server roles, each configured by one installation setting.
enum class ServerRole { LiveApi, UploadApi, FileServer, ImageServer, BalanceServer };

// Server bases: scheme, host, optional port and path prefix, without a trailing "/"
// (except the image server's, which is used as a prefix as it stands).
struct ServerBases {
  QString liveApi;
  QString uploadApi;
  QString fileServer;
  QString imageServer;
  QString balanceServer;

  // Loopback defaults that match the development stand-in service.
  static ServerBases defaults() {
    return {QStringLiteral("http://127.0.0.1:8090/live"), QStringLiteral("http://127.0.0.1:8090/uploadapi"),
            QStringLiteral("http://127.0.0.1:8080/file"), QStringLiteral("http://127.0.0.1:8080/image/"),
            QStringLiteral("http://127.0.0.1:8588/balance")};
  }

  // Reads "liveApiBaseUrl", "uploadApiBaseUrl", "fileServerBaseUrl", "imageServerBaseUrl" and
  // "balanceServerBaseUrl"; a missing or empty setting keeps its default.
  static ServerBases fromSettings(const QSettings& settings) {
    ServerBases bases = defaults();
    const auto read = [&settings](const char* key, QString& into) {
      const QString value = settings.value(QLatin1String(key)).toString().trimmed();
      if (!value.isEmpty()) into = value;
    };
    read("liveApiBaseUrl", bases.liveApi);
    read("uploadApiBaseUrl", bases.uploadApi);
    read("fileServerBaseUrl", bases.fileServer);
    read("imageServerBaseUrl", bases.imageServer);
    read("balanceServerBaseUrl", bases.balanceServer);
    return bases.normalised();
  }

  // The bases as the endpoint table joins them: no trailing "/", except the image server's
  // exactly one, however many a setting was written with.
  ServerBases normalised() const {
    const auto withoutSlash = [](QString base) {
      while (base.endsWith(QLatin1Char('/'))) base.chop(1);
      return base;
    };
    return {withoutSlash(liveApi), withoutSlash(uploadApi), withoutSlash(fileServer),
            withoutSlash(imageServer) + QLatin1Char('/'), withoutSlash(balanceServer)};
  }

  // The installation's settings file ("vy/servers.ini" in the user's configuration folder).
  static ServerBases installed() {
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("vy"),
                             QStringLiteral("servers"));
    return fromSettings(settings);
  }

  const QString& base(ServerRole role) const {
    switch (role) {
      case ServerRole::LiveApi: return liveApi;
      case ServerRole::UploadApi: return uploadApi;
      case ServerRole::FileServer: return fileServer;
      case ServerRole::ImageServer: return imageServer;
      case ServerRole::BalanceServer: return balanceServer;
    }
    return liveApi;
  }
};

// The service's endpoints, in table order.
enum class Endpoint {
  AnchorImage,
  IndexChannelActivity,
  ChannelInfo,
  LastVersion,
  ChannelFav,
  IndexRoom,
  UserModifyInfo,
  ExitChannel,
  FileDownload,
  FileUpload,
  AnchorRankList,
  ChannelManagers,
  Province,
  ChannelHistory,
  GiftCar,
  DemandExcellent,
  BalanceServer,
  DemandInfo,
  PopularAnchor,
  PopularUser,
  RichRankList,
  City,
  ChannelMessage,
  UserInfo,
  ImageServer,
  AnchorFollows,
  MediaServer,
  ChannelModifyRemark,
  MyChannels,
  FavChannels,
  MobileStartLive,
  SearchChannelInfo,
  SeekChannel,
  ShareUrl,
  ChannelUploadPhoto,
  ChannelModifyPhoto,
  CommonDump,
  AllUpload,
  UserUploadPhoto,
  ChannelActivity,
  UserHome,
  SearchChannel,
  SearchFriend,
  SearchGroup,
  VideoBackground,
};

struct EndpointRow {
  Endpoint endpoint;
  ServerRole role;
  const char* path;  // appended to the base with nothing in between
};

inline constexpr std::array<EndpointRow, 45> kEndpoints{{
    {Endpoint::AnchorImage, ServerRole::LiveApi, "/anchor/img?"},
    {Endpoint::IndexChannelActivity, ServerRole::LiveApi, "/index/channelActivity?"},
    {Endpoint::ChannelInfo, ServerRole::LiveApi, "/channel/info?"},
    {Endpoint::LastVersion, ServerRole::LiveApi, "/index/lastVersion?"},
    {Endpoint::ChannelFav, ServerRole::LiveApi, "/channel/fav?"},
    {Endpoint::IndexRoom, ServerRole::LiveApi, "/Indexroom/index?"},
    {Endpoint::UserModifyInfo, ServerRole::LiveApi, "/user/modifyInfo?"},
    {Endpoint::ExitChannel, ServerRole::LiveApi, "/channel/exitChannel?"},
    {Endpoint::FileDownload, ServerRole::FileServer, "/download/"},
    {Endpoint::FileUpload, ServerRole::FileServer, "/upload/"},
    {Endpoint::AnchorRankList, ServerRole::LiveApi, "/index/queryAnchorRankList?"},
    {Endpoint::ChannelManagers, ServerRole::LiveApi, "/channel/managers?"},
    {Endpoint::Province, ServerRole::LiveApi, "/index/city?"},
    {Endpoint::ChannelHistory, ServerRole::LiveApi, "/channel/history?"},
    {Endpoint::GiftCar, ServerRole::LiveApi, "/Fixed/giftCar?"},
    {Endpoint::DemandExcellent, ServerRole::LiveApi, "/Demand/excellent?"},
    {Endpoint::BalanceServer, ServerRole::BalanceServer, ""},
    {Endpoint::DemandInfo, ServerRole::LiveApi, "/Demand/demandInfo?"},
    {Endpoint::PopularAnchor, ServerRole::LiveApi, "/PopulaUser/PoPuLaAnchor?"},
    {Endpoint::PopularUser, ServerRole::LiveApi, "/PopulaUser/PoPuLaUser?"},
    {Endpoint::RichRankList, ServerRole::LiveApi, "/index/queryRichRankList?"},
    {Endpoint::City, ServerRole::LiveApi, "/index/city?"},
    {Endpoint::ChannelMessage, ServerRole::LiveApi, "/channel/chnumMessage?"},
    {Endpoint::UserInfo, ServerRole::LiveApi, "/user/info?"},
    {Endpoint::ImageServer, ServerRole::ImageServer, ""},
    {Endpoint::AnchorFollows, ServerRole::LiveApi, "/anchor/follows?"},
    {Endpoint::MediaServer, ServerRole::BalanceServer, "/media"},
    {Endpoint::ChannelModifyRemark, ServerRole::LiveApi, "/channel/modifyRemark?"},
    {Endpoint::MyChannels, ServerRole::LiveApi, "/channel/my?"},
    {Endpoint::FavChannels, ServerRole::LiveApi, "/channel/favs?"},
    {Endpoint::MobileStartLive, ServerRole::LiveApi, "/MobileAnchor/startLive?"},
    {Endpoint::SearchChannelInfo, ServerRole::LiveApi, "/index/searchChannelInfo?"},
    {Endpoint::SeekChannel, ServerRole::LiveApi, "/Indexroom/seekchannel?"},
    {Endpoint::ShareUrl, ServerRole::LiveApi, "/index/shareurl?"},
    {Endpoint::ChannelUploadPhoto, ServerRole::LiveApi, "/channel/uploadHPhoto?"},
    {Endpoint::ChannelModifyPhoto, ServerRole::LiveApi, "/channel/modifyHPhoto?"},
    {Endpoint::CommonDump, ServerRole::UploadApi, "/Common/dump"},
    {Endpoint::AllUpload, ServerRole::UploadApi, "/Upload/allupload"},
    {Endpoint::UserUploadPhoto, ServerRole::LiveApi, "/user/uploadHPhoto?"},
    {Endpoint::ChannelActivity, ServerRole::LiveApi, "/channel/activity?"},
    {Endpoint::UserHome, ServerRole::LiveApi, "/?userid="},
    {Endpoint::SearchChannel, ServerRole::LiveApi, "/Indexroom/searchchannenl_info"},
    {Endpoint::SearchFriend, ServerRole::LiveApi, "/Indexroom/searchfriend"},
    {Endpoint::SearchGroup, ServerRole::LiveApi, "/Indexroom/searchgroup"},
    {Endpoint::VideoBackground, ServerRole::LiveApi, "/channel/videoBg?"},
}};

inline constexpr const EndpointRow& endpointRow(Endpoint endpoint) {
  return kEndpoints[static_cast<std::size_t>(endpoint)];
}

// The endpoint's address: its server's base followed by its path.
inline QString endpointUrl(const ServerBases& bases, Endpoint endpoint) {
  const EndpointRow& row = endpointRow(endpoint);
  return bases.base(row.role) + QLatin1String(row.path);
}
