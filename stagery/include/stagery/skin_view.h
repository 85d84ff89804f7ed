// The client's skins: the installation's skin list ("skin/Skins/Skins.xml" in the program's
// folder, read once) and the user's choice ("skin.ini" in the user's settings folder). It restores
// the chosen skin (or skin 1 quietly), announces the current skin with
// SharedViewSigSender::skinChanged, hands it to the hall program (ProcessAgent::setHallSkin) and
// stores a new choice. The skin chooser reads the list with getSkins and chooses with
// saveSkinSetting.
//
// Picture names of the list become paths in its bigSkin/ and preSkin/ folders only when they are
// plain names; another name gives the bare folder. The chosen id is stored and read back in all
// 64 bits, so a pack with a negative id is restored too.
//
// Threads: the UI thread; the process's view is made by the host at start and never deleted.
// Call readSkinSetting again once the user has signed in: the settings folder is the user's.
#pragma once

#include "dorvant/records/skin_data.h"
#include "stagery/stagery_export.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <functional>

// Where a skin view reads and sends; empty ones are today's.
struct SkinViewPlaces {
  QString appFolder;      // holds "skin/Skins/"; ends with "/"; the program's folder
  QString settingFolder;  // holds "skin.ini"; ends with "/"; the user's settings folder at each use
  std::function<void(const SkinData&)> toHall;  // the facade's ProcessAgent::setHallSkin
};

class STAGERY_EXPORT SkinView : public QObject {
  Q_OBJECT
 public:
  static SkinView* instance();
  // A view of its own (tests): reads its list and setting at once, like the process's.
  explicit SkinView(SkinViewPlaces places, QObject* parent = nullptr);
  ~SkinView() override;

  bool hasCurrentSkin() const;
  SkinData getCurrentSkin() const;
  // Every pack of the list, by id.
  void getSkins(QMap<quint64, SkinData>& out) const;
  // Restores the chosen skin: announced and sent to the hall when one is stored, else skin 1
  // without a word (the hall asks for it), else none.
  void readSkinSetting();
  // Makes `skin` current, announces it, sends it to the hall and stores its id; nothing when its
  // id is the current one.
  void saveSkinSetting(SkinData& skin);

 private slots:
  void slot_getSkin();

 private:
  void initSkinData();
  QString settingFile() const;
  void toHall(const SkinData& skin) const;

  SkinViewPlaces places_;
  QMap<quint64, SkinData> skins_;
  SkinData current_;
  bool hasCurrent_ = false;
};
